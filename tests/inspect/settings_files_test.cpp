// qirel-inspect on the four settings files: `defaults` writes what a first
// start writes, `dump` shows what the program's writers put in a file, and a
// missing, damaged or foreign file ends with a message and a non-zero exit.
#include <gtest/gtest.h>

#include <QJsonArray>

#include <cmath>
#include <filesystem>

#include "core/calibration_records.h"
#include "core/comm_settings.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/password.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "inspect/json_fields.h"
#include "inspect/record_fields.h"
#include "support/temp_dir.h"
#include "tool.h"

using namespace qirel;
using namespace qirel::inspect;
using namespace qirel::testing;
namespace fs = std::filesystem;

namespace {

// Writes through WriteFileAtomic. ASSERT_TRUE in a void helper returns only from the helper, so a
// failed write is recorded as a failure but the calling test keeps running.
void PutBytes(const fs::path& p, const Bytes& b) { ASSERT_TRUE(WriteFileAtomic(p, std::span<const std::uint8_t>(b))); }

// Reads the units from the current global tSettings, so it gives first-start units only after
// SetSettingsDefaults has run. Aggregate initialisation fills InfoUnits in the order it declares
// its members.
InfoUnits DefaultDisplayUnits() {
    const auto& u = tSettings().Units;
    return InfoUnits{u.Load, u.Length, u.Stress, u.Time, u.Area, u.Temp};
}

// Takes the object by value, so the caller's object keeps the key. Removing a key that is absent
// returns the object unchanged.
QJsonObject Without(QJsonObject o, const char* key) {
    o.remove(QLatin1String(key));
    return o;
}

}  // namespace

TEST(InspectDefaults, WritesTheFourFilesOfAFirstStartWithTheProgramsDefaults) {
    TempDir dir;
    const fs::path home = dir.path() / "home";  // made by the command
    // The home folder does not exist yet, so this also checks that the command creates it.
    const ToolRun run = RunTool({"defaults", Arg(home)});
    ASSERT_TRUE(run.exited);
    ASSERT_EQ(run.code, 0) << run.err;

    // These are the fixed record lengths of the four files. The same 116,820, 5,000 and 2,690
    // appear in the error messages of the bad-input test below.
    const std::pair<const char*, std::uintmax_t> sizes[] = {
        {"SetCh.cfg", 116820}, {"SetCom.cfg", 15}, {"Datainfo.cfg", 5000}, {"Calibrat.cfg", 2690}};
    for (const auto& [name, size] : sizes) EXPECT_EQ(fs::file_size(home / name), size) << name;
    ASSERT_TRUE(run.jsonOk);
    EXPECT_EQ(run.json["files"].toArray().size(), 4);

    // Each file dumps whole, with the values the program's own defaults give.
    SetSettingsDefaults(home);
    // SetSettingsDefaults just before this puts the in-process globals into first-start state, so
    // tSettings() can serve as the expected value.
    const ToolRun setch = RunTool({"dump", Arg(home / "SetCh.cfg")});
    ASSERT_EQ(setch.code, 0) << setch.err;
    EXPECT_TRUE(setch.json["complete"].toBool());
    const QJsonObject settings = setch.json["tSettings"].toObject();
    // The password is the installation's initial one in a salted form.
    EXPECT_EQ(Without(settings, "Password"), Without(ToJson(tSettings()).toObject(), "Password"));
    // A salted password differs between runs, so only its form is checked. The check runs only
    // when the installation file exists in the build folder; otherwise nothing is asserted about
    // the password.
    if (fs::exists(fs::path(QIREL_BUILD_DIR) / kInstallationFileName)) {
        EXPECT_TRUE(IsStoredPasswordForm(settings["Password"].toString().toStdString()));
    }

    const ToolRun info = RunTool({"dump", Arg(home / "Datainfo.cfg")});
    ASSERT_EQ(info.code, 0) << info.err;
    DataInfoRecord fresh;
    // The fresh record is built with the same display units the tool used, so every field except
    // the start time should match.
    SetInfoDefaults(fresh, DefaultDisplayUnits());
    QJsonObject dumped = info.json["tDataInfo"].toObject();
    QJsonObject expected = ToJson(fresh).toObject();
    // Value 0 is the date and time of the start.
    for (QJsonObject* o : {&dumped, &expected}) {
        // Value[0] holds the start time, which differs between the tool's run and this one. Both
        // sides first check it fills 50 characters, then drop it.
        QJsonArray values = (*o)["Value"].toArray();
        EXPECT_EQ(values.at(0).toString().size(), 50);
        values.removeAt(0);
        (*o)["Value"] = values;
    }
    // With index 0 removed from both sides, the records compare whole.
    EXPECT_EQ(dumped, expected);

    const ToolRun comm = RunTool({"dump", Arg(home / "SetCom.cfg")});
    ASSERT_EQ(comm.code, 0) << comm.err;
    EXPECT_EQ(comm.json["tComm"], ToJson(CommSettings::Defaults()));

    const ToolRun cal = RunTool({"dump", Arg(home / "Calibrat.cfg")});
    ASSERT_EQ(cal.code, 0) << cal.err;
    // Resets the four calibration globals that the expectations below read.
    SetCalibrationDefaults();
    EXPECT_EQ(cal.json["tMachineSetup"], ToJson(tMachineSetup()));
    EXPECT_EQ(cal.json["tRangeOutput"], ToJson(tRangeOutput()));
    EXPECT_EQ(cal.json["aLinearisation"], ToJson(aLinearisation()));
    EXPECT_EQ(cal.json["tTestControl"], ToJson(tTestControl()));
}

TEST(InspectDefaults, LeavesAFolderThatHoldsSettingsAlone) {
    TempDir dir;
    tComm() = CommSettings::Defaults();
    // A port other than the default makes the file's content distinguishable from what `defaults`
    // would write.
    tComm().Port = 7;
    ASSERT_TRUE(SaveCommSettings(dir.path()));
    // The bytes are kept so the test can show the command did not rewrite the file.
    const Bytes before = FileBytes(dir.path() / "SetCom.cfg");

    const ToolRun run = RunTool({"defaults", Arg(dir.path())});
    EXPECT_TRUE(run.exited);
    // Exit 1 is the file-problem code, as opposed to 2 for command-line errors.
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("SetCom.cfg exists"), std::string::npos) << run.err;
    EXPECT_EQ(FileBytes(dir.path() / "SetCom.cfg"), before);
    // The command refuses before writing anything, so none of the four files is created.
    EXPECT_FALSE(fs::exists(dir.path() / "SetCh.cfg"));
}

TEST(InspectDump, ShowsWhatTheProgramsWritersPutInTheFiles) {
    TempDir dir;
    SetSettingsDefaults(dir.path());
    // Multibyte UTF-8 text checks that the dump decodes the stored encoding back to the same
    // characters.
    tSettings().CompanyText.assign("큐렐 시험소");
    tSettings().Units.Load = 4;
    // 0.1 + 0.2 is not exactly 0.3, so equality below checks that the double survives the round
    // trip bit for bit.
    tSettings().Graph[3].AxisRange[1] = 0.1 + 0.2;
    ASSERT_TRUE(SaveSettings(dir.path()));

    SetInfoDefaults(DefaultDisplayUnits());
    tDataInfo().TestKind = 4;
    tDataInfo().Title[0].assign("시험자");
    // The explicit length 5 keeps the embedded zero byte in the std::string.
    tDataInfo().Value[3].assignRaw(std::string("AB\0CD", 5));
    tDataInfo().Speed = 12.5;
    ASSERT_TRUE(SaveDataInfo(dir.path()));

    tComm() = CommSettings{.PortOpen = -1, .Port = 3, .Baud = 9600, .Parity = "E", .DataBits = 7, .StopBits = 2};
    ASSERT_TRUE(SaveCommSettings(dir.path()));

    SetCalibrationDefaults();
    // NaN and infinity test how the writer stores values that are not finite numbers.
    tRangeOutput().MaxLoad = {1000, std::nan(""), HUGE_VAL, -0.1};
    ASSERT_TRUE(SaveCalibration(dir.path()));

    const ToolRun setch = RunTool({"dump", Arg(dir.path() / "SetCh.cfg")});
    ASSERT_EQ(setch.code, 0) << setch.err;
    const QJsonObject s = setch.json["tSettings"].toObject();
    // Text fields are blank-padded to their fixed width, so the padding is trimmed before
    // comparing.
    EXPECT_EQ(s["CompanyText"].toString().trimmed(), QString::fromUtf8("큐렐 시험소"));
    EXPECT_EQ(s["Units"].toObject()["Load"].toInt(), 4);
    EXPECT_EQ(s["Graph"].toArray()[3].toObject()["AxisRange"].toArray()[1].toDouble(), 0.1 + 0.2);

    const ToolRun info = RunTool({"dump", Arg(dir.path() / "Datainfo.cfg")});
    ASSERT_EQ(info.code, 0) << info.err;
    const QJsonObject d = info.json["tDataInfo"].toObject();
    EXPECT_EQ(d["TestKind"].toInt(), 4);
    // Three double-byte syllables and 24 blanks fill the 30 bytes.
    EXPECT_EQ(d["Title"].toArray()[0].toString(), QString::fromUtf8("시험자") + QString(24, ' '));
    const QJsonObject zeroed = d["Value"].toArray()[3].toObject();
    // The text form shows the zero byte as a blank. The hex form keeps the zero byte, followed by
    // the blank padding.
    EXPECT_EQ(zeroed["text"].toString(), "AB CD");
    EXPECT_TRUE(zeroed["hex"].toString().startsWith("4142004344202020"));
    EXPECT_EQ(d["Speed"].toDouble(), 12.5);

    const ToolRun comm = RunTool({"dump", Arg(dir.path() / "SetCom.cfg")});
    ASSERT_EQ(comm.code, 0) << comm.err;
    EXPECT_EQ(comm.json["tComm"], ToJson(tComm()));

    const ToolRun cal = RunTool({"dump", Arg(dir.path() / "Calibrat.cfg")});
    ASSERT_EQ(cal.code, 0) << cal.err;
    const QJsonArray maxLoad = cal.json["tRangeOutput"].toObject()["MaxLoad"].toArray();
    // The NaN and HUGE_VAL entries come back as 0, while the finite values 1000 and -0.1 are
    // unchanged.
    EXPECT_EQ(maxLoad, (QJsonArray{1000, 0, 0, -0.1})) << "what is no number the writer put as 0";
}

TEST(InspectDump, BadInputEndsWithAMessageAndANonZeroExit) {
    TempDir dir;
    const fs::path d = dir.path();
    SetSettingsDefaults(d);
    const Bytes settings = EncodeSettings(tSettings());
    PutBytes(d / "SetCh.cfg", Bytes(settings.begin(), settings.begin() + 1000));
    PutBytes(d / "SetCom.cfg", Bytes{0, 0, 1, 0, 0, 0x4b, 0, 0, 200, 0, 'N', 8, 0, 1, 0});  // parity count 200
    // One byte under the 5,000-byte record.
    PutBytes(d / "Datainfo.cfg", Bytes(4999, ' '));
    // One byte over the 2,690-byte record, so the message names the excess of 1.
    PutBytes(d / "Calibrat.cfg", Bytes(2691, 0));
    // A valid serial settings file under a neutral name. Forcing another kind shows the size check
    // is made against the chosen kind, not the file's real content.
    PutBytes(d / "other.cfg", CommSettings::Defaults().toBytes());
    // The .bin name gives no kind, so the tool asks for --kind with the usage exit code 2.
    PutBytes(d / "notes.bin", Bytes(10, 0));
    fs::create_directory(d / "folder.cfg");

    struct Case {
        QStringList args;
        int code;
        const char* message;
    };
    // File problems exit with 1, and mistakes on the command line exit with 2.
    const Case cases[] = {
        {{"dump", Arg(d / "missing.cfg"), "--kind", "setch"}, 1, "no such file"},
        {{"dump", Arg(d / "SetCh.cfg")}, 1, "1,000 bytes, too short for a settings file (116,820 bytes)"},
        {{"dump", Arg(d / "SetCom.cfg")}, 1, "too short for a serial settings file"},
        {{"dump", Arg(d / "Datainfo.cfg")}, 1, "too short for a test information file (5,000 bytes)"},
        {{"dump", Arg(d / "Calibrat.cfg")}, 1, "1 more than a calibration file (2,690 bytes)"},
        // Files of another kind.
        {{"dump", Arg(d / "other.cfg"), "--kind", "calibrat"}, 1, "too short for a calibration file"},
        {{"dump", Arg(d / "Calibrat.cfg"), "--kind", "setcom"}, 1, "more than a serial settings file"},
        {{"dump", Arg(d / "folder.cfg"), "--kind", "setch"}, 1, "not a regular file"},
        // The command line.
        {{"dump", Arg(d / "notes.bin")}, 2, "give --kind"},
        {{"dump", Arg(d / "SetCh.cfg"), "--kind", "settings"}, 2, "unknown kind \"settings\""},
        {{"dump", Arg(d / "SetCh.cfg"), "--points", "-3"}, 2, "--points needs a whole number"},
        {{"dump"}, 2, "dump takes one FILE"},
        {{"undo"}, 2, "unknown command \"undo\""},
        {{}, 2, "no command given"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_TRUE(run.exited) << what;
        EXPECT_EQ(run.code, c.code) << what;
        // Each message is matched as a substring of standard error, so extra wording around it
        // does not fail the case.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << what << "\n" << run.err;
    }

    // A damaged file still shows what the program reads from it.
    const ToolRun shortFile = RunTool({"dump", Arg(d / "SetCh.cfg")});
    // The loop above checked only standard error. This rerun shows the truncated settings file
    // still yields a JSON dump, marked incomplete, with the real size of 1,000.
    ASSERT_TRUE(shortFile.jsonOk);
    EXPECT_FALSE(shortFile.json["complete"].toBool());
    EXPECT_EQ(shortFile.json["bytes"].toInt(), 1000);
}

// Scripts read a dump by its keys: the top-level keys of the dump of each
// kind of file, the records under their own names.
TEST(InspectDump, EachKindOfFileKeepsItsTopLevelKeys) {
    TempDir dir;
    const fs::path home = dir.path();
    ASSERT_EQ(RunTool({"defaults", Arg(home)}).code, 0);
    // Two points are enough to give the data file a non-empty points array.
    const std::vector<CurvePoint> points{{1, 0.1, 0, 0, 0.5}, {2, 0.2, 0, 0, 1}};
    DataInfoRecord info;
    // The segment index is filled from the point count before writing, so the header agrees with
    // the two points.
    FillSegmentIndex(info, static_cast<int>(points.size()));
    ASSERT_TRUE(WriteDataFile((home / "Sample_001.dat").string(), info, ResultRecord{}, points));
    // A CRLF CSV with the title, header and unit lines followed by one data row.
    ASSERT_TRUE(WriteFileAtomic(home / "sample.csv", std::string_view("Tension\r\nNo,Load\r\n,kgf\r\n1,2\r\n")));
    // The lot file lists the data file written just above, one name per CRLF line.
    ASSERT_TRUE(WriteFileAtomic(home / "Sample.lot", std::string_view("Sample_001.dat\r\n")));

    // Every dump carries file, kind and bytes. The list is sorted so it can be compared with the
    // sorted keys of the dump.
    const auto common = [](std::initializer_list<const char*> own) {
        QStringList keys{"file", "kind", "bytes"};
        for (const char* k : own) keys << k;
        keys.sort();
        return keys;
    };
    const std::pair<const char*, QStringList> cases[] = {
        {"SetCh.cfg", common({"recordBytes", "complete", "tSettings"})},
        {"SetCom.cfg", common({"recordBytes", "complete", "tComm"})},
        {"Datainfo.cfg", common({"recordBytes", "complete", "tDataInfo"})},
        {"Calibrat.cfg",
         common({"recordBytes", "complete", "tMachineSetup", "tRangeOutput", "aLinearisation", "tTestControl"})},
        {"Sample_001.dat", common({"complete", "pointCount", "header", "result", "points"})},
        {"sample.csv",
         common({"complete", "TestKind", "LoadUnit", "LengthUnit", "StressUnit", "TimeUnit", "pointCount", "points"})},
        {"Sample.lot", common({"lines", "files"})},
    };
    for (const auto& [name, keys] : cases) {
        SCOPED_TRACE(name);
        const ToolRun dump = RunTool({"dump", Arg(home / name)});
        ASSERT_EQ(dump.code, 0) << dump.err;
        ASSERT_TRUE(dump.jsonOk);
        // Both lists are sorted, so the comparison checks the set of keys and not their order.
        QStringList shown = dump.json.keys();
        shown.sort();
        EXPECT_EQ(shown, keys);
    }
}
