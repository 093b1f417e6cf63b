// The end of a test through the file commands: a data file that cannot be
// written is reported, the recorded points stay until the operator has
// chosen another name or given up, and a file that was not written is never
// loaded or listed.
#include <gtest/gtest.h>

#include <optional>

#include "analysis/lot_results.h"
#include "core/calibration_records.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/history.h"
#include "core/loaded_samples.h"
#include "core/recording.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "machine/live_readings.h"
#include "machine/conditioning.h"
#include "machine/idle_run_host.h"
#include "machine/test_run.h"
#include "mainwindow/auto_names.h"
#include "mainwindow/file_commands.h"
#include "file_command_fakes.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;

// The run's window, as far as this test needs it: the save goes to the file
// commands, which note how many points were recorded when the dialog came.
class SavingHost : public test::IdleRunHost {
public:
    SavingHost(DataFileCommands& files, const Recording& recording) : files_(files), recording_(recording) {}
    double now = 0;
    AnyWorkJob job = AnyWorkJob::None;

    double Stopwatch() override { return now; }
    int SampleCount() const override { return nSampleCount(); }
    void StartAnyWork(AnyWorkJob j, int) override { job = j; }
    void StopAnyWork() override { job = AnyWorkJob::None; }
    // The recording file as the save found it.
    void SaveTestedSample(std::span<const CurvePoint> points) override {
        atSave = ReadWholeFile(recordingFile);
        files_.SaveTestedSample(points, recording_.RecordingFile());
    }
    std::filesystem::path recordingFile;
    std::optional<Bytes> atSave;

private:
    DataFileCommands& files_;
    const Recording& recording_;
};

class TestRunSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsDefaults(dir.path());
        tSettings().Language = 1;
        tSettings().LotGeometry.Mode = 0;
        for (auto& on : tSettings().Break.LoadOn) on = 0;
        tSettings().AutoName.Folder.assign((dir.path() / "gone").string());
        SetCalibrationDefaults();
        tDataInfo() = DataInfoRecord{};
        tResult() = ResultRecord{};
        LoadedSamples().Clear();
        live.recording.aCurValue = live.aPrevValue = {};
        live.conditioner.Reset();
        host.recordingFile = dir.path() / "ANALOG.$$$";
    }
    void TearDown() override {
        LoadedSamples().Clear();
        tSettings() = SettingsRecord{};
    }

    // A test of `points` recorded readings, stopped and ended.
    void RunTest(int points) {
        host.now = 0;
        run.cmdTestStart_Click();
        for (int i = 0; i <= points; ++i) {
            host.now = 0.1 * i;
            live.recording.aCurValue = {10.0 * i, 0.1 * i, 0};
            run.OnReading(host.now);
        }
        run.cmdTestStop_Click();
        ASSERT_EQ(host.job, AnyWorkJob::EndTest);
        run.AnyWorkTimer(host.job);
    }

    TempDir dir;
    ScriptedPrompts prompts;
    RecordingHost files;
    TableGrid grid;
    LotResults lot;
    DataFileCommands cmd{prompts, files, grid, lot};
    LiveReadings live;
    SavingHost host{cmd, live.recording};
    TestRun run{dir.path(), live, prompts, host};
};

TEST_F(TestRunSaveTest, AFailedSaveIsReportedAndTheSaveDialogGetsThePoints) {
    // The automatic folder does not exist: Yes to the save, the failure
    // reported, then another name in the dialog takes all seven points.
    prompts.answers = {ScriptedPrompts::Yes};
    prompts.dialogs = {ScriptedPrompts::Choose((dir.path() / "rescued").string())};
    RunTest(7);
    ASSERT_EQ(prompts.shown.size(), 1u);
    // The system's reason on a line of its own.
    EXPECT_EQ(prompts.shown[0].text, "Cannot save the file.\r\n" + (dir.path() / "gone" / "Noname_001.dat").string() +
                                         "\r\nNo such file or directory");
    EXPECT_EQ(fs::file_size(dir.path() / "rescued.dat"), 6000u + 40u * 7u);
    ASSERT_EQ(nSampleCount(), 1);
    EXPECT_EQ(aSampleFile(0), (dir.path() / "rescued.dat").string());
    EXPECT_FALSE(fs::exists(dir.path() / "gone"));
    EXPECT_EQ(live.recording.nLiveCount, 0);  // erased once saved
    EXPECT_EQ(run.TestState(), kTestIdle);
    // The history has the failure too.
    EXPECT_NE(sHistory().find("Cannot save the file: " + (dir.path() / "gone" / "Noname_001.dat").string() +
                            " (No such file or directory)"),
              std::string::npos);
    // While the operator was asked, the recording file held the whole sample
    // (a program killed then leaves it for the next start); it goes after.
    ASSERT_TRUE(host.atSave.has_value());
    EXPECT_EQ(*host.atSave, *ReadWholeFile(dir.path() / "rescued.dat"));
    EXPECT_FALSE(fs::exists(host.recordingFile));
}

TEST_F(TestRunSaveTest, TheAutomaticSaveMakesNothingOutsideItsFolder) {
    // The next automatic name is a link to a file outside the data folders,
    // and the lot list a link to a file there: the sample takes the next
    // number, and the lot line is refused with its reason.
    const fs::path data = dir.path() / "data", outside = dir.path() / "outside";
    fs::create_directories(data);
    fs::create_directories(outside);
    ASSERT_TRUE(WriteFileAtomic(outside / "list.txt", std::string_view("kept\r\n")));
    fs::create_symlink(outside / "escaped.dat", data / "Noname_001.dat");
    fs::create_symlink(outside / "list.txt", data / "Noname.lot");
    tSettings().AutoName.Folder.assign(data.string());
    prompts.answers = {ScriptedPrompts::Yes};
    RunTest(3);
    EXPECT_EQ(fs::file_size(data / "Noname_002.dat"), 6000u + 40u * 3u);
    ASSERT_EQ(nSampleCount(), 1);
    EXPECT_EQ(aSampleFile(0), (data / "Noname_002.dat").string());
    EXPECT_FALSE(fs::exists(outside / "escaped.dat"));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Cannot save the file.\r\n" + (data / "Noname.lot").string() +
                                         "\r\nToo many levels of symbolic links");
    auto list = ReadWholeFile(outside / "list.txt");
    ASSERT_TRUE(list);
    EXPECT_EQ(std::string(list->begin(), list->end()), "kept\r\n");
}

TEST_F(TestRunSaveTest, AnAutomaticBaseThatIsNoFileNameSendsTheSampleToTheSaveDialog) {
    // The base is damaged while the test runs: no automatic name is made from
    // it, and the dialog takes the sample.
    const fs::path data = dir.path() / "a" / "b";
    fs::create_directories(data);
    tSettings().AutoName.Folder.assign(data.string());
    prompts.answers = {ScriptedPrompts::Yes};
    prompts.dialogs = {ScriptedPrompts::Choose((dir.path() / "chosen").string())};
    host.now = 0;
    run.cmdTestStart_Click();
    ASSERT_EQ(run.TestState(), kTestRunning);
    tSettings().AutoName.Base.assign("../../escaped");
    for (int i = 0; i <= 2; ++i) {
        host.now = 0.1 * i;
        live.recording.aCurValue = {10.0 * i, 0.1 * i, 0};
        run.OnReading(host.now);
    }
    run.cmdTestStop_Click();
    run.AnyWorkTimer(host.job);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "The file name or number is incorrect.    ");
    EXPECT_EQ(fs::file_size(dir.path() / "chosen.dat"), 6000u + 40u * 2u);
    EXPECT_FALSE(fs::exists(dir.path() / "escaped_001.dat"));
    EXPECT_FALSE(fs::exists(dir.path() / "escaped.lot"));
    EXPECT_TRUE(prompts.Done());
}

TEST_F(TestRunSaveTest, GivingUpAfterAFailureLoadsAndListsNothing) {
    prompts.answers = {ScriptedPrompts::Yes, ScriptedPrompts::Yes};  // save? then Cancel?
    prompts.dialogs = {ScriptedPrompts::Cancel()};
    RunTest(4);
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(nSampleCount(), 0);
    EXPECT_FALSE(fs::exists(dir.path() / "gone"));
    EXPECT_EQ(files.Count("SaveGraphPicture"), 0);
    EXPECT_TRUE(prompts.Done());
}

}  // namespace
}  // namespace qirel
