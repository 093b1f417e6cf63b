// Whole-file reading and crash-safe replacement of files.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"

namespace qirel {

namespace fs = std::filesystem;

// The path a UTF-8 text names.
inline fs::path Utf8Path(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

// The whole file, or nothing when it cannot be read. Only a regular file is
// read: a pipe, a device or a folder is refused at once (EINVAL, EISDIR),
// never waited on.
std::optional<Bytes> ReadWholeFile(const fs::path& path);

// Who may read a file that a write makes new: everyone the umask lets (0666
// less the umask), or only its owner (0600, for a file that holds a
// password's stored form). A replaced file always keeps its permissions.
enum class NewFileAccess { Shared, OwnerOnly };

// Replaces (or creates) `path` with exactly `data`. The bytes go to a
// temporary file in the same folder (one without a name where the file system
// offers it), are flushed to disk and take the place of the old file in one
// rename; the folder is then flushed too, so that the new name survives a
// power cut. A replaced file keeps its permissions; a new one gets those of
// `access`. When `path` is a symbolic link to a file, that file is replaced
// and the link stays; a link to no file is refused (EEXIST), so that nothing
// is ever made where a link points. On failure no temporary file remains and
// false is returned with the reason in LastFileError(); the old file is left
// as it was, except when only the final sync of the folder failed (the new
// contents are then in place but may not survive a power cut).
bool WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> data,
                     NewFileAccess access = NewFileAccess::Shared);
bool WriteFileAtomic(const fs::path& path, std::string_view data, NewFileAccess access = NewFileAccess::Shared);

// What a write does where its path is a symbolic link: replace the file at the
// end of the link (the link stays), or replace the link itself by the new
// file, so that the file it pointed to stays as it was.
enum class AtLink { WriteThrough, ReplaceLink };

// Whether a file's bytes (and its folder) are flushed to disk when it is put
// in place.
enum class FileFlush { ToDisk, None };

// A file written piece by piece and put in place whole, as WriteFileAtomic
// puts its bytes: the pieces go to a temporary file beside the target (the
// end of `path`'s links, which must end at a file when `path` is a link; with
// AtLink::ReplaceLink `path` itself, link or not); Commit flushes it, renames
// it over the target and
// syncs the folder. Until Commit succeeds the target stays as it was, and a
// writer given up (destroyed before Commit, or after a failed step) leaves
// no file behind. A failure's reason is in LastFileError().
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const fs::path& path, NewFileAccess access = NewFileAccess::Shared,
                              AtLink atLink = AtLink::WriteThrough);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once any step failed (the temporary file could not be made or
    // written) and after Commit.
    bool ok() const;
    // Appends bytes; false (and the writer given up) on failure.
    bool Write(std::string_view data);
    bool Write(std::span<const std::uint8_t> data);
    // From now on each piece written is handed to the disk at once, while
    // the next is being made, so that the flush of Commit has little left to
    // wait for: for a long file written in large pieces and flushed at the end.
    void FlushAsWritten();
    // Flushes (unless told not to: for a file that is deleted again at once),
    // closes and puts the file in place of the target; false when any step
    // failed, the target then being unchanged (see WriteFileAtomic for a
    // failed sync of the folder).
    bool Commit(FileFlush flush = FileFlush::ToDisk);

private:
    struct State;
    AtomicFileWriter(const fs::path& path, bool exclusive, NewFileAccess access, AtLink atLink);
    friend bool CreateNewFile(const fs::path& path, std::string_view data);
    std::unique_ptr<State> state_;
};

// Writes `data` as the new file `path`, all of it or nothing, as
// WriteFileAtomic does; but an existing file (or link) of that name is never
// replaced: false with LastFileErrorCode() == EEXIST.
bool CreateNewFile(const fs::path& path, std::string_view data);

// Writes `data` into an existing regular file at byte `offset`, in one
// positioned write: nothing is created, truncated or moved, and every other
// byte keeps its value. A file shorter than `minLength` is not written. False
// when the file cannot be opened or written, or the write falls short.
bool WriteInPlace(const fs::path& path, std::uint64_t offset, std::span<const std::uint8_t> data,
                  std::uint64_t minLength);

// Appends bytes to a regular file (creating it); false on any failure. A
// symbolic link in the file's place is not followed (ELOOP), and anything but
// a regular file (a pipe, a device) is refused (EINVAL) without waiting.
bool AppendToFile(const fs::path& path, std::string_view data);

// Why the last failed call above failed in this thread: the system's error
// number and its text ("No space left on device", "Permission denied").
int LastFileErrorCode();
std::string LastFileError();
// The same text, but only when that failure concerned `path` (the file
// itself, or a file in the folder `path`); else empty, so that a message
// about one file never gives the reason another file failed for.
std::string LastFileError(const fs::path& path);

// A file that could not be written, with the reason taken when it failed:
// a writer that goes on to other files keeps each failure's own reason, which
// LastFileError() gives only until the next file operation.
struct FailedWrite {
    std::string file;    // as the writer named it (UTF-8)
    std::string reason;  // the system's words; empty when not known
    bool operator==(const FailedWrite&) const = default;
};
// The failure just met on `file`: its name and LastFileError(file).
FailedWrite FailedWriteOf(std::string_view file);
// The same with the reason of the system's error number `error`.
FailedWrite FailedWriteOf(std::string_view file, int error);

// Why no file can be made in `folder`, in the system's words ("Read-only
// file system", "Permission denied", "No such file or directory"): found by
// making an unnamed file there, which leaves nothing behind. Empty when a
// file can be made, or when the folder's file system cannot tell this way.
std::string FolderCreateError(const fs::path& folder);

// Whether the process `pid` runs on this machine. Only "no such process"
// counts as not running: a process of another user (which may not be sent
// signals) runs. No process has a number of 0 or less.
bool ProcessRuns(pid_t pid);

// Removes the temporary files that writes of this program left in `folder`
// when they were killed before finishing (only those of processes no longer
// running; nothing else is touched). Returns how many were removed.
int SweepTemporaryFiles(const fs::path& folder);

// Whether a file name is one of the temporary names WriteFileAtomic uses.
bool IsTemporaryFileName(std::string_view name);

// The folders in which writes make named temporary files are noted in
// `notesFile` (one file of the program's own folder): before a write makes
// its first such file in a folder (a temporary under its own name, on file
// systems without unnamed files, and for the moment before the rename that
// puts a file in place), the folder is appended to the notes and flushed, so
// that a write killed then leaves nothing that the next start does not know
// of. Each folder is noted once per process; the folder of `notesFile`
// itself is not (the start-up sweeps it anyway). An empty path (the default)
// notes nothing. A note that cannot be written does not hold the write up.
void NoteTemporaryFoldersIn(const fs::path& notesFile);
// A new name in `dir` for the temporary file of a write that becomes
// `target`: hidden, with this process's number and a random part, the form
// the start-up's sweep of killed writes knows.
fs::path TemporaryPathFor(const fs::path& dir, const fs::path& target);
// A folder as the notes name it: absolute, without "." or "..".
fs::path NotedFolderForm(const fs::path& folder);
// The folders `notesFile` names (none when it cannot be read).
std::vector<fs::path> NotedTemporaryFolders(const fs::path& notesFile);
// Replaces the notes of `notesFile` with `folders` (no folder: the file
// goes). When this process notes into that file, the folders it has noted
// stay noted too. False when the file could not be written.
bool WriteTemporaryFolderNotes(const fs::path& notesFile, const std::vector<fs::path>& folders);

// Whether a file name is a temporary name of a write whose process no longer
// runs (a write killed before it finished; this process's own are not).
bool IsTemporaryFileOfEndedWrite(std::string_view name);

// A file of the program's own that grows while it is written, each piece at
// its own offset (a recording's journal): created new or emptied, never
// through a symbolic link, and not replaced through a temporary file. A
// failure's reason is in LastFileError(path).
class InPlaceFile {
public:
    explicit InPlaceFile(const fs::path& path);
    ~InPlaceFile();
    InPlaceFile(const InPlaceFile&) = delete;
    InPlaceFile& operator=(const InPlaceFile&) = delete;

    // False when the file could not be made.
    bool ok() const { return fd_ >= 0; }
    // Writes all of `data` at `offset`.
    bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data);
    // Cuts the file to `length` bytes.
    bool Truncate(std::uint64_t length);
    // Closes the file; false when the close reports an error.
    bool Close();

private:
    fs::path path_;
    int fd_ = -1;
};

// For tests: false makes every write go through a named temporary file, as
// on file systems without unnamed files. True by default.
void AllowUnnamedTemporaryFiles(bool allowed);

}  // namespace qirel
