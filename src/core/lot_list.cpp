/*
 * Reads and writes lot lists, which are CP949 text files with CR LF line ends that name data
 * files. WriteLotList gets each line from LotLineFor, which tries candidate lines in order and
 * keeps the first that survives LotLines and ResolveLotLine back to the same file: the bare name
 * beside the lot, then a relative path holding a "/", then the whole path. EncodeLotList and
 * AppendLotLine write bare names only. On reading, ReadLotList splits the bytes into UTF-8 lines,
 * and ResolveLotLine turns a path line into only the file it names, while any other line is looked
 * up by name in the lot folder and then the data folder. FilesOfSharedNames, FilesALotCannotName
 * and FilesALotCannotNameIn let a caller turn away paths before a list is written.
 */
#include "core/lot_list.h"

#include <filesystem>
#include <system_error>

#include "core/codepage.h"
#include "core/fileio.h"
#include "core/fixed_text.h"
#include "core/save_path.h"

namespace qirel {

namespace {

// The error_code overload makes a failed check read as false instead of throwing.
bool IsFile(std::string_view path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(Utf8Path(path), ec);
}

}  // namespace

namespace {

// The line of a lot list for one path: its file name in code page 949, or
// nothing when the file no longer exists.
std::string LotLineOf(const std::string& path) {
    std::error_code ec;
    // A missing file still yields a line, an empty one, so line i of a list stays the line of
    // paths[i].
    return std::filesystem::exists(Utf8Path(path), ec) ? ToCp949(FileNamePart(path)) : std::string();
}

}  // namespace

std::string EncodeLotList(std::span<const std::string> paths) {
    std::string out;
    for (const std::string& p : paths) {
        out += LotLineOf(p);
        out += "\r\n";
    }
    return out;
}

std::vector<std::string> FilesOfSharedNames(std::span<const std::string> paths) {
    std::vector<std::string> lines;
    lines.reserve(paths.size());
    for (const std::string& p : paths) lines.push_back(LotLineOf(p));
    std::vector<std::string> shared;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Empty lines from missing files never count as shared. The same path listed twice is not
        // shared either, but "d1/x.dat" and "d2/x.dat" both give "x.dat", so both are returned.
        if (lines[i].empty()) continue;
        for (std::size_t j = 0; j < paths.size(); ++j) {
            if (j != i && lines[j] == lines[i] && paths[j] != paths[i]) {
                shared.push_back(paths[i]);
                break;
            }
        }
    }
    return shared;
}

bool AppendLotLine(const std::string& lotPath, std::string_view dataFile) {
    return AppendToFile(Utf8Path(lotPath), ToCp949(FileNamePart(dataFile)) + "\r\n");
}

namespace {

// The lines of a lot list's bytes as UTF-8.
std::vector<std::string> LotLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string line;
    // For "a\r\n" the lines are just ["a"], with no empty line after the last end, while
    // "a\r\n\r\n" gives ["a", ""].
    bool open = false;  // a line has begun that no end has closed yet
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(FromCp949(line));
            line.clear();
            open = false;
            // CR LF is one end, and a lone CR or LF ends a line on its own: "a\n\rb" gives "a",
            // "", "b".
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open) lines.push_back(FromCp949(line));
    return lines;
}

}  // namespace

std::optional<std::vector<std::string>> ReadLotList(const std::string& lotPath) {
    const auto bytes = ReadWholeFile(Utf8Path(lotPath));
    if (!bytes) return std::nullopt;
    return LotLines(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

bool LotListKeepsName(std::string_view name) {
    if (name.empty()) return false;
    // The line as a list writes it, read back as a list is read.
    const std::vector<std::string> lines = LotLines(ToCp949(name) + "\r\n");
    // A name with a line end splits into two lines, and one with "/" or "\" or edge blanks is cut
    // by LotLineFileName. Either way it fails, as does any name the code page round trip changes.
    return lines.size() == 1 && LotLineFileName(lines[0]) == name;
}

std::vector<std::string> FilesALotCannotName(std::span<const std::string> paths) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const std::string& p : paths)
        if (std::filesystem::exists(Utf8Path(p), ec) && !LotListKeepsName(FileNamePart(p))) out.push_back(p);
    return out;
}

std::string LotLineFileName(std::string_view line) {
    // "C:\Data\a.dat " gives "a.dat".
    const auto sep = line.find_last_of("/\\");
    if (sep != std::string_view::npos) line.remove_prefix(sep + 1);
    return TrimBlanks(line);
}

bool IsLotPathLine(std::string_view line) {
    const std::string trimmed = TrimBlanks(line);
    // "run/a.dat" is a path line. "a.dat", "C:\Data\a.dat" and "C:/Data/a.dat" are not; the last
    // is turned away by the drive test.
    if (trimmed.find('/') == std::string::npos || trimmed.find('\\') != std::string::npos) return false;
    const bool drive = trimmed.size() >= 2 && trimmed[1] == ':' &&
                       ((trimmed[0] >= 'A' && trimmed[0] <= 'Z') || (trimmed[0] >= 'a' && trimmed[0] <= 'z'));
    return !drive;
}

std::string LotLineNamedPath(std::string_view line, std::string_view lotFolder) {
    if (!IsLotPathLine(line)) return std::string(lotFolder) + "/" + LotLineFileName(line);
    const std::string trimmed = TrimBlanks(line);
    // Lot folder "/d/lots" and line "../run 2/a b.dat" give "/d/run 2/a b.dat" after
    // lexically_normal.
    const std::filesystem::path named = trimmed.front() == '/' ? Utf8Path(trimmed)
                                                               : Utf8Path(std::string(lotFolder) + "/" + trimmed);
    return named.lexically_normal().string();
}

std::string ResolveLotLine(std::string_view line, std::string_view lotFolder, std::string_view dataFolder) {
    const std::string name = LotLineFileName(line);
    if (name.empty() || name == "." || name == "..") return {};
    // A path of this system names that file, and no other of its name.
    if (IsLotPathLine(line)) {
        const std::string path = LotLineNamedPath(line, lotFolder);
        return IsFile(path) ? path : std::string();
    }
    // An empty folder is skipped so that "" + "/" + name does not become a path from the root.
    for (std::string_view folder : {lotFolder, dataFolder}) {
        if (folder.empty()) continue;
        const std::string path = std::string(folder) + "/" + name;
        if (IsFile(path)) return path;
    }
    return {};
}

namespace {

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    // This is false when either file is missing, because equivalent then sets ec.
    return std::filesystem::equivalent(Utf8Path(a), Utf8Path(b), ec) && !ec;
}

// Whether a list's line reads back as `line` and names the file `path`.
bool LineGivesBack(const std::string& line, const std::string& path, std::string_view lotFolder) {
    const std::vector<std::string> lines = LotLines(ToCp949(line) + "\r\n");
    // Blanks at either end would be trimmed by LotLineFileName, so such a line is refused here.
    if (lines.size() != 1 || lines[0] != line || TrimBlanks(line) != line) return false;
    // Passing an empty data folder means a same-named file in a data folder cannot make a line
    // pass this check.
    const std::string found = ResolveLotLine(line, lotFolder, {});
    return !found.empty() && SameFile(found, path);
}

}  // namespace

std::optional<std::string> LotLineFor(const std::string& path, std::string_view lotFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A missing file gives an empty line, which is distinct from nullopt, meaning the file cannot
    // be named.
    if (!fs::exists(Utf8Path(path), ec)) return std::string();
    const std::string name = FileNamePart(path);
    // Beside the lot: its name, as a list always named it.
    if (SameFile(FolderPart(path), std::string(lotFolder)) && LineGivesBack(name, path, lotFolder)) return name;
    // Relative and whole lines both end in the name, so a name the list cannot keep rules out
    // every line.
    if (name.empty() || !LotListKeepsName(name)) return std::nullopt;
    const fs::path file = fs::absolute(Utf8Path(path), ec).lexically_normal();
    const fs::path folder = fs::absolute(Utf8Path(lotFolder), ec).lexically_normal();
    const std::string relative = file.lexically_relative(folder).generic_string();
    // A relative path without "/" would be read as a bare name and looked up by name, so it is
    // only used when it holds a folder: "../run 2/a b.dat".
    if (!relative.empty() && relative.find('/') != std::string::npos && LineGivesBack(relative, path, lotFolder))
        return relative;
    const std::string whole = file.generic_string();
    if (LineGivesBack(whole, path, lotFolder)) return whole;
    return std::nullopt;
}

std::vector<std::string> FilesALotCannotNameIn(std::span<const std::string> paths, std::string_view lotFolder) {
    std::vector<std::string> out;
    for (const std::string& p : paths)
        if (!LotLineFor(p, lotFolder)) out.push_back(p);
    return out;
}

bool WriteLotList(const std::string& lotPath, std::span<const std::string> paths) {
    const std::string folder = FolderPart(lotPath);
    std::string out;
    for (const std::string& p : paths) {
        // A path LotLineFor cannot name gets an empty line here, so the line count still matches
        // paths.
        out += ToCp949(LotLineFor(p, folder).value_or(std::string()));
        out += "\r\n";
    }
    return WriteFileAtomic(Utf8Path(lotPath), out);
}

}  // namespace qirel
