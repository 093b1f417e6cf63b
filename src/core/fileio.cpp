#include "core/fileio.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <set>
#include <signal.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace qirel {

namespace {

// Why the last file operation failed, read after a call that returned false,
// as errno is. Kept per thread for the same reason as errno: the reason
// belongs to the thread whose call failed, and the writers take no object to
// keep it in.
struct FileOpState {
    int lastError = 0;
    fs::path lastErrorPath;  // the file the last failure concerned
    fs::path currentPath;    // the file of the operation under way
};
thread_local FileOpState tFileOp;
// A switch for tests (AllowUnnamedTemporaryFiles), which run the named
// temporary file on systems that have unnamed ones; the program never changes
// it. Global because the writers take no object to carry it.
bool gAllowUnnamed = true;

// Records why the operation under way failed and returns false.
bool Fail(int err) {
    tFileOp.lastError = err != 0 ? err : EIO;
    tFileOp.lastErrorPath = tFileOp.currentPath;
    return false;
}

bool FailWithErrno() { return Fail(errno); }

bool WriteAll(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// A file descriptor closed on every path.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    // Closes now: false (errno set) when the close reports an error, which
    // for some file systems is the first word of a failed write.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// The notes of the folders that hold named temporary files
// (NoteTemporaryFoldersIn). Process-wide, as the temporary names are: the
// writers take no object to carry them; the lock keeps writers on several
// threads apart.
struct TemporaryNotes {
    std::mutex lock;
    fs::path file;        // empty: nothing is noted
    fs::path fileFolder;  // its folder, never noted
    std::set<fs::path> noted;
};
TemporaryNotes& Notes() {
    static TemporaryNotes notes;
    return notes;
}

// The notes' bytes: each folder followed by a zero byte (a path holds none).
std::string NotesBytes(const std::set<fs::path>& folders) {
    std::string out;
    for (const fs::path& f : folders) {
        out += f.native();
        out += '\0';
    }
    return out;
}

// Appends one note and hands it to the disk. Touches neither errno nor the
// reason of the write under way.
bool AppendNote(const fs::path& file, const fs::path& folder) {
    const int savedErrno = errno;
    const std::string entry = folder.native() + '\0';
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK,
                          0666);
    bool ok = false;
    if (fd >= 0) {
        struct stat st {};
        ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
             WriteAll(fd, reinterpret_cast<const std::uint8_t*>(entry.data()), entry.size()) && ::fdatasync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
    }
    errno = savedErrno;
    return ok;
}

// A named temporary file is about to be made in `folder`: the folder is
// noted first, once.
void NoteTemporaryFolder(const fs::path& folder) {
    TemporaryNotes& n = Notes();
    const std::lock_guard<std::mutex> hold(n.lock);
    if (n.file.empty()) return;
    const fs::path noted = NotedFolderForm(folder);
    if (noted == n.fileFolder || n.noted.count(noted)) return;
    if (AppendNote(n.file, noted)) n.noted.insert(noted);
}

// Temporary names: "." + the target's name (shortened) + "~" + process id +
// "-" + 16 hex digits + ".tmp". The process id lets the start-up sweep tell
// a killed write's file from one still being written.
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kTempNameStemMax = 120;

// The file a write to `path` goes to: the end of its chain of symbolic links.
// A link whose chain ends at no file is refused (EEXIST, as an exclusive
// create refuses any link): a new file is only ever made under the name the
// caller gave, never somewhere a link points to.
bool ResolveTarget(const fs::path& path, fs::path& target) {
    fs::path p = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) {
            if (errno != ENOENT) return FailWithErrno();
            if (hops > 0) return Fail(EEXIST);
            break;  // a new file (a missing folder shows when the file is made)
        }
        if (!S_ISLNK(st.st_mode)) break;
        if (hops >= 40) return Fail(ELOOP);
        std::error_code ec;
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) return Fail(ec.value());
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    target = p;
    return true;
}

fs::path FolderOf(const fs::path& file) {
    fs::path dir = file.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

// Flushes a folder's entries to disk. File systems that cannot sync a folder
// say so with EINVAL; that is no failure.
bool SyncFolder(const fs::path& dir) {
    Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder that may be written but not read cannot be synced by us.
    if (d.get() < 0) return errno == EACCES ? true : FailWithErrno();
    if (::fsync(d.get()) != 0 && errno != EINVAL && errno != EROFS) return FailWithErrno();
    return true;
}

// A temporary file being written beside its target: an unnamed one where the
// file system offers it, else one under a temporary name. Whatever happens,
// it is gone when this object ends unless it was published.
class TempFile {
public:
    TempFile(const fs::path& dir, const fs::path& target) : dir_(dir), target_(target) {}
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        fd_.Close();
        if (!named_.empty()) ::unlink(named_.c_str());
    }

    // Opens the file for writing with `mode` (less the umask), unnamed when
    // allowed and possible; false with the reason recorded.
    bool Open(mode_t mode, bool allowUnnamed) {
#ifdef O_TMPFILE
        // An unnamed file is given its name through /proc: without /proc a
        // named one is used from the start.
        // A fact of the system, looked at once per process.
        static const bool procNames = ::access("/proc/self/fd", X_OK) == 0;
        if (allowUnnamed && procNames) {
            fd_.Reset(::open(dir_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
            if (fd_.get() >= 0) return true;
            // Only a file system without unnamed files goes on to a named one.
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return FailWithErrno();
        }
#endif
        NoteTemporaryFolder(dir_);
        for (int attempt = 0; attempt < 8; ++attempt) {
            const fs::path p = TemporaryPathFor(dir_, target_);
            fd_.Reset(::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
            if (fd_.get() >= 0) {
                named_ = p;
                return true;
            }
            if (errno != EEXIST) return FailWithErrno();
        }
        return Fail(EEXIST);
    }

    // Appends bytes; with `startFlush`, the disk is asked to start writing
    // them out once a few megabytes have come since it was last asked (a
    // hint: the flush of Finish is what makes them durable).
    bool Write(std::span<const std::uint8_t> data, bool startFlush = false) {
        if (!WriteAll(fd_.get(), data.data(), data.size())) return FailWithErrno();
        written_ += data.size();
#ifdef SYNC_FILE_RANGE_WRITE
        constexpr std::uint64_t kFlushStep = std::uint64_t{4} << 20;
        if (startFlush && written_ - flushed_ >= kFlushStep) {
            ::sync_file_range(fd_.get(), static_cast<off_t>(flushed_), static_cast<off_t>(written_ - flushed_),
                              SYNC_FILE_RANGE_WRITE);
            flushed_ = written_;
        }
#endif
        return true;
    }

    // Gives the file `mode` when asked to, and flushes it when told to.
    bool Finish(std::optional<mode_t> mode, bool toDisk = true) {
        if (mode && ::fchmod(fd_.get(), *mode) != 0) return FailWithErrno();
        if (toDisk && ::fsync(fd_.get()) != 0) return FailWithErrno();
        return true;
    }

    // Puts the file in place of the target (renamed over it), or, with
    // `exclusive`, under the target's name only while no such name exists.
    bool Publish(bool exclusive) {
        if (named_.empty()) {
            // An unnamed file gets its name through /proc: straight the
            // target's name when that must be new (a link never replaces),
            // else a temporary name that is then renamed over the target.
            if (!exclusive) NoteTemporaryFolder(dir_);
            const fs::path linkName = exclusive ? target_ : TemporaryPathFor(dir_, target_);
            char proc[64];
            std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd_.get());
            if (::linkat(AT_FDCWD, proc, AT_FDCWD, linkName.c_str(), AT_SYMLINK_FOLLOW) != 0) return FailWithErrno();
            if (exclusive) return fd_.Close() ? true : FailWithErrno();
            named_ = linkName;
        }
        if (!fd_.Close()) return FailWithErrno();
        if (exclusive) {
            // The temporary name goes with this object.
            if (::link(named_.c_str(), target_.c_str()) == 0) return true;
            if (errno == EEXIST) return FailWithErrno();
            // A file system without hard links: the name is taken by a
            // rename while it is still free.
            struct stat st {};
            if (::lstat(target_.c_str(), &st) == 0) return Fail(EEXIST);
        }
        if (std::rename(named_.c_str(), target_.c_str()) != 0) return FailWithErrno();
        named_.clear();
        return true;
    }

private:
    fs::path dir_;
    fs::path target_;
    Fd fd_;
    fs::path named_;  // the temporary name, while there is one
    std::uint64_t written_ = 0;
    std::uint64_t flushed_ = 0;  // the bytes the disk was asked to write out
};

}  // namespace

fs::path TemporaryPathFor(const fs::path& dir, const fs::path& target) {
    // Only a source of unlikely names, read by nothing else: one per thread
    // spares a lock.
    thread_local std::mt19937_64 rng{std::random_device{}()};
    std::string stem = target.filename().string();
    if (stem.size() > kTempNameStemMax) {
        // Shortened at a character boundary of the UTF-8 name.
        std::size_t cut = kTempNameStemMax;
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
        stem.resize(cut);
    }
    char hex[17];
    const auto r = std::to_chars(hex, hex + 16, rng(), 16);
    const std::string random(hex, r.ptr);
    return dir / ("." + stem + "~" + std::to_string(::getpid()) + "-" + std::string(16 - random.size(), '0') +
                  random + std::string(kTempSuffix));
}

fs::path NotedFolderForm(const fs::path& folder) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(folder, ec);
    return (ec ? folder : absolute).lexically_normal();
}

std::optional<Bytes> ReadWholeFile(const fs::path& path) {
    tFileOp.currentPath = path;
    // Opened without blocking (a pipe or a terminal would wait for its other
    // end), then refused unless it is a regular file.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        FailWithErrno();
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        FailWithErrno();
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        Fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        return std::nullopt;
    }
    Bytes out;
    if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            FailWithErrno();
            return std::nullopt;
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}

struct AtomicFileWriter::State {
    State(const fs::path& asked, const fs::path& target, bool exclusive)
        : asked(asked), target(target), dir(FolderOf(target)), exclusive(exclusive), tmp(dir, target) {}
    fs::path asked;   // the path the caller named (failures are reported for it)
    fs::path target;  // the file written: the end of the path's links
    fs::path dir;
    bool exclusive;   // only under a name that does not exist yet
    std::optional<mode_t> keepMode;
    TempFile tmp;
    bool failed = false;
    bool done = false;
    bool flushEarly = false;

    bool Fail() {
        failed = true;
        return false;
    }
};

AtomicFileWriter::AtomicFileWriter(const fs::path& path, NewFileAccess access, AtLink atLink)
    : AtomicFileWriter(path, false, access, atLink) {}

AtomicFileWriter::AtomicFileWriter(const fs::path& path, bool exclusive, NewFileAccess access, AtLink atLink) {
    tFileOp.currentPath = path;
    fs::path target = path;
    const bool replaceLink = atLink == AtLink::ReplaceLink;
    const bool resolved = exclusive || replaceLink || ResolveTarget(path, target);
    state_ = std::make_unique<State>(path, target, exclusive);
    if (!resolved) {
        state_->Fail();
        return;
    }
    if (!exclusive) {
        // A replaced file keeps its permissions; a link replaced is no file
        // replaced.
        struct stat st {};
        if ((replaceLink ? ::lstat(target.c_str(), &st) : ::stat(target.c_str(), &st)) == 0) {
            if (!S_ISLNK(st.st_mode)) state_->keepMode = st.st_mode & 07777;
        } else if (errno != ENOENT) {
            FailWithErrno();
            state_->Fail();
            return;
        }
    }
    const mode_t newMode = access == NewFileAccess::OwnerOnly ? 0600 : 0666;
    if (!state_->tmp.Open(newMode, gAllowUnnamed)) state_->Fail();
}

AtomicFileWriter::~AtomicFileWriter() = default;

bool AtomicFileWriter::ok() const { return !state_->failed && !state_->done; }

bool AtomicFileWriter::Write(std::span<const std::uint8_t> data) {
    if (!ok()) return false;
    tFileOp.currentPath = state_->asked;
    return state_->tmp.Write(data, state_->flushEarly) ? true : state_->Fail();
}

void AtomicFileWriter::FlushAsWritten() { state_->flushEarly = true; }

bool AtomicFileWriter::Write(std::string_view data) {
    return Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

bool AtomicFileWriter::Commit(FileFlush flush) {
    if (!ok()) return false;
    tFileOp.currentPath = state_->asked;
    state_->done = true;
    const bool toDisk = flush == FileFlush::ToDisk;
    if (!state_->tmp.Finish(state_->keepMode, toDisk) || !state_->tmp.Publish(state_->exclusive))
        return state_->Fail();
    return !toDisk || SyncFolder(state_->dir) ? true : state_->Fail();
}

bool WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> data, NewFileAccess access) {
    AtomicFileWriter file(path, access);
    return file.Write(data) && file.Commit();
}

bool WriteFileAtomic(const fs::path& path, std::string_view data, NewFileAccess access) {
    return WriteFileAtomic(
        path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), access);
}

bool CreateNewFile(const fs::path& path, std::string_view data) {
    AtomicFileWriter file(path, true, NewFileAccess::Shared, AtLink::WriteThrough);
    return file.Write(data) && file.Commit();
}

bool WriteInPlace(const fs::path& path, std::uint64_t offset, std::span<const std::uint8_t> data,
                  std::uint64_t minLength) {
    tFileOp.currentPath = path;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return FailWithErrno();
    struct stat st {};
    int err = 0;
    if (::fstat(fd, &st) != 0) {
        err = errno;
    } else if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) < minLength) {
        err = EINVAL;
    } else {
        ssize_t n;
        do {
            n = ::pwrite(fd, data.data(), data.size(), static_cast<off_t>(offset));
        } while (n < 0 && errno == EINTR);
        if (n < 0) err = errno;
        else if (n != static_cast<ssize_t>(data.size())) err = ENOSPC;
    }
    if (::close(fd) != 0 && err == 0) err = errno;
    return err == 0 ? true : Fail(err);
}

bool AppendToFile(const fs::path& path, std::string_view data) {
    tFileOp.currentPath = path;
    // Never through a symbolic link (ELOOP) and never onto anything but a
    // regular file; opening a pipe does not wait for a reader.
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK,
                 0666));
    if (fd.get() < 0) return FailWithErrno();
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return FailWithErrno();
    if (!S_ISREG(st.st_mode)) return Fail(EINVAL);
    if (!WriteAll(fd.get(), reinterpret_cast<const std::uint8_t*>(data.data()), data.size())) return FailWithErrno();
    return fd.Close() ? true : FailWithErrno();
}

void AllowUnnamedTemporaryFiles(bool allowed) { gAllowUnnamed = allowed; }

int LastFileErrorCode() { return tFileOp.lastError; }

std::string LastFileError() {
    return tFileOp.lastError != 0 ? std::generic_category().message(tFileOp.lastError) : std::string();
}

std::string LastFileError(const fs::path& path) {
    if (tFileOp.lastError == 0 || path.empty()) return {};
    const fs::path failed = tFileOp.lastErrorPath.lexically_normal();
    const fs::path asked = path.lexically_normal();
    if (failed != asked && failed.parent_path() != asked) return {};
    return LastFileError();
}

FailedWrite FailedWriteOf(std::string_view file) { return {std::string(file), LastFileError(Utf8Path(file))}; }

FailedWrite FailedWriteOf(std::string_view file, int error) {
    return {std::string(file), std::generic_category().message(error)};
}

std::string FolderCreateError(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    const int error = errno;
    // A file system without unnamed files says nothing about the folder.
    if (error == EOPNOTSUPP || error == EISDIR) return {};
    return std::generic_category().message(error);
}


namespace {

// The process id in a temporary name, or 0 when the name is not one.
pid_t TemporaryNameOwner(std::string_view name) {
    if (name.size() < 1 + 1 + 1 + 1 + 16 + kTempSuffix.size() || name.front() != '.') return 0;
    if (name.substr(name.size() - kTempSuffix.size()) != kTempSuffix) return 0;
    name.remove_suffix(kTempSuffix.size());
    const std::string_view hex = name.substr(name.size() - 16);
    for (char c : hex)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return 0;
    name.remove_suffix(16);
    if (name.back() != '-') return 0;
    name.remove_suffix(1);
    const std::size_t tilde = name.rfind('~');
    if (tilde == std::string_view::npos || tilde == 0) return 0;
    const std::string_view digits = name.substr(tilde + 1);
    pid_t pid = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (r.ec != std::errc{} || r.ptr != digits.data() + digits.size() || pid <= 0) return 0;
    return pid;
}

}  // namespace

bool ProcessRuns(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH); }

bool IsTemporaryFileName(std::string_view name) { return TemporaryNameOwner(name) != 0; }

bool IsTemporaryFileOfEndedWrite(std::string_view name) {
    const pid_t owner = TemporaryNameOwner(name);
    if (owner == 0 || owner == ::getpid()) return false;
    return !ProcessRuns(owner);
}

int SweepTemporaryFiles(const fs::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t owner = TemporaryNameOwner(name);
        if (owner == 0 || owner == ::getpid()) continue;
        // A writer still running keeps its file.
        if (ProcessRuns(owner)) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

void NoteTemporaryFoldersIn(const fs::path& notesFile) {
    std::set<fs::path> already;
    if (!notesFile.empty())
        for (const fs::path& f : NotedTemporaryFolders(notesFile)) already.insert(f);
    TemporaryNotes& n = Notes();
    const std::lock_guard<std::mutex> hold(n.lock);
    n.file = notesFile.empty() ? fs::path() : NotedFolderForm(notesFile);
    n.fileFolder = n.file.parent_path();
    n.noted = std::move(already);
}

std::vector<fs::path> NotedTemporaryFolders(const fs::path& notesFile) {
    std::vector<fs::path> out;
    const std::optional<Bytes> bytes = ReadWholeFile(notesFile);
    if (!bytes) return out;
    std::set<fs::path> seen;
    std::string entry;
    for (const std::uint8_t b : *bytes) {
        if (b != 0) {
            entry += static_cast<char>(b);
            continue;
        }
        // Only absolute folders were noted; anything else is no note.
        const fs::path folder(entry);
        if (folder.is_absolute() && seen.insert(folder).second) out.push_back(folder);
        entry.clear();
    }
    // An entry without its zero byte was cut short: no note.
    return out;
}

bool WriteTemporaryFolderNotes(const fs::path& notesFile, const std::vector<fs::path>& folders) {
    std::set<fs::path> all;
    for (const fs::path& f : folders) all.insert(NotedFolderForm(f));
    {
        TemporaryNotes& n = Notes();
        const std::lock_guard<std::mutex> hold(n.lock);
        if (!n.file.empty() && n.file == NotedFolderForm(notesFile)) all.insert(n.noted.begin(), n.noted.end());
    }
    if (all.empty()) {
        tFileOp.currentPath = notesFile;
        if (::unlink(notesFile.c_str()) == 0 || errno == ENOENT) return true;
        return FailWithErrno();
    }
    return WriteFileAtomic(notesFile, NotesBytes(all));
}

InPlaceFile::InPlaceFile(const fs::path& path) : path_(path) {
    tFileOp.currentPath = path_;
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd_ < 0) FailWithErrno();
}

InPlaceFile::~InPlaceFile() { Close(); }

bool InPlaceFile::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) {
    tFileOp.currentPath = path_;
    if (fd_ < 0) return Fail(EBADF);
    const std::uint8_t* p = data.data();
    std::size_t n = data.size();
    auto at = static_cast<off_t>(offset);
    while (n > 0) {
        const ssize_t w = ::pwrite(fd_, p, n, at);
        if (w < 0) {
            if (errno == EINTR) continue;
            return FailWithErrno();
        }
        if (w == 0) return Fail(ENOSPC);
        p += w;
        at += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool InPlaceFile::Truncate(std::uint64_t length) {
    tFileOp.currentPath = path_;
    if (fd_ < 0) return Fail(EBADF);
    return ::ftruncate(fd_, static_cast<off_t>(length)) == 0 ? true : FailWithErrno();
}

bool InPlaceFile::Close() {
    if (fd_ < 0) return true;
    tFileOp.currentPath = path_;
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0 ? true : FailWithErrno();
}

}  // namespace qirel
