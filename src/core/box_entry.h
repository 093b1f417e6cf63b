// What an input box holds when its commit reads it: its text, and whether the
// operator edited it since the program last set it. A box the operator did
// not touch stands for the value the program put in it, unrounded, whatever
// its text shows; a box he edited stands for what he typed, even when that is
// the text it showed (typing "0.13" over a stored 0.125 shown as "0.13" sets
// 0.13).
#pragma once

#include <string>
#include <string_view>

namespace qirel {

struct BoxEntry {
    std::string text;
    bool edited = false;
};

// The box that refuses a number too large for the program to keep (its
// leading number beyond the range of a double, "1e400"): the text says what
// was typed and that the value stays as it was.
std::string NumberTooLargeText(std::string_view typed, int language);
// Text that is no number where only a number is taken (a measured point):
// the text says what was typed and that the value stays as it was.
std::string NoNumberText(std::string_view typed, int language);
// A number that is kept but whose value in the units of a sample (its file's
// units, or a strength computed from it) would be beyond that range.
std::string BeyondInUnitsText(std::string_view typed, int language);
// A size whose specimen area would be beyond that range: the text says that
// the area of these sizes is, and that the value stays as it was.
std::string AreaTooLargeText(int language);
// An axis range whose width from `min` to `max` (the texts of its two
// fields) would be beyond that range: the text says so and that the range
// stays as it was.
std::string RangeTooWideText(std::string_view min, std::string_view max, int language);
std::string NumberTooLargeTitle(int language);

}  // namespace qirel
