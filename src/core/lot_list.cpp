#include "core/lot_list.h"

#include <filesystem>
#include <system_error>

#include "core/codepage.h"
#include "core/fileio.h"
#include "core/fixed_text.h"
#include "core/save_path.h"

namespace qirel {

namespace {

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

bool WriteLotList(const std::string& lotPath, std::span<const std::string> paths) {
    return WriteFileAtomic(Utf8Path(lotPath), EncodeLotList(paths));
}

bool AppendLotLine(const std::string& lotPath, std::string_view dataFile) {
    return AppendToFile(Utf8Path(lotPath), ToCp949(FileNamePart(dataFile)) + "\r\n");
}

namespace {

// The lines of a lot list's bytes as UTF-8.
std::vector<std::string> LotLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;  // a line has begun that no end has closed yet
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(FromCp949(line));
            line.clear();
            open = false;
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
    const auto sep = line.find_last_of("/\\");
    if (sep != std::string_view::npos) line.remove_prefix(sep + 1);
    return TrimBlanks(line);
}

std::string ResolveLotLine(std::string_view line, std::string_view lotFolder, std::string_view dataFolder) {
    const std::string name = LotLineFileName(line);
    if (name.empty() || name == "." || name == "..") return {};
    for (std::string_view folder : {lotFolder, dataFolder}) {
        if (folder.empty()) continue;
        const std::string path = std::string(folder) + "/" + name;
        if (IsFile(path)) return path;
    }
    return {};
}

}  // namespace qirel
