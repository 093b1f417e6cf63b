#include "graph/output_surface.h"

#include <array>

namespace qirel {

std::int16_t nSurface = kScreenSurface;
std::int32_t nPlotLeft = 0, nPlotRight = 0, nPlotTop = 0, nPlotBottom = 0, nPlotWidth = 0, nPlotHeight = 0;

namespace {
std::array<OutputSurface*, 4> gSurfaces{};
FontMeasurer* gPrinterMeasurer = nullptr;
}  // namespace

std::uint32_t PaletteColor(int n) {
    static constexpr std::uint32_t kPalette[16] = {
        RgbColor(0, 0, 0),       RgbColor(0, 0, 128),     RgbColor(0, 128, 0),     RgbColor(0, 128, 128),
        RgbColor(128, 0, 0),     RgbColor(128, 0, 128),   RgbColor(128, 128, 0),   RgbColor(192, 192, 192),
        RgbColor(128, 128, 128), RgbColor(0, 0, 255),     RgbColor(0, 255, 0),     RgbColor(0, 255, 255),
        RgbColor(255, 0, 0),     RgbColor(255, 0, 255),   RgbColor(255, 255, 0),   RgbColor(255, 255, 255),
    };
    return n >= 0 && n < 16 ? kPalette[n] : kBlack;
}

void OutputSurface::Polyline(const float* xy, std::size_t count, std::uint32_t color) {
    for (std::size_t i = 1; i < count; ++i) Line(xy[2 * i - 2], xy[2 * i - 1], xy[2 * i], xy[2 * i + 1], color);
}

void SetPlotArea(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    nPlotLeft = left;
    nPlotTop = top;
    nPlotRight = right;
    nPlotBottom = bottom;
    nPlotWidth = right - left;
    nPlotHeight = bottom - top;
}

void AttachSurface(std::int16_t code, OutputSurface* surface) {
    if (IsSurfaceCode(code)) gSurfaces[static_cast<std::size_t>(code)] = surface;
}

void DetachSurface(const OutputSurface* surface) {
    for (auto& s : gSurfaces) {
        if (s == surface) s = nullptr;
    }
    if (gPrinterMeasurer == surface) gPrinterMeasurer = nullptr;
}

OutputSurface* SurfaceObject(std::int32_t code) {
    return IsSurfaceCode(code) ? gSurfaces[static_cast<std::size_t>(code)] : nullptr;
}

void AttachPrinterMeasurer(FontMeasurer* printer) { gPrinterMeasurer = printer; }
FontMeasurer* PrinterMeasurer() { return gPrinterMeasurer; }

}  // namespace qirel
