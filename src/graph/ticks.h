// Grid-line counts and tick-label texts of the graph axes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/settings_record.h"

namespace qirel {

// Grid-line counts the graph can show (kMinGridLines … kMaxGridLines): the
// tick labels exist for the line indexes 0..19 only.
inline bool IsDrawableLineCount(std::int64_t lines) { return lines >= kMinGridLines && lines <= kMaxGridLines; }

// The automatic number of divisions for an axis whose range ends are a and b
// (either order): 0..12; callers treat 0 as 1.
std::int32_t ChooseLineCount(double a, double b);

// The divisor search behind ChooseLineCount: a count of 7..12 that cuts x (in
// hundredths) into whole steps, the hundredths themselves when below 13, or 10.
std::int32_t FindLineCount(double x);

// Number format of the tick values of one axis.
struct TickFormat {
    std::string format = "#0";  // "#0" or "#0." with one to six zeros
    double scale = 1;           // the values are divided by it (1 or 1000)
    std::string suffix;         // "" or "K"
    // The values written as a power of ten ("2.5E+15"): an axis whose
    // thousands would need more digits than a label has room for.
    bool powerOfTen = false;
    // Power-of-ten values smaller than this (a millionth of the span: what is
    // left of a 0 between the ends) are written 0.
    double negligible = 0;
};

// Spans from this one on (and spans that are no number) are written as
// powers of ten; the samples of a test never come near it.
inline constexpr double kPowerOfTenSpan = 1e12;

// The tick format of an axis spanning `span` (Max - Min) in `lines` divisions.
TickFormat GetTickFormat(double span, std::int16_t lines);

// The tick format of an axis from `min` to `max` in `lines` divisions whose
// range the graph setup shows with `decimals` decimals (-1 or beyond 5:
// none): GetTickFormat, with no more decimals than the larger of `decimals`
// and what the divisions of the range as shown (its ends rounded to those
// decimals) need. So a range that a change of units left a hair off its
// shown value (409600.0175 shown as 409600.0) has the ticks of the value
// shown.
TickFormat AxisTickFormat(double min, double max, std::int16_t lines, int decimals);

// One tick value written in a tick format, suffix included. As a power of
// ten: three significant digits at most, trailing zeros of the mantissa
// dropped, "E", the sign and at least two digits of the exponent; 0 (or a
// negligible value) is "0".
std::string FormatTickValue(double value, const TickFormat& format);

// The value of division line `index` of `lines` on an axis from min to max.
inline double TickValue(double min, double max, int index, int lines) {
    return min + (max - min) * index / lines;
}

// Trims trailing zeros from one group of labels, at most four passes: stops
// when the first caption has no "." or when any caption ends in a character
// other than "0" or "." (or is a power of ten, whose exponent keeps its
// digits); otherwise every caption loses its last character.
void TrimTrailingZeros(std::span<std::string> captions);

// No limit for PlacedExtent.
inline constexpr double kUnbounded = 1e300;

// Where one tick label stands along its axis, from one end to the other, in
// the units of the surface that shows it.
struct LabelExtent {
    double from = 0, to = 0;
};

// Where a text `size` long stands along one direction: `share` of it (0
// from its start, 0.5 its middle, 1 its end) before `anchor`, moved in
// where it stands out of `low` … `high`, and from `low` where it is longer
// than that. The one rule by which the drawing places a text kept inside a
// box (graph/drawing.h) and by which the layouts tell where a label stands.
LabelExtent PlacedExtent(double anchor, double share, double size, double low = -kUnbounded,
                         double high = kUnbounded);

// Which of the grid lines 0 … n get a label, from where the label of each
// line would stand (`labels[i]` for line i, in the order of the lines,
// whichever way they run) and the least room `gap` two labels keep between
// them. Where no two labels come closer than that, every line has its label.
// Otherwise every second line from the first has one, or every third, and so
// on, the smallest step at which no two come closer; the last line keeps its
// label too where it stands clear of the one before it, and otherwise takes
// that one's place. Where even the first and the last label come too close,
// only the first line has one. Every grid line is drawn all the same.
std::vector<bool> LabelledLines(std::span<const LabelExtent> labels, double gap);

}  // namespace qirel
