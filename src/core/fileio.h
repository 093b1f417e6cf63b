// Whole-file reading and crash-safe replacement of files.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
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

// ---- Temporary names ----
//
// A write that makes its temporary file under a name (on file systems without
// unnamed files, and for the moment before the rename that puts a file in
// place) names it "." + the target's name + "~" + host + "~" + process id +
// "-" + 16 hex digits + ".tmp": hidden, and telling which computer and which
// process made it, so that a folder shared between computers never mixes up
// one computer's writes with another's.

// The process id alone does not name a writer beyond doubt: a later process
// may have the same number (process 1 of every run in a container). A name
// therefore also carries its process's start stamp after the id, "pid" +
// "." + stamp: the start of the process in the system's clock ticks since
// the boot (/proc/<pid>/stat) + "b" + the first 8 hex digits of the boot's
// id. A name of this process's id with another stamp (or none) is an
// earlier process's, which has ended; one of another running process's id
// with another stamp, too. Names without a stamp (of an earlier version, or
// of a system that tells no start) are judged by the id alone.
//
// The start stamp of process `pid` ("b" and the boot's digits even when the
// start cannot be read: never); empty when the system does not tell.
std::string ProcessStartStamp(pid_t pid);

// A new name in `dir` for the temporary file of a write that becomes `target`.
fs::path TemporaryPathFor(const fs::path& dir, const fs::path& target);
// This computer as temporary names carry it: its host name with anything
// but letters, digits, '.', '-' and '_' made '_', at most 64 characters.
std::string TemporaryNameHost();
// Who made a temporary file of that name; nothing when the name is no
// temporary name of this program.
struct TemporaryNameMaker {
    std::string host;
    pid_t pid = 0;
    std::string start;  // the process's start stamp; empty: the name has none
};
std::optional<TemporaryNameMaker> TemporaryNameMakerOf(std::string_view name);
// Whether a file name is one of the temporary names above.
bool IsTemporaryFileName(std::string_view name);
// Whether a file name is a temporary name of a write of this computer whose
// process no longer runs (a write killed before it finished; this process's
// own are not).
bool IsTemporaryFileOfEndedWrite(std::string_view name);

// ---- Notes of the temporary files ----
//
// Before a write makes a temporary file under a name, the file's whole path
// is noted in the notes file (one file of the program's own folder) and
// handed to the disk, so that a write killed then leaves nothing that the
// next start does not know of; the next start removes what the notes name
// and nothing else (SweepNotedTemporaryFiles). The notes are the paths, each
// followed by a zero byte (a path holds none). A note is appended, never
// through a symbolic link; every so often, and where the file cannot take an
// append (a link, a file larger than notes ever grow), the notes are
// replaced whole with the writes still under way, through a scratch file
// beside them and a rename that never follows a link.

// The most the notes ever hold: larger notes are none of this program's.
inline constexpr std::uint64_t kTemporaryNotesMaxBytes = std::uint64_t{1} << 20;

// Told when a note could not be written, before the write it announces goes
// on (without its note): the notes file and the system's reason. Called on
// the thread of that write.
using NoteFailureTold = std::function<void(const FailedWrite&)>;
// From now on every named temporary file is noted in `notesFile` (see
// above), and `told` hears of each note that cannot be written (once, until
// a note can be written again). An empty path (the default) notes nothing;
// the notes then keep only what was still noted and running (an end with a
// write under way keeps its note), or go when nothing is.
void NoteTemporaryFilesIn(const fs::path& notesFile, NoteFailureTold told = {});
// The form in which a file is noted: its folder without symbolic links, "."
// or "..", and its name.
fs::path NotedFormOf(const fs::path& file);
// What the notes name, as they name it (none when the file cannot be read or
// is larger than kTemporaryNotesMaxBytes).
std::vector<std::string> NotedTemporaryFiles(const fs::path& notesFile);

// A note the start does not follow, and why.
struct RefusedNote {
    std::string notes;   // the notes file
    std::string entry;   // what the note names; empty: the notes file itself
    std::string reason;
    bool operator==(const RefusedNote&) const = default;
};

// A noted temporary file of an ended write of this computer, still a regular
// file of that name in its folder (reached without a symbolic link); `dir`
// is its folder, open, for the steps that follow.
struct EndedTemporary {
    fs::path file;
    int dir = -1;  // owned by the caller of the visit
};

// What the notes of `notesFile` name, looked at one by one: each temporary
// file of an ended write of this computer is handed to `visit`, which
// returns true to remove it (false: it stays noted, for a later step). A
// note of a write still running (or of this process) or of another computer
// stays noted; one whose file is gone is dropped; anything else is refused
// with its reason and dropped (a name that is no temporary name, a path with
// "." or "..", a folder reached through a symbolic link, something that is
// not a regular file). Notes larger than kTemporaryNotesMaxBytes are not
// read: refused whole and left as they are. The notes are then replaced by
// what stays (and what this process notes meanwhile). Never throws.
struct NotesSweep {
    std::vector<fs::path> removed;
    std::vector<FailedWrite> notRemoved;  // to be removed, but the system refused, and why
    std::vector<RefusedNote> refused;
};
NotesSweep SweepNotedTemporaryFiles(const fs::path& notesFile,
                                    const std::function<bool(const EndedTemporary&)>& visit = {});
// The temporary files of ended writes of this computer that the notes name,
// each handed to `visit` (nothing removed, no note changed).
void VisitNotedTemporaryFiles(const fs::path& notesFile, const std::function<void(const EndedTemporary&)>& visit);

// The whole file, or nothing when it cannot be read or holds more than
// `maxBytes` (EFBIG): only a regular file, never through a symbolic link
// (ELOOP), never waiting on a pipe.
std::optional<Bytes> ReadOwnFile(const fs::path& path, std::uint64_t maxBytes);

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
