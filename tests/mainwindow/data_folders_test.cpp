// The folder check of the start-up against a damaged settings file: a folder
// setting whose bytes are no printable absolute path takes its default with a
// history line, and no folder is made from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/fileio.h"
#include "core/history.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "mainwindow/data_folders.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;

// The folder settings and where each lies in "SetCh.cfg".
struct FolderSetting {
    const char* name;  // as the history names it
    FixedText<256>& (*field)(SettingsRecord&);
};
const FolderSetting kSettings[] = {
    {"Data(2)", [](SettingsRecord& s) -> FixedText<256>& { return s.Folders.Data[2]; }},
    {"Data(8)", [](SettingsRecord& s) -> FixedText<256>& { return s.Folders.Data[8]; }},
    {"Result", [](SettingsRecord& s) -> FixedText<256>& { return s.Folders.Result; }},
    {"ERP", [](SettingsRecord& s) -> FixedText<256>& { return s.Folders.Erp; }},
    {"AutoName", [](SettingsRecord& s) -> FixedText<256>& { return s.AutoName.Folder; }},
};

// The offset of a setting in the file, found by a marker written into it.
std::size_t OffsetOf(const FolderSetting& setting) {
    static const SettingsRecord blank{};
    SettingsRecord s = blank;
    setting.field(s).assign("@marker@");
    const Bytes bytes = EncodeSettings(s);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return text.find("@marker@");
}

std::string Bytes256(std::string_view s) {
    std::string out(s.substr(0, 256));
    out.resize(256, ' ');
    return out;
}

class DataFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        sHistory().clear();
        folder = dir.path() / "program";
        fs::create_directories(folder);
        SetSettingsDefaults(folder);
        tSettings().Language = 1;
        ASSERT_TRUE(SaveSettings(folder));
    }
    void TearDown() override {
        tSettings() = SettingsRecord{};
        sHistory().clear();
    }

    // Writes `bytes` into a setting of the settings file, then starts as the
    // program does: defaults, the file, the folder check.
    void StartWith(const FolderSetting& setting, const std::string& bytes) {
        auto file = ReadWholeFile(folder / kSettingsFileName);
        ASSERT_TRUE(file);
        const std::string field = Bytes256(bytes);
        std::copy(field.begin(), field.end(), file->begin() + static_cast<std::ptrdiff_t>(OffsetOf(setting)));
        ASSERT_TRUE(WriteFileAtomic(folder / kSettingsFileName, std::span<const std::uint8_t>(*file)));
        SetSettingsDefaults(folder);
        ASSERT_EQ(LoadSettings(folder), SettingsLoad::Loaded);
        CheckDataFolders(folder, prompts);
    }

    TempDir dir;
    fs::path folder;
    ScriptedPrompts prompts;
};

TEST_F(DataFoldersTest, ADamagedFolderSettingTakesItsDefaultAndNoFolderIsMadeFromIt) {
    std::mt19937 rng(36);
    std::string random = "/";
    while (random.size() < 256) random += static_cast<char>(rng() & 0xFF);
    const std::string inside = dir.path().string();
    const struct {
        const char* what;
        std::string bytes;
    } damages[] = {
        {"random bytes", random},
        {"a control byte", inside + "/made\x01here"},
        {"no text of the code page", inside + "/made\x80here"},
        {"a path of another system", "C:\\Data"},
    };
    const std::string data = (folder / "Data").string();
    for (const FolderSetting& setting : kSettings) {
        for (const auto& damage : damages) {
            SCOPED_TRACE(std::string(setting.name) + ", " + damage.what);
            sHistory().clear();
            StartWith(setting, damage.bytes);
            const bool unassigned = std::string_view(setting.name) == "Data(8)";
            const std::string fallback = std::string_view(setting.name) == "ERP" ? (folder / "ERP").string() : data;
            if (unassigned) EXPECT_TRUE(setting.field(tSettings()).isUnassigned());
            else EXPECT_EQ(setting.field(tSettings()).clean(), fallback);
            EXPECT_NE(sHistory().find(std::string("Folder Reset: ") + setting.name +
                                    (unassigned ? " (unset)" : " -> " + fallback)),
                      std::string::npos)
                << sHistory();
            // Nothing was made from the damaged bytes; the settings file holds the default.
            std::vector<std::string> names;
            for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
            EXPECT_EQ(names, std::vector<std::string>{"program"});
            SettingsRecord saved{};
            auto file = ReadWholeFile(folder / kSettingsFileName);
            ASSERT_TRUE(file && DecodeSettings(*file, saved));
            EXPECT_EQ(setting.field(saved), setting.field(tSettings()));
            EXPECT_TRUE(prompts.shown.empty());  // the English interface says nothing
        }
    }
}

TEST_F(DataFoldersTest, AUsableFolderSettingIsKeptAndADamagedDataFolderIsToldInKorean) {
    const fs::path lab = dir.path() / "lab" / "tension";
    StartWith(kSettings[0], lab.string());
    EXPECT_EQ(tSettings().Folders.Data[2].clean(), lab.string());
    EXPECT_TRUE(fs::is_directory(lab));  // a data folder is made
    EXPECT_EQ(sHistory().find("Folder Reset"), std::string::npos) << sHistory();

    tSettings().Language = 0;
    ASSERT_TRUE(SaveSettings(folder));
    StartWith(kSettings[0], (dir.path() / "bad\x02").string());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].title, "폴더오류");
    EXPECT_EQ(tSettings().Folders.Data[2].clean(), (folder / "Data").string());
    EXPECT_NE(sHistory().find("폴더 재설정: Data(2) -> " + (folder / "Data").string()), std::string::npos);
    EXPECT_EQ(sHistory().find("Folder Reset"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.path() / "bad\x02"));
}

TEST_F(DataFoldersTest, AnEmptyAutomaticNameFolderIsTheDataFolder) {
    // Names made as folder + "/" + name would lie at the root of the file system.
    StartWith(kSettings[4], "");
    EXPECT_EQ(tSettings().AutoName.Folder.clean(), (folder / "Data").string());
    EXPECT_NE(sHistory().find("Folder Reset: AutoName -> "), std::string::npos);
}

}  // namespace
}  // namespace qirel
