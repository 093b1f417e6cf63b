/*
 * Builds and takes apart save paths: it splits a path at its last "/", applies the save dialog's
 * extension rules, and makes the automatic names folder/base_NNN.dat from the AutoName settings.
 * FindNextAutoFileName probes the disk from the lot's top number downward and continues after the
 * highest name it finds; GetNextAutoFileName stores that name in sDataFile(). IsAutoLotFileOf
 * pairs a data file with the base.lot list beside it, and IsAutoNameBase tests a base against the
 * lot list. The messages and the data folder read tSettings() at each call, so they follow its
 * current Language, TestKind and Folders.Sync.
 */
#include "core/save_path.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "core/data_file.h"
#include "core/fileio.h"
#include "core/language.h"
#include "core/loaded_samples.h"
#include "core/lot_list.h"
#include "core/settings_record.h"
#include "core/support_func.h"

namespace qirel {

namespace {

// Writes the number in decimal and pads a non-negative one with leading zeros to three digits: 7
// gives "007", 42 gives "042", 1234 stays "1234", and -5 stays "-5".
std::string ThreeDigits(int number) {
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number);
    std::string digits(buf, ec == std::errc() ? end : buf);
    if (number >= 0 && digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return digits;
}

}  // namespace

std::string FolderPart(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

// A path ending in "/" gives an empty name ("a/b/" gives ""), and a bare "x.dat" gives the whole
// text.
std::string FileNamePart(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ApplySaveExtension(std::string_view path, std::int16_t format) {
    const std::string tail = LowerTail(path, 4);
    std::string out(path);
    if (tail == ".dat") return out;
    // Example: "x.csv" with format 1 becomes "x.csv.dat", and "x.DAT" is kept because the tail is
    // compared in lower case.
    if (tail == ".csv") return format == 2 ? out : out + ".dat";
    return out + (format == 2 ? ".csv" : ".dat");
}

std::string WithExtension(std::string_view path, std::string_view ext) {
    const auto slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const auto dot = path.rfind('.');
    std::string out(path);
    // The check dot >= nameStart keeps a "." in a folder out of it: "a.b/c" with ".lot" gives
    // "a.b/c.lot", while "a/c.dat" gives "a/c.lot".
    if (dot != std::string_view::npos && dot >= nameStart) out.erase(dot);
    out += ext;
    return out;
}

std::string AutoNameFolder() { return tSettings().AutoName.Folder.clean(); }

std::string AutoNameBase() {
    std::string base = tSettings().AutoName.Base.clean();
    if (base.size() >= 4 && base.compare(base.size() - 4, 4, ".dat") == 0) base.erase(base.size() - 4);
    return base;
}

// MaxIndex 998 gives 999 files, numbered 1..999, the most that three digits hold; a stored -3
// gives 1 and a stored 5000 gives 999.
int AutoNameLotSize() { return std::clamp<int>(tSettings().AutoName.MaxIndex, 0, 998) + 1; }

std::string AutoFileName(std::string_view folder, std::string_view base, int number) {
    std::string out(folder);
    out += '/';
    out += base;
    out += '_';
    out += ThreeDigits(number);
    out += ".dat";
    return out;
}

std::string AutoLotFilePath() {
    return AutoNameFolder() + "/" + tSettings().AutoName.Base.clean() + ".lot";
}

bool IsAutoLotFileOf(std::string_view lotFile, std::string_view dataFile) {
    // An empty lot path never matches, and the two folders must be equal as text.
    if (lotFile.empty() || FolderPart(lotFile) != FolderPart(dataFile)) return false;
    std::string base = FileNamePart(lotFile);
    // The size check needs more than four characters, so a name that is only ".lot" is refused.
    if (base.size() <= 4 || base.compare(base.size() - 4, 4, ".lot") != 0) return false;
    base.erase(base.size() - 4);
    if (base.size() >= 4 && base.compare(base.size() - 4, 4, ".dat") == 0) base.erase(base.size() - 4);
    // base + "_" + at least three digits + ".dat"
    const std::string name = FileNamePart(dataFile);
    // Example: "Noname.lot" gives the base "Noname". "Noname_001.dat" passes because 14 >=
    // 6+1+3+4, the prefix matches, "_" sits at index 6 and the digits are "001". "Noname_01.dat"
    // fails the length check.
    if (name.size() < base.size() + 1 + 3 + 4 || name.compare(0, base.size(), base) != 0) return false;
    if (name[base.size()] != '_' || name.compare(name.size() - 4, 4, ".dat") != 0) return false;
    // The digits run from after the "_" up to the ".dat", a length of name.size() - base.size() -
    // 5: 14 - 6 - 5 = 3 for "Noname_001.dat".
    const std::string_view digits = std::string_view(name).substr(base.size() + 1, name.size() - base.size() - 5);
    return digits.size() >= 3 && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

AutoNameSearch FindNextAutoFileName(std::string_view folder, std::string_view base, int lotSize) {
    // Example with lotSize 999: if _005 is the highest name present, the loop stops at i = 5,
    // giving path _006 and result 5. If nothing exists, i ends at 0, giving _001 and 0. If _999
    // exists, the result is -1 and the path is _1000. A status that cannot be read counts as
    // absent.
    int i = lotSize;
    for (; i >= 1; --i) {
        std::error_code ec;
        // A symbolic link takes its name even when it leads nowhere.
        if (std::filesystem::exists(std::filesystem::symlink_status(Utf8Path(AutoFileName(folder, base, i)), ec)))
            break;
    }
    AutoNameSearch found;
    found.path = AutoFileName(folder, base, i + 1);
    found.result = static_cast<std::int16_t>(i == lotSize ? -1 : i);
    return found;
}

AutoNameSearch FindNextAutoFileName() {
    return FindNextAutoFileName(AutoNameFolder(), AutoNameBase(), AutoNameLotSize());
}

// Only sDataFile() changes here; the caller must check for -1 to learn that the stored name lies
// beyond the lot.
std::int16_t GetNextAutoFileName() {
    const AutoNameSearch found = FindNextAutoFileName();
    sDataFile() = found.path;
    return found.result;
}

bool IsAutoNameBase(std::string_view base) {
    if (base == "." || base == "..") return false;
    if (base.find_first_of("/\\") != std::string_view::npos) return false;
    // Every name it makes goes into the lot list, which must give it back.
    return LotListKeepsName(std::string(base) + "_001.dat");
}

bool AutoNameBaseUsable() { return IsAutoNameBase(tSettings().AutoName.Base.clean()); }

namespace {

constexpr LanguageMessage kBadAutoName{{"파일 이름 또는 번호가 잘못되었습니다.    ", "The file name or number is incorrect.    "},
                                       {"자동저장 오류", "Error"}};
// The last file's name goes between the two parts of the text.
constexpr LanguageText kLotUsedUpBefore{"마지막 파일이 '", "Last Filename '"};
constexpr LanguageText kLotUsedUpAfter{"'입니다.\r\n파일명을 새로 지정해야 합니다.", "'       \r\nPlease New Filename"};
constexpr LanguageText kLotUsedUpTitle{"자동저장 오류", "Error"};

}  // namespace

AutoNameError BadAutoNameText() {
    const int language = tSettings().Language;
    return {std::string(kBadAutoName.text.In(language)), std::string(kBadAutoName.title.In(language))};
}

LotUsedUpMessage LotUsedUpText() {
    LotUsedUpMessage m;
    const int language = tSettings().Language;
    // Exactly yields nothing for a language without its own text, and the message then stays empty
    // with shown false; the other two parts are read only after this first part is found for the
    // same language.
    const auto before = kLotUsedUpBefore.Exactly(language);
    if (!before) return m;
    const std::string stem = GetFileStem(tSettings().AutoName.Base.clean());
    // The lot's last number is written the way AutoFileName writes it: a lot size of 999 gives
    // "..._999".
    const std::string last = stem + "_" + ThreeDigits(AutoNameLotSize());
    m.shown = true;
    m.text = std::string(*before) + last + std::string(*kLotUsedUpAfter.Exactly(language));
    m.title = *kLotUsedUpTitle.Exactly(language);
    return m;
}

std::string CurrentDataFolder() {
    // CurrentTestKind gives 0 for a stored code outside the range, so the index stays inside Data.
    return tSettings().Folders.Data[static_cast<std::size_t>(CurrentTestKind())].clean();
}

void SetDataFolderFromPath(std::string_view path) {
    const std::string folder = FolderPart(path);
    // A bare file name leaves every data folder as it is.
    if (folder.empty()) return;
    if (tSettings().Folders.Sync != 0) {
        // With Sync on, the kTestKindCount kinds all take the folder; places beyond that count
        // keep their value.
        for (int k = 0; k < kTestKindCount; ++k) tSettings().Folders.Data[static_cast<std::size_t>(k)].assign(folder);
    } else {
        tSettings().Folders.Data[static_cast<std::size_t>(CurrentTestKind())].assign(folder);
    }
}

}  // namespace qirel
