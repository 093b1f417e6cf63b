// The loaded set: point access, file stems, the text-export reader and the
// per-slot file format.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "core/codepage.h"
#include "core/data_file.h"
#include "sample_test_support.h"
#include "support/raw_numbers.h"

using namespace qirel;
using namespace qirel::sampletest;

namespace {


class LoadedSamplesTest : public SampleTest {
protected:
    void SetUp() override {
        SampleTest::SetUp();
        DisplayKgfMm();
        tDataInfo() = InfoKgfMm();
    }
    // A slot holding `n` points with load i and displacement 2i, straight from memory.
    int SlotWithPoints(int n) {
        const int slot = LoadedSamples().Add(file("mem.dat"));
        aSampleInfo(slot) = InfoKgfMm();
        SampleCurve& c = aSampleCurve(slot);
        for (int i = 0; i < n; ++i) c.Stored.push_back({static_cast<double>(i), 2.0 * i, 0, 0, 0.5 * i});
        c.Count = n;
        RebuildDisplayCurve(slot);
        return slot;
    }
    // Reads a text export given as its lines into a new slot; `read` is
    // whether it is expected to be read.
    int ReadText(const std::string& content, bool read = true) {
        const std::string path = file("t" + std::to_string(nSampleCount()) + ".csv");
        WriteBytes(path, content);
        const int slot = LoadedSamples().Add(path);
        EXPECT_EQ(ReadIntoSlot(path, slot), read) << content;
        return slot;
    }
};

}  // namespace

TEST_F(LoadedSamplesTest, PointAccessWithZeroShiftAndBounds) {
    tSettings().TailCut = 1;
    const int slot = SlotWithPoints(30);
    EXPECT_EQ(GetUsablePointCount(slot), 29);
    EXPECT_EQ(GetSamplePoint(slot, 12).Load, 12);
    EXPECT_EQ(GetSamplePoint(slot, -1), CurvePoint{});
    EXPECT_EQ(GetSamplePoint(slot, 30), CurvePoint{});
    EXPECT_EQ(GetSamplePoint(slot + 1, 0), CurvePoint{});
    EXPECT_EQ(GetSamplePoint(-1, 0), CurvePoint{});
    EXPECT_EQ(GetUsablePointCount(slot + 1), 0);

    aSampleResult(slot).ZeroShift = -1;
    aSampleResult(slot).ZeroIndex = 10;
    EXPECT_EQ(GetSamplePoint(slot, 10), CurvePoint{});
    const CurvePoint p = GetSamplePoint(slot, 15);
    EXPECT_EQ(p.Load, 5);
    EXPECT_EQ(p.Disp, 10);
    EXPECT_EQ(p.Time, 2.5);
    EXPECT_EQ(GetUsablePointCount(slot), 30 - 1 - 10);
    aSampleResult(slot).ZeroIndex = 500;  // a zero point outside the curve reads as zeros
    EXPECT_EQ(GetSamplePoint(slot, 15), CurvePoint{});
    EXPECT_EQ(GetUsablePointCount(slot), 0);

    const int empty = SlotWithPoints(0);
    EXPECT_EQ(GetUsablePointCount(empty), 0);
}

TEST_F(LoadedSamplesTest, DisplayAndStoredConversionsAreInverse) {
    const int slot = SlotWithPoints(1);
    aSampleInfo(slot).LoadUnit = 3;    // stored in N
    aSampleInfo(slot).LengthUnit = 1;  // and cm
    const CurvePoint stored{10, 2, 0, 0, 4};
    const CurvePoint shown = ConvertPointToDisplay(slot, stored);
    EXPECT_DOUBLE_EQ(shown.Load, 1.01972);
    EXPECT_DOUBLE_EQ(shown.Disp, 20);
    EXPECT_DOUBLE_EQ(shown.Strength, 1.01972 / 20);
    EXPECT_DOUBLE_EQ(shown.Elong, 40);
    CurvePoint back = shown;
    ConvertPointToStored(slot, back);
    EXPECT_NEAR(back.Load, 10, 1e-6);
    EXPECT_DOUBLE_EQ(back.Disp, 2);
    EXPECT_EQ(back.Time, 4);
    EXPECT_EQ(back.Strength, shown.Strength);  // left as it is
    EXPECT_EQ(ConvertPointToDisplay(slot + 5, stored), CurvePoint{});
}

TEST(FileStem, DropsFolderAndDataExtensionsOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Data\\Noname_001.DAT", "Noname_001"},
        {"/home/lab/data/Noname_001.dat", "Noname_001"},
        {"a.b.csv", "a.b.csv"},
        {"lot.Lot", "lot"},
        {"x.mtd", "x"},
        {"plain", "plain"},
        {"/data/", ""},
    };
    for (const auto& [path, stem] : cases) EXPECT_EQ(GetFileStem(path), stem) << path;
}

// Samples of one name from different folders are shown after as many of
// their folders as tell them all apart; any other keeps its stem.
TEST(SampleLabels, ShowEnoughOfTheFolderToTellSamplesOfOneNameApart) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"names of their own", {"/lab/a.dat", "/lab/b.dat", "/other/c.csv"}, {"a", "b", "c.csv"}},
        {"one name from two folders",
         {"/data/lab1/same.dat", "/data/lab2/same.dat", "/data/lab1/other.dat"},
         {"lab1/same", "lab2/same", "other"}},
        {"the innermost folders alike",
         {"/x/run/same.dat", "/y/run/same.DAT", "/z/old/same.dat"},
         {"x/run/same", "y/run/same", "z/old/same"}},
        {"one of them in no folder", {"same.dat", "/lab/same.dat"}, {"same", "lab/same"}},
        // On this system a "\\" is part of a file's name: the label keeps it.
        {"names holding a backslash", {"/lab/back\\slash.dat", "/lab/slash.dat", "/lab/a\\b\\c.dat"},
         {"back\\slash", "slash", "a\\b\\c"}},
        {"one such name from two folders", {"/x/a\\same.dat", "/y/a\\same.dat"}, {"x/a\\same", "y/a\\same"}},
        {"told apart only by the spelling of the extension", {"/lab/same.dat", "/lab/same.DAT"},
         {"/lab/same.dat", "/lab/same.DAT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedSampleSet set;
        for (const std::string& f : c.files) set.Add(f, kFormatBinary);
        std::vector<std::string> labels;
        for (int slot = 0; slot < set.Count(); ++slot) labels.push_back(SampleLabel(set, slot));
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(SampleLabel(set, set.Count()), "");
        // The whole set at once gives the same labels.
        EXPECT_EQ(SampleLabels(set), c.labels);
    }
}

TEST_F(LoadedSamplesTest, TextExportFixtureReadsAsASample) {
    tSettings().Language = 0;
    tDataInfo().TestKind = 3;
    const std::string path = (kFixtures / "export_korean.csv").string();
    const int slot = LoadedSamples().Add(path);
    ASSERT_EQ(LoadedSamples()[slot].Format, kFormatText);
    ASSERT_TRUE(ReadIntoSlot(path, slot));
    const DataInfoRecord& info = aSampleInfo(slot);
    EXPECT_EQ(info.TestKind, 0);  // "인장시험"
    EXPECT_EQ(info.LoadUnit, 1);
    EXPECT_EQ(info.LengthUnit, 0);
    EXPECT_EQ(info.StressUnit, 5);  // "kgf/mm²" in Korean spelling
    EXPECT_EQ(info.TimeUnit, 0);
    EXPECT_EQ(info.Area, 20);  // the rest of the header is the current test information
    const SampleCurve& c = aSampleCurve(slot);
    ASSERT_EQ(c.Count, 5);
    const std::vector<CurvePoint> stored = {
        {0, 0, 0, 0, 0}, {5, 0.1, 0, 0, 0.5}, {10, 0.2, 0, 0, 1}, {20, 0.3, 0, 0, 1.5}, {12.5, 0.4, 0, 0, 2}};
    EXPECT_EQ(c.StoredPoints(), stored);
    EXPECT_DOUBLE_EQ(c.Shown[3].Strength, 1.0);
    EXPECT_DOUBLE_EQ(c.Shown[4].Elong, 0.8);
    // Its own indices, not those of another sample.
    const ResultRecord& r = aSampleResult(slot);
    EXPECT_EQ(r.MaxIndex, 3);
    EXPECT_EQ(r.BreakIndex, 3);
    EXPECT_EQ(r.LastIndex, 4);
    EXPECT_EQ(info.CutEnd, 4);
}

TEST_F(LoadedSamplesTest, TextExportInUtf8ReadsAsInCodePage949) {
    tSettings().Language = 0;
    tDataInfo().TestKind = 3;
    const auto cp949 = ReadWholeFile(kFixtures / "export_korean.csv");
    ASSERT_TRUE(cp949);
    const std::string original(cp949->begin(), cp949->end());
    const int reference = ReadText(original);
    const std::string utf8 = FromCp949(original);
    ASSERT_NE(utf8, original);
    // As other tools write it: UTF-8, with or without a byte-order mark.
    for (const std::string& text : {utf8, "\xEF\xBB\xBF" + utf8}) {
        const int s = ReadText(text);
        EXPECT_EQ(aSampleInfo(s).TestKind, 0);
        EXPECT_EQ(aSampleInfo(s).LoadUnit, aSampleInfo(reference).LoadUnit);
        EXPECT_EQ(aSampleInfo(s).LengthUnit, aSampleInfo(reference).LengthUnit);
        EXPECT_EQ(aSampleInfo(s).StressUnit, 5);  // "kgf/mm²"
        EXPECT_EQ(aSampleInfo(s).TimeUnit, aSampleInfo(reference).TimeUnit);
        EXPECT_EQ(aSampleCurve(s).StoredPoints(), aSampleCurve(reference).StoredPoints());
    }
    // Point lines that are no UTF-8 do not make the header code page 949.
    const int s = ReadText(utf8 + "6,\xC0\xCE\r\n");
    EXPECT_EQ(aSampleInfo(s).TestKind, 0);
    EXPECT_EQ(aSampleCurve(s).Count, 6);
}

TEST_F(LoadedSamplesTest, TextExportLineRules) {
    tDataInfo().TestKind = 3;
    tResult().MaxIndex = 77;  // the current test's results never reach a text sample

    // The test kind is matched in either language, whatever the current one,
    // without regard to case; a name of neither leaves the kind to the
    // opening (NamedTestKind tells it none).
    tSettings().Language = 0;
    int s = ReadText("Tension\r\nLoad\r\nkgf\r\n1\r\n");
    EXPECT_EQ(aSampleInfo(s).TestKind, 0);
    s = ReadText("Zugversuch\r\nLoad\r\nkgf\r\n1\r\n");
    EXPECT_EQ(aSampleInfo(s).TestKind, 3);
    EXPECT_EQ(NamedTestKind(aSampleFile(s), kFormatText, 0), -1);
    tSettings().Language = 1;
    s = ReadText(ToCp949("압축시험") + "\r\nLoad\r\nkgf\r\n1\r\n");
    EXPECT_EQ(aSampleInfo(s).TestKind, 1);
    EXPECT_EQ(NamedTestKind(aSampleFile(s), kFormatText, 1), 1);
    s = ReadText("PEEL TEST\r\nLoad\r\nkgf\r\n1\r\n");
    EXPECT_EQ(aSampleInfo(s).TestKind, 5);
    EXPECT_EQ(aSampleResult(s).MaxIndex, 0);

    // Column titles are exact: "load" is no load column.
    s = ReadText("Tension\r\nload,Disp\r\nkgf,mm\r\n5,1\r\n");
    EXPECT_EQ(aSampleCurve(s).StoredPoint(0).Load, 0);
    EXPECT_EQ(aSampleCurve(s).StoredPoint(0).Disp, 1);

    // Units: blanks and case do not matter; the strength label is known in
    // either language's spelling.
    s = ReadText("Tension\r\nLoad,Disp,Strength,Time\r\n KGF ,CM,kgf/mm^2,min\r\n1,2,3,4\r\n");
    EXPECT_EQ(aSampleInfo(s).LoadUnit, 1);
    EXPECT_EQ(aSampleInfo(s).LengthUnit, 1);
    EXPECT_EQ(aSampleInfo(s).StressUnit, 5);
    EXPECT_EQ(aSampleInfo(s).TimeUnit, 1);
    tSettings().Language = 0;
    tDataInfo().StressUnit = 9;
    s = ReadText("Tension\r\nStrength\r\nkgf/mm^2\r\n1\r\n");
    EXPECT_EQ(aSampleInfo(s).StressUnit, 5);
    s = ReadText("Tension\r\nStrength\r\nkgf/m^3\r\n1\r\n");
    EXPECT_EQ(aSampleInfo(s).StressUnit, 9);
    s = ReadText("Tension\r\nStrength\r\nMPa\r\n1\r\n");
    EXPECT_EQ(aSampleInfo(s).StressUnit, 15);
    tSettings().Language = 1;

    // A short line keeps the previous values; text that is no number reads 0;
    // a time column in minutes is kept in seconds.
    s = ReadText("Tension\r\nNumber,Time,Disp,Load\r\n,min,mm,kgf\r\n1,1,2,3\r\n2,2\r\n3,x,,7abc\r\n");
    const std::vector<CurvePoint> expected = {{3, 2, 0, 0, 60}, {3, 2, 0, 0, 120}, {7, 0, 0, 0, 0}};
    EXPECT_EQ(aSampleCurve(s).StoredPoints(), expected);

    // At most 21 fields: what follows the 21st comma is not read.
    std::string titles, units, values;
    for (int j = 0; j < 22; ++j) {
        titles += (j ? "," : "") + std::string(j == 21 ? "Load" : j == 0 ? "Disp" : "x");
        units += (j ? "," : "") + std::string(j == 21 ? "kgf" : "");
        values += (j ? "," : "") + std::string(j == 21 ? "9" : "1");
    }
    s = ReadText("Tension\r\n" + titles + "\r\n" + units + "\r\n" + values + "\r\n");
    EXPECT_EQ(aSampleCurve(s).StoredPoint(0).Load, 0);

    // Lines may end in LF alone.
    s = ReadText("Tension\nLoad\nkgf\n4\n5");
    EXPECT_EQ(aSampleCurve(s).Count, 2);
}

TEST_F(LoadedSamplesTest, ACommaSeparatedFileThatIsNoTextExportIsRefused) {
    const char* const notExports[] = {
        "",                                               // empty
        "Tension\r\nLoad,Disp\r\nkgf,mm\r\n",             // no point line
        "Tension\r\nLoad\r\nkgf",                           // not even its unit line ended
        "2019-07-04 10:11:12,\"Noname_001\",12.50,3.25\r\n",  // an ERP line
        "No.,Width,Max Load\r\n,mm,kgf\r\n1,10.0,25.00\r\n2,10.0,26.00\r\n",  // no column it knows
    };
    for (const char* text : notExports) {
        const int s = ReadText(text, false);
        EXPECT_EQ(aSampleCurve(s).Count, 0) << text;
    }
}

TEST_F(LoadedSamplesTest, ASampleHoldingNoNumberIsRefused) {
    // A point or a size that is no finite number (a damaged or foreign file):
    // the sample is refused as unreadable and keeps no point. Finite extremes
    // are numbers and read.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(DataInfoRecord&, std::vector<CurvePoint>&)> spoil;
        bool read;
    } cases[] = {
        {"fine", [](auto&, auto&) {}, true},
        {"huge but finite", [](auto& i, auto& p) { p[1].Load = 1e308; i.GaugeLength = 1e300; }, true},
        {"load NaN", [&](auto&, auto& p) { p[2].Load = nan; }, false},
        {"displacement infinite", [&](auto&, auto& p) { p[0].Disp = -inf; }, false},
        {"time NaN", [&](auto&, auto& p) { p[2].Time = nan; }, false},
        {"width NaN", [&](auto& i, auto&) { i.Width = nan; }, false},
        {"area infinite", [&](auto& i, auto&) { i.Area = inf; }, false},
        {"gauge length NaN", [&](auto& i, auto&) { i.GaugeLength = nan; }, false},
        {"speed infinite", [&](auto& i, auto&) { i.Speed = inf; }, false},
        {"the displayed load overflows", [](auto&, auto& p) { p[1].Load = 1.5e308; }, false},  // kgf shown in N
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedSamples().Clear();
        tSettings().Units.Load = c.what == std::string("the displayed load overflows") ? 3 : 1;
        DataInfoRecord info = InfoKgfMm();
        std::vector<CurvePoint> pts = Curve({1, 2, 3});
        c.spoil(info, pts);
        const std::string path = file("x.dat");
        ASSERT_TRUE(test::WriteRawDataFile(path, info, ResultRecord{}, pts));
        const int slot = LoadedSamples().Add(path);
        EXPECT_EQ(ReadIntoSlot(path, slot), c.read);
        if (!c.read) {
            EXPECT_EQ(aSampleCurve(slot).Count, 0);
        }
    }
    DisplayKgfMm();

    // The same in a text export (whose texts read no number beyond the range
    // as 0): shown in kgf it reads, in N its load overflows.
    const char* const huge = "Tension\r\nLoad,Disp\r\nkgf,mm\r\n1,0\r\n1.5e308,1\r\n";
    EXPECT_EQ(aSampleCurve(ReadText(huge)).Max[kQuantityLoad], 1.5e308);
    tSettings().Units.Load = 3;
    EXPECT_EQ(aSampleCurve(ReadText(huge, false)).Count, 0);
    DisplayKgfMm();
}

TEST_F(LoadedSamplesTest, EachSlotIsReadWithItsOwnFormat) {
    const std::string dat1 = file("a.dat");
    const std::string dat2 = file("b.DAT");
    ASSERT_TRUE(WriteDataFile(dat1, InfoKgfMm(), ResultRecord{}, Curve({1, 2, 3})));
    ASSERT_TRUE(WriteDataFile(dat2, InfoKgfMm(), ResultRecord{}, Curve({4, 5})));
    const std::string csv = file("c.csv");
    WriteBytes(csv, "Tension\r\nLoad\r\nkgf\r\n7\r\n8\r\n9\r\n10\r\n");

    const int a = LoadedSamples().Add(dat1);
    const int c = LoadedSamples().Add(csv);
    const int b = LoadedSamples().Add(dat2);
    EXPECT_EQ(LoadedSamples().LastFormat(), kFormatBinary);  // the file added last
    // Re-reading the whole set (as after removing a sample) reads each slot right.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(ReadIntoSlot(aSampleFile(a), a));
        EXPECT_TRUE(ReadIntoSlot(aSampleFile(c), c));
        EXPECT_TRUE(ReadIntoSlot(aSampleFile(b), b));
        EXPECT_EQ(aSampleCurve(a).Count, 3);
        EXPECT_EQ(aSampleCurve(c).Count, 4);
        EXPECT_EQ(aSampleCurve(c).StoredPoint(3).Load, 10);
        EXPECT_EQ(aSampleCurve(b).Count, 2);
    }
    // A name of another extension takes the format of the file added last.
    EXPECT_EQ(LoadedSamples().FormatOfPath("x.$$$"), kFormatBinary);

    LoadedSamples().Remove(c);
    EXPECT_EQ(nSampleCount(), 2);
    EXPECT_EQ(aSampleFile(1), dat2);
    EXPECT_EQ(LoadedSamples()[1].Format, kFormatBinary);
    LoadedSamples().Clear();
    EXPECT_EQ(nSampleCount(), 0);
    EXPECT_EQ(LoadedSamples().LastFormat(), kFormatNone);
    EXPECT_EQ(LoadedSamples().FormatOfPath("x.$$$"), kFormatNone);
}

// A stored point is had back from its shown point wherever strength and
// elongation are 0 as a test records them (a recorded sample, shown in the
// units it was recorded in or in others): it is then kept once. Any other
// keeps an array of its own. Either way the stored points read back as the
// file holds them, also after the shown ones are rebuilt.
TEST_F(LoadedSamplesTest, StoredPointsAreKeptOnceWhereTheShownOnesGiveThem) {
    struct Case {
        const char* name;
        std::int16_t fileLoadUnit;
        std::vector<CurvePoint> points;
        bool keptOnce;
    };
    const std::vector<CurvePoint> recorded = Curve({0, 5, 10, 20, 15});
    std::vector<CurvePoint> lateStrength = recorded;
    lateStrength[3].Strength = 1;  // a file that carries a strength from its fourth point on
    std::vector<CurvePoint> negativeZero = recorded;
    negativeZero[0].Elong = -0.0;
    const Case cases[] = {
        {"recorded, shown in its own units", 1, recorded, true},
        {"recorded in N, shown in kgf", 3, recorded, true},
        {"a strength carried from the fourth point", 1, lateStrength, false},
        {"a negative zero is not a zero bit for bit", 1, negativeZero, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataInfoRecord info = InfoKgfMm();
        info.LoadUnit = c.fileLoadUnit;
        const std::string path = file("kept.dat");
        ASSERT_TRUE(WriteDataFile(path, info, ResultRecord{}, c.points));
        const int slot = LoadedSamples().Add(path);
        ASSERT_TRUE(ReadIntoSlot(path, slot));
        const SampleCurve& curve = aSampleCurve(slot);
        EXPECT_EQ(curve.StoredInShown, c.keptOnce);
        EXPECT_EQ(curve.Stored.empty(), c.keptOnce);
        EXPECT_EQ(curve.Shown.size(), c.points.size());
        EXPECT_EQ(curve.StoredPoints(), c.points);
        for (std::int32_t i = 0; i < curve.Count; ++i)
            EXPECT_EQ(curve.Shown[static_cast<std::size_t>(i)], ConvertPointToDisplay(slot, c.points[i])) << i;

        // Another test kind gives other strengths; the stored points stay.
        tSettings().TestKind = kTear;
        RebuildDisplayCurve(slot);
        EXPECT_EQ(curve.StoredPoints(), c.points);
        EXPECT_EQ(curve.Shown[2], ConvertPointToDisplay(slot, c.points[2]));
        // Other display units: the stored points are kept apart first.
        tSettings().Units.Load = 3;
        RebuildDisplayCurve(slot);
        EXPECT_EQ(curve.StoredPoints(), c.points);
        EXPECT_EQ(curve.Shown[4], ConvertPointToDisplay(slot, c.points[4]));
        EXPECT_EQ(curve.Max[kQuantityLoad], ConvertPointToDisplay(slot, c.points[3]).Load);
        tSettings().TestKind = kTension;
        tSettings().Units.Load = 1;
        LoadedSamples().Clear();
    }
}

namespace {

// The bits of every value of the points, to compare them exactly (-0 and
// +0 apart, a value that is not a number by its bits).
std::vector<std::uint64_t> BitsOf(const std::vector<CurvePoint>& points) {
    std::vector<std::uint64_t> bits;
    bits.reserve(points.size() * 5);
    for (const CurvePoint& p : points)
        for (double v : {p.Load, p.Disp, p.Strength, p.Elong, p.Time}) bits.push_back(std::bit_cast<std::uint64_t>(v));
    return bits;
}

}  // namespace

// A sample shown in other units than its file's holds each point once (at
// most 45 bytes a point) and gives its stored points back bit for bit, in
// every load, length and time unit: values of every size, signs, zeros,
// halves; points too small or too large to come back through the display
// units are kept apart, and still come back.
TEST_F(LoadedSamplesTest, StoredPointsComeBackBitForBitInEveryUnit) {
    std::vector<CurvePoint> points;
    std::uint64_t state = 5;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 11;
    };
    for (int i = 0; i < 1500; ++i) {
        const auto value = [&] {
            double v = static_cast<double>(next()) / 9007199254740992.0;
            v *= std::pow(10.0, static_cast<int>(next() % 16) - 6);
            if (next() % 4 == 0) v = std::round(v * 1000) / 1000;
            return next() % 5 == 0 ? -v : v;
        };
        points.push_back({value(), value(), 0, 0, std::fabs(value())});
    }
    for (double v : {0.0, -0.0, 1e-300, 1e300, 0.5, 123456.789, 9.806614, 0.101972})
        points.push_back({v, -v, 0, 0, v});

    struct Extra {
        const char* name;
        CurvePoint point;
        bool keptOnce;
    } extras[] = {
        {"none", {}, true},
        {"a value that comes back only by its bits", {3.0e-310, 1, 0, 0, 1}, false},
        {"a load that overflows", {1.7e308, 1, 0, 0, 1}, false},
    };
    DataInfoRecord info = InfoKgfMm();
    info.LoadUnit = 3;  // N
    info.LengthUnit = 1;  // cm
    int keptApart = 0;
    int refusedForOverflow = 0;
    for (const Extra& extra : extras) {
        std::vector<CurvePoint> file = points;
        if (extra.name != std::string("none")) file.insert(file.begin() + 1234, extra.point);
        const std::string path = this->file("units.dat");
        ASSERT_TRUE(WriteDataFile(path, info, ResultRecord{}, file));
        for (std::int16_t load = 0; load <= 6; ++load) {
            for (std::int16_t length = 0; length <= 5; ++length) {
                for (std::int16_t time : {length % 2 == 0 ? 0 : 1, 3}) {
                    SCOPED_TRACE(::testing::Message() << extra.name << ": load unit " << load << ", length unit "
                                                    << length << ", time unit " << time);
                    tSettings().Units.Load = load;
                    tSettings().Units.Length = length;
                    tSettings().Units.Time = time;
                    LoadedSamples().Clear();
                    const int slot = LoadedSamples().Add(path);
                    const bool read = ReadIntoSlot(path, slot);
                    // A load too large for the shown unit is no number there:
                    // such a sample is refused as unreadable.
                    if (!read && extra.point.Load > 1e300) {
                        ++refusedForOverflow;
                        continue;
                    }
                    ASSERT_TRUE(read);
                    const SampleCurve& curve = aSampleCurve(slot);
                    if (extra.keptOnce) {
                        EXPECT_TRUE(curve.StoredInShown);
                        EXPECT_LE(static_cast<double>(curve.PointBytes()) / curve.Count, 45.0);
                    } else if (!curve.StoredInShown) {
                        ++keptApart;
                    }
                    ASSERT_EQ(BitsOf(curve.StoredPoints()), BitsOf(file));
                    for (std::size_t i : {std::size_t{0}, std::size_t{1234}, file.size() - 1})
                        EXPECT_EQ(curve.Shown[i], ConvertPointToDisplay(slot, file[i])) << i;
                    // Rebuilt in other units (the stored points come back first).
                    tSettings().Units.Load = static_cast<std::int16_t>((load + 3) % 7);
                    RebuildDisplayCurve(slot);
                    ASSERT_EQ(BitsOf(curve.StoredPoints()), BitsOf(file));
                    EXPECT_EQ(curve.Shown[1234], ConvertPointToDisplay(slot, file[1234]));
                }
            }
        }
    }
    // Units in which the extra points cannot come back were among them, and
    // units in which the large load overflows.
    EXPECT_GT(keptApart, 0);
    EXPECT_GT(refusedForOverflow, 0);
}
