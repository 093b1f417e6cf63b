// The ASCII conversion's commands over the loaded samples: Apply converts the
// chosen sample, Save proposes a name, asks before replacing a file, converts
// what the rows do not yet hold and reports a file it cannot write.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/sample_test_support.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "support/scripted_prompts.h"
#include "support/write_failures.h"
#include "tools/text_view.h"

using namespace qirel;
using namespace qirel::sampletest;
namespace fs = std::filesystem;

namespace {

// The dialog's controls as the logic reads them, and what it was asked to do.
struct FakeTextWindow : TextViewWindow {
    // The entries are what SaveTextOptions stores into the settings, and the folder is where it
    // saves them.
    TextOptionEntries entries;
    fs::path folder;
    // The calls are recorded in order, so a test can check which window steps ran and in what
    // sequence.
    std::vector<std::string> calls;
    // SetBusy adds one when on and subtracts one when off. A count back at 0 shows that every
    // busy-on was matched by a busy-off, including on failure paths.
    int busy = 0;

    // Storing the entries and then saving the settings file is what makes Apply persist the
    // options. ApplyConvertsTheChosenSampleOnly reloads the settings to show this.
    void SaveTextOptions() override {
        calls.push_back("SaveTextOptions");
        StoreTextOptions(entries, tSettings().TextExport);
        SaveSettings(folder);
    }
    void BuildTextGridHeader() override { calls.push_back("BuildTextGridHeader"); }
    void ShowTextPage() override { calls.push_back("ShowTextPage"); }
    void ShowProgress(bool) override {}
    void SetProgress(int) override {}
    void SetBusy(bool on) override { busy += on ? 1 : -1; }
};

class TextViewTest : public SampleTest {
protected:
    // The entries start with interval "0.01", step "1", all six columns ticked and range channel
    // 2. Tests change only the entries they need.
    void SetUp() override {
        SampleTest::SetUp();
        SetSettingsDefaults(dir.path());
        SetLanguageUnitNames();
        DisplayKgfMm();
        window.folder = dir.path();
        window.entries.interval = "0.01";
        window.entries.step = "1";
        window.entries.columns = {true, true, true, true, true, true};
        window.entries.rangeChannel = 2;
    }
    // A sample of `n` points in memory, named `name` in the test folder.
    int AddSample(const std::string& name, int n) {
        // The sample lives only in memory and no data file is written, so every export below comes
        // from the in-memory points.
        const int slot = LoadedSamples().Add(file(name));
        LoadedSample& s = LoadedSamples()[slot];
        s.Info = InfoKgfMm();
        for (int i = 0; i < n; ++i) s.Curve.Shown.push_back({1.0 * i, 0.1 * i, 0, 0, 0.5 * i});
        s.Curve.Count = n;
        return slot;
    }
    // Every exported line ends in CRLF, so counting '\n' gives the three header lines plus one per
    // row.
    static std::size_t LineCount(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

    FakeTextWindow window;
    ScriptedPrompts prompts;
};

}  // namespace

TEST_F(TextViewTest, WithoutASampleApplyAndSaveOnlyTellTheOperator) {
    for (int language : {1, 0}) {
        tSettings().Language = static_cast<std::int16_t>(language);
        TextView view(prompts, window);
        EXPECT_EQ(view.RowCount(), 0);
        window.calls.clear();
        // With no sample loaded, Apply still saves the options and rebuilds the grid header, and
        // only then tells the operator.
        view.Apply();
        EXPECT_EQ(window.calls, (std::vector<std::string>{"SaveTextOptions", "BuildTextGridHeader"}));
        view.Save();
        // There are two boxes, one from Apply and one from Save, and no file dialog is opened.
        ASSERT_EQ(prompts.shown.size(), 2u);
        // The box texts are compared exactly as shown, including the trailing blanks of the
        // English text.
        const auto& [text, title] = language == 0 ? std::pair{"파일열기를 선택하세요.", "파일 확인창"}
                                                   : std::pair{"Open File     ", "FILE"};
        for (const auto& box : prompts.shown) {
            EXPECT_EQ(box.text, text);
            EXPECT_EQ(box.title, title);
            EXPECT_EQ(box.icon, PromptIcon::Information);
        }
        EXPECT_TRUE(prompts.requests.empty());
        EXPECT_FALSE(view.Converted());
        // The shown boxes are cleared so that the next language's pass again expects exactly two.
        prompts.shown.clear();
    }
}

TEST_F(TextViewTest, ApplyConvertsTheChosenSampleOnly) {
    AddSample("S1.dat", 30);
    AddSample("S2.dat", 50);
    TextView view(prompts, window);
    // The view starts on slot 0: 30 points with a tail cut of 1 leaves 29 usable rows.
    EXPECT_EQ(view.RowCount(), 29);  // the usable points of slot 0 (tail cut 1)
    view.SelectSample(1);
    EXPECT_EQ(view.RowCount(), 49);
    EXPECT_FALSE(view.Converted());  // choosing converts nothing
    // A step of "2.5" is stored as 2, as the check below shows.
    window.entries.step = "2.5";
    view.Apply();
    EXPECT_EQ(tSettings().TextExport.Step, 2);
    EXPECT_TRUE(view.Converted());
    EXPECT_EQ(view.ConvertedSlot(), 1);
    // Taking 49 usable points at step 2 keeps points 0 to 48, which is 25 rows, and the last row
    // has load 48.
    EXPECT_EQ(view.RowCount(), 25);  // points 0, 2, … 48
    EXPECT_EQ(view.Rows().back().Load, 48);
    EXPECT_EQ(window.busy, 0);
    // The options reached the settings file.
    tSettings().TextExport.Step = 9;
    LoadSettings(dir.path());
    EXPECT_EQ(tSettings().TextExport.Step, 2);
}

TEST_F(TextViewTest, SaveProposesTheSamplesNameAndTheKindsExtension) {
    AddSample("S1.dat", 5);
    struct Case {
        int language;
        int fileKind;
        const char* name;
        const char* title;
        const char* filter;
        int filterIndex;
    };
    // The filter index is 1 for the .txt entry and 2 for the .csv entry, following the file kind.
    const Case cases[] = {
        {1, 0, "S1.txt", "Text Save(*.txt)", "Text File(*.txt)|*.txt|Csv File(*.csv)|*.csv|All File(*.*)|*.*|", 1},
        {1, 1, "S1.csv", "Text Save(*.csv)", "Text File(*.txt)|*.txt|Csv File(*.csv)|*.csv|All File(*.*)|*.*|", 2},
        {0, 1, "S1.csv", "텍스트 저장(*.csv)", "Text 파일(*.txt)|*.txt|Csv 파일(*.csv)|*.csv|모든 파일 (*.*)|*.*|", 2},
    };
    for (const Case& c : cases) {
        tSettings().Language = static_cast<std::int16_t>(c.language);
        tSettings().TextExport.FileKind = static_cast<std::int16_t>(c.fileKind);
        TextView view(prompts, window);
        // Each dialog is cancelled, so none of these cases writes a file.
        prompts.dialogs = {ScriptedPrompts::Cancel()};
        view.Save();
        ASSERT_FALSE(prompts.requests.empty());
        const FileDialogRequest& r = prompts.requests.back();
        EXPECT_EQ(r.fileName, file(c.name));
        EXPECT_EQ(r.folder, dir.path().string());
        EXPECT_EQ(r.title, c.title);
        EXPECT_EQ(r.filter, c.filter);
        EXPECT_EQ(r.filterIndex, c.filterIndex);
    }
    // Cancel wrote nothing and said nothing.
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_FALSE(fs::exists(file("S1.txt")));
    EXPECT_FALSE(fs::exists(file("S1.csv")));
    // A leading blank is dropped and the extension is replaced by the one for the file kind.
    EXPECT_EQ(TextView::DefaultExportName(" /d/시료.dat", 0), "/d/시료.txt");
    EXPECT_EQ(TextView::DefaultExportName("a.b", 1), ".csv");
}

TEST_F(TextViewTest, SaveConvertsFirstAndTheContentFollowsTheFileKind) {
    AddSample("S1.dat", 11);
    tSettings().TextExport.FileKind = 1;
    TextView view(prompts, window);
    // The content follows the FileKind setting and not the chosen extension, so a .txt name gets
    // comma-separated lines.
    const std::string path = file("named.txt");  // a ".txt" name, comma-separated content
    prompts.dialogs = {ScriptedPrompts::Choose(path)};
    // Save is called without any Apply, so Save must convert the sample itself before writing.
    view.Save();
    EXPECT_TRUE(view.Converted());
    const std::string text = ReadText(path);
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
              "Tension\r\nNumber,Time,Disp,Load,Elong,Strength\r\n");
    // The 11 points less the tail cut give 10 rows.
    EXPECT_EQ(LineCount(text), 3u + 10u);
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(window.busy, 0);
}

TEST_F(TextViewTest, ReplacingAFileNeedsYes) {
    AddSample("S1.dat", 5);
    TextView view(prompts, window);
    const std::string path = file("S1.txt");
    WriteBytes(path, "old");
    prompts.dialogs = {ScriptedPrompts::Choose(path)};
    // Answering No leaves the existing file as it was.
    prompts.answers = {ScriptedPrompts::No};
    view.Save();
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, "Do you want to OVERWRITE this data?");
    EXPECT_EQ(prompts.asked[0].title, "FILE SAVE");
    EXPECT_EQ(ReadText(path), "old");

    // The language is changed on the same view, and the prompt texts still follow it, so they are
    // read when Save runs.
    tSettings().Language = 0;
    prompts.dialogs = {ScriptedPrompts::Choose(path)};
    prompts.answers = {ScriptedPrompts::Yes};
    view.Save();
    EXPECT_EQ(prompts.asked.back().text, "덮어 쓰겠습니까?");
    EXPECT_EQ(prompts.asked.back().title, "파일저장 확인창");
    // The file is replaced after Yes, holding the 4 usable rows of the 5 points.
    EXPECT_EQ(LineCount(ReadText(path)), 3u + 4u);
}

TEST_F(TextViewTest, RowsOfTheLastApplyWithTheColumnsTickedNow) {
    AddSample("S1.dat", 21);
    AddSample("S2.dat", 41);
    TextView view(prompts, window);
    window.entries.step = "2";
    window.entries.columns = {false, false, false, true, false, false};
    // At step 2, the 20 usable points of S1 give 10 rows.
    view.Apply();
    ASSERT_EQ(view.RowCount(), 10);

    // Another step and another column without Apply: the rows stay, the
    // columns follow the boxes.
    window.entries.step = "5";
    window.entries.columns = {false, false, true, true, false, false};
    tSettings().TextExport.FileKind = 1;
    const std::string a = file("a.csv");
    prompts.dialogs = {ScriptedPrompts::Choose(a)};
    view.Save();
    std::string text = ReadText(a);
    EXPECT_EQ(LineCount(text), 3u + 10u);
    EXPECT_NE(text.find("Disp,Load\r\n"), std::string::npos);

    // Another sample chosen and the first chosen again: the rows of the
    // conversion are written, not as many as the sample's points.
    view.SelectSample(1);
    view.SelectSample(0);
    // RowCount shows the sample's 20 usable points again, yet Save writes the 10 converted rows.
    EXPECT_EQ(view.RowCount(), 20);  // the usable points of S1 again
    const std::string b = file("b.csv");
    prompts.dialogs = {ScriptedPrompts::Choose(b)};
    view.Save();
    EXPECT_EQ(LineCount(ReadText(b)), 3u + 10u);

    // Another sample chosen and saved without Apply: it is converted first.
    view.SelectSample(1);
    const std::string c = file("c.csv");
    prompts.dialogs = {ScriptedPrompts::Choose(c)};
    view.Save();
    EXPECT_EQ(view.ConvertedSlot(), 1);
    EXPECT_EQ(LineCount(ReadText(c)), 3u + 8u);  // points 0, 5, … 35
}

TEST_F(TextViewTest, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
    AddSample("S1.dat", 5);
    for (int language : {1, 0}) {
        tSettings().Language = static_cast<std::int16_t>(language);
        TextView view(prompts, window);
        // A new locked folder is made for each language, and the target is placed inside it.
        ReadOnlyFolder locked(dir.path() / "locked");
        const std::string path = (locked.path() / "S1.txt").string();
        prompts.dialogs = {ScriptedPrompts::Choose(path)};
        prompts.shown.clear();
        view.Save();
        ASSERT_EQ(prompts.shown.size(), 1u);
        // The message is made of three CRLF-separated parts: the language's text, the path and the
        // system's error text.
        EXPECT_EQ(prompts.shown[0].text,
                  (language == 0 ? "파일을 저장할 수 없습니다.\r\n" : "Cannot save the file.\r\n") + path +
                      "\r\nPermission denied");
        EXPECT_EQ(prompts.shown[0].title, language == 0 ? "파일저장 확인창" : "FILE SAVE");
        EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Warning);
        // The folder stays empty after the failure, and the busy count returns to zero.
        EXPECT_TRUE(fs::is_empty(locked.path()));
        EXPECT_EQ(window.busy, 0);
    }
}
