#include "analysis/recalc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/lot_statistics.h"
#include "curves.h"

namespace qirel {
namespace {

using testing::CurveFromLoads;

class RecordingGrid : public ResultGridSink {
public:
    std::vector<std::string> calls;
    void FillResultRow(int slot) override {
        calls.push_back("fill " + std::to_string(slot) + " avg " +
                        std::to_string(static_cast<int>(tDataInfoAvg.Width)));
    }
    void SetResultRowLabel(int slot) override { calls.push_back("label " + std::to_string(slot)); }
    void ShowBusy(bool busy) override { calls.push_back(busy ? "busy" : "idle"); }
};

class Recalc : public testing::LoadedSamplesTest {
protected:
    void TearDown() override {
        SetResultGridSink(nullptr);
        LoadedSamplesTest::TearDown();
    }
};

TEST_F(Recalc, EverySlotIsAnalysedFoldedAndShownInOrder) {
    tSettings.ResultRows.KsAverage = 0;
    for (double width : {10.0, 20.0}) {
        DataInfoRecord info;
        info.Width = width;
        ResultRecord result;
        result.MaxIndex = 2;
        result.StrengthAtElong = {9, 9, 9};  // never reached: the analysis ran
        AddSample(CurveFromLoads({0, 1, 2, 1}), info, result);
    }
    RecordingGrid grid;
    SetResultGridSink(&grid);
    RecalcAllResults();
    // Each row is filled with the statistics over the slots up to it.
    const std::vector<std::string> expected = {"busy",         "fill 0 avg 10", "label 0",
                                               "fill 1 avg 15", "label 1",       "idle"};
    EXPECT_EQ(grid.calls, expected);
    EXPECT_EQ(aSampleResult(1).StrengthAtElong[0], 0);
}

TEST_F(Recalc, NothingWithoutSamplesAndNoGridNeeded) {
    RecordingGrid grid;
    SetResultGridSink(&grid);
    RecalcAllResults();
    EXPECT_TRUE(grid.calls.empty());

    SetResultGridSink(nullptr);
    AddSample(CurveFromLoads({0, 1, 2}));
    RecalcAllResults();  // runs without a grid
    EXPECT_EQ(GetResultGridSink(), nullptr);
}

}  // namespace
}  // namespace qirel
