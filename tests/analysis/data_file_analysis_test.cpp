// A stored sample from its file to its results: the reader detects the yield,
// the analysis and the statistics follow.
#include <gtest/gtest.h>

#include <string>

#include "analysis/lot_statistics.h"
#include "analysis/sample_analysis.h"
#include "analysis/sample_reading.h"
#include "core/data_file.h"
#include "core/units.h"
#include "curves.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

using testing::LinearThenPlasticLoads;

class DataFileAnalysis : public testing::LoadedSamplesTest {
protected:
    void SetUp() override {
        LoadedSamplesTest::SetUp();
        tSettings.TestKind = 0;
        tSettings.TailCut = 1;
        tSettings.Units.Load = ForceUnit::N;
        tSettings.Units.Length = LengthUnit::mm;
        tSettings.Units.Stress = StressUnit::MPa;
        tSettings.Units.Time = TimeUnit::sec;
        tSettings.Units.Area = AreaUnit::mm2;
        tSettings.Section.From = 10;
        tSettings.Section.To = 20;
        tSettings.Graph[0].XQuantity = kQuantityDisp;
        tSettings.Graph[0].YQuantity[0] = kQuantityLoad;
        tSettings.Yield.Method = 0;
        tSettings.Yield.OffsetBasis = 1;
        tSettings.Yield.Offset = 0.002;
    }

    // The linear-then-plastic curve of a 10 mm² specimen, gauge length 1000 mm,
    // stored in N and mm with a blank result record.
    std::string WritePlasticSample() {
        const std::string path = (dir_.path() / "plastic.dat").string();
        testing::WriteLinearThenPlasticFile(path);
        return path;
    }

private:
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

    ComputeLotStatistics(slot, aSampleInfo(slot), aSampleResult(slot));
    EXPECT_EQ(tResultAvg, r);
    EXPECT_EQ(GetStatisticValues(tDataInfoStd, tResultStd), ItemValues{});
}

}  // namespace
}  // namespace qirel
