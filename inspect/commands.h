// The subcommands of qirel-inspect. Each prints its JSON on standard output
// and its messages on standard error, and returns the exit code.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/bytes.h"

namespace qirel {
class LotResults;
}  // namespace qirel

namespace qirel::inspect {

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadFile = 1;   // missing, unreadable, damaged or of another kind
inline constexpr int kExitUsage = 2;     // the command line itself is wrong

// A failure that ends the command: the message for standard error and the exit code.
class CommandError : public std::runtime_error {
public:
    CommandError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// The kinds of file `dump` reads.
enum class FileKind { SetCh, SetCom, DataInfo, Calibrat, Dat, Csv, Lot };

// "setch", "setcom", ... and back; nullopt for an unknown name.
std::optional<FileKind> FileKindFromName(std::string_view name);
const char* FileKindName(FileKind kind);
// The kind a file name gives ("SetCh.cfg", "x.dat", ... in any letter case).
std::optional<FileKind> FileKindFromPath(const std::filesystem::path& path);

// The whole file, or CommandError for a file that is missing, not a regular
// file or cannot be read.
Bytes ReadInputFile(const std::filesystem::path& path);

// Writes the document to standard output (indented) and a line to standard error.
void PrintJson(const QJsonObject& obj);
void PrintMessage(const std::string& text);

// A byte count with thousands separators ("116,820").
std::string CountText(std::uint64_t n);

// What a dump found: the JSON and the problems that make the exit non-zero.
struct DumpResult {
    QJsonObject json;
    std::vector<std::string> problems;
};

// The dump of one file of the given kind (`maxPoints` limits the points of a
// data file; nullopt: all). Throws CommandError when nothing can be read.
DumpResult DumpFile(const std::filesystem::path& path, FileKind kind, std::optional<std::int64_t> maxPoints);
// The record files the program keeps in its folder.
DumpResult DumpSettingsFile(const std::filesystem::path& path, const Bytes& data);
DumpResult DumpCommFile(const std::filesystem::path& path, const Bytes& data);
DumpResult DumpDataInfoFile(const std::filesystem::path& path, const Bytes& data);
DumpResult DumpCalibrationFile(const std::filesystem::path& path, const Bytes& data);
// A sample data file as its bytes stand (the file's units), a text sample as
// the program reads it into the loaded set, the lines of a lot list with the
// data file each names.
DumpResult DumpDataFile(const std::filesystem::path& path, const Bytes& data, std::optional<std::int64_t> maxPoints);
DumpResult DumpTextExport(const std::filesystem::path& path, const Bytes& data,
                          std::optional<std::int64_t> maxPoints);
DumpResult DumpLotFile(const std::filesystem::path& path, const Bytes& data);

int RunDump(const std::filesystem::path& path, std::optional<FileKind> kind, std::optional<std::int64_t> maxPoints);
int RunDefaults(const std::filesystem::path& folder);
int RunWriteDat(const std::filesystem::path& out, const std::filesystem::path& from);
int RunAnalyze(const std::vector<std::filesystem::path>& files, const std::optional<std::filesystem::path>& home);
// The text export of a sample, as the ASCII conversion's Save writes it with
// the options of the program folder `home` (the defaults without it); file
// kind 0 ".txt", 1 ".csv".
int RunExport(const std::filesystem::path& file, const std::filesystem::path& out, int fileKind,
              const std::optional<std::filesystem::path>& home);

// The report the Print command would print, for the files loaded as
// `analyze` loads them, written as a PDF file at `pdf`.
int RunReport(const std::vector<std::filesystem::path>& files, const std::filesystem::path& pdf,
              const std::optional<std::filesystem::path>& home);

// ---- Shared by the commands that load samples ----

// StartRecords, then the files (data files, text samples and lot lists)
// loaded and analysed into `lot` as the open command does, the samples of one
// test kind (KindOfOpening); what keeps a file out of the set (another kind
// included) goes into `problems`. Throws CommandError for a missing file.
void LoadFiles(LotResults& lot, const std::vector<std::filesystem::path>& files,
               const std::optional<std::filesystem::path>& home, std::vector<std::string>& problems);

// The records as a start of the program leaves them: defaults, then the
// settings and the test information of the program folder when one is given.
// Nothing is written into that folder. The result grid of `lot` is laid out.
void StartRecords(LotResults& lot, const std::optional<std::filesystem::path>& home);
// Adds one data file or text sample to the set and analyses it into `lot`, as
// the open command does (`kind`: the test kind of the opening, none: the
// file's own); what keeps it out of the set goes into `problems`.
void LoadAndAnalyze(LotResults& lot, const std::string& path, std::vector<std::string>& problems, int kind = -1);

}  // namespace qirel::inspect
