// Numbers as text, independent of the locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qirel {

// Formats with a number pattern such as "#0", "#0.00", "#00", "#000", "0.000":
// the count of '0' before the point is the least number of integer digits,
// the count after it the exact number of decimals; '.' is the decimal point,
// no grouping, a leading '-' for negative values (also when the digits round
// to zero, e.g. -0.001 with "#0.00" gives "-0.00"). Halves round away from
// zero on the value's 15-significant-digit decimal form (1.005 → "1.01").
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

// Writes the digits of `n` at `out` and returns the end.
char* WriteDigits(char* out, std::uint64_t n);

// The pattern of `decimals` decimals: 0 "#0", 1 "#0.0", … 5 "#0.00000".
// Out-of-range values are clamped to 0..5.
std::string DecimalsPattern(int decimals);

// The number at the start of a text: blanks are skipped wherever they stand,
// also between digits; an optional sign, digits with at most one decimal point
// and an optional exponent (E or D) are read; reading stops at the first other
// character; a text without a number reads 0.
double ParseLeadingNumber(std::string_view text);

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

}  // namespace qirel
