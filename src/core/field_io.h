// The binary layout of a record, driven by its field list (core/field_list.h):
// whole numbers, singles and doubles little-endian, fixed texts and raw byte
// arrays as their bytes, other arrays element by element, nested records by
// their own field lists, groups in place. Nothing is padded or aligned.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/bytes.h"
#include "core/field_list.h"
#include "core/fixed_text.h"

namespace qirel {

// Writes each field the list visits.
class FieldWriter {
public:
    explicit FieldWriter(ByteWriter& w) : w_(w) {}

    template <typename T>
    void operator()(const char*, const T& x) { put(x); }
    template <typename F>
    void group(const char*, F&& visit) { visit(*this); }

private:
    void put(std::int16_t v) { w_.i16(v); }
    void put(std::int32_t v) { w_.i32(v); }
    void put(float v) { w_.f32(v); }
    void put(double v) { w_.f64(v); }
    template <std::size_t N>
    void put(const FixedText<N>& t) { t.write(w_); }
    template <std::size_t N>
    void put(const std::array<std::uint8_t, N>& a) { w_.raw(a); }
    template <typename T, std::size_t N>
    void put(const std::array<T, N>& a) {
        for (const auto& e : a) put(e);
    }
    template <typename R>
    void put(const R& rec) { Fields(*this, rec); }

    ByteWriter& w_;
};

// Reads each field the list visits. Once the data run out the reader is short
// and every field it has not reached keeps its value.
class FieldReader {
public:
    explicit FieldReader(ByteReader& r) : r_(r) {}

    template <typename T>
    void operator()(const char*, T& x) { get(x); }
    template <typename F>
    void group(const char*, F&& visit) { visit(*this); }

private:
    void get(std::int16_t& v) { r_.i16(v); }
    void get(std::int32_t& v) { r_.i32(v); }
    void get(float& v) { r_.f32(v); }
    void get(double& v) { r_.f64(v); }
    template <std::size_t N>
    void get(FixedText<N>& t) { t.read(r_); }
    template <std::size_t N>
    void get(std::array<std::uint8_t, N>& a) { r_.raw(a); }
    template <typename T, std::size_t N>
    void get(std::array<T, N>& a) {
        for (auto& e : a) get(e);
    }
    template <typename R>
    void get(R& rec) { Fields(*this, rec); }

    ByteReader& r_;
};

// A record's fields at the writer's end.
template <typename R>
void WriteFields(ByteWriter& w, const R& rec) {
    FieldWriter out(w);
    Fields(out, rec);
}

// A record's fields from the reader's position; false when the data ran out
// (before or inside the record).
template <typename R>
bool ReadFields(ByteReader& r, R& rec) {
    FieldReader in(r);
    Fields(in, rec);
    return !r.isShort();
}

}  // namespace qirel
