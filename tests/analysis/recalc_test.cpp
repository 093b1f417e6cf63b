/*
 * Checks that recomputing every loaded sample at once (RecalcAllResults) leaves the result grid
 * and the lot statistics exactly as analysing, folding and showing each slot in ascending order
 * does, under both KS average settings. The fixture adds three short curves, each with its own
 * size, maximum, break and check point. The grid is rebuilt before each recompute. Further tests
 * count listener calls and busy-pointer switches to show a single whole-grid repaint between busy
 * and idle, and show that an empty set neither switches the pointer nor changes any cell.
 */
#include "analysis/recalc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/lot_results.h"
#include "analysis/result_grid.h"
#include "analysis/sample_analysis.h"
#include "curves.h"
#include "core/settings_defaults.h"

namespace qirel {
namespace {

using testing::CurveFromLoads;

// Every cell of a grid with its colour.
std::vector<std::string> Cells(const ResultGridModel& g) {
    // Each cell's text is joined to its colour after '#', so a change in colour alone also makes
    // two grids differ.
    std::vector<std::string> cells;
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c) cells.push_back(g.Text(r, c) + "#" + std::to_string(g.Color(r, c)));
    return cells;
}

// Counts whole-grid and single-cell notifications separately; a recompute is expected to give
// exactly one of the first and none of the second.
struct RecalcListener : ResultGridModel::Listener {
    int grids = 0;
    int cells = 0;
    void GridChanged() override { ++grids; }
    void CellChanged(int, int) override { ++cells; }
};

class Recalc : public testing::LoadedSamplesTest {
protected:
    // The results recomputed here.
    LotResults lot;

    void SetUp() override {
        LoadedSamplesTest::SetUp();
        SetSettingsDefaults(".");
        for (int item = 0; item < kShownItemPlaces; ++item) tSettings().Spec[0].Show[static_cast<std::size_t>(item)] = 1;
        tSettings().ResultRows = {1, 0, 1, 1};  // Average, Differance, Stand.Devi.
    }
    void TearDown() override {
        // Both the pointer callback and the listener refer to locals of a test that has ended, so
        // they are reset before the next test.
        SetBusyPointer({});
        lot.grid.SetListener(nullptr);
        LoadedSamplesTest::TearDown();
    }

    // Three samples of different sizes, check points and curves.
    void AddSamples() {
        const std::vector<std::vector<double>> loads = {{0, 4, 9, 7, 2}, {0, 5, 12, 10, 3}, {0, 3, 6, 8, 5, 1}};
        for (int s = 0; s < 3; ++s) {
            DataInfoRecord info;
            info.Width = 10 + 5 * s;
            info.Area = 20 + s;
            info.GaugeLength = 50;
            ResultRecord result;
            // The third curve {0, 3, 6, 8, 5, 1} peaks at index 3 (load 8); the other two peak at
            // index 2.
            result.MaxIndex = 2 + (s == 2 ? 1 : 0);
            // The break is the second-to-last point: index 3 for five loads, 4 for six.
            result.BreakIndex = static_cast<std::int32_t>(loads[s].size()) - 2;
            result.CheckOn[0] = -1;
            result.CheckIndex[0] = 1 + s;
            const int slot = AddSample(CurveFromLoads(loads[s], info.Area, info.GaugeLength), info, result);
            aSampleFile(slot) = "/data/S" + std::to_string(s) + ".dat";
        }
    }
};

TEST_F(Recalc, TheGridAndStatisticsEndAsFoldingTheSlotsOneByOneLeavesThem) {
    for (int ks : {0, 1}) {
        SCOPED_TRACE(ks);
        tSettings().ResultRows.KsAverage = static_cast<std::int16_t>(ks);
        LoadedSamples().Clear();
        AddSamples();
        BuildResultGrid(lot);
        // The fold: every slot analysed, folded into the statistics and shown
        // in ascending order.
        const AnalysisConditions c = CurrentAnalysisConditions();
        for (int slot = 0; slot < nSampleCount(); ++slot) {
            AnalyzeSample(LoadedSamples()[slot], c);
            ComputeLotStatistics(lot.statistics, slot, aSampleInfo(slot), aSampleResult(slot));
            FillResultRow(lot, slot);
            SetResultRowLabel(lot.grid, slot);
        }
        const std::vector<std::string> folded = Cells(lot.grid);
        const DataInfoRecord avgInfo = lot.statistics.tDataInfoAvg;
        const ResultRecord avg = lot.statistics.tResultAvg;
        const ResultRecord std = lot.statistics.tResultStd;
        const ResultRecord range = lot.statistics.tResultRange;

        BuildResultGrid(lot);
        // The rebuilt grid and the cleared average and deviation mean the equalities below can
        // only hold if the recompute refills them.
        lot.statistics.tResultAvg = ResultRecord{};
        lot.statistics.tResultStd = ResultRecord{};
        RecalcAllResults(lot);
        EXPECT_EQ(Cells(lot.grid), folded);
        EXPECT_EQ(lot.statistics.tDataInfoAvg, avgInfo);
        EXPECT_EQ(lot.statistics.tResultAvg, avg);
        EXPECT_EQ(lot.statistics.tResultStd, std);
        EXPECT_EQ(lot.statistics.tResultRange, range);
        // A nonzero check-point average load on the third sample shows the check points were
        // folded in as well.
        EXPECT_NE(aSampleResult(2).CheckAvgLoad, 0);
    }
}

TEST_F(Recalc, TheGridRepaintsOnceUnderTheBusyPointer) {
    AddSamples();
    BuildResultGrid(lot);
    std::vector<std::string> busy;
    SetBusyPointer([&busy](bool on) { busy.push_back(on ? "busy" : "idle"); });
    RecalcListener listener;
    lot.grid.SetListener(&listener);
    RecalcAllResults(lot);
    EXPECT_EQ(busy, (std::vector<std::string>{"busy", "idle"}));
    EXPECT_EQ(listener.grids, 1);
    EXPECT_EQ(listener.cells, 0);
    // Four header rows, one row per sample, and one row for each of the three statistics switched
    // on in SetUp.
    EXPECT_EQ(lot.grid.Rows(), 4 + 3 + 3);
    EXPECT_TRUE(lot.grid.Visible());
}

TEST_F(Recalc, NothingWithoutSamples) {
    BuildResultGrid(lot);
    const std::vector<std::string> before = Cells(lot.grid);
    bool called = false;
    SetBusyPointer([&called](bool) { called = true; });
    RecalcAllResults(lot);
    EXPECT_FALSE(called);
    EXPECT_EQ(Cells(lot.grid), before);
}

}  // namespace
}  // namespace qirel
