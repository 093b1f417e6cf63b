/*
 * Checks the 5000-byte data-info record and the global copy behind tDataInfo(): how LoadDataInfo
 * fills it from Datainfo.cfg in a directory, how SaveDataInfo writes it back, and how
 * ConvertInfoToDisplay and ConvertInfoToStored rescale its numbers between unit codes. Before each
 * fixture test the global record is zeroed, given defaults for kUnits and its change flags
 * cleared, so every fixture test starts from the same state. FullRecord fills the record with
 * differing values, so a field at a wrong offset or a lost byte shows up when bytes are compared.
 * The offsets used trace the layout: titles from 32, values from 362, remark from 862, units at
 * 1420, three 1000-byte cycles from 1458, the index at 4976.
 */
#include "core/data_info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <vector>

#include "core/codepage.h"
#include "core/record_bytes.h"
#include "core/settings_record.h"
#include "support/temp_dir.h"

using namespace qirel;
using namespace qirel::testing;

namespace {

// Display units that differ from the all-zero state in every field.
constexpr InfoUnits kUnits{.Load = 3, .Length = 1, .Stress = 15, .Time = 0, .Area = 1, .Temp = 1};

class DataInfoFile : public ::testing::Test {
protected:
    // The record is zeroed first, because SetInfoDefaults leaves unassigned fields alone and a
    // previous test's values would otherwise leak in; the change flags are global too and are
    // cleared for the same reason.
    void SetUp() override {
        tDataInfo() = DataInfoRecord{};
        SetInfoDefaults(kUnits);
        aInfoChanged().fill(false);
    }
    // Load and save take the directory; this is the file they read and write inside it.
    std::filesystem::path file() const { return dir.path() / "Datainfo.cfg"; }
    TempDir dir;
};

// The default titles, each padded to 30 bytes when stored; index 10 is the remark's title, which
// the title-restore rule treats apart from the first ten.
const char* const kTitles[11] = {"Test Date", "Title1", "Title2", "Title3", "Title4", "Title5",
                                 "Title6",    "Title7", "Title8", "Title9", "Remark"};

// A record with a value in every field, never-assigned texts and Hangul texts.
DataInfoRecord FullRecord(std::int16_t kind, const InfoUnits& u) {
    DataInfoRecord d;
    // Defaults come first so the signature, titles and unit codes match what a loaded file would
    // hold; the assignments below then overwrite them.
    SetInfoDefaults(d, u);
    d.TestKind = kind;
    d.Title[2].assign("시험자");
    d.Title[4].clear();  // zero bytes
    d.Title[10].assign("비고");
    d.Value[0].assign("2019-07-04 10:20:30");
    d.Value[1].assign("로트 A-17");
    d.Value[5].clear();
    d.Value[9].assign("한글로 꽉 채운 값 한글로 꽉 채운 값 한글로 꽉 채운 값");  // cut at 50 bytes
    d.Remark.assign("첫 줄\r\n둘째 줄");
    d.Speed = 50;
    d.Shape = 2;
    d.Width = 12.5;
    d.Thickness = 3.25;
    d.Diameter = 10;
    d.Wall = 1.5;
    d.Area = 42.4115;
    d.GaugeLength = 80;
    d.ControlMode = 1;
    d.DiameterAfter = 8.5;
    d.GaugeAfter = 96.5;
    d.AreaAtStart = 42.4;
    // Each value depends on cycle and step through k, so two steps or cycles swapped in the layout
    // give different bytes; for cycle 2, step 9, k = 10*2+9+1 = 30.
    for (std::size_t c = 0; c < 3; ++c) {
        TestControlRecord& t = d.Cycle[c];
        t.Passes = 3;
        t.PassesDone = static_cast<std::int32_t>(c);
        for (std::size_t s = 0; s < 10; ++s) {
            const double k = static_cast<double>(10 * c + s + 1);
            t.StepOn[s] = s % 2 ? -1 : 0;
            t.StepRepeat[s] = s % 3 ? 0 : -1;
            t.StepSpeed[s] = 5 * k;
            t.StepEndMethod[s] = static_cast<std::int16_t>(s % 2);
            t.StepLoadTarget[s] = 100 * k;
            t.StepDispTarget[s] = 2 * k;
            t.StepHoldTime[s] = 30 * k;
            t.HoldLoad[s] = 99 * k;
            t.HoldDisp[s] = 1.5 * k;
        }
        // Writing a slot near the end of HoldIndex makes a wrong array length move every later
        // field, which the offset checks would catch.
        t.HoldIndex[29] = 777;
        t.Reserved.assign("예비");
    }
    d.CycleEnd = {120, 240, 360};
    d.CutBegin = 5;
    d.CutEnd = 400;
    // Each index field gets its own value so End, PointCount and ViewFlag can be found at their
    // offsets.
    d.Index = {.SampleNo = 1, .Status = 0, .Start = 0, .End = 6400, .DataStart = 6000, .PointCount = 10, .ViewFlag = -1};
    return d;
}

}  // namespace

TEST_F(DataInfoFile, DefaultsWithoutAFile) {
    // A missing file is not an error: load returns true, applies defaults with the kind and units
    // given, and keeps other fields.
    tDataInfo().CutBegin = 9;  // fields the defaults do not assign are left as they are
    ASSERT_TRUE(LoadDataInfo(dir.path(), 2, kUnits));
    for (std::size_t i = 0; i < 11; ++i) EXPECT_EQ(tDataInfo().Title[i].text(), Padded(kTitles[i], 30));
    // Value[0] defaults to the current date and time, so only its form is checked.
    EXPECT_TRUE(std::regex_match(tDataInfo().Value[0].clean(), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")))
        << tDataInfo().Value[0].clean();
    for (std::size_t i = 1; i < 10; ++i) EXPECT_EQ(tDataInfo().Value[i].text(), std::string(50, ' '));
    EXPECT_EQ(tDataInfo().Remark.text(), std::string(500, ' '));
    EXPECT_EQ(tDataInfo().TestKind, 2);
    EXPECT_EQ(tDataInfo().LoadUnit, 3);
    EXPECT_EQ(tDataInfo().LengthUnit, 1);
    EXPECT_EQ(tDataInfo().StressUnit, 15);
    EXPECT_EQ(tDataInfo().TimeUnit, 0);
    EXPECT_EQ(tDataInfo().AreaUnit, 1);
    EXPECT_EQ(tDataInfo().TempUnit, 1);
    EXPECT_EQ(tDataInfo().CutBegin, 9);
    // Loading never creates the file when it is absent.
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(DataInfoFile, SavedDefaultsAreFiveThousandBytesWithFieldsInPlace) {
    ASSERT_TRUE(SaveDataInfo(dir.path()));
    const Bytes b = ReadBytes(file());
    ASSERT_EQ(b.size(), 5000u);
    // The signature fills the first 30 bytes and TestKind, still zero after the fixture, follows
    // at 30.
    EXPECT_EQ(TextAt(b, 0, 30), Padded("VYX Config File V2.50", 30));
    EXPECT_EQ(I16At(b, 30), 0);
    for (std::size_t i = 0; i < 11; ++i) EXPECT_EQ(TextAt(b, 32 + 30 * i, 30), Padded(kTitles[i], 30));
    // The saved timestamp is whatever the defaults put in Value[0], so it is read back from the
    // global record.
    EXPECT_EQ(TextAt(b, 362, 50), Padded(tDataInfo().Value[0].clean(), 50));
    EXPECT_EQ(TextAt(b, 862, 500), std::string(500, ' '));
    const std::int16_t units[6] = {3, 1, 15, 0, 1, 1};
    // Six 16-bit unit codes at 1420..1431, in the order load, length, stress, time, area,
    // temperature.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(I16At(b, 1420 + 2 * i), units[i]);
    for (std::size_t i = 1432; i < 5000; ++i) EXPECT_EQ(b[i], 0) << i;  // nothing assigned from here on
}

TEST_F(DataInfoFile, LateFieldsSitAtTheirOffsets) {
    tDataInfo() = FullRecord(5, kUnits);
    // The record-level Reserved text, 498 bytes at 4478, not the cycles' Reserved.
    tDataInfo().Reserved.assign("R");
    ASSERT_TRUE(SaveDataInfo(dir.path()));
    const Bytes b = ReadBytes(file());
    ASSERT_EQ(b.size(), 5000u);
    // Between the remark's end at 1362 and the units at 1420 lie Speed (8 bytes), Shape at 1370,
    // Width at 1372 and four more doubles, GaugeLength ending at 1420.
    EXPECT_EQ(I16At(b, 1370), 2);
    EXPECT_EQ(F64At(b, 1412), 80.0);
    EXPECT_EQ(I16At(b, 1432), 1);
    EXPECT_EQ(F64At(b, 1434), 8.5);
    EXPECT_EQ(F64At(b, 1442), 96.5);
    EXPECT_EQ(F64At(b, 1450), 42.4);
    EXPECT_EQ(I32At(b, 1458), 3);                      // Cycle[0].Passes
    // Each cycle takes 1000 bytes: Cycle[2] starts at 1458 + 2*1000 = 3458 and the three end at
    // 4458.
    EXPECT_EQ(I32At(b, 1458 + 2000 + 4), 2);           // Cycle[2].PassesDone
    // HoldDisp starts 604 bytes into a cycle; step 9 sits 9*8 = 72 bytes further, and its value is
    // 1.5 * 30 = 45.
    EXPECT_EQ(F64At(b, 1458 + 2000 + 604 + 72), 45.0);  // Cycle[2].HoldDisp[9]
    // CycleEnd holds three 32-bit values at 4458, 4462 and 4466; CutBegin and CutEnd follow at
    // 4470 and 4474.
    EXPECT_EQ(I32At(b, 4458), 120);
    EXPECT_EQ(I32At(b, 4466), 360);
    EXPECT_EQ(I32At(b, 4470), 5);
    EXPECT_EQ(I32At(b, 4474), 400);
    EXPECT_EQ(TextAt(b, 4478, 498), Padded("R", 498));
    // Index.SampleNo at 4976; End at 4986 and PointCount at 4994, with ViewFlag's two bytes
    // closing the record at 4998..4999.
    EXPECT_EQ(I32At(b, 4976), 1);
    EXPECT_EQ(I32At(b, 4986), 6400);  // Index.End
    EXPECT_EQ(I32At(b, 4994), 10);    // Index.PointCount
    EXPECT_EQ(I16At(b, 4998), -1);    // Index.ViewFlag
}

TEST_F(DataInfoFile, FileWithValuesLoadsAndSavesBackByteForByte) {
    // Kind and units equal the arguments given to the load below, which overrides them, so those
    // bytes stay as written.
    const DataInfoRecord full = FullRecord(kUnits.Load, kUnits);
    Bytes original = full.toBytes();
    original[4976 + 23] = 0x5a;  // high byte of the view flag: every byte counts
    WriteBytes(file(), original);

    ASSERT_TRUE(LoadDataInfo(dir.path(), kUnits.Load, kUnits));
    EXPECT_EQ(tDataInfo().Title[2].clean(), "시험자");
    // A title of zero bytes stays unassigned because other titles are set, so no defaults replace
    // it.
    EXPECT_TRUE(tDataInfo().Title[4].isUnassigned());
    EXPECT_EQ(tDataInfo().Value[1].clean(), "로트 A-17");
    EXPECT_EQ(tDataInfo().Remark.clean(), "첫 줄\r\n둘째 줄");
    // Save keeps the tail of an existing file, so the file is removed to make the comparison
    // depend on the record alone.
    std::filesystem::remove(file());
    ASSERT_TRUE(SaveDataInfo(dir.path()));
    EXPECT_EQ(ReadBytes(file()), original);
}

TEST(DataInfoRecordBytes, EveryByteSurvivesParseAndSerialise) {
    // Arbitrary bytes in every field (texts, numbers, the reserved area).
    const Bytes original = PatternBytes(5000, 99);
    DataInfoRecord d;
    // fromBytes takes any bytes, not only well-formed text, and toBytes gives them back unchanged.
    EXPECT_TRUE(d.fromBytes(original));
    EXPECT_EQ(d.toBytes(), original);

    // Through a reader at an offset, as a data file's header is read.
    Bytes withPrefix(3, 0xee);
    withPrefix.insert(withPrefix.end(), original.begin(), original.end());
    ByteReader r(withPrefix);
    r.seek(3);
    DataInfoRecord e;
    EXPECT_TRUE(e.read(r));
    // read consumes exactly 5000 bytes from where the reader stands, 3 + 5000 here.
    EXPECT_EQ(r.pos(), 5003u);
    EXPECT_EQ(e.toBytes(), original);
}

// Load puts the default titles back only when all of titles 0..9 are empty, blank or zero bytes
// alike; the remark's title does not count.
TEST_F(DataInfoFile, TitlesComeBackOnlyWhenAllTenAreEmpty) {
    struct Case {
        const char* what;
        void (*prepare)(DataInfoRecord&);
        bool restored;
    };
    const Case cases[] = {
        {"all blank, remark title blank",
         [](DataInfoRecord& d) {
             for (auto& t : d.Title) t.assign("");
         },
         true},
        {"all zero bytes, remark title zero bytes",
         [](DataInfoRecord& d) {
             for (auto& t : d.Title) t.clear();
         },
         true},
        {"title 3 alone set",
         [](DataInfoRecord& d) {
             for (auto& t : d.Title) t.assign("");
             // Blank and zero-byte titles are mixed, so both count as empty while one set title
             // prevents the restore.
             d.Title[1].clear();
             d.Title[3].assign("Operator");
         },
         false},
        {"title 9 alone set",
         [](DataInfoRecord& d) {
             for (auto& t : d.Title) t.clear();
             // A title of spaces around one character counts as set.
             d.Title[9].assign("  x ");
         },
         false},
        {"remark title alone set",
         [](DataInfoRecord& d) {
             for (auto& t : d.Title) t.assign("");
             d.Title[10].assign("Note");
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataInfoRecord d = FullRecord(0, kUnits);
        c.prepare(d);
        const DataInfoRecord stored = d;
        WriteBytes(file(), d.toBytes());
        // Resets the global record so each case loads into the same state.
        SetInfoDefaults(kUnits);
        ASSERT_TRUE(LoadDataInfo(dir.path(), 0, kUnits));
        for (std::size_t i = 0; i < 10; ++i) {
            if (c.restored)
                EXPECT_EQ(tDataInfo().Title[i].text(), Padded(kTitles[i], 30)) << i;
            else
                EXPECT_EQ(tDataInfo().Title[i], stored.Title[i]) << i;
        }
        EXPECT_EQ(tDataInfo().Title[10], stored.Title[10]);  // the remark's title stays as read
    }
}

TEST_F(DataInfoFile, TestKindAndUnitsFollowTheSettings) {
    const InfoUnits fileUnits{.Load = 1, .Length = 0, .Stress = 5, .Time = 1, .Area = 0, .Temp = 3};
    WriteBytes(file(), FullRecord(4, fileUnits).toBytes());
    // Load overwrites TestKind and the six unit codes with its arguments, here kind 1 instead of
    // the file's 4.
    ASSERT_TRUE(LoadDataInfo(dir.path(), 1, kUnits));
    EXPECT_EQ(tDataInfo().TestKind, 1);
    EXPECT_EQ(tDataInfo().LoadUnit, kUnits.Load);
    EXPECT_EQ(tDataInfo().LengthUnit, kUnits.Length);
    EXPECT_EQ(tDataInfo().StressUnit, kUnits.Stress);
    EXPECT_EQ(tDataInfo().TimeUnit, kUnits.Time);
    EXPECT_EQ(tDataInfo().AreaUnit, kUnits.Area);
    EXPECT_EQ(tDataInfo().TempUnit, kUnits.Temp);
    // Values are not rescaled from the file's units to the new unit codes.
    EXPECT_EQ(tDataInfo().Width, 12.5);  // the numbers are taken as they are
}

TEST_F(DataInfoFile, SettingsFormsFollowTheCurrentSettings) {
    // tSettings() is global, so it is saved here and put back at the end for later tests.
    const SettingsRecord saved = tSettings();
    tSettings().TestKind = 3;
    tSettings().Units.Load = 4;
    tSettings().Units.Length = 1;
    tSettings().Units.Stress = 20;
    tSettings().Units.Time = 0;
    tSettings().Units.Area = 0;
    tSettings().Units.Temp = 2;

    // The forms without arguments take kind and units from tSettings().
    SetInfoDefaults();
    EXPECT_EQ(tDataInfo().LoadUnit, 4);
    EXPECT_EQ(tDataInfo().TempUnit, 2);

    // Only the file's units differ from the settings; the global record ends up with the settings'
    // codes.
    WriteBytes(file(), FullRecord(4, {.Load = 3, .Length = 0, .Area = 1}).toBytes());
    ASSERT_TRUE(LoadDataInfo(dir.path()));
    EXPECT_EQ(tDataInfo().TestKind, 3);
    EXPECT_EQ(tDataInfo().LoadUnit, 4);
    EXPECT_EQ(tDataInfo().LengthUnit, 1);
    EXPECT_EQ(tDataInfo().StressUnit, 20);
    EXPECT_EQ(tDataInfo().AreaUnit, 0);

    DataInfoRecord d = FullRecord(0, {.Load = 3, .Length = 0, .Time = 0, .Area = 1});
    // Converts from the record's own unit codes to the settings': Width 12.5 mm / 10 = 1.25 cm,
    // Area 42.4115 * 100 = 4241.15 mm², and Cycle[0].StepLoadTarget[0] = 100 * k with k = 1,
    // giving 100 N / 1000 = 0.1 kN.
    ConvertInfoToDisplay(d);
    EXPECT_DOUBLE_EQ(d.Width, 1.25);                   // mm to cm
    EXPECT_DOUBLE_EQ(d.Area, 4241.15);                 // cm² to mm²
    EXPECT_DOUBLE_EQ(d.Cycle[0].StepLoadTarget[0], 0.1);  // 100 N to kN
    ConvertInfoToStored(d);
    EXPECT_DOUBLE_EQ(d.Width, 12.5);
    tSettings() = saved;
}

TEST_F(DataInfoFile, ShortFileFillsWhatItReachesAndKeepsTheRest) {
    const DataInfoRecord defaults = tDataInfo();
    const Bytes full = FullRecord(0, kUnits).toBytes();
    // Ends inside the remark: titles and values are read, the remark and
    // everything after it keep the defaults.
    WriteBytes(file(), Bytes(full.begin(), full.begin() + 1000));
    ASSERT_TRUE(LoadDataInfo(dir.path(), 0, kUnits));
    EXPECT_EQ(tDataInfo().Value[1].clean(), "로트 A-17");
    EXPECT_EQ(tDataInfo().Remark, defaults.Remark);
    // Width, zero after the fixture's reset, is not read from a file that ends before byte 1372.
    EXPECT_EQ(tDataInfo().Width, 0.0);
    EXPECT_EQ(tDataInfo().Cycle[0].Passes, 0);

    // A file of a few bytes leaves every title: nothing empty is repaired,
    // nothing is lost.
    tDataInfo() = defaults;
    // 40 bytes reach the signature, the kind and 8 bytes of the first title only.
    WriteBytes(file(), Bytes(full.begin(), full.begin() + 40));
    ASSERT_TRUE(LoadDataInfo(dir.path(), 0, kUnits));
    EXPECT_EQ(tDataInfo().Title, defaults.Title);
    EXPECT_EQ(tDataInfo().Signature, defaults.Signature);
}

// A file longer than 5000 bytes loads its first 5000 and save writes the record over them, keeping
// the rest.
TEST_F(DataInfoFile, LongerFileIsReadToItsRecordAndKeepsItsTail) {
    Bytes b = FullRecord(0, kUnits).toBytes();
    const Bytes tail = PatternBytes(1234, 3);
    b.insert(b.end(), tail.begin(), tail.end());
    WriteBytes(file(), b);
    ASSERT_TRUE(LoadDataInfo(dir.path(), 0, kUnits));
    EXPECT_EQ(tDataInfo().Index.PointCount, 10);
    tDataInfo().Width = 7;
    ASSERT_TRUE(SaveDataInfo(dir.path()));
    const Bytes after = ReadBytes(file());
    ASSERT_EQ(after.size(), 5000u + 1234u);
    // Width sits at 1372, the edit made after loading.
    EXPECT_EQ(F64At(after, 1372), 7.0);
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), after.begin() + 5000));
}

TEST_F(DataInfoFile, UnreadableFileIsAFailureThatChangesNothing) {
    // A directory in the file's place makes reading and writing fail.
    std::filesystem::create_directory(file());
    tDataInfo().Width = 3;
    EXPECT_FALSE(LoadDataInfo(dir.path(), 4, kUnits));
    EXPECT_EQ(tDataInfo().Width, 3.0);
    // The kind 4 passed in is not applied when the read fails; 0 is the fixture's value.
    EXPECT_EQ(tDataInfo().TestKind, 0);
    EXPECT_FALSE(SaveDataInfo(dir.path()));
}

TEST(InfoChanged, AnyEditedFieldCounts) {
    aInfoChanged().fill(false);
    EXPECT_FALSE(IsInfoChanged());
    // One flag is enough, whether it is a number's or a title's.
    aInfoChanged()[kInfoGaugeAfter] = true;
    EXPECT_TRUE(IsInfoChanged());
    aInfoChanged().fill(false);
    aInfoChanged()[kInfoTitleFirst] = true;
    EXPECT_TRUE(IsInfoChanged());
    // The flags are global, so they are cleared for later tests.
    aInfoChanged().fill(false);
}

namespace {

// Every number the conversion touches, with the unit kind it is converted as.
enum class Kind { Length, Area, Force, Time };
// Pointers into d with the unit family each is scaled by; building it the same way for two records
// pairs their fields by index.
std::vector<std::pair<double*, Kind>> ConvertedFields(DataInfoRecord& d) {
    std::vector<std::pair<double*, Kind>> f = {
        {&d.Speed, Kind::Length},     {&d.Width, Kind::Length},       {&d.Thickness, Kind::Length},
        {&d.Diameter, Kind::Length},  {&d.Wall, Kind::Length},        {&d.GaugeLength, Kind::Length},
        {&d.DiameterAfter, Kind::Length}, {&d.GaugeAfter, Kind::Length}, {&d.Area, Kind::Area}};
    for (auto& c : d.Cycle)
        for (std::size_t s = 0; s < 10; ++s) {
            // Step speed and displacement targets scale as lengths, load targets as forces, hold
            // times as time.
            f.push_back({&c.StepSpeed[s], Kind::Length});
            f.push_back({&c.StepDispTarget[s], Kind::Length});
            f.push_back({&c.HoldDisp[s], Kind::Length});
            f.push_back({&c.StepLoadTarget[s], Kind::Force});
            f.push_back({&c.HoldLoad[s], Kind::Force});
            f.push_back({&c.StepHoldTime[s], Kind::Time});
        }
    return f;
}

}  // namespace

TEST(InfoUnitConversion, ToDisplayAndBack) {
    struct Case {
        const char* what;
        // Unit codes not named in a case are zero, so only the named families change between
        // stored and display.
        InfoUnits stored, display;
        double length, area, force, time;  // expected factors stored → display
        bool exactBack;  // false where the back factor is not the exact reciprocal
    };
    const Case cases[] = {
        {"mm to cm", {.Length = 0}, {.Length = 1}, 0.1, 1, 1, 1, true},
        {"cm² to mm², min to sec", {.Time = 1, .Area = 1}, {.Time = 0, .Area = 0}, 1, 100, 1, 60, true},
        {"N to kgf", {.Load = 3}, {.Load = 1}, 1, 1, 0.101972, 1, false},
        {"in to mm, hour to sec", {.Length = 4, .Time = 2}, {.Length = 0, .Time = 0}, 25.4, 1, 1, 3600, false},
        {"codes outside the tables change nothing",
         {.Load = 9, .Length = -1, .Time = 7, .Area = 5}, {.Load = 0, .Length = 0, .Time = 0, .Area = 0}, 1, 1, 1, 1, true},
        {"display time code outside the table keeps hold times", {.Time = 0}, {.Time = 12}, 1, 1, 1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataInfoRecord original = FullRecord(0, c.stored);
        // A negative value checks that conversion scales the sign along with the size.
        original.Cycle[1].StepDispTarget[2] = -0.3;
        DataInfoRecord d = original;
        ConvertInfoToDisplay(d, c.display);

        auto before = ConvertedFields(original);
        auto after = ConvertedFields(d);
        for (std::size_t i = 0; i < before.size(); ++i) {
            const double factor = before[i].second == Kind::Length ? c.length
                                  : before[i].second == Kind::Area ? c.area
                                  : before[i].second == Kind::Force ? c.force
                                                                    : c.time;
            // Each converted field must equal the original times its family's factor, e.g. 12.5 mm
            // * 0.1 = 1.25 cm.
            EXPECT_DOUBLE_EQ(*after[i].first, *before[i].first * factor) << i;
        }
        // The unit fields keep naming the stored units; other numbers stay.
        EXPECT_EQ(d.LoadUnit, c.stored.Load);
        EXPECT_EQ(d.LengthUnit, c.stored.Length);
        EXPECT_EQ(d.AreaUnit, c.stored.Area);
        EXPECT_EQ(d.TimeUnit, c.stored.Time);
        // AreaAtStart and the pass counts are not in the converted set and stay unchanged.
        EXPECT_EQ(d.AreaAtStart, original.AreaAtStart);
        EXPECT_EQ(d.Cycle[2].Passes, original.Cycle[2].Passes);

        // Converting back divides by factors that, for the kgf and inch cases, are not exact
        // reciprocals of the forward ones, hence the relative tolerance of 1e-7 below.
        ConvertInfoToStored(d, c.display);
        auto back = ConvertedFields(d);
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (c.exactBack)
                EXPECT_DOUBLE_EQ(*back[i].first, *before[i].first) << i;
            else  // opposite factors across unit families are not exact reciprocals
                EXPECT_NEAR(*back[i].first, *before[i].first, std::fabs(*before[i].first) * 1e-7) << i;
        }
    }
}
