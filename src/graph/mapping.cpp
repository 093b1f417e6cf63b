/*
 * Inverts the value-to-position mapping and gives each target's drawing extent. The inverse
 * functions divide by an extent already reduced by InverseExtent. The extents follow the target
 * kind: the surface scale on the screen and the plot area on pages.
 */
#include "graph/mapping.h"

namespace qirel {

double UnmapPixelX(double px, const AxisSpan& r, double extent) {
    // A zero extent returns 1.0 instead of dividing by zero.
    if (extent == 0) return 1.0;
    return r.min + (r.max - r.min) * px / extent;
}

double UnmapPixelY(double py, const AxisSpan& r, double extent) {
    if (extent == 0) return 1.0;
    // Y counts down from the maximum: py 0 gives max, py equal to the extent gives min.
    return r.max - (r.max - r.min) * py / extent;
}

double InverseExtent(double inner, ScaleUnit unit) {
    switch (unit) {
        // Pixels lose one unit and twips fifteen; a user scale is returned unchanged.
        case ScaleUnit::Pixels: return inner - 1;
        case ScaleUnit::Twips: return inner - 15;
        case ScaleUnit::User: break;
    }
    return inner;
}

double SurfaceExtentX(const DrawTarget& target) {
    if (target.kind == kScreenSurface) return target.surface ? target.surface->ScaleWidth() : 0.0;
    return target.IsPage() ? static_cast<double>(target.plot.Width()) : 0.0;
}

double SurfaceExtentY(const DrawTarget& target) {
    if (target.kind == kScreenSurface) return target.surface ? target.surface->ScaleHeight() : 0.0;
    return target.IsPage() ? static_cast<double>(target.plot.Height()) : 0.0;
}

}  // namespace qirel
