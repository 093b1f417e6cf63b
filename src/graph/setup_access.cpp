// The graph operations that read the current test kind's graph setup.
#include <array>

#include "core/loaded_samples.h"
#include "core/records.h"
#include "core/settings_record.h"
#include "core/test_kinds.h"
#include "graph/drawing.h"
#include "graph/grid.h"
#include "graph/graph_setup.h"

namespace qirel {

namespace {
// AxisRange entry q: Min at 2q, Max at 2q + 1.
AxisSpan SpanOfEntry(const GraphSetup& g, int entry) {
    // The entry's Max at 2·entry+1 is given first, then its Min at 2·entry.
    return {g.AxisRange[static_cast<std::size_t>(2 * entry + 1)], g.AxisRange[static_cast<std::size_t>(2 * entry)]};
}
}  // namespace

// Load through elongation use their own entry. Time has an entry (5) only on the X axis, so time
// on a Y axis gives -1.
int AxisRangeEntry(int quantity, bool xAxis) {
    if (quantity >= kQuantityLoad && quantity <= kQuantityElong) return quantity;
    if (xAxis && quantity == kQuantityTime) return 5;
    return -1;
}

// Takes the first loaded sample's test kind, or the settings' test kind when no sample is loaded.
bool StrengthPerLength() {
    return IsPerLengthKind(nSampleCount() > 0 ? aSampleInfo(0).TestKind : tSettings().TestKind);
}

void GetXRange(double& max, double& min) {
    const GraphSetup& g = CurrentGraph();
    // A code outside 0..4 leaves max and min as the caller set them.
    if (g.XQuantity < 0 || g.XQuantity > 4) return;
    const AxisSpan r = SpanOfEntry(g, g.XQuantity == kQuantityTime ? 5 : g.XQuantity);
    max = r.max;
    min = r.min;
}

void GetPointXY(std::int32_t axis, double& x, double& y, const CurvePoint& point) {
    const GraphSetup& g = CurrentGraph();
    x = point.value(g.XQuantity);  // 0 for a code outside 0..4
    y = 0;
    // y stays 0 for an axis outside 0..3, or for a Y quantity outside 0..3 (time never stands on a
    // Y axis).
    if (axis < 0 || axis > 3) return;
    const std::int32_t q = g.YQuantity[static_cast<std::size_t>(axis)];
    if (q >= 0 && q <= 3) y = point.value(q);
}

void GetYRange(std::int32_t axis, double& max, double& min) {
    if (axis < 0 || axis > 3) return;
    const GraphSetup& g = CurrentGraph();
    const std::int32_t q = g.YQuantity[static_cast<std::size_t>(axis)];
    if (q < 0 || q > 3) return;
    const AxisSpan r = SpanOfEntry(g, q);
    max = r.max;
    min = r.min;
}

double WorldToPixelX(const DrawTarget& t, double x) { return MapValueX(x, XSpan(), SurfaceExtentX(t)); }

double WorldToPixelY(const DrawTarget& t, std::int32_t axis, double y) {
    return MapValueY(y, YSpan(axis), SurfaceExtentY(t));
}

// Without a screen, an extent of 0 is passed to UnmapPixelX.
double PixelToWorldX(const OutputSurface* screen, double px) {
    const double w = screen ? InverseExtent(screen->ScaleWidth(), screen->Unit()) : 0.0;
    return UnmapPixelX(px, XSpan(), w);
}

double PixelToWorldY(const OutputSurface* screen, std::int32_t axis, double py) {
    const double h = screen ? InverseExtent(screen->ScaleHeight(), screen->Unit()) : 0.0;
    return UnmapPixelY(py, YSpan(axis), h);
}

// The span keeps its default values where GetXRange leaves them untouched.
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

void DrawScreenSegment(OutputSurface& screen, std::int16_t axis, double x1, double y1, double x2, double y2,
                       std::uint32_t color) {
    // The spans are read from the current setup again on every call.
    DrawClippedSegment(screen, XSpan(), YSpan(axis), x1, y1, x2, y2, color);
}

void DrawPageSegment(const DrawTarget& t, std::int16_t axis, double x1, double y1, double x2, double y2,
                     std::uint32_t color) {
    OutputSurface* page = t.Surface();
    // Only a page target that has a surface draws anything.
    if (!page || !t.IsPage()) return;
    DrawPageSegmentWith(*page, t.plot, XSpan(), YSpan(axis), x1, y1, x2, y2, color);
}

void KeepAxisRanges(KeptAxisRanges& kept) {
    kept.kind = CurrentTestKind();
    kept.ranges = CurrentGraph().AxisRange;
    // Each origin's made value is set to the range it was kept with, so that a later conversion
    // starts from that range.
    const GraphRangeOrigins& origins = RecordsOfTheRun().RangeOrigins[static_cast<std::size_t>(kept.kind)];
    for (std::size_t i = 0; i < kept.ranges.size(); ++i) {
        kept.origins[i] = OriginOf(origins[i], kept.ranges[i], tSettings().Units);
        kept.origins[i].made = kept.ranges[i];
    }
}

void RestoreAxisRanges(const KeptAxisRanges& kept) {
    // Restores only when auto-scaling at file open is on (-1) and the kept kind is valid.
    if (tSettings().View.AutoScale[1] != -1 || !IsValidTestKind(kept.kind)) return;
    tSettings().Graph[static_cast<std::size_t>(kept.kind)].AxisRange = kept.ranges;
    RecordsOfTheRun().RangeOrigins[static_cast<std::size_t>(kept.kind)] = kept.origins;
}

void ConvertKeptAxisRanges(KeptAxisRanges& kept, const SettingsRecord::UnitsGroup& from,
                           const std::function<double(int entry, const RangeOrigin& origin)>& convert) {
    for (std::size_t i = 0; i < kept.ranges.size(); ++i) {
        RangeOrigin& o = kept.origins[i];
        // Each origin is first brought up to date against the units the range is in. Range i
        // belongs to entry i / 2; for example, i = 5 is entry 2.
        o = OriginOf(o, kept.ranges[i], from);
        kept.ranges[i] = convert(static_cast<int>(i / 2), o);
        o.made = kept.ranges[i];
    }
}

// Only preview and picture surfaces are matched; any other target keeps the size it was given.
double MatchFontSize(const DrawTarget& t, double size) {
    if (t.kind == kPreviewSurface || t.kind == kPictureSurface)
        return MatchFontSizeWith(size, t.printer, t.Surface(), tSettings().Print.PreviewZoom);
    return size;
}

}  // namespace qirel
