// The panel's rules without the window: numbers, arrow movement, the
// sample-information limits and the specimen geometry.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "core/support_func.h"
#include "mainwindow/panel_geometry.h"
#include "mainwindow/panel_info.h"
#include "panel_fixture.h"

using namespace qirel;

namespace {

// A size row the operator typed all of.
constexpr std::array<bool, kSizeColumns> kAllTyped = {true, true, true, true, true, true};

}  // namespace

// ---- Numbers ------------------------------------------------------------------

TEST(PanelNumbers, FormatsByDecimalsAndGeneralFormWithout) {
    struct Case {
        double v;
        int decimals;
        const char* text;
    } cases[] = {
        {12.5, 1, "12.5"},  {12.5, 3, "12.500"}, {0.2, 0, "0"},        {-0.25, 1, "-0.3"},
        {12.5, -1, "12.5"}, {0.1 + 0.2, 6, "0.3"}, {100, 9, "100"},   {1e20, -1, "1E+20"},
        {0, 7, "0"},
        // Beyond the digits a double holds (a foreign file's sizes): the
        // general form whatever the decimals, not hundreds of digits.
        {999999999999999.0, 2, "999999999999999.00"}, {1e15, 2, "1E+15"}, {-2.701374057388858e272, 2, "-2.70137405738886E+272"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDecimals(c.v, c.decimals), c.text) << c.v << " " << c.decimals;
}

TEST(PanelNumbers, ReadsTheLeadingNumberOrNothing) {
    struct Case {
        const char* text;
        std::optional<double> v;
    } cases[] = {
        {"12abc", 12}, {" 3.5", 3.5}, {"-2", -2}, {".5", 0.5}, {"1 0", 10}, {"2e3x", 2000},
        {"abc", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt}, {"-.", std::nullopt},
        {"1e999", std::nullopt},  // too large for a number: not "0"
    };
    for (const Case& c : cases) EXPECT_EQ(ReadBoxNumber(c.text), c.v) << c.text;
    // The commits of the other boxes read an unreadable text as 0.
    EXPECT_EQ(BoxNumber("abc"), 0);
}

// ---- Arrow keys -----------------------------------------------------------------

namespace {

std::optional<int> Move(BoxGroup g, int from, ArrowKey key, std::set<int> unusable = {}, int rowsShown = 99) {
    const BoxGrid grid = GridOf(g);
    return ArrowTarget(grid, from, key,
                       [&](int k) { return !unusable.contains(k) && k / grid.columns < rowsShown; });
}

}  // namespace

TEST(PanelArrows, MoveWrapAndPassUnusableBoxes) {
    using enum ArrowKey;
    // One column: wrap both ways; the disabled extension window is passed.
    EXPECT_EQ(Move(BoxGroup::DataBuff, 9, Down), 0);
    EXPECT_EQ(Move(BoxGroup::DataBuff, 0, Up), 9);
    EXPECT_EQ(Move(BoxGroup::Filter, 1, Down, {2}), 3);
    EXPECT_EQ(Move(BoxGroup::Filter, 3, Up, {2}), 1);
    EXPECT_EQ(Move(BoxGroup::AnaBuff, 6, Down), 0);
    // Single sizes of a rod: only diameter, area and gauge length take part.
    EXPECT_EQ(Move(BoxGroup::Value, 2, Down, {0, 1, 3}), 4);
    EXPECT_EQ(Move(BoxGroup::Value, 5, Down, {0, 1, 3}), 2);
    // No Left or Right outside the two tables, nothing at all in the pass count.
    EXPECT_EQ(Move(BoxGroup::Buff, 1, Left), std::nullopt);
    EXPECT_EQ(Move(BoxGroup::CntBuff, 0, Down), std::nullopt);
    // No other usable box: the focus stays.
    EXPECT_EQ(Move(BoxGroup::Buff, 3, Down, {0, 1, 2, 4, 5}), std::nullopt);
}

TEST(PanelArrows, TablesMoveInsideRowsAndBetweenRowsOfOneColumn) {
    using enum ArrowKey;
    const std::set<int> rodRow0 = {0, 1, 3};
    // Lot table, rod: Right from a row's diameter stops at its area, then its
    // gauge length, then wraps to its diameter.
    EXPECT_EQ(Move(BoxGroup::ValLot, 2, Right, rodRow0), 4);
    EXPECT_EQ(Move(BoxGroup::ValLot, 4, Right, rodRow0), 5);
    EXPECT_EQ(Move(BoxGroup::ValLot, 5, Right, rodRow0), 2);
    EXPECT_EQ(Move(BoxGroup::ValLot, 2, Left, rodRow0), 5);
    // Up from the first row reaches the same column of the last row; Down
    // from the last row the first; rows hidden by the lot size are passed.
    EXPECT_EQ(Move(BoxGroup::ValLot, 3, Up), 57);
    EXPECT_EQ(Move(BoxGroup::ValLot, 57, Down), 3);
    EXPECT_EQ(Move(BoxGroup::ValLot, 3, Up, {}, 3), 15);
    EXPECT_EQ(Move(BoxGroup::ValLot, 15, Down, {}, 3), 3);
    EXPECT_EQ(Move(BoxGroup::ValLot, 0, Down, {}, 1), std::nullopt);
    // Step table: Up from step 1 to step 10, Right from the hold time to the speed.
    EXPECT_EQ(Move(BoxGroup::Hold0, 1, Up), 37);
    EXPECT_EQ(Move(BoxGroup::Hold0, 7, Right), 4);
    EXPECT_EQ(Move(BoxGroup::Hold0, 4, Left), 7);
    EXPECT_EQ(Move(BoxGroup::Hold0, 39, Down), 3);
}

// ---- Sample information -----------------------------------------------------------

using PanelInfo = PanelRecords;

TEST_F(PanelInfo, ValuesAndRemarkKeepOneByteLessThanTheirFields) {
    const std::string latin49(49, 'a');
    EXPECT_EQ(CommitInfoBox(1, Typed(latin49), folder()), latin49);
    EXPECT_EQ(CommitInfoBox(1, Typed(latin49 + "b"), folder()), latin49);

    std::string hangul30;
    for (int i = 0; i < 30; ++i) hangul30 += "가";
    std::string hangul24;
    for (int i = 0; i < 24; ++i) hangul24 += "가";
    EXPECT_EQ(CommitInfoBox(2, Typed(hangul30), folder()), hangul24);
    EXPECT_EQ(GetByteLength(tDataInfo().Value[2].clean()), 48);

    EXPECT_EQ(CommitInfoBox(kRemarkBox, Typed(std::string(500, 'r')), folder()), std::string(499, 'r'));
    EXPECT_EQ(CommitInfoBox(3, Typed("   "), folder()), "");
    EXPECT_EQ(CommitInfoBox(3, Typed("  x y  "), folder()), "x y");
}

TEST_F(PanelInfo, RemarkKeepsLineBreaksAsCrLfAndNeverHalfOfOne) {
    EXPECT_EQ(CommitInfoBox(kRemarkBox, Typed(" line 1\nline 2\n"), folder()), "line 1\nline 2\n");
    EXPECT_EQ(tDataInfo().Remark.clean(), "line 1\r\nline 2\r\n");
    // 498 letters and a line break: the cut falls between CR and LF.
    EXPECT_EQ(CommitInfoBox(kRemarkBox, Typed(std::string(498, 'r') + "\nz"), folder()), std::string(498, 'r'));
}

TEST_F(PanelInfo, ChangeFlagsAndTheFileDependOnTheLoadedSet) {
    // Nothing loaded: every leave writes "Datainfo.cfg", changed or not.
    EXPECT_EQ(Writes([&] { CommitInfoBox(4, Left(InfoBoxText(4)), folder()); }), Files{kDataInfoFileName});
    EXPECT_EQ(Writes([&] { CommitInfoBox(4, Typed("new"), folder()); }), Files{kDataInfoFileName});

    // A sample loaded: the flag of the field, and no file.
    aInfoChanged().fill(false);
    LoadOneSample();
    tDataInfo().Value[5].assign("Lot A");
    EXPECT_EQ(Writes([&] { CommitInfoBox(5, Typed("  Lot A "), folder()); }), Files{});
    EXPECT_FALSE(aInfoChanged()[kInfoValueFirst + 5]) << "blanks at the ends are no change";
    EXPECT_EQ(Writes([&] { CommitInfoBox(5, Typed("lot A"), folder()); }), Files{});
    EXPECT_TRUE(aInfoChanged()[kInfoValueFirst + 5]) << "case counts";
    CommitInfoBox(kRemarkBox, Typed("remark"), folder());
    EXPECT_TRUE(aInfoChanged()[kInfoRemark]);
    EXPECT_TRUE(IsInfoChanged());
}

// ---- Specimen geometry --------------------------------------------------------------

using PanelGeometry = PanelRecords;

TEST(PanelAreas, EachShapeAndTheTubeWithoutAWall) {
    const double circle = 3.14159265358979 * 25;
    EXPECT_EQ(ShapeArea(kShapeRectangle, 10, 2, 0, 0), 20);
    EXPECT_EQ(ShapeArea(kShapeRod, 0, 0, 10, 0), circle);
    EXPECT_EQ(ShapeArea(kShapeTube, 0, 0, 10, 0), circle) << "a tube with wall 0 is a rod";
    EXPECT_EQ(ShapeArea(kShapeTube, 0, 0, 10, 10), circle) << "a wall equal to the diameter too";
    EXPECT_DOUBLE_EQ(*ShapeArea(kShapeTube, 0, 0, 10, 1), 3.14159265358979 * (25 - 16));
    EXPECT_EQ(ShapeArea(kShapeOther, 10, 2, 10, 1), std::nullopt);
    EXPECT_EQ(ShapeArea(7, 10, 2, 10, 1), std::nullopt);
}

TEST_F(PanelGeometry, AreaGoesIntoTheDisplayAreaUnit) {
    tSettings().Units.Length = 0;  // mm
    tSettings().Units.Area = 1;    // cm²
    EXPECT_DOUBLE_EQ(AreaInDisplayUnit(20), 0.2);
    tSettings().Units.Length = 5;  // um has no square: the value stays
    EXPECT_EQ(AreaInDisplayUnit(20), 20);
}

TEST(PanelGeometryStates, BoxesByShape) {
    const BoxState on{}, off{false, false, BoxColor::Grey}, computed{true, true, BoxColor::LightYellow};
    struct Case {
        int shape;
        BoxState width, thickness, diameter, wall, area;
    } cases[] = {
        {0, on, on, off, off, computed}, {1, off, off, on, off, computed}, {2, off, off, on, on, computed},
        {3, off, off, off, off, on},     {9, off, off, off, off, computed},
    };
    for (const Case& c : cases) {
        const BoxState want[] = {c.width, c.thickness, c.diameter, c.wall, c.area, on};
        for (int col = 0; col < kSizeColumns; ++col)
            EXPECT_EQ(SizeBoxState(c.shape, col), want[col]) << "shape " << c.shape << " column " << col;
    }
    // The current lot row's boxes in use turn yellow, no others.
    EXPECT_EQ(LotBoxState(1, 4, 4, kSizeDiameter).color, BoxColor::Yellow);
    EXPECT_EQ(LotBoxState(1, 4, 4, kSizeGauge).color, BoxColor::Yellow);
    EXPECT_EQ(LotBoxState(1, 4, 4, kSizeWidth).color, BoxColor::Grey);
    EXPECT_EQ(LotBoxState(1, 4, 4, kSizeArea).color, BoxColor::LightYellow);
    EXPECT_EQ(LotBoxState(1, 4, 3, kSizeDiameter).color, BoxColor::Window);
    EXPECT_EQ(LotBoxState(1, 12, 4, kSizeDiameter).color, BoxColor::Window);
}

TEST_F(PanelGeometry, SingleSizeCommitStoresUnroundedAndTheAreaOfTheSizesAsStored) {
    tDataInfo().Shape = kShapeRectangle;
    tDataInfo().Thickness = 2.004;  // shown as 2.00
    const SizeTexts shown = {"0.00", "2.00", "0.00", "0.00", "0", "50.00"};
    SizeBoxes boxes{shown, {}};
    boxes.text[kSizeWidth] = "10.004";
    boxes.edited[kSizeWidth] = true;
    SizeCommit c;
    EXPECT_EQ(Writes([&] { c = CommitSizeBox(kSizeWidth, boxes, folder()); }), Files{kDataInfoFileName});
    EXPECT_EQ(c.shown, "10.00");
    EXPECT_EQ(tDataInfo().Width, 10.004);
    // The area of the sizes as typed and stored (not as the boxes round
    // them), in cm², shown with the Section column's decimals (more than the
    // area decimals 0).
    EXPECT_DOUBLE_EQ(tDataInfo().Area, 10.004 * 2.004 / 100);
    EXPECT_EQ(c.areaShown, "0.20");
    EXPECT_TRUE(aInfoChanged()[kInfoWidth]);
    EXPECT_TRUE(aInfoChanged()[kInfoArea]);

    // Left as the program showed them, the gauge length and the area store
    // nothing and set no flag; the file is written all the same.
    aInfoChanged().fill(false);
    tDataInfo().GaugeLength = 50.004;
    const double area = tDataInfo().Area;
    for (const int box : {kSizeGauge, kSizeArea}) {
        EXPECT_EQ(Writes([&] { c = CommitSizeBox(box, SizeBoxes{shown, {}}, folder()); }), Files{kDataInfoFileName});
        EXPECT_EQ(c.shown, shown[static_cast<std::size_t>(box)]);
        EXPECT_EQ(c.areaShown, std::nullopt);
    }
    EXPECT_EQ(tDataInfo().GaugeLength, 50.004);
    EXPECT_EQ(tDataInfo().Area, area);
    EXPECT_FALSE(IsInfoChanged());

    // Diameter and wall of a shape other than the rod use the tube rule.
    tDataInfo().Shape = kShapeTube;
    tSettings().Units.Area = 0;
    CommitSizeBox(kSizeWall, SizeBoxes{{"0", "0", "10", "0", "0", "0"}, kAllTyped}, folder());
    EXPECT_DOUBLE_EQ(tDataInfo().Area, 3.14159265358979 * 25);
}

TEST_F(PanelGeometry, SizesWhoseAreaOverflowsAreRefused) {
    tDataInfo().Shape = kShapeRectangle;
    tDataInfo().Width = 1e308;
    tDataInfo().Thickness = 3;
    tDataInfo().Area = 3e306;
    const SizeTexts shown = {"1E+308", "3.00", "0.00", "0.00", "3E+306", "0.00"};
    SizeBoxes boxes{shown, {}};
    boxes.text[kSizeThickness] = "1e308";
    boxes.edited[kSizeThickness] = true;
    SizeCommit c;
    EXPECT_EQ(Writes([&] { c = CommitSizeBox(kSizeThickness, boxes, folder()); }), Files{});
    EXPECT_EQ(c.shown, "3.00") << "the box gets its text back";
    EXPECT_TRUE(c.refused);
    EXPECT_EQ(c.areaShown, std::nullopt);
    EXPECT_EQ(tDataInfo().Thickness, 3);
    EXPECT_EQ(tDataInfo().Area, 3e306);
    EXPECT_FALSE(IsInfoChanged());

    // The lot table keeps singles: a size or an area a single cannot hold is
    // refused as well.
    tSettings().LotGeometry.Shape = kShapeRectangle;
    tSettings().LotGeometry.Row[0] = {};
    tSettings().LotGeometry.Row[0].Width = 1e30f;
    const SizeTexts lotShown = {"1E+30", "0.00", "0.00", "0.00", "0", "0.00"};
    for (const char* typed : {"1e39", "1e20"}) {  // a thickness beyond a single; an area beyond one
        SizeBoxes row{lotShown, {}};
        row.text[kSizeThickness] = typed;
        row.edited[kSizeThickness] = true;
        EXPECT_EQ(Writes([&] { c = CommitLotBox(kSizeThickness, row, folder()); }), Files{}) << typed;
        EXPECT_EQ(c.shown, "0.00") << typed;
        EXPECT_EQ(tSettings().LotGeometry.Row[0].Thickness, 0) << typed;
        EXPECT_EQ(tSettings().LotGeometry.Row[0].Area, 0) << typed;
    }
}

TEST_F(PanelGeometry, ShapeChoiceShowsTheAreaWithoutStoringIt) {
    tDataInfo().Area = 7;
    const SizeBoxes boxes{{"10", "2", "0", "0", "7", "0"}, kAllTyped};
    EXPECT_EQ(Writes([&] { EXPECT_EQ(SelectSampleShape(kShapeRectangle, boxes), "0.20"); }), Files{});
    EXPECT_EQ(tDataInfo().Area, 7);
    EXPECT_EQ(SelectSampleShape(kShapeOther, boxes), std::nullopt);
    EXPECT_EQ(tDataInfo().Shape, kShapeOther);
    EXPECT_FALSE(IsInfoChanged()) << "nothing loaded";

    // Loaded: the same shape as the first sample's sets nothing, another one
    // the shape and area flags.
    tDataInfo().Shape = kShapeRod;
    LoadOneSample();
    SelectSampleShape(kShapeRod, boxes);
    EXPECT_FALSE(IsInfoChanged());
    SelectSampleShape(kShapeTube, boxes);
    EXPECT_TRUE(aInfoChanged()[kInfoShape]);
    EXPECT_TRUE(aInfoChanged()[kInfoArea]);
}

TEST_F(PanelGeometry, LotShapeComputesEveryRowAndStoresSingles) {
    tSettings().Units.Length = 0;
    tSettings().Units.Area = 1;
    std::array<SizeBoxes, kLotRows> rows;
    for (auto& r : rows) {
        r.text = {"0", "0", "0", "0", "3", "0"};
        r.edited = kAllTyped;
    }
    rows[0].text = {"10.00", "2.00", "0", "0", "9", "0"};
    rows[7].text = {"0", "0", "10", "1", "9", "0"};  // a hidden row is computed too
    std::array<std::optional<std::string>, kLotRows> shown;
    EXPECT_EQ(Writes([&] { shown = SelectLotShape(kShapeRectangle, rows); }), Files{});
    EXPECT_EQ(std::bit_cast<std::uint32_t>(tSettings().LotGeometry.Row[0].Area), 0x3E4CCCCDu);  // 0.2f
    EXPECT_EQ(shown[0], "0.20");
    CurrentGraph().Decimals[kQtyArea] = 2;
    shown = SelectLotShape(kShapeTube, rows);
    EXPECT_EQ(shown[7], "0.283");  // three significant digits
    EXPECT_EQ(tSettings().LotGeometry.Shape, kShapeTube);
    // Shape 3 keeps the stored areas and shows none.
    tSettings().LotGeometry.Row[3].Area = 4.5f;
    shown = SelectLotShape(kShapeOther, rows);
    EXPECT_EQ(shown[3], std::nullopt);
    EXPECT_EQ(tSettings().LotGeometry.Row[3].Area, 4.5f);

    // A row whose boxes the operator did not edit gives the area of its
    // stored sizes, not of their rounded texts (10.13 × 2.00).
    tSettings().LotGeometry.Row[2].Width = 10.125f;
    tSettings().LotGeometry.Row[2].Thickness = 2;
    rows[2].text = {"10.13", "2.00", "0.00", "0.00", "0", "0.00"};
    rows[2].edited = {};
    shown = SelectLotShape(kShapeRectangle, rows);
    EXPECT_EQ(tSettings().LotGeometry.Row[2].Area, static_cast<float>(10.125 * 2 / 100));
    EXPECT_EQ(shown[2], "0.203");
}

TEST_F(PanelGeometry, LotCommitUsesTheLotShapeAndAlwaysWritesTheSettings) {
    tSettings().Units.Area = 0;
    tSettings().LotGeometry.Shape = kShapeTube;
    tDataInfo().Shape = kShapeRod;
    const SizeBoxes row{{"0", "0", "10", "0", "0", "25"}, kAllTyped};
    SizeCommit c;
    EXPECT_EQ(Writes([&] { c = CommitLotBox(6 * 2 + kSizeWall, row, folder()); }), Files{kSettingsFileName});
    EXPECT_FLOAT_EQ(tSettings().LotGeometry.Row[2].Area, static_cast<float>(3.14159265358979 * 25));
    EXPECT_EQ(c.areaShown, "78.54");
    EXPECT_FALSE(IsInfoChanged()) << "the lot table sets no change flags";
    EXPECT_EQ(Writes([&] { c = CommitLotBox(6 * 2 + kSizeGauge, row, folder()); }), Files{kSettingsFileName});
    EXPECT_EQ(c.shown, "25.00");
    EXPECT_EQ(Writes([&] { CommitLotBox(60, row, folder()); }), Files{});
    // Left as the program showed it: nothing stored, the file all the same.
    tSettings().LotGeometry.Row[2].GaugeLength = 25.004f;
    const SizeBoxes asShown{{"0", "0", "10", "0", "79", "25.00"}, {}};
    EXPECT_EQ(Writes([&] { c = CommitLotBox(6 * 2 + kSizeGauge, asShown, folder()); }), Files{kSettingsFileName});
    EXPECT_EQ(tSettings().LotGeometry.Row[2].GaugeLength, 25.004f);
}

TEST_F(PanelGeometry, LotModeTakesRowsUpToTheTenth) {
    tSettings().LotGeometry.Shape = kShapeRod;
    for (int r = 0; r < kLotRows; ++r) tSettings().LotGeometry.Row[static_cast<std::size_t>(r)].Diameter = 1.0f + r;
    tSettings().LotGeometry.Current = 8;
    EXPECT_EQ(TakeLotRowIntoInfo(), 9);
    EXPECT_EQ(tDataInfo().Diameter, 9);
    EXPECT_EQ(tDataInfo().Shape, kShapeRod);
    EXPECT_EQ(TakeLotRowIntoInfo(), 9);
    EXPECT_EQ(tDataInfo().Diameter, 10);
    EXPECT_EQ(TakeLotRowIntoInfo(), 9);
    EXPECT_EQ(tDataInfo().Diameter, 10);
    tSettings().LotGeometry.Current = 40;  // from a damaged file
    EXPECT_EQ(TakeLotRowIntoInfo(), 9);
}

TEST_F(PanelGeometry, ModeAndCurrentRowWriteTheSettingsAndIgnoreOtherIndexes) {
    EXPECT_EQ(Writes([&] { SelectGeometryMode(0, folder()); }), Files{kSettingsFileName});
    EXPECT_EQ(tSettings().LotGeometry.Mode, 0);
    EXPECT_EQ(Writes([&] { SelectLotRow(4, folder()); }), Files{kSettingsFileName});
    EXPECT_EQ(tSettings().LotGeometry.Current, 4);
    EXPECT_EQ(Writes([&] { SelectLotRow(10, folder()); SelectGeometryMode(2, folder()); }), Files{});
    EXPECT_EQ(tSettings().LotGeometry.Current, 4);
}
