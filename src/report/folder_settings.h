// The folder settings: the data folder of each test kind, the ERP folder and
// its switch, the folder synchronisation and the report's logo file, as the
// folder settings dialog shows them and stores them back, with the making of
// the folders the operator names.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/prompts.h"
#include "core/settings_record.h"

namespace qirel {

inline constexpr int kFolderKindRows = 7;  // the data folders of test kinds 0..6
inline constexpr int kErpFolderRow = 7;    // the row of the ERP folder
inline constexpr int kFolderBoxes = 9;     // seven kinds, ERP, logo
inline constexpr int kFolderBoxBytes = 99; // the box texts' limit in code page bytes

// What the dialog's controls hold.
struct FolderSettingsForm {
    std::array<std::string, kFolderKindRows> data;
    std::string erp;
    std::string logo;
    bool erpOn = false;
    bool sync = false;
};

// The controls of an opening dialog: the folders trimmed, zero bytes as blanks.
FolderSettingsForm ReadFolderSettings(const SettingsRecord& s);

// How a folder name fared.
enum class FolderOutcome {
    Empty,          // an empty name: nothing to make
    Exists,         // a folder or a file of that name exists
    Made,           // made (with the missing folders above it, where asked)
    Invalid,        // the name can name no folder here
    ParentMissing,  // a folder above it is missing (only the last level was tried)
    Failed,         // any other failure (no right to write, ...)
};

// Makes the folder `name` when neither a folder nor a file of that name
// exists: the last level alone, and with `withParents` every missing folder
// above it when that is what failed. A name is invalid when it is not an
// absolute path (such as a path of another system, "C:\Data") or the file
// system rejects it (a part too long). Never throws; on a failure nothing
// of the last level is left behind.
FolderOutcome MakeNamedFolder(std::string_view name, bool withParents);

// The messages of the folder dialogs (text and title) by language.
struct FolderMessage {
    std::string text;
    std::string title;
};
FolderMessage InvalidFolderMessage(int language);
FolderMessage PathNotFoundMessage(int language);

// The OK of the dialog: each data folder and, when the ERP box is ticked, the
// ERP folder is made where missing (with its parents), an invalid name is
// reported and stored unchanged; then every field takes its control's value
// (the ERP folder only while ticked). The caller writes the settings file.
void ApplyFolderSettings(const FolderSettingsForm& form, SettingsRecord& s, Prompts& prompts, int language);

// A folder button of row `row` (0..6 a test kind, 7 the ERP folder) with the
// row's box holding `boxText`: the folder is made at once when missing (last
// level only). Returns the text the box holds afterwards, which is also where
// the folder chooser starts: the trimmed text, or the row's stored folder
// after the matching message when the folder could not be made.
std::string PrepareFolderButton(int row, std::string_view boxText, const SettingsRecord& s, Prompts& prompts,
                                int language);

// The title of the folder chooser of row `row`: the kind's name (none for the
// ERP row) and " 폴더 설정" / " Folder".
std::string FolderChooserTitle(int row, int language);

// The logo button: the common file dialog in its save form, starting at the
// box's text. Returns the chosen file, or the stored logo when the operator
// cancelled.
std::string ChooseLogoFile(std::string_view boxText, const SettingsRecord& s, Prompts& prompts);

// The dialog's captions by control name (0 Korean, anything else English);
// the kind rows take the kinds' names.
std::string FolderSettingsCaption(std::string_view control, int language);

}  // namespace qirel
