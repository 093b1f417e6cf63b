// The graph operations that read the current test kind's graph setup.
#include <array>

#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "core/test_kinds.h"
#include "graph/drawing.h"
#include "graph/grid.h"
#include "graph/graph_setup.h"

namespace qirel {

namespace {
std::array<double, 12> gKeptRanges{};

// AxisRange entry q: Min at 2q, Max at 2q + 1.
AxisSpan RangeEntry(const GraphSetup& g, int entry) {
    return {g.AxisRange[static_cast<std::size_t>(2 * entry + 1)], g.AxisRange[static_cast<std::size_t>(2 * entry)]};
}
}  // namespace

bool StrengthPerLength() {
    return IsPerLengthKind(nSampleCount() > 0 ? aSampleInfo(0).TestKind : tSettings().TestKind);
}

void GetXRange(double& max, double& min) {
    const GraphSetup& g = CurrentGraph();
    if (g.XQuantity < 0 || g.XQuantity > 4) return;
    const AxisSpan r = RangeEntry(g, g.XQuantity == kQuantityTime ? 5 : g.XQuantity);
    max = r.max;
    min = r.min;
}

void GetPointXY(std::int32_t axis, double& x, double& y, const CurvePoint& point) {
    const GraphSetup& g = CurrentGraph();
    x = point.value(g.XQuantity);  // 0 for a code outside 0..4
    y = 0;
    if (axis < 0 || axis > 3) return;
    const std::int32_t q = g.YQuantity[static_cast<std::size_t>(axis)];
    if (q >= 0 && q <= 3) y = point.value(q);
}

void GetYRange(std::int32_t axis, double& max, double& min) {
    if (axis < 0 || axis > 3) return;
    const GraphSetup& g = CurrentGraph();
    const std::int32_t q = g.YQuantity[static_cast<std::size_t>(axis)];
    if (q < 0 || q > 3) return;
    const AxisSpan r = RangeEntry(g, q);
    max = r.max;
    min = r.min;
}

double WorldToPixelXOn(std::int32_t surface, double x) { return MapValueX(x, XSpan(), SurfaceExtentX(surface)); }

double WorldToPixelYOn(std::int32_t surface, std::int32_t axis, double y) {
    return MapValueY(y, YSpan(axis), SurfaceExtentY(surface));
}

double WorldToPixelX(double x) { return WorldToPixelXOn(nSurface, x); }
double WorldToPixelY(std::int32_t axis, double y) { return WorldToPixelYOn(nSurface, axis, y); }

double PixelToWorldX(double px) {
    const OutputSurface* s = SurfaceObject(kScreenSurface);
    const double w = s ? InverseExtent(s->ScaleWidth(), s->Unit()) : 0.0;
    return UnmapPixelX(px, XSpan(), w);
}

double PixelToWorldY(std::int32_t axis, double py) {
    const OutputSurface* s = SurfaceObject(kScreenSurface);
    const double h = s ? InverseExtent(s->ScaleHeight(), s->Unit()) : 0.0;
    return UnmapPixelY(py, YSpan(axis), h);
}

AxisSpan XSpan() {
    AxisSpan r;
    GetXRange(r.max, r.min);
    return r;
}

AxisSpan YSpan(std::int32_t axis) {
    AxisSpan r;
    GetYRange(axis, r.max, r.min);
    return r;
}

void DrawScreenSegment(std::int16_t axis, double x1, double y1, double x2, double y2, std::uint32_t color) {
    OutputSurface* screen = SurfaceObject(kScreenSurface);
    if (!screen) return;
    DrawClippedSegment(*screen, XSpan(), YSpan(axis), x1, y1, x2, y2, color);
}

void DrawPageSegmentOn(std::int16_t surface, std::int16_t axis, double x1, double y1, double x2, double y2,
                       std::uint32_t color) {
    OutputSurface* page = SurfaceObject(surface);
    if (!page) return;
    if (IsPageSurface(surface)) {
        DrawPageSegmentWith(*page, XSpan(), YSpan(axis), x1, y1, x2, y2, color);
    }
}

void DrawPageSegment(std::int16_t axis, double x1, double y1, double x2, double y2, std::uint32_t color) {
    DrawPageSegmentOn(nSurface, axis, x1, y1, x2, y2, color);
}

void KeepAxisRanges() { gKeptRanges = CurrentGraph().AxisRange; }

void RestoreAxisRanges() {
    if (tSettings().View.AutoScale[1] == -1) CurrentGraph().AxisRange = gKeptRanges;
}

void ConvertKeptAxisRanges(const std::function<double(int entry, double value)>& convert) {
    for (std::size_t i = 0; i < gKeptRanges.size(); ++i)
        gKeptRanges[i] = convert(static_cast<int>(i / 2), gKeptRanges[i]);
}

double MatchFontSize(double size) {
    if (nSurface == kPreviewSurface || nSurface == kPictureSurface)
        return MatchFontSizeWith(size, PrinterMeasurer(), CurrentSurface(), tSettings().Print.PreviewZoom);
    return size;
}

}  // namespace qirel
