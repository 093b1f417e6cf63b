#include "mainwindow/data_folders.h"

#include <string>
#include <system_error>
#include <vector>

#include "core/fileio.h"
#include "core/history.h"
#include "core/language.h"
#include "core/settings_record.h"
#include "core/support_func.h"
#include "core/write_failure.h"

namespace qirel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBadFolderText =
    "파일 이름 또는 번호가 잘못되었습니다.    \r\n기본 폴더로 지정합니다.";
constexpr std::string_view kBadFolderTitle = "폴더오류";

std::string Utf8Of(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// Makes a folder (with its parents) unless it exists; false when it is not a
// folder afterwards.
bool EnsureFolder(const fs::path& p) {
    std::error_code ec;
    if (fs::is_directory(p, ec)) return true;
    return MakeFolderPath(p);
}

// Whether a folder field that holds anything names no usable folder.
bool IsDamaged(const FixedText<256>& field) {
    return !field.clean().empty() && !IsPrintableAbsolutePath(field.raw());
}

// Tells the history that a folder setting was replaced (never its bytes,
// which may be anything).
void LogFolderReset(const std::string& setting, const std::string& now) {
    static constexpr LanguageText kFolderReset{"폴더 재설정: ", "Folder Reset: "};
    static constexpr LanguageText kUnset{" (없음)", " (unset)"};
    const int language = tSettings().Language;
    WriteHistory(std::string(kFolderReset.In(language)) + setting +
                 (now.empty() ? std::string(kUnset.In(language)) : " -> " + now));
}

// The folder settings that start-up does not make: a damaged one takes its
// default (the folder is not made here).
void ResetDamagedFolderSettings(const fs::path& folder) {
    const std::string data = Utf8Of(folder / "Data");
    struct Setting {
        FixedText<256>* field;
        std::string name;
        std::string fallback;  // "" : never assigned
        bool needed = false;   // an empty one is no folder either
    };
    auto& f = tSettings().Folders;
    // The automatic names are made as folder + "/" + name: an empty folder
    // would put them at the root of the file system.
    std::vector<Setting> settings{{&f.Result, "Result", data},
                                  {&f.Erp, "ERP", Utf8Of(folder / "ERP")},
                                  {&tSettings().AutoName.Folder, "AutoName", data, true}};
    for (int k = kTestKindCount; k < kTestKindPlaces; ++k)
        settings.push_back({&f.Data[static_cast<std::size_t>(k)], "Data(" + std::to_string(k) + ")", ""});
    for (const Setting& s : settings) {
        const bool unusable = s.needed ? !IsPrintableAbsolutePath(s.field->raw()) : IsDamaged(*s.field);
        if (!unusable) continue;
        if (s.fallback.empty()) s.field->clear();
        else s.field->assign(s.fallback);
        LogFolderReset(s.name, s.fallback);
    }
}

}  // namespace

void CheckDataFolders(const fs::path& folder, Prompts& prompts) {
    if (tSettings().Folders.ErpOn != 0) EnsureFolder(folder / "ERP");
    EnsureFolder(folder / "Message");
    const fs::path defaultData = folder / "Data";
    EnsureFolder(defaultData);
    ResetDamagedFolderSettings(folder);

    for (int k = 0; k < kTestKindCount; ++k) {
        auto& field = tSettings().Folders.Data[static_cast<std::size_t>(k)];
        const std::string configured = field.clean();
        if (configured.empty()) {
            EnsureFolder(defaultData);
            field.assign(Utf8Of(defaultData));
            continue;
        }
        if (!IsPrintableAbsolutePath(field.raw())) {
            if (tSettings().Language == kLanguageKorean)
                prompts.Show(kBadFolderText, kBadFolderTitle, PromptIcon::Information);
            MakeFolderPath(defaultData);
            field.assign(Utf8Of(defaultData));
            LogFolderReset("Data(" + std::to_string(k) + ")", Utf8Of(defaultData));
            continue;
        }
        EnsureFolder(Utf8Path(configured));
    }
    SaveSettingsReported(folder, &prompts);
}

std::vector<std::string> DataFoldersToTidy() {
    std::vector<std::string> out;
    for (int k = 0; k < kTestKindCount; ++k) out.push_back(tSettings().Folders.Data[static_cast<std::size_t>(k)].clean());
    out.push_back(tSettings().Folders.Erp.clean());
    return out;
}

void RemoveEmptyFolders(const std::vector<std::string>& folders) {
    for (const std::string& text : folders) {
        if (text.empty()) continue;
        const fs::path p = Utf8Path(text);
        std::error_code ec;
        // Only a real folder: never a file, never through a symbolic link.
        if (!fs::is_directory(fs::symlink_status(p, ec))) continue;
        if (!fs::is_empty(p, ec) || ec) continue;
        fs::remove(p, ec);
    }
}

void RemoveEmptyDataFolders() { RemoveEmptyFolders(DataFoldersToTidy()); }

}  // namespace qirel
