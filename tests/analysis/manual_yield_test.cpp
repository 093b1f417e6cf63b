// The yield chosen by hand: a drag sets the elastic window from the points
// nearest its two ends in X (before the maximum) and the yield follows on the
// new line; a click sets the yield at the point nearest in Y. A choice that
// finds no point changes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/manual_yield.h"
#include "analysis/yield.h"
#include "curves.h"

namespace qirel {
namespace {

using testing::CurveFromLoads;

class ManualYieldTest : public testing::LoadedSamplesTest {
protected:
    void SetUp() override {
        LoadedSamplesTest::SetUp();
        tSettings().TestKind = 0;
        tSettings().TailCut = 1;
        tSettings().Graph[0].XQuantity = kQuantityDisp;
        tSettings().Graph[0].YQuantity[0] = kQuantityLoad;
        tSettings().Yield.Method = 0;
        tSettings().Yield.OffsetBasis = 1;
        tSettings().Yield.Offset = 0.002;
        tSettings().Yield.LowerRatio = 0.1;
        tSettings().Yield.UpperRatio = 0.4;
        tSettings().Yield.MaxRatio = 0.9;
    }

    // The linear-then-plastic curve (gauge length 1000: offset 2) with its
    // automatic yield: window 11..44, yield at point 103.
    int AddPlasticSample() {
        const int slot = AddLinearThenPlasticSample();
        LoadedSample& s = LoadedSamples()[slot];
        const YieldSettings y = CurrentYieldSettings();
        DetectYield(s, y, YieldOffset(s, y));
        return slot;
    }
};

TEST_F(ManualYieldTest, ADragSetsTheWindowNearestItsEndsAndTheYieldFollowsOnTheNewLine) {
    const int slot = AddPlasticSample();
    const struct {
        const char* what;
        double left, right;
        std::int32_t from, to, yield;
        double slope;
    } cases[] = {
        // Both ends on the straight part: slope 10, the offset yield again at 103.
        {"inside the elastic part", 20.2, 60.4, 20, 60, 103, 10},
        // Equally close to 29 and 30: the earlier point.
        {"half way between two points", 29.5, 70.5, 29, 70, 103, 10},
        // A line through the plastic part: no point lies right of its offset
        // line, so the yield index stays.
        {"window on the plastic part", 150, 190, 150, 190, 103, 1},
        // Beyond the maximum: the last point before it.
        {"right end beyond the maximum", 150, 500, 150, 199, 103, 1},
    };
    for (const auto& c : cases) {
        ResultRecord& r = aSampleResult(slot);
        r.YieldMode = kYieldSetByHand;  // a hand-set yield gets the line chosen by hand
        r.YieldIndex = 103;
        ASSERT_TRUE(SelectElasticRangeByHand("ignored", slot, c.left, -1, c.right, -1)) << c.what;
        EXPECT_EQ(r.YieldMode, kYieldElasticKept) << c.what;
        EXPECT_EQ(r.ElasticFrom, c.from) << c.what;
        EXPECT_EQ(r.ElasticTo, c.to) << c.what;
        EXPECT_DOUBLE_EQ(r.ElasticSlope, c.slope) << c.what;
        EXPECT_EQ(r.YieldIndex, c.yield) << c.what;
        EXPECT_DOUBLE_EQ(r.Load[kResultYield], 1003) << c.what;
    }
}

TEST_F(ManualYieldTest, ADragWhoseEndsMeetOnePointGivesAZeroSlopeAndKeepsTheYield) {
    const int slot = AddPlasticSample();
    ResultRecord& r = aSampleResult(slot);
    r.YieldIndex = 80;  // the zero slope finds no yield: the index stays, its point is taken
    ASSERT_TRUE(SelectElasticRangeByHand("", slot, 40.1, 0, 40.3, 0));
    EXPECT_EQ(r.ElasticFrom, 40);
    EXPECT_EQ(r.ElasticTo, 40);
    EXPECT_EQ(r.ElasticSlope, 0);
    EXPECT_EQ(r.YieldIndex, 80);
    EXPECT_DOUBLE_EQ(r.Load[kResultYield], 800);
}

TEST_F(ManualYieldTest, ADragThatFindsNoPointChangesNothing) {
    const int slot = AddPlasticSample();
    const ResultRecord before = aSampleResult(slot);
    // Every point 10000 or more away in X.
    EXPECT_FALSE(SelectElasticRangeByHand("", slot, 20000, 0, 30000, 0));
    EXPECT_EQ(aSampleResult(slot), before);
    // A maximum index that names no point.
    aSampleResult(slot).MaxIndex = 900;
    const ResultRecord odd = aSampleResult(slot);
    EXPECT_FALSE(SelectElasticRangeByHand("", slot, 10, 0, 40, 0));
    EXPECT_EQ(aSampleResult(slot), odd);
    // No sample, no points.
    EXPECT_FALSE(SelectElasticRangeByHand("", 5, 10, 0, 40, 0));
    const int empty = AddSample({});
    EXPECT_FALSE(SelectElasticRangeByHand("", empty, 10, 0, 40, 0));
}

TEST_F(ManualYieldTest, OneEndThatFindsNoPointKeepsItsIndex) {
    const int slot = AddPlasticSample();
    ASSERT_TRUE(SelectElasticRangeByHand("", slot, 30, 0, 50000, 0));
    EXPECT_EQ(aSampleResult(slot).ElasticFrom, 30);
    EXPECT_EQ(aSampleResult(slot).ElasticTo, 44);
}

TEST_F(ManualYieldTest, AClickSetsTheYieldAtThePointNearestInY) {
    const int slot = AddPlasticSample();
    const struct {
        const char* what;
        double y;
        std::int32_t index;
    } cases[] = {
        {"on the curve", 502, 50},
        {"between two points: the earlier", 505, 50},
        {"above every point before the maximum", 5000, 199},
        {"below the first point", -30, 0},
    };
    for (const auto& c : cases) {
        ResultRecord& r = aSampleResult(slot);
        ASSERT_TRUE(SetYieldPointByHand("", slot, 1e9, c.y)) << c.what;
        const CurvePoint p = aSampleCurve(slot).Shown[static_cast<std::size_t>(c.index)];
        EXPECT_EQ(r.YieldIndex, c.index) << c.what;
        EXPECT_EQ(r.Load[kResultYield], p.Load) << c.what;
        EXPECT_EQ(r.Disp[kResultYield], p.Disp) << c.what;
        EXPECT_EQ(r.Strength[kResultYield], p.Strength) << c.what;
        EXPECT_EQ(r.Elong[kResultYield], p.Elong) << c.what;
        EXPECT_EQ(r.Time[kResultYield], p.Time) << c.what;
    }
}

TEST_F(ManualYieldTest, TheClickLooksBelowTheRecordsMaximumLoadOnly) {
    // A peel sample: the limit is the peel average (the maximum load of the
    // record), so the points at or above it are not looked at.
    ResultRecord r;
    r.Load[kResultMax] = 15;
    const int slot = AddSample(CurveFromLoads({0, 10, 20, 14, 16, 12}), {}, r);
    ASSERT_TRUE(SetYieldPointByHand("", slot, 0, 19));
    EXPECT_EQ(aSampleResult(slot).YieldIndex, 1);  // the scan stops at 20
}

TEST_F(ManualYieldTest, AClickThatFindsNoPointChangesNothing) {
    ResultRecord r;
    r.Load[kResultMax] = 100;
    r.YieldIndex = 2;
    r.Load[kResultYield] = 7;
    const int slot = AddSample(CurveFromLoads({0, 10, 20, 30}), {}, r);
    const ResultRecord before = aSampleResult(slot);
    EXPECT_FALSE(SetYieldPointByHand("", slot, 0, 20000));  // every point 10000 or more away
    EXPECT_EQ(aSampleResult(slot), before);
    aSampleResult(slot).Load[kResultMax] = 0;  // the first point already reaches the limit
    EXPECT_FALSE(SetYieldPointByHand("", slot, 0, 10));
    EXPECT_EQ(aSampleResult(slot).YieldIndex, 2);
    EXPECT_FALSE(SetYieldPointByHand("", 9, 0, 10));
}

}  // namespace
}  // namespace qirel
