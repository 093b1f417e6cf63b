// The analysis bound to the loaded samples and the settings.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/sample_analysis.h"
#include "analysis/yield.h"
#include "core/strength.h"
#include "core/units.h"
#include "curves.h"

namespace qirel {
namespace {

using testing::CurveFromLoads;
using testing::LinearThenPlasticLoads;

class LoadedAnalysis : public testing::LoadedSamplesTest {
protected:
    void SetUp() override {
        LoadedSamplesTest::SetUp();
        tSettings().TestKind = 0;
        tSettings().TailCut = 1;
        tSettings().Units.Length = LengthUnit::mm;
        tSettings().Units.Area = AreaUnit::mm2;
        tSettings().Units.Stress = StressUnit::MPa;
        tSettings().Section.From = 10;
        tSettings().Section.To = 20;
        tSettings().Graph[0].XQuantity = kQuantityDisp;
        tSettings().Graph[0].YQuantity[0] = kQuantityLoad;
        tSettings().Yield.Method = 0;
    }

    int AddPlasticSample() { return AddLinearThenPlasticSample(); }
};

TEST_F(LoadedAnalysis, YieldAndResultsOfALoadedSample) {
    const int slot = AddPlasticSample();
    DetectYield(slot, aSampleResult(slot), aSampleInfo(slot), 0.1, 0.4, 0.9, 0.002 * 1000);
    AnalyzeSample(slot);
    const ResultRecord& r = aSampleResult(slot);
    EXPECT_EQ(r.ElasticFrom, 11);
    EXPECT_EQ(r.ElasticTo, 44);
    EXPECT_DOUBLE_EQ(r.ElasticSlope, 10);
    EXPECT_EQ(r.YieldIndex, 103);
    EXPECT_EQ(r.Load[kResultYield], 1003);
    EXPECT_DOUBLE_EQ(r.IntervalArea, 1595);
    // The last recorded point is left out of the scan (one tail point).
    EXPECT_DOUBLE_EQ(r.CurveArea, 153900.5);
    EXPECT_EQ(r.Load[kResultMax], 1100);
    EXPECT_DOUBLE_EQ(r.Modulus, 1);

    tSettings().Yield.Method = 1;
    DetectYield(slot, aSampleResult(slot), aSampleInfo(slot), 0.1, 0.4, 0.9, 0);
    EXPECT_EQ(r.YieldIndex, 100);
}

TEST_F(LoadedAnalysis, BendingStrengthOfTheMaximum) {
    struct Case {
        int kind;
        double strength;
    };
    // 100 N on a span of 64 mm, 10 mm wide and 4 mm thick, in MPa.
    for (const Case& k : {Case{3, 60}, Case{2, 40}}) {
        SCOPED_TRACE(k.kind);
        LoadedSamples().Clear();
        tSettings().TestKind = static_cast<std::int16_t>(k.kind);
        DataInfoRecord info;
        info.LoadUnit = ForceUnit::N;
        info.Width = 10;
        info.Thickness = 4;
        info.GaugeLength = 64;
        EXPECT_NEAR(ComputeStrength(100, info, StressUnit::MPa), k.strength, 1e-12);

        std::vector<CurvePoint> points = CurveFromLoads({0, 50, 100, 80, 0});
        for (CurvePoint& p : points) p.Strength = ComputeStrength(p.Load, info, StressUnit::MPa);
        ResultRecord result;
        result.MaxIndex = 2;
        const int slot = AddSample(points, info, result);
        AnalyzeSample(slot);
        EXPECT_NEAR(aSampleResult(slot).BendingStrength, k.strength, 1e-12);
        EXPECT_NEAR(aSampleResult(slot).Strength[kResultMax], k.strength, 1e-12);
    }
}

TEST_F(LoadedAnalysis, PeelPeaksRunForThePeelKindOfTheTestOrOfTheSample) {
    struct Case {
        const char* name;
        int currentKind, sampleKind;
        int peaks;             // completed peaks after the analysis
        double maxLoad;        // Load(1) after the analysis
    };
    // Peaks of 10 and 30 (threshold 5 % of 30); the last point is cut off.
    const std::vector<double> loads = {0, 10, 0, 30, 0, 0};
    const std::vector<Case> cases = {
        {"peel test, peel sample", 5, 5, 2, 20},
        // The current kind decides the formulas: the peel average is the
        // maximum, found from this sample rather than left from its file.
        {"peel test, tension sample", 5, 0, 2, 20},
        {"tension test, peel sample", 0, 5, 2, 30},
        {"no peel at all: the peaks stay as they were", 0, 0, 7, 30},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LoadedSamples().Clear();
        tSettings().TestKind = static_cast<std::int16_t>(k.currentKind);
        DataInfoRecord info;
        info.TestKind = static_cast<std::int16_t>(k.sampleKind);
        ResultRecord result;
        result.MaxIndex = 3;
        result.PeelAvgLoad = 555;  // from the file
        const int slot = AddSample(CurveFromLoads(loads), info, result);
        LoadedSamples()[slot].Peaks.Count = 7;
        AnalyzeSample(slot);
        EXPECT_EQ(LoadedSamples()[slot].Peaks.Count, k.peaks);
        EXPECT_EQ(aSampleResult(slot).Load[kResultMax], k.maxLoad);
    }
}

TEST_F(LoadedAnalysis, ASlotThatIsNotLoadedIsLeftAlone) {
    AnalyzeSample(0);
    AnalyzeSample(-1);
    const int slot = AddPlasticSample();
    const ResultRecord before = aSampleResult(slot);
    AnalyzeSample(slot + 1);
    EXPECT_EQ(aSampleResult(slot), before);

    // Yield detection of a missing slot changes no loaded sample and reads nothing.
    ResultRecord outside;
    outside.YieldIndex = 4;
    DetectYield(slot + 1, outside, aSampleInfo(slot), 0.1, 0.4, 0.9, 2);
    EXPECT_EQ(outside.YieldIndex, 4);
    EXPECT_EQ(aSampleResult(slot), before);
}

}  // namespace
}  // namespace qirel
