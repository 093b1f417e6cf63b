#include "analysis/yield_marks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "analysis/point_access.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/settings_record.h"
#include "core/test_kinds.h"
#include "graph/drawing.h"
#include "graph/graph_setup.h"
#include "graph/axis_labels.h"
#include "graph/output_surface.h"
#include "graph/sample_texts.h"

namespace qirel {

namespace {

// The value of quantity `q` at result point k; 0 for a quantity outside
// 0..4 (or, with `withTime` false, outside 0..3).
double ResultValue(const ResultRecord& r, std::int32_t q, int k, bool withTime) {
    const auto i = static_cast<std::size_t>(k);
    switch (q) {
        case kQuantityLoad: return r.Load[i];
        case kQuantityDisp: return r.Disp[i];
        case kQuantityStrength: return r.Strength[i];
        case kQuantityElong: return r.Elong[i];
        case kQuantityTime: return withTime ? r.Time[i] : 0.0;
        default: return 0.0;
    }
}

// The value of quantity `q` of a point; time only when `withTime`.
double PointValue(const CurvePoint& p, std::int32_t q, bool withTime) {
    if (q == kQuantityTime && !withTime) return 0.0;
    return p.value(q);
}

bool AllFinite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// One construction line between two data points on Y axis 0.
void LineOn(const DrawTarget& target, double x1, double y1, double x2, double y2, std::uint32_t color) {
    if (!AllFinite({x1, y1, x2, y2})) return;
    if (target.kind == kScreenSurface) {
        if (OutputSurface* screen = target.Surface()) DrawScreenSegment(*screen, 0, x1, y1, x2, y2, color);
    } else {
        DrawPageSegment(target, 0, x1, y1, x2, y2, color);
    }
}

// Circle radius and text offset of a mark, in the surface's own units.
struct MarkSize {
    double radius;
    double textOffset;
};
MarkSize MarkSizeOn(std::int16_t surface) {
    switch (surface) {
        case kScreenSurface: return {3, 5};
        case kPrinterSurface: return {10, 10};
        case kPreviewSurface: return {8, 10};
        default: return {12, 10};
    }
}

// The printer's mark is an open arc, a little short of the full circle.
constexpr double kPrinterArcEnd = 1.96 * std::numbers::pi;

}  // namespace

void DrawYieldLines(int slot, const DrawTarget& surface, const ResultRecord& result) {
    if (!IsSurfaceCode(surface.kind)) return;
    if (result.YieldMode == kYieldSetByHand) return;
    const LoadedSample* sample = LoadedSamples().Find(slot);
    if (!sample) return;
    const SamplePoints points(*sample, tSettings().TailCut);
    // The position of the point a record's index names, on Y axis 0; false
    // for an index outside the curve.
    auto position = [&points](std::int32_t index, double& x, double& y) {
        if (!points.Contains(index)) return false;
        GetPointXY(0, x, y, points.At(index));
        return true;
    };

    try {
        double xF = 0, yF = 0, xT = 0, yT = 0;
        if (!position(result.ElasticFrom, xF, yF) || !position(result.ElasticTo, xT, yT)) return;
        if (xT == xF || yT == yF) return;

        const double m = result.ElasticSlope;
        const double b = result.ElasticIntercept;
        const auto elasticColor = static_cast<std::uint32_t>(tSettings().Colors.YieldLine[0]);
        const auto yieldColor = static_cast<std::uint32_t>(tSettings().Colors.YieldLine[1]);
        LineOn(surface, 0, b, xT, yT, elasticColor);
        if (m == 0) return;

        double xY = 0, yY = 0;
        if (!position(result.YieldIndex, xY, yY)) return;
        switch (tSettings().Yield.Method) {
            case 0: {
                // Parallel to the elastic line through the yield point, from
                // the height where the elastic line starts.
                const double b2 = yY - m * xY;
                LineOn(surface, (b - b2) / m, b, xY, yY, yieldColor);
                break;
            }
            case 1: {
                const double x0 = -b / m;
                const double x1 = xT + (xT - x0) * tSettings().Yield.SlopeFactor;
                LineOn(surface, 0, result.ReducedIntercept, x1, yT, yieldColor);
                const double reduced = result.ReducedSlope;
                LineOn(surface, 0, yY - reduced * xY, xY, yY, yieldColor);
                break;
            }
            default: break;
        }
    } catch (...) {
        // A surface that fails ends the lines of this sample.
    }
}

void DrawResultMarks(int slot, const DrawTarget& target, std::int16_t axis, const ResultRecord& result) {
    try {
        const GraphSetup& g = CurrentGraph();
        const std::int32_t xq = g.XQuantity;
        const std::int32_t yq = axis >= 0 && axis <= 3 ? g.YQuantity[static_cast<std::size_t>(axis)] : -1;

        static constexpr int kPointPalette[3] = {kYieldMarkPalette, kMaxMarkPalette, kBreakMarkPalette};
        for (int k = 0; k < 3; ++k)
            DrawPointMark(target, axis, ResultValue(result, xq, k, true), ResultValue(result, yq, k, false),
                          PaletteColor(kPointPalette[k]), false, {});

        const LoadedSample* sample = slot >= 0 ? LoadedSamples().Find(slot) : nullptr;
        if (sample && sample->Info.TestKind == kPeel) {
            const int peaks = std::clamp<int>(sample->Peaks.Count, 0, static_cast<int>(sample->Peaks.Peaks.size()));
            for (int i = 0; i < peaks; ++i) {
                const CurvePoint& p = sample->Peaks.Peaks[static_cast<std::size_t>(i)];
                DrawPointMark(target, axis, PointValue(p, xq, true), PointValue(p, yq, false), PaletteColor(kPeakMarkPalette),
                              false, {});
            }
        }

        for (std::size_t k = 0; k < result.CheckOn.size(); ++k) {
            if (result.CheckOn[k] != -1) continue;
            // A check point needs the sample's curve, and a point of it.
            if (!sample) return;
            const SamplePoints points(*sample, tSettings().TailCut);
            if (!points.Contains(result.CheckIndex[k])) return;
            double x = 0, y = 0;
            GetPointXY(axis, x, y, points.At(result.CheckIndex[k]));
            const std::string text = "(" + FormatNumber(x, GraphDecimalsFormat(g, xq)) + "," +
                                     FormatNumber(y, GraphDecimalsFormat(g, yq)) + ")";
            // On paper the coordinates take the colour of the sample's curve.
            const std::uint32_t textColor = target.IsPage() ? (slot >= 0 && slot < 10 ? GetCurveColor(slot, yq) : kBlack)
                                                            : PaletteColor(kCheckMarkPalette);
            DrawPointMark(target, axis, x, y, PaletteColor(kCheckMarkPalette), true, text, textColor);
        }
    } catch (...) {
        // A failing surface (a printer gone away) ends the marking; the marks
        // drawn stay.
    }
}

void DrawPointMark(const DrawTarget& target, std::int16_t axis, double x, double y, std::uint32_t color, bool withText,
                   std::string_view text, std::optional<std::uint32_t> textColor) {
    const std::int16_t surface = target.kind;
    if (!IsSurfaceCode(surface)) return;
    double px = WorldToPixelX(target, x);
    double py = WorldToPixelY(target, axis, y);
    if (IsPageSurface(surface)) {
        const PlotArea& plot = target.plot;
        px += plot.left;
        py += plot.top;
        if (!(px >= plot.left && px <= plot.right && py >= plot.top && py <= plot.bottom)) return;
    }
    if (!AllFinite({px, py})) return;

    const MarkSize size = MarkSizeOn(surface);
    if (surface == kPrinterSurface) DrawArc(target, px, py, size.radius, 0, kPrinterArcEnd, color);
    else DrawCircle(target, px, py, size.radius, color);
    const bool gathered = target.texts && IsPageSurface(surface);
    if (!withText) {
        // The texts of the samples keep off the mark.
        if (gathered)
            target.texts->KeepClearOf({px - size.radius, py - size.radius, px + size.radius, py + size.radius});
        return;
    }
    const std::int32_t tx = RoundHalfEven32(px + size.textOffset), ty = RoundHalfEven32(py + size.textOffset);
    if (gathered)
        target.texts->Add(target, std::string(text), px, py, tx, ty, textColor.value_or(color), size.radius);
    else
        PrintAtColor(target, tx, ty, text, textColor.value_or(color));
}

void ResultMarksOverlay::DrawYieldLines(int slot, const DrawTarget& target, const ResultRecord& result) {
    qirel::DrawYieldLines(slot, target, result);
}

void ResultMarksOverlay::DrawResultMarks(int slot, const DrawTarget& target, std::int16_t axis,
                                         const ResultRecord& result) {
    qirel::DrawResultMarks(slot, target, axis, result);
}

}  // namespace qirel
