/*
 * Tests of the lot statistics. The fixture folds every loaded sample into one LotStatistics in
 * ascending slot order and checks several things over all item values: the averages (plain mean or
 * KS average by the setting) and the deviations around them, the check-point averages, slots
 * outside the loaded set, repeated folding, and the round trip and clearing of the record fields.
 * Each test starts from statistics pre-filled with -1, so any value a fold fails to write stays
 * visible.
 */
#include "analysis/lot_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "curves.h"

namespace qirel {
namespace {

// An item array with all kStatisticItems values set to v.
ItemValues Filled(double v) {
    ItemValues values;
    values.fill(v);
    return values;
}

class LotStatisticsTest : public testing::LoadedSamplesTest {
protected:
    void SetUp() override {
        LoadedSamplesTest::SetUp();
        // Plain mean unless a test switches the KS average on.
        tSettings().ResultRows.KsAverage = 0;
        // Left over from an earlier calculation.
        SetStatisticValues(stats.tDataInfoAvg, stats.tResultAvg, Filled(-1));
        SetStatisticValues(stats.tDataInfoStd, stats.tResultStd, Filled(-1));
    }

    // A sample whose 35 item values are all `v`: its one point, switched on
    // as a check point, gives check-point averages of v too.
    int AddSampleWithValue(double v) {
        DataInfoRecord info;
        ResultRecord result;
        SetStatisticValues(info, result, Filled(v));
        CurvePoint p;
        p.Load = v;
        p.Strength = v;
        // -1 switches check point 2 on, and index 0 names the sample's one point, so both check
        // averages come out as v.
        result.CheckOn[2] = -1;
        result.CheckIndex[2] = 0;
        return AddSample({p}, info, result);
    }

    // Folds every loaded slot in ascending order, as the callers do.
    void FoldAll() {
        for (int s = 0; s < nSampleCount(); ++s) ComputeLotStatistics(stats, s, aSampleInfo(s), aSampleResult(s));
    }

    // The statistics the calculations here fold into.
    qirel::LotStatistics stats;

    static void ExpectAllItems(const DataInfoRecord& info, const ResultRecord& result, double v) {
        const ItemValues values = GetStatisticValues(info, result);
        for (int item = 0; item < kStatisticItems; ++item) {
            EXPECT_NEAR(values[item], v, 1e-9) << "item " << item;
        }
    }
};

TEST_F(LotStatisticsTest, MeanOrKsAverageAndTheDeviationAroundIt) {
    struct Case {
        const char* name;
        std::int16_t ks;
        double average, deviation;
    };
    // Values 10 and 20. The mean is 15 and the squared deviations 25 + 25 give sqrt(50). Around
    // the KS average of 19 they are 81 + 1, giving sqrt(82). So the deviation is taken around
    // whichever average is chosen, and with two samples the sum is divided by 1.
    for (const Case& k : {Case{"mean", 0, 15, std::sqrt(50.0)}, Case{"KS average", 1, 19, std::sqrt(82.0)}}) {
        SCOPED_TRACE(k.name);
        LoadedSamples().Clear();
        tSettings().ResultRows.KsAverage = k.ks;
        AddSampleWithValue(10);
        AddSampleWithValue(20);
        FoldAll();
        ExpectAllItems(stats.tDataInfoAvg, stats.tResultAvg, k.average);
        ExpectAllItems(stats.tDataInfoStd, stats.tResultStd, k.deviation);
    }
}

TEST_F(LotStatisticsTest, OneSampleIsItsOwnAverageWithNoDeviation) {
    AddSampleWithValue(42);
    aSampleResult(0).PeelAvgLoad = 3;  // a field no statistic covers
    FoldAll();
    // Whole-record equality: with one sample the averaged records must match its own, field for
    // field, PeelAvgLoad included.
    EXPECT_EQ(stats.tDataInfoAvg, aSampleInfo(0));
    EXPECT_EQ(stats.tResultAvg, aSampleResult(0));
    // Reduction of area and bending strength included, though clearing a
    // result record keeps them.
    ExpectAllItems(stats.tDataInfoStd, stats.tResultStd, 0);

    // What is left after removing samples down to one.
    AddSampleWithValue(10);
    // A two-sample fold, then a clear and a one-sample fold: nothing of the earlier fold may
    // linger, so the deviation must be 0 again.
    FoldAll();
    LoadedSamples().Clear();
    AddSampleWithValue(42);
    FoldAll();
    ExpectAllItems(stats.tDataInfoStd, stats.tResultStd, 0);
}

TEST_F(LotStatisticsTest, KsAveragesOfTenTwentyThirty) {
    struct Case {
        int count;
        double average;
    };
    // The largest weighs most; from six values on the largest is dropped.
    for (const Case& k : {Case{2, 19}, Case{3, 26}, Case{4, 32}, Case{5, 42}, Case{6, 42}, Case{7, 52}}) {
        SCOPED_TRACE(k.count);
        std::vector<double> values;
        for (int i = 1; i <= k.count; ++i) values.push_back(10.0 * i);
        // The order the samples were loaded in does not matter.
        std::vector<double> reversed(values.rbegin(), values.rend());
        // Rotating leaves the values unsorted, and the check below shows that ComputeKsAverage
        // reorders the vector it is given in place.
        std::rotate(values.begin(), values.begin() + 1, values.end());
        EXPECT_NEAR(ComputeKsAverage(k.count, values), k.average, 1e-9);
        EXPECT_NEAR(ComputeKsAverage(k.count, reversed), k.average, 1e-9);
        // The largest values come first, largest first.
        for (int i = 0; i < std::min(k.count, 6); ++i) EXPECT_EQ(values[i], 10.0 * (k.count - i));
    }
    std::vector<double> one{7};
    // One value is its own KS average.
    EXPECT_EQ(ComputeKsAverage(1, one), 7);
    // A count of 0 gives 0 although the vector holds a value, so the count, not the vector's size,
    // decides.
    EXPECT_EQ(ComputeKsAverage(0, one), 0);
}

TEST_F(LotStatisticsTest, KsAverageOverTheLoadedSamples) {
    tSettings().ResultRows.KsAverage = 1;
    for (double v : {30.0, 10.0, 40.0, 20.0}) AddSampleWithValue(v);
    FoldAll();
    // The same four values as the count-4 case above, loaded out of order, give the same 32.
    ExpectAllItems(stats.tDataInfoAvg, stats.tResultAvg, 32);
}

TEST_F(LotStatisticsTest, CheckPointAveragesEnterTheStatistics) {
    const std::vector<CurvePoint> points = [] {
        std::vector<CurvePoint> pts(10);
        for (int i = 0; i < 10; ++i) {
            pts[i].Load = 10.0 * i;
            pts[i].Strength = i;
        }
        return pts;
    }();
    struct Case {
        const char* name;
        std::array<std::int16_t, 5> on;
        std::array<std::int32_t, 5> index;
        double load, strength;
    };
    // Loads are 10·i and strengths i. Points 2 and 6 give (20 + 60) / 2 = 40 and (2 + 6) / 2 = 4.
    // With on = 1 at point 2, only point 6 counts, giving 60 and 6. With indexes 4, 10 and -1,
    // only 4 lies in the 10-point curve, giving 40 and 4. With none on, both averages are 0.
    const std::vector<Case> cases = {
        {"points 2 and 6", {-1, 0, -1, 0, 0}, {2, 9, 6, 9, 9}, 40, 4},
        {"none switched on", {0, 0, 0, 0, 0}, {2, 9, 6, 9, 9}, 0, 0},
        {"only -1 counts as on", {1, 0, -1, 0, 0}, {2, 9, 6, 9, 9}, 60, 6},
        // A check index that names no point is left out.
        {"indexes outside the curve", {-1, -1, -1, 0, 0}, {4, 10, -1, 9, 9}, 40, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LoadedSamples().Clear();
        ResultRecord result;
        result.CheckOn = k.on;
        result.CheckIndex = k.index;
        // A stale value: the fold must overwrite it in the sample's own result record, with 0 when
        // no point is on.
        result.CheckAvgLoad = 99;
        const int slot = AddSample(points, {}, result);
        ComputeLotStatistics(stats, slot, aSampleInfo(slot), aSampleResult(slot));
        EXPECT_EQ(aSampleResult(slot).CheckAvgLoad, k.load);
        EXPECT_EQ(aSampleResult(slot).CheckAvgStrength, k.strength);
        // The lone sample is its own average, so the lot's check average carries the new value.
        EXPECT_EQ(stats.tResultAvg.CheckAvgLoad, k.load);
    }
}

TEST_F(LotStatisticsTest, SlotsOutsideTheLoadedSetChangeNothing) {
    AddSampleWithValue(5);
    DataInfoRecord info;
    ResultRecord result;
    // Only slot 0 is loaded, so neither -1 nor 1 may touch the -1 values left in stats.
    ComputeLotStatistics(stats, -1, info, result);
    ComputeLotStatistics(stats, 1, info, result);
    ExpectAllItems(stats.tDataInfoAvg, stats.tResultAvg, -1);
    ExpectAllItems(stats.tDataInfoStd, stats.tResultStd, -1);
}

TEST_F(LotStatisticsTest, CalculatingTwiceGivesTheSameValues) {
    tSettings().ResultRows.KsAverage = 1;
    // Seven values, one more than the six the KS average sorts to the front, with 1 occurring
    // twice.
    for (double v : {3.0, 1.0, 4.0, 1.0, 5.0, 9.0, 2.0}) AddSampleWithValue(v);
    FoldAll();
    const ItemValues avg = GetStatisticValues(stats.tDataInfoAvg, stats.tResultAvg);
    const ItemValues dev = GetStatisticValues(stats.tDataInfoStd, stats.tResultStd);
    // A second fold over the same slots must reproduce the values exactly rather than build on the
    // first.
    FoldAll();
    EXPECT_EQ(GetStatisticValues(stats.tDataInfoAvg, stats.tResultAvg), avg);
    EXPECT_EQ(GetStatisticValues(stats.tDataInfoStd, stats.tResultStd), dev);
}

TEST(ItemValues, EachItemHasItsOwnField) {
    DataInfoRecord info;
    ResultRecord result;
    ItemValues values;
    // Distinct values 100 + i make any two items that share a field show as a mismatch; the checks
    // below pin where a few item numbers land.
    for (int i = 0; i < kStatisticItems; ++i) values[i] = 100 + i;
    SetStatisticValues(info, result, values);
    EXPECT_EQ(GetStatisticValues(info, result), values);
    EXPECT_EQ(info.Speed, 106);
    EXPECT_EQ(result.Load[kResultYield], 107);
    EXPECT_EQ(result.Time[kResultYield], 111);
    EXPECT_EQ(result.Load[kResultMax], 112);
    EXPECT_EQ(result.Elong[kResultBreak], 120);
    EXPECT_EQ(result.Time[kResultBreak], 121);
    EXPECT_EQ(result.ReductionOfArea, 122);
    EXPECT_EQ(result.YoungModulus, 125);
    EXPECT_EQ(result.IntervalArea, 129);
    EXPECT_EQ(result.CheckAvgStrength, 131);
    EXPECT_EQ(result.StrengthAtElong[2], 134);
}

TEST(ClearingRecords, ClearResultRecordClearsTheListedFieldsOnly) {
    DataInfoRecord info;
    ResultRecord r;
    SetStatisticValues(info, r, Filled(5));
    r.Load.fill(5);
    r.Disp.fill(5);
    r.Strength.fill(5);
    r.Elong.fill(5);
    r.Time.fill(5);
    r.ElasticSlope = r.ElasticIntercept = 5;
    r.CheckOn.fill(-1);
    r.CheckIndex.fill(5);
    r.ZeroShift = -1;
    r.ZeroIndex = 5;
    // Emptied so that the comparison can see ClearResultRecord refill the reserved bytes with
    // spaces.
    r.Reserved.clear();
    r.YieldMode = 2;
    r.OffsetFraction = r.ReducedSlope = r.ReducedIntercept = 6;
    r.PeelAvgLoad = r.PeelAvgStrength = r.Speed = r.CurveArea = 6;
    r.ElasticFrom = r.ElasticTo = r.YieldIndex = r.MaxIndex = r.BreakIndex = 6;
    r.IntervalMaxIndex = r.IntervalMinIndex = r.LastIndex = 6;

    // A copy of the filled record: every field not reset below must pass through the clear
    // unchanged.
    ResultRecord expected = r;
    expected.Load.fill(0);
    expected.Disp.fill(0);
    expected.Strength.fill(0);
    expected.Elong.fill(0);
    expected.Time.fill(0);
    expected.ElasticSlope = expected.ElasticIntercept = 0;
    expected.Modulus = expected.YoungModulus = 0;
    expected.CheckOn.fill(0);
    expected.CheckIndex.fill(0);
    expected.CheckAvgLoad = expected.CheckAvgStrength = 0;
    expected.StrengthAtElong.fill(0);
    expected.ZeroShift = 0;
    expected.ZeroIndex = 0;
    expected.IntervalMax = expected.IntervalMin = expected.IntervalAvg = expected.IntervalArea = 0;
    expected.Reserved.bytes.fill(' ');
    // Kept: reduction of area and bending strength among the rest.
    EXPECT_EQ(expected.ReductionOfArea, 5);
    EXPECT_EQ(expected.BendingStrength, 5);

    ClearResultRecord(r);
    EXPECT_EQ(r, expected);
}

TEST(ClearingRecords, ClearSpecimenValuesClearsSizesAndSpeedOnly) {
    DataInfoRecord info;
    info.Width = info.Thickness = info.Diameter = info.Wall = info.Area = info.GaugeLength = 1;
    info.Speed = 1;
    info.DiameterAfter = info.GaugeAfter = 2;
    info.TestKind = 3;
    // The after-test sizes and the test kind must survive; only the sizes, area, gauge length and
    // speed are zeroed.
    DataInfoRecord expected = info;
    expected.Width = expected.Thickness = expected.Diameter = expected.Wall = 0;
    expected.Area = expected.GaugeLength = expected.Speed = 0;
    ClearSpecimenValues(info);
    EXPECT_EQ(info, expected);
}

}  // namespace
}  // namespace qirel
