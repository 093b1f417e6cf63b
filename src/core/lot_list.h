// The lot list (".lot"): the file names of the data files of one lot, one a
// line, in code page 949 with CR LF, nothing else. A data file in the lot
// file's own folder is named by its file name. A lot saved away from its
// data files names each by its path relative to the lot's folder
// ("../run 2/a b.dat"), or by its whole path where no relative one reads
// back to it: a line of this system's paths ("/" between folders, no "\")
// names that file and no other. In any other line (a bare name, or a path of
// another system as "C:\Data\a.dat") only the file name counts.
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

// The line (UTF-8) of a lot list in the folder `lotFolder` for the data file
// `path`: "" when the file no longer exists; its file name when it lies in
// the lot's folder; else its path relative to that folder, or its whole path
// where the relative one would not read back to it. Nothing when no line
// reads back (ResolveLotLine) to that very file: a name or folder holding a
// character code page 949 lacks, a line end, a "\", blanks at either end.
std::optional<std::string> LotLineFor(const std::string& path, std::string_view lotFolder);

// The paths among `paths` whose file exists and that no line of a lot list
// in `lotFolder` can name (LotLineFor), in their order.
std::vector<std::string> FilesALotCannotNameIn(std::span<const std::string> paths, std::string_view lotFolder);

// Replaces (or creates) the lot file with the lines of `paths` (LotLineFor
// in the lot file's folder); the old file stays as it was when the new one
// cannot be written. False on failure. The caller has refused the files the
// list cannot name (FilesALotCannotNameIn).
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

// Whether a lot line is a path of this system: it holds a "/" and no "\",
// and starts with no drive letter.
bool IsLotPathLine(std::string_view line);

// Where the data file of a lot line is. A path line (IsLotPathLine): that
// file (a relative path from the lot file's folder), "" when it is not
// there; never a file of the same name elsewhere. Any other line: the file
// of its name in the lot file's folder, else in `dataFolder`; "" when
// neither holds a file of that name (or the line names none).
std::string ResolveLotLine(std::string_view line, std::string_view lotFolder, std::string_view dataFolder);

// The file a lot line names where it was looked for first, for telling
// that it is not found: the path of a path line, else the name in the lot
// file's folder.
std::string LotLineNamedPath(std::string_view line, std::string_view lotFolder);

}  // namespace qirel
