// The graph setup dialog's boxes and lists, and the line colour dialog's
// colour places and width boxes, without their windows.
#include <gtest/gtest.h>

#include <string>

#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "graph/line_colors.h"
#include "graph/set_graph.h"
#include "support/temp_dir.h"

using namespace qirel;

namespace {

// The cases show that empty, unreadable or too-small text becomes 1 and anything above 19 becomes
// 19. Spaces are dropped, so "1 2" gives 12. Halves round to even: 2.5 gives 2 and 3.5 gives 4.
TEST(SetGraphBoxes, LineCountsAreWholeNumbersFrom1To19) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "1"},  {"-5", "1"}, {".5", "1"},  {"x", "1"},  {"", "1"},   {"25", "19"}, {"20", "19"},
        {"19", "19"}, {"9.", "9"}, {"1 2", "12"}, {"2.5", "2"}, {"3.5", "4"}, {"1e9", "19"},
    };
    // Streaming `typed` into the failure message names the input that failed.
    for (const auto& [typed, shown] : cases) EXPECT_EQ(LineCountText(typed), shown) << typed;
}

// Like the line counts, this clamps to the range and rounds 2.5 down. Even a huge count such as
// 99999999 ends at 4.
TEST(SetGraphBoxes, DecimalsAreKeptIn0To4) {
    const std::pair<const char*, const char*> cases[] = {
        {"-2", "0"}, {"9", "4"}, {"3", "3"}, {"0", "0"}, {"x", "0"}, {"2.5", "2"}, {"99999999", "4"},
    };
    for (const auto& [typed, shown] : cases) EXPECT_EQ(DecimalsCountText(typed), shown) << typed;
}

TEST(SetGraphBoxes, RangeBoxesTakeTheStoredDecimalsOfTheirRow) {
    GraphSetup g;
    // The ten range boxes pair up into five rows, so row = box / 2. For example, box 6 uses
    // Decimals[3] = 3 and shows "1.235". Box 9 uses Decimals[4] = 4 and shows "60.0000". Box 5
    // uses Decimals[2] = 0 and rounds 2.5 up to "3".
    g.Decimals = {1, 2, 0, 3, 4, 0, 0, 0, 0, 1};
    struct Case {
        int box;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {0, "12.3456", "12.3"}, {1, "12.30", "12.3"}, {2, "7", "7.00"}, {5, "2.5", "3"},
        {6, "1.23456", "1.235"}, {9, "60", "60.0000"}, {3, "-0.004", "0.00"}, {0, "abc", "0.0"},
    };
    // Box 3 rounds -0.004 to two places, and the result is shown without a minus sign. Unreadable
    // text in box 0 becomes zero, written with that row's decimals.
    for (const Case& c : cases) EXPECT_EQ(RangeBoxText(c.typed, g, c.box), c.shown) << c.box << " " << c.typed;
    // A count outside 0..5 read from the file formats with the row's default.
    g.Decimals[0] = 9;
    // The expected "12.3" shows that row 0's default is one decimal.
    EXPECT_EQ(RangeBoxText("12.3456", g, 0), "12.3");
}

TEST(SetGraphForm, ShowsTheStoredSetupAndTheTimeRangeInItsOwnPlace) {
    TempDir dir;
    // Defaults are filled in under a temporary directory, and then `s` takes a copy of them. The
    // edits below therefore change only this local record.
    SetSettingsDefaults(dir.path());
    SettingsRecord s = tSettings();
    GraphSetup& g = s.Graph[3];
    g.AxisRange[10] = 5;
    g.AxisRange[11] = 90;
    g.AxisRange[8] = -7;  // entry 4 is not shown
    g.InsertLinesX = 9;   // not in the list
    g.YAxisShown[1] = -1;
    s.TailCut = 0;
    s.View.AutoScale = {-1, 0};
    // Setup 3 is loaded. Entry 5's time range (AxisRange 10 and 11) lands in range boxes 8 and 9,
    // and the -1 flags read as true.
    const GraphSetupForm f = LoadGraphSetupForm(s, 3);
    EXPECT_EQ(f.kind, 3);
    EXPECT_EQ(f.range[8], "5.00");
    EXPECT_EQ(f.range[9], "90.00");
    EXPECT_EQ(f.range[0], "0.0");
    EXPECT_EQ(f.insertLinesX, -1);
    EXPECT_TRUE(f.secondYAxis);
    EXPECT_TRUE(f.breakPointView);
    EXPECT_EQ(f.autoScale, (std::array<bool, 2>{true, false}));
    EXPECT_EQ(f.decimals[0], "1");
    EXPECT_EQ(f.lines[0], "10");
}

// The second argument picks the text form: 1 gives "^2" and 0 gives the superscript "²". Both
// lists hold 36 places.
TEST(SetGraphLists, TheStrengthListIsPerAreaOrPerLength) {
    const auto area = StrengthUnitEntries(false, 1);
    ASSERT_EQ(area.size(), 36u);
    EXPECT_EQ(area[5], "kgf/mm^2");
    EXPECT_EQ(area[15], "N/mm^2  (MPa)");
    EXPECT_EQ(area[35], "ksi  (1000 psi)");
    EXPECT_EQ(StrengthUnitEntries(false, 0)[5], "kgf/mm²");
    const auto length = StrengthUnitEntries(true, 1);
    ASSERT_EQ(length.size(), 36u);
    EXPECT_EQ(length[0], "gf/mm");
    EXPECT_EQ(length[5], "kgf/mm");
    EXPECT_EQ(length[34], "klbf/in");
    // The per-length list has an empty place where the per-area list has ksi.
    EXPECT_EQ(length[35], "");
}

TEST(SetGraphLists, UnitListsOfferWhatTheDisplayMayUse) {
    EXPECT_EQ(LoadUnitEntries(), (std::vector<std::string>{"gf", "kgf", "tf", "N", "kN", "lbf", "klbf"}));
    EXPECT_EQ(LengthUnitEntries(), (std::vector<std::string>{"mm", "cm", "m", "ft", "in"}));
    EXPECT_EQ(AreaUnitEntries(1)[1], "cm^2");
    EXPECT_EQ(AreaUnitEntries(0)[1], "cm²");
    EXPECT_EQ(TimeUnitEntries(), (std::vector<std::string>{"sec"}));
    // ListIndexOf gives -1 for a unit code that is not among the choices.
    EXPECT_EQ(ListIndexOf(5, kLengthUnitChoices), -1);  // "um" is not offered
    EXPECT_EQ(ListIndexOf(4, kLengthUnitChoices), 4);
}

// ---------------------------------------------------------------------------
// The line colour dialog

TEST(LineColors, ARowPerSlotShowsTheEntriesOfTheQuantities) {
    const std::tuple<int, int, int> cases[] = {
        // slot, quantity, entry
        {3, 1, 13}, {1, 2, 21}, {0, 0, 0}, {9, 3, 39}, {0, 3, 30}, {9, 0, 9},
    };
    for (const auto& [slot, quantity, entry] : cases) {
        // The label is numbered by slot first, while the entry is numbered by quantity first
        // (entry = 10 × quantity + slot). Slot 1, quantity 2 gives label 6 and entry 21.
        const int label = 4 * slot + quantity;
        EXPECT_EQ(CurveEntryOfLabel(label), entry) << slot << "," << quantity;
        EXPECT_EQ(LabelOfCurveEntry(entry), label);
    }
    // Both conversions answer -1 outside 0..39.
    EXPECT_EQ(CurveEntryOfLabel(40), -1);
    EXPECT_EQ(LabelOfCurveEntry(-1), -1);
}

TEST(LineColors, WidthBoxesAreKeptWithinTheirLimits) {
    struct Case {
        int box;
        const char* typed;
        const char* shown;
    };
    // Box 0 keeps widths in 1..5 and box 1 keeps them in 1..8. Halves round to even.
    const Case cases[] = {
        {0, "0", "1"}, {0, "-3", "1"}, {0, "x", "1"}, {0, "7", "5"},   {1, "12", "8"}, {1, "7", "7"},
        {0, "2.5", "2"}, {0, "3.5", "4"}, {1, "0", "1"}, {1, "1e6", "8"}, {0, "-1e6", "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(LineWidthText(c.typed, c.box), c.shown) << c.box << " " << c.typed;
}

TEST(LineColors, TheFormRoundTripsThroughTheSettings) {
    SettingsRecord s;
    // Each curve entry gets a distinct colour 1000 + e, so the test can tell which entry each
    // label shows.
    for (int e = 0; e < 40; ++e) s.Colors.Curve[static_cast<std::size_t>(e)] = 1000 + e;
    s.Colors.YieldLine = {11, 22};
    s.Colors.LineWidth[0] = 3;
    s.Colors.PrintWidth[0] = 6;
    LineColorForm f = LoadLineColorForm(s);
    EXPECT_EQ(f.label[13], 1013u);  // slot 3, displacement
    EXPECT_EQ(f.label[6], 1021u);   // slot 1, strength
    EXPECT_EQ(f.width, (std::array<std::string, 2>{"3", "6"}));
    // Label 6 is entry 21, so storing the form should write Curve[21] and leave the others alone.
    f.label[6] = 0x0000FF;
    f.yield[1] = 0x00FF00;
    // The stored widths go through the same rounding as the boxes, so "2.5" should come back as 2.
    f.width = {"2.5", "4"};
    StoreLineColorForm(f, s);
    EXPECT_EQ(s.Colors.Curve[21], 0x0000FF);
    EXPECT_EQ(s.Colors.Curve[13], 1013);
    EXPECT_EQ(s.Colors.YieldLine[1], 0x00FF00);
    EXPECT_EQ(s.Colors.LineWidth[0], 2);
    EXPECT_EQ(s.Colors.PrintWidth[0], 4);
    EXPECT_EQ(s.Colors.LineWidth[1], 1) << "only the first element is the dialog's";
}

}  // namespace
