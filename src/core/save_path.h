// Where a sample is saved: the parts of a path, the extension rules of the
// save dialogs, the automatic names numbered within a lot and their lot list,
// and the data folder that follows the operator's choices.
//
// Paths are UTF-8 texts with "/" between folders; the folder of a path is
// everything before its last "/".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qirel {

// Everything before the last "/" ("" when there is none).
std::string FolderPart(std::string_view path);
// Everything after the last "/" (the whole path when there is none).
std::string FileNamePart(std::string_view path);

// The extension rules of the sample save dialog, by the last four characters
// of the path in lower case: ".dat" is kept; ".csv" is kept for text samples
// (format 2) and otherwise gets ".dat" appended (x.csv.dat); anything else gets
// ".csv" for text samples and ".dat" for every other format.
std::string ApplySaveExtension(std::string_view path, std::int16_t format);

// The path with `ext` (".lot", ".csv") as the extension of its file name: the
// part from the last "." of the file name on is replaced, a name without "."
// gets `ext` appended. A "." in a folder name is not touched.
std::string WithExtension(std::string_view path, std::string_view ext);

// ---- Automatic names ----

// The automatic-name folder (tSettings().AutoName.Folder, zero bytes as blanks,
// trimmed).
std::string AutoNameFolder();
// The automatic base name (tSettings().AutoName.Base cleaned the same way),
// less a final ".dat" written exactly so (lower case); "Sample.DAT" stays.
std::string AutoNameBase();
// The number of files in the lot, tSettings().AutoName.MaxIndex + 1, with a
// stored count outside the list's range (0..998) taken as its nearest end.
int AutoNameLotSize();

// folder + "/" + base + "_" + the number in at least three digits + ".dat":
// Noname_001.dat.
std::string AutoFileName(std::string_view folder, std::string_view base, int number);

// The automatic lot list: folder + "/" + base + ".lot", with the cleaned
// folder and base (a base with ".dat" keeps it here).
std::string AutoLotFilePath();

// Whether `lotFile` is the automatic lot list that takes the line of the
// automatically named data file `dataFile`: in its folder, named by its base
// ("Noname.lot" for "Noname_001.dat", "Sample.dat.lot" for "Sample_001.dat"
// of the base "Sample.dat").
bool IsAutoLotFileOf(std::string_view lotFile, std::string_view dataFile);

struct AutoNameSearch {
    std::string path;         // the name the next save takes
    std::int16_t result = 0;  // highest number present (0: none), -1: the lot is used up
};

// Searches the numbers lotSize down to 1 for the first that exists as a file
// (or anything else, a symbolic link that leads nowhere included) in
// `folder`; the next name continues after it, so gaps
// below the highest number are not filled. When the lot's last number is
// taken the result is -1 and the path names one beyond the lot (never written).
AutoNameSearch FindNextAutoFileName(std::string_view folder, std::string_view base, int lotSize);
// The same with the automatic-name settings.
AutoNameSearch FindNextAutoFileName();

// Sets sDataFile() to the next automatic name and returns the highest number
// of the lot already present (0 when none is), or -1 when the lot is used up.
std::int16_t GetNextAutoFileName();

// Whether a text may be the base of the automatic names: a file name, with
// no folder separator (slash or backslash) and not "." or "..", so that every
// name and the lot list stay in the automatic-name folder, and one that the
// lot list gives back (LotListKeepsName).
bool IsAutoNameBase(std::string_view base);
// The same for tSettings().AutoName.Base (zero bytes as blanks, trimmed). A base
// that is none (from a damaged settings file) starts no test and saves
// nothing under an automatic name.
bool AutoNameBaseUsable();

// The message that refuses such a base, by tSettings().Language (0 Korean,
// any other English).
struct AutoNameError {
    std::string text;
    std::string title;
};
AutoNameError BadAutoNameText();

// The message that tells the operator the lot's names are used up, by
// tSettings().Language (none for a language other than 0 and 1): the stem of
// the automatic base name and the lot's last number.
struct LotUsedUpMessage {
    bool shown = false;
    std::string text;
    std::string title;
};
LotUsedUpMessage LotUsedUpText();

// ---- Data folders ----

// The data folder of the current test kind (tSettings().Folders.Data, zero
// bytes as blanks, trimmed).
std::string CurrentDataFolder();

// The folder of a chosen path becomes the data folder of the current test
// kind, or of all seven test kinds when folder synchronisation is on; in
// memory only (the settings file takes it with its next save). A path without
// a folder changes nothing.
void SetDataFolderFromPath(std::string_view path);

}  // namespace qirel
