// A fixed-length text field of a record: exactly N raw bytes of code page 949.
// A field that was never assigned holds N zero bytes, which stays distinct
// from a field of blanks; the bytes read from a file are kept as they are.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "core/codepage.h"

namespace qirel {

// Trims blanks (and nothing else) from both ends: a view into `s`, or a copy.
std::string_view TrimBlanksView(std::string_view s);
std::string TrimBlanks(std::string_view s);

template <std::size_t N>
struct FixedText {
    std::array<std::uint8_t, N> bytes{};  // all zero: never assigned

    static constexpr std::size_t size() { return N; }

    // Assigns a UTF-8 text: converted to code page 949, left-aligned,
    // blank-padded and cut at N bytes (never inside a double-byte character).
    void assign(std::string_view utf8) { assignRaw(ToCp949(utf8)); }

    // Assigns code page 949 bytes as they stand (cut and padded as above).
    void assignRaw(std::string_view cp949) {
        std::size_t n = 0;
        while (n < cp949.size()) {
            auto c = static_cast<unsigned char>(cp949[n]);
            std::size_t w = (c >= 0x81 && c <= 0xFE && n + 1 < cp949.size()) ? 2 : 1;
            if (n + w > N) break;
            n += w;
        }
        std::copy_n(cp949.begin(), n, bytes.begin());
        std::fill(bytes.begin() + n, bytes.end(), std::uint8_t{' '});
    }

    void clear() { bytes.fill(0); }
    bool isUnassigned() const {
        return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
    }

    std::string_view raw() const { return {reinterpret_cast<const char*>(bytes.data()), N}; }
    // The text as UTF-8, with its zero bytes and blanks as they stand.
    std::string text() const { return FromCp949(raw()); }
    // The text for showing or comparing: zero bytes become blanks, then trimmed.
    std::string clean() const {
        std::string s(raw());
        std::replace(s.begin(), s.end(), '\0', ' ');
        return TrimBlanks(FromCp949(s));
    }

    void write(ByteWriter& w) const { w.raw(bytes); }
    bool read(ByteReader& r) { return r.raw(bytes); }

    friend bool operator==(const FixedText&, const FixedText&) = default;
};

}  // namespace qirel
