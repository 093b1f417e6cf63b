// Reading little-endian fields out of a record file's bytes in tests, and
// small file helpers.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "core/fileio.h"

namespace qirel::testing {

inline std::int64_t LeInt(const Bytes& b, std::size_t off, int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(b.at(off + static_cast<std::size_t>(i))) << (8 * i);
    if (n < 8 && (v >> (8 * n - 1)) & 1) v |= ~0ULL << (8 * n);  // sign-extend
    return static_cast<std::int64_t>(v);
}
inline std::int16_t I16At(const Bytes& b, std::size_t off) { return static_cast<std::int16_t>(LeInt(b, off, 2)); }
inline std::int32_t I32At(const Bytes& b, std::size_t off) { return static_cast<std::int32_t>(LeInt(b, off, 4)); }
inline double F64At(const Bytes& b, std::size_t off) {
    auto u = static_cast<std::uint64_t>(LeInt(b, off, 8));
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}
inline std::string TextAt(const Bytes& b, std::size_t off, std::size_t n) {
    return std::string(reinterpret_cast<const char*>(b.data() + off), n);
}
// `text` followed by blanks up to `width` bytes.
inline std::string Padded(std::string_view text, std::size_t width) {
    std::string s(text);
    s.resize(width, ' ');
    return s;
}

// A reproducible byte pattern (every byte value occurs), for records whose
// every byte must survive a load and a save.
inline Bytes PatternBytes(std::size_t n, std::uint32_t seed) {
    Bytes b(n);
    std::uint32_t x = seed;
    for (auto& v : b) {
        x = x * 1664525u + 1013904223u;
        v = static_cast<std::uint8_t>(x >> 24);
    }
    return b;
}

inline Bytes ReadBytes(const std::filesystem::path& p) {
    auto got = ReadWholeFile(p);
    return got ? *got : Bytes{};
}
inline void WriteBytes(const std::filesystem::path& p, const Bytes& b) {
    WriteFileAtomic(p, std::span<const std::uint8_t>(b));
}

}  // namespace qirel::testing
