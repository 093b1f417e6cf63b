// The one route of failed writes: the box in both languages with the
// system's reason, the history line, the record files saved through it,
// several failures in one box, and a failure repeated within one step
// reported once.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/calibration_records.h"
#include "core/data_info.h"
#include "core/file_work.h"
#include "core/file_worker.h"
#include "core/fileio.h"
#include "core/history.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "core/write_failure.h"
#include "support/blocked_disk.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "support/write_failures.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;

class WriteFailureRoute : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsDefaults(dir.path());
        SetCalibrationDefaults();
        SetInfoDefaults();
        previous = SetWriteFailurePrompts(&program);
        SetHistorySink([this](const std::string& history) {
            const std::size_t end = history.rfind("\r\n");
            const std::size_t begin = end == 0 ? std::string::npos : history.rfind("\r\n", end - 1);
            const std::string line = history.substr(begin == std::string::npos ? 0 : begin + 2,
                                                    end - (begin == std::string::npos ? 0 : begin + 2));
            lines.push_back(line.size() > 21 ? line.substr(21) : line);  // without the time stamp
        });
    }
    void TearDown() override {
        SetHistorySink({});
        SetWriteFailurePrompts(previous);
        tSettings() = SettingsRecord{};
    }

    TempDir dir;
    ScriptedPrompts program;  // the program's prompts
    Prompts* previous = nullptr;
    std::vector<std::string> lines;
};

TEST_F(WriteFailureRoute, RecordFilesSayWhichFileAndWhyInBothLanguages) {
    struct Case {
        const char* name;
        bool (*save)(const fs::path&, Prompts*);
        const char* file;
        int language;
        const char* text;
        const char* title;
    };
    const Case cases[] = {
        {"settings", SaveSettingsReported, kSettingsFileName, 1, "Cannot save the file.", "FILE SAVE"},
        {"calibration", SaveCalibrationReported, kCalibrationFileName, 1, "Cannot save the file.", "FILE SAVE"},
        {"test information", SaveDataInfoReported, kDataInfoFileName, 0, "파일을 저장할 수 없습니다.",
         "파일저장 확인창"},
    };
    ReadOnlyFolder readOnly(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program.shown.clear();
        lines.clear();
        tSettings().Language = static_cast<std::int16_t>(c.language);
        EXPECT_FALSE(c.save(dir.path(), nullptr));
        const std::string path = (dir.path() / c.file).string();
        ASSERT_EQ(program.shown.size(), 1u);
        EXPECT_EQ(program.shown[0].text, std::string(c.text) + "\r\n" + path + "\r\nPermission denied");
        EXPECT_EQ(program.shown[0].title, c.title);
        EXPECT_EQ(program.shown[0].icon, PromptIcon::Warning);
        // The history's line in the language of the moment too.
        const std::string line = c.language == 0 ? "파일을 저장할 수 없습니다: " : "Cannot save the file: ";
        EXPECT_EQ(lines, std::vector<std::string>{line + path + " (Permission denied)"});
    }
}

TEST_F(WriteFailureRoute, ADialogsOwnPromptsTakeTheBoxAndWithoutAnyTheHistoryAloneHasIt) {
    tSettings().Language = 1;
    const fs::path file = dir.path() / "missing" / "Noname.lot";
    EXPECT_FALSE(WriteFileAtomic(file, std::string_view("x")));
    ScriptedPrompts dialog;
    ReportWriteFailure(dialog, file);
    EXPECT_TRUE(program.shown.empty());
    ASSERT_EQ(dialog.shown.size(), 1u);
    EXPECT_EQ(dialog.shown[0].text, "Cannot save the file.\r\n" + file.string() + "\r\nNo such file or directory");

    SetWriteFailurePrompts(nullptr);
    lines.clear();
    ReportWriteFailure(file);
    RecordWriteFailure(file);
    EXPECT_EQ(lines.size(), 2u);
    // A reason that belongs to another file is not given.
    EXPECT_EQ(WriteFailureText(dir.path() / "other", LastFileError(dir.path() / "other")),
              "Cannot save the file.\r\n" + (dir.path() / "other").string());
    // Written files report nothing.
    EXPECT_TRUE(SaveSettingsReported(dir.path()));
    EXPECT_EQ(lines.size(), 2u);
}

// Several failed files in one box under a heading, each with its reason when
// known; a history line each; nothing for no failure.
TEST_F(WriteFailureRoute, SeveralFailuresShareOneBoxAndHaveAHistoryLineEach) {
    ScriptedPrompts dialog;
    ReportWriteFailures(dialog, {}, "Not saved:", "FILE SAVE");
    EXPECT_TRUE(dialog.shown.empty());
    EXPECT_TRUE(lines.empty());

    const std::vector<FailedWrite> failed{{"/data/A.dat", "Permission denied"}, {"/data/B.dat", ""}};
    ReportWriteFailures(dialog, failed, "Not saved:", "FILE SAVE");
    EXPECT_TRUE(program.shown.empty());
    ASSERT_EQ(dialog.shown.size(), 1u);
    EXPECT_EQ(dialog.shown[0].text, "Not saved:\r\n/data/A.dat (Permission denied)\r\n/data/B.dat");
    EXPECT_EQ(dialog.shown[0].title, "FILE SAVE");
    EXPECT_EQ(dialog.shown[0].icon, PromptIcon::Warning);
    EXPECT_EQ(lines, (std::vector<std::string>{"Cannot save the file: /data/A.dat (Permission denied)",
                                               "Cannot save the file: /data/B.dat"}));
}

// Within a batch (a step of the operator that writes the same file twice, the
// start-up, the exit) each file is reported once; the follow-up opens such a
// batch after the first report.
TEST_F(WriteFailureRoute, AFailureRepeatedWithinABatchIsReportedOnce) {
    tSettings().Language = 1;
    int followUps = 0;
    SetWriteFailureFollowUp([&] { ++followUps; });
    ReadOnlyFolder readOnly(dir.path());
    {
        WriteFailureBatch batch;
        SaveSettingsReported(dir.path());
        SaveCalibrationReported(dir.path());
        SaveSettingsReported(dir.path());
        SaveCalibrationReported(dir.path());
    }
    EXPECT_EQ(program.shown.size(), 2u);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(followUps, 2);
    // Outside a batch every failure is told.
    SaveSettingsReported(dir.path());
    SaveSettingsReported(dir.path());
    EXPECT_EQ(program.shown.size(), 4u);
    SetWriteFailureFollowUp({});
}

// While the crosshead may move, a record file saved by a control or a
// dialog goes to the file-work thread and the save returns at once; its
// failure is told once done, on the status bar and in the history, never in
// a box. A save once the crosshead stands waits for those handed over, so
// that the newest bytes are the ones left.
TEST_F(WriteFailureRoute, WhileTheCrossheadMayMoveRecordFilesGoToTheFileWorkThread) {
    FileWorker worker;
    SetFileWorker(&worker);
    bool moving = true;
    SetFileWorkWatch([&moving] { return moving; });
    std::vector<std::string> notices;
    SetFileWorkNotice([&notices](std::string_view text) { notices.emplace_back(text); });
    tSettings().Language = 1;
    const fs::path settings = dir.path() / kSettingsFileName;
    const auto stored = [&] {
        SettingsRecord read;
        const auto bytes = ReadWholeFile(settings);
        return bytes && DecodeSettings(*bytes, read) ? read.CurvesPerGraph : -1;
    };

    auto disk = std::make_unique<test::BlockedDisk>(worker);
    tSettings().CurvesPerGraph = 3;
    EXPECT_TRUE(SaveSettingsReported(dir.path()));
    EXPECT_FALSE(fs::exists(settings));
    // The crosshead stands: this save waits for the one handed over. The
    // disk answers once this save's bytes are in the file (they must not be
    // before the older save's) or a moment has passed.
    moving = false;
    tSettings().CurvesPerGraph = 5;
    std::thread answers([&] {
        for (int i = 0; i < 60 && stored() != 5; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        disk->Release();
    });
    EXPECT_TRUE(SaveSettingsReported(dir.path()));
    answers.join();
    ASSERT_TRUE(worker.WaitIdle(std::chrono::seconds(30)));
    EXPECT_EQ(stored(), 5);
    disk.reset();

    // A failure on the thread: told once it is done, without a box.
    moving = true;
    const fs::path gone = dir.path() / "gone";
    EXPECT_TRUE(SaveCalibrationReported(gone));
    ASSERT_TRUE(worker.WaitIdle(std::chrono::seconds(30)));
    EXPECT_TRUE(notices.empty());
    worker.RunCompletions();
    const std::string path = (gone / kCalibrationFileName).string();
    EXPECT_EQ(notices, std::vector<std::string>{"Cannot save the file: " + path + " (No such file or directory)"});
    EXPECT_EQ(lines, std::vector<std::string>{"Cannot save the file: " + path + " (No such file or directory)"});
    EXPECT_TRUE(program.shown.empty());
    SetFileWorker(nullptr);
    SetFileWorkWatch(nullptr);
    SetFileWorkNotice(nullptr);
}

}  // namespace
}  // namespace qirel
