/*
 * Draws the running test's curve on the screen graph as readings arrive, and rebuilds it when live
 * rescaling widens an axis. LivePoint turns each reading into a CurvePoint, using the specimen
 * sizes for strength and elongation. DrawLiveSegment draws one segment per shown Y axis and
 * extends the slot's marks, whose progress is kept in graph.liveMarks between calls. With
 * rescaling on, ranges are doubled in the current GraphSetup. A rebuild then clears the surface,
 * lays out tick labels, draws the grid and calls RedrawLiveCurve, which draws the recorded points
 * again and restarts the marks.
 */
#include "graph/live_curve.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/data_info.h"
#include "core/settings_record.h"
#include "core/strength.h"
#include "core/units.h"
#include "graph/axis_labels.h"
#include "graph/curve_marks.h"
#include "graph/graph_screen.h"
#include "graph/graph_setup.h"
#include "graph/grid.h"
#include "graph/output_surface.h"

namespace qirel {

namespace {

// Test kind codes whose strength divides by thickness (tear) or by width (peel).
constexpr int kTearKind = 4;
constexpr int kPeelKind = 5;
// Slots from this one on use palette colour 0 instead of slot colours.
constexpr int kShownSlots = 10;

// Rescales the range of `quantity` for `value`; true when it changed.
bool Rescale(GraphSetup& g, int quantity, bool forX, double value) {
    // Ranges are stored as min at 2e and max at 2e + 1; a quantity with no entry is never
    // rescaled.
    const int e = AxisRangeEntry(quantity, forX);
    if (e < 0) return false;
    double& max = g.AxisRange[static_cast<std::size_t>(2 * e + 1)];
    const double min = g.AxisRange[static_cast<std::size_t>(2 * e)];
    // The time axis gets no zero fallback.
    return RescaleLiveRange(value, max, min, quantity != kQuantityTime);
}

std::uint32_t CurveColor(int slot, int quantity) {
    return slot >= kShownSlots ? PaletteColor(0) : GetCurveColor(slot, quantity);
}

// A stored width below 1 is drawn as 1.
int ScreenLineWidth() { return std::max<int>(1, tSettings().Colors.LineWidth[0]); }

// The shown Y axes (0 and 1) of the setup.
std::array<bool, 2> ShownAxes(const GraphSetup& g) { return {g.YAxisShown[0] == -1, g.YAxisShown[1] == -1}; }

double YValue(const GraphSetup& g, int axis, const CurvePoint& p) {
    const std::int32_t q = g.YQuantity[static_cast<std::size_t>(axis)];
    // A Y quantity outside kQuantityLoad..kQuantityElong plots at 0.
    return q >= kQuantityLoad && q <= kQuantityElong ? p.value(q) : 0.0;
}

// The marks of the live curve on axis `axis` in `color`, from where `state`
// left them, through the points (x, y) in values.
template <class Points>
void MarkLive(OutputSurface& screen, int slot, int axis, std::uint32_t color, CurveMarkerState& state,
              const Points& points) {
    const CurveMark mark = CurveMarkOf(slot, color);
    // A slot without a mark leaves `state` untouched.
    if (mark == CurveMark::None) return;
    const DrawTarget target = ScreenTarget(&screen);
    // The marker starts from the kept state and is clipped to the scale rectangle; its state is
    // copied back afterwards, so the next call continues the spacing.
    CurveMarker marker(screen, mark, slot, color, screen.ScaleLeft(), screen.ScaleTop(),
                       screen.ScaleLeft() + screen.ScaleWidth(), screen.ScaleTop() + screen.ScaleHeight(), &state);
    // Values are mapped to pixels for this axis before the marker sees them.
    points([&](double x, double y) { marker.To(WorldToPixelX(target, x), WorldToPixelY(target, axis, y)); });
    state = marker.State();
}

}  // namespace

LiveSpecimen LiveSpecimenOf(const DataInfoRecord& info, int kind) {
    return {kind, info.Width, info.Thickness, info.Area, info.GaugeLength};
}

double LiveStrength(double load, const LiveSpecimen& s) {
    // Every kind other than tear or peel divides by the area.
    const double d = s.kind == kTearKind ? s.thickness : s.kind == kPeelKind ? s.width : s.area;
    return d == 0 ? 0.0 : load / d;
}

CurvePoint LivePoint(const LiveReading& r, const LiveSpecimen& s, int timeUnit) {
    CurvePoint p;
    p.Load = r.load;
    p.Disp = r.disp;
    p.Strength = LiveStrength(r.load, s);
    p.Elong = ComputePercent(r.disp, s.gaugeLength);
    // The time goes from unit 0 to the display unit `timeUnit`.
    p.Time = ChangeTimeUnit(r.time, 0, timeUnit);
    return p;
}

bool RescaleLiveRange(double value, double& max, double min, bool zeroFallback) {
    // Written negated so that a value equal to max, or a NaN, never rescales.
    if (!(value > max)) return false;
    const double before = max;
    // Example: max 50 and value 60 give 100; max 0 stays 0 when doubled, so with zeroFallback it
    // becomes |min| (min −20 gives 20), and with min 0 too nothing changes and false is returned.
    max *= 2;
    if (zeroFallback && max == 0) max = std::fabs(min);
    return max != before;
}

void RedrawLiveCurve(OutputSurface* screen, std::span<const CurvePoint> recorded, int slot,
                     const LiveSpecimen& specimen, LiveCurveMarks* marks) {
    // No surface or no recorded points draws nothing and leaves `marks` as it was.
    if (!screen || recorded.empty()) return;
    const GraphSetup& g = CurrentGraph();
    const std::array<bool, 2> shown = ShownAxes(g);
    const int timeUnit = tSettings().Units.Time;
    const AxisSpan xs = XSpan();
    const std::array<AxisSpan, 2> ys{YSpan(0), YSpan(1)};
    const std::array<std::uint32_t, 2> colors{CurveColor(slot, g.YQuantity[0]), CurveColor(slot, g.YQuantity[1])};
    screen->SetLineWidth(ScreenLineWidth());
    // Only load, displacement and time of each recorded point are read; strength and elongation
    // are computed again from the specimen.
    auto prepare = [&](const CurvePoint& p) { return LivePoint({p.Load, p.Disp, p.Time}, specimen, timeUnit); };
    CurvePoint prev = prepare(recorded.front());
    // Each point is joined to the next; a single point draws no line but still gets marks.
    for (std::size_t k = 1; k < recorded.size(); ++k) {
        const CurvePoint cur = prepare(recorded[k]);
        for (int i = 0; i < 2; ++i) {
            if (!shown[static_cast<std::size_t>(i)]) continue;
            DrawClippedSegment(*screen, xs, ys[static_cast<std::size_t>(i)], prev.value(g.XQuantity), YValue(g, i, prev),
                               cur.value(g.XQuantity), YValue(g, i, cur), colors[static_cast<std::size_t>(i)]);
        }
        prev = cur;
    }
    // The marks along the whole curve, from its start.
    LiveCurveMarks fresh;
    // With no marks kept by the caller, a local is filled and dropped.
    LiveCurveMarks& kept = marks ? *marks : fresh;
    // Reset so the marks restart from the curve's start; the recorded count lets DrawLiveSegment
    // tell a new test later.
    kept = {};
    kept.recorded = recorded.size();
    for (int i = 0; i < 2; ++i) {
        if (!shown[static_cast<std::size_t>(i)]) continue;
        MarkLive(*screen, slot, i, colors[static_cast<std::size_t>(i)], kept.axes[static_cast<std::size_t>(i)],
                 [&](auto to) {
                     for (const CurvePoint& r : recorded) {
                         const CurvePoint p = prepare(r);
                         to(p.value(g.XQuantity), YValue(g, i, p));
                     }
                 });
    }
    // The width is set back to 1, not to the width before the call.
    screen->SetLineWidth(1);
}

void DrawLiveSegment(GraphScreen& graph, const LiveReading& prev, const LiveReading& cur,
                     std::span<const CurvePoint> recorded, int slot, const LiveSpecimen& specimen) {
    GraphSetup& g = CurrentGraph();
    const std::array<bool, 2> shown = ShownAxes(g);
    const int timeUnit = tSettings().Units.Time;
    const CurvePoint p = LivePoint(prev, specimen, timeUnit);
    const CurvePoint c = LivePoint(cur, specimen, timeUnit);

    // Every shown axis is checked first; the plot is rebuilt once.
    if (tSettings().View.AutoScale[0] == -1) {
        // Rescale stands left of each || so that every shown axis is widened even after rebuild
        // has become true.
        bool rebuild = Rescale(g, g.XQuantity, true, c.value(g.XQuantity));
        for (int i = 0; i < 2; ++i)
            if (shown[static_cast<std::size_t>(i)])
                rebuild = Rescale(g, g.YQuantity[static_cast<std::size_t>(i)], false, YValue(g, i, c)) || rebuild;
        // The rebuild draws only the points recorded so far; the current reading is not among
        // them, so its segment is drawn below like any other.
        if (rebuild) {
            if (graph.surface) graph.surface->Clear();
            LayoutTickLabels(graph, g.YLines, g.XLines);
            if (graph.surface) DrawGrid(*graph.surface, g.YLines, g.XLines);
            // This also resets graph.liveMarks to the marks of the whole redrawn curve.
            RedrawLiveCurve(graph.surface, recorded, slot, specimen, &graph.liveMarks);
        }
    }

    OutputSurface* screen = graph.surface;
    if (!screen) return;
    screen->SetLineWidth(ScreenLineWidth());
    // A new test's curve (fewer points recorded than at the last segment)
    // starts its marks afresh.
    LiveCurveMarks& marks = graph.liveMarks;
    // Example: the last call saw 500 points and this one sees 3, so a new test has begun; 0 or 1
    // points also restart.
    if (recorded.size() <= 1 || recorded.size() < marks.recorded) marks = {};
    marks.recorded = recorded.size();
    for (int i = 0; i < 2; ++i) {
        if (!shown[static_cast<std::size_t>(i)]) continue;
        const std::uint32_t color = CurveColor(slot, g.YQuantity[static_cast<std::size_t>(i)]);
        DrawScreenSegment(*screen, static_cast<std::int16_t>(i), p.value(g.XQuantity), YValue(g, i, p), c.value(g.XQuantity),
                          YValue(g, i, c), color);
        // The marker carries on from the kept state over just this segment's two points, so mark
        // spacing runs on across readings.
        MarkLive(*screen, slot, i, color, marks.axes[static_cast<std::size_t>(i)], [&](auto to) {
            to(p.value(g.XQuantity), YValue(g, i, p));
            to(c.value(g.XQuantity), YValue(g, i, c));
        });
    }
    // Back to width 1 for whatever draws next.
    screen->SetLineWidth(1);
}

}  // namespace qirel
