/*
 * Reads the folder fields of the settings record into the dialog's form, stores them back on OK,
 * and makes the folders the operator names. MakeNamedFolder sorts a name into a FolderOutcome
 * through std::filesystem calls that take an error_code and never throw. ApplyFolderSettings lets
 * it make missing parents too and reports only invalid names. PrepareFolderButton makes the last
 * level alone and falls back to the stored folder after a message. Messages and captions are
 * picked by language from tables that hold both texts.
 */
#include "report/folder_settings.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/fixed_text.h"
#include "core/language.h"
#include "core/test_kinds.h"

namespace fs = std::filesystem;

namespace qirel {

namespace {

// Two limits in bytes of the native string: 4095 for the whole path and 255 for each part; a
// single part of 300 characters makes the name too long even in a short path.
bool NameTooLong(const fs::path& p) {
    constexpr std::size_t kPartMax = 255;
    constexpr std::size_t kPathMax = 4095;
    if (p.native().size() > kPathMax) return true;
    for (const fs::path& part : p)
        if (part.native().size() > kPartMax) return true;
    return false;
}

// The error codes that mean the name itself is unusable, as opposed to a missing parent or a
// refused write.
bool IsInvalidName(std::error_code ec) {
    return ec == std::errc::filename_too_long || ec == std::errc::invalid_argument ||
           ec == std::errc::illegal_byte_sequence;
}

// Row kErpFolderRow picks the ERP folder; any other row indexes Data and must lie in
// 0..kFolderKindRows−1. The text is written into out and returned by reference, so the caller's
// string owns it.
const std::string& StoredFolder(int row, const SettingsRecord& s, std::string& out) {
    out = row == kErpFolderRow ? s.Folders.Erp.clean() : s.Folders.Data[static_cast<std::size_t>(row)].clean();
    return out;
}

// Makes every missing folder along `p`, outermost first; when one cannot be
// made, those made before it are removed again.
bool MakeWithParents(const fs::path& p) {
    std::vector<fs::path> missing;
    std::error_code ec;
    // Walks up from p until an entry exists or the root is reached. symlink_status makes a
    // dangling link count as existing. With /a existing, /a/b/c gives missing = {/a/b/c, /a/b}.
    for (fs::path q = p; !q.empty() && q != q.root_path(); q = q.parent_path()) {
        if (fs::exists(fs::symlink_status(q, ec))) break;
        missing.push_back(q);
    }
    std::vector<fs::path> made;
    // Reversed so that /a/b is made before /a/b/c.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // Only a fresh creation without error counts; a false return, even with no error set,
        // starts the undoing.
        if (fs::create_directory(*it, ec) && !ec) {
            made.push_back(*it);
            continue;
        }
        // Removed newest first, so each folder is already empty of the ones made inside it when
        // its turn comes.
        for (auto m = made.rbegin(); m != made.rend(); ++m) fs::remove(*m, ec);
        return false;
    }
    // The result rests on what exists at the end, not only on the steps above succeeding.
    return fs::is_directory(p, ec);
}

void Tell(Prompts& prompts, const FolderMessage& m) { prompts.Show(m.text, m.title, PromptIcon::Information); }

constexpr LanguageText kFolderErrorTitle{"폴더오류", "Error"};
constexpr LanguageMessage kInvalidFolder{{"파일 이름 또는 번호가 잘못되었습니다.    ", "The file name or number is incorrect.    "},
                                         kFolderErrorTitle};
constexpr LanguageMessage kPathNotFound{{"경로를 찾을 수 없습니다.    ", "Path not found.     "}, kFolderErrorTitle};

FolderMessage MessageIn(const LanguageMessage& m, int language) {
    return {std::string(m.text.In(language)), std::string(m.title.In(language))};
}

// The OK's handling of one folder name: made where missing, reported when
// invalid; the name is stored whatever happened.
void MakeForOk(const std::string& name, Prompts& prompts, int language) {
    // Only Invalid is reported; Empty, Failed and ParentMissing pass silently, and the caller
    // stores the name in every case.
    if (MakeNamedFolder(name, true) == FolderOutcome::Invalid) Tell(prompts, InvalidFolderMessage(language));
}

}  // namespace

FolderSettingsForm ReadFolderSettings(const SettingsRecord& s) {
    FolderSettingsForm f;
    for (int k = 0; k < kFolderKindRows; ++k)
        f.data[static_cast<std::size_t>(k)] = s.Folders.Data[static_cast<std::size_t>(k)].clean();
    f.erp = s.Folders.Erp.clean();
    f.logo = s.Folders.Logo.clean();
    // Any nonzero stored value shows as ticked.
    f.erpOn = s.Folders.ErpOn != 0;
    f.sync = s.Folders.Sync != 0;
    return f;
}

FolderOutcome MakeNamedFolder(std::string_view name, bool withParents) {
    if (name.empty()) return FolderOutcome::Empty;
    const fs::path p{std::string(name)};
    // A relative name is refused before the file system is touched, so nothing is ever made
    // relative to the working folder.
    if (!p.is_absolute() || NameTooLong(p)) return FolderOutcome::Invalid;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(p, ec))) return FolderOutcome::Exists;
    // A missing entry is the expected case and falls through to the making; any other status error
    // ends here.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        if (IsInvalidName(ec)) return FolderOutcome::Invalid;
        // A file standing where a folder above should be gives not_a_directory, which is reported
        // as a missing path.
        if (ec == std::errc::not_a_directory) return FolderOutcome::ParentMissing;
        return FolderOutcome::Failed;
    }
    ec.clear();
    if (fs::create_directory(p, ec)) return FolderOutcome::Made;
    // No creation and no error means an entry of that name appeared between the two calls.
    if (!ec) return FolderOutcome::Exists;
    if (IsInvalidName(ec)) return FolderOutcome::Invalid;
    // Example: /data/x with /data missing fails with no_such_file_or_directory; without parents
    // that is ParentMissing, with parents MakeWithParents decides between Made and Failed.
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) {
        if (!withParents) return FolderOutcome::ParentMissing;
        return MakeWithParents(p) ? FolderOutcome::Made : FolderOutcome::Failed;
    }
    return FolderOutcome::Failed;
}

FolderMessage InvalidFolderMessage(int language) {
    return MessageIn(kInvalidFolder, language);
}

FolderMessage PathNotFoundMessage(int language) {
    return MessageIn(kPathNotFound, language);
}

void ApplyFolderSettings(const FolderSettingsForm& f, SettingsRecord& s, Prompts& prompts, int language) {
    for (int k = 0; k < kFolderKindRows; ++k) {
        const std::string name = TrimBlanks(f.data[static_cast<std::size_t>(k)]);
        MakeForOk(name, prompts, language);
        s.Folders.Data[static_cast<std::size_t>(k)].assign(name);
    }
    // The logo path is only trimmed and stored; no folder is made for it.
    s.Folders.Logo.assign(TrimBlanks(f.logo));
    s.Folders.ErpOn = f.erpOn ? 1 : 0;
    s.Folders.Sync = f.sync ? 1 : 0;
    // While unticked, the stored ERP folder keeps its old value rather than the box's text.
    if (f.erpOn) {
        const std::string name = TrimBlanks(f.erp);
        MakeForOk(name, prompts, language);
        s.Folders.Erp.assign(name);
    }
}

std::string PrepareFolderButton(int row, std::string_view boxText, const SettingsRecord& s, Prompts& prompts,
                                int language) {
    const std::string name = TrimBlanks(boxText);
    std::string stored;
    // Parents are never made here. Example: a relative name gives Invalid, shows the invalid-name
    // message and returns the stored folder; Failed returns the stored folder with no message.
    switch (MakeNamedFolder(name, false)) {
        case FolderOutcome::Empty:
        case FolderOutcome::Exists:
        case FolderOutcome::Made: return name;
        case FolderOutcome::Invalid: Tell(prompts, InvalidFolderMessage(language)); break;
        case FolderOutcome::ParentMissing: Tell(prompts, PathNotFoundMessage(language)); break;
        case FolderOutcome::Failed: break;
    }
    return StoredFolder(row, s, stored);
}

std::string FolderChooserTitle(int row, int language) {
    // Row 7 and any row outside 0..6 give no kind name, so the title is the suffix alone.
    const std::string kind = row >= 0 && row < kFolderKindRows ? GetTestKindName(row, language) : std::string();
    static constexpr LanguageText kFolder{" 폴더 설정", " Folder"};
    return kind + std::string(kFolder.In(language));
}

std::string ChooseLogoFile(std::string_view boxText, const SettingsRecord& s, Prompts& prompts) {
    FileDialogRequest request;
    request.title = "Logo File";
    request.filter =
        "Logo File (*.bmp,*.dib,*.gif,*.jpg,*.wmf,*.emf,*.ico,*.cur)|*.bmp;*.dib;*.gif;*.jpg;*.wmf;*.emf;*.ico;*.cur|";
    request.fileName = TrimBlanks(boxText);
    const FileDialogResult chosen = prompts.SaveFile(request);
    // A cancelled dialog or an empty first path keeps the stored logo.
    if (!chosen.paths.empty() && !chosen.paths.front().empty()) return chosen.paths.front();
    return s.Folders.Logo.clean();
}

std::string FolderSettingsCaption(std::string_view control, int language) {
    struct Caption {
        std::string_view control;
        LanguageText text;
    };
    static constexpr Caption kCaptions[] = {
        {"dlgSurrounding", {"데이터 저장폴더", "DATA SAVE FOLDER"}},
        {"lblTitle(7)", {"Logo:", "Logo:"}},
        {"chkERP_Folder", {"ERP 폴더", "ERP Folder"}},
        {"chkCommFolder", {"폴더 동기화", "Folder Synchronize"}},
        {"cmdOk", {"확인", "Ok"}},
        {"cmdCancel", {"취소", "Cancel"}},
    };
    // lblTitle(0) to lblTitle(6) take the kind's name with a colon; lblTitle(7) is not built here
    // and falls through to the table. An unknown control gives an empty caption.
    for (int k = 0; k < kFolderKindRows; ++k)
        if (control == "lblTitle(" + std::to_string(k) + ")") return GetTestKindName(k, language) + ":";
    for (const Caption& c : kCaptions)
        if (control == c.control) return std::string(c.text.In(language));
    return {};
}

}  // namespace qirel
