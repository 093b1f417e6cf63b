/*
 * Tests how the automatic save name, the lot-list path, the save-dialog extension and the data
 * folders are derived from the settings. The SavePathTest fixture starts from SetSettingsDefaults
 * for a temporary program folder and points the automatic-name folder at its own Data directory.
 * FindNextAutoFileName is checked against files created there under AutoFileName's own names. The
 * remaining helpers are checked as string functions or through what they store in tSettings().
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/save_path.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "support/folder_files.h"
#include "support/temp_dir.h"

using namespace qirel;

namespace {

class SavePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsDefaults(dir.path());
        data = dir.path() / "Data";
        // The folder must exist before the tests place files in it.
        std::filesystem::create_directories(data);
        tSettings().AutoName.Folder.assign(data.string());
    }
    TempDir dir;
    std::filesystem::path data;
};

}  // namespace

TEST_F(SavePathTest, NextAutomaticNameContinuesAfterTheHighestNumber) {
    struct Case {
        const char* base;
        int maxIndex;
        std::vector<int> present;
        const char* expectName;
        // In these cases the result is the highest number found (0 if none), or -1 once the next
        // number passes the lot of MaxIndex + 1 files (at least one). For example, MaxIndex 19
        // with file 20 present gives next 21 > 20, so -1.
        int expectResult;
    };
    const Case cases[] = {
        {"Noname", 998, {}, "Noname_001.dat", 0},
        {"Noname", 998, {1, 5}, "Noname_006.dat", 5},      // the gap 2..4 is not filled
        {"Noname", 19, {20}, "Noname_021.dat", -1},        // lot of 20 used up
        {"Noname", 19, {19}, "Noname_020.dat", 19},
        {"Noname", 998, {999}, "Noname_1000.dat", -1},     // the 999-file lot
        {"Sample.dat", 998, {}, "Sample_001.dat", 0},      // exact ".dat" is dropped
        {"Sample.DAT", 998, {}, "Sample.DAT_001.dat", 0},  // any other case is kept
        {"Noname", 0, {1}, "Noname_002.dat", -1},          // lot of one file
        {"Noname", -7, {}, "Noname_001.dat", 0},           // stored count below the list: one file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base + std::string(" ") + std::to_string(c.maxIndex));
        // The folder is emptied for each case so files from earlier cases do not raise the highest
        // number.
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        tSettings().AutoName.Base.assign(c.base);
        tSettings().AutoName.MaxIndex = static_cast<std::int16_t>(c.maxIndex);
        // Files are created with the same naming the search uses, so the search sees exactly the
        // numbers listed in present.
        for (int n : c.present) Touch(AutoFileName(data.string(), AutoNameBase(), n));
        const AutoNameSearch s = FindNextAutoFileName();
        EXPECT_EQ(s.path, data.string() + "/" + c.expectName);
        EXPECT_EQ(s.result, c.expectResult);
    }
}

TEST_F(SavePathTest, ALinkTakesItsNumberEvenWhenItLeadsNowhere) {
    tSettings().AutoName.Base.assign("Noname");
    // The link's target does not exist, yet its name in the folder takes number 1, so the search
    // moves on to 2.
    std::filesystem::create_symlink(dir.path() / "outside" / "escaped.dat", data / "Noname_001.dat");
    const AutoNameSearch s = FindNextAutoFileName();
    EXPECT_EQ(s.path, (data / "Noname_002.dat").string());
    EXPECT_EQ(s.result, 1);
}

TEST(SavePath, TheAutomaticBaseIsAFileName) {
    const struct {
        const char* base;
        bool name;
    } cases[] = {
        {"Noname", true},        {"Sample.DAT", true},   {"a..b", true},         {"...", true},
        {"시료 1", true},         {"", true},             {"..", false},          {".", false},
        {"../../escaped", false}, {"sub/name", false},   {"/abs/name", false},   {"..\\up", false},
        {"name/", false},        {"café", false},        {"two\nlines", false},  // the lot list would not give them back
    };
    // Accepted bases are single names, including Hangul, inner dots or three dots. Rejected ones
    // are . and .., any slash or backslash, and names with non-ASCII Latin letters or a newline.
    for (const auto& c : cases) EXPECT_EQ(IsAutoNameBase(c.base), c.name) << c.base;

    SetSettingsDefaults("/p");
    EXPECT_TRUE(AutoNameBaseUsable());
    // A base of ../../escaped is refused even when padded with blanks.
    tSettings().AutoName.Base.assign("  ../../escaped  ");
    EXPECT_FALSE(AutoNameBaseUsable());
    for (int language : {0, 1}) {
        tSettings().Language = static_cast<std::int16_t>(language);
        // Language 0 selects the Korean message and title and 1 the English; both texts end in
        // four blanks.
        const AutoNameError m = BadAutoNameText();
        EXPECT_EQ(m.text, language == 0 ? "파일 이름 또는 번호가 잘못되었습니다.    "
                                        : "The file name or number is incorrect.    ");
        EXPECT_EQ(m.title, language == 0 ? "자동저장 오류" : "Error");
    }
}

TEST_F(SavePathTest, AutomaticLotListIsNamedAfterFolderAndBase) {
    tSettings().AutoName.Base.assign("Noname");
    // The lot list is folder + "/" + base + ".lot".
    EXPECT_EQ(AutoLotFilePath(), data.string() + "/Noname.lot");
}

TEST(SavePath, ExtensionRulesOfTheSaveDialog) {
    struct Case {
        const char* typed;
        std::int16_t format;
        const char* expect;
    };
    // A name ending in .dat in any case is kept for every format, and one ending in .csv is kept
    // for format 2. Any other name gets .dat for formats 0 and 1 or .csv for format 2, e.g.
    // /d/x.csv with format 1 becomes /d/x.csv.dat.
    const Case cases[] = {
        {"/d/x", 0, "/d/x.dat"},         {"/d/x", 1, "/d/x.dat"},         {"/d/x", 2, "/d/x.csv"},
        {"/d/x.dat", 0, "/d/x.dat"},     {"/d/x.DAT", 2, "/d/x.DAT"},     {"/d/x.csv", 2, "/d/x.csv"},
        {"/d/x.csv", 1, "/d/x.csv.dat"}, {"/d/x.CSV", 0, "/d/x.CSV.dat"}, {"/d/report.csv", 1, "/d/report.csv.dat"},
        {"/d/x.lot", 1, "/d/x.lot.dat"}, {"/d/x.lot", 2, "/d/x.lot.csv"},
    };
    for (const Case& c : cases) EXPECT_EQ(ApplySaveExtension(c.typed, c.format), c.expect) << c.typed << " " << c.format;
}

TEST(SavePath, ExtensionOfTheFileNameIsReplacedOrAdded) {
    // Only the last extension of the file-name part is replaced, so a.b.dat becomes a.b.lot.
    EXPECT_EQ(WithExtension("/d/list.txt", ".lot"), "/d/list.lot");
    EXPECT_EQ(WithExtension("/d.x/list", ".lot"), "/d.x/list.lot");  // a dotted folder is not touched
    EXPECT_EQ(WithExtension("/d/a.b.dat", ".lot"), "/d/a.b.lot");
    EXPECT_EQ(WithExtension("/d/result", ".csv"), "/d/result.csv");
    EXPECT_EQ(FolderPart("/d/e/f.dat"), "/d/e");
    EXPECT_EQ(FileNamePart("/d/e/f.dat"), "f.dat");
    // A bare file name has an empty folder part.
    EXPECT_EQ(FolderPart("f.dat"), "");
}

TEST_F(SavePathTest, ChosenFolderBecomesTheDataFolder) {
    for (std::int16_t sync : {0, 1}) {
        // Each pass starts again from the defaults, so the folders stored with Sync 0 do not carry
        // into the Sync 1 pass.
        SetSettingsDefaults(dir.path());
        tSettings().TestKind = 2;
        tSettings().Folders.Sync = sync;
        // The chosen file's folder /mnt/lab/run7 goes to every kind below kTestKindCount when Sync
        // is nonzero, and only to the current kind 2 when Sync is 0. The other kinds keep the
        // default Data folder, and places from kTestKindCount up stay unassigned either way.
        SetDataFolderFromPath("/mnt/lab/run7/a.dat");
        for (int k = 0; k < kTestKindPlaces; ++k) {
            const std::string got = tSettings().Folders.Data[static_cast<std::size_t>(k)].clean();
            if (k >= kTestKindCount) EXPECT_TRUE(tSettings().Folders.Data[static_cast<std::size_t>(k)].isUnassigned());
            else if (sync != 0 || k == 2) EXPECT_EQ(got, "/mnt/lab/run7") << k;
            else EXPECT_EQ(got, (dir.path() / "Data").string()) << k;
        }
    }
}
