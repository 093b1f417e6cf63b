#include "analysis/sample_analysis.h"

#include <cmath>
#include <limits>

#include "analysis/finite.h"
#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "core/strength.h"
#include "core/units.h"

namespace qirel {

namespace {

// One quantity of a point, chosen once for a whole curve: a quantity outside
// the allowed codes reads 0. f is called with the reader of the quantity
// (Load, Disp, Strength, Elong, Time for 0..4; up to `highest`), so that a
// scan reads the field itself.
template <double CurvePoint::*Field>
struct FieldOf {
    double operator()(const CurvePoint& p) const { return p.*Field; }
};
struct NoQuantity {
    double operator()(const CurvePoint&) const { return 0.0; }
};

template <class F>
void WithQuantity(int quantity, int highest, F&& f) {
    if (quantity < 0 || quantity > highest) return f(NoQuantity{});
    switch (quantity) {
        case 0: return f(FieldOf<&CurvePoint::Load>{});
        case 1: return f(FieldOf<&CurvePoint::Disp>{});
        case 2: return f(FieldOf<&CurvePoint::Strength>{});
        case 3: return f(FieldOf<&CurvePoint::Elong>{});
        case 4: return f(FieldOf<&CurvePoint::Time>{});
        default: return f(NoQuantity{});
    }
}

// π as the stored results were computed with it.
constexpr double kPi = 3.14159265358979;

// The cross-section left after the break, in the display area unit: the area
// of the measured diameter, taken in the square of the display length unit.
// Micrometres have no area code of their own: their diameter is taken in
// millimetres first.
double AreaAfterBreak(double diameter, int lengthUnit, int areaUnit) {
    if (lengthUnit == LengthUnit::um) {
        const double mm = ChangeLengthUnit(diameter, LengthUnit::um, LengthUnit::mm);
        return ChangeAreaUnit(kPi * (mm / 2) * (mm / 2), AreaUnit::mm2, areaUnit);
    }
    return ChangeAreaUnit(kPi * (diameter / 2) * (diameter / 2), lengthUnit, areaUnit);
}

// The area under the straight piece from (x1, y1) to (x2, y2), the formula
// of GetTrapezoidArea written out here: called once a point, the out-of-line
// helper costs the loop a third of its time.
inline double Trapezoid(double x1, double y1, double x2, double y2) {
    return (x2 - x1) * (y2 - y1) / 2 + y1 * (x2 - x1);
}

double Ratio(double rise, double run) { return run != 0 ? rise / run : 0.0; }

// Modulus and YoungModulus by the current kind, from the elastic window or,
// for a yield point set by hand, from the chord of the origin to that point.
template <PointAccess P>
void ComputeModuli(const P& points, const DataInfoRecord& info, ResultRecord& result, int kind) {
    CurvePoint rise;  // differences of the two ends
    if (result.YieldMode == kYieldSetByHand) {
        rise = points.At(result.YieldIndex);
    } else {
        const CurvePoint a = points.At(result.ElasticFrom);
        const CurvePoint b = points.At(result.ElasticTo);
        rise.Load = b.Load - a.Load;
        rise.Disp = b.Disp - a.Disp;
        rise.Strength = b.Strength - a.Strength;
    }
    const double span = info.GaugeLength;
    const double run = rise.Disp;
    const double strainRun = span != 0 ? run / span : run;

    double modulus = 0;
    double young = 0;
    switch (kind) {
        case kTension:
        case kCompression:
            modulus = Ratio(rise.Strength, run);
            young = Ratio(rise.Strength, strainRun);
            break;
        case kBending4Point:
        case kBending3Point: {
            const double b = info.Width;
            const double h = info.Thickness;
            const double denominator = 4 * b * h * h * h;
            const double k = denominator != 0 ? span * span * span / denominator : 0.0;
            modulus = Ratio(rise.Load, run) * k;
            young = Ratio(rise.Load, strainRun) * k;
            break;
        }
        default:
            break;
    }
    result.Modulus = FiniteOrZero(modulus);
    result.YoungModulus = FiniteOrZero(young);
}

// What one run through a curve gathers for the results.
struct RunTotals {
    double high = 0;
    double low = 0;
    std::int32_t highIndex = 0;
    std::int32_t lowIndex = 0;
    double sum = 0;
    std::int64_t count = 0;
    double sectionArea = 0;
    double curveArea = 0;
    std::array<double, 3> atElong{};
};

// The run of ComputeSampleResults through points 1 .. n - 1 (n > 1): the three
// report elongations (the strength of the first point from point 1 on whose
// displacement reaches each target; `pending` holds the targets that can be
// reached), the interval statistics over the section of X and the area under
// the curve. Everything it gathers lives in locals while it runs.
template <PointAccess P, class X, class Y>
RunTotals RunThroughPoints(const P& points, std::int32_t n, const AnalysisConditions& c,
                           const std::array<double, 3>& target, unsigned pending, X xOf, Y yOf) {
    std::array<double, 3> atElong{};
    // The lowest pending target: a point below it reaches none.
    const auto lowestPending = [&] {
        double lowest = std::numeric_limits<double>::infinity();
        for (int k = 0; k < 3; ++k) {
            if ((pending & (1u << k)) && target[k] < lowest) lowest = target[k];
        }
        return lowest;
    };
    double nextTarget = lowestPending();

    double high = 0;
    double low = 0;
    std::int32_t highIndex = 0;
    std::int32_t lowIndex = 0;
    double sum = 0;
    std::int64_t count = 0;
    double sectionArea = 0;
    double curveArea = 0;
    const double from = c.sectionFrom;
    const double to = c.sectionTo;

    const CurvePoint first = points.At(0);
    double prevX = xOf(first);
    double prevY = yOf(first);
    double prevDisp = first.Disp;
    double prevLoad = first.Load;
    for (std::int32_t i = 1; i < n; ++i) {
        const CurvePoint p = points.At(i);
        if (pending != 0 && p.Disp >= nextTarget) {
            for (int k = 0; k < 3; ++k) {
                if ((pending & (1u << k)) && p.Disp >= target[k]) {
                    atElong[k] = p.Strength;
                    pending &= ~(1u << k);
                }
            }
            nextTarget = lowestPending();
        }

        const double x = xOf(p);
        const double y = yOf(p);
        if (from <= x && x <= to) {
            if (count == 0) {
                high = low = y;
                highIndex = lowIndex = i;
            } else {
                if (y < low) {
                    low = y;
                    lowIndex = i;
                }
                if (y > high) {
                    high = y;
                    highIndex = i;
                }
            }
            sum += y;
            ++count;
            // The segment from the previous point counts in full, also
            // when that point lies before the section.
            sectionArea += Trapezoid(prevX, prevY, x, y);
        }

        curveArea += Trapezoid(prevDisp, prevLoad, p.Disp, p.Load);

        prevDisp = p.Disp;
        prevLoad = p.Load;
        prevX = x;
        prevY = y;
    }
    return RunTotals{high, low, highIndex, lowIndex, sum, count, sectionArea, curveArea, atElong};
}

}  // namespace

template <PointAccess P>
void ComputeSampleResults(const P& access, const DataInfoRecord& info, ResultRecord& result,
                          const AnalysisConditions& c) {
    const P points = access;  // resolved once for the scan (see point_access.h)
    const std::int32_t n = points.Count();
    const double span = info.GaugeLength;

    // The three report elongations: each takes the strength of the first
    // point from point 1 on whose displacement reaches its target; one that
    // is never reached shows 0.
    std::array<double, 3> target{};
    unsigned pending = 0;
    for (int k = 0; k < 3; ++k) {
        target[k] = span * c.elongPoint[k] / 100;
        if (!std::isnan(target[k])) pending |= 1u << k;  // NaN is never reached
    }

    // One run through the points; X of the graph (any quantity) and Y of its
    // axis 0 (time excluded) are chosen once for the whole run.
    RunTotals t;
    if (n > 1) {
        WithQuantity(c.xQuantity, kQuantityTime, [&](auto xOf) {
            WithQuantity(c.yQuantity, kQuantityElong,
                         [&](auto yOf) { t = RunThroughPoints(points, n, c, target, pending, xOf, yOf); });
        });
    }
    const double high = t.high;
    const double low = t.low;
    const std::int32_t highIndex = t.highIndex;
    const std::int32_t lowIndex = t.lowIndex;
    const double sum = t.sum;
    const std::int64_t count = t.count;
    const double sectionArea = t.sectionArea;
    const double curveArea = t.curveArea;
    const std::array<double, 3>& atElong = t.atElong;

    result.IntervalMax = FiniteOrZero(high);
    result.IntervalMin = FiniteOrZero(low);
    result.IntervalMaxIndex = highIndex;
    result.IntervalMinIndex = lowIndex;
    result.IntervalAvg = count > 0 ? FiniteOrZero(sum / static_cast<double>(count)) : 0.0;
    result.IntervalArea = FiniteOrZero(sectionArea);
    result.CurveArea = FiniteOrZero(curveArea);
    for (int k = 0; k < 3; ++k) result.StrengthAtElong[k] = FiniteOrZero(atElong[k]);

    // The maximum: the peel averages in the peel test.
    const CurvePoint top = points.At(result.MaxIndex);
    if (c.kind == kPeel) {
        result.Load[kResultMax] = FiniteOrZero(result.PeelAvgLoad);
        result.Strength[kResultMax] = FiniteOrZero(result.PeelAvgStrength);
    } else {
        result.Load[kResultMax] = FiniteOrZero(top.Load);
        result.Strength[kResultMax] = FiniteOrZero(top.Strength);
    }

    // Break elongation: from the gauge length measured after the break when
    // it was given, else that of the break point.
    result.Elong[kResultBreak] = FiniteOrZero(
        info.GaugeAfter == 0 ? points.At(result.BreakIndex).Elong
                             : ComputePercent(info.GaugeAfter - span, span));

    // Reduction of area, when the diameter after the break was given.
    double reduction = 0;
    if (info.DiameterAfter != 0 && info.Area != 0) {
        const double after = AreaAfterBreak(info.DiameterAfter, c.lengthUnit, c.areaUnit);
        reduction = (info.Area - after) / info.Area * 100;
    }
    result.ReductionOfArea = FiniteOrZero(reduction);

    result.BendingStrength = FiniteOrZero(top.Strength);

    ComputeModuli(points, info, result, c.kind);
}

template <PointAccess P>
int FindPeelPeaks(const P& access, double threshold, std::span<CurvePoint, kPeelPeakPlaces> peaks) {
    const P points = access;  // resolved once for the scan (see point_access.h)
    const std::int32_t n = points.Count();
    if (n < 1) return 0;

    double valley = points.At(0).Load;
    bool inPeak = false;
    int completed = 0;
    for (std::int32_t i = 1; i < n; ++i) {
        const CurvePoint p = points.At(i);
        const double load = p.Load;
        if (!inPeak) {
            if (load - valley >= threshold) {
                inPeak = true;
                peaks[completed] = p;
            }
            if (valley > load) valley = load;
        } else {
            CurvePoint& peak = peaks[completed];
            if (peak.Load < load) peak = p;
            if (peak.Load - load > threshold) {
                inPeak = false;
                if (++completed == kPeelPeakPlaces) break;
            }
            valley = load;
        }
    }
    return completed;
}

void SetPeelAverages(std::span<const CurvePoint, kPeelPeakPlaces> peaks, int count,
                     ResultRecord& result) {
    result.PeelAvgLoad = 0;
    result.PeelAvgStrength = 0;
    if (count <= 0) return;
    if (count > kPeelPeakPlaces) count = kPeelPeakPlaces;
    double load = 0;
    double strength = 0;
    for (int k = 0; k < count; ++k) {
        load += peaks[k].Load;
        strength += peaks[k].Strength;
    }
    result.PeelAvgLoad = FiniteOrZero(load / count);
    result.PeelAvgStrength = FiniteOrZero(strength / count);
}

AnalysisConditions CurrentAnalysisConditions() {
    AnalysisConditions c;
    c.kind = CurrentTestKind();
    c.lengthUnit = tSettings().Units.Length;
    c.areaUnit = tSettings().Units.Area;
    c.elongPoint = tSettings().ElongPoint;
    c.sectionFrom = tSettings().Section.From;
    c.sectionTo = tSettings().Section.To;
    const GraphSetup& graph = CurrentGraph();
    c.xQuantity = graph.XQuantity;
    c.yQuantity = graph.YQuantity[0];
    c.tailCut = tSettings().TailCut;
    return c;
}

double ResetPeelPeaks(LoadedSample& sample) {
    PeelPeakSet& set = sample.Peaks;
    set.Peaks.fill(CurvePoint{});
    set.Count = 0;
    ResultRecord& result = sample.Result;
    result.PeelAvgLoad = 0;
    result.PeelAvgStrength = 0;
    return kPeelThresholdRatio * SamplePoint(sample, result.MaxIndex).Load;
}

void FindPeelPeaks(LoadedSample& sample, double threshold, int tailCut) {
    PeelPeakSet& set = sample.Peaks;
    const int count = FindPeelPeaks(SamplePoints(sample, tailCut), threshold,
                                    std::span<CurvePoint, kPeelPeakPlaces>(set.Peaks));
    set.Count = static_cast<std::int16_t>(count);
    SetPeelAverages(set.Peaks, count, sample.Result);
}

void AnalyzeSample(LoadedSample& sample, const AnalysisConditions& c) {
    if (c.kind == kPeel || sample.Info.TestKind == kPeel) FindPeelPeaks(sample, ResetPeelPeaks(sample), c.tailCut);
    ComputeSampleResults(SamplePoints(sample, c.tailCut), sample.Info, sample.Result, c);
}

double ResetPeelPeaks(int slot) {
    LoadedSample* sample = LoadedSamples().Find(slot);
    return sample ? ResetPeelPeaks(*sample) : 0;
}

void FindPeelPeaks(int slot, double threshold) {
    if (LoadedSample* sample = LoadedSamples().Find(slot)) FindPeelPeaks(*sample, threshold, tSettings().TailCut);
}

void ComputeSampleResults(int slot) {
    if (LoadedSample* sample = LoadedSamples().Find(slot)) {
        const AnalysisConditions c = CurrentAnalysisConditions();
        ComputeSampleResults(SamplePoints(*sample, c.tailCut), sample->Info, sample->Result, c);
    }
}

void AnalyzeSample(int slot) {
    if (LoadedSample* sample = LoadedSamples().Find(slot)) AnalyzeSample(*sample, CurrentAnalysisConditions());
}

#define QIREL_SAMPLE_ANALYSIS_FOR(P)                                                        \
    template void ComputeSampleResults<P>(const P&, const DataInfoRecord&, ResultRecord&,   \
                                          const AnalysisConditions&);                       \
    template int FindPeelPeaks<P>(const P&, double, std::span<CurvePoint, kPeelPeakPlaces>);

QIREL_SAMPLE_ANALYSIS_FOR(PointSpan)
QIREL_SAMPLE_ANALYSIS_FOR(SamplePoints)

#undef QIREL_SAMPLE_ANALYSIS_FOR

}  // namespace qirel
