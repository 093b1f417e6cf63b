// Numbers as text, independent of the locale.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace qirel {

// Formats with a number pattern such as "#0", "#0.00", "#00", "#000", "0.000":
// the count of '0' before the point is the least number of integer digits,
// the count after it the exact number of decimals; '.' is the decimal point,
// no grouping, a leading '-' for negative values whose digits do not all
// round to zero (-0.001 with "#0.00" gives "0.00", -0.005 gives "-0.01").
// Halves round away from zero on the value's 15-significant-digit decimal
// form (1.005 → "1.01").
std::string FormatNumber(double value, std::string_view pattern);

// "#0" with `decimals` decimals (0 to 5 and beyond): FormatFixed(2.5, 0) = "3".
std::string FormatFixed(double value, int decimals);

// Appends FormatFixed(value, decimals) to `out`, the same text to the byte.
// Made for long runs of numbers (a text export writes millions): a value whose
// rounding cannot depend on its 15-digit form is written straight from its
// scaled integer (WriteFixedFast), with no allocation beyond the growth of
// `out`.
void AppendFixed(std::string& out, double value, int decimals);

// Writes FormatFixed(value, decimals) at `out` and returns the end of the
// text, when the text comes straight from the value scaled to an integer: 0 to
// 9 decimals, a finite value below 4e15 once scaled, and a rounding that the
// 15-digit form cannot change (it is not within a hair of a half). Otherwise
// writes nothing and returns nullptr. At most kFixedFastBytes bytes.
inline constexpr std::size_t kFixedFastBytes = 32;
char* WriteFixedFast(char* out, double value, int decimals);

// WriteFixedFast with D decimals (0 to 7) known when compiling: the same
// text, written straight from 32-bit digits for a value below 10^8 once
// scaled. At most kFixedFastBytes bytes; nullptr where WriteFixedFast gives it.
template <int D>
char* WriteFixedFastOf(char* out, double value);

// Writes the digits of `n` at `out` and returns the end.
char* WriteDigits(char* out, std::uint64_t n);

// A value in at most 15 significant digits, with a power of ten as "E" where
// the digits need one (1.5E+20); zero (-0 too) and no finite number give "0".
std::string FormatSignificant(double value);

// The pattern of `decimals` decimals: 0 "#0", 1 "#0.0", … 5 "#0.00000".
// Out-of-range values are clamped to 0..5.
std::string DecimalsPattern(int decimals);

// The number at the start of a text: blanks are skipped wherever they stand,
// also between digits; an optional sign, digits with at most one decimal point
// and an optional exponent (E or D) are read; reading stops at the first other
// character; a text without a number reads 0.
double ParseLeadingNumber(std::string_view text);

// What that reading finds at the start of a text.
struct LeadingNumber {
    double value = 0;         // the number (0 when none, or out of range)
    bool digits = false;      // the text starts with a number
    bool outOfRange = false;  // the number is beyond what a double holds, either way
    bool tooLarge = false;    // ... because it is too large (not too close to 0)
    std::size_t length = 0;   // the characters read, the number's blanks included
};
LeadingNumber ScanLeadingNumber(std::string_view text);

// A text that is one number and nothing else, as ScanLeadingNumber reads a
// number, with blanks only before and after it: "1,5", "12 34", "7..5",
// "0x10", "1e" and "abc" hold no number (`digits` false).
LeadingNumber ScanWholeNumber(std::string_view text);

// The number at the start of a text as ParseLeadingNumber reads it, or no
// value when that number is too large for a double (1e400): a box refuses
// it rather than keep 0. A number too close to 0 for a double reads 0.
std::optional<double> KeptLeadingNumber(std::string_view text);

// Rounds to a whole number, halves to even (2.5 → 2, 3.5 → 4). Values outside
// the 64-bit range or not finite give 0.
std::int64_t RoundHalfEven(double value);
// The same, clamped into the 16-bit range the records use.
std::int16_t RoundHalfEven16(double value);
// The same, clamped into the 32-bit range of coordinates.
std::int32_t RoundHalfEven32(double value);

// A decimal rounding of the value to `decimals` places, half away from zero on
// the 15-significant-digit decimal form (what FormatFixed shows, as a number).
double RoundDecimalHalfAway(double value, int decimals);

namespace fixed_detail {

inline constexpr double kScales[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7};

// The eight decimal digits of n < 10^8 as numbers 0..9, one a byte, the
// first digit in the lowest byte: the two halves of four digits, their
// quarters of two and their digits are split side by side in one word (the
// multiplications divide by 100 and by 10 exactly in that range).
inline std::uint64_t EightDigits(std::uint32_t n) {
    const std::uint64_t x = n;
    std::uint64_t v = (x / 10000) | ((x % 10000) << 32);
    std::uint64_t q = ((v * 10486) >> 20) & 0x0000007F0000007FULL;
    v = q | ((v - q * 100) << 16);
    q = ((v * 103) >> 10) & 0x000F000F000F000FULL;
    return q | ((v - q * 10) << 8);
}

// n < 10^8 read as a number of D decimals (little-endian processors): the
// integer digits without leading zeros (at least one), a point and the
// decimals. The digits are moved into place in registers, the text stored in
// overlapping words of eight bytes: at most 18 bytes written.
template <int D>
inline char* WriteEightScaled(char* out, std::uint32_t n) {
    static_assert(D >= 0 && D <= 7);
    const std::uint64_t digits = EightDigits(n);
    const std::uint64_t text = digits + 0x3030303030303030ULL;
    // Leading zeros are dropped, but one digit stays before the point.
    const int zeros = std::min(std::countr_zero(digits | (std::uint64_t{1} << 63)) / 8, 7 - D);
    const std::uint64_t head = text >> (8 * zeros);
    std::memcpy(out, &head, 8);
    out += 8 - D - zeros;
    if constexpr (D == 0) {
        return out;
    } else {
        const std::uint64_t tail = text >> (8 * (8 - D));
        *out = '.';
        std::memcpy(out + 1, &tail, 8);
        return out + 1 + D;
    }
}

}  // namespace fixed_detail

template <int D>
inline char* WriteFixedFastOf(char* out, double value) {
    static_assert(D >= 0 && D <= 7);
    if constexpr (std::endian::native == std::endian::little) {
        // As WriteFixedFast decides, on 32-bit whole numbers (false for a
        // value that is not a number).
        const double x = std::fabs(value) * fixed_detail::kScales[D];
        if (x < 99999998.0) {
            const auto whole = static_cast<std::uint32_t>(static_cast<std::int32_t>(x));
            const double fraction = x - static_cast<double>(whole);
            if (std::fabs(fraction - 0.5) > x * 6e-15 + 1e-300) {
                const std::uint32_t n = whole + (fraction > 0.5 ? 1 : 0);
                // A sign for a value below 0 whose digits are not all 0.
                *out = '-';
                out += value < 0.0 && n != 0 ? 1 : 0;
                return fixed_detail::WriteEightScaled<D>(out, n);
            }
        }
    }
    return WriteFixedFast(out, value, D);
}

}  // namespace qirel
