// Little-endian, packed, field-by-field reading and writing of the binary
// record files. Records are never copied as structs: every field is written
// in declaration order with no alignment gaps.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/finite.h"

namespace qirel {

using Bytes = std::vector<std::uint8_t>;

class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(std::size_t reserve) { buf_.reserve(reserve); }

    void i16(std::int16_t v) { putLe(static_cast<std::uint16_t>(v), 2); }
    void u16(std::uint16_t v) { putLe(v, 2); }
    void i32(std::int32_t v) { putLe(static_cast<std::uint32_t>(v), 4); }
    void u32(std::uint32_t v) { putLe(v, 4); }
    // A number that is not finite is written as 0: the readers refuse such
    // values, and every file the program writes opens again.
    void f32(float v) {
        v = FiniteLanes(v);
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        putLe(u, 4);
    }
    void f64(double v) {
        v = FiniteLanes(v);
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        putLe(u, 8);
    }
    void raw(std::span<const std::uint8_t> bytes) { buf_.insert(buf_.end(), bytes.begin(), bytes.end()); }
    void raw(std::string_view bytes) { buf_.insert(buf_.end(), bytes.begin(), bytes.end()); }
    template <std::size_t N>
    void raw(const std::array<std::uint8_t, N>& a) { raw(std::span<const std::uint8_t>(a)); }
    // Writes `count` copies of `value` (reserved areas, zero fills).
    void fill(std::size_t count, std::uint8_t value = 0) { buf_.insert(buf_.end(), count, value); }

    std::size_t size() const { return buf_.size(); }
    const Bytes& bytes() const { return buf_; }
    Bytes take() { return std::move(buf_); }

private:
    void putLe(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) buf_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    Bytes buf_;
};

// Reads fields from a byte span. A field that does not fit in what is left
// leaves its destination unchanged (the record keeps its default) and marks
// the reader as short; later fields are skipped the same way.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    bool i16(std::int16_t& v) { return get(v, 2); }
    bool u16(std::uint16_t& v) { return get(v, 2); }
    bool i32(std::int32_t& v) { return get(v, 4); }
    bool u32(std::uint32_t& v) { return get(v, 4); }
    bool f32(float& v) {
        std::uint64_t u;
        if (!getLe(u, 4)) return false;
        auto u32v = static_cast<std::uint32_t>(u);
        std::memcpy(&v, &u32v, 4);
        return true;
    }
    bool f64(double& v) {
        std::uint64_t u;
        if (!getLe(u, 8)) return false;
        std::memcpy(&v, &u, 8);
        return true;
    }
    template <std::size_t N>
    bool raw(std::array<std::uint8_t, N>& out) {
        if (remaining() < N) return fail(N);
        std::memcpy(out.data(), data_.data() + pos_, N);
        pos_ += N;
        return true;
    }
    bool raw(std::uint8_t* out, std::size_t n) {
        if (remaining() < n) return fail(n);
        std::memcpy(out, data_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    bool skip(std::size_t n) {
        if (remaining() < n) return fail(n);
        pos_ += n;
        return true;
    }

    std::size_t pos() const { return pos_; }
    void seek(std::size_t p) { pos_ = p <= data_.size() ? p : data_.size(); }
    std::size_t remaining() const { return data_.size() - pos_; }
    bool isShort() const { return short_; }

private:
    bool fail(std::size_t) {
        short_ = true;
        pos_ = data_.size();
        return false;
    }
    bool getLe(std::uint64_t& v, std::size_t n) {
        if (remaining() < n) return fail(n);
        v = 0;
        for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
        pos_ += n;
        return true;
    }
    template <typename T>
    bool get(T& v, std::size_t n) {
        std::uint64_t u;
        if (!getLe(u, n)) return false;
        v = static_cast<T>(u);
        return true;
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool short_ = false;
};

}  // namespace qirel
