// Opening many samples at once: the statistics and the result grid are
// computed once for the set opened, and end as showing the samples one by one
// leaves them, value for value.
#include "analysis/opening_batch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/lot_results.h"
#include "analysis/open_sample.h"
#include "analysis/result_grid.h"
#include "core/data_file.h"
#include "core/sample_test_support.h"
#include "core/settings_defaults.h"
#include "core/test_kinds.h"

using namespace qirel;
using namespace qirel::sampletest;

namespace {

// What an opening leaves: every cell with its colour, the column widths, the
// statistics and each sample's records.
struct Shown {
    std::vector<std::string> cells;
    std::vector<int> widths;
    LotStatistics stats;
    std::vector<ResultRecord> results;
};

Shown ShownOf(const LotResults& lot) {
    Shown s;
    const ResultGridModel& g = lot.grid;
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c) s.cells.push_back(g.Text(r, c) + "#" + std::to_string(g.Color(r, c)));
    for (int c = 0; c < g.Cols(); ++c) s.widths.push_back(g.ColWidth(c));
    s.stats = lot.statistics;
    for (int slot = 0; slot < nSampleCount(); ++slot) s.results.push_back(aSampleResult(slot));
    return s;
}

void ExpectSame(const Shown& a, const Shown& b) {
    EXPECT_EQ(a.cells, b.cells);
    EXPECT_EQ(a.widths, b.widths);
    EXPECT_EQ(a.stats.tDataInfoAvg, b.stats.tDataInfoAvg);
    EXPECT_EQ(a.stats.tResultAvg, b.stats.tResultAvg);
    EXPECT_EQ(a.stats.tDataInfoStd, b.stats.tDataInfoStd);
    EXPECT_EQ(a.stats.tResultStd, b.stats.tResultStd);
    EXPECT_EQ(a.stats.tDataInfoRange, b.stats.tDataInfoRange);
    EXPECT_EQ(a.stats.tResultRange, b.stats.tResultRange);
    EXPECT_EQ(a.stats.averages.mean, b.stats.averages.mean);
    EXPECT_EQ(a.stats.averages.ks, b.stats.averages.ks);
    EXPECT_EQ(a.stats.averages.deviationFromMean, b.stats.averages.deviationFromMean);
    EXPECT_EQ(a.stats.averages.deviationFromKs, b.stats.averages.deviationFromKs);
    EXPECT_EQ(a.results, b.results);
}

class OpeningBatch : public SampleTest {
protected:
    void SetUp() override {
        SampleTest::SetUp();
        SetSettingsDefaults(dir.path());
        DisplayKgfMm();
        tSettings().TestKind = kTension;
        for (int item = 0; item < kShownItemPlaces; ++item) tSettings().Spec[0].Show[static_cast<std::size_t>(item)] = 1;
        std::filesystem::create_directories(dir.path() / "lab1");
        std::filesystem::create_directories(dir.path() / "lab2");
        // Seven tension samples of different sizes and curves, with a check
        // point each; names repeat between the two folders ("lab1/S1" and
        // "lab2/S1"), so that labels grow their folders as samples join.
        for (int s = 0; s < 7; ++s) {
            DataInfoRecord info = InfoKgfMm();
            info.Width = 10 + s;
            info.Area = 20 + 1.5 * s;
            info.GaugeLength = 50 - s;
            ResultRecord stored;
            stored.CheckOn[0] = -1;
            stored.CheckIndex[0] = 3 + s;
            std::vector<double> loads;
            for (int i = 0; i <= 40 + 3 * s; ++i)
                loads.push_back(i <= 20 ? (10.0 + s) * i : (10.0 + s) * 20 + (7 - s) * (i - 20) - (i > 35 ? 30.0 * (i - 35) : 0));
            const std::string path = file((s % 2 == 0 ? "lab1/S" : "lab2/S") + std::to_string(s / 2 + (s == 6 ? 5 : 0)) + ".dat");
            ASSERT_TRUE(WriteDataFile(path, info, stored, Curve(loads)));
            paths.push_back(path);
        }
    }

    // Opens paths[from .. to - 1] into the set, at once or one by one.
    void Open(LotResults& lot, std::size_t from, std::size_t to, bool atOnce) {
        WindowlessOpening noWindow(lot);
        const auto openAll = [&] {
            for (std::size_t i = from; i < to; ++i) ASSERT_GE(OpenSampleFile(lot, paths[i], kFormatBinary, false, noWindow, kTension), 0);
        };
        if (!atOnce) return openAll();
        SampleOpeningBatch batch(lot);
        const std::vector<std::string> before = ShownOf(lot).cells;
        openAll();
        // Nothing shown before the opening ends.
        EXPECT_EQ(ShownOf(lot).cells, before);
    }

    std::vector<std::string> paths;
};

TEST_F(OpeningBatch, StatisticsAndGridOfASetOpenedAtOnceEqualThoseBuiltSampleBySample) {
    struct Case {
        int ks;                // the KS average switch
        std::size_t before;    // samples shown one by one before the opening
        std::size_t opened;    // samples then opened at once
    };
    const Case cases[] = {
        {0, 0, 1}, {0, 0, 7}, {1, 0, 7}, {0, 2, 5}, {1, 3, 4}, {1, 6, 1}, {0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ks " << c.ks << ", " << c.before << " then " << c.opened);
        tSettings().ResultRows = {1, static_cast<std::int16_t>(c.ks), 1, 1};
        Shown oneByOne;
        {
            LoadedSamples().Clear();
            LotResults lot;
            BuildResultGrid(lot);
            Open(lot, 0, c.before + c.opened, false);
            oneByOne = ShownOf(lot);
        }
        LoadedSamples().Clear();
        LotResults lot;
        BuildResultGrid(lot);
        Open(lot, 0, c.before, false);
        Open(lot, c.before, c.before + c.opened, true);
        ASSERT_EQ(nSampleCount(), static_cast<int>(c.before + c.opened));
        ExpectSame(ShownOf(lot), oneByOne);
    }
    // The labels tell the samples of one name apart by their folders.
    LoadedSamples().Clear();
    LotResults lot;
    BuildResultGrid(lot);
    Open(lot, 0, 7, true);
    EXPECT_EQ(lot.grid.Text(4, 0), "lab1/S0");
    EXPECT_EQ(lot.grid.Text(4 + 6, 0), "S8");
    EXPECT_EQ(lot.grid.Text(4 + 7, 0), "Average");
}

// A batch nested in another for the same lot takes the samples; each shows
// its own when it ends, and a batch that took none leaves the grid alone.
TEST_F(OpeningBatch, NestedBatchesShowWhatEachTook) {
    tSettings().ResultRows = {1, 0, 1, 1};
    Shown oneByOne;
    {
        LotResults lot;
        BuildResultGrid(lot);
        Open(lot, 0, 4, false);
        oneByOne = ShownOf(lot);
    }
    LoadedSamples().Clear();
    LotResults lot;
    BuildResultGrid(lot);
    {
        SampleOpeningBatch outer(lot);
        Open(lot, 0, 2, true);
        EXPECT_EQ(SampleOpeningBatch::Of(lot), &outer);
        WindowlessOpening noWindow(lot);
        ASSERT_GE(OpenSampleFile(lot, paths[2], kFormatBinary, false, noWindow, kTension), 0);
        ASSERT_GE(OpenSampleFile(lot, paths[3], kFormatBinary, false, noWindow, kTension), 0);
        EXPECT_EQ(lot.grid.Rows(), 4 + 2 + 3);  // the rows of the first two and the statistics
        LotResults other;
        EXPECT_EQ(SampleOpeningBatch::Of(other), nullptr);
    }
    EXPECT_EQ(SampleOpeningBatch::Of(lot), nullptr);
    ExpectSame(ShownOf(lot), oneByOne);
}

}  // namespace
