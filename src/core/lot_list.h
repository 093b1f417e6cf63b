// The lot list (".lot"): the file names of the data files of one lot, one a
// line, in code page 949 with CR LF, nothing else. The data files lie in the
// lot file's own folder; a line may also hold a whole path, of which only the
// file name counts.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qirel {

// The bytes of a lot list naming `paths` in their order: each path's file
// name (without folder) and CR LF; a path whose file no longer exists gives
// an empty line.
std::string EncodeLotList(std::span<const std::string> paths);

// The paths among `paths` whose line in a lot list (EncodeLotList) another
// of them gives too, in their order: files of one name from different
// folders, which a lot list cannot tell apart (opened, it finds one file of
// that name for all their lines).
std::vector<std::string> FilesOfSharedNames(std::span<const std::string> paths);

// Whether a lot list gives back the file name `name` as it is: its line (the
// name in code page 949) read again names that very file, so the name holds
// only characters of the code page, no line end, no "/" or "\\" and no
// blanks at either end.
bool LotListKeepsName(std::string_view name);

// The paths among `paths` whose file exists and whose name a lot list would
// not give back (LotListKeepsName), in their order.
std::vector<std::string> FilesALotCannotName(std::span<const std::string> paths);

// Replaces (or creates) the lot file with the list of `paths`; the old file
// stays as it was when the new one cannot be written. False on failure. The
// caller has refused names the list cannot keep (FilesALotCannotName).
bool WriteLotList(const std::string& lotPath, std::span<const std::string> paths);

// Appends the file name of `dataFile` as one line to the lot file (created
// when missing). False on failure.
bool AppendLotLine(const std::string& lotPath, std::string_view dataFile);

// The lines of a lot file as UTF-8 (CR LF, LF or CR end a line; a last line
// without an end counts). Nothing when the file cannot be read.
std::optional<std::vector<std::string>> ReadLotList(const std::string& lotPath);

// The file name a lot line names: the part after its last "/" or "\",
// without surrounding blanks.
std::string LotLineFileName(std::string_view line);

// Where the data file of a lot line is: the file of that name in the lot
// file's folder, else in `dataFolder`; "" when neither holds a file of that
// name (or the line names none).
std::string ResolveLotLine(std::string_view line, std::string_view lotFolder, std::string_view dataFolder);

}  // namespace qirel
