// The settings of a new installation.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

namespace qirel {

// The curve colour of each of the ten sample slots on a first start (red +
// 256 × green + 65536 × blue), the same for all four quantities: black (so
// that the axes' texts, coloured as slot 0's curves, stay black), then nine
// hues that print apart in colour and whose greys (0.299 R + 0.587 G +
// 0.114 B) lie at least 17 of 255 apart, the lightest still dark enough for
// a line on white paper. A settings file that holds colours keeps its own.
inline constexpr std::array<std::int32_t, 10> kDefaultCurveColors{
    0x000000,  // black
    0x1432FF,  // red (255, 50, 20)
    0xA00000,  // navy (0, 0, 160)
    0x0A7800,  // green (0, 120, 10)
    0xE137E1,  // magenta (225, 55, 225)
    0x0091FF,  // orange (255, 145, 0)
    0xAA7800,  // steel blue (0, 120, 170)
    0x000078,  // maroon (120, 0, 0)
    0xCDCD00,  // turquoise (0, 205, 205)
    0xA00078,  // purple (120, 0, 160)
};

// Gives `tSettings()` every default (the folder defaults are `folder` with
// their suffix; the password default is the installation's initial password
// in its stored form, or empty without one) and fills the unit-name tables
// (English area and temperature spellings).
void SetSettingsDefaults(const std::filesystem::path& folder);

}  // namespace qirel
