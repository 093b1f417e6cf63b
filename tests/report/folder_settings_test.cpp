// The folder settings: folders made where missing (with their parents on OK,
// the last level alone by a folder button), the messages for names that
// cannot be made, what OK stores, and the logo file choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "report/folder_settings.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "core/settings_defaults.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;

// SetUp clears the global settings and then fills in defaults based on this test's temporary
// folder, so every expected default path lies under it.
struct FolderSettingsTest : ::testing::Test {
    TempDir dir;
    ScriptedPrompts prompts;
    void SetUp() override {
        tSettings() = SettingsRecord{};
        SetSettingsDefaults(dir.path());
    }
    // Joins a relative name to the temporary folder: P("Data") gives <dir>/Data.
    std::string P(const std::string& rel) const { return (dir.path() / rel).string(); }
};

// With defaults, every data row and the ERP and logo fields point into the temporary folder, and
// both switches are off.
TEST_F(FolderSettingsTest, DefaultsShowTheProgramFolder) {
    const FolderSettingsForm f = ReadFolderSettings(tSettings());
    for (const std::string& d : f.data) EXPECT_EQ(d, P("Data"));
    EXPECT_EQ(f.erp, P("ERP"));
    EXPECT_EQ(f.logo, P("Company.bmp"));
    EXPECT_FALSE(f.erpOn);
    EXPECT_FALSE(f.sync);
}

TEST_F(FolderSettingsTest, MakingNamedFolders) {
    // A plain file and an existing folder are set up for the Exists cases; the name a-file is also
    // used to block a path below it.
    std::ofstream(P("a-file")) << "x";
    fs::create_directory(P("there"));
    const struct {
        std::string name;
        bool withParents;
        FolderOutcome outcome;
        // Whether a folder stands at the name after the call.
        bool folderAfter;
    } cases[] = {
        {P("new"), false, FolderOutcome::Made, true},
        {P("there"), false, FolderOutcome::Exists, true},
        {P("a-file"), true, FolderOutcome::Exists, false},
        {P("x/y/z"), false, FolderOutcome::ParentMissing, false},
        {P("p/q/r"), true, FolderOutcome::Made, true},
        {P("a-file/sub"), true, FolderOutcome::ParentMissing, false},  // a file in the way
        {"", true, FolderOutcome::Empty, false},
        {"C:\\Data", true, FolderOutcome::Invalid, false},
        {"relative/folder", true, FolderOutcome::Invalid, false},
        {P(std::string(300, 'n')), true, FolderOutcome::Invalid, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeNamedFolder(c.name, c.withParents), c.outcome) << c.name;
        std::error_code ec;
        // An empty name is not looked up at all. The error_code overload makes a failed lookup
        // return false instead of throwing.
        EXPECT_EQ(!c.name.empty() && fs::is_directory(c.name, ec), c.folderAfter) << c.name;
    }
    // A folder button leaves nothing of a path it could not make.
    EXPECT_FALSE(fs::exists(P("x")));
    // This name is relative, so it is checked against the working directory.
    EXPECT_FALSE(fs::exists("relative"));
}

TEST_F(FolderSettingsTest, OkMakesNestedFoldersAndStoresEveryField) {
    FolderSettingsForm f = ReadFolderSettings(tSettings());
    // Surrounding spaces are expected to be trimmed before the folder is made and stored.
    f.data[0] = "  " + P("A/B/C") + "  ";
    f.data[6] = "";
    f.logo = " " + P("logo.png") + " ";
    f.sync = true;
    // The last argument is the language, which selects the message texts (0 and 1 differ in the
    // invalid-name test).
    ApplyFolderSettings(f, tSettings(), prompts, 1);
    EXPECT_TRUE(fs::is_directory(P("A/B/C")));
    EXPECT_EQ(tSettings().Folders.Data[0].clean(), P("A/B/C"));
    // An empty row is stored empty rather than replaced by the default, while the untouched row 1
    // keeps Data.
    EXPECT_EQ(tSettings().Folders.Data[6].clean(), "");
    EXPECT_EQ(tSettings().Folders.Data[1].clean(), P("Data"));
    EXPECT_EQ(tSettings().Folders.Logo.clean(), P("logo.png"));
    EXPECT_FALSE(fs::exists(P("logo.png")));  // the logo file is not tested or made
    // The true sync box is stored as 1 and the untouched ERP box as 0.
    EXPECT_EQ(tSettings().Folders.Sync, 1);
    EXPECT_EQ(tSettings().Folders.ErpOn, 0);
    EXPECT_TRUE(prompts.shown.empty());
}

// While the ERP box is off, the typed ERP folder is neither stored nor made. Once the box is on,
// it is both stored and made.
TEST_F(FolderSettingsTest, ErpFolderFollowsItsBox) {
    FolderSettingsForm f = ReadFolderSettings(tSettings());
    f.erp = P("elsewhere");
    ApplyFolderSettings(f, tSettings(), prompts, 1);
    EXPECT_EQ(tSettings().Folders.ErpOn, 0);
    EXPECT_EQ(tSettings().Folders.Erp.clean(), P("ERP"));
    EXPECT_FALSE(fs::exists(P("elsewhere")));

    f.erpOn = true;
    ApplyFolderSettings(f, tSettings(), prompts, 1);
    EXPECT_EQ(tSettings().Folders.ErpOn, 1);
    EXPECT_EQ(tSettings().Folders.Erp.clean(), P("elsewhere"));
    EXPECT_TRUE(fs::is_directory(P("elsewhere")));
}

// For an invalid name, the warning is shown once per apply in the chosen language, and the name is
// still stored exactly as typed.
TEST_F(FolderSettingsTest, InvalidNamesAreReportedAndStoredAsTyped) {
    for (int language : {0, 1}) {
        prompts.shown.clear();
        FolderSettingsForm f = ReadFolderSettings(tSettings());
        f.data[2] = "D:\\Lab\\Tension";
        ApplyFolderSettings(f, tSettings(), prompts, language);
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].text, language == 0 ? "파일 이름 또는 번호가 잘못되었습니다.    "
                                                       : "The file name or number is incorrect.    ");
        EXPECT_EQ(prompts.shown[0].title, language == 0 ? "폴더오류" : "Error");
        EXPECT_EQ(tSettings().Folders.Data[2].clean(), "D:\\Lab\\Tension");
    }
}

TEST_F(FolderSettingsTest, FolderButtonMakesTheLastLevelOrPutsTheStoredFolderBack) {
    // The last level is made at once.
    EXPECT_EQ(PrepareFolderButton(3, " " + P("Bend") + " ", tSettings(), prompts, 1), P("Bend"));
    EXPECT_TRUE(fs::is_directory(P("Bend")));
    EXPECT_TRUE(prompts.shown.empty());
    // A missing folder above it: the message, the stored folder back.
    for (int language : {0, 1}) {
        prompts.shown.clear();
        // Two levels are missing below D, so nothing is made and row 3's stored Data folder comes
        // back.
        EXPECT_EQ(PrepareFolderButton(3, P("D/A/B"), tSettings(), prompts, language), P("Data"));
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].text, language == 0 ? "경로를 찾을 수 없습니다.    " : "Path not found.     ");
        EXPECT_FALSE(fs::exists(P("D")));
    }
    // The ERP row puts the stored ERP folder back.
    tSettings().Folders.Erp.assign(P("ERP2"));
    prompts.shown.clear();
    // An invalid name on the ERP row returns the stored ERP folder, here ERP2 rather than the
    // default.
    EXPECT_EQ(PrepareFolderButton(kErpFolderRow, "Q:\\ERP", tSettings(), prompts, 1), P("ERP2"));
    EXPECT_EQ(prompts.shown.at(0).text, "The file name or number is incorrect.    ");
}

TEST_F(FolderSettingsTest, ChooserTitles) {
    EXPECT_EQ(FolderChooserTitle(0, 0), "인장시험 폴더 설정");
    // The ERP row's title begins with a space in both languages.
    EXPECT_EQ(FolderChooserTitle(kErpFolderRow, 0), " 폴더 설정");
    EXPECT_EQ(FolderChooserTitle(kErpFolderRow, 1), " Folder");
}

TEST_F(FolderSettingsTest, LogoChoiceAndItsCancel) {
    prompts.dialogs.push_back(ScriptedPrompts::Choose(P("mark.bmp")));
    // The typed name, trimmed, is offered as the starting file name, and the scripted choice is
    // returned.
    EXPECT_EQ(ChooseLogoFile(" " + P("typed.bmp") + " ", tSettings(), prompts), P("mark.bmp"));
    ASSERT_EQ(prompts.requests.size(), 1u);
    EXPECT_EQ(prompts.requests[0].title, "Logo File");
    EXPECT_EQ(prompts.requests[0].fileName, P("typed.bmp"));
    EXPECT_EQ(prompts.requests[0].filter,
              "Logo File (*.bmp,*.dib,*.gif,*.jpg,*.wmf,*.emf,*.ico,*.cur)|*.bmp;*.dib;*.gif;*.jpg;*.wmf;*.emf;*.ico;*.cur|");
    // A cancel puts the stored logo back, whatever was typed.
    prompts.dialogs.push_back(ScriptedPrompts::Cancel());
    // With defaults, the stored logo is Company.bmp, so that is returned on cancel.
    EXPECT_EQ(ChooseLogoFile(P("typed.bmp"), tSettings(), prompts), P("Company.bmp"));
}

}  // namespace
}  // namespace qirel
