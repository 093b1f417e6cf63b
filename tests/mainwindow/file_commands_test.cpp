#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "analysis/lot_results.h"
#include "core/calibration_records.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/history.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/recording.h"
#include "core/result_items.h"
#include "core/result_record.h"
#include "core/save_path.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "core/test_kinds.h"
#include "core/units.h"
#include "analysis/sample_reading.h"
#include "machine/live_readings.h"
#include "mainwindow/auto_names.h"
#include "mainwindow/file_commands.h"
#include "mainwindow/grid_export.h"
#include "tools/text_export.h"
#include "core/language.h"
#include "file_command_fakes.h"
#include "support/temp_dir.h"
#include "support/write_failures.h"

using namespace qirel;

namespace {

namespace fs = std::filesystem;

constexpr bool Yes = ScriptedPrompts::Yes;
constexpr bool No = ScriptedPrompts::No;

std::string ReadBytes(const fs::path& p) {
    auto b = ReadWholeFile(p);
    return b ? std::string(b->begin(), b->end()) : std::string("<unreadable>");
}

void WriteBytes(const fs::path& p, std::string_view bytes) { ASSERT_TRUE(WriteFileAtomic(p, bytes)); }

std::vector<std::string> FolderNamesOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The labels of the sample rows of a result grid.
std::vector<std::string> GridLabels(const ResultGridModel& grid) {
    std::vector<std::string> labels;
    for (int slot = 0; slot < nSampleCount(); ++slot) labels.push_back(GetResultCellText(grid, 0, slot + 4));
    return labels;
}

class FileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        SetSettingsDefaults(dir.path());
        tSettings().Language = 1;
        // Display units kgf, mm, kgf/mm2, s, mm2.
        tSettings().Units.Load = 1;
        tSettings().Units.Length = 0;
        tSettings().Units.Stress = 5;
        tSettings().Units.Time = 0;
        tSettings().Units.Area = 0;
        data = dir.path() / "Data";
        fs::create_directories(data);
        tDataInfo().Title[1].assign("current before loading");
        BuildResultGrid(lot);
    }
    void TearDown() override { Reset(); }

    static void Reset() {
        tDataInfo() = DataInfoRecord{};
        tDataInfoBackup() = DataInfoRecord{};
        tResult() = ResultRecord{};
        aInfoChanged().fill(false);
        LoadedSamples().Clear();
        sDataFile().clear();
    }

    // A data file of a sample of `kind` recorded in kgf and mm with the
    // loads `loads` (displacement 0.1 i, time 0.5 i).
    std::string Sample(const fs::path& path, int kind = 0, std::vector<double> loads = {0, 5, 10, 8, 2}) {
        DataInfoRecord info;
        info.Signature.assign("VYX Config File V2.50");
        info.TestKind = static_cast<std::int16_t>(kind);
        info.Value[0].assign("2019-07-04 10:11:12");
        info.Title[1].assign(path.filename().string());
        info.LoadUnit = 1;
        info.LengthUnit = 0;
        info.StressUnit = 5;
        info.AreaUnit = 0;
        info.Width = 10;
        info.Thickness = 2;
        info.Area = 20;
        info.GaugeLength = 50;
        ResultRecord result;
        result.Load[1] = 10;
        std::vector<CurvePoint> pts;
        for (std::size_t i = 0; i < loads.size(); ++i) pts.push_back({loads[i], 0.1 * i, 0, 0, 0.5 * i});
        FillSegmentIndex(info, static_cast<std::int32_t>(pts.size()));
        EXPECT_TRUE(WriteDataFile(path.string(), info, result, pts));
        return path.string();
    }

    void OpenPaths(std::vector<std::string> paths) {
        prompts.dialogs.push_back(FileDialogResult{std::move(paths), 1});
        cmd.Open();
    }

    // Records a short test and closes the recording as the end of a test does.
    void RecordTest(int points) {
        rec.ADsaveOpen();
        rec.bRecording = true;
        for (int i = 0; i < points; ++i) {
            rec.aCurValue = {1.0 * i, 0.1 * i, 0};
            rec.dCurTime = 0.5 * i;
            rec.ADsaveWrite(tSettings(), tDataInfo(), tResult());
        }
        rec.bRecording = false;
        tDataInfo().Signature.assign("VYX Config File V2.50");
        tDataInfo().LoadUnit = 1;
        ASSERT_TRUE(rec.ADsaveClose(dir.path(), tDataInfo(), tResult(), sDataFile()));
    }

    std::vector<std::string> Loaded() const {
        std::vector<std::string> files;
        for (const LoadedSample& s : LoadedSamples()) files.push_back(s.File);
        return files;
    }

    TempDir dir;
    // The recording of the test.
    Recording rec;
    fs::path data;
    ScriptedPrompts prompts;
    RecordingHost host;
    TableGrid grid;
    // The results the opened samples are shown in.
    LotResults lot;
    DataFileCommands cmd{prompts, host, grid, lot};
};

// ---------------------------------------------------------------------------
// Open

TEST_F(FileCommandsTest, OpenTakesTheFirstFiftyFilesSorted) {
    std::vector<std::string> chosen;
    for (int i = 51; i >= 1; --i) {
        char name[16];
        std::snprintf(name, sizeof name, "S%02d.dat", i);
        chosen.push_back(Sample(data / name));
    }
    prompts.dialogs.push_back(FileDialogResult{chosen, 3});
    cmd.Open();
    ASSERT_EQ(nSampleCount(), 50);
    EXPECT_EQ(aSampleFile(0), (data / "S02.dat").string());  // S01 was the 51st name
    EXPECT_EQ(aSampleFile(49), (data / "S51.dat").string());
    EXPECT_EQ(host.Count("PressAutoSize"), 1);
    EXPECT_EQ(cmd.FilterIndex(0), 3);
    ASSERT_EQ(prompts.requests.size(), 1u);
    EXPECT_TRUE(prompts.requests[0].multiSelect);
    EXPECT_EQ(prompts.requests[0].title, "Open File");
    EXPECT_EQ(prompts.requests[0].folder, data.string());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "These files were not loaded:\r\n" + (data / "S01.dat").string() +
                                          " (more than 50 files chosen at once)");
}

TEST_F(FileCommandsTest, FirstFileSwitchesTheTestKindAndBecomesTheCurrentInformation) {
    tSettings().TestKind = 1;
    const DataInfoRecord before = tDataInfo();
    OpenPaths({Sample(data / "A.dat", 0)});
    EXPECT_EQ(host.kindsSelected, std::vector<int>{0});
    EXPECT_EQ(tDataInfoBackup(), before);
    EXPECT_EQ(tDataInfo(), aSampleInfo(0));
    EXPECT_EQ(tDataInfo().Title[1].clean(), "A.dat");
    const std::vector<std::string> firstSample = {"enable LotSave", "enable Smooth", "enable GraphAna",
                                                  "enable SaveAs", "SelectTestKind 0",
                                                  "KeepAxisRanges",   "RedrawAxes",       "BuildResultGrid",
                                                  "SampleInfoView",   "DrawSample 0",     "enable AfterBreakDiameter",
                                                  "enable AfterBreakLength"};
    EXPECT_EQ(host.calls, firstSample);
    // The sample was analysed and its row and label written.
    EXPECT_EQ(aSampleResult(0).MaxIndex, 2);
    EXPECT_DOUBLE_EQ(aSampleResult(0).Load[1], 10);
    EXPECT_EQ(GridLabels(lot.grid), std::vector<std::string>{"A"});
    EXPECT_EQ(lot.grid.Rows(), 4 + 1 + 2);  // with the Average and Stand.Devi. rows

    host.calls.clear();
    OpenPaths({Sample(data / "B.dat", 0)});
    EXPECT_EQ(host.kindsSelected, std::vector<int>{0});  // a second file does not switch
    EXPECT_EQ(tDataInfo().Title[1].clean(), "A.dat");
    EXPECT_EQ(host.Count("disable SaveAs"), 1);
    EXPECT_EQ(host.Count("ClearReYield"), 1);
    EXPECT_EQ(nSampleCount(), 2);
}

TEST_F(FileCommandsTest, LotListLoadsItsFilesFromItsOwnFolderAndSkipsMissingLines) {
    const fs::path lotDir = dir.path() / "lots.v2";
    fs::create_directories(lotDir);
    Sample(lotDir / "A.dat");
    Sample(lotDir / "C.dat");
    Sample(data / "C.dat");  // the same name in the data folder: the lot's folder wins
    WriteBytes(lotDir / "lot1.lot", "A.dat\r\nB.dat\r\nC:\\old\\C.dat\r\n\r\n");
    OpenPaths({(lotDir / "lot1.lot").string()});
    EXPECT_EQ(Loaded(), (std::vector<std::string>{(lotDir / "A.dat").string(), (lotDir / "C.dat").string()}));
    EXPECT_EQ(host.Count("PressAutoSize"), 2);  // after the list and at the end
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "These files were not loaded:\r\n" + (lotDir / "B.dat").string() + " (not found)");
    EXPECT_EQ(CurrentDataFolder(), lotDir.string());  // the lot's folder became the data folder
}

TEST_F(FileCommandsTest, LotLineMissingBesideTheLotIsTakenFromTheDataFolderOfTheNewKind) {
    const fs::path lotDir = dir.path() / "lots";
    const fs::path bending = dir.path() / "bending";
    fs::create_directories(lotDir);
    fs::create_directories(bending);
    Sample(lotDir / "A.dat", 3);
    Sample(bending / "D.dat", 3);
    WriteBytes(lotDir / "l.lot", "A.dat\r\nD.dat\r\n");
    tSettings().TestKind = 0;
    tSettings().Folders.Data[3].assign(bending.string());
    host.switchKind = true;  // the first sample switches the window to its kind
    OpenPaths({(lotDir / "l.lot").string()});
    EXPECT_EQ(Loaded(), (std::vector<std::string>{(lotDir / "A.dat").string(), (bending / "D.dat").string()}));
}

// A set holds samples of one test kind, whatever the names and their order:
// with samples loaded, theirs; with none, the current kind when a file is
// of it, else the kind of most files (the first of the kinds among equals).
// The files of another kind are named with their kind; a file naming no kind
// joins any set.
TEST_F(FileCommandsTest, AnOpeningTakesTheSamplesOfOneKind) {
    const struct {
        const char* name;
        int current;
        std::vector<int> loaded;  // the kinds of samples opened first
        std::vector<int> opened;  // the kinds of the files then chosen
        int kind;                 // the set's kind afterwards
    } cases[] = {
        {"one file switches the kind", 1, {}, {5}, 5},
        {"the current kind among several", 5, {}, {0, 5, 6}, 5},
        {"none current: the first kind", 1, {}, {6, 5, 0}, 0},
        {"none current: the kind of most files", 1, {}, {6, 0, 6}, 6},
        {"a file of no kind joins", 1, {}, {9, 3}, 3},
        {"the loaded set's kind", 6, {6}, {0, 5, 6}, 6},
        {"nothing of the loaded kind", 0, {0}, {1, 3}, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reversed ? ", names reversed" : ""));
            cmd.Clear();
            tSettings().TestKind = static_cast<std::int16_t>(c.current);
            host.switchKind = true;
            for (const int kind : c.loaded) OpenPaths({Sample(data / ("L" + std::to_string(n++) + ".dat"), kind)});
            const int before = nSampleCount();
            std::vector<std::string> chosen;
            std::vector<std::string> left;
            for (std::size_t i = 0; i < c.opened.size(); ++i) {
                // The names sort in the order of the kinds, or against it.
                const std::size_t place = reversed ? c.opened.size() - i : i;
                const std::string file = Sample(data / ("F" + std::to_string(n) + "_" + std::to_string(place) + ".dat"),
                                                c.opened[i]);
                chosen.push_back(file);
                if (c.opened[i] != c.kind && c.opened[i] <= 6)
                    left.push_back(file + " (of another test kind: " + GetTestKindName(c.opened[i], 1) + ")");
            }
            ++n;
            prompts.shown.clear();
            OpenPaths(chosen);
            EXPECT_EQ(tSettings().TestKind, c.kind);
            EXPECT_EQ(nSampleCount() - before, static_cast<int>(c.opened.size() - left.size()));
            for (int slot = 0; slot < nSampleCount(); ++slot)
                EXPECT_TRUE(aSampleInfo(slot).TestKind == c.kind || aSampleInfo(slot).TestKind > 6) << slot;
            if (left.empty()) {
                EXPECT_TRUE(prompts.shown.empty());
                continue;
            }
            std::sort(left.begin(), left.end());
            ASSERT_EQ(prompts.shown.size(), 1u);
            std::string told = "These files were not loaded:";
            for (const std::string& l : left) told += "\r\n" + l;
            told += "\r\n\r\nThe loaded samples are of one test kind (" + GetTestKindName(c.kind, 1) +
                    "). To open samples of another kind, choose that kind in \"Test Mode:\" (the loaded samples are "
                    "cleared) and open them again.";
            EXPECT_EQ(prompts.shown[0].text, told);
        }
    }
}

// The kind of an opening is counted over its samples: a file given by
// several lot lines counts once, and lot lines found only in the data folder
// of a kind count for it.
TEST_F(FileCommandsTest, TheKindOfAnOpeningCountsEachSampleOnce) {
    const fs::path lots = dir.path() / "lots";
    const fs::path bending = dir.path() / "bending";
    fs::create_directories(lots);
    fs::create_directories(bending);
    tSettings().Folders.Data[3].assign(bending.string());
    host.switchKind = true;
    struct Case {
        const char* name;
        std::string lot;                 // beside it: p.dat (compression), b1/b2.dat (3-point bend)
        std::vector<std::string> loaded;  // names of the samples opened
        int kind;
    };
    const Case cases[] = {
        {"one file on three lines and two others", "p.dat\r\np.dat\r\np.dat\r\nb1.dat\r\nb2.dat\r\n",
         {"b1.dat", "b2.dat"}, 3},
        {"lines found in the data folder of their kind", "p.dat\r\nd1.dat\r\nd2.dat\r\n", {"d1.dat", "d2.dat"}, 3},
    };
    Sample(lots / "p.dat", 1);
    Sample(lots / "b1.dat", 3);
    Sample(lots / "b2.dat", 3);
    Sample(bending / "d1.dat", 3);
    Sample(bending / "d2.dat", 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cmd.Clear();
        tSettings().TestKind = 0;
        prompts.shown.clear();
        WriteBytes(lots / "l.lot", c.lot);
        OpenPaths({(lots / "l.lot").string()});
        EXPECT_EQ(tSettings().TestKind, c.kind);
        std::vector<std::string> names;
        for (const std::string& f : Loaded()) names.push_back(FileNamePart(f));
        EXPECT_EQ(names, c.loaded);
    }
}

// A lot list names samples of several kinds: those of one kind are opened,
// whatever the order of its lines.
TEST_F(FileCommandsTest, ALotOfSeveralKindsOpensOneKind) {
    tSettings().TestKind = 3;
    host.switchKind = true;
    const std::string press = Sample(data / "Noname_001.dat", 1);
    const std::string bend3 = Sample(data / "Noname_002.dat", 3);
    const std::string bend4 = Sample(data / "Noname_003.dat", 2);
    for (const char* lines : {"Noname_001.dat\r\nNoname_002.dat\r\nNoname_003.dat\r\n",
                              "Noname_003.dat\r\nNoname_001.dat\r\nNoname_002.dat\r\n"}) {
        SCOPED_TRACE(lines);
        cmd.Clear();
        WriteBytes(data / "Noname.lot", lines);
        prompts.shown.clear();
        OpenPaths({(data / "Noname.lot").string()});
        EXPECT_EQ(Loaded(), std::vector<std::string>{bend3});
        EXPECT_EQ(tSettings().TestKind, 3);
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_NE(prompts.shown[0].text.find(press + " (of another test kind: Compression)"), std::string::npos);
        EXPECT_NE(prompts.shown[0].text.find(bend4 + " (of another test kind: Bending(4point))"), std::string::npos);
    }
}

TEST_F(FileCommandsTest, DuplicateIsSkippedWithAMessageInKoreanOnly) {
    const std::string a = Sample(data / "A.dat");
    OpenPaths({a});
    OpenPaths({a});
    EXPECT_EQ(nSampleCount(), 1);
    EXPECT_TRUE(prompts.shown.empty());
    tSettings().Language = 0;
    OpenPaths({a});
    EXPECT_EQ(nSampleCount(), 1);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "파일이 중복되었습니다. ");
    EXPECT_EQ(prompts.shown[0].title, "불러오기 오류");
}

TEST_F(FileCommandsTest, AMissingOrUnreadableFileIsNamedAndTheOthersStillLoad) {
    // A missing file between two good ones: both load, the missing one is
    // named in the box of files not loaded, and Auto Size still ends the Open.
    const std::string a = Sample(data / "A.dat");
    const std::string c = Sample(data / "C.dat");
    const std::string b = (data / "B.dat").string();
    OpenPaths({c, b, a});
    EXPECT_EQ(Loaded(), (std::vector<std::string>{a, c}));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "These files were not loaded:\r\n" + b + " (not found)");
    EXPECT_EQ(host.Count("PressAutoSize"), 1);

    // A lot list that cannot be read (a folder of that name) and a missing
    // one: the files chosen after them still load, and both are named.
    cmd.Clear();
    prompts.shown.clear();
    host.calls.clear();
    fs::create_directories(data / "folder.lot");
    const std::string gone = (data / "gone.lot").string();
    OpenPaths({(data / "folder.lot").string(), gone, c});
    EXPECT_EQ(Loaded(), std::vector<std::string>{c});
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "These files were not loaded:\r\n" + (data / "folder.lot").string() +
                                          " (cannot be read)\r\n" + gone + " (not found)");

    cmd.Clear();
    prompts.shown.clear();
    host.calls.clear();
    WriteBytes(data / "short.dat", std::string(100, 'x'));
    WriteBytes(data / "notes.txt", "hello");
    OpenPaths({(data / "short.dat").string(), (data / "notes.txt").string()});
    EXPECT_EQ(nSampleCount(), 0);
    EXPECT_EQ(LoadedSamples().LastFormat(), 0);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "These files were not loaded:\r\n" + (data / "notes.txt").string() +
                                          " (cannot be read)\r\n" + (data / "short.dat").string() + " (cannot be read)");
    EXPECT_EQ(host.Count("DrawSample 0"), 0);
}

TEST_F(FileCommandsTest, OpenDoesNothingWhileATestRuns) {
    host.testState = 1;
    cmd.Open();
    EXPECT_TRUE(prompts.requests.empty());
}

// ---------------------------------------------------------------------------
// The end of a test

TEST_F(FileCommandsTest, ThreeAutomaticSavesNumberTheFilesAndFillTheLotList) {
    tSettings().AutoName.On = -1;
    const std::string temp = (dir.path() / kTempDataFileName).string();
    for (int test = 1; test <= 3; ++test) {
        RecordTest(4 + test);
        prompts.answers.push_back(Yes);
        EXPECT_EQ(cmd.SaveTestedSample(rec.RecordedPoints()), TestSaveOutcome::Saved);
        EXPECT_EQ(sDataFile(), temp);
    }
    EXPECT_EQ(ReadBytes(data / "Noname.lot"), "Noname_001.dat\r\nNoname_002.dat\r\nNoname_003.dat\r\n");
    EXPECT_EQ(Loaded(), (std::vector<std::string>{(data / "Noname_001.dat").string(), (data / "Noname_002.dat").string(),
                                                  (data / "Noname_003.dat").string()}));
    EXPECT_EQ(fs::file_size(data / "Noname_003.dat"), 6000u + 40u * 7u);
    EXPECT_EQ(prompts.asked[0].text, "Do you want to SAVE this data?     ");
    EXPECT_EQ(host.Count("SaveGraphPicture"), 3);
    // A tested sample neither switches the kind nor rebuilds the graph or grid.
    EXPECT_TRUE(host.kindsSelected.empty());
    EXPECT_EQ(host.Count("RedrawAxes"), 0);
    EXPECT_EQ(host.Count("BuildResultGrid"), 0);
    EXPECT_EQ(host.Count("KeepAxisRanges"), 1);
    EXPECT_EQ(host.samplesShown, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(prompts.Done());
}

// The save question closed by its title bar or Esc is no answer: the
// history says so and the question comes again; only Yes or No decides.
TEST_F(FileCommandsTest, TheSaveQuestionClosedWithoutAnAnswerIsAskedAgain) {
    struct Case {
        int closes;
        bool answer;
        TestSaveOutcome outcome;
        int language;
        const char* line;
    };
    const Case cases[] = {
        {1, Yes, TestSaveOutcome::Saved, 1,
         "Save Question Closed Without An Answer: the test's recording is kept and the question asked again"},
        {2, No, TestSaveOutcome::Declined, 1,
         "Save Question Closed Without An Answer: the test's recording is kept and the question asked again"},
        {1, No, TestSaveOutcome::Declined, 0, "저장 질문이 답 없이 닫혔습니다: 시험 기록은 그대로 두고 다시 묻습니다"},
    };
    tSettings().AutoName.On = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closes);
        tSettings().Language = c.language;
        RecordTest(3);
        prompts.asked.clear();
        prompts.closes = c.closes;
        prompts.answers.push_back(c.answer);
        sHistory().clear();
        EXPECT_EQ(cmd.SaveTestedSample(rec.RecordedPoints()), c.outcome);
        ASSERT_EQ(prompts.asked.size(), static_cast<std::size_t>(c.closes + 1));
        std::size_t lines = 0;
        for (std::size_t at = sHistory().find(c.line); at != std::string::npos; at = sHistory().find(c.line, at + 1))
            ++lines;
        EXPECT_EQ(lines, static_cast<std::size_t>(c.closes)) << sHistory();
        EXPECT_TRUE(prompts.Done());
    }
}

TEST_F(FileCommandsTest, ATestStoppedBeforeItsFirstPointJoinsTheSetAsAnEmptyRow) {
    // Stopped while it waited for the start load: the file holds the header
    // alone, and the program reads its own file back.
    tSettings().AutoName.On = -1;
    RecordTest(0);
    prompts.answers.push_back(Yes);
    EXPECT_EQ(cmd.SaveTestedSample(rec.RecordedPoints()), TestSaveOutcome::Saved);
    const fs::path file = data / "Noname_001.dat";
    EXPECT_EQ(fs::file_size(file), 6000u);
    EXPECT_TRUE(prompts.shown.empty());
    ASSERT_EQ(nSampleCount(), 1);
    EXPECT_EQ(aSampleCurve(0).Count, 0);
    EXPECT_EQ(GetResultCellText(lot.grid, 0, 4), "Noname_001");
    EXPECT_EQ(host.samplesShown, (std::vector<int>{0}));
    EXPECT_EQ(ReadBytes(data / "Noname.lot"), "Noname_001.dat\r\n");
    // Opened again beside a sample with points.
    cmd.Clear();
    OpenPaths({file.string(), Sample(data / "A.dat")});
    EXPECT_EQ(nSampleCount(), 2);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(FileCommandsTest, UsedUpLotSavesNothing) {
    tSettings().AutoName.On = -1;
    tSettings().AutoName.MaxIndex = 19;
    Sample(data / "Noname_020.dat");
    RecordTest(3);
    const std::string temp = sDataFile();
    prompts.answers.push_back(Yes);
    EXPECT_EQ(cmd.SaveTestedSample(rec.RecordedPoints()), TestSaveOutcome::LotUsedUp);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Last Filename 'Noname_020'       \r\nPlease New Filename");
    EXPECT_EQ(prompts.shown[0].title, "Error");
    EXPECT_EQ(nSampleCount(), 0);
    EXPECT_FALSE(fs::exists(data / "Noname_021.dat"));
    EXPECT_FALSE(fs::exists(data / "Noname.lot"));
    EXPECT_EQ(sDataFile(), temp);

    tSettings().Language = 0;
    prompts.answers.push_back(Yes);
    cmd.SaveTestedSample(rec.RecordedPoints());
    EXPECT_EQ(prompts.shown[1].text, "마지막 파일이 'Noname_020'입니다.\r\n파일명을 새로 지정해야 합니다.");
    EXPECT_EQ(prompts.shown[1].title, "자동저장 오류");
}

TEST_F(FileCommandsTest, FailedSaveIsReportedAndOffersTheDialog) {
    tSettings().AutoName.On = -1;
    tSettings().AutoName.Folder.assign((dir.path() / "gone").string());
    const fs::path erp = dir.path() / "ERP";
    fs::create_directories(erp);
    tSettings().Folders.ErpOn = -1;
    tSettings().Folders.Erp.assign(erp.string());
    RecordTest(5);
    const std::string temp = sDataFile();
    // Yes to save; the automatic name cannot be written; the dialog then
    // takes another name.
    prompts.answers.push_back(Yes);
    prompts.dialogs.push_back(ScriptedPrompts::Choose((dir.path() / "rescued").string()));
    EXPECT_EQ(cmd.SaveTestedSample(rec.RecordedPoints()), TestSaveOutcome::Saved);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Cannot save the file.\r\n" + (dir.path() / "gone" / "Noname_001.dat").string() +
                                          "\r\nNo such file or directory");
    EXPECT_EQ(Loaded(), std::vector<std::string>{(dir.path() / "rescued.dat").string()});
    EXPECT_FALSE(fs::exists(dir.path() / "gone" / "Noname.lot"));
    EXPECT_EQ(sDataFile(), temp);
    // One ERP line: the sample that was saved, none for the file that was not.
    std::vector<std::string> lines;
    for (const auto& e : fs::directory_iterator(erp)) lines.push_back(ReadBytes(e.path()));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(",\"rescued\""), std::string::npos) << lines[0];
    tSettings().Folders.ErpOn = 0;

    // Giving up in the dialog after a failure saves nothing.
    RecordTest(5);
    prompts.answers = {Yes, Yes};  // save?  Cancel ?
    prompts.dialogs.push_back(ScriptedPrompts::Cancel());
    EXPECT_EQ(cmd.SaveTestedSample(rec.RecordedPoints()), TestSaveOutcome::Declined);
    EXPECT_EQ(nSampleCount(), 1);
    EXPECT_EQ(prompts.asked.back().text, "Cancel ?");
}

TEST_F(FileCommandsTest, LotLineThatCannotBeWrittenIsReported) {
    tSettings().AutoName.On = -1;
    fs::create_directories(data / "Noname.lot");  // not a file: no line can be appended
    RecordTest(3);
    prompts.answers.push_back(Yes);
    EXPECT_EQ(cmd.SaveTestedSample(rec.RecordedPoints()), TestSaveOutcome::Saved);
    EXPECT_EQ(nSampleCount(), 1);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Cannot save the file.\r\n" + (data / "Noname.lot").string() + "\r\nIs a directory");
}

TEST_F(FileCommandsTest, SaveByDialogAfterATestUsesDataFileRulesWhateverIsLoaded) {
    tSettings().AutoName.On = 0;
    WriteBytes(data / "t.csv", "Tension\r\nLoad,Disp,Time\r\nkgf,mm,sec\r\n1,0.1,0.5\r\n2,0.2,1\r\n3,0.3,1.5\r\n");
    OpenPaths({(data / "t.csv").string()});
    ASSERT_EQ(nSampleCount(), 1);
    RecordTest(5);
    prompts.answers.push_back(Yes);
    prompts.dialogs.push_back(ScriptedPrompts::Choose((data / "next").string()));
    EXPECT_EQ(cmd.SaveTestedSample(rec.RecordedPoints()), TestSaveOutcome::Saved);
    const FileDialogRequest& r = prompts.requests.back();
    EXPECT_EQ(r.filter, "Data File(*.dat)|*.dat|Lot File(*.lot)|*.lot|All File(*.*)|*.*|");
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_EQ(r.fileName, "");
    EXPECT_EQ(sDataFile(), (data / "next.dat").string());
    EXPECT_EQ(aSampleFile(1), (data / "next.dat").string());
    EXPECT_EQ(LoadedSamples()[1].Format, kFormatBinary);
    EXPECT_FALSE(fs::exists(data / "Noname.lot"));
}

// A lab works in both languages: the text export of every kind made in one
// language keeps its kind when opened in the other, alone and beside a data
// file of another kind, and Save As of it writes that kind into the data
// file. Its strength unit is known in either spelling too.
TEST_F(FileCommandsTest, TextExportsOfEitherLanguageKeepTheirKind) {
    for (auto& column : tSettings().TextExport.Column) column = 1;
    tSettings().Units.Stress = 0;  // gf/mm², spelt "gf/mm^2" in English
    const std::vector<CurvePoint> rows = {{0, 0, 0, 0, 0}, {5, 0.1, 1, 1, 0.5}, {9, 0.2, 2, 2, 1}, {4, 0.3, 1, 3, 1.5}};
    host.switchKind = true;
    for (const int made : {kLanguageKorean, kLanguageEnglish}) {
        for (int kind = 0; kind < kTestKindCount; ++kind) {
            const int opened = made == kLanguageKorean ? kLanguageEnglish : kLanguageKorean;
            SCOPED_TRACE("made in " + std::to_string(made) + ", kind " + std::to_string(kind));
            tSettings().Language = static_cast<std::int16_t>(made);
            SetLanguageUnitNames();
            const std::string csv = (data / ("k" + std::to_string(made) + std::to_string(kind) + ".csv")).string();
            WriteBytes(csv, EncodeTextExport(CurrentTextExportLayout(kind), 1, rows));
            tSettings().Language = static_cast<std::int16_t>(opened);
            SetLanguageUnitNames();
            const int other = (kind + 3) % kTestKindCount;
            const std::string dat = Sample(data / ("o" + std::to_string(kind) + ".dat"), other);

            // Alone, under another current kind: the set becomes of its kind.
            cmd.Clear();
            tSettings().TestKind = static_cast<std::int16_t>(other);
            prompts.shown.clear();
            tDataInfo().StressUnit = 9;
            OpenPaths({csv});
            ASSERT_EQ(nSampleCount(), 1);
            EXPECT_EQ(aSampleInfo(0).TestKind, kind);
            EXPECT_EQ(tSettings().TestKind, kind);
            EXPECT_EQ(aSampleInfo(0).StressUnit, 0);  // "gf/mm²", "gf/mm^2" or "gf/mm"
            EXPECT_TRUE(prompts.shown.empty());
            EXPECT_TRUE(prompts.asked.empty());
            // Saved as a data file: the kind byte is the sample's.
            prompts.answers = {Yes};
            const fs::path saved = data / ("s" + std::to_string(made) + std::to_string(kind) + ".dat");
            prompts.dialogs = {ScriptedPrompts::Choose(saved.string())};
            cmd.SaveAs();
            const std::string bytes = ReadBytes(saved);
            ASSERT_GT(bytes.size(), 32u);
            EXPECT_EQ(bytes.substr(30, 2), std::string({static_cast<char>(kind), '\0'}));
            prompts.asked.clear();

            // Beside a data file of another kind, under either kind: each is
            // loaded as its own kind or named with it.
            for (const int current : {kind, other}) {
                cmd.Clear();
                tSettings().TestKind = static_cast<std::int16_t>(current);
                prompts.shown.clear();
                OpenPaths({dat, csv});
                ASSERT_EQ(nSampleCount(), 1);
                EXPECT_EQ(aSampleInfo(0).TestKind, current);
                EXPECT_EQ(aSampleFile(0), current == kind ? csv : dat);
                const std::string left = current == kind ? dat : csv;
                const int leftKind = current == kind ? other : kind;
                ASSERT_EQ(prompts.shown.size(), 1u);
                EXPECT_NE(prompts.shown[0].text.find(left + " (" + std::string(opened == kLanguageKorean
                                                                                    ? "다른 시험종류: "
                                                                                    : "of another test kind: ") +
                                                     GetTestKindName(leftKind, opened) + ")"),
                          std::string::npos)
                    << prompts.shown[0].text;
                EXPECT_TRUE(prompts.asked.empty());
            }
        }
    }
}

// A text sample whose first line names no kind is never given the set's
// kind on its own: the operator is asked, and a No leaves it out, named.
TEST_F(FileCommandsTest, ATextSampleOfNoKnownKindIsAskedAbout) {
    const std::string csv = (data / "u.csv").string();
    WriteBytes(csv, "Zugversuch\r\nLoad,Disp,Time\r\nkgf,mm,sec\r\n1,0.1,0.5\r\n4,0.2,1\r\n");
    const std::string bend = Sample(data / "b.dat", 3);
    host.switchKind = true;
    tSettings().TestKind = 0;

    // No: left out and told why; the data file is opened.
    prompts.answers = {No};
    OpenPaths({bend, csv});
    EXPECT_EQ(Loaded(), std::vector<std::string>{bend});
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, "The first line of this text sample names no test kind:\r\n" + csv +
                                         "\r\n\r\nOpen it as a sample of this kind? Bending(3point)");
    EXPECT_EQ(prompts.asked[0].title, "TEST KIND");
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "These files were not loaded:\r\n" + csv + " (its test kind cannot be told)");

    // Yes: it joins as a sample of the set's kind, by the operator's word.
    prompts.asked.clear();
    prompts.shown.clear();
    prompts.answers = {Yes};
    OpenPaths({csv});
    EXPECT_EQ(Loaded(), (std::vector<std::string>{bend, csv}));
    EXPECT_EQ(aSampleInfo(1).TestKind, 3);
    EXPECT_EQ(prompts.asked.size(), 1u);
    EXPECT_TRUE(prompts.shown.empty());

    // Alone (the single-file route too): No leaves nothing loaded.
    cmd.Clear();
    prompts.asked.clear();
    prompts.answers = {No};
    EXPECT_FALSE(cmd.LoadDataFile(csv));
    EXPECT_EQ(nSampleCount(), 0);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "These files were not loaded:\r\n" + csv + " (its test kind cannot be told)");
    EXPECT_TRUE(prompts.Done());
}

TEST_F(FileCommandsTest, SaveDialogQuestionsLoopUntilANameOrGivingUp) {
    const std::string existing = Sample(data / "E.dat");
    prompts.dialogs = {ScriptedPrompts::Cancel(),                         // Cancel ? -> No
                       ScriptedPrompts::Choose((data / "E").string()),    // overwrite? -> No
                       ScriptedPrompts::Choose((data / "F.DAT").string())};
    prompts.answers = {No, No};
    EXPECT_TRUE(cmd.ShowSaveAsDialog(false));
    EXPECT_EQ(sDataFile(), (data / "F.DAT").string());
    EXPECT_EQ(prompts.asked[0].text, "Cancel ?");
    EXPECT_EQ(prompts.asked[1].text, "Do you want to OVERWRITE this data?");
    EXPECT_EQ(prompts.requests[2].fileName, "");  // No to the overwrite clears the name
    EXPECT_TRUE(fs::exists(existing));

    // Yes to the overwrite accepts the name and leaves the old file as it is:
    // the write that follows replaces it.
    const std::string before = ReadBytes(existing);
    prompts.dialogs = {ScriptedPrompts::Choose(existing)};
    prompts.answers = {Yes};
    EXPECT_TRUE(cmd.ShowSaveAsDialog(false));
    EXPECT_EQ(sDataFile(), existing);
    EXPECT_EQ(ReadBytes(existing), before);
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_TRUE(prompts.Done());
}

TEST_F(FileCommandsTest, AcceptedNameMovesTheDataFolder) {
    const fs::path other = dir.path() / "other";
    for (std::int16_t sync : {0, 1}) {
        tSettings().TestKind = 4;
        tSettings().Folders.Sync = sync;
        for (int k = 0; k < kTestKindCount; ++k) tSettings().Folders.Data[static_cast<std::size_t>(k)].assign(data.string());
        prompts.dialogs = {ScriptedPrompts::Choose((other / "x").string())};
        ASSERT_TRUE(cmd.ShowSaveAsDialog(false));
        EXPECT_EQ(prompts.requests.back().folder, data.string());
        for (int k = 0; k < kTestKindCount; ++k)
            EXPECT_EQ(tSettings().Folders.Data[static_cast<std::size_t>(k)].clean(),
                      (sync != 0 || k == 4) ? other.string() : data.string());
    }
}

// ---------------------------------------------------------------------------
// Save As

TEST_F(FileCommandsTest, SaveAsOfAnUneditedSampleIsAByteIdenticalCopy) {
    const std::string a = Sample(data / "A.dat");
    OpenPaths({a});
    const std::string before = ReadBytes(a);
    prompts.answers = {Yes};
    prompts.dialogs = {ScriptedPrompts::Choose((dir.path() / "copies" / "B").string())};
    fs::create_directories(dir.path() / "copies");
    cmd.SaveAs();
    const fs::path b = dir.path() / "copies" / "B.dat";
    EXPECT_EQ(ReadBytes(b), before);
    EXPECT_EQ(ReadBytes(a), before);
    EXPECT_EQ(aSampleFile(0), b.string());
    EXPECT_EQ(prompts.asked[0].text, "Do you want to Copy this data?     ");
    EXPECT_EQ(prompts.requests.back().fileName, a);
    EXPECT_EQ(prompts.requests.back().filter,
              "Data File(*.dat)|*.dat|Data File(*.csv)|*.csv|Lot File(*.lot)|*.lot|All File(*.*)|*.*|");
}

TEST_F(FileCommandsTest, SaveAsOfAnEditedSampleWritesStoredUnits) {
    const std::string a = Sample(data / "A.dat");
    tSettings().Units.Load = 3;    // shown in N, stored in kgf
    tSettings().Units.Length = 1;  // shown in cm, stored in mm
    OpenPaths({a});
    EXPECT_DOUBLE_EQ(aSampleResult(0).Load[1], ChangeForceUnit(10, 1, 3));
    tDataInfo().Width = 1.5;  // cm
    tDataInfo().Title[2].assign("edited");
    aInfoChanged()[kInfoWidth] = true;
    aInfoChanged()[kInfoTitleFirst + 2] = true;
    prompts.answers = {Yes};
    prompts.dialogs = {ScriptedPrompts::Choose((data / "B.dat").string())};
    cmd.SaveAs();

    const std::string before = ReadBytes(a);
    const std::string copy = ReadBytes(data / "B.dat");
    ASSERT_EQ(copy.size(), before.size());
    EXPECT_EQ(copy.substr(6000), before.substr(6000));  // points untouched
    DataInfoRecord info;
    ASSERT_TRUE(info.fromBytes(std::span(reinterpret_cast<const std::uint8_t*>(copy.data()), 5000)));
    EXPECT_DOUBLE_EQ(info.Width, 15);
    EXPECT_EQ(info.Title[2].clean(), "edited");
    EXPECT_EQ(info.LoadUnit, 1);
    ResultRecord result;
    ByteReader r(std::span(reinterpret_cast<const std::uint8_t*>(copy.data()) + 5000, 1000));
    ASSERT_TRUE(ReadResultRecord(r, result));
    EXPECT_DOUBLE_EQ(result.Load[1], ChangeForceUnit(ChangeForceUnit(10, 1, 3), 3, 1));
    EXPECT_NEAR(result.Load[1], 10, 1e-5);
    EXPECT_FALSE(IsInfoChanged());
    EXPECT_EQ(aSampleFile(0), (data / "B.dat").string());
}

TEST_F(FileCommandsTest, SaveAsRefusesTheSampleItselfAndReportsAFailedCopy) {
    const std::string a = Sample(data / "A.dat");
    OpenPaths({a});
    const std::string before = ReadBytes(a);
    aInfoChanged()[kInfoRemark] = true;
    // Its own file (through another spelling of the path) is refused; then a
    // folder that does not exist makes the copy fail.
    prompts.answers = {Yes};
    prompts.dialogs = {ScriptedPrompts::Choose((data / "." / "A.dat").string()),
                       ScriptedPrompts::Choose((dir.path() / "nowhere" / "B.dat").string())};
    cmd.SaveAs();
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].text, "A sample cannot be saved onto its own file.\r\n" + (data / "." / "A.dat").string());
    EXPECT_EQ(prompts.shown[1].text, "Cannot save the file.\r\n" + (dir.path() / "nowhere" / "B.dat").string() +
                                          "\r\nNo such file or directory");
    EXPECT_EQ(ReadBytes(a), before);
    EXPECT_EQ(aSampleFile(0), a);
    EXPECT_TRUE(IsInfoChanged());
    EXPECT_TRUE(prompts.Done());
}

TEST_F(FileCommandsTest, SaveAsOfATextSample) {
    const std::string csv = (data / "t.csv").string();
    const std::string text = "Tension\r\nLoad,Disp,Time\r\nkgf,mm,sec\r\n1,0.1,0.5\r\n4,0.2,1\r\n3,0.3,1.5\r\n";
    WriteBytes(csv, text);
    OpenPaths({csv});
    ASSERT_EQ(nSampleCount(), 1);
    const SampleCurve shown = aSampleCurve(0);
    aInfoChanged()[kInfoRemark] = true;

    // A copy of the text file keeps the edits pending.
    prompts.answers = {Yes};
    prompts.dialogs = {ScriptedPrompts::Choose((data / "u").string(), 2)};
    cmd.SaveAs();
    EXPECT_EQ(ReadBytes(data / "u.csv"), text);
    EXPECT_EQ(aSampleFile(0), (data / "u.csv").string());
    EXPECT_TRUE(IsInfoChanged());
    EXPECT_EQ(prompts.requests.back().filterIndex, 2);

    // A ".dat" name makes a data file of it that reads back the same curve.
    prompts.answers = {Yes};
    prompts.dialogs = {ScriptedPrompts::Choose((data / "v.dat").string())};
    cmd.SaveAs();
    EXPECT_EQ(aSampleFile(0), (data / "v.dat").string());
    EXPECT_EQ(LoadedSamples()[0].Format, kFormatBinary);
    EXPECT_FALSE(IsInfoChanged());
    ASSERT_EQ(fs::file_size(data / "v.dat"), 6000u + 3u * 40u);
    const int slot = LoadedSamples().Add((data / "v.dat").string());
    ASSERT_TRUE(LoadCurveFile(aSampleFile(static_cast<std::size_t>(slot)), slot));
    ASSERT_EQ(aSampleCurve(static_cast<std::size_t>(slot)).Count, 3);
    for (int i = 0; i < 3; ++i) {
        const CurvePoint& p = aSampleCurve(static_cast<std::size_t>(slot)).Shown[static_cast<std::size_t>(i)];
        const CurvePoint& q = shown.Shown[static_cast<std::size_t>(i)];
        EXPECT_NEAR(p.Load, q.Load, 1e-12);
        EXPECT_NEAR(p.Disp, q.Disp, 1e-12);
        EXPECT_NEAR(p.Time, q.Time, 1e-12);
    }
}

// ---------------------------------------------------------------------------
// Lot lists

TEST_F(FileCommandsTest, LotSaveWritesTheLoadedNamesInSlotOrder) {
    cmd.LotSave();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Open Files     ");
    EXPECT_TRUE(prompts.requests.empty());

    OpenPaths({Sample(data / "C.dat"), Sample(data / "A.dat"), Sample(data / "B.dat")});
    const fs::path out = dir.path() / "lots.d";
    fs::create_directories(out);
    prompts.dialogs = {ScriptedPrompts::Cancel(), ScriptedPrompts::Choose((out / "lot1.txt").string())};
    cmd.LotSave();
    EXPECT_TRUE(fs::is_empty(out));
    cmd.LotSave();
    // Saved away from its samples: each line is the path from the lot's folder.
    EXPECT_EQ(ReadBytes(out / "lot1.lot"), "../Data/A.dat\r\n../Data/B.dat\r\n../Data/C.dat\r\n");
    prompts.dialogs = {ScriptedPrompts::Choose((data / "lot2").string())};
    cmd.LotSave();
    EXPECT_EQ(ReadBytes(data / "lot2.lot"), "A.dat\r\nB.dat\r\nC.dat\r\n");
    const FileDialogRequest& r = prompts.requests.back();
    EXPECT_EQ(r.fileName, (data / "A.lot").string());
    EXPECT_EQ(r.filterIndex, 2);
    EXPECT_EQ(r.title, "LOT SAVE(*.lot)");

    prompts.dialogs = {ScriptedPrompts::Choose((dir.path() / "none" / "x.lot").string())};
    cmd.LotSave();
    EXPECT_EQ(prompts.shown.back().text, "Cannot save the file.\r\n" + (dir.path() / "none" / "x.lot").string() +
                                                "\r\nNo such file or directory");
}

// A sample whose file has gone is told once the lot's name is chosen and
// before anything is written: saved again to its file (the lot then gives
// back every sample) or left out, as the operator says; a text sample cannot
// be saved again and is said to be left out.
TEST_F(FileCommandsTest, LotSaveTellsOfSamplesWhoseFilesHaveGone) {
    struct Case {
        const char* name;
        bool saveAgain;
        std::string lot;                  // the lot's bytes
        std::vector<std::string> reopened;  // the stems the lot opens again
    };
    const Case cases[] = {
        {"saved again", Yes, "d1.dat\r\nd2.dat\r\nd3.dat\r\nt.csv\r\n", {"d1", "d2", "d3", "t.csv"}},
        {"left out", No, "d1.dat\r\n\r\nd3.dat\r\nt.csv\r\n", {"d1", "d3", "t.csv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cmd.Clear();
        prompts.shown.clear();
        prompts.asked.clear();
        for (const char* name : {"d1.dat", "d2.dat", "d3.dat"}) Sample(data / name, 0, {0, 4, 9, 7, 1});
        WriteBytes(data / "t.csv", "Tension\r\nLoad,Disp,Time\r\nkgf,mm,sec\r\n1,0.1,0.5\r\n4,0.2,1\r\n");
        OpenPaths({(data / "d1.dat").string(), (data / "d2.dat").string(), (data / "d3.dat").string(),
                   (data / "t.csv").string()});
        ASSERT_EQ(nSampleCount(), 4);
        const std::string d2 = ReadBytes(data / "d2.dat");
        const std::vector<CurvePoint> d2Points = aSampleCurve(1).StoredPoints();
        fs::remove(data / "d2.dat");

        // Giving up in the dialog asks and writes nothing.
        prompts.dialogs = {ScriptedPrompts::Cancel()};
        cmd.LotSave();
        EXPECT_TRUE(prompts.asked.empty());
        EXPECT_FALSE(fs::exists(data / "d2.dat"));

        prompts.dialogs = {ScriptedPrompts::Choose((data / "l.lot").string())};
        prompts.answers = {c.saveAgain};
        cmd.LotSave();
        ASSERT_EQ(prompts.asked.size(), 1u);
        EXPECT_EQ(prompts.asked[0].text, "The files of these loaded samples are gone:\r\n" + (data / "d2.dat").string() +
                                             "\r\n\r\nSave these samples again to their files before the lot file "
                                             "is written? (No: they are left out of the lot file)");
        EXPECT_EQ(ReadBytes(data / "l.lot"), c.lot);
        EXPECT_EQ(fs::exists(data / "d2.dat"), c.saveAgain);
        if (c.saveAgain) {
            EXPECT_EQ(ReadBytes(data / "d2.dat").size(), d2.size());
        }
        EXPECT_TRUE(prompts.shown.empty());

        cmd.Clear();
        OpenPaths({(data / "l.lot").string()});
        std::vector<std::string> stems;
        for (const std::string& f : Loaded()) stems.push_back(GetFileStem(f));
        EXPECT_EQ(stems, c.reopened);
        if (c.saveAgain) {
            EXPECT_EQ(aSampleCurve(1).StoredPoints(), d2Points);
        }
        EXPECT_TRUE(prompts.shown.empty());
    }

    // A text sample's file gone: it cannot be saved again, and is said so.
    fs::remove(data / "t.csv");
    prompts.dialogs = {ScriptedPrompts::Choose((data / "m.lot").string())};
    prompts.answers = {Yes};
    cmd.LotSave();
    EXPECT_EQ(ReadBytes(data / "m.lot"), "d1.dat\r\nd3.dat\r\n\r\n");
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              "A text sample cannot be saved again: these are left out of the lot file:\r\n" + (data / "t.csv").string());
}

// Seven samples of one folder saved as a lot into another folder that
// holds a look-alike of one of them: the lot reopens those seven samples;
// once one of them has gone, it is named as not found, and the look-alike
// beside the lot is not taken. qirel-inspect reads the lot the same way.
TEST_F(FileCommandsTest, ALotSavedAwayFromItsSamplesReopensThoseSamples) {
    const fs::path lab = dir.path() / "lab";
    const fs::path other = dir.path() / "other";
    fs::create_directories(lab);
    fs::create_directories(other);
    std::vector<std::string> paths;
    for (const char* name : {"a b.dat", "c.dat", "d.dat", "e.dat", "f.dat", "g.dat", "h.dat"})
        paths.push_back(Sample(lab / name, 0, {0, 4, 9, 7, 1}));
    Sample(other / "a b.dat", 0, {0, 40, 90, 70, 10});  // the look-alike
    OpenPaths(paths);
    ASSERT_EQ(nSampleCount(), 7);
    prompts.dialogs = {ScriptedPrompts::Choose((other / "seven").string())};
    cmd.LotSave();
    EXPECT_EQ(ReadBytes(other / "seven.lot"), "../lab/a b.dat\r\n../lab/c.dat\r\n../lab/d.dat\r\n../lab/e.dat\r\n"
                                              "../lab/f.dat\r\n../lab/g.dat\r\n../lab/h.dat\r\n");
    EXPECT_TRUE(prompts.shown.empty());

    cmd.Clear();
    OpenPaths({(other / "seven.lot").string()});
    EXPECT_EQ(Loaded(), paths);
    EXPECT_TRUE(prompts.shown.empty());

    fs::rename(lab / "a b.dat", dir.path() / "moved.dat");
    cmd.Clear();
    OpenPaths({(other / "seven.lot").string()});
    EXPECT_EQ(Loaded(), std::vector<std::string>(paths.begin() + 1, paths.end()));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "These files were not loaded:\r\n" + (lab / "a b.dat").string() + " (not found)");
}

// ---------------------------------------------------------------------------
// Removing a sample and Clear

TEST_F(FileCommandsTest, RemovingASampleReadsTheOthersAgain) {
    OpenPaths({Sample(data / "A.dat"), Sample(data / "B.dat"), Sample(data / "C.dat")});
    for (int row : {2, 7}) {  // a header row, the first statistic row
        grid.current = row;
        cmd.RemoveSampleAtCurrentRow();
    }
    EXPECT_TRUE(prompts.asked.empty());

    grid.cells.assign(8, std::vector<std::string>(3));
    grid.cells[5][0] = "B";
    grid.current = 5;
    host.calls.clear();
    host.samplesShown.clear();
    prompts.answers = {No};
    cmd.RemoveSampleAtCurrentRow();
    EXPECT_EQ(nSampleCount(), 3);
    EXPECT_EQ(prompts.asked[0].text, "[ B ] Are you sure you want to delete ?     ");
    EXPECT_EQ(prompts.asked[0].title, "Delete");

    prompts.answers = {Yes};
    cmd.RemoveSampleAtCurrentRow();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{(data / "A.dat").string(), (data / "C.dat").string()}));
    EXPECT_EQ(host.samplesShown, (std::vector<int>{0, 1}));
    EXPECT_EQ(GridLabels(lot.grid), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(lot.grid.Rows(), 4 + 2 + 2);
    EXPECT_EQ(host.Count("RedrawGrid"), 1);
    EXPECT_EQ(host.Count("ClearResultRows"), 1);
    EXPECT_EQ(host.Count("enable SaveAs"), 0);  // not enabled again
}

TEST_F(FileCommandsTest, RemovingWithUnsavedEditsAsksBeforeDiscardingThem) {
    OpenPaths({Sample(data / "A.dat"), Sample(data / "B.dat")});
    const std::string aBefore = ReadBytes(data / "A.dat");
    tDataInfo().Title[3].assign("typed");
    aInfoChanged()[kInfoTitleFirst + 3] = true;
    grid.cells.assign(6, std::vector<std::string>(2));
    grid.current = 5;
    prompts.answers = {Yes, No};  // remove: Yes; save the edits: No
    cmd.RemoveSampleAtCurrentRow();
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[1].text, "Do you want to SAVE this data?");
    EXPECT_FALSE(IsInfoChanged());
    EXPECT_EQ(tDataInfo(), aSampleInfo(0));
    EXPECT_EQ(ReadBytes(data / "A.dat"), aBefore);

    // With Yes the edits reach the file before it is read again.
    OpenPaths({Sample(data / "C.dat")});
    tDataInfo().Title[3].assign("kept");
    aInfoChanged()[kInfoTitleFirst + 3] = true;
    prompts.answers = {Yes, Yes};
    grid.current = 5;
    cmd.RemoveSampleAtCurrentRow();
    EXPECT_EQ(tDataInfo().Title[3].clean(), "kept");
    EXPECT_EQ(nSampleCount(), 1);
}

TEST_F(FileCommandsTest, EditsThatCannotReachAVanishedFileAreReported) {
    const std::string a = Sample(data / "A.dat");
    OpenPaths({a});
    fs::remove(a);
    aInfoChanged()[kInfoRemark] = true;
    prompts.answers = {Yes};
    cmd.Clear();
    EXPECT_FALSE(fs::exists(a));  // not created again
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Cannot save the file.\r\n" + a + "\r\nNo such file or directory");
    EXPECT_EQ(nSampleCount(), 0);
}

TEST_F(FileCommandsTest, RemovingTheOnlySampleIsClear) {
    const DataInfoRecord before = tDataInfo();
    OpenPaths({Sample(data / "A.dat")});
    grid.cells.assign(5, std::vector<std::string>(2));
    grid.current = 4;
    prompts.answers = {Yes};
    cmd.RemoveSampleAtCurrentRow();
    EXPECT_EQ(nSampleCount(), 0);
    EXPECT_EQ(tDataInfo(), before);
    EXPECT_EQ(host.Count("disable SaveAs"), 1);
}

TEST_F(FileCommandsTest, ClearGivesBackTheInformationOfBeforeTheLoading) {
    const DataInfoRecord before = tDataInfo();
    OpenPaths({Sample(data / "A.dat")});
    tDataInfo().Title[4].assign("typed");
    aInfoChanged()[kInfoTitleFirst + 4] = true;
    host.calls.clear();
    prompts.answers = {No};
    cmd.Clear();
    EXPECT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(tDataInfo(), before);
    EXPECT_EQ(nSampleCount(), 0);
    EXPECT_EQ(LoadedSamples().LastFormat(), 0);
    EXPECT_EQ(host.fileTitle, "Save Filename:");
    EXPECT_EQ(host.fileStem, "Noname");
    for (const char* c : {"RestoreAxisRanges", "SampleInfoView", "RedrawAxes", "BuildResultGrid", "disable LotSave",
                          "disable SaveAs", "disable Smooth", "disable GraphAna", "disable AfterBreakDiameter",
                          "disable AfterBreakLength"})
        EXPECT_EQ(host.Count(c), 1) << c;

    // The start of a test clears without a question and keeps the information.
    OpenPaths({Sample(data / "B.dat")});
    aInfoChanged()[kInfoRemark] = true;
    const DataInfoRecord loaded = tDataInfo();
    cmd.SetStartClear(true);
    cmd.Clear();
    cmd.SetStartClear(false);
    EXPECT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(tDataInfo(), loaded);

    // Nothing loaded: the graph and the rows are cleared all the same.
    host.calls.clear();
    cmd.Clear();
    EXPECT_EQ(host.Count("RedrawGrid"), 1);
    EXPECT_EQ(host.Count("ClearResultRows"), 1);
}

// What the operator typed into the panel while samples were loaded stays the
// next test's once Clear lets them go, saved into the files (Yes) or not
// (No), the values measured after the break too; the field titles do not.
TEST_F(FileCommandsTest, ClearKeepsThePanelsEntriesForTheNextTest) {
    for (const auto answer : {No, Yes}) {
        SCOPED_TRACE(answer == Yes ? "saved" : "not saved");
        tDataInfo().GaugeLength = 0;
        tDataInfo().Remark.assign("");
        const DataInfoRecord before = tDataInfo();
        OpenPaths({Sample(data / "A.dat")});
        tDataInfo().GaugeLength = 50;
        aInfoChanged()[kInfoGaugeLength] = true;
        tDataInfo().Remark.assign("lot-B");
        aInfoChanged()[kInfoRemark] = true;
        tDataInfo().Title[4].assign("typed");
        aInfoChanged()[kInfoTitleFirst + 4] = true;
        tDataInfo().GaugeAfter = 55;
        aInfoChanged()[kInfoGaugeAfter] = true;
        prompts.answers = {answer};
        cmd.Clear();
        EXPECT_EQ(nSampleCount(), 0);
        EXPECT_EQ(tDataInfo().GaugeLength, 50);
        EXPECT_EQ(tDataInfo().Remark.clean(), "lot-B");
        EXPECT_EQ(tDataInfo().Title[4], before.Title[4]);
        EXPECT_EQ(tDataInfo().GaugeAfter, 55);
    }
}

// ---------------------------------------------------------------------------
// Result-grid export

TEST_F(FileCommandsTest, ResultExportWithItsDialog) {
    grid.cells = {{"", "Max"}, {"Average", " 12.5 "}};
    OpenPaths({Sample(data / "A.dat")});
    const fs::path out = dir.path() / "results.v1";
    fs::create_directories(out);
    prompts.dialogs = {ScriptedPrompts::Choose((out / "result.txt").string())};
    cmd.SaveResult();
    EXPECT_EQ(prompts.requests.back().fileName, "");  // one sample: no proposal
    EXPECT_EQ(prompts.requests.back().folder, data.string());
    EXPECT_EQ(ReadBytes(out / "result.csv"), "\"\",Max\r\n\"Average\",12.5\r\n");
    EXPECT_EQ(tSettings().Folders.Result.clean(), out.string());

    OpenPaths({Sample(data / "B.dat")});
    grid.cells = {{"x"}};
    prompts.dialogs = {ScriptedPrompts::Choose((out / "result").string())};
    prompts.answers = {No};  // do not overwrite
    cmd.SaveResult();
    EXPECT_EQ(prompts.requests.back().fileName, "A");
    EXPECT_EQ(prompts.requests.back().folder, out.string());
    EXPECT_EQ(ReadBytes(out / "result.csv"), "\"\",Max\r\n\"Average\",12.5\r\n");

    prompts.dialogs = {ScriptedPrompts::Choose((out / "result.csv").string())};
    prompts.answers = {Yes};
    cmd.SaveResult();
    EXPECT_EQ(ReadBytes(out / "result.csv"), "\"x\"\r\n");
    EXPECT_TRUE(grid.visible);
    EXPECT_EQ(host.busy, 0);

    prompts.dialogs = {ScriptedPrompts::Cancel()};
    cmd.SaveResult();
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(FileCommandsTest, WithoutALoadedSampleThereIsNothingToExport) {
    struct Case {
        int language;
        std::vector<std::vector<std::string>> cells;
        const char* text;
        const char* title;
    } cases[] = {
        {1, {}, "There are no results to save.", "FILE SAVE"},
        {1, {{"", " "}, {"", ""}}, "There are no results to save.", "FILE SAVE"},
        // The layout alone (titles, captions) holds no result.
        {1, {{" ", "Max Load"}, {"", "kgf"}, {"Spec", ""}, {"", ""}, {"Average", ""}}, "There are no results to save.",
         "FILE SAVE"},
        {0, {}, "저장할 결과가 없습니다.", "파일저장 확인창"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        tSettings().Language = static_cast<std::int16_t>(c.language);
        grid.cells = c.cells;
        prompts.shown.clear();
        cmd.SaveResult();  // no dialog is shown: none is scripted
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].text, c.text);
        EXPECT_EQ(prompts.shown[0].title, c.title);
        EXPECT_TRUE(prompts.requests.empty());
    }
    tSettings().Language = 1;
}

// ---------------------------------------------------------------------------
// Smoothing

TEST_F(FileCommandsTest, SmoothingSwitchesEverySampleToItsCopyAndShowsItsResults) {
    tMachineSetup().SmoothLen[0] = 3;
    tMachineSetup().SmoothLen[1] = 1;
    std::vector<double> loads;
    for (int i = 0; i < 250; ++i) loads.push_back(i < 150 ? 2.0 * i + (i % 2) * 20 : 300.0 - (i - 150));  // a saw
    OpenPaths({Sample(data / "A.dat", 0, loads), Sample(data / "B.dat", 0, loads)});
    const std::string aBytes = ReadBytes(data / "A.dat");
    const std::string maxBefore = GetResultCellText(lot.grid, 5, 4);  // the maximum load
    host.calls.clear();

    cmd.SmoothAllCurves();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{(data / "A_f.dat").string(), (data / "B_f.dat").string()}));
    EXPECT_EQ(ReadBytes(data / "A.dat"), aBytes);  // the source stays
    EXPECT_EQ(GridLabels(lot.grid), (std::vector<std::string>{"A_f", "B_f"}));
    EXPECT_EQ(maxBefore, FormatNumber(318, GetItemFormat(12)));
    EXPECT_EQ(GetResultCellText(lot.grid, 5, 4), FormatNumber((314.0 + 296 + 318) / 3, GetItemFormat(12)));
    // The smoothed loads: the mean of the last three raw loads.
    EXPECT_DOUBLE_EQ(aSampleCurve(0).Shown[10].Load, (loads[8] + loads[9] + loads[10]) / 3);
    EXPECT_EQ(host.Count("RedrawGrid"), 1);
    EXPECT_EQ(host.Count("DrawAllCurves"), 1);
    EXPECT_EQ(host.Count("HideProgress"), 1);
    ASSERT_FALSE(host.progress.empty());
    EXPECT_EQ(host.progress.front(), 0);
    EXPECT_EQ(host.busy, 0);
    EXPECT_TRUE(prompts.shown.empty());
    // One sample is its own average after smoothing too: its break values
    // come from the smoothed curve.
    cmd.Clear();
    OpenPaths({Sample(data / "C.dat", 0, loads)});
    cmd.SmoothAllCurves();
    const ResultGridModel& g = lot.grid;
    for (int c = 1; c < g.Cols(); ++c) EXPECT_EQ(g.Text(5, c), g.Text(4, c)) << c;
}

TEST_F(FileCommandsTest, ACopyThatCannotBeWrittenIsReportedAndItsSampleStays) {
    const fs::path gone = dir.path() / "gone";
    fs::create_directories(gone);
    OpenPaths({Sample(data / "A.dat"), Sample(gone / "B.dat")});
    fs::remove_all(gone);  // the folder of B's copy is gone
    cmd.SmoothAllCurves();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{(data / "A_f.dat").string(), (gone / "B.dat").string()}));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Cannot save the file.\r\n" + (gone / "B_f.dat").string() +
                                          "\r\nNo such file or directory");
    EXPECT_EQ(host.busy, 0);

    // Nothing loaded: nothing happens.
    cmd.Clear();
    host.calls.clear();
    cmd.SmoothAllCurves();
    EXPECT_TRUE(host.calls.empty());
}

// ---------------------------------------------------------------------------
// The result grid as the export writes it

TEST_F(FileCommandsTest, TheExportWritesTheProgramsGrid) {
    tSettings().Spec[0].Show.fill(0);
    tSettings().Spec[0].Show[0] = 1;  // width
    tSettings().Spec[0].Show[12] = 1;  // maximum load
    tSettings().Spec[0].SpecA[0].assign("10 +- 1");
    BuildResultGrid(lot);
    ModelResultGrid model(lot.grid);
    DataFileCommands commands(prompts, host, model, lot);
    OpenPaths({Sample(data / "A.dat", 0, {0, 5, 10, 8, 2}), Sample(data / "B.dat", 0, {0, 6, 12, 9, 3})});
    prompts.dialogs = {ScriptedPrompts::Choose((dir.path() / "grid").string())};
    commands.SaveResult();
    const std::string w = FormatNumber(10, GetItemFormat(0));
    const std::string zero = FormatNumber(0, GetItemFormat(0));
    const std::string f = GetItemFormat(12);
    EXPECT_EQ(ReadBytes(dir.path() / "grid.csv"),
              "\"\",Width,Max Load\r\n"
              "\"\"," + GetItemUnit(0) + "," + GetItemUnit(12) + "\r\n"
              "\"Spec\",10 +- 1,\r\n"
              "\"\",,\r\n"
              "\"A\"," + w + "," + FormatNumber(10, f) + "\r\n"
              "\"B\"," + w + "," + FormatNumber(12, f) + "\r\n"
              "\"Average\"," + w + "," + FormatNumber(11, f) + "\r\n"
              "\"Stand.Devi.\"," + zero + "," + FormatNumber(std::sqrt(2.0), f) + "\r\n");
    EXPECT_TRUE(lot.grid.Visible());
}

// ---------------------------------------------------------------------------
// The automatic-name dialog

TEST_F(FileCommandsTest, AutomaticNameDialogSetsBaseAndFolder) {
    const fs::path lab = dir.path() / "lab";
    prompts.dialogs = {ScriptedPrompts::Cancel()};
    prompts.dialogs.back().filterIndex = 2;
    cmd.ChooseAutoFileName();
    EXPECT_EQ(cmd.FilterIndex(1), 2);
    EXPECT_EQ(tSettings().AutoName.Base.clean(), "Noname");

    prompts.dialogs = {ScriptedPrompts::Choose((lab / "Sample.DAT").string())};
    cmd.ChooseAutoFileName();
    EXPECT_EQ(prompts.requests.back().fileName, "Noname");
    EXPECT_EQ(prompts.requests.back().folder, data.string());
    EXPECT_EQ(prompts.requests.back().filterIndex, 2);
    EXPECT_EQ(tSettings().AutoName.Base.clean(), "Sample");
    EXPECT_EQ(tSettings().AutoName.Folder.clean(), lab.string());
    EXPECT_EQ(sDataFile(), (lab / "Sample.DAT").string());
    EXPECT_EQ(host.fileTitle, "Save Filename:");
    EXPECT_EQ(host.fileStem, "Sample");

    prompts.dialogs = {ScriptedPrompts::Choose((lab / "Batch7.lot").string())};
    tSettings().Language = 0;
    cmd.ChooseAutoFileName();
    EXPECT_EQ(tSettings().AutoName.Base.clean(), "Batch7");
    EXPECT_EQ(host.fileTitle, "저장파일:");
}

TEST_F(FileCommandsTest, AutomaticNameDialogRefusesANameThatIsNoFileName) {
    tSettings().AutoName.Base.assign("Kept");
    const std::string folder = tSettings().AutoName.Folder.clean();
    prompts.dialogs = {ScriptedPrompts::Choose((dir.path() / "lab" / "..").string())};
    cmd.ChooseAutoFileName();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "The file name or number is incorrect.    ");
    EXPECT_EQ(tSettings().AutoName.Base.clean(), "Kept");
    EXPECT_EQ(tSettings().AutoName.Folder.clean(), folder);
}

// What a killed program left: the recording file of a test killed while its
// data file was being saved, and the complete copy that the kill kept from
// its rename. The test is offered once, with all its points: Yes saves it
// under the chosen name (under another after a failure), No and giving up
// remove it; the history says which, and the files that held it go.
TEST_F(FileCommandsTest, ASampleLeftByAKilledProgramIsOfferedOnce) {
    struct Case {
        const char* name;
        std::deque<bool> answers;
        std::vector<std::string> chosen;  // "" cancels the dialog
        bool saved;
        std::size_t failures;
    };
    const std::string rescued = (data / "Rescued.dat").string();
    const std::string nowhere = (dir.path() / "gone" / "x.dat").string();
    const Case cases[] = {
        {"yes", {Yes}, {rescued}, true, 0},
        {"no", {No}, {}, false, 0},
        {"giving up", {Yes, Yes}, {""}, false, 0},
        {"another name after a failure", {Yes}, {nowhere, rescued}, true, 1},
    };
    const fs::path journal = dir.path() / "ANALOG.$$$";
    // Its writer, of this computer, is gone; it was noted before it was made.
    const fs::path copy = NotedFormOf(data / (".Noname_003.dat~" + TemporaryNameHost() + "~4194305-00000000deadbeef.tmp"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(rescued);
        Sample(journal, 0, {0, 1, 2, 3, 4, 5});
        ASSERT_TRUE(AppendToFile(journal, std::string(40, '\0')));  // a point its header does not count yet
        Sample(copy, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8});
        WriteBytes(dir.path() / "qirel.temporaries", copy.string() + '\0');
        const std::string whole = ReadBytes(copy);
        prompts.answers = c.answers;
        for (const std::string& path : c.chosen)
            prompts.dialogs.push_back(path.empty() ? ScriptedPrompts::Cancel() : ScriptedPrompts::Choose(path));
        prompts.asked.clear();
        prompts.shown.clear();
        sDataFile() = "kept";

        cmd.OfferLeftSamples(dir.path());
        EXPECT_TRUE(prompts.Done());
        ASSERT_GE(prompts.asked.size(), 1u);
        EXPECT_EQ(prompts.asked[0].text,
                  "The data of a test that did not end was found (2019-07-04 10:11:12, 9 points).\r\n"
                  "Do you want to SAVE this data?");
        EXPECT_EQ(prompts.asked[0].title, "FILE SAVE");
        EXPECT_EQ(prompts.shown.size(), c.failures);
        EXPECT_EQ(c.saved ? ReadBytes(rescued) : std::string("<unreadable>"), c.saved ? whole : ReadBytes(rescued));
        EXPECT_FALSE(fs::exists(journal));
        EXPECT_FALSE(fs::exists(copy));
        EXPECT_EQ(sDataFile(), "kept");
        // The history's last lines say which, and name the copy removed.
        const std::string line = (c.saved ? "found at start-up: saved as " + rescued : "found at start-up: removed") +
                                 "\r\n";
        const std::string removed = "Leftover Removed: " + copy.string() + " (a write that was killed)\r\n";
        EXPECT_NE(sHistory().rfind(line), std::string::npos) << sHistory().substr(sHistory().size() - 300);
        EXPECT_EQ(sHistory().rfind(removed), sHistory().size() - removed.size())
            << sHistory().substr(sHistory().size() - 300);
    }
    // Nothing left: nothing asked.
    cmd.OfferLeftSamples(dir.path());
    EXPECT_TRUE(prompts.Done());
}

// The save of a tested sample notes beside its recording file where the data
// file goes and, with an automatic name, the lot list of its line. A program
// killed after that data file was written (before its lot line, or after)
// leaves the recording file and the note: the next start does not offer the
// test again, writes its lot line when the list does not end with it, and
// removes both; the history says so.
TEST_F(FileCommandsTest, ATestSavedBeforeAKillIsNotOfferedAgainAndItsLotLineIsCompleted) {
    const fs::path recording = dir.path() / "ANALOG.$$$";
    const std::string chosen = (data / "Chosen.dat").string();
    const std::string saved = (data / "Noname_001.dat").string(), lot = (data / "Noname.lot").string();
    struct Case {
        const char* name;
        bool automatic;
        std::optional<std::string> lotAtTheKill;  // nothing: no lot list
        std::string lotAfter;
    };
    const Case cases[] = {
        {"killed before the lot line", true, "Other_007.dat\r\n", "Other_007.dat\r\nNoname_001.dat\r\n"},
        {"killed before the lot list's first line", true, std::nullopt, "Noname_001.dat\r\n"},
        {"killed after the lot line", true, "Other_007.dat\r\nNoname_001.dat\r\n",
         "Other_007.dat\r\nNoname_001.dat\r\n"},
        {"saved under a chosen name", false, "Other_007.dat\r\n", "Other_007.dat\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        for (const std::string& f : {saved, chosen, lot}) fs::remove(f);
        tSettings().AutoName.On = c.automatic ? -1 : 0;
        tDataInfo().Value[0].assign("2019-07-04 10:11:12");
        RecordTest(6);
        prompts = ScriptedPrompts{};
        prompts.answers = {Yes};
        if (!c.automatic) prompts.dialogs = {ScriptedPrompts::Choose(chosen)};
        ASSERT_EQ(cmd.SaveTestedSample(rec.RecordedPoints(), rec.RecordingFile()), TestSaveOutcome::Saved);
        const std::string file = c.automatic ? saved : chosen;
        ASSERT_EQ(ReadRecordingSaveNote(recording), (RecordingSaveNote{file, c.automatic ? lot : ""}));
        const std::string sample = ReadBytes(file);
        ASSERT_EQ(sample, ReadBytes(recording));
        // The program ends here, its recording not yet let go, the lot list
        // as the case has it.
        fs::remove(lot);
        if (c.lotAtTheKill) WriteBytes(lot, *c.lotAtTheKill);
        LoadedSamples().Clear();
        prompts = ScriptedPrompts{};

        cmd.OfferLeftSamples(dir.path());
        EXPECT_TRUE(prompts.asked.empty());
        EXPECT_TRUE(prompts.shown.empty());
        EXPECT_EQ(ReadBytes(lot), c.lotAfter);
        EXPECT_EQ(ReadBytes(file), sample);
        EXPECT_FALSE(fs::exists(recording));
        EXPECT_FALSE(fs::exists(RecordingSaveNoteFile(recording)));
        std::string line = "Test of 2019-07-04 10:11:12 (6 points) found at start-up already saved as " + file;
        if (c.lotAfter != c.lotAtTheKill.value_or("")) line += ", its line added to " + lot;
        EXPECT_EQ(sHistory().rfind(line), sHistory().size() - 2 - line.size())
            << sHistory().substr(sHistory().size() - 200);
        // Nothing is offered at a later start either.
        cmd.OfferLeftSamples(dir.path());
        EXPECT_TRUE(prompts.asked.empty());
        rec.ADsaveErase();
    }
}

// A save note that cannot be written (its place taken by a folder): the
// status bar and the history say so before the data file is written, and
// the save goes on.
TEST_F(FileCommandsTest, ASaveNoteThatCannotBeWrittenIsToldAndTheSaveGoesOn) {
    const fs::path note = RecordingSaveNoteFile(dir.path() / "ANALOG.$$$");
    fs::create_directories(note);
    tSettings().AutoName.On = -1;
    tDataInfo().Value[0].assign("2019-07-04 10:11:12");
    RecordTest(4);
    prompts.answers = {Yes};
    ASSERT_EQ(cmd.SaveTestedSample(rec.RecordedPoints(), rec.RecordingFile()), TestSaveOutcome::Saved);
    EXPECT_EQ(host.status, "The save note qirel.saving cannot be written: should the program end during this save, "
                           "the next start offers this test again. (Is a directory)");
    EXPECT_NE(sHistory().find("Cannot save the file: " + note.string() + " (Is a directory)"), std::string::npos);
    EXPECT_EQ(ReadBytes(data / "Noname_001.dat"), ReadBytes(dir.path() / "ANALOG.$$$"));
    EXPECT_TRUE(prompts.shown.empty());
    rec.ADsaveErase();
}

// The steps of a save that a kill cut short are done once: an ERP line that
// stands already (the kill came after it was written, before its note said
// so) is found and not written again; the graph picture is made; the lot
// line added. Done, nothing is done again.
TEST_F(FileCommandsTest, AKilledSavesStepsAreDoneOnceAtTheNextStart) {
    const fs::path erp = dir.path() / "ERP out";
    fs::create_directories(erp);
    tSettings().Folders.ErpOn = -1;
    tSettings().Folders.Erp.assign(erp.string());
    tSettings().Print.SaveGraphBmp = -1;
    tSettings().AutoName.On = -1;
    tDataInfo().Value[0].assign("2019-07-04 10:11:12");
    RecordTest(6);
    const fs::path recording = dir.path() / "ANALOG.$$$";
    const std::string saved = (data / "Noname_001.dat").string(), lot = (data / "Noname.lot").string();
    // The data file and its ERP line written, then the kill: the note says
    // neither the ERP line nor the picture is done.
    WriteBytes(saved, ReadBytes(recording));
    ASSERT_TRUE(WriteRecordingSaveNote(recording, {saved, lot, "190704101112", true, false, false}));
    WriteBytes(erp / "190704101112.csv", "2019-07-04 10:11:12,\"Noname_001\",1.00\r\n");
    rec.ADsaveErase();
    ASSERT_FALSE(fs::exists(recording));
    WriteBytes(recording, ReadBytes(saved));
    ASSERT_TRUE(WriteRecordingSaveNote(recording, {saved, lot, "190704101112", true, false, false}));
    host.calls.clear();

    cmd.OfferLeftSamples(dir.path());
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(FolderNamesOf(erp), std::vector<std::string>{"190704101112.csv"});
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "SaveGraphPicture"), 1);
    EXPECT_EQ(ReadBytes(lot), "Noname_001.dat\r\n");
    EXPECT_EQ(nSampleCount(), 1);
    EXPECT_FALSE(fs::exists(recording));
    const std::string line = "Test of 2019-07-04 10:11:12 (6 points) found at start-up already saved as " + saved +
                             ", loaded, its ERP line found in " + (erp / "190704101112.csv").string() +
                             ", its graph picture written to " + (data / "Noname_001.bmp").string() +
                             ", its line added to " + lot;
    EXPECT_NE(sHistory().find(line), std::string::npos) << sHistory().substr(sHistory().size() - 400);

    host.calls.clear();
    cmd.OfferLeftSamples(dir.path());
    EXPECT_EQ(FolderNamesOf(erp), std::vector<std::string>{"190704101112.csv"});
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(ReadBytes(lot), "Noname_001.dat\r\n");
}

// ---------------------------------------------------------------------------
// A confirmed overwrite: the old file stays until the new one is whole

// Runs `write` in a child process that is killed (SIGKILL) when it first
// writes a file beyond `limit` bytes, that is in the middle of writing the
// new copy. True when the child died so.
bool KilledMidWrite(const std::function<void()>& write, rlim_t limit) {
    const pid_t child = ::fork();
    if (child == 0) {
        struct sigaction killed {};
        killed.sa_handler = [](int) { ::raise(SIGKILL); };
        ::sigaction(SIGXFSZ, &killed, nullptr);
        const rlimit l{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &l);
        write();
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Save As onto an existing sample, a tested sample saved under a chosen
// name and the result-grid export onto an existing .csv, each answered Yes
// to the overwrite question: whether the source has gone, the disk is full or
// the program is killed in the middle of the write, the existing file keeps
// every byte, and nothing but a killed write's temporary file (which the
// start-up sweep removes) is left beside it.
TEST_F(FileCommandsTest, AConfirmedOverwriteKeepsTheOldFileUntilTheNewOneIsWhole) {
    enum class Writer { SaveAs, TestedSample, ResultExport };
    enum class Fault { SourceGone, DiskFull, Killed };
    struct Case {
        const char* name;
        Writer writer;
        Fault fault;
        bool unnamedTemporary = true;
    };
    const Case cases[] = {
        {"Save As, its source gone", Writer::SaveAs, Fault::SourceGone},
        {"Save As, disk full", Writer::SaveAs, Fault::DiskFull},
        {"Save As, killed", Writer::SaveAs, Fault::Killed},
        {"Save As, killed, named temporary file", Writer::SaveAs, Fault::Killed, false},
        {"tested sample, disk full", Writer::TestedSample, Fault::DiskFull},
        {"tested sample, killed", Writer::TestedSample, Fault::Killed},
        {"tested sample, killed, named temporary file", Writer::TestedSample, Fault::Killed, false},
        {"result export, disk full", Writer::ResultExport, Fault::DiskFull},
        {"result export, killed", Writer::ResultExport, Fault::Killed},
        {"result export, killed, named temporary file", Writer::ResultExport, Fault::Killed, false},
    };
    constexpr rlim_t kLimit = 1000;  // each new copy is several times longer
    const fs::path out = dir.path() / "out";
    // The grid's export is longer than the limit.
    grid.cells.assign(100, std::vector<std::string>(5, "12345.678"));
    tSettings().AutoName.On = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cmd.Clear();
        prompts = ScriptedPrompts{};
        fs::remove_all(out);
        fs::create_directories(out);
        const std::string source = Sample(data / "A.dat", 0, {0, 5, 10, 8, 2});
        OpenPaths({source});
        const std::string target =
            (out / (c.writer == Writer::ResultExport ? "E.csv" : "E.dat")).string();
        if (c.writer == Writer::ResultExport) WriteBytes(target, "\"old\",export\r\n");
        else Sample(target, 0, {1, 2, 3});
        const std::string before = ReadBytes(target);
        const std::vector<std::string> namesBefore = FolderNames(out);
        if (c.fault == Fault::SourceGone) fs::rename(source, dir.path() / "moved.dat");
        if (c.writer == Writer::TestedSample) RecordTest(20);

        // The operator's answers: the question before the dialog, the name,
        // Yes to the overwrite; after a failed tested sample the dialog again,
        // given up.
        prompts.dialogs = {ScriptedPrompts::Choose(target)};
        if (c.writer != Writer::ResultExport) prompts.answers.push_back(Yes);
        prompts.answers.push_back(Yes);
        if (c.writer == Writer::TestedSample && c.fault != Fault::Killed) {
            prompts.dialogs.push_back(ScriptedPrompts::Cancel());
            prompts.answers.push_back(Yes);
        }
        const auto write = [&] {
            switch (c.writer) {
                case Writer::SaveAs: cmd.SaveAs(); break;
                case Writer::TestedSample: cmd.SaveTestedSample(rec.RecordedPoints()); break;
                case Writer::ResultExport: cmd.SaveResult(); break;
            }
        };
        AllowUnnamedTemporaryFiles(c.unnamedTemporary);
        if (c.fault == Fault::Killed) {
            EXPECT_TRUE(KilledMidWrite(write, kLimit));
        } else if (c.fault == Fault::DiskFull) {
            FileSizeLimit full(kLimit);
            write();
        } else {
            write();
        }
        AllowUnnamedTemporaryFiles(true);

        EXPECT_EQ(ReadBytes(target), before);
        std::vector<std::string> left = FolderNames(out);
        if (c.fault == Fault::Killed && !c.unnamedTemporary) {
            const auto temporary = std::find_if(left.begin(), left.end(), IsTemporaryFileOfEndedWrite);
            ASSERT_NE(temporary, left.end());
            left.erase(temporary);
        }
        EXPECT_EQ(left, namesBefore);
        if (c.fault == Fault::Killed) continue;
        EXPECT_TRUE(prompts.Done());
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].text, c.fault == Fault::SourceGone
                                             ? "Cannot read the file.\r\n" + source
                                             : "Cannot save the file.\r\n" + target + "\r\nFile too large");
        // The loaded sample stays on its own file.
        if (c.writer == Writer::SaveAs) {
            EXPECT_EQ(aSampleFile(0), source);
        }
        if (c.writer == Writer::TestedSample) {
            EXPECT_EQ(nSampleCount(), 1);
        }
    }
}

// ---------------------------------------------------------------------------
// Files an Open did not load

TEST_F(FileCommandsTest, OpenTellsWhichFilesWereNotLoadedAndWhyInOneBox) {
    const fs::path lots = dir.path() / "lots";
    struct Case {
        const char* name;
        int language;
        std::vector<std::string> lines;           // of the lot list; "!" before a name: the file is no sample
        std::vector<std::string> present;         // the lines whose file exists
        std::vector<std::string> boxLines;        // after the box's first line
        std::vector<std::string> historyLines;    // "Not Loaded: " (in Korean "불러오지 않음: ") + each
    };
    const std::string b = (lots / "B.dat").string();
    const std::string d = (lots / "D.dat").string();
    const std::string bad = (lots / "bad.dat").string();
    const Case cases[] = {
        {"two of five missing", 1, {"A.dat", "B.dat", "C.dat", "D.dat", "E.dat"}, {"A.dat", "C.dat", "E.dat"},
         {b + " (not found)", d + " (not found)"}, {b + " (not found)", d + " (not found)"}},
        {"two of five missing, in Korean", 0, {"A.dat", "B.dat", "C.dat", "D.dat", "E.dat"},
         {"A.dat", "C.dat", "E.dat"},
         {b + " (파일이 존재하지 않습니다)", d + " (파일이 존재하지 않습니다)"},
         {b + " (파일이 존재하지 않습니다)", d + " (파일이 존재하지 않습니다)"}},
        {"one missing, one no sample", 1, {"A.dat", "B.dat", "!bad.dat"}, {"A.dat"},
         {b + " (not found)", bad + " (cannot be read)"}, {b + " (not found)", bad + " (cannot be read)"}},
        {"nothing missing", 1, {"A.dat", "C.dat", ""}, {"A.dat", "C.dat"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cmd.Clear();
        prompts.shown.clear();
        sHistory().clear();
        fs::remove_all(lots);
        fs::create_directories(lots);
        std::string list;
        for (std::string line : c.lines) {
            const bool noSample = !line.empty() && line[0] == '!';
            if (noSample) line.erase(0, 1);
            list += line + "\r\n";
            if (noSample) WriteBytes(lots / line, "no sample");
        }
        for (const std::string& name : c.present) Sample(lots / name);
        WriteBytes(lots / "l.lot", list);
        tSettings().Language = static_cast<std::int16_t>(c.language);
        OpenPaths({(lots / "l.lot").string()});
        tSettings().Language = 1;

        EXPECT_EQ(nSampleCount(), static_cast<int>(c.present.size()));
        if (c.boxLines.empty()) {
            EXPECT_TRUE(prompts.shown.empty());
        } else {
            std::string text = c.language == 0 ? "다음 파일을 불러오지 못했습니다:" : "These files were not loaded:";
            for (const std::string& l : c.boxLines) text += "\r\n" + l;
            ASSERT_EQ(prompts.shown.size(), 1u);
            EXPECT_EQ(prompts.shown[0].text, text);
            EXPECT_EQ(prompts.shown[0].title, c.language == 0 ? "불러오기 오류" : "ERROR");
        }
        for (const std::string& l : c.historyLines)
            EXPECT_NE(sHistory().find((c.language == 0 ? "  불러오지 않음: " : "  Not Loaded: ") + l + "\r\n"),
                      std::string::npos)
                << l;
        EXPECT_EQ(sHistory().find("Not Loaded: " + (lots / "A.dat").string()), std::string::npos);
        EXPECT_EQ(sHistory().find("불러오지 않음: " + (lots / "A.dat").string()), std::string::npos);
    }
}

TEST_F(FileCommandsTest, ABoxOfManyFilesNotLoadedNamesTheFirstTwentyAndTheHistoryAll) {
    std::vector<std::string> chosen;
    for (int i = 1; i <= 75; ++i) chosen.push_back((data / ("S" + std::to_string(100 + i) + ".dat")).string());
    for (int i = 0; i < 50; ++i) Sample(chosen[static_cast<std::size_t>(i)]);
    OpenPaths(chosen);
    EXPECT_EQ(nSampleCount(), 50);
    ASSERT_EQ(prompts.shown.size(), 1u);
    std::string text = "These files were not loaded:";
    for (int i = 50; i < 70; ++i) text += "\r\n" + chosen[static_cast<std::size_t>(i)] + " (more than 50 files chosen at once)";
    text += "\r\n… and 5 more";
    EXPECT_EQ(prompts.shown[0].text, text);
    for (int i = 50; i < 75; ++i)
        EXPECT_NE(sHistory().find("Not Loaded: " + chosen[static_cast<std::size_t>(i)]), std::string::npos) << i;
}

// ---------------------------------------------------------------------------
// Writes that fail one after another

// Each file a command could not write is named with its own reason, in a
// box and a history line of its own: files in a read-only folder, a loaded
// file deleted meanwhile, a copy whose folder is gone.
TEST_F(FileCommandsTest, EveryFileThatCannotBeWrittenIsNamedWithItsOwnReason) {
    const fs::path locked = dir.path() / "locked";
    const fs::path gone = dir.path() / "gone";
    struct Case {
        const char* name;
        std::function<void(DataFileCommands&, ScriptedPrompts&)> act;
        std::vector<std::pair<fs::path, const char*>> failures;  // file and reason, in slot order
    };
    const auto editedInfo = [](ScriptedPrompts& p) {
        aInfoChanged()[kInfoRemark] = true;
        p.answers = {Yes};
    };
    const Case cases[] = {
        {"edited information at Clear",
         [&](DataFileCommands& c, ScriptedPrompts& p) {
             editedInfo(p);
             c.Clear();
         },
         {{gone / "B.dat", "No such file or directory"},
          {locked / "A.dat", "Permission denied"},
          {locked / "C.dat", "Permission denied"}}},
        {"edited information at exit",
         [&](DataFileCommands& c, ScriptedPrompts& p) {
             editedInfo(p);
             c.ReleaseAtExit();
         },
         {{gone / "B.dat", "No such file or directory"},
          {locked / "A.dat", "Permission denied"},
          {locked / "C.dat", "Permission denied"}}},
        {"smoothing", [](DataFileCommands& c, ScriptedPrompts&) { c.SmoothAllCurves(); },
         {{gone / "B_f.dat", "No such file or directory"},
          {locked / "A_f.dat", "Permission denied"},
          {locked / "C_f.dat", "Permission denied"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cmd.Clear();
        prompts = ScriptedPrompts{};
        sHistory().clear();
        for (const fs::path& f : {locked, gone}) {
            fs::remove_all(f);
            fs::create_directories(f);
        }
        OpenPaths({Sample(locked / "A.dat"), Sample(gone / "B.dat"), Sample(locked / "C.dat")});
        fs::remove_all(gone);  // B's file and its folder went while it was loaded
        {
            ReadOnlyFolder readOnly(locked);
            c.act(cmd, prompts);
        }
        EXPECT_TRUE(prompts.Done());
        std::vector<std::string> shown;
        for (const auto& box : prompts.shown) shown.push_back(box.text);
        std::vector<std::string> want;
        for (const auto& [file, reason] : c.failures) {
            want.push_back("Cannot save the file.\r\n" + file.string() + "\r\n" + reason);
            EXPECT_NE(sHistory().find("Cannot save the file: " + file.string() + " (" + reason + ")"), std::string::npos)
                << file;
        }
        EXPECT_EQ(shown, want);
    }
}

// ---------------------------------------------------------------------------
// Samples of one name from different folders

TEST_F(FileCommandsTest, SamplesOfOneNameAreToldApartAndTheirLotGivesBackEach) {
    const fs::path lab1 = dir.path() / "lab1";
    const fs::path lab2 = dir.path() / "lab2";
    fs::create_directories(lab1);
    fs::create_directories(lab2);
    OpenPaths({Sample(lab1 / "same.dat")});
    EXPECT_EQ(GridLabels(lot.grid), std::vector<std::string>{"same"});
    // The second of the name shows the folders of both.
    OpenPaths({Sample(lab2 / "same.dat")});
    OpenPaths({Sample(data / "other.dat")});
    EXPECT_EQ(GridLabels(lot.grid), (std::vector<std::string>{"lab1/same", "lab2/same", "other"}));

    // The lot names each from its own folder: opened again, it gives back
    // the two samples of one name.
    prompts.dialogs = {ScriptedPrompts::Choose((data / "l").string())};
    cmd.LotSave();
    EXPECT_EQ(ReadBytes(data / "l.lot"), "../lab1/same.dat\r\n../lab2/same.dat\r\nother.dat\r\n");
    EXPECT_TRUE(prompts.shown.empty());
    const std::vector<std::string> before = Loaded();
    cmd.Clear();
    OpenPaths({(data / "l.lot").string()});
    EXPECT_EQ(Loaded(), before);
    EXPECT_TRUE(prompts.shown.empty());

    // Once one of them is removed, the other is shown by its name again.
    grid.cells.assign(9, std::vector<std::string>(2));
    grid.current = 4;
    prompts.answers = {Yes};
    cmd.RemoveSampleAtCurrentRow();
    EXPECT_EQ(GridLabels(lot.grid), (std::vector<std::string>{"same", "other"}));
    prompts.shown.clear();
    prompts.dialogs = {ScriptedPrompts::Choose((data / "m").string())};
    cmd.LotSave();
    EXPECT_EQ(ReadBytes(data / "m.lot"), "../lab2/same.dat\r\nother.dat\r\n");
    EXPECT_TRUE(prompts.shown.empty());
}

TEST(FileNameLabel, ToolTipOnlyWhenTheCaptionDoesNotFit) {
    EXPECT_EQ(FileNameToolTip("Noname_001", 100, 100, 9), "");
    EXPECT_EQ(FileNameToolTip("Noname_001", 100, 99, 9), "Noname_001");
    EXPECT_EQ(FileNameToolTip("Noname_001", 100, 120, 10), "");  // 100 + 100 * 1 * 0.2
    EXPECT_EQ(FileNameToolTip("Noname_001", 100, 119, 10), "Noname_001");
}

}  // namespace
