/*
 * Looks up the sixteen-colour palette and gives the default Polyline, which draws a point list as
 * consecutive Line segments.
 */
#include "graph/output_surface.h"

namespace qirel {

std::uint32_t PaletteColor(int n) {
    static constexpr std::uint32_t kPalette[16] = {
        RgbColor(0, 0, 0),       RgbColor(0, 0, 128),     RgbColor(0, 128, 0),     RgbColor(0, 128, 128),
        RgbColor(128, 0, 0),     RgbColor(128, 0, 128),   RgbColor(128, 128, 0),   RgbColor(192, 192, 192),
        RgbColor(128, 128, 128), RgbColor(0, 0, 255),     RgbColor(0, 255, 0),     RgbColor(0, 255, 255),
        RgbColor(255, 0, 0),     RgbColor(255, 0, 255),   RgbColor(255, 255, 0),   RgbColor(255, 255, 255),
    };
    // Indices outside 0..15 give black instead of reading past the table.
    return n >= 0 && n < 16 ? kPalette[n] : kBlack;
}

void OutputSurface::Polyline(const float* xy, std::size_t count, std::uint32_t color) {
    // Point i − 1 is joined to point i, so xy must hold 2 × count floats; fewer than two points
    // draw nothing.
    for (std::size_t i = 1; i < count; ++i) Line(xy[2 * i - 2], xy[2 * i - 1], xy[2 * i], xy[2 * i + 1], color);
}

}  // namespace qirel
