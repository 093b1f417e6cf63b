// The graph picture: its name beside a data file, the question of the picture
// button, the picture after a saved test, the failures that are reported and
// the names that are never written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_file.h"
#include "core/fileio.h"
#include "core/history.h"
#include "core/loaded_samples.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "graph/graph_picture.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

using namespace qirel;

namespace {

// Checks how a graph picture is named and when it is written: the data file's extension becomes
// ".bmp", the picture button asks first and writes beside the first loaded sample, a saved test
// writes one only when the print settings ask, and failures land in the status bar and the
// history. FakeHost stands in for the window, recording each path it is asked to save and
// answering with `works`. The Picture fixture resets settings, samples, history and the current
// data file name, so each test starts with nothing loaded.
TEST(GraphPicture, TheExtensionBecomesBmpWhateverItsLength) {
    const struct {
        const char* data;
        const char* picture;
    } cases[] = {
        {"C:/Data/Noname_001.dat", "C:/Data/Noname_001.bmp"},
        {"/data/a.DAT", "/data/a.bmp"},
        {"/data/long.sample", "/data/long.bmp"},  // not just four characters off
        {"/data/x.c", "/data/x.bmp"},
        {"/data/no_extension", "/data/no_extension.bmp"},
        {"/data.d/plain", "/data.d/plain.bmp"},  // a dot in a folder stays
    };
    for (const auto& c : cases) EXPECT_EQ(GraphPicturePath(c.data), c.picture) << c.data;
}

class FakeHost : public GraphPictureHost {
public:
    bool SaveGraphPicture(const std::string& path) override {
        written.push_back(path);
        return works;
    }
    void ShowStatusMessage(const std::string& text) override { status = text; }
    bool works = true;
    std::vector<std::string> written;
    std::string status;
};

class Picture : public ::testing::Test {
protected:
    // Language 1 gives the English prompt texts checked below. The history is emptied so that a
    // later find sees only this test's entries.
    void SetUp() override {
        SetSettingsDefaults(dir.path());
        tSettings().Language = 1;
        LoadedSamples().Clear();
        sHistory().clear();
    }
    void TearDown() override {
        LoadedSamples().Clear();
        // AfterATest sets the current data file name, so it is cleared here to keep it from
        // reaching the next test.
        sDataFile().clear();
    }
    TempDir dir;
    FakeHost host;
    ScriptedPrompts prompts;
};

TEST_F(Picture, TheButtonAsksAndWritesBesideTheFirstSample) {
    prompts.answers = {ScriptedPrompts::No};
    SaveGraphPictureAsked(prompts, host, dir.path());
    EXPECT_TRUE(host.written.empty());
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, "Do you want to SAVE this graph?");
    EXPECT_EQ(prompts.asked[0].title, "FILE SAVE");

    // With no sample loaded, the picture falls back to "Sample.bmp" in the folder passed in.
    prompts.answers = {ScriptedPrompts::Yes};
    SaveGraphPictureAsked(prompts, host, dir.path());  // nothing loaded
    ASSERT_EQ(host.written.size(), 1u);
    EXPECT_EQ(host.written[0], (dir.path() / "Sample.bmp").string());

    // With two samples loaded, only the first one's name is used. Language 0 switches the prompt
    // to the Korean text and title.
    LoadedSamples().Add("/data/first.dat");
    LoadedSamples().Add("/data/second.dat");
    tSettings().Language = 0;
    prompts.answers = {ScriptedPrompts::Yes};
    SaveGraphPictureAsked(prompts, host, dir.path());
    EXPECT_EQ(host.written.back(), "/data/first.bmp");
    EXPECT_EQ(prompts.asked.back().text, "그래프를 저장 하겠습니까?     ");
    EXPECT_EQ(prompts.asked.back().title, "확인창");
}

TEST_F(Picture, AfterATestOnlyWhenThePrintSettingsAskForIt) {
    sDataFile() = "/data/Noname_007.dat";
    AutoSaveGraphPicture(host);
    EXPECT_TRUE(host.written.empty());
    // With the default print settings nothing is written. -1 turns the save on, and a successful
    // write leaves the status bar empty.
    tSettings().Print.SaveGraphBmp = -1;
    AutoSaveGraphPicture(host);
    EXPECT_EQ(host.written, std::vector<std::string>{"/data/Noname_007.bmp"});
    EXPECT_TRUE(host.status.empty());
}

TEST_F(Picture, AFailureIsReportedInTheStatusBarAndTheHistory) {
    host.works = false;
    EXPECT_FALSE(WriteGraphPicture("/ro/a.bmp", "/ro/a.dat", host));
    EXPECT_EQ(host.status, "Cannot save the graph picture: /ro/a.bmp");
    EXPECT_NE(sHistory().find("Cannot save the graph picture: /ro/a.bmp"), std::string::npos);
}

TEST_F(Picture, TheSystemsReasonFollowsTheNameOfAPictureNotWritten) {
    // A host that writes as the program does, into a folder that is not there.
    struct WritingHost : FakeHost {
        // The write goes into a folder that does not exist, so it fails. The status then ends with
        // the system's reason in parentheses.
        bool SaveGraphPicture(const std::string& path) override {
            return WriteFileAtomic(std::filesystem::path(path), std::string_view("BM"));
        }
    } writing;
    const std::string path = (dir.path() / "gone" / "a.bmp").string();
    EXPECT_FALSE(WriteGraphPicture(path, {}, writing));
    EXPECT_EQ(writing.status, "Cannot save the graph picture: " + path + " (No such file or directory)");
}

TEST_F(Picture, OnlyABitmapNameIsEverWrittenAndNeverTheDataFile) {
    // The first name is not a bitmap. The second is a bitmap but is the same name as the data
    // file. Both are refused before the host is called, yet each still sets a status message.
    EXPECT_FALSE(WriteGraphPicture("/data/a.dat", "/data/b.dat", host));
    EXPECT_FALSE(WriteGraphPicture("/data/sample.bmp", "/data/sample.bmp", host));
    EXPECT_TRUE(host.written.empty());
    EXPECT_FALSE(host.status.empty());
    // The extension check ignores case, so ".BMP" is accepted.
    EXPECT_TRUE(WriteGraphPicture("/data/a.BMP", "/data/a.dat", host));
}

}  // namespace
