// Reading and replacing the small settings files that hold one record each
// ("SetCom.cfg", "Datainfo.cfg", "Calibrat.cfg").
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>

#include "core/bytes.h"
#include "core/fixed_text.h"

namespace qirel {

// Reads a record file. Returns false when the file exists but cannot be
// read; a missing file is no error and leaves `out` empty.
bool ReadRecordFile(const std::filesystem::path& path, std::optional<Bytes>& out);

// Replaces a record file with `record` followed by whatever the old file held
// beyond its first `tailFrom` bytes (bytes another program left after the
// record survive a save). The new contents go through a temporary file and a
// rename, so an interrupted save leaves the old file whole. Returns false on
// failure, also when an existing file cannot be read (its tail would be lost).
bool ReplaceRecordFile(const std::filesystem::path& path, std::span<const std::uint8_t> record,
                       std::size_t tailFrom);

// Field writers and readers for the record layouts: one overload per field
// type, arrays element by element. A reader stops at the end of the data and
// leaves what it did not reach unchanged.
inline void PutField(ByteWriter& w, std::int16_t v) { w.i16(v); }
inline void PutField(ByteWriter& w, std::int32_t v) { w.i32(v); }
inline void PutField(ByteWriter& w, double v) { w.f64(v); }
// Texts and nested records write and read themselves.
template <typename R>
    requires requires(const R& x, ByteWriter& w) { x.write(w); }
void PutField(ByteWriter& w, const R& rec) { rec.write(w); }
template <std::size_t N>
void PutField(ByteWriter& w, const std::array<std::uint8_t, N>& a) { w.raw(a); }
template <typename T, std::size_t N>
void PutField(ByteWriter& w, const std::array<T, N>& a) {
    for (const auto& v : a) PutField(w, v);
}

inline bool GetField(ByteReader& r, std::int16_t& v) { return r.i16(v); }
inline bool GetField(ByteReader& r, std::int32_t& v) { return r.i32(v); }
inline bool GetField(ByteReader& r, double& v) { return r.f64(v); }
template <typename R>
    requires requires(R& x, ByteReader& r) { x.read(r); }
bool GetField(ByteReader& r, R& rec) { return rec.read(r); }
template <std::size_t N>
bool GetField(ByteReader& r, std::array<std::uint8_t, N>& a) { return r.raw(a); }
template <typename T, std::size_t N>
bool GetField(ByteReader& r, std::array<T, N>& a) {
    bool ok = true;
    for (auto& v : a) ok = GetField(r, v) && ok;
    return ok;
}

}  // namespace qirel
