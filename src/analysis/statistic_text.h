// The texts of the statistic rows (average, KS average, difference and
// standard deviation) in the result grid, on the printed result table and in
// qirel-inspect: each at the resolution of its column.
#pragma once

#include <string>

namespace qirel {

struct LotStatistics;

// The text of a sample's value of result item `item`, as its column shows it:
// an area with the digits it needs (FormatSectionArea), every other item in
// its number format (GetItemFormat).
std::string ItemValueText(double value, int item);

// `value` without the floating-point residue of its computation: when it
// lies within the residue of a round value of `decimals` decimals, that round
// value, else `value` itself. The residue is measured against `scale`, the
// size of the values the statistic was taken over: at most 1e-9 of it, and
// always below half the least digit (10^-decimals / 2). A real difference
// from the round value, however small against that digit, stays.
double WithoutResidue(double value, double scale, int decimals);

// The decimals a column's text shows: the digits after its point, 0 without
// one; -1 for a text with a power of ten ("1E-12") or without digits.
int ShownDecimals(const std::string& text);

// The text of statistic `value` of item `item` over the samples `stats`
// covers. The statistic comes out of sums of the samples' values and carries
// the rounding of those sums: a deviation of equal values comes out as 3E-17
// rather than 0, a mean a hair beside the value. Such a residue, below half
// the least digit the column shows for values the size of the samples' own,
// prints as the round value (the deviation of equal areas as "0.00"), while a
// real deviation, however small, keeps its significant digits.
std::string StatisticText(const LotStatistics& stats, int item, double value);

}  // namespace qirel
