// A stored sample from its file to its results: the reader detects the yield,
// the analysis and the statistics follow.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "analysis/lot_statistics.h"
#include "analysis/sample_analysis.h"
#include "analysis/sample_reading.h"
#include "core/data_file.h"
#include "core/result_items.h"
#include "core/units.h"
#include "curves.h"
#include "support/raw_numbers.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

using testing::LinearThenPlasticLoads;

class DataFileAnalysis : public testing::LoadedSamplesTest {
protected:
    // The statistics the samples are folded into.
    LotStatistics stats;

    void SetUp() override {
        LoadedSamplesTest::SetUp();
        tSettings().TestKind = 0;
        tSettings().TailCut = 1;
        tSettings().Units.Load = ForceUnit::N;
        tSettings().Units.Length = LengthUnit::mm;
        tSettings().Units.Stress = StressUnit::MPa;
        tSettings().Units.Time = TimeUnit::sec;
        tSettings().Units.Area = AreaUnit::mm2;
        tSettings().Section.From = 10;
        tSettings().Section.To = 20;
        tSettings().Graph[0].XQuantity = kQuantityDisp;
        tSettings().Graph[0].YQuantity[0] = kQuantityLoad;
        tSettings().Yield.Method = 0;
        tSettings().Yield.OffsetBasis = 1;
        tSettings().Yield.Offset = 0.002;
    }

    // The linear-then-plastic curve of a 10 mm² specimen, gauge length 1000 mm,
    // stored in N and mm with a blank result record.
    std::string WritePlasticSample() {
        const std::string path = (dir_.path() / "plastic.dat").string();
        testing::WriteLinearThenPlasticFile(path);
        return path;
    }

    // The same curve as a 3-point bending specimen of the given width and
    // thickness (span 50), in a file of its own.
    std::string WriteBendingSample(const std::string& name, double width, double thickness) {
        DataInfoRecord info;
        info.Signature.assign("VYX Config File V2.50");
        info.TestKind = 3;
        info.LoadUnit = ForceUnit::N;
        info.LengthUnit = LengthUnit::mm;
        info.StressUnit = StressUnit::MPa;
        info.AreaUnit = AreaUnit::mm2;
        info.Width = width;
        info.Thickness = thickness;
        info.GaugeLength = 50;
        std::vector<CurvePoint> points;
        const std::vector<double> loads = LinearThenPlasticLoads();
        for (std::size_t i = 0; i < loads.size(); ++i)
            points.push_back({loads[i], 0.01 * static_cast<double>(i), 0, 0, 0.5 * static_cast<double>(i)});
        const std::string path = (dir_.path() / name).string();
        EXPECT_TRUE(WriteDataFile(path, info, ResultRecord{}, points));
        return path;
    }

protected:
    TempDir dir_;
};

TEST_F(DataFileAnalysis, ReadAnalysedAndFolded) {
    const std::string path = WritePlasticSample();
    const int slot = LoadedSamples().Add(path);
    ASSERT_TRUE(LoadCurveFile(path, slot));

    // Found while reading: maximum at the last point, break before it, the
    // yield at the first point right of the 2 mm offset line.
    const ResultRecord& r = aSampleResult(slot);
    EXPECT_EQ(r.MaxIndex, 200);
    EXPECT_EQ(r.BreakIndex, 199);
    EXPECT_EQ(r.ElasticFrom, 11);
    EXPECT_EQ(r.ElasticTo, 44);
    EXPECT_DOUBLE_EQ(r.ElasticSlope, 10);
    EXPECT_EQ(r.YieldIndex, 103);
    EXPECT_DOUBLE_EQ(r.Load[kResultYield], 1003);
    EXPECT_DOUBLE_EQ(r.Strength[kResultYield], 100.3);
    EXPECT_DOUBLE_EQ(r.Elong[kResultYield], 10.3);

    AnalyzeSample(slot);
    EXPECT_DOUBLE_EQ(r.IntervalMax, 200);
    EXPECT_DOUBLE_EQ(r.IntervalArea, 1595);
    EXPECT_DOUBLE_EQ(r.CurveArea, 153900.5);
    EXPECT_DOUBLE_EQ(r.Load[kResultMax], 1100);
    EXPECT_DOUBLE_EQ(r.Strength[kResultMax], 110);
    EXPECT_NEAR(r.Modulus, 1, 1e-12);
    EXPECT_NEAR(r.YoungModulus, 1000, 1e-9);
    EXPECT_DOUBLE_EQ(r.Elong[kResultBreak], 19.9);

    ComputeLotStatistics(stats, slot, aSampleInfo(slot), aSampleResult(slot));
    EXPECT_EQ(stats.tResultAvg, r);
    EXPECT_EQ(GetStatisticValues(stats.tDataInfoStd, stats.tResultStd), ItemValues{});
}

// A bending specimen without width or thickness has no strength: every
// strength of its points, results, grid cells and the statistics is 0, and
// no value anywhere is other than a finite number; sizes whose product is 0
// in floating point count as 0 too.
TEST_F(DataFileAnalysis, BendingWithoutASizeHasStrengthZeroEverywhere) {
    tSettings().TestKind = 3;
    tSettings().Graph[3].XQuantity = kQuantityDisp;
    tSettings().Graph[3].YQuantity[0] = kQuantityLoad;
    const std::string files[] = {
        WriteBendingSample("no-width.dat", 0, 2),
        WriteBendingSample("no-thickness.dat", 10, 0),
        WriteBendingSample("vanishing.dat", 1e-200, 1e-100),
        WriteBendingSample("whole.dat", 10, 2),
    };
    for (const std::string& path : files) {
        const int slot = LoadedSamples().Add(path);
        ASSERT_TRUE(LoadCurveFile(path, slot)) << path;
        AnalyzeSample(slot);
        ComputeLotStatistics(stats, slot, aSampleInfo(slot), aSampleResult(slot));
    }
    const int strengthItems[] = {9, 14, 19, 23, 31, 32, 33, 34};
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(files[slot]);
        for (const CurvePoint& p : aSampleCurve(slot).Shown) {
            ASSERT_TRUE(std::isfinite(p.Strength));
            if (slot < 3) {
                ASSERT_EQ(p.Strength, 0.0);
            }
        }
        for (int item = 0; item < kStatisticItems; ++item) {
            const double v = GetItemValue(slot, aSampleInfo(slot), aSampleResult(slot), item);
            EXPECT_TRUE(std::isfinite(v)) << "item " << item;
        }
        if (slot < 3) {
            for (int item : strengthItems)
                EXPECT_EQ(GetItemValue(slot, aSampleInfo(slot), aSampleResult(slot), item), 0.0) << "item " << item;
            EXPECT_EQ(aSampleResult(slot).Modulus, 0.0);
        }
    }
    // The whole specimen's strength: 3 F L / (2 b h^2) at the maximum.
    EXPECT_DOUBLE_EQ(aSampleResult(3).Strength[kResultMax], 3 * 1100.0 * 50 / (2 * 10 * 4));
    for (int item = 0; item < kStatisticItems; ++item) {
        EXPECT_TRUE(std::isfinite(GetRecordItemValue(stats.tDataInfoAvg, stats.tResultAvg, item))) << "item " << item;
        EXPECT_TRUE(std::isfinite(GetRecordItemValue(stats.tDataInfoStd, stats.tResultStd, item))) << "item " << item;
    }
    // The average strength: a quarter of the whole specimen's.
    EXPECT_DOUBLE_EQ(GetRecordItemValue(stats.tDataInfoAvg, stats.tResultAvg, 14), 3 * 1100.0 * 50 / (2 * 10 * 4) / 4);
}

// A damaged or foreign file with values that are no numbers: in its points
// or its sizes the sample is refused as unreadable; in its result record they
// reach no grid value and no statistic (such a value shows and counts as 0).
TEST_F(DataFileAnalysis, ValuesThatAreNoNumbersInAFileReachNoGridValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    DataInfoRecord info;
    info.Signature.assign("VYX Config File V2.50");
    info.LoadUnit = ForceUnit::N;
    info.LengthUnit = LengthUnit::mm;
    info.StressUnit = StressUnit::MPa;
    info.AreaUnit = AreaUnit::mm2;
    info.Area = 10;
    info.GaugeLength = 1000;
    std::vector<CurvePoint> points;
    const std::vector<double> loads = LinearThenPlasticLoads();
    for (std::size_t i = 0; i < loads.size(); ++i)
        points.push_back({loads[i], static_cast<double>(i), 0, 0, 0.5 * static_cast<double>(i)});

    // Points or sizes: refused.
    {
        DataInfoRecord badInfo = info;
        badInfo.Width = nan;
        std::vector<CurvePoint> badPoints = points;
        badPoints[199].Time = nan;
        badPoints[200].Disp = -inf;
        for (const auto& [i, p] : {std::pair{badInfo, points}, std::pair{info, badPoints}}) {
            const std::string path = (dir_.path() / "damaged.dat").string();
            ASSERT_TRUE(test::WriteRawDataFile(path, i, ResultRecord{}, p));
            const int slot = LoadedSamples().Add(path);
            EXPECT_FALSE(LoadCurveFile(path, slot));
            EXPECT_EQ(aSampleCurve(slot).Count, 0);
            LoadedSamples().Remove(slot);
        }
    }

    // The result record: every number of it no number.
    ResultRecord result;
    for (auto* a : {&result.Load, &result.Disp, &result.Strength, &result.Elong, &result.Time}) a->fill(nan);
    for (double* v : {&result.OffsetFraction, &result.ElasticSlope, &result.ElasticIntercept, &result.ReducedSlope,
                      &result.ReducedIntercept, &result.Modulus, &result.YoungModulus, &result.CheckAvgLoad,
                      &result.CheckAvgStrength, &result.PeelAvgLoad, &result.PeelAvgStrength, &result.Speed,
                      &result.ReductionOfArea, &result.BendingStrength, &result.IntervalMax, &result.IntervalMin,
                      &result.IntervalAvg, &result.IntervalArea, &result.CurveArea})
        *v = inf;
    result.StrengthAtElong.fill(nan);
    result.YieldMode = kYieldElasticKept;
    const std::string path = (dir_.path() / "damaged.dat").string();
    ASSERT_TRUE(test::WriteRawDataFile(path, info, result, points));
    for (int copy = 0; copy < 2; ++copy) {
        const int slot = LoadedSamples().Add(path);
        ASSERT_TRUE(LoadCurveFile(path, slot));
        AnalyzeSample(slot);
        ComputeLotStatistics(stats, slot, aSampleInfo(slot), aSampleResult(slot));
    }
    for (int slot = 0; slot < 2; ++slot)
        for (int item = 0; item < kStatisticItems; ++item)
            EXPECT_TRUE(std::isfinite(GetItemValue(slot, aSampleInfo(slot), aSampleResult(slot), item))) << item;
    for (int item = 0; item < kStatisticItems; ++item) {
        EXPECT_TRUE(std::isfinite(GetRecordItemValue(stats.tDataInfoAvg, stats.tResultAvg, item))) << item;
        EXPECT_TRUE(std::isfinite(GetRecordItemValue(stats.tDataInfoStd, stats.tResultStd, item))) << item;
    }
    EXPECT_DOUBLE_EQ(GetRecordItemValue(stats.tDataInfoAvg, stats.tResultAvg, 4), 10);  // the area, untouched
}

}  // namespace
}  // namespace qirel
