// qirel-inspect analyze: data files written by the program's writer, loaded
// as opening them in the program would, with the settings of a program
// folder or the defaults; the folder itself is only read.
#include <gtest/gtest.h>

#include <QJsonArray>

#include <cmath>
#include <filesystem>
#include <map>

#include "core/codepage.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "support/temp_dir.h"
#include "tool.h"

using namespace qirel;
using namespace qirel::testing;
namespace fs = std::filesystem;

namespace {

// A compression sample (or one of test kind `kind`) stored in kgf and mm:
// loads `scale` × 0, 100, 200, 300, 250, 100, 50 at displacements 0.1 × i.
void WriteSample(const fs::path& file, double scale, std::int16_t kind = 1) {
    DataInfoRecord info;
    info.Signature.assign("VYX Config File V2.50");
    info.TestKind = kind;
    info.LoadUnit = 1;
    info.LengthUnit = 0;
    info.StressUnit = 5;
    info.AreaUnit = 0;
    info.Width = 10;
    info.Thickness = 2;
    info.Area = 20;
    info.GaugeLength = 50;
    std::vector<CurvePoint> points;
    const double loads[] = {0, 100, 200, 300, 250, 100, 50};
    for (int i = 0; i < 7; ++i) points.push_back({scale * loads[i], 0.1 * i, 0, 0, 0.5 * i});
    FillSegmentIndex(info, 7);
    ASSERT_TRUE(WriteDataFile(file.string(), info, ResultRecord{}, points));
}

std::map<std::string, Bytes> FolderContents(const fs::path& folder) {
    std::map<std::string, Bytes> m;
    for (const auto& e : fs::directory_iterator(folder)) {
        auto b = ReadWholeFile(e.path());
        m[e.path().filename().string()] = b ? *b : Bytes{};
    }
    return m;
}

double ItemValue(const QJsonObject& sample, int item) {
    return sample["items"].toArray()[item].toObject()["value"].toDouble();
}

class InspectAnalyze : public ::testing::Test {
protected:
    void SetUp() override {
        home = dir.path() / "home";
        fs::create_directory(home);
        // Display units kgf, mm, kgf/mm², s, mm²; the current kind tension.
        SetSettingsDefaults(home);
        tSettings().Units.Load = 1;
        tSettings().Units.Length = 0;
        tSettings().Units.Stress = 5;
        tSettings().Units.Area = 0;
        tSettings().TestKind = 0;
        ASSERT_TRUE(SaveSettings(home));
        a = dir.path() / "a.dat";
        b = dir.path() / "b.dat";
        WriteSample(a, 1);
        WriteSample(b, 2);
    }
    TempDir dir;
    fs::path home, a, b;
};

// Load of the maximum (item 12) in display units.
constexpr int kMaxLoad = 12;

}  // namespace

TEST_F(InspectAnalyze, AnalysesTheFilesAsOpeningThemInTheProgram) {
    const auto before = FolderContents(home);
    const ToolRun run = RunTool({"analyze", Arg(a), Arg(b), "--home", Arg(home)});
    ASSERT_TRUE(run.exited);
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_TRUE(run.jsonOk);

    // The first file makes its test kind the current one.
    EXPECT_EQ(run.json["TestKind"].toInt(), 1);
    const QJsonArray samples = run.json["samples"].toArray();
    ASSERT_EQ(samples.size(), 2);
    EXPECT_EQ(samples[0].toObject()["pointCount"].toInt(), 7);
    EXPECT_EQ(samples[0].toObject()["result"].toObject()["MaxIndex"].toInt(), 3);
    EXPECT_EQ(ItemValue(samples[0].toObject(), kMaxLoad), 300);
    EXPECT_EQ(ItemValue(samples[1].toObject(), kMaxLoad), 600);
    const QJsonObject maxLoad = samples[0].toObject()["items"].toArray()[kMaxLoad].toObject();
    EXPECT_EQ(maxLoad["unit"].toString(), "kgf");
    EXPECT_FALSE(maxLoad["title"].toString().isEmpty());

    const QJsonObject stat = run.json["statistics"].toObject()["items"].toArray()[kMaxLoad].toObject();
    EXPECT_EQ(stat["average"].toDouble(), 450);
    EXPECT_DOUBLE_EQ(stat["deviation"].toDouble(), std::sqrt(2 * 150.0 * 150.0));

    // A lot list naming the two files gives the same samples.
    ASSERT_TRUE(WriteFileAtomic(dir.path() / "Noname.lot", std::string_view("a.dat\r\nb.dat\r\n")));
    const ToolRun lot = RunTool({"analyze", Arg(dir.path() / "Noname.lot"), "--home", Arg(home)});
    ASSERT_EQ(lot.code, 0) << lot.err;
    EXPECT_EQ(lot.json["samples"], run.json["samples"]);

    // The program folder is only read.
    EXPECT_EQ(FolderContents(home), before);

    // Without a program folder the defaults show the load in gf.
    const ToolRun plain = RunTool({"analyze", Arg(a)});
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(ItemValue(plain.json["samples"].toArray()[0].toObject(), kMaxLoad), 300000);
}

TEST_F(InspectAnalyze, BadInputEndsWithAMessageAndANonZeroExit) {
    Bytes shortData(5990, 0);
    ASSERT_TRUE(WriteFileAtomic(dir.path() / "short.dat", std::span<const std::uint8_t>(shortData)));
    const fs::path damagedHome = dir.path() / "damaged";
    fs::create_directory(damagedHome);
    ASSERT_TRUE(WriteFileAtomic(damagedHome / "SetCh.cfg", std::string_view("short")));
    ASSERT_TRUE(WriteFileAtomic(dir.path() / "gone.lot", std::string_view("a.dat\r\ngone.dat\r\nb.dat\r\n")));

    struct Case {
        QStringList args;
        int code;
        const char* message;
        int samples;  // samples in the JSON printed; -1: no JSON
    };
    const Case cases[] = {
        {{"analyze", Arg(a), Arg(dir.path() / "missing.dat")}, 1, "missing.dat: no such file", -1},
        {{"analyze", Arg(a), Arg(dir.path() / "short.dat"), Arg(b)}, 1, "short.dat: cannot be read as a sample", 2},
        {{"analyze", Arg(a), Arg(a)}, 1, "given twice", 1},
        {{"analyze", Arg(a), "--home", Arg(a)}, 1, "not a folder", -1},
        {{"analyze", Arg(a), "--home", Arg(damagedHome)}, 1, "too short for a settings file", -1},
        {{"analyze", Arg(dir.path() / "gone.lot")}, 1, "line 2 names \"gone.dat\"", 2},
        {{"analyze"}, 2, "analyze takes one FILE or more", -1},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_TRUE(run.exited) << what;
        EXPECT_EQ(run.code, c.code) << what;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << what << "\n" << run.err;
        if (c.samples < 0) {
            EXPECT_TRUE(run.out.isEmpty()) << what;
        } else {
            EXPECT_EQ(run.json["samples"].toArray().size(), c.samples) << what;
        }
    }
}

// Files of several test kinds: the samples of one kind are analysed (none
// of the current kind here: the first of the kinds), the others named and
// left out; the answer is the same whatever the order of the files.
TEST_F(InspectAnalyze, FilesOfSeveralKindsAreAnalysedAsOneKind) {
    const fs::path bend = dir.path() / "bend.dat";
    WriteSample(bend, 3, 3);
    const ToolRun alone = RunTool({"analyze", Arg(a), "--home", Arg(home)});
    ASSERT_EQ(alone.code, 0) << alone.err;
    for (const QStringList& files : {QStringList{Arg(a), Arg(bend)}, QStringList{Arg(bend), Arg(a)}}) {
        SCOPED_TRACE(files.join(' ').toStdString());
        const ToolRun run = RunTool(QStringList{"analyze"} + files + QStringList{"--home", Arg(home)});
        ASSERT_TRUE(run.jsonOk) << run.err;
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find("bend.dat: a sample of test kind 3 (Bending(3point)); the set is of kind 1 "
                               "(Compression): left out"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.json["TestKind"].toInt(), 1);
        EXPECT_EQ(run.json["samples"], alone.json["samples"]);
        EXPECT_EQ(run.json["statistics"], alone.json["statistics"]);
    }
    // Alone, the bending sample is analysed as bending.
    const ToolRun bending = RunTool({"analyze", Arg(bend), "--home", Arg(home)});
    ASSERT_EQ(bending.code, 0) << bending.err;
    EXPECT_EQ(bending.json["TestKind"].toInt(), 3);
}

// Text samples exported in either language are analysed as the kind their
// first line names, whatever the language of the program folder, beside a
// data file of another kind as the window's Open takes them; one whose
// first line names no kind is left out and named.
TEST_F(InspectAnalyze, TextSamplesKeepTheKindTheirFirstLineNames) {
    const fs::path bend = dir.path() / "bend.dat";
    WriteSample(bend, 3, 3);
    const std::string points = "\r\nLoad,Disp,Time\r\nkgf,mm,sec\r\n0,0,0\r\n100,0.1,0.5\r\n300,0.2,1\r\n50,0.3,1.5\r\n";
    struct Case {
        const char* name;
        std::string firstLine;  // as the file holds it
        int language;           // of the program folder
    };
    const Case cases[] = {
        {"Korean export, English program", ToCp949("압축시험"), 1},
        {"English export, Korean program", "Compression", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tSettings().Language = static_cast<std::int16_t>(c.language);
        ASSERT_TRUE(SaveSettings(home));
        const fs::path csv = dir.path() / "press.csv";
        ASSERT_TRUE(WriteFileAtomic(csv, std::string_view(c.firstLine + points)));
        for (const QStringList& files : {QStringList{Arg(csv)}, QStringList{Arg(bend), Arg(csv)}}) {
            const ToolRun run = RunTool(QStringList{"analyze"} + files + QStringList{"--home", Arg(home)});
            ASSERT_TRUE(run.jsonOk) << run.err;
            EXPECT_EQ(run.json["TestKind"].toInt(), 1);
            const QJsonArray samples = run.json["samples"].toArray();
            ASSERT_EQ(samples.size(), 1);
            EXPECT_EQ(samples[0].toObject()["TestKind"].toInt(), 1);
            EXPECT_EQ(samples[0].toObject()["format"].toString(), "csv");
            EXPECT_EQ(run.code, files.size() == 1 ? 0 : 1);
            if (files.size() > 1) {
                EXPECT_NE(run.err.find("bend.dat: a sample of test kind 3"), std::string::npos) << run.err;
            }
        }
    }
    // A first line of neither language: left out and named, never made of
    // the set's kind.
    const fs::path untold = dir.path() / "untold.csv";
    ASSERT_TRUE(WriteFileAtomic(untold, std::string_view("Druckversuch" + points)));
    const ToolRun run = RunTool({"analyze", Arg(bend), Arg(untold), "--home", Arg(home)});
    ASSERT_TRUE(run.jsonOk) << run.err;
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.json["TestKind"].toInt(), 3);
    EXPECT_EQ(run.json["samples"].toArray().size(), 1);
    EXPECT_NE(run.err.find("untold.csv: a text sample whose first line names no test kind"), std::string::npos)
        << run.err;
}

// A lot saved away from its samples names them by their paths from its
// folder: analysed, it gives those samples, not a file of one of their names
// beside the lot; a path line whose file has gone is named and skipped.
TEST_F(InspectAnalyze, ALotLineThatIsAPathTakesThatFileOnly) {
    const fs::path lots = dir.path() / "lots";
    fs::create_directory(lots);
    WriteSample(lots / "a.dat", 5);  // a look-alike of a.dat
    ASSERT_TRUE(WriteFileAtomic(lots / "l.lot", std::string_view("../a.dat\r\n../b.dat\r\n")));
    const ToolRun direct = RunTool({"analyze", Arg(a), Arg(b), "--home", Arg(home)});
    ASSERT_EQ(direct.code, 0) << direct.err;
    const ToolRun lot = RunTool({"analyze", Arg(lots / "l.lot"), "--home", Arg(home)});
    ASSERT_EQ(lot.code, 0) << lot.err;
    EXPECT_EQ(lot.json["samples"], direct.json["samples"]);

    fs::rename(a, dir.path() / "moved.dat");
    const ToolRun gone = RunTool({"analyze", Arg(lots / "l.lot"), "--home", Arg(home)});
    ASSERT_TRUE(gone.jsonOk) << gone.err;
    EXPECT_EQ(gone.code, 1);
    const QJsonArray samples = gone.json["samples"].toArray();
    ASSERT_EQ(samples.size(), 1);
    EXPECT_EQ(samples[0].toObject()["file"].toString().toStdString(), b.string());
    EXPECT_NE(gone.err.find("line 1 names " + a.string() + ", which is not there"), std::string::npos) << gone.err;
}

TEST_F(InspectAnalyze, EqualAreasPrintNoRoundingNoiseInTheirStatistics) {
    // Copies of one 10 × 2 mm sample shown in cm² (0.20): the deviation of
    // their areas is the column's 0, as the result grid prints it.
    tSettings().Units.Area = 1;
    ASSERT_TRUE(SaveSettings(home));
    constexpr int kArea = 4;
    for (const int copies : {2, 3, 10}) {
        SCOPED_TRACE(std::to_string(copies) + " copies");
        QStringList args{"analyze"};
        for (int k = 0; k < copies; ++k) {
            const fs::path copy = dir.path() / ("copy" + std::to_string(k) + ".dat");
            WriteSample(copy, 1);
            args.push_back(Arg(copy));
        }
        args << "--home" << Arg(home);
        const ToolRun run = RunTool(args);
        ASSERT_EQ(run.code, 0) << run.err;
        const QJsonObject area = run.json["statistics"].toObject()["items"].toArray()[kArea].toObject();
        EXPECT_EQ(area["averageText"].toString(), "0.20");
        EXPECT_EQ(area["deviationText"].toString(), "0.00");
        const QJsonObject load = run.json["statistics"].toObject()["items"].toArray()[kMaxLoad].toObject();
        EXPECT_EQ(load["deviationText"].toString(), "0.0");
    }
}
