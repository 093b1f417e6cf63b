// The result grid: its layout for the current kind, the sample and statistic
// rows, labels, colours and widths, and the cell routines.
#include "analysis/result_grid.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "analysis/lot_results.h"
#include "analysis/recalc.h"
#include "analysis/sample_reading.h"
#include "core/data_file.h"
#include "core/numfmt.h"
#include "core/result_items.h"
#include "core/sample_test_support.h"
#include "core/settings_defaults.h"
#include "curves.h"

using namespace qirel;
using namespace qirel::sampletest;

namespace {

// Fixture for the result grid tests. Before each test it writes default settings into the test
// directory, sets the kgf/mm display and language 1, and lays out the grid of the still empty lot.
// The English captions compared below ("Average", "Stand.Devi.") come from language 1.
class ResultGridTest : public SampleTest {
protected:
    // The results whose grid is laid out and filled here.
    LotResults lot;

    // The defaults must be in place before BuildResultGrid, because the layout reads the shown
    // items and row switches from tSettings().
    void SetUp() override {
        SampleTest::SetUp();
        SetSettingsDefaults(dir.path());
        DisplayKgfMm();
        tSettings().Language = 1;
        BuildResultGrid(lot);
    }
    void TearDown() override {
        // Tests attach a CountingListener that lives on their own stack, so it is detached here
        // before the base teardown; otherwise the grid would still hold a pointer to an object
        // that no longer exists.
        lot.grid.SetListener(nullptr);
        SampleTest::TearDown();
    }

    // A loaded sample of `path` with the loads `loads` (displacement i), the
    // maximum at its highest load; not read from a file.
    int AddSample(const std::string& path, const std::vector<double>& loads = {0, 5, 9, 4}, double width = 10) {
        // Add returns the slot the sample occupies, and every later field is written through that
        // slot.
        const int slot = LoadedSamples().Add(path);
        LoadedSample& s = LoadedSamples()[slot];
        s.Info.Width = width;
        s.Info.Area = 20;
        s.Info.GaugeLength = 50;
        // The 20 and 50 passed here are the same area and gauge length set on Info above, so the
        // curve's strengths and elongations agree with the sample's size.
        const auto pts = qirel::testing::CurveFromLoads(loads, 20, 50);
        s.Curve.Shown.assign(pts.begin(), pts.end());
        s.Curve.Count = static_cast<std::int32_t>(pts.size());
        // max_element returns the first of equal largest loads. The default {0, 5, 9, 4} gives
        // MaxIndex 2.
        s.Result.MaxIndex = static_cast<std::int32_t>(std::max_element(loads.begin(), loads.end()) - loads.begin());
        // The break is the point before the last one. Four loads give 2, and {0, 6, 11, 7, 3}
        // gives 3.
        s.Result.BreakIndex = static_cast<std::int32_t>(loads.size()) - 2;
        return slot;
    }

    // Shows every item place of `kind` and sets each order to the item number, so the columns come
    // in plain item order.
    static void ShowAll(int kind = 0) {
        for (int item = 0; item < kShownItemPlaces; ++item) {
            tSettings().Spec[static_cast<std::size_t>(kind)].Show[static_cast<std::size_t>(item)] = 1;
            tSettings().Spec[static_cast<std::size_t>(kind)].Order[static_cast<std::size_t>(item)] =
                static_cast<std::int16_t>(item);
        }
    }

    // Reads one column from top to bottom, including the four header rows, in grid.Text(row, col)
    // order.
    std::vector<std::string> Column(int col) const {
        std::vector<std::string> texts;
        for (int r = 0; r < lot.grid.Rows(); ++r) texts.push_back(lot.grid.Text(r, col));
        return texts;
    }
};

// Counts whole-grid notifications and records each single-cell notification as a (row, col) pair,
// so the batching of changes can be checked.
struct CountingListener : ResultGridModel::Listener {
    int grids = 0;
    std::vector<std::pair<int, int>> cells;
    void GridChanged() override { ++grids; }
    void CellChanged(int row, int col) override { cells.emplace_back(row, col); }
};

// The layout is four header rows, then one row per sample, then one row per statistic switched on.
// Judging by the captions, the switches are ordered Average, KS Average, Differance, Stand.Devi.
// For example, {1, 1, 1, 1} with two samples gives 4 + 2 + 4 = 10 rows.
TEST_F(ResultGridTest, LayoutAndRowsWithAndWithoutSamples) {
    struct Case {
        SettingsRecord::ResultRowsGroup switches;
        int samples;
        std::vector<std::string> captions;  // column 0 from row 4 down
    } cases[] = {
        {{1, 0, 0, 1}, 0, {"Average", "Stand.Devi."}},
        {{1, 0, 0, 1}, 1, {"S0", "Average", "Stand.Devi."}},
        {{1, 1, 1, 1}, 2, {"S0", "S1", "Average", "KS Average", "Differance", "Stand.Devi."}},
        {{0, 0, 0, 0}, 0, {}},
        {{0, 1, 0, 0}, 1, {"S0", "KS Average"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.captions.size());
        LoadedSamples().Clear();
        tSettings().ResultRows = c.switches;
        for (int s = 0; s < c.samples; ++s) AddSample("/data/S" + std::to_string(s) + ".dat");
        // The layout is rebuilt after the samples are added because the row count follows the
        // number of loaded samples.
        BuildResultGrid(lot);
        RecalcAllResults(lot);
        const ResultGridModel& g = lot.grid;
        EXPECT_EQ(g.Rows(), 4 + static_cast<int>(c.captions.size()));
        EXPECT_EQ(g.Cols(), 8);  // the seven items shown by default
        EXPECT_EQ(g.FixedRows(), 2);
        EXPECT_EQ(g.FixedCols(), 1);
        const std::vector<std::string> column = Column(0);
        EXPECT_EQ(std::vector<std::string>(column.begin() + 4, column.end()), c.captions);
        // Column 0 of the header rows reads " ", "", "Spec", "" (see
        // ClearingTheRowsKeepsTheLayout).
        EXPECT_EQ(column[0], " ");
        EXPECT_EQ(column[2], "Spec");
        // Only statistic captions are checked for black here. Sample labels take curve colours, as
        // tested further down.
        for (int r = 4 + c.samples; r < g.Rows(); ++r) EXPECT_EQ(g.Color(r, 0), kGridBlack);
    }
}

// With one sample the average equals that sample in every column. The deviation is 0 written in
// each item's own number format, so it is compared against FormatNumber and not against "0".
TEST_F(ResultGridTest, OneSampleAverageIsTheSampleAndTheDeviationZeroInEachFormat) {
    AddSample("/data/A.dat");
    RecalcAllResults(lot);
    const ResultGridModel& g = lot.grid;
    // 4 header rows + 1 sample + the default Average and Stand.Devi. rows = 7.
    ASSERT_EQ(g.Rows(), 7);
    for (int c = 1; c < g.Cols(); ++c) {
        // Column c shows aShownItems[c - 1], since column 0 holds the labels.
        const int item = lot.aShownItems[static_cast<std::size_t>(c - 1)];
        EXPECT_EQ(g.Text(5, c), g.Text(4, c)) << "item " << item;
        EXPECT_EQ(g.Text(6, c), FormatNumber(0, GetItemFormat(item))) << "item " << item;
    }
    EXPECT_EQ(g.Text(6, 0), "Stand.Devi.");
}

// Shown items are sorted by Order, and ties are broken by item number. In "tie", items 3, 5 and 12
// all have order 5 and come out as 3, 5, 12. Orders 35 and -1 hide an item even when it is shown,
// while 34 still places it last.
TEST_F(ResultGridTest, ItemsByOrderTiesInItemOrderAndOrdersFrom35Hidden) {
    struct Case {
        const char* name;
        std::map<int, std::pair<int, int>> changes;  // item -> show, order
        std::vector<std::int16_t> shown;
    } cases[] = {
        {"defaults", {}, {4, 5, 7, 9, 12, 14, 20}},
        {"moved first", {{20, {1, 0}}}, {20, 4, 5, 7, 9, 12, 14}},
        {"tie", {{12, {1, 5}}, {3, {1, 5}}}, {4, 3, 5, 12, 7, 9, 14, 20}},
        {"order 35 and -1", {{7, {1, 35}}, {9, {1, -1}}, {30, {1, 34}}}, {4, 5, 12, 14, 20, 30}},
        {"any non-zero shows", {{0, {2, 0}}}, {0, 4, 5, 7, 9, 12, 14, 20}},
        {"none", {{4, {0, 4}}, {5, {0, 5}}, {7, {0, 7}}, {9, {0, 9}}, {12, {0, 12}}, {14, {0, 14}}, {20, {0, 20}}}, {}},
    };
    // Each case starts again from the default table of kind 0.
    const SpecTable defaults = tSettings().Spec[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tSettings().Spec[0] = defaults;
        for (const auto& [item, change] : c.changes) {
            tSettings().Spec[0].Show[static_cast<std::size_t>(item)] = static_cast<std::int16_t>(change.first);
            tSettings().Spec[0].Order[static_cast<std::size_t>(item)] = static_cast<std::int16_t>(change.second);
        }
        // The spec text has surrounding spaces and SpecB is empty, so row 2 of item 14 is expected
        // to read "min 400" trimmed. Every other item's spec cell stays empty.
        tSettings().Spec[0].SpecA[14].assign("  min 400 ");
        tSettings().Spec[0].SpecB[14].bytes.fill(0);
        BuildResultGrid(lot);
        const std::span<const std::int16_t> items = lot.ShownItems();
        EXPECT_EQ(std::vector<std::int16_t>(items.begin(), items.end()), c.shown);
        const ResultGridModel& g = lot.grid;
        ASSERT_EQ(g.Cols(), static_cast<int>(c.shown.size()) + 1);
        for (std::size_t k = 0; k < c.shown.size(); ++k) {
            const int col = static_cast<int>(k) + 1;
            EXPECT_EQ(g.Text(0, col), GetItemTitle(c.shown[k]));
            EXPECT_EQ(g.Text(1, col), GetItemUnit(c.shown[k]));
            EXPECT_EQ(g.Text(2, col), c.shown[k] == 14 ? "min 400" : "");
            EXPECT_EQ(g.Text(3, col), "");
            // Every item column gets the same width of 1500, whatever its title.
            EXPECT_EQ(g.ColWidth(col), 1500);
        }
    }
    // Another kind's choice is not this kind's.
    tSettings().Spec[0] = defaults;
    // Only kind 3's table is changed. TestKind chooses which Spec table the layout reads, so kind
    // 0's restored table plays no part here.
    tSettings().Spec[3].Show.fill(0);
    tSettings().Spec[3].Show[23] = 1;
    tSettings().TestKind = 3;
    BuildResultGrid(lot);
    EXPECT_EQ(std::vector<std::int16_t>(lot.ShownItems().begin(), lot.ShownItems().end()), std::vector<std::int16_t>{23});
}

// The label is the file name without its directory. ".dat" and ".DAT" are dropped, as is ".mtd",
// but ".csv" is kept. The label column never narrows below 1500 and widens with the byte length,
// so 7 Hangul syllables are as wide as 14 ASCII letters.
TEST_F(ResultGridTest, LabelsFromPathsAndTheWidthOfTheirColumn) {
    struct Case {
        std::string path;
        std::string label;
        int width;
    } cases[] = {
        {"/data/ABCDE.dat", "ABCDE", 1500},                          // 5 bytes: 750 twips are enough
        {"/data/ABCDEFGHIJKLMN.dat", "ABCDEFGHIJKLMN", 1740},         // 14 bytes
        {"/data/가나다라마바사.dat", "가나다라마바사", 1740},             // 7 Hangul syllables, 14 bytes
        {"/data/a\\TENSION7.DAT", "a\\TENSION7", 1500},  // a "\\" is part of a name here
        {"/data/run3.csv", "run3.csv", 1500},
        {"/data/x.lot.mtd", "x.lot", 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LoadedSamples().Clear();
        // The layout is rebuilt first so the width starts again from 1500 before the label is
        // written.
        BuildResultGrid(lot);
        AddSample(c.path);
        EXPECT_EQ(GetSampleLabel(0), c.label);
        FillResultRow(lot, 0);
        SetResultRowLabel(lot.grid, 0);
        // GetResultCellText takes (column, row), the reverse of grid.Text(row, col). This reads
        // column 0, row 4.
        EXPECT_EQ(GetResultCellText(lot.grid, 0, 4), c.label);
        EXPECT_EQ(lot.grid.ColWidth(0), c.width);
    }
    // The column keeps its width for a shorter label until the next layout.
    LoadedSamples().Clear();
    AddSample("/data/ABCDEFGHIJKLMNOPQRST.dat");  // 20 bytes
    AddSample("/data/C.dat");
    RecalcAllResults(lot);
    // The 20-byte label widened the column, and the shorter second label does not narrow it again.
    EXPECT_EQ(lot.grid.ColWidth(0), 2400);
    BuildResultGrid(lot);
    // A fresh layout resets the width even though the long label's sample is still loaded.
    EXPECT_EQ(lot.grid.ColWidth(0), 1500);
    // Slot 2 holds no sample, so its label reads empty.
    EXPECT_EQ(GetSampleLabel(2), "");
}

// The Section column shows an area with its first three significant digits,
// the statistics too, as the panel and the report's geometry block show it:
// a thin film is never "0.00".
TEST_F(ResultGridTest, TheSectionColumnShowsTheAreasDigits) {
    // With every item shown, the area item is sure to have a column.
    ShowAll();
    BuildResultGrid(lot);
    tSettings().ResultRows.Average = 1;
    const double areas[] = {0.0025, 0.0019634954084936207};  // 5 x 0.05 mm and a 0.5 mm rod, in cm²
    // The area is overwritten after AddSample, which had set 20.
    for (const double area : areas) LoadedSamples()[AddSample("/data/s" + std::to_string(area) + ".dat")].Info.Area = area;
    RecalcAllResults(lot);
    int col = 0;
    // Finds the area item's column. If several items count as area items, the last one wins.
    for (int c = 1; c <= lot.nShownItems; ++c)
        if (IsAreaItem(lot.aShownItems[static_cast<std::size_t>(c - 1)])) col = c;
    ASSERT_GT(col, 0);
    // 0.0025 keeps its digits, and 0.0019634… is cut to three significant digits, "0.00196".
    EXPECT_EQ(lot.grid.Text(4, col), "0.0025");
    EXPECT_EQ(lot.grid.Text(5, col), "0.00196");
    EXPECT_EQ(lot.grid.Text(6, 0), "Average");
    EXPECT_EQ(lot.grid.Text(6, col), FormatSectionArea((areas[0] + areas[1]) / 2));
    EXPECT_EQ(lot.grid.Text(4, col), FormatSectionArea(areas[0])) << "as the panel and the report show it";
}

TEST_F(ResultGridTest, LabelsInTheCurveColourOfSlotsZeroToNineAndBlackFromTen) {
    // Slots 0 to 9 get distinct colours so each label's colour can be traced to its own slot.
    for (int s = 0; s < 10; ++s) tSettings().Colors.Curve[static_cast<std::size_t>(s)] = 0x10 * (s + 1) + 0x20000;
    tSettings().Colors.Curve[10] = 0x123456;  // the displacement colour of slot 0: not a label colour
    for (int s = 0; s < 12; ++s) AddSample("/data/S" + std::to_string(s) + ".dat");
    RecalcAllResults(lot);
    const ResultGridModel& g = lot.grid;
    for (int s = 0; s < 12; ++s) {
        const GridColor expected = s < 10 ? static_cast<GridColor>(0x10 * (s + 1) + 0x20000) : kGridBlack;
        EXPECT_EQ(g.Color(s + 4, 0), expected) << "slot " << s;
    }
    // Row 16 is 4 headers + 12 samples, the first statistic row. Statistic captions stay black.
    EXPECT_EQ(GetResultCellColor(lot.grid, 0, 16), kGridBlack);  // "Average"

    // A value cell keeps its colour when its text is written again.
    SetResultCell(lot.grid, 1, 4, "x", 0xFF);
    FillResultRow(lot, 0);
    EXPECT_EQ(GetResultCellColor(lot.grid, 1, 4), 0xFFu);
    EXPECT_NE(GetResultCellText(lot.grid, 1, 4), "x");
}

// Coordinates are (column, row). Each pair falls one step or more outside the grid on some side,
// reads as empty and black, and writing to it changes neither the grid's size nor the current
// cell.
TEST_F(ResultGridTest, CellsOutsideTheGridReadEmptyAndTakeNothing) {
    AddSample("/data/A.dat");
    RecalcAllResults(lot);
    ResultGridModel& g = lot.grid;
    g.SetCurrent(4, 1);
    const int cols = g.Cols();
    const int rows = g.Rows();
    const std::pair<int, int> outside[] = {{cols, 0}, {0, rows}, {-1, 4}, {1, -1}, {cols + 5, rows + 5}};
    for (const auto& [col, row] : outside) {
        SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
        EXPECT_EQ(GetResultCellText(lot.grid, col, row), "");
        EXPECT_EQ(GetResultCellColor(lot.grid, col, row), kGridBlack);
        SetResultCellText(lot.grid, col, row, "x");
        SetResultCell(lot.grid, col, row, "y", 0xFF);
    }
    EXPECT_EQ(g.Cols(), cols);
    EXPECT_EQ(g.Rows(), rows);
    EXPECT_EQ(g.CurrentRow(), 4);
    EXPECT_EQ(g.CurrentCol(), 1);
    // A write inside the grid, here the spec row of column 1, succeeds and still leaves the
    // current cell where it was.
    SetResultCellText(lot.grid, 1, 2, "spec");
    EXPECT_EQ(GetResultCellText(lot.grid, 1, 2), "spec");
    EXPECT_EQ(g.CurrentRow(), 4);
}

TEST_F(ResultGridTest, StatisticRows) {
    // Item 0 has default order 0, so it sorts before item 4 and takes column 1.
    tSettings().Spec[0].Show[0] = 1;  // the width is column 1
    const std::string fmt = GetItemFormat(0);
    struct Case {
        SettingsRecord::ResultRowsGroup switches;
        std::vector<double> widths;
        std::vector<std::pair<std::string, double>> rows;  // caption, width column
    } cases[] = {
        {{1, 0, 1, 1}, {10, 30}, {{"Average", 20}, {"Differance", 20}, {"Stand.Devi.", 14.142135623730951}}},
        {{0, 1, 1, 0}, {10, 20}, {{"KS Average", 19}, {"Differance", 10}}},
        // Only a stored file can give both: each row holds what it names,
        // the deviation is taken around the KS average.
        {{1, 1, 0, 1}, {10, 20}, {{"Average", 15}, {"KS Average", 19}, {"Stand.Devi.", 9.0553851381374173}}},
        {{0, 0, 1, 0}, {10, 12, 17, 11}, {{"Differance", 7}}},
        {{0, 0, 1, 0}, {12.5}, {{"Differance", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.front().first);
        LoadedSamples().Clear();
        tSettings().ResultRows = c.switches;
        for (double w : c.widths) AddSample("/data/W.dat", {0, 5, 9, 4}, w);
        BuildResultGrid(lot);
        RecalcAllResults(lot);
        // The first statistic row follows the header rows and the sample rows.
        const int first = 4 + static_cast<int>(c.widths.size());
        ASSERT_EQ(lot.grid.Rows(), first + static_cast<int>(c.rows.size()));
        for (std::size_t k = 0; k < c.rows.size(); ++k) {
            EXPECT_EQ(GetResultCellText(lot.grid, 0, first + static_cast<int>(k)), c.rows[k].first);
            EXPECT_EQ(GetResultCellText(lot.grid, 1, first + static_cast<int>(k)), FormatNumber(c.rows[k].second, fmt));
        }
    }
}

// The statistics are computed under one set of switches and shown under another. RefillResultGrid
// alone must produce the newly chosen rows and values, with no call to RecalcAllResults.
TEST_F(ResultGridTest, StatisticRowsFollowTheSwitchesWithoutARecalculation) {
    // The print setup switches the rows after the statistics were computed;
    // the grid laid out again (the result view dialog's apply) shows in each
    // row the statistic its caption names, the deviation around the average
    // now chosen.
    tSettings().Spec[0].Show[0] = 1;  // the width is column 1
    const std::string fmt = GetItemFormat(0);
    struct Case {
        SettingsRecord::ResultRowsGroup computedWith, shownWith;
        std::vector<std::pair<std::string, double>> rows;  // caption, width column
    } cases[] = {
        {{1, 0, 0, 1}, {0, 1, 0, 1}, {{"KS Average", 19}, {"Stand.Devi.", 9.0553851381374173}}},
        {{0, 1, 0, 1}, {1, 0, 0, 1}, {{"Average", 15}, {"Stand.Devi.", 7.0710678118654755}}},
        {{0, 1, 0, 0}, {1, 1, 1, 0}, {{"Average", 15}, {"KS Average", 19}, {"Differance", 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.front().first);
        LoadedSamples().Clear();
        tSettings().ResultRows = c.computedWith;
        for (double w : {10.0, 20.0}) AddSample("/data/W.dat", {0, 5, 9, 4}, w);
        BuildResultGrid(lot);
        RecalcAllResults(lot);
        tSettings().ResultRows = c.shownWith;
        RefillResultGrid(lot);
        // 4 header rows + 2 samples.
        const int first = 6;
        ASSERT_EQ(lot.grid.Rows(), first + static_cast<int>(c.rows.size()));
        for (std::size_t k = 0; k < c.rows.size(); ++k) {
            EXPECT_EQ(GetResultCellText(lot.grid, 0, first + static_cast<int>(k)), c.rows[k].first);
            EXPECT_EQ(GetResultCellText(lot.grid, 1, first + static_cast<int>(k)), FormatNumber(c.rows[k].second, fmt));
        }
    }
}

// ClearResultRows drops the sample rows (8 rows become 6) and empties the value cells of the
// statistic rows. It keeps the columns, titles, units, spec text, captions and the column-0 width
// that was set by hand.
TEST_F(ResultGridTest, ClearingTheRowsKeepsTheLayout) {
    AddSample("/data/A.dat");
    AddSample("/data/B.dat");
    tSettings().Spec[0].SpecA[4].assign("x");
    BuildResultGrid(lot);
    RecalcAllResults(lot);
    lot.grid.SetColWidth(0, 3000);
    const std::vector<std::string> titles = {lot.grid.Text(0, 1), lot.grid.Text(1, 1), lot.grid.Text(2, 1)};
    ClearResultRows(lot.grid);
    const ResultGridModel& g = lot.grid;
    EXPECT_EQ(g.Rows(), 6);
    EXPECT_EQ(g.Cols(), 8);
    EXPECT_EQ(titles, (std::vector<std::string>{g.Text(0, 1), g.Text(1, 1), g.Text(2, 1)}));
    // Item 4 is the first default column, so its spec "x" appears in column 1.
    EXPECT_EQ(g.Text(2, 1), "x");
    EXPECT_EQ(Column(0), (std::vector<std::string>{" ", "", "Spec", "", "Average", "Stand.Devi."}));
    for (int r = 4; r < 6; ++r)
        for (int c = 1; c < g.Cols(); ++c) EXPECT_EQ(g.Text(r, c), "");
    EXPECT_EQ(g.ColWidth(0), 3000);
}

// Language 0 gives font size 10 with Korean names, while languages 1 and 7 both give 9 with
// English names. The unit names are refreshed first, and then the grid takes its names from them.
TEST_F(ResultGridTest, NamesAndFontFollowTheLanguage) {
    struct Case {
        int language;
        double font;
        const char* title14;
        const char* areaUnit;
    } cases[] = {{0, 10, "인장강도", "mm²"}, {1, 9, "Max Strength", "mm^2"}, {7, 9, "Max Strength", "mm^2"}};
    // Area unit 0 is expected to show as mm² or mm^2, depending on the language.
    tSettings().Units.Area = 0;
    int areaColumn = 0;  // item 4, the section
    for (int c = 1; c <= lot.nShownItems; ++c)
        if (lot.aShownItems[static_cast<std::size_t>(c - 1)] == 4) areaColumn = c;
    ASSERT_GT(areaColumn, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        tSettings().Language = static_cast<std::int16_t>(c.language);
        SetLanguageUnitNames();
        SetResultGridNames(lot);
        EXPECT_EQ(lot.grid.FontSize(), c.font);
        EXPECT_EQ(GetResultCellText(lot.grid, 6, 0), c.title14);  // item 14 is the sixth column
        EXPECT_EQ(GetResultCellText(lot.grid, areaColumn, 1), c.areaUnit);
    }
    // Language 1 and its unit names are restored, leaving the English names that the fixture set
    // up.
    tSettings().Language = 1;
    SetLanguageUnitNames();
}

// Moving item 20 to order 0 and hiding item 4 reorders the columns and drops one. Each column must
// then still hold the same texts as before, matched by item and not by position.
TEST_F(ResultGridTest, RowsAreWrittenAgainUnderNewColumnsWithTheSameValues) {
    AddSample("/data/A.dat", {0, 5, 9, 4}, 10);
    AddSample("/data/B.dat", {0, 6, 11, 7, 3}, 14);
    RecalcAllResults(lot);
    std::map<int, std::vector<std::string>> before;  // item -> its column
    for (int c = 1; c < lot.grid.Cols(); ++c) before[lot.aShownItems[static_cast<std::size_t>(c - 1)]] = Column(c);

    tSettings().Spec[0].Order[20] = 0;
    tSettings().Spec[0].Show[4] = 0;
    RefillResultGrid(lot);
    // The label column plus the six remaining default items.
    ASSERT_EQ(lot.grid.Cols(), 7);
    EXPECT_EQ(lot.aShownItems[0], 20);
    for (int c = 1; c < lot.grid.Cols(); ++c)
        EXPECT_EQ(Column(c), before[lot.aShownItems[static_cast<std::size_t>(c - 1)]]) << "column " << c;
}

// A 3-point bending sample opened while tension is the kind in use: the kind
// switches to bending, and the result points then follow the bending formula,
// so that with one sample the Average row is the sample's row in every item.
TEST_F(ResultGridTest, AfterTheKindSwitchOneSampleIsItsOwnAverage) {
    tSettings().TestKind = kTension;
    // Both kinds show every item, so the layout is the same before and after the switch.
    for (int kind : {kTension, kBending3Point}) {
        for (int item = 0; item < kShownItemPlaces; ++item) {
            tSettings().Spec[static_cast<std::size_t>(kind)].Show[static_cast<std::size_t>(item)] = 1;
            tSettings().Spec[static_cast<std::size_t>(kind)].Order[static_cast<std::size_t>(item)] =
                static_cast<std::int16_t>(item);
        }
    }
    DataInfoRecord info = InfoKgfMm();
    info.TestKind = kBending3Point;
    std::vector<double> loads;
    // The load rises 2 per point to 120 at point 60, then 0.5 per point to 145 at point 110, then
    // falls 3.5 per point to 110 at point 120.
    for (int i = 0; i <= 120; ++i) loads.push_back(i <= 60 ? 2.0 * i : 120 + 0.5 * (i - 60) - (i > 110 ? 4.0 * (i - 110) : 0));
    const std::string path = file("bend.dat");
    // The file records the bending kind, so loading it finds a yield on a bending curve while
    // tension is still the kind in use.
    ASSERT_TRUE(WriteDataFile(path, info, ResultRecord{}, Curve(loads)));
    const int slot = LoadedSamples().Add(path);
    ASSERT_TRUE(LoadCurveFile(path, slot));
    const double yieldLoad = aSampleResult(slot).Load[kResultYield];
    ASSERT_GT(yieldLoad, 0);

    // The switch as the window makes it: the kind, the layout, the shown
    // points and the results.
    tSettings().TestKind = kBending3Point;
    // The order matters: the kind first, then the layout for it, then the shown points rebuilt
    // under the bending formula, then the results.
    BuildResultGrid(lot);
    RebuildShownSample(slot);
    RecalcAllResults(lot);

    const ResultGridModel& g = lot.grid;
    // Every item place is shown, plus the label column.
    ASSERT_EQ(g.Cols(), 36);
    ASSERT_EQ(g.Text(5, 0), "Average");
    for (int c = 1; c < g.Cols(); ++c) EXPECT_EQ(g.Text(5, c), g.Text(4, c)) << "item " << c - 1;
    // 3 F L / (2 b h²) with L 50, b 10, h 2.
    EXPECT_DOUBLE_EQ(aSampleResult(slot).Strength[kResultYield], 3 * yieldLoad * 50 / (2 * 10 * 4));
    EXPECT_DOUBLE_EQ(aSampleResult(slot).Strength[kResultBreak], 3 * aSampleResult(slot).Load[kResultBreak] * 50 / 80);
}

// Hide and Show nest. Changes made while hidden are reported as one GridChanged once every Hide
// has been matched. A Show with nothing changed reports nothing, and a SetRows while visible is
// reported as a whole-grid change.
TEST_F(ResultGridTest, ChangesReachTheViewOnceARunOfThemEnds) {
    CountingListener listener;
    ResultGridModel& g = lot.grid;
    g.SetListener(&listener);
    g.Hide();
    g.Hide();
    g.SetText(2, 1, "a");
    g.SetRows(9);
    g.Show();
    EXPECT_EQ(listener.grids, 0);
    g.Show();
    EXPECT_EQ(listener.grids, 1);
    g.Show();  // more shows than hides change nothing
    EXPECT_TRUE(g.Visible());
    g.Hide();
    g.Show();  // nothing changed: nothing told
    EXPECT_EQ(listener.grids, 1);
    g.SetText(3, 1, "b");
    // A visible SetText is reported as just that cell.
    EXPECT_EQ(listener.cells, (std::vector<std::pair<int, int>>{{3, 1}}));
    g.SetRows(6);
    EXPECT_EQ(g.Text(8, 1), "");
    g.SetRows(9);
    EXPECT_EQ(g.Text(8, 0), "");  // a row that comes back starts empty
    // The first report came when the hides ended; the two visible SetRows calls add one each.
    EXPECT_EQ(listener.grids, 3);
}

}  // namespace
