#include "analysis/yield_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "analysis/point_access.h"
#include "curves.h"

namespace qirel {
namespace {

using testing::CurveFromLoads;
using testing::LinearThenPlasticLoads;

// The linear-then-plastic curve with its last point left out of the scan, as
// a stored curve is analysed (one tail point cut).
struct PlasticCurve {
    std::vector<CurvePoint> points = CurveFromLoads(LinearThenPlasticLoads(), 10, 1000);
    PointSpan view{points, static_cast<std::int32_t>(points.size()) - 1};
    ResultRecord result = [] {
        ResultRecord r;
        r.MaxIndex = 200;
        return r;
    }();
};

void ExpectYieldSlotIs(const ResultRecord& r, const CurvePoint& p) {
    EXPECT_EQ(r.Load[kResultYield], p.Load);
    EXPECT_EQ(r.Disp[kResultYield], p.Disp);
    EXPECT_EQ(r.Strength[kResultYield], p.Strength);
    EXPECT_EQ(r.Elong[kResultYield], p.Elong);
    EXPECT_EQ(r.Time[kResultYield], p.Time);
}

TEST(ElasticSearch, LinearThenPlasticCurveGivesTheFirstSteepestChord) {
    PlasticCurve c;
    const ElasticBand band = FindElasticSlope(c.view, c.result, 0.1, 0.4, 0.9);
    // Fmax 1100: the band runs from the first load above 110 to the last at
    // or below 440, the scan to the last load below 990.
    EXPECT_TRUE(band.searched);
    EXPECT_EQ(band.start, 12);
    EXPECT_EQ(band.end, 44);
    EXPECT_EQ(band.scanEnd, 98);
    EXPECT_EQ(c.result.ElasticFrom, 11);
    EXPECT_EQ(c.result.ElasticTo, 44);
    EXPECT_DOUBLE_EQ(c.result.ElasticSlope, 10);
    EXPECT_DOUBLE_EQ(c.result.ElasticIntercept, 0);
}

TEST(YieldDetection, OffsetAndReducedSlopeOnTheLinearThenPlasticCurve) {
    struct Case {
        int method;
        std::int32_t yieldIndex;
        double reducedSlope;
    };
    // Offset 0.002 × gauge length 1000: the first point right of the offset
    // line (no interpolation: the crossing lies at 102.2) is 103; the knee
    // stands highest above the line of slope 10 / 1.5.
    for (const Case& k : {Case{kYieldByOffset, 103, 0}, Case{kYieldByReducedSlope, 100, 10.0 / 1.5}}) {
        SCOPED_TRACE(k.method);
        PlasticCurve c;
        YieldConditions cond;
        cond.offset = 0.002 * 1000;
        cond.method = k.method;
        DetectYield(c.view, c.result, cond);
        EXPECT_EQ(c.result.ElasticFrom, 11);
        EXPECT_EQ(c.result.ElasticTo, 44);
        EXPECT_EQ(c.result.YieldIndex, k.yieldIndex);
        EXPECT_NEAR(c.result.ReducedSlope, k.reducedSlope, 1e-12);
        EXPECT_NEAR(c.result.ReducedIntercept, 0, 1e-12);
        ExpectYieldSlotIs(c.result, c.points[k.yieldIndex]);
    }
}

// Loads 10·i, displacement i, Fmax 1000 at point 100; band 0.1 .. upper.
struct BandCase {
    const char* name;
    double upper;
    bool searched;
    std::int32_t from, to;  // the window after the search (preset 3, 7)
    double slope;
};

TEST(ElasticSearch, BandOfTenPointsIsSearchedNineIsTooNarrow) {
    std::vector<double> loads;
    for (int i = 0; i <= 100; ++i) loads.push_back(10.0 * i);
    const auto points = CurveFromLoads(loads);
    for (const BandCase& k : {BandCase{"ten points 11..20", 0.2, true, 10, 20, 10},
                              BandCase{"nine points 11..19", 0.19, false, 3, 7, 0}}) {
        SCOPED_TRACE(k.name);
        ResultRecord r;
        r.MaxIndex = 100;
        r.ElasticFrom = 3;
        r.ElasticTo = 7;
        r.ElasticSlope = 99;
        r.ElasticIntercept = 99;
        const ElasticBand band = FindElasticSlope(PointSpan(points), r, 0.1, k.upper, 0.9);
        EXPECT_EQ(band.searched, k.searched);
        EXPECT_EQ(r.ElasticFrom, k.from);
        EXPECT_EQ(r.ElasticTo, k.to);
        EXPECT_DOUBLE_EQ(r.ElasticSlope, k.slope);
        EXPECT_DOUBLE_EQ(r.ElasticIntercept, 0);
    }
}

// Band 0.1 .. 0.4 of Fmax 1000 (point 30): points 0..9 at 0 give the band
// start 10, point 20 above 400 ends the band at 19 (ten points), point 30
// stops the scan (end 29), so chords of width 10 end at 19, 22 or 23, 25 or
// 26 ... up to 28.
std::vector<double> ChordLoads(double at19, const std::vector<double>& from20to29) {
    std::vector<double> loads(10, 0.0);
    for (int i = 10; i <= 18; ++i) loads.push_back(150);
    loads.push_back(at19);
    loads.insert(loads.end(), from20to29.begin(), from20to29.end());
    loads.push_back(1000);
    return loads;
}

TEST(ElasticSearch, ChordRules) {
    struct Case {
        const char* name;
        std::vector<double> loads;
        std::int32_t from, to;
        double slope, intercept;
    };
    const std::vector<Case> cases = {
        // 0 → -50 falls: the next chord ends at 23 (13 → 23, slope 15), not at
        // 22, whose chord 12 → 22 would be far steeper; 16 → 26 is as steep
        // as 13 → 23 and the earlier one stays.
        {"after a falling chord the next one is four points on",
         ChordLoads(-50, {450, 300, 850, 300, 300, 300, 300, 300, 300, 300}), 13, 23, 15, -45},
        // Every chord falls: the window stays (5, 20) and the line is drawn
        // through those points: (5, 0) and (20, 450).
        {"only falling chords keep the window",
         ChordLoads(-50, {450, -100, -100, -100, -100, -100, -100, -100, -100, -100}), 5, 20, 30,
         -150},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto points = CurveFromLoads(k.loads);
        ResultRecord r;
        r.MaxIndex = 30;
        r.ElasticFrom = 5;
        r.ElasticTo = 20;
        FindElasticSlope(PointSpan(points), r, 0.1, 0.4, 0.9);
        EXPECT_EQ(r.ElasticFrom, k.from);
        EXPECT_EQ(r.ElasticTo, k.to);
        EXPECT_DOUBLE_EQ(r.ElasticSlope, k.slope);
        EXPECT_DOUBLE_EQ(r.ElasticIntercept, k.intercept);
    }
}

TEST(ElasticSearch, ChordsWithTooSmallARunAreNotCompared) {
    // Loads 10·i; the first chord runs from point 10 to point 20. Its run is
    // the displacement of point 20 (point 10 is moved to displacement 0).
    struct Case {
        double run;
        std::int32_t from, to;
    };
    for (const Case& k : {Case{0.0000009, 13, 23}, Case{0.000001, 10, 20}}) {
        SCOPED_TRACE(k.run);
        std::vector<double> loads;
        for (int i = 0; i <= 100; ++i) loads.push_back(10.0 * i);
        auto points = CurveFromLoads(loads);
        points[10].Disp = 0;
        points[20].Disp = k.run;
        ResultRecord r;
        r.MaxIndex = 100;
        FindElasticSlope(PointSpan(points), r, 0.1, 0.2, 0.9);
        EXPECT_EQ(r.ElasticFrom, k.from);
        EXPECT_EQ(r.ElasticTo, k.to);
    }
}

TEST(ElasticSearch, CurveWithoutABandGivesNoLine) {
    // The first point already lies above the lower and the upper load.
    const auto points = CurveFromLoads({500, 600, 700, 800, 1000});
    ResultRecord r;
    r.MaxIndex = 4;
    r.ElasticFrom = 1;
    r.ElasticTo = 3;
    r.ElasticSlope = 7;
    const ElasticBand band = FindElasticSlope(PointSpan(points), r, 0.1, 0.4, 0.9);
    EXPECT_FALSE(band.searched);
    EXPECT_EQ(r.ElasticFrom, 1);
    EXPECT_EQ(r.ElasticTo, 3);
    EXPECT_EQ(r.ElasticSlope, 0);
    EXPECT_EQ(r.ElasticIntercept, 0);

    // No point at all.
    ResultRecord empty;
    EXPECT_FALSE(FindElasticSlope(PointSpan({}), empty, 0.1, 0.4, 0.9).searched);
}

// Elastic line load = 10 · displacement, offset 2: points 2 and 4..5 lie
// right of the offset line (load / 10 + 2), point 3 left of it.
std::vector<CurvePoint> TwoRunCurve() {
    std::vector<CurvePoint> pts;
    const double loads[] = {0, 100, 200, 300, 400, 500, 1000};
    const double disps[] = {0, 10, 25, 31, 45, 60, 100};
    for (int i = 0; i < 7; ++i) {
        CurvePoint p;
        p.Load = loads[i];
        p.Disp = disps[i];
        p.Strength = loads[i] / 10;
        pts.push_back(p);
    }
    return pts;
}

TEST(OffsetYield, TheStartOfTheLastRunRightOfTheLineBeforeTheMaximum) {
    struct Case {
        const char* name;
        std::int32_t start;
        std::int32_t yield;
    };
    for (const Case& k : {Case{"from the first point", 0, 4}, Case{"from inside the second run", 5, 5},
                          Case{"from a negative start", -3, 4}}) {
        SCOPED_TRACE(k.name);
        const auto points = TwoRunCurve();
        ResultRecord r;
        r.MaxIndex = 6;
        r.ElasticSlope = 10;
        r.YieldIndex = 77;
        FindYieldByOffset(PointSpan(points), r, k.start, 2);
        EXPECT_EQ(r.YieldIndex, k.yield);
    }
}

TEST(YieldDetection, ModesKeepWhatTheOperatorChose) {
    const auto points = TwoRunCurve();
    YieldConditions cond;
    cond.offset = 2;

    // Set by hand: nothing changes, not even the yield slot.
    ResultRecord byHand;
    byHand.YieldMode = kYieldSetByHand;
    byHand.MaxIndex = 6;
    byHand.ElasticFrom = 1;
    byHand.ElasticTo = 5;
    byHand.ElasticSlope = 3;
    byHand.YieldIndex = 2;
    byHand.Load[kResultYield] = 12345;
    const ResultRecord before = byHand;
    DetectYield(PointSpan(points), byHand, cond);
    EXPECT_EQ(byHand, before);

    // Elastic line kept: the stored line stays, the offset scan starts at
    // the window's first point.
    ResultRecord kept;
    kept.YieldMode = kYieldElasticKept;
    kept.MaxIndex = 6;
    kept.ElasticFrom = 5;
    kept.ElasticTo = 6;
    kept.ElasticSlope = 10;
    DetectYield(PointSpan(points), kept, cond);
    EXPECT_EQ(kept.ElasticFrom, 5);
    EXPECT_EQ(kept.ElasticTo, 6);
    EXPECT_EQ(kept.ElasticSlope, 10);
    EXPECT_EQ(kept.YieldIndex, 5);
    ExpectYieldSlotIs(kept, points[5]);
}

TEST(YieldDetection, YieldSlotFollowsTheYieldIndex) {
    // A straight line: no point lies right of the offset line, so the yield
    // index keeps its value and the yield slot takes that point.
    std::vector<double> loads;
    for (int i = 0; i <= 100; ++i) loads.push_back(10.0 * i);
    const auto points = CurveFromLoads(loads, 10, 100);
    YieldConditions cond;
    cond.offset = 2;

    ResultRecord r;
    r.MaxIndex = 100;
    r.YieldIndex = 7;
    DetectYield(PointSpan(points), r, cond);
    EXPECT_EQ(r.YieldIndex, 7);
    ExpectYieldSlotIs(r, points[7]);

    // A stored yield index that names no point (beyond the curve, or
    // negative): the yield values of before are gone, the slot holds zeros as
    // for a sample without a yield, whatever the method.
    for (const std::int16_t method : {std::int16_t{kYieldByOffset}, std::int16_t{kYieldByReducedSlope}, std::int16_t{2}}) {
        for (const std::int32_t index : {5000, -3}) {
            ResultRecord outside;
            outside.MaxIndex = 100;
            outside.YieldMode = kYieldElasticKept;  // the window's line (0) runs no method that moves the index
            outside.YieldIndex = index;
            outside.Load[kResultYield] = 55;
            outside.Disp[kResultYield] = 1.5;
            outside.Strength[kResultYield] = 7;
            outside.Elong[kResultYield] = 3;
            outside.Time[kResultYield] = 9;
            YieldConditions c = cond;
            c.method = method;
            DetectYield(PointSpan(points), outside, c);
            EXPECT_EQ(outside.YieldIndex, index);
            ExpectYieldSlotIs(outside, CurvePoint{});
        }
    }

    // Any other method value runs no yield method.
    ResultRecord none;
    none.MaxIndex = 100;
    none.YieldIndex = 9;
    cond.method = 2;
    DetectYield(PointSpan(points), none, cond);
    EXPECT_EQ(none.YieldIndex, 9);
    ExpectYieldSlotIs(none, points[9]);
}

TEST(ReducedSlopeYield, ZeroSlopesLeaveTheRecord) {
    const auto points = TwoRunCurve();
    // No elastic line: nothing changes.
    ResultRecord flat;
    flat.MaxIndex = 6;
    flat.ReducedSlope = 4;
    flat.ReducedIntercept = 5;
    flat.YieldIndex = 3;
    FindYieldByReducedSlope(PointSpan(points), flat, 0.5);
    EXPECT_EQ(flat.ReducedSlope, 4);
    EXPECT_EQ(flat.ReducedIntercept, 5);
    EXPECT_EQ(flat.YieldIndex, 3);

    // The window end at zero load gives a reduced slope of 0: only that is stored.
    ResultRecord zero;
    zero.MaxIndex = 6;
    zero.ElasticSlope = 10;
    zero.ElasticTo = 0;
    zero.ReducedIntercept = 5;
    zero.YieldIndex = 3;
    FindYieldByReducedSlope(PointSpan(points), zero, 0.5);
    EXPECT_EQ(zero.ReducedSlope, 0);
    EXPECT_EQ(zero.ReducedIntercept, 5);
    EXPECT_EQ(zero.YieldIndex, 3);
}

}  // namespace
}  // namespace qirel
