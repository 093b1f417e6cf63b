// Record bytes holding numbers that are not finite, as a damaged or foreign
// file holds them. The program's writers write such a number as 0, so the
// tests of the readers put the numbers back into the bytes as they stand; and
// random bytes made numbers throughout, for the tests that a file survives a
// load and a save.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "core/bytes.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/field_list.h"
#include "core/fixed_text.h"
#include "core/fileio.h"
#include "core/result_record.h"

namespace qirel::test {

// Visits a record's fields (its field list) with the offset of each in its
// layout, handing each single and double to `number(offset, width, value)`.
template <typename OnNumber>
class NumberPlaces {
public:
    NumberPlaces(std::size_t at, OnNumber number) : at_(at), number_(std::move(number)) {}

    template <typename T>
    void operator()(const char*, const T& x) { put(x); }
    template <typename F>
    void group(const char*, F&& visit) { visit(*this); }

private:
    void put(std::int16_t) { at_ += 2; }
    void put(std::int32_t) { at_ += 4; }
    void put(float v) {
        number_(at_, 4, static_cast<double>(v));
        at_ += 4;
    }
    void put(double v) {
        number_(at_, 8, v);
        at_ += 8;
    }
    template <std::size_t N>
    void put(const FixedText<N>&) { at_ += N; }
    template <std::size_t N>
    void put(const std::array<std::uint8_t, N>&) { at_ += N; }
    template <typename T, std::size_t N>
    void put(const std::array<T, N>& a) {
        for (const auto& e : a) put(e);
    }
    template <typename R>
    void put(const R& rec) { Fields(*this, rec); }

    std::size_t at_;
    OnNumber number_;
};

template <typename R, typename OnNumber>
void VisitNumbers(const R& rec, std::size_t at, OnNumber number) {
    NumberPlaces<OnNumber> v(at, std::move(number));
    Fields(v, rec);
}

// Puts each single and double of `rec`, laid out from byte `at` of `bytes`,
// there as it stands (little-endian), whatever the number.
template <typename R>
void PutRawNumbers(Bytes& bytes, std::size_t at, const R& rec) {
    VisitNumbers(rec, at, [&bytes](std::size_t off, int width, double v) {
        std::uint64_t bits = 0;
        if (width == 8) {
            std::memcpy(&bits, &v, 8);
        } else {
            const float f = static_cast<float>(v);
            std::uint32_t b32 = 0;
            std::memcpy(&b32, &f, 4);
            bits = b32;
        }
        for (int i = 0; i < width; ++i) bytes.at(off + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(bits >> (8 * i));
    });
}

// A sample file with its numbers as they stand, not finite ones too.
inline bool WriteRawDataFile(const std::string& path, const DataInfoRecord& info, const ResultRecord& result,
                             std::span<const CurvePoint> points) {
    Bytes b = EncodeDataFile(info, result, points);
    PutRawNumbers(b, 0, info);
    PutRawNumbers(b, DataInfoRecord::kFileSize, result);
    for (std::size_t i = 0; i < points.size(); ++i) PutRawNumbers(b, kDataHeaderSize + 40 * i, points[i]);
    return WriteFileAtomic(path, std::span<const std::uint8_t>(b));
}

// Random bytes laid out as record R from byte `at`: every single and double
// whose bytes read as no number (an exponent of all ones) loses the top bit
// of its exponent, and so reads as a number.
template <typename R>
void MakeNumbersFinite(Bytes& bytes, std::size_t at = 0) {
    VisitNumbers(R{}, at, [&bytes](std::size_t off, int width, double) {
        std::uint64_t bits = 0;
        for (int i = 0; i < width; ++i) bits |= static_cast<std::uint64_t>(bytes.at(off + static_cast<std::size_t>(i))) << (8 * i);
        bool finite = true;
        if (width == 8) {
            double v;
            std::memcpy(&v, &bits, 8);
            finite = std::isfinite(v);
        } else {
            const auto b32 = static_cast<std::uint32_t>(bits);
            float v;
            std::memcpy(&v, &b32, 4);
            finite = std::isfinite(v);
        }
        if (!finite) bytes.at(off + static_cast<std::size_t>(width) - 1) &= 0x3F;
    });
}

}  // namespace qirel::test
