/*
 * These tests cover the per-sample analysis. ComputeSampleResults fills a ResultRecord from a
 * PointSpan of curve points, a DataInfoRecord of specimen sizes and the AnalysisConditions;
 * FindPeelPeaks and SetPeelAverages derive peel averages from a curve. Curves come from
 * CurveFromLoads, with the displacement equal to the point index. PlasticSample provides the
 * shared linear-then-plastic case, and each test adjusts one of its parts before a single call.
 * Values preset in a record before the call (99, 77, 3) show which results are written over
 * instead of kept.
 */
#include "analysis/sample_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "analysis/point_access.h"
#include "core/units.h"
#include "curves.h"

namespace qirel {
namespace {

using testing::CurveFromLoads;
using testing::LinearThenPlasticLoads;

// The linear-then-plastic curve of a 10 mm² specimen with a gauge length of
// 1000, its last point left out of the scan; window (11, 44) as the elastic
// search finds it, maximum at the last point.
struct PlasticSample {
    std::vector<CurvePoint> points = CurveFromLoads(LinearThenPlasticLoads(), 10, 1000);
    PointSpan view{points, static_cast<std::int32_t>(points.size()) - 1};
    DataInfoRecord info = [] {
        DataInfoRecord i;
        i.Area = 10;
        i.Width = 5;
        i.Thickness = 2;
        i.GaugeLength = 1000;
        return i;
    }();
    ResultRecord result = [] {
        ResultRecord r;
        r.MaxIndex = 200;
        r.BreakIndex = 199;
        r.ElasticFrom = 11;
        r.ElasticTo = 44;
        return r;
    }();
    AnalysisConditions cond = [] {
        AnalysisConditions c;
        // Kind 0 is tension here, as ModuliByTestKindAndYieldMode shows.
        c.kind = 0;
        c.lengthUnit = LengthUnit::mm;
        c.areaUnit = AreaUnit::mm2;
        c.sectionFrom = 10;
        c.sectionTo = 20;
        c.xQuantity = kQuantityDisp;
        c.yQuantity = kQuantityLoad;
        return c;
    }();
};

// The section is a displacement range on the X quantity, and its statistics are taken on the Y
// quantity. Load is 10 × displacement, so points 10 to 20 give max 200, min 100 and average (100 +
// 200) / 2 = 150.
TEST(SampleResults, IntervalStatisticsAndCurveArea) {
    struct Case {
        const char* name;
        double from, to;
        int x, y;
        double max, min, avg, area;
        std::int32_t maxIndex, minIndex;
    };
    const std::vector<Case> cases = {
        // Points 10..20; the area includes the segment 9 → 10 entering the section.
        {"load over displacement 10..20", 10, 20, kQuantityDisp, kQuantityLoad, 200, 100, 150, 1595,
         20, 10},
        {"strength over displacement", 10, 20, kQuantityDisp, kQuantityStrength, 20, 10, 15, 159.5,
         20, 10},
        // Point 0 never counts: a section holding only displacement 0 is empty.
        {"only point 0 in the section", -5, 0.5, kQuantityDisp, kQuantityLoad, 0, 0, 0, 0, 0, 0},
        {"no point in the section", 500, 600, kQuantityDisp, kQuantityLoad, 0, 0, 0, 0, 0, 0},
        // Time is no Y quantity: it reads 0.
        {"time on the Y axis reads 0", 10, 20, kQuantityDisp, kQuantityTime, 0, 0, 0, 0, 10, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PlasticSample s;
        // Each case starts from a fresh PlasticSample, so only the section and the quantities
        // vary.
        s.cond.sectionFrom = k.from;
        s.cond.sectionTo = k.to;
        s.cond.xQuantity = k.x;
        s.cond.yQuantity = k.y;
        ComputeSampleResults(s.view, s.info, s.result, s.cond);
        EXPECT_DOUBLE_EQ(s.result.IntervalMax, k.max);
        EXPECT_DOUBLE_EQ(s.result.IntervalMin, k.min);
        EXPECT_DOUBLE_EQ(s.result.IntervalAvg, k.avg);
        EXPECT_DOUBLE_EQ(s.result.IntervalArea, k.area);
        EXPECT_EQ(s.result.IntervalMaxIndex, k.maxIndex);
        EXPECT_EQ(s.result.IntervalMinIndex, k.minIndex);
        // Load over displacement, points 0..199.
        EXPECT_DOUBLE_EQ(s.result.CurveArea, 153900.5);
    }
}

// Comparisons are strict, so later equal values do not replace the first one. The max of 9 at
// points 2 and 4 keeps 2, and the min of 5 at points 1, 3 and 5 keeps 1.
TEST(SampleResults, EqualExtremesKeepTheEarliestPoint) {
    const auto points = CurveFromLoads({0, 5, 9, 5, 9, 5, 1});
    DataInfoRecord info;
    ResultRecord r;
    AnalysisConditions c;
    c.sectionFrom = 1;
    c.sectionTo = 5;
    ComputeSampleResults(PointSpan(points), info, r, c);
    EXPECT_EQ(r.IntervalMax, 9);
    EXPECT_EQ(r.IntervalMaxIndex, 2);
    EXPECT_EQ(r.IntervalMin, 5);
    EXPECT_EQ(r.IntervalMinIndex, 1);
}

// The span holds only one point, so the interval and both areas are cleared from their preset 3.
// The recorded max and break points are still read by index, even beyond the span.
TEST(SampleResults, OnePointHasNoIntervalNorAreaButItsRecordedPoints) {
    const auto points = CurveFromLoads({40, 50, 60}, 10, 100);
    DataInfoRecord info;
    info.GaugeLength = 100;
    info.Area = 10;
    ResultRecord r;
    r.IntervalMax = 3;
    r.CurveArea = 3;
    r.MaxIndex = 2;
    r.BreakIndex = 1;
    AnalysisConditions c;
    c.sectionFrom = -100;
    c.sectionTo = 100;
    ComputeSampleResults(PointSpan(points, 1), info, r, c);
    EXPECT_EQ(r.IntervalMax, 0);
    EXPECT_EQ(r.IntervalArea, 0);
    EXPECT_EQ(r.CurveArea, 0);
    EXPECT_EQ(r.Load[kResultMax], 60);
    // A load of 60 over area 10 gives 6. Displacement 1 on gauge 100 gives 1 %.
    EXPECT_EQ(r.Strength[kResultMax], 6);
    EXPECT_EQ(r.Elong[kResultBreak], 1);
}

// The preset 77 in every slot is replaced, including by 0 when a target is never reached.
TEST(SampleResults, StrengthsAtTheReportElongations) {
    struct Case {
        const char* name;
        double gauge;
        std::array<double, 3> elongPoint;
        std::array<double, 3> expected;
    };
    // Strength = load / 10 = displacement; the targets are gauge × % / 100.
    const std::vector<Case> cases = {
        {"targets 10, 20, 30", 10, {100, 200, 300}, {10, 20, 30}},
        {"a target between points takes the next point", 10, {105, 200, 300}, {11, 20, 30}},
        // Never reached: 0, not what the record held before.
        {"a target beyond the curve", 10, {100, 200, 5000}, {10, 20, 0}},
        // Every target 0: the strength of point 1 (point 0 is never a target).
        {"gauge length 0", 0, {100, 200, 300}, {1, 1, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<double> loads;
        for (int i = 0; i <= 40; ++i) loads.push_back(10.0 * i);
        const auto points = CurveFromLoads(loads, 10);
        DataInfoRecord info;
        info.GaugeLength = k.gauge;
        ResultRecord r;
        r.StrengthAtElong = {77, 77, 77};
        AnalysisConditions c;
        c.elongPoint = k.elongPoint;
        ComputeSampleResults(PointSpan(points), info, r, c);
        EXPECT_EQ(r.StrengthAtElong, k.expected);
    }
}

// A reduction of area of 36 comes from a 10 mm rod necked to 8 mm: 1 − 8² / 10² = 0.36. The
// diameter is first converted into the area's unit, so mm with cm², or µm with mm², still gives
// 36.
TEST(SampleResults, BreakElongationAndReductionOfArea) {
    struct Case {
        const char* name;
        double gauge, gaugeAfter, diameterAfter, area;
        int lengthUnit, areaUnit;
        double breakElong, reduction;
    };
    const std::vector<Case> cases = {
        {"gauge after 12 on 10", 10, 12, 0, 78.5398163397448, LengthUnit::mm, AreaUnit::mm2, 20, 0},
        {"no gauge after: the break point's elongation", 10, 0, 0, 0, LengthUnit::mm, AreaUnit::mm2,
         30, 0},
        {"gauge after with gauge length 0", 0, 12, 0, 0, LengthUnit::mm, AreaUnit::mm2, 0, 0},
        // A 10 mm rod necked to 8 mm.
        {"diameter 8 mm after, area of 10 mm", 10, 0, 8, 78.5398163397448, LengthUnit::mm,
         AreaUnit::mm2, 30, 36},
        {"in cm and cm²", 10, 0, 0.8, 0.785398163397448, LengthUnit::cm, AreaUnit::cm2, 30, 36},
        {"diameter in mm, area in cm²", 10, 0, 8, 0.785398163397448, LengthUnit::mm, AreaUnit::cm2,
         30, 36},
        {"diameter in µm, area in mm²", 10, 0, 8000, 78.5398163397448, LengthUnit::um,
         AreaUnit::mm2, 30, 36},
        {"area 0", 10, 0, 8, 0, LengthUnit::mm, AreaUnit::mm2, 30, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<double> loads(11, 1.0);
        const auto points = CurveFromLoads(loads, 1, 10);  // elongation 10·i %
        DataInfoRecord info;
        info.GaugeLength = k.gauge;
        info.GaugeAfter = k.gaugeAfter;
        info.DiameterAfter = k.diameterAfter;
        info.Area = k.area;
        ResultRecord r;
        // The break at point 3 gives 30 % when no gauge-after length is recorded.
        r.BreakIndex = 3;
        r.ReductionOfArea = 99;
        AnalysisConditions c;
        c.lengthUnit = k.lengthUnit;
        c.areaUnit = k.areaUnit;
        ComputeSampleResults(PointSpan(points), info, r, c);
        EXPECT_NEAR(r.Elong[kResultBreak], k.breakElong, 1e-9);
        EXPECT_NEAR(r.ReductionOfArea, k.reduction, 1e-9);
    }
}

TEST(SampleResults, ModuliByTestKindAndYieldMode) {
    struct Case {
        const char* name;
        int kind;
        std::int16_t mode;
        double gauge;
        double modulus, young;
    };
    // Window (11, 44): strength rises 33 over 33 of displacement, load 330.
    // Bending: K = L³ / (4 b h³) with b = 5, h = 2.
    const double k1000 = 1000.0 * 1000 * 1000 / (4 * 5 * 8);
    const std::vector<Case> cases = {
        {"tension", 0, kYieldAutomatic, 1000, 1, 1000},
        {"compression, elastic line kept", 1, kYieldElasticKept, 1000, 1, 1000},
        {"tension, gauge length 0: the run itself", 0, kYieldAutomatic, 0, 1, 1},
        // Chord from the origin to the yield point 100 (strength 100 at 100).
        {"tension, yield set by hand", 0, kYieldSetByHand, 1000, 1, 1000},
        {"bending 3 point", 3, kYieldAutomatic, 1000, 10 * k1000, 10000 * k1000},
        {"bending 4 point", 2, kYieldAutomatic, 1000, 10 * k1000, 10000 * k1000},
        {"tear", 4, kYieldAutomatic, 1000, 0, 0},
        {"peel", 5, kYieldAutomatic, 1000, 0, 0},
        {"step test", 6, kYieldAutomatic, 1000, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PlasticSample s;
        s.info.GaugeLength = k.gauge;
        s.result.YieldMode = k.mode;
        s.result.YieldIndex = 100;
        // The preset 99 shows that every case writes both moduli.
        s.result.Modulus = 99;
        s.result.YoungModulus = 99;
        s.cond.kind = k.kind;
        ComputeSampleResults(s.view, s.info, s.result, s.cond);
        EXPECT_NEAR(s.result.Modulus, k.modulus, 1e-12 * (1 + k.modulus));
        EXPECT_NEAR(s.result.YoungModulus, k.young, 1e-12 * (1 + k.young));
    }
}

// An elastic window that starts and ends at the same point, or a bending specimen of thickness 0,
// gives moduli of 0.
TEST(SampleResults, ZeroRunsAndZeroSizesGiveZeroModuli) {
    PlasticSample s;
    s.result.ElasticFrom = 20;
    s.result.ElasticTo = 20;
    ComputeSampleResults(s.view, s.info, s.result, s.cond);
    EXPECT_EQ(s.result.Modulus, 0);
    EXPECT_EQ(s.result.YoungModulus, 0);

    PlasticSample bending;
    bending.info.Thickness = 0;
    bending.cond.kind = 3;
    ComputeSampleResults(bending.view, bending.info, bending.result, bending.cond);
    EXPECT_EQ(bending.result.Modulus, 0);
    EXPECT_EQ(bending.result.YoungModulus, 0);
}

// Under kind 0 the maximum comes from point 200, with load 1100 and strength 110. Under kind 5 the
// preset peel averages take its place, while BendingStrength keeps the curve's 110.
TEST(SampleResults, MaximumAndBendingStrengthOrThePeelAverage) {
    PlasticSample s;
    s.result.PeelAvgLoad = 7;
    s.result.PeelAvgStrength = 0.7;
    ComputeSampleResults(s.view, s.info, s.result, s.cond);
    EXPECT_EQ(s.result.Load[kResultMax], 1100);
    EXPECT_EQ(s.result.Strength[kResultMax], 110);
    EXPECT_EQ(s.result.BendingStrength, 110);

    s.cond.kind = 5;
    ComputeSampleResults(s.view, s.info, s.result, s.cond);
    EXPECT_EQ(s.result.Load[kResultMax], 7);
    EXPECT_EQ(s.result.Strength[kResultMax], 0.7);
    EXPECT_EQ(s.result.BendingStrength, 110);
}

TEST(SampleResults, ValuesThatAreNoFiniteNumbersAreStoredAsZero) {
    PlasticSample s;
    const double inf = std::numeric_limits<double>::infinity();
    // Each non-finite value is placed in a different result's input, so each zero below can be
    // traced to its own point.
    s.points[200].Strength = inf;
    s.points[199].Elong = std::numeric_limits<double>::quiet_NaN();
    s.points[15].Load = inf;  // in the section and under the curve
    ComputeSampleResults(s.view, s.info, s.result, s.cond);
    EXPECT_EQ(s.result.Strength[kResultMax], 0);
    EXPECT_EQ(s.result.BendingStrength, 0);
    EXPECT_EQ(s.result.Elong[kResultBreak], 0);
    EXPECT_EQ(s.result.IntervalMax, 0);
    EXPECT_EQ(s.result.IntervalAvg, 0);
    EXPECT_EQ(s.result.IntervalArea, 0);
    EXPECT_EQ(s.result.CurveArea, 0);
    // Only the results that pass through point 15's load become 0. The section's minimum of 100
    // and the strength-based modulus of 1 are still computed.
    EXPECT_EQ(s.result.IntervalMin, 100);  // the other values of the section stand
    EXPECT_DOUBLE_EQ(s.result.Modulus, 1);
}

std::vector<CurvePoint> PeelCurve(const std::vector<double>& loads) {
    // With area 2, each peak's strength is half its load, which is why the expected average
    // strength is avgLoad / 2.
    return CurveFromLoads(loads, 2);  // strength = load / 2
}

// A peak counts only once the load falls back by more than the threshold. A peak left open is
// still stored in the next place but is not counted, and the search stops when all places are
// filled.
TEST(PeelPeaks, PeaksAreFoundWithTheThreshold) {
    struct Case {
        const char* name;
        std::vector<double> loads;
        double threshold;
        int completed;
        double avgLoad;
        double openPeak;  // load of peak record `completed` (0: none)
    };
    std::vector<double> saw;  // 21 teeth of 0 → 20 → 0
    for (int t = 0; t < 21; ++t) {
        saw.push_back(0);
        saw.push_back(20);
    }
    saw.push_back(0);
    const std::vector<Case> cases = {
        {"two peaks", {0, 10, 20, 10, 0, 10, 20, 10}, 1, 2, 20, 0},
        {"peaks of 18 and 22", {0, 18, 5, 22, 5}, 1, 2, 20, 0},
        // The drop must exceed the threshold: 20 → 19 with a threshold of 1
        // leaves the second peak open; it is kept but not counted.
        {"an open peak is not counted", {0, 10, 20, 10, 0, 10, 20, 19}, 1, 1, 20, 20},
        {"a rise below the threshold is no peak", {0, 0.5, 0, 0.5, 0}, 1, 0, 0, 0},
        {"twenty peaks end the search", saw, 1, 20, 20, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto points = PeelCurve(k.loads);
        std::array<CurvePoint, kPeelPeakPlaces> peaks{};
        const int count = FindPeelPeaks(PointSpan(points), k.threshold, peaks);
        EXPECT_EQ(count, k.completed);
        ResultRecord r;
        SetPeelAverages(peaks, count, r);
        EXPECT_DOUBLE_EQ(r.PeelAvgLoad, k.avgLoad);
        EXPECT_DOUBLE_EQ(r.PeelAvgStrength, k.avgLoad / 2);
        // When every place is filled there is no place for an open peak, so this check is skipped.
        if (count < kPeelPeakPlaces) {
            EXPECT_EQ(peaks[count].Load, k.openPeak);
        }
    }
}

// The stored peak is the whole CurvePoint at the top, compared field by field. An empty span finds
// no peak.
TEST(PeelPeaks, ThePeakRecordIsTheWholePointAtTheTop) {
    const auto points = PeelCurve({0, 10, 20, 10, 0});
    std::array<CurvePoint, kPeelPeakPlaces> peaks{};
    ASSERT_EQ(FindPeelPeaks(PointSpan(points), 1, peaks), 1);
    EXPECT_EQ(peaks[0], points[2]);
    EXPECT_EQ(FindPeelPeaks(PointSpan({}), 1, peaks), 0);
}

}  // namespace
}  // namespace qirel
