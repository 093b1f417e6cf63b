#include "graph/mapping.h"

namespace qirel {

double UnmapPixelX(double px, const AxisSpan& r, double extent) {
    if (extent == 0) return 1.0;
    return r.min + (r.max - r.min) * px / extent;
}

double UnmapPixelY(double py, const AxisSpan& r, double extent) {
    if (extent == 0) return 1.0;
    return r.max - (r.max - r.min) * py / extent;
}

double InverseExtent(double inner, ScaleUnit unit) {
    switch (unit) {
        case ScaleUnit::Pixels: return inner - 1;
        case ScaleUnit::Twips: return inner - 15;
        case ScaleUnit::User: break;
    }
    return inner;
}

double SurfaceExtentX(std::int32_t code) {
    if (code == kScreenSurface) {
        const OutputSurface* s = SurfaceObject(kScreenSurface);
        return s ? s->ScaleWidth() : 0.0;
    }
    return IsPageSurface(code) ? static_cast<double>(nPlotWidth) : 0.0;
}

double SurfaceExtentY(std::int32_t code) {
    if (code == kScreenSurface) {
        const OutputSurface* s = SurfaceObject(kScreenSurface);
        return s ? s->ScaleHeight() : 0.0;
    }
    return IsPageSurface(code) ? static_cast<double>(nPlotHeight) : 0.0;
}

}  // namespace qirel
