#include "mainwindow/data_folders.h"

#include <system_error>

#include "core/settings.h"
#include "core/support_func.h"
#include "core/write_failure.h"

namespace qirel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBadFolderText =
    "파일 이름 또는 번호가 잘못되었습니다.    \r\n기본 폴더로 지정합니다.";
constexpr std::string_view kBadFolderTitle = "폴더오류";

fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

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

}  // namespace

void CheckDataFolders(const fs::path& folder, Prompts& prompts) {
    if (tSettings.Folders.ErpOn != 0) EnsureFolder(folder / "ERP");
    EnsureFolder(folder / "Message");
    const fs::path defaultData = folder / "Data";
    EnsureFolder(defaultData);

    for (int k = 0; k < kTestKindCount; ++k) {
        auto& field = tSettings.Folders.Data[static_cast<std::size_t>(k)];
        const std::string configured = field.clean();
        if (configured.empty()) {
            EnsureFolder(defaultData);
            field.assign(Utf8Of(defaultData));
            continue;
        }
        const fs::path p = PathOf(configured);
        if (!p.is_absolute()) {
            if (tSettings.Language == 0) prompts.Show(kBadFolderText, kBadFolderTitle, PromptIcon::Information);
            MakeFolderPath(defaultData);
            field.assign(Utf8Of(defaultData));
            continue;
        }
        EnsureFolder(p);
    }
    SaveSettingsReported(folder, &prompts);
}

void RemoveEmptyDataFolders() {
    auto removeIfEmptyFolder = [](const std::string& text) {
        if (text.empty()) return;
        const fs::path p = PathOf(text);
        std::error_code ec;
        // Only a real folder: never a file, never through a symbolic link.
        if (!fs::is_directory(fs::symlink_status(p, ec))) return;
        if (!fs::is_empty(p, ec) || ec) return;
        fs::remove(p, ec);
    };
    for (int k = 0; k < kTestKindCount; ++k)
        removeIfEmptyFolder(tSettings.Folders.Data[static_cast<std::size_t>(k)].clean());
    removeIfEmptyFolder(tSettings.Folders.Erp.clean());
}

}  // namespace qirel
