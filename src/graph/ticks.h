// Grid-line counts and tick-label texts of the graph axes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace qirel {

// Grid-line counts the graph can show: the tick labels exist for the line
// indexes 0..19 only.
inline constexpr int kMinGridLines = 1;
inline constexpr int kMaxGridLines = 19;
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
};

// The tick format of an axis spanning `span` (Max - Min) in `lines` divisions.
TickFormat GetTickFormat(double span, std::int16_t lines);

// One tick value written in a tick format, suffix included.
std::string FormatTickValue(double value, const TickFormat& format);

// The value of division line `index` of `lines` on an axis from min to max.
inline double TickValue(double min, double max, int index, int lines) {
    return min + (max - min) * index / lines;
}

// Trims trailing zeros from one group of labels, at most four passes: stops
// when the first caption has no "." or when any caption ends in a character
// other than "0" or "."; otherwise every caption loses its last character.
void TrimTrailingZeros(std::span<std::string> captions);

}  // namespace qirel
