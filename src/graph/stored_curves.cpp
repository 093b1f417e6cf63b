#include "graph/stored_curves.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/busy_pointer.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/settings_record.h"
#include "core/support_func.h"
#include "graph/axis_labels.h"
#include "graph/curve_marks.h"
#include "graph/curve_runs.h"
#include "graph/drawing.h"
#include "graph/graph_screen.h"
#include "graph/graph_setup.h"
#include "graph/grid.h"
#include "graph/tick_layout.h"
#include "graph/mapping.h"
#include "graph/page_curve.h"
#include "graph/sample_texts.h"

namespace qirel {

// ---------------------------------------------------------------------------
// Automatic ranges

double GetNiceMaximum(double x) {
    const double t = 1.2 * x;
    if (!std::isfinite(t)) return x;
    if (t <= 1) {
        for (const double m : {0.1, 0.01, 0.001}) {
            for (int k = 9; k >= 1; --k) {
                if (m * k < t) return m * (k + 1);
            }
        }
        return 0.001;
    }
    const double f = 1.07 * x;
    if (!std::isfinite(f)) return x;
    double m = 1;
    for (double g = f; g >= 1; g /= 10) m *= 10;
    m *= 0.1;
    int k = 9;
    while (k > 0 && m * k > f) --k;
    double top = m * k;
    if (f > top) top += m;
    const double nice = 0.65 * top >= x ? top - 0.5 * m : top;
    return std::isfinite(nice) ? nice : x;
}

void GetNiceRange(double min, double max, double& lower, double& upper) {
    if (min >= 0) {
        upper = GetNiceMaximum(max);
        lower = 0;
    } else if (max <= 0) {
        upper = 0;
        lower = -GetNiceMaximum(std::fabs(min));
    } else if (std::fabs(min) < max) {
        upper = GetNiceMaximum(max);
        lower = std::fabs(min) < 0.05 * max ? 0 : -upper;
    } else if (std::fabs(min) > max) {
        lower = -GetNiceMaximum(std::fabs(min));
        upper = 0.05 * std::fabs(min) > max ? 0 : -lower;
    } else {
        upper = GetNiceMaximum(max);
        lower = -upper;
    }
    lower = std::clamp(lower, -kLargestAxisEnd, kLargestAxisEnd);
    upper = std::clamp(upper, -kLargestAxisEnd, kLargestAxisEnd);
}

void GetCurveExtremes(std::int16_t slot, double& loadMax, double& loadMin, double& dispMax, double& dispMin,
                      double& timeSpan, double& timeMin, double& elongMax, double& elongMin, double& strengthMax,
                      double& strengthMin) {
    const LoadedSample* s = LoadedSamples().Find(slot);
    if (!s) return;
    const SampleCurve& c = s->Curve;
    loadMax = c.Max[kQuantityLoad];
    loadMin = c.Min[kQuantityLoad];
    dispMax = c.Max[kQuantityDisp];
    dispMin = c.Min[kQuantityDisp];
    timeSpan = c.Max[kQuantityTime] - c.Min[kQuantityTime];
    timeMin = 0;
    elongMax = c.Max[kQuantityElong];
    elongMin = c.Min[kQuantityElong];
    strengthMax = c.Max[kQuantityStrength];
    strengthMin = c.Min[kQuantityStrength];
}

void AutoScaleLoaded() {
    double loadMax = 0, loadMin = 0, dispMax = 0, dispMin = 0, elongMax = 0, elongMin = 0, strengthMax = 0,
           strengthMin = 0, longest = 0;
    for (int slot = 0; slot < nSampleCount(); ++slot) {
        double lMax = 0, lMin = 0, dMax = 0, dMin = 0, span = 0, tMin = 0, eMax = 0, eMin = 0, sMax = 0, sMin = 0;
        GetCurveExtremes(static_cast<std::int16_t>(slot), lMax, lMin, dMax, dMin, span, tMin, eMax, eMin, sMax, sMin);
        loadMax = std::max(loadMax, lMax);
        loadMin = std::min(loadMin, lMin);
        dispMax = std::max(dispMax, dMax);
        dispMin = std::min(dispMin, dMin);
        elongMax = std::max(elongMax, eMax);
        elongMin = std::min(elongMin, eMin);
        strengthMax = std::max(strengthMax, sMax);
        strengthMin = std::min(strengthMin, sMin);
        longest = std::max(longest, span);
    }
    std::array<double, 12>& r = CurrentGraph().AxisRange;
    // Entry q holds its minimum at 2q and its maximum at 2q + 1.
    GetNiceRange(loadMin, loadMax, r[0], r[1]);
    GetNiceRange(dispMin, dispMax, r[2], r[3]);
    GetNiceRange(elongMin, elongMax, r[6], r[7]);
    GetNiceRange(strengthMin, strengthMax, r[4], r[5]);
    GetNiceRange(0, longest, r[10], r[11]);
}

// ---------------------------------------------------------------------------
// One sample

namespace {

// One value of a point by its axis quantity (0 for a code outside 0..4), as
// GetPointXY takes it.
struct Field {
    double CurvePoint::*member = nullptr;
    explicit Field(std::int32_t quantity) {
        static constexpr double CurvePoint::*kMembers[] = {&CurvePoint::Load, &CurvePoint::Disp,
                                                          &CurvePoint::Strength, &CurvePoint::Elong,
                                                          &CurvePoint::Time};
        if (quantity >= 0 && quantity <= 4) member = kMembers[quantity];
    }
    double Of(const CurvePoint& p) const { return member ? p.*member : 0.0; }
};

// The points of a sample as GetSamplePoint reads them: display units,
// relative to the zero point when its zero shift is on, five zeros for an
// index that does not exist (or for every index when the zero shift names no
// point).
class PointReader {
public:
    explicit PointReader(const LoadedSample& s) {
        const SampleCurve& c = s.Curve;
        count_ = static_cast<std::int64_t>(
            std::min<std::size_t>(c.Shown.size(), static_cast<std::size_t>(std::max(c.Count, 0))));
        points_ = c.Shown.data();
        const ResultRecord& r = s.Result;
        if (r.ZeroShift == -1) {
            shift_ = true;
            if (r.ZeroIndex >= 0 && r.ZeroIndex < count_) zero_ = points_[r.ZeroIndex];
            else count_ = 0;
        }
    }
    // Indices 0 .. Count() - 1 hold points; any other reads as zeros.
    std::int64_t Count() const { return count_; }
    // The value of `f` at point i (any index).
    double Value(const Field& f, std::int64_t i) const { return i < 0 || i >= count_ ? 0.0 : At(f, i); }
    // The same for an index that holds a point.
    double At(const Field& f, std::int64_t i) const {
        const double v = f.Of(points_[i]);
        return shift_ ? v - f.Of(zero_) : v;
    }
    // Points first .. last (each of which holds a point) to a curve on one
    // Y axis, x and y being values of a point (fields with a member).
    void Feed(ScreenCurveWriter& writer, const Field& x, const Field& y, std::int64_t first, std::int64_t last) const {
        const double CurvePoint::*xm = x.member;
        const double CurvePoint::*ym = y.member;
        const CurvePoint* p = points_;
        if (shift_) {
            const double x0 = zero_.*xm, y0 = zero_.*ym;
            for (std::int64_t i = first; i <= last; ++i) writer.To(p[i].*xm - x0, p[i].*ym - y0);
        } else {
            for (std::int64_t i = first; i <= last; ++i) writer.To(p[i].*xm, p[i].*ym);
        }
    }

    // The same to a curve on a page.
    void Feed(PageCurveWriter& writer, const Field& x, const Field& y, std::int64_t first, std::int64_t last) const {
        // A value less 0 is the value itself.
        const double x0 = shift_ ? zero_.*x.member : 0.0, y0 = shift_ ? zero_.*y.member : 0.0;
        writer.Feed(points_, first, last, x.member, y.member, x0, y0);
    }

private:
    const CurvePoint* points_ = nullptr;
    std::int64_t count_ = 0;
    bool shift_ = false;
    CurvePoint zero_{};
};

}  // namespace

void DrawStoredCurve(const DrawTarget& target, std::int16_t slot) {
    const LoadedSample* sample = LoadedSamples().Find(slot);
    if (!sample || sample->Curve.Count < 1) return;
    const std::int16_t surface = target.kind;
    OutputSurface* out = target.Surface();
    if (!out) return;

    const GraphSetup& g = CurrentGraph();
    const Field xField(g.XQuantity);
    std::vector<int> axes;
    for (int a = 0; a < 2; ++a)
        if (g.YAxisShown[static_cast<std::size_t>(a)] == -1) axes.push_back(a);
    std::vector<Field> yFields;
    std::vector<std::uint32_t> colors;
    for (int a : axes) {
        const std::int32_t q = g.YQuantity[static_cast<std::size_t>(a)];
        yFields.emplace_back(q >= 0 && q <= 3 ? q : -1);
        colors.push_back(slot < 10 ? GetCurveColor(slot, q) : kBlack);
    }

    int widthBefore = 1;
    bool widthSet = false;
    SkipFailure([&] {
        widthBefore = out->LineWidth();
        out->SetLineWidth(surface == kPrinterSurface ? tSettings().Colors.PrintWidth[0] : tSettings().Colors.LineWidth[0]);
        widthSet = true;
    });

    const PointReader points(*sample);
    const std::int64_t zero = sample->Result.ZeroIndex;
    const std::int64_t last = static_cast<std::int64_t>(sample->Curve.Count) - 1 - tSettings().TailCut;
    // Points before the first existing one read as zeros, as the zero point
    // does then: the curve starts there.
    const std::int64_t first = std::max<std::int64_t>(zero + 1, 0);
    const bool drewSegments = first <= last;

    if (drewSegments && !axes.empty()) {
        const AxisSpan xs = XSpan();
        double y[2] = {0, 0};
        if (surface == kScreenSurface) {
            std::vector<ScreenCurveWriter::Axis> lines;
            for (std::size_t k = 0; k < axes.size(); ++k) lines.push_back({YSpan(axes[k]), colors[k]});
            ScreenCurveWriter writer(*out, xs, lines);
            for (std::size_t k = 0; k < axes.size(); ++k) y[k] = points.Value(yFields[k], zero);
            writer.Start(points.Value(xField, zero), y);
            // The points that exist, then any beyond them (zeros).
            const std::int64_t held = std::min(last, points.Count() - 1);
            std::int64_t i = first;
            if (axes.size() == 1 && yFields[0].member && xField.member) {
                points.Feed(writer, xField, yFields[0], i, held);
                i = std::max(i, held + 1);
            } else if (axes.size() == 1) {
                for (; i <= held; ++i) {
                    y[0] = points.At(yFields[0], i);
                    writer.To(points.At(xField, i), y);
                }
            } else {
                for (; i <= held; ++i) {
                    y[0] = points.At(yFields[0], i);
                    y[1] = points.At(yFields[1], i);
                    writer.To(points.At(xField, i), y);
                }
            }
            for (; i <= last; ++i) {
                for (std::size_t k = 0; k < axes.size(); ++k) y[k] = points.Value(yFields[k], i);
                writer.To(points.Value(xField, i), y);
            }
            writer.Finish();
        } else if (IsPageSurface(surface)) {
            std::vector<AxisSpan> spans;
            for (int a : axes) spans.push_back(YSpan(a));
            double px = points.Value(xField, zero);
            for (std::size_t k = 0; k < axes.size(); ++k) y[k] = points.Value(yFields[k], zero);
            if (axes.size() == 1) {
                // One axis: the pieces within one unit column become one
                // line (the same drawing), and each stretch one path thinned
                // to within a unit of its points.
                PageCurveWriter writer(*out, target.plot, xs, spans[0], colors[0], kPageCurveTolerance);
                writer.Start(px, y[0]);
                // The points that exist, then any beyond them (zeros).
                const std::int64_t held = std::min(last, points.Count() - 1);
                std::int64_t i = first;
                if (yFields[0].member && xField.member) {
                    points.Feed(writer, xField, yFields[0], i, held);
                    i = std::max(i, held + 1);
                }
                for (; i <= held; ++i) writer.To(points.At(xField, i), points.At(yFields[0], i));
                for (; i <= last; ++i) writer.To(points.Value(xField, i), points.Value(yFields[0], i));
            } else {
                // Two axes in their colours: piece by piece, so that where
                // they cross the colour left is the one drawn last.
                for (std::int64_t i = first; i <= last; ++i) {
                    const double x = points.Value(xField, i);
                    for (std::size_t k = 0; k < axes.size(); ++k) {
                        const double yi = points.Value(yFields[k], i);
                        DrawPageSegmentWith(*out, target.plot, xs, spans[k], px, y[k], x, yi, colors[k]);
                        y[k] = yi;
                    }
                    px = x;
                }
            }
        }
    }

    // The marks of a curve in its slot's default colour, along it, inside
    // the graph.
    if (drewSegments && slot < 10) {
        for (std::size_t k = 0; k < axes.size(); ++k) {
            const CurveMark mark = CurveMarkOf(slot, colors[k]);
            if (mark == CurveMark::None) continue;
            SkipFailure([&] {
                const std::int32_t axis = axes[k];
                const AxisSpan xs = XSpan();
                const AxisSpan ys = YSpan(axis);
                const PlotArea& plot = target.plot;
                const bool page = IsPageSurface(surface);
                std::optional<CurveMarker> marker;
                if (page) marker.emplace(*out, mark, slot, colors[k], plot.left, plot.top, plot.right, plot.bottom);
                else
                    marker.emplace(*out, mark, slot, colors[k], out->ScaleLeft(), out->ScaleTop(),
                                   out->ScaleLeft() + out->ScaleWidth(), out->ScaleTop() + out->ScaleHeight());
                const auto at = [&](std::int64_t i) {
                    const double x = points.Value(xField, i), y = points.Value(yFields[k], i);
                    if (page)
                        marker->To(plot.left + MapValueX(x, xs, plot.Width()), plot.top + MapValueY(y, ys, plot.Height()));
                    else
                        marker->To(WorldToPixelX(target, x), WorldToPixelY(target, axis, y));
                };
                at(zero);
                for (std::int64_t i = first; i <= last; ++i) at(i);
            });
        }
    }

    // Where the curve runs on a page, for the texts of the samples to keep
    // off (only where there may be such texts).
    if (drewSegments && target.texts && IsPageSurface(surface) &&
        (tSettings().Print.CurveLabels != 0 || tSettings().ShowPoints == -1)) {
        SkipFailure([&] {
            const AxisSpan xs = XSpan();
            const PlotArea& plot = target.plot;
            for (std::size_t k = 0; k < axes.size(); ++k) {
                const AxisSpan ys = YSpan(axes[k]);
                auto px = [&](std::int64_t i) { return plot.left + MapValueX(points.Value(xField, i), xs, plot.Width()); };
                auto py = [&](std::int64_t i) { return plot.top + MapValueY(points.Value(yFields[k], i), ys, plot.Height()); };
                target.texts->CurveFrom(px(zero), py(zero));
                for (std::int64_t i = first; i <= last; ++i) target.texts->CurveTo(px(i), py(i));
            }
        });
    }

    // On the screen likewise, where the labels are gathered (the screen has
    // no plot area: the picture is the graph).
    if (drewSegments && target.texts && surface == kScreenSurface && tSettings().Print.CurveLabels != 0) {
        SkipFailure([&] {
            for (std::size_t k = 0; k < axes.size(); ++k) {
                const std::int32_t axis = axes[k];
                auto px = [&](std::int64_t i) { return WorldToPixelX(target, points.Value(xField, i)); };
                auto py = [&](std::int64_t i) { return WorldToPixelY(target, axis, points.Value(yFields[k], i)); };
                target.texts->CurveFrom(px(zero), py(zero));
                for (std::int64_t i = first; i <= last; ++i) target.texts->CurveTo(px(i), py(i));
            }
        });
    }

    if (widthSet) SkipFailure([&] { out->SetLineWidth(widthBefore); });

    if (tSettings().Print.CurveLabels == 0 || !drewSegments) return;
    SkipFailure([&] {
        const std::int32_t q0 = g.YQuantity[0];
        const Field yField(q0 >= 0 && q0 <= 3 ? q0 : -1);
        const std::uint32_t color = slot < 10 ? GetCurveColor(slot, 0) : kBlack;
        const std::string label = SampleLabel(LoadedSamples(), slot);
        if (surface == kScreenSurface) {
            // The label stands by the last point read, on Y axis 0.
            const double px = WorldToPixelX(target, points.Value(xField, last)) + 10;
            const double py = WorldToPixelY(target, 0, points.Value(yField, last)) + 10;
            // Placed with the other curves' labels where the target gathers
            // them, clear of each other.
            if (target.texts)
                target.texts->AddLabel(target, label, slot + 1, px - 10, py - 10, RoundHalfEven32(px),
                                       RoundHalfEven32(py), color);
            else
                PrintAtColor(target, RoundHalfEven32(px), RoundHalfEven32(py), label, color);
            return;
        }
        if (!IsPageSurface(surface)) return;
        // On a page it stands by the last point of the curve inside the plot
        // area (on Y axis 0), and inside the area itself.
        // (A few units clear of the frame's lines.)
        const PlotArea& plot = target.plot;
        const double left = std::min(plot.left, plot.right), right = std::max(plot.left, plot.right);
        const double top = std::min(plot.top, plot.bottom), bottom = std::max(plot.top, plot.bottom);
        std::optional<std::pair<double, double>> at;
        for (std::int64_t i = last; i >= std::max<std::int64_t>(zero, 0) && !at; --i) {
            const double px = WorldToPixelX(target, points.Value(xField, i)) + plot.left;
            const double py = WorldToPixelY(target, 0, points.Value(yField, i)) + plot.top;
            if (px >= left && px <= right && py >= top && py <= bottom) at.emplace(px, py);
        }
        if (!at) return;
        // Beside it, right and above; placed with the other texts of the
        // graph's samples where the target gathers them.
        const double x = RoundHalfEven32(at->first + 30), y = RoundHalfEven32(at->second - 10);
        if (target.texts) {
            target.texts->AddLabel(target, label, slot + 1, at->first, at->second, x, y, color);
        } else {
            SampleTexts alone;
            alone.AddLabel(target, label, slot + 1, at->first, at->second, x, y, color);
            alone.Print(target, PlotTextArea(plot));
        }
    });
}

void DrawLoadedSample(const DrawTarget& target, CurveOverlay* overlay, int slot) {
    if (!LoadedSamples().Has(slot)) return;
    DrawStoredCurve(target, static_cast<std::int16_t>(slot));
    if (!overlay) return;
    const ResultRecord& result = aSampleResult(slot);
    if (tSettings().Yield.ShowLines == -1) overlay->DrawYieldLines(slot, target, result);
    if (tSettings().ShowPoints == -1) overlay->DrawResultMarks(slot, target, 0, result);
}

void DrawAllCurves(const DrawTarget& target, CurveOverlay* overlay) {
    BusyPointer busy;
    if (target.kind == kScreenSurface && !target.texts && tSettings().Print.CurveLabels != 0) {
        // The curves' labels on the screen stand over every curve, clear of
        // each other, inside the picture; a legend of curves named by their
        // numbers right of the plot where the target has room for it.
        SampleTexts texts;
        const DrawTarget gathering = target.WithTexts(&texts);
        for (int slot = 0; slot < nSampleCount(); ++slot) DrawLoadedSample(gathering, overlay, slot);
        const double w = SurfaceExtentX(target), h = SurfaceExtentY(target);
        // The legend right of the plot where the screen keeps room for it.
        const PlotArea& legend = target.legend;
        const TextBox room{static_cast<double>(legend.left), static_cast<double>(legend.top),
                           static_cast<double>(legend.right), static_cast<double>(legend.bottom)};
        texts.Print(target, {kLineClear, kLineClear, w - kLineClear, h - kLineClear},
                    legend.Width() > 0 && legend.Height() > 0 ? &room : nullptr);
        return;
    }
    if (!target.IsPage() || target.texts) {
        for (int slot = 0; slot < nSampleCount(); ++slot) DrawLoadedSample(target, overlay, slot);
        return;
    }
    // On a page the samples' texts stand over every curve, clear of each
    // other; the legend beside the graph where the target has room for it.
    SampleTexts texts;
    SkipFailure([&] { texts.SetLeastSize(MatchFontSize(target, 6)); });
    const DrawTarget gathering = target.WithTexts(&texts);
    for (int slot = 0; slot < nSampleCount(); ++slot) DrawLoadedSample(gathering, overlay, slot);
    const PlotArea& legend = target.legend;
    const TextBox room{static_cast<double>(legend.left), static_cast<double>(legend.top),
                       static_cast<double>(legend.right), static_cast<double>(legend.bottom)};
    texts.Print(target, PlotTextArea(target.plot), legend.Width() > 0 && legend.Height() > 0 ? &room : nullptr);
}

namespace {

// A surface that draws nothing and measures texts on another (in a font
// size of its own, the other's put back after each measure): the curves and
// their texts gathered on it find where the texts would stand.
class MeasuringSurface : public OutputSurface {
public:
    explicit MeasuringSurface(OutputSurface& real) : real_(real), size_(real.FontSize()) {}
    double ScaleLeft() const override { return real_.ScaleLeft(); }
    double ScaleTop() const override { return real_.ScaleTop(); }
    double ScaleWidth() const override { return scaleWidth_ ? *scaleWidth_ : real_.ScaleWidth(); }
    double ScaleHeight() const override { return real_.ScaleHeight(); }
    ScaleUnit Unit() const override { return real_.Unit(); }
    bool ScaleIsDevicePixels() const override { return real_.ScaleIsDevicePixels(); }
    double UnitAspect() const override { return real_.UnitAspect(); }
    void Clear() override {}
    void Line(float, float, float, float, std::uint32_t) override {}
    void Polyline(const float*, std::size_t, std::uint32_t) override {}
    void Box(float, float, float, float, std::uint32_t) override {}
    void Circle(float, float, float, std::uint32_t) override {}
    void Arc(float, float, float, double, double, std::uint32_t) override {}
    void Text(float, float, std::string_view) override {}
    double TextWidth(std::string_view utf8) override {
        return Measured([&] { return real_.TextWidth(utf8); });
    }
    double TextHeight(std::string_view utf8) override {
        return Measured([&] { return real_.TextHeight(utf8); });
    }
    double FontSize() const override { return size_; }
    void SetFontSize(double points) override { size_ = points; }
    std::uint32_t ForeColor() const override { return color_; }
    void SetForeColor(std::uint32_t color) override { color_ = color; }
    int LineWidth() const override { return width_; }
    void SetLineWidth(int width) override { width_ = width; }
    int LineStyle() const override { return style_; }
    void SetLineStyle(int style) override { style_ = style; }
    // The scale as wide as `width` instead of the other's.
    void SetScaleWidth(double width) { scaleWidth_ = width; }

private:
    template <class Measure>
    double Measured(Measure measure) {
        const double before = real_.FontSize();
        if (before != size_) real_.SetFontSize(size_);
        double value = 0;
        try {
            value = measure();
        } catch (...) {
            if (before != size_) real_.SetFontSize(before);
            throw;
        }
        if (before != size_) real_.SetFontSize(before);
        return value;
    }
    OutputSurface& real_;
    double size_;
    std::optional<double> scaleWidth_;
    std::uint32_t color_ = kBlack;
    int width_ = 1, style_ = kSolid;
};

// How far right of `trial`'s left edge the legend reaches when the texts of
// every loaded sample, drawn on `dry` (a measuring surface), are placed in
// `area` with the legend in `trial`; 0 where no curve is named by its number
// when the texts have the whole of `area` to themselves.
double LegendReach(const DrawTarget& dry, const TextBox& area, const TextBox& trial, CurveOverlay* overlay,
                   double leastSize) {
    SampleTexts texts;
    if (leastSize > 0) texts.SetLeastSize(leastSize);
    const DrawTarget gathering = dry.WithTexts(&texts);
    for (int slot = 0; slot < nSampleCount(); ++slot) DrawLoadedSample(gathering, overlay, slot);
    const std::vector<SampleTexts::Placed> alone = texts.Place(area);
    if (std::none_of(alone.begin(), alone.end(), [](const SampleTexts::Placed& p) { return p.legend; })) return 0;
    double used = 0;
    for (const SampleTexts::Placed& p : texts.Place(area, &trial))
        if (p.legend) used = std::max(used, p.box.right - trial.left);
    return used;
}

// The room the screen graph keeps right of its plot for the legend, in whole
// pixels (0: none), and where the legend stands in it, in the screen's scale
// as it is with that room: as on a page, where the curves' labels are named
// by their numbers, the legend's width (up to 0.4 of the contents' width)
// and the gap to it, which holds the second Y axis' tick labels where that
// axis is shown.
struct ScreenLegend {
    double room = 0;
    PlotArea box;
};

ScreenLegend ScreenLegendRoom(const GraphScreen& screen) {
    OutputSurface* real = screen.surface;
    if (!real || tSettings().Print.CurveLabels == 0 || nSampleCount() < 1) return {};
    const double whole = real->ScaleWidth() + real->LegendRoom();
    const double height = real->ScaleHeight();
    if (!(whole > 0) || !(height > 0)) return {};
    try {
        MeasuringSurface measuring(*real);
        measuring.SetScaleWidth(whole);
        const DrawTarget dry = ScreenTarget(&measuring);
        // The second Y axis' tick labels stand a little right of the plot
        // (graph/tick_layout.cpp), as wide as the widest.
        double ticks = 2 * kLineClear;
        if (CurrentGraph().YAxisShown[1] == -1) {
            double widest = 0;
            for (std::size_t i = 20; i < screen.tickLabels.y.size(); ++i) {
                const std::string& caption = screen.tickLabels.y[i];
                widest = std::max(widest, screen.labels ? screen.labels->CaptionWidth(caption) / kTwipsPerPixel
                                                        : measuring.TextWidth(caption));
            }
            ticks = 130 / kTwipsPerPixel + widest + 2 * kLineClear;
        }
        const double right = whole - kLineClear;
        const TextBox trial{right - 0.4 * whole, kLineClear, right, height - kLineClear};
        const double used =
            LegendReach(dry, {kLineClear, kLineClear, whole - kLineClear, height - kLineClear}, trial, screen.overlay, 0);
        if (!(used > 0)) return {};
        ScreenLegend out;
        out.room = std::ceil(used + ticks + kLineClear);
        const double plotRight = whole - out.room;
        if (!(plotRight > 0)) return {};
        out.box = {static_cast<std::int32_t>(std::ceil(plotRight + ticks)), static_cast<std::int32_t>(kLineClear),
                   static_cast<std::int32_t>(std::floor(right)), static_cast<std::int32_t>(std::floor(height - kLineClear))};
        if (out.box.Width() <= 0 || out.box.Height() <= 0) return {};
        return out;
    } catch (...) {
        return {};
    }
}

}  // namespace

DrawTarget WithLegendRoom(const DrawTarget& page, const TickLabelState& labels, const TextBox& area,
                          CurveOverlay* overlay) {
    DrawTarget out = page;
    out.legend = {};
    OutputSurface* real = page.Surface();
    const PlotArea plot = page.plot;
    if (!real || !page.IsPage() || page.texts || tSettings().Print.CurveLabels == 0 || nSampleCount() < 1 ||
        plot.right <= plot.left || plot.bottom <= plot.top)
        return out;
    try {
        MeasuringSurface measuring(*real);
        DrawTarget dry = page;
        dry.surface = &measuring;
        // The room right of the plot area the second Y axis' tick texts
        // take (8 points), and the gap to them.
        measuring.SetFontSize(MatchFontSize(page, 8));
        double ticks = 30;
        if (CurrentGraph().YAxisShown[1] == -1) {
            double widest = 0;
            for (std::size_t i = 20; i < labels.y.size(); ++i) widest = std::max(widest, measuring.TextWidth(labels.y[i]));
            ticks = 36 + widest + 30;
        }
        // The labels' font, as the graph box leaves it.
        measuring.SetFontSize(MatchFontSize(page, 9));
        const double roomRight = area.right - kLineClear;
        const double budget = 0.4 * (roomRight - plot.left);
        if (!(budget > 0)) return out;
        const TextBox trial{roomRight - budget, static_cast<double>(plot.top), roomRight, static_cast<double>(plot.bottom)};
        const double used = LegendReach(dry, PlotTextArea(plot), trial, overlay, MatchFontSize(page, 6));
        if (!(used > 0)) return out;
        // (Two units to spare for the rounding to whole units.)
        const double right = std::min(static_cast<double>(plot.right), std::floor(roomRight - used - ticks - 2));
        out.plot.right = static_cast<std::int32_t>(right);
        out.legend = {static_cast<std::int32_t>(std::ceil(right + ticks)), plot.top,
                      static_cast<std::int32_t>(std::floor(roomRight)), plot.bottom};
        if (out.legend.Width() <= 0) out.legend = {};
    } catch (...) {
        return DrawTarget(page);
    }
    return out;
}

void DrawAllCurves(GraphScreen& screen) {
    OutputSurface* surface = screen.surface;
    if (!surface) {
        DrawAllCurves(screen.Target(), screen.overlay);
        return;
    }
    // A legend beside the plot narrows it: the tick labels and the grid
    // again on the new plot first.
    const ScreenLegend legend = ScreenLegendRoom(screen);
    if (legend.room != surface->LegendRoom()) {
        SkipFailure([&] { surface->SetLegendRoom(legend.room); });
        if (surface->LegendRoom() != legend.room) {
            DrawAllCurves(screen.Target(), screen.overlay);
            return;
        }
        const GraphSetup& g = CurrentGraph();
        LayoutTickLabels(screen, g.YLines, g.XLines);
        RedrawGrid(screen);
    }
    DrawTarget target = screen.Target();
    target.legend = legend.box;
    DrawAllCurves(target, screen.overlay);
}

}  // namespace qirel
