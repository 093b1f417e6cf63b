/*
 * Tests the lookups that turn a result item number into a name, code, title, unit, display format
 * or value, and the conversion of result points between stored and display units. Before each test
 * the fixture resets the installation, clears the loaded samples and applies default settings in a
 * temporary folder, so every test starts from defaults with no sample loaded. LoadSampleOfKind
 * puts a sample in slot 0, and the kind of that sample then decides titles and units in place of
 * tSettings().TestKind, though not formats. Item numbers, kinds, languages and unit codes outside
 * their tables give empty strings, zeros or default decimals.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/password.h"
#include "core/result_items.h"
#include "core/result_record.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "support/temp_dir.h"

using namespace qirel;

namespace {

// Default settings in English with no loaded sample.
class ResultItems : public ::testing::Test {
protected:
    // The settings and loaded samples are globals shared by every test, so they are reset here; a
    // sample left in LoadedSamples would otherwise decide titles and units instead of
    // tSettings().TestKind.
    void SetUp() override {
        tInstallation() = {};
        LoadedSamples().Clear();
        SetSettingsDefaults(dir.path());
    }
    // Cleared again so that a sample loaded by one test does not reach a later one.
    void TearDown() override { LoadedSamples().Clear(); }

    // A loaded sample of the given kind in slot 0.
    int LoadSampleOfKind(std::int16_t kind) {
        // Add returns the slot index. After Clear the first slot must be 0, and the checks below
        // pass that slot to aSampleInfo, aSampleCurve and GetItemValue.
        int slot = LoadedSamples().Add("S1.dat");
        EXPECT_EQ(slot, 0);
        aSampleInfo(static_cast<std::size_t>(slot)).TestKind = kind;
        return slot;
    }
    // Constructed with the fixture, before SetUp, so SetSettingsDefaults always has a folder.
    TempDir dir;
};

}  // namespace

TEST_F(ResultItems, TestKindNames) {
    const struct {
        int kind, language;
        const char* name;
    } cases[] = {
        {2, 0, "굴곡시험(4점)"}, {2, 1, "Bending(4point)"}, {0, 0, "인장시험"}, {6, 1, "Step Test"},
        {5, 2, "Peel Test"},  // any language but 0 is English
        {7, 0, ""},           {7, 1, ""},                 {-1, 1, ""},
    };
    // Any language other than 0 gives the English name, but kinds outside the table (7, -1) give
    // an empty name in either language.
    for (const auto& c : cases) EXPECT_EQ(GetTestKindName(c.kind, c.language), c.name) << c.kind << "/" << c.language;
    tSettings().Language = 0;
    // Without a language argument, the language comes from tSettings().Language.
    EXPECT_EQ(GetTestKindName(4), "인열시험");
}

TEST_F(ResultItems, DefaultNamesAndCodes) {
    const struct {
        int language, kind, item;
        const char* name;
    } names[] = {
        {0, 5, 14, "접착강도"},   {1, 5, 14, "Max Strength"}, {0, 6, 24, "탄성율"},   {0, 0, 0, " 사각폭 "},
        {0, 3, 4, " 단면적 "},    {0, 2, 25, "굽힘영계수"},  {0, 3, 14, "굽힘강도"}, {0, 4, 25, "영계수"},
        {0, 9, 14, "최대강도"},   {0, 1, 24, "압축탄성율"},  {1, 0, 25, "Young's Modulus"},
        {1, 0, 22, "Retract ratio"}, {0, 0, 34, "신율"},
        {2, 0, 0, ""},            {-1, 0, 0, ""},            {0, 0, 35, ""},         {1, 0, -1, ""},
    };
    // Unlike GetTestKindName, languages 2 and -1 give empty names here. The Korean names of items
    // 0 and 4 keep their padding spaces, which GetItemTitle trims.
    for (const auto& c : names)
        EXPECT_EQ(GetDefaultItemName(c.language, c.kind, c.item), c.name) << c.language << "/" << c.kind << "/" << c.item;

    const struct {
        int item;
        const char* code;
    } codes[] = {{2, "CYRCLE"}, {3, "C.THICK"}, {19, "B.S"}, {23, "B.S"}, {25, "Young's Modulus"},
                 {31, "Chk.Ave Stress"}, {32, ""}, {34, ""}, {40, ""}, {-1, ""}};
    // Codes stop after item 31, and items 19 and 23 share "B.S".
    for (const auto& c : codes) EXPECT_EQ(GetItemCode(c.item), c.code) << c.item;
}

TEST_F(ResultItems, TitlesComeFromTheNameTableOfTheShownKind) {
    // Elongation titles append the elongation point and a percent sign, with one decimal by
    // default: item 33 gives "Elong 200.0 %".
    EXPECT_EQ(GetItemTitle(33), "Elong 200.0 %");
    EXPECT_EQ(GetItemTitle(0), "Width");
    tSettings().Language = 0;
    tSettings().TestKind = 1;
    EXPECT_EQ(GetItemTitle(14), "압축강도");
    EXPECT_EQ(GetItemTitle(0), "사각폭");  // shown trimmed
    EXPECT_EQ(GetItemTitle(32), "신율 100.0 %");

    // Graph[1] belongs to kind 1, and its Decimals[3] sets the decimals of the elongation point:
    // with 0, the point 250.5 shows as 251.
    tSettings().Graph[1].Decimals[3] = 0;
    tSettings().ElongPoint[2] = 250.5;
    EXPECT_EQ(GetItemTitle(34), "신율 251 %");
    tSettings().Graph[1].Decimals[3] = 12;  // not a count of decimals: the default 1
    EXPECT_EQ(GetItemTitle(34), "신율 250.5 %");

    // A name stored in SpecNames for item 14, kind 1 and language 0 replaces the default name, and
    // it is trimmed when shown.
    tSettings().SpecNames.Cell(14, 1, 0).assign("  강도 ");
    EXPECT_EQ(GetItemTitle(14), "강도");

    // A loaded sample of kind 5 overrides TestKind 1, so item 14 takes the peel name.
    LoadSampleOfKind(5);  // loaded sample 0 decides while samples are loaded
    EXPECT_EQ(GetItemTitle(14), "접착강도");
    tSettings().Language = 2;  // not Korean: the English names
    EXPECT_EQ(GetItemTitle(14), "Max Strength");
    EXPECT_EQ(GetItemTitle(35), "");
    EXPECT_EQ(GetItemTitle(100), "");
}

TEST_F(ResultItems, UnitsInTheDisplayUnits) {
    tSettings().Units.Load = 1;    // kgf
    tSettings().Units.Stress = 5;  // kgf/mm²
    const struct {
        int item;
        const char* unit;
    } cases[] = {
        {0, "mm"},  {4, "cm^2"}, {5, "mm"},        {6, "mm/min"}, {7, "kgf"},   {9, "kgf/mm^2"}, {10, "%"},
        {11, "sec"}, {22, "%"},  {25, "kgf/mm^2"}, {26, "kgf"},   {29, "kgf*mm"}, {30, "kgf"}, {34, "kgf/mm^2"},
        {35, ""},   {-1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GetItemUnit(c.item), c.unit) << c.item;

    // Items 26 and 29 take their units from the axes of Graph[0]. Item 26 uses the Y quantity's
    // unit, and item 29 joins the Y unit and the X unit with "*"; quantity 9 has no unit on either
    // axis, which leaves only "*".
    GraphSetup& g = tSettings().Graph[0];
    const struct {
        int y, x;
        const char* unit26;
        const char* unit29;
    } axes[] = {
        {2, 4, "kgf/mm^2", "kgf/mm^2*sec"}, {3, 1, "%", "%*mm"}, {1, 3, "mm", "mm*%"},
        {4, 0, "", "*kgf"},  // time has no unit as the Y of the interval items
        {9, 9, "", "*"},
    };
    for (const auto& a : axes) {
        g.YQuantity[0] = a.y;
        g.XQuantity = a.x;
        EXPECT_EQ(GetItemUnit(26), a.unit26) << a.y;
        EXPECT_EQ(GetItemUnit(29), a.unit29) << a.y << "*" << a.x;
    }

    // With an unknown length code, length units go empty and speed keeps only "/min".
    tSettings().Units.Length = 17;  // not a length code
    EXPECT_EQ(GetItemUnit(0), "");
    EXPECT_EQ(GetItemUnit(6), "/min");
}

TEST_F(ResultItems, StressItemsOfTearAndPeelAreForcePerLength) {
    tSettings().Units.Load = 1;
    tSettings().Units.Stress = 5;
    // For kinds 4 and 5 every stress item shows force per length, while the load (item 7) stays in
    // kgf.
    for (int kind : {4, 5}) {
        tSettings().TestKind = static_cast<std::int16_t>(kind);
        for (int item : {9, 14, 19, 23, 24, 25, 31, 32, 33, 34}) EXPECT_EQ(GetItemUnit(item), "kgf/mm") << kind << "/" << item;
        EXPECT_EQ(GetItemUnit(7), "kgf");
    }
    // The first loaded sample's kind decides.
    tSettings().TestKind = 4;
    // A loaded sample of kind 0 overrides TestKind 4, so strength is per area again.
    LoadSampleOfKind(0);
    EXPECT_EQ(GetItemUnit(14), "kgf/mm^2");
}

TEST_F(ResultItems, FormatsByTheCurrentKindsDecimals) {
    const struct {
        int item;
        const char* format;
    } cases[] = {
        {0, "#0.00"}, {4, "#0.00"}, {6, "#0.00"},  {7, "#0.0"},  {9, "#0.0"},  {10, "#0.0"}, {11, "#0.00"},
        {12, "#0.0"}, {22, "#0.0"}, {26, "#0.0"},  {29, "#0.0"}, {34, "#0.0"}, {40, "#0.0"}, {-1, "#0.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(GetItemFormat(c.item), c.format) << c.item;

    GraphSetup& g = tSettings().Graph[3];
    // With kind 3 the decimals come from Graph[3]. The area (item 4) uses Decimals[1]=3 and not
    // Decimals[5], and item 9 uses Decimals[2]=4.
    tSettings().TestKind = 3;
    g.Decimals = {0, 3, 4, 5, 0, 2, 0, 0, 0, 0};
    EXPECT_EQ(GetItemFormat(4), "#0.000");  // the area decimals are not used
    EXPECT_EQ(GetItemFormat(9), "#0.0000");
    // Item 28 follows the decimals of the Y quantity: Y 3 reads Decimals[3]=5, while Y 4 gives no
    // format.
    g.YQuantity[0] = 3;
    EXPECT_EQ(GetItemFormat(28), "#0.00000");
    g.YQuantity[0] = 4;
    EXPECT_EQ(GetItemFormat(28), "");
    g.Decimals[1] = 6;  // out of range: the default 2
    EXPECT_EQ(GetItemFormat(5), "#0.00");
    // Unlike titles and units, formats stay with tSettings().TestKind even when a loaded sample
    // has another kind.
    LoadSampleOfKind(0);  // formats keep the settings' kind
    EXPECT_EQ(GetItemFormat(9), "#0.0000");
}

// A section area shows at least the Section column's decimals (or the area
// decimals where more), and its first three significant digits: never 0
// where it is not.
TEST_F(ResultItems, SectionAreasShowTheDigitsTheyNeed) {
    GraphSetup& g = tSettings().Graph[0];
    const struct {
        int dispDecimals, areaDecimals;
        double area;
        const char* shown;
    } cases[] = {
        {2, 0, 0.4, "0.40"},      // 12.5 × 3.2 mm in cm²
        {2, 0, 0.6, "0.60"},      // 15 × 4 mm
        {2, 3, 0.4, "0.400"},     // the area decimals where they are more
        {0, 0, 20, "20"},
        {2, 0, 0.001, "0.001"},   // 1 × 0.1 mm in cm²
        {2, 0, 0.0025, "0.0025"},  // a 5 × 0.05 mm film in cm²
        {2, 0, 0.0019634954084936207, "0.00196"},  // a 0.5 mm rod in cm²
        {2, 0, 0.064, "0.064"},
        {2, 0, 0.0009999, "0.001"},
        {0, 0, 1.23456, "1.23"},
        {0, 0, 123.456, "123"},
        {2, 0, -0.0025, "-0.0025"},
        {2, 0, 0.0000412, "0.0000412"},
        {2, 0, 2.5e-7, "0.00000025"},
        {2, 0, 1e-12, "1E-12"},
        {2, 0, 0, "0.00"},
        {2, 0, 2e15, "2E+15"},
        {6, 9, 0.4, "0.40"},      // stored decimals out of range: their defaults
    };
    // Decimals[1] and Decimals[5] of Graph[0] are set on every case, so no case inherits the
    // previous one. For example, 0.0025 with 2 decimals would show as "0.00", so digits are added
    // until it reads "0.0025". 0.0009999 rounded to three significant digits becomes "0.001", and
    // 1e-12 switches to exponent form.
    for (const auto& c : cases) {
        g.Decimals[1] = static_cast<std::int16_t>(c.dispDecimals);
        g.Decimals[5] = static_cast<std::int16_t>(c.areaDecimals);
        EXPECT_EQ(FormatSectionArea(c.area), c.shown) << c.area;
    }
}

namespace {

// Each size has its own value, so a wrong item number shows up as a wrong value.
DataInfoRecord SampleInfo() {
    DataInfoRecord info;
    info.Width = 1.5;
    info.Thickness = 2.5;
    info.Diameter = 3.5;
    info.Wall = 4.5;
    info.Area = 5.5;
    info.GaugeLength = 50;
    info.Speed = 6.5;
    return info;
}

// Point k is 0 for the yield, 1 for the maximum and 2 for the break. Point k holds 100+k, 200+k
// and so on, and each scalar field holds its own item number.
ResultRecord SampleResults() {
    ResultRecord r;
    for (int k = 0; k < 5; ++k) {
        r.Load[k] = 100 + k;
        r.Disp[k] = 200 + k;
        r.Strength[k] = 300 + k;
        r.Elong[k] = 400 + k;
        r.Time[k] = 500 + k;
    }
    r.ReductionOfArea = 22;
    r.BendingStrength = 23;
    r.Modulus = 24;
    r.YoungModulus = 25;
    r.IntervalMax = 26;
    r.IntervalMin = 27;
    r.IntervalAvg = 28;
    r.IntervalArea = 29;
    r.CheckAvgLoad = 30;
    r.CheckAvgStrength = 31;
    r.StrengthAtElong = {32, 33, 34};
    return r;
}

}  // namespace

TEST_F(ResultItems, RecordValues) {
    const DataInfoRecord info = SampleInfo();
    const ResultRecord res = SampleResults();
    const double expected[35] = {1.5, 2.5, 3.5, 4.5, 5.5, 50,  6.5,                      // sizes, speed
                                 100, 200, 300, 400, 500,                                // yield
                                 101, 201, 301, 401, 501,                                // maximum
                                 102, 202, 302, 402, 502,                                // break
                                 22,  23,  24,  25,  26,  27,  28, 29, 30, 31, 32, 33, 34};
    // Items 0–6 read the information, 7–21 read the load, displacement, strength, elongation and
    // time of points 0–2, and 22–34 read the scalar fields. Item 35 and item -1 give 0.
    for (int item = 0; item < 35; ++item) EXPECT_EQ(GetRecordItemValue(info, res, item), expected[item]) << item;
    EXPECT_EQ(GetRecordItemValue(info, res, 35), 0);
    EXPECT_EQ(GetRecordItemValue(info, res, -1), 0);
}

TEST_F(ResultItems, SampleValuesReadTheCurveAtTheRecordsIndexes) {
    const int slot = LoadSampleOfKind(0);
    SampleCurve& curve = aSampleCurve(static_cast<std::size_t>(slot));
    for (int i = 0; i < 6; ++i) curve.Shown.push_back({1000.0 + i, 2000.0 + i, 3000.0 + i, 4000.0 + i, 5000.0 + i});
    curve.Count = 6;
    const DataInfoRecord info = SampleInfo();
    ResultRecord res = SampleResults();
    res.YieldIndex = 1;
    res.MaxIndex = 3;
    res.BreakIndex = 4;

    const struct {
        int item;
        double value;
    } cases[] = {
        {0, 1.5},     {6, 6.5},                                                          // information
        {7, 1001},    {8, 2001},    {9, 3001},   {10, 4001}, {11, 5001},                // yield point
        {12, 101},    {13, 2003},   {14, 301},   {15, 4003}, {16, 5003},                // maximum
        {17, 1004},   {18, 2004},   {19, 3004},  {20, 402},  {21, 5004},                // break
        {22, 22},     {34, 34},     {35, 0},
    };
    // Most point items read the curve's Shown point at the record's index. For example, item 13 is
    // Shown[3].Disp, which is 2003. Items 12, 14 and 20 keep the record's own values.
    for (const auto& c : cases) EXPECT_EQ(GetItemValue(slot, info, res, c.item), c.value) << c.item;

    // Relative to the zero point when the sample's zero shift is on.
    aSampleResult(static_cast<std::size_t>(slot)).ZeroShift = -1;
    aSampleResult(static_cast<std::size_t>(slot)).ZeroIndex = 1;
    EXPECT_EQ(GetItemValue(slot, info, res, 13), 2);
    // An index outside the curve reads zeros; the record's own values stay.
    res.BreakIndex = 60;
    EXPECT_EQ(GetItemValue(slot, info, res, 17), 0);
    EXPECT_EQ(GetItemValue(slot, info, res, 20), 402);
    EXPECT_EQ(GetItemValue(5, info, res, 7), 0);  // no such slot
}

// Display units are N, mm, s and MPa; the information stores kgf, cm, min and MPa. Going to
// display, 1 kgf becomes 9.806614 N, 2 cm becomes 20 mm and 1.5 min becomes 90 s, while strength
// and elongation stay as they are. Only points 0–3 are converted.
TEST_F(ResultItems, ResultPointsBetweenStoredAndDisplayUnits) {
    tSettings().Units.Load = 3;    // N
    tSettings().Units.Length = 0;  // mm
    tSettings().Units.Time = 0;    // sec
    tSettings().Units.Stress = 15;  // MPa
    DataInfoRecord info = SampleInfo();
    info.LoadUnit = 1;     // kgf
    info.LengthUnit = 1;   // cm
    info.TimeUnit = 1;     // min
    info.StressUnit = 15;  // MPa
    info.GaugeLength = 50;

    ResultRecord res;
    for (int k = 0; k < 5; ++k) {
        res.Load[k] = 1;
        res.Disp[k] = 2;
        res.Strength[k] = 7;
        res.Elong[k] = 9;
        res.Time[k] = 1.5;
    }
    ConvertResultToDisplay(info, res);
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(res.Load[k], 9.806614) << k;
        EXPECT_DOUBLE_EQ(res.Disp[k], 20) << k;
        EXPECT_DOUBLE_EQ(res.Time[k], 90) << k;
        EXPECT_EQ(res.Strength[k], 7) << k;
        EXPECT_EQ(res.Elong[k], 9) << k;
    }
    EXPECT_EQ(res.Load[4], 1);  // point 4 is not used
    EXPECT_EQ(res.Time[4], 1.5);

    // Going back to stored units, elongation is recomputed from the stored displacement and the
    // gauge length instead of keeping 9.
    ConvertResultToStored(info, res);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(res.Load[k], 1, 1e-6) << k;
        EXPECT_DOUBLE_EQ(res.Disp[k], 2) << k;
        EXPECT_DOUBLE_EQ(res.Elong[k], 4) << k;  // 100 × 2 / 50
        EXPECT_DOUBLE_EQ(res.Time[k], 1.5) << k;
        EXPECT_EQ(res.Strength[k], 7) << k;
    }
    EXPECT_EQ(res.Elong[4], 9);

    // A gauge length of 0 gives an elongation of 0 instead of a division by zero.
    info.GaugeLength = 0;
    ConvertResultToStored(info, res);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(res.Elong[k], 0) << k;
}

TEST_F(ResultItems, StoredStrengthOfTearIsPerLengthAndBadTimeCodesKeepTheTime) {
    tSettings().Units.Stress = 5;  // kgf/mm in a tear test
    DataInfoRecord info = SampleInfo();
    info.TestKind = 4;
    info.StressUnit = 6;  // kgf/cm
    info.TimeUnit = 9;    // not a time code
    info.LengthUnit = 0;
    ResultRecord res;
    res.Strength[1] = 2;
    res.Time[1] = 33;
    // The tear strength converts from kgf/mm to the stored kgf/cm (2 → 20). The unknown time code
    // 9 leaves the time unchanged in both directions.
    ConvertResultToStored(info, res);
    EXPECT_DOUBLE_EQ(res.Strength[1], 20);
    EXPECT_EQ(res.Time[1], 33);
    ConvertResultToDisplay(info, res);
    EXPECT_EQ(res.Time[1], 33);
}
