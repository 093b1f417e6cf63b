#include "core/fileio.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <limits>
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

// Temporary names: "." + the target's name (shortened) + "~" + host + "~" +
// process id + "-" + 16 hex digits + ".tmp". The host and the process id let
// the start-up's sweep tell a killed write's file from one still being
// written, here or on another computer sharing the folder.
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kTempNameStemMax = 120;
constexpr std::size_t kTempHostMax = 64;

// A host name as temporary names carry it (see TemporaryNameHost).
std::string NameHost(std::string_view host) {
    std::string out;
    for (const char c : host.substr(0, kTempHostMax)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        out += plain ? c : '_';
    }
    return out.empty() ? std::string("_") : out;
}

// ---- The notes of named temporary files (NoteTemporaryFilesIn) ----

// Notes appended between two replacements of the notes file: after that many
// the notes are replaced by the writes still under way, so that they stay
// small however long the program runs.
constexpr int kAppendsBeforeReplace = 64;

// The bytes of `entries`: each followed by a zero byte.
template <class Entries>
std::string NotesBytes(const Entries& entries) {
    std::string out;
    for (const auto& e : entries) {
        const std::string text = fs::path(e).native();
        out += text;
        out += '\0';
    }
    return out;
}

// The entries of notes' bytes; an entry without its zero byte was cut short
// and is none.
std::vector<std::string> NotesEntries(const Bytes& bytes) {
    std::vector<std::string> out;
    std::string entry;
    for (const std::uint8_t b : bytes) {
        if (b != 0) {
            entry += static_cast<char>(b);
            continue;
        }
        out.push_back(std::move(entry));
        entry.clear();
    }
    return out;
}

// Flushes the folder of `file` (a new or renamed name in it).
bool SyncFolderOf(const fs::path& file) {
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0) return errno == EACCES;
    const bool ok = ::fsync(d) == 0 || errno == EINVAL || errno == EROFS;
    ::close(d);
    return ok;
}

// Writes all of `data` to `fd` and hands it to the disk; false with errno.
bool WriteAndSync(int fd, std::string_view data) {
    return WriteAll(fd, reinterpret_cast<const std::uint8_t*>(data.data()), data.size()) && ::fdatasync(fd) == 0;
}

// Opens `file` for writing with `flags` besides (made when missing, never
// through a link, never waiting on a pipe), refuses anything but a regular
// file of at most `maxBytes`, writes `data` and hands it to the disk. False
// with errno; `wasEmpty`: the file held nothing before.
bool WriteRegularAndSync(const fs::path& file, int flags, std::string_view data, std::uint64_t maxBytes,
                         bool& wasEmpty) {
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | flags, 0666);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        errno = EINVAL;
        ok = false;
    }
    if (ok && static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        errno = EFBIG;
        ok = false;
    }
    wasEmpty = st.st_size == 0;
    ok = ok && WriteAndSync(fd, data);
    const int err = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok && errno == 0) errno = err;
    return ok;
}

// Appends `entry` and its zero byte to the notes; never through a link, only
// to a regular file no larger than notes grow. False with errno.
bool AppendNoteEntry(const fs::path& file, const std::string& entry) {
    bool wasEmpty = false;
    if (!WriteRegularAndSync(file, O_APPEND, std::string_view(entry.c_str(), entry.size() + 1),
                             kTemporaryNotesMaxBytes, wasEmpty))
        return false;
    // A new file's name reaches the disk with its folder.
    return !wasEmpty || SyncFolderOf(file);
}

// The scratch file through which the notes are replaced: beside them, of a
// fixed name (only the one copy that holds the program folder writes there).
fs::path NotesScratch(const fs::path& file) { return fs::path(file.native() + ".new"); }

// Replaces the notes with `bytes` (none: the notes go) through the scratch
// file and a rename, which replaces a link in the notes' place rather than
// following it. False with errno.
bool ReplaceNotes(const fs::path& file, const std::string& bytes) {
    const fs::path scratch = NotesScratch(file);
    if (bytes.empty()) {
        struct stat st {};
        if (::lstat(scratch.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(scratch.c_str());
        if (::lstat(file.c_str(), &st) != 0) return errno == ENOENT;
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return false;
        }
        return ::unlink(file.c_str()) == 0 || errno == ENOENT;
    }
    bool wasEmpty = false;
    if (!WriteRegularAndSync(scratch, O_TRUNC, bytes, std::numeric_limits<std::uint64_t>::max(), wasEmpty) ||
        ::rename(scratch.c_str(), file.c_str()) != 0) {
        const int keep = errno;
        ::unlink(scratch.c_str());
        errno = keep;
        return false;
    }
    return SyncFolderOf(file);
}

// The notes of this process. Process-wide, as the temporary names are: the
// writers take no object to carry them; the lock keeps writers on several
// threads apart.
struct TemporaryNotes {
    std::mutex lock;
    fs::path file;                // empty: nothing is noted
    NoteFailureTold told;         // who hears of a note not written
    std::set<std::string> kept;   // noted before this run, and staying noted
    std::set<std::string> live;   // this run's writes still under way
    int appends = 0;              // since the notes were last replaced
    bool replaceNext = false;     // the file takes no append: replace it
    bool failing = false;         // the last note failed (told once)

    // The notes as they should stand, with `extra`.
    std::string Bytes(const std::string& extra = {}) const {
        std::set<std::string> all = kept;
        all.insert(live.begin(), live.end());
        if (!extra.empty()) all.insert(extra);
        return NotesBytes(all);
    }
};
TemporaryNotes& Notes() {
    // Owned by the process: every writer of every thread notes here (see above).
    static TemporaryNotes notes;
    return notes;
}

// A named temporary file `file` is about to be made: it is noted first, as
// the entry returned (empty: nothing is noted). Touches neither errno nor the
// reason of the write under way; a note that cannot be written is told, and
// the write goes on.
std::string NoteTemporaryFile(const fs::path& file) {
    const int savedErrno = errno;
    TemporaryNotes& n = Notes();
    NoteFailureTold told;
    FailedWrite failure;
    std::string entry;
    {
        const std::lock_guard<std::mutex> hold(n.lock);
        if (n.file.empty()) return {};
        entry = NotedFormOf(file).native();
        errno = 0;
        bool ok = false;
        if (!n.replaceNext && n.appends < kAppendsBeforeReplace) {
            ok = AppendNoteEntry(n.file, entry);
            if (ok) ++n.appends;
        }
        // A file that takes no append (a link, a folder's place taken by a
        // file too large) is replaced whole.
        if (!ok && ReplaceNotes(n.file, n.Bytes(entry))) {
            ok = true;
            n.appends = 0;
            n.replaceNext = false;
        }
        if (ok) {
            n.live.insert(entry);
            n.failing = false;
        } else if (!std::exchange(n.failing, true) && n.told) {
            told = n.told;
            failure = FailedWriteOf(n.file.string(), errno != 0 ? errno : EIO);
        }
    }
    if (told) told(failure);
    errno = savedErrno;
    return entry;
}

// The write of a noted file (its entry) is over: its file is renamed or removed.
void TemporaryFileDone(const std::string& entry) {
    if (entry.empty()) return;
    TemporaryNotes& n = Notes();
    const std::lock_guard<std::mutex> hold(n.lock);
    n.live.erase(entry);
}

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
        if (!named_.empty() && (::unlink(named_.c_str()) == 0 || errno == ENOENT)) TemporaryFileDone(noted_);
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
        for (int attempt = 0; attempt < 8; ++attempt) {
            // Noted before it exists: a kill at any moment leaves nothing
            // that the next start does not know of.
            const fs::path p = TemporaryPathFor(dir_, target_);
            const std::string noted = NoteTemporaryFile(p);
            fd_.Reset(::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
            if (fd_.get() >= 0) {
                named_ = p;
                noted_ = noted;
                return true;
            }
            const int error = errno;
            TemporaryFileDone(noted);
            if (error != EEXIST) return Fail(error);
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
            const fs::path linkName = exclusive ? target_ : TemporaryPathFor(dir_, target_);
            const std::string noted = exclusive ? std::string() : NoteTemporaryFile(linkName);
            char proc[64];
            std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd_.get());
            if (::linkat(AT_FDCWD, proc, AT_FDCWD, linkName.c_str(), AT_SYMLINK_FOLLOW) != 0) {
                const int error = errno;
                TemporaryFileDone(noted);
                return Fail(error);
            }
            noted_ = noted;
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
        TemporaryFileDone(noted_);
        named_.clear();
        return true;
    }

private:
    fs::path dir_;
    fs::path target_;
    Fd fd_;
    fs::path named_;  // the temporary name, while there is one
    std::string noted_;  // its note (empty: none)
    std::uint64_t written_ = 0;
    std::uint64_t flushed_ = 0;  // the bytes the disk was asked to write out
};

}  // namespace

namespace {

// A small file of the system's (under /proc), whole; empty when it cannot be
// read. Touches neither errno nor the reason of a write under way.
std::string SystemText(const std::string& path) {
    const int savedErrno = errno;
    std::string out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0) {
        char buf[1024];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0 || out.size() > 8192) break;
            out.append(buf, static_cast<std::size_t>(n));
        }
        ::close(fd);
    }
    errno = savedErrno;
    return out;
}

}  // namespace

std::string ProcessStartStamp(pid_t pid) {
    if (pid <= 0) return {};
    const std::string stat = SystemText("/proc/" + std::to_string(pid) + "/stat");
    // The fields after the name (which may hold anything, up to its last
    // ')'): the state is the 3rd field, the start the 22nd.
    const std::size_t name = stat.rfind(')');
    if (name == std::string::npos) return {};
    std::string_view rest = std::string_view(stat).substr(name + 1);
    std::string_view field;
    for (int i = 3; i <= 22; ++i) {
        const std::size_t begin = rest.find_first_not_of(' ');
        if (begin == std::string_view::npos) return {};
        rest.remove_prefix(begin);
        const std::size_t end = std::min(rest.find(' '), rest.size());
        field = rest.substr(0, end);
        rest.remove_prefix(end);
    }
    if (field.empty() || field.find_first_not_of("0123456789") != std::string_view::npos) return {};
    static const std::string boot = [] {
        const std::string id = SystemText("/proc/sys/kernel/random/boot_id");
        std::string hex;
        for (const char c : id) {
            if (hex.size() == 8) break;
            if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) hex += c;
        }
        return hex.size() == 8 ? hex : std::string();
    }();
    if (boot.empty()) return {};
    return std::string(field) + "b" + boot;
}

namespace {

// This process's stamp, read once (again in a child made by fork).
const std::string& OwnStartStamp() {
    struct Own {
        pid_t pid = 0;
        std::string stamp;
    };
    thread_local Own own;
    if (own.pid != ::getpid()) own = {::getpid(), ProcessStartStamp(::getpid())};
    return own.stamp;
}

// Whether the name's maker is this very process.
bool MadeByThisProcess(const TemporaryNameMaker& maker) {
    return maker.host == TemporaryNameHost() && maker.pid == ::getpid() &&
           (maker.start == OwnStartStamp() || (maker.start.empty() && OwnStartStamp().empty()));
}

// Whether the process that made a name of this computer still runs: this
// process, or a process of its id that started when the name says.
bool MakerRuns(const TemporaryNameMaker& maker) {
    if (maker.pid == ::getpid()) return MadeByThisProcess(maker);
    if (!ProcessRuns(maker.pid)) return false;
    if (maker.start.empty()) return true;
    const std::string now = ProcessStartStamp(maker.pid);
    // A start that cannot be read (another user's process): it may be the one.
    return now.empty() || now == maker.start;
}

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
    const std::string& stamp = OwnStartStamp();
    return dir / ("." + stem + "~" + TemporaryNameHost() + "~" + std::to_string(::getpid()) +
                  (stamp.empty() ? std::string() : "." + stamp) + "-" +
                  std::string(16 - random.size(), '0') + random + std::string(kTempSuffix));
}

std::string TemporaryNameHost() {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) return NameHost({});
    return NameHost(host);
}

fs::path NotedFormOf(const fs::path& file) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec).lexically_normal();
    const fs::path folder = (ec ? file : absolute).parent_path();
    // The folder as the system finds it, without links; where it cannot be
    // found (not yet made), as given.
    const fs::path real = fs::canonical(folder, ec);
    return (ec ? folder : real) / file.filename();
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


bool ProcessRuns(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH); }

std::optional<TemporaryNameMaker> TemporaryNameMakerOf(std::string_view name) {
    if (name.size() < 1 + 1 + 1 + 1 + 1 + 1 + 16 + kTempSuffix.size() || name.front() != '.') return std::nullopt;
    if (name.substr(name.size() - kTempSuffix.size()) != kTempSuffix) return std::nullopt;
    name.remove_suffix(kTempSuffix.size());
    const std::string_view hex = name.substr(name.size() - 16);
    for (char c : hex)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    name.remove_suffix(16);
    if (name.back() != '-') return std::nullopt;
    name.remove_suffix(1);
    const std::size_t pidAt = name.rfind('~');
    if (pidAt == std::string_view::npos || pidAt == 0) return std::nullopt;
    std::string_view digits = name.substr(pidAt + 1);
    TemporaryNameMaker maker;
    if (const std::size_t dot = digits.find('.'); dot != std::string_view::npos) {
        const std::string_view start = digits.substr(dot + 1);
        if (start.empty() || start.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz") != std::string_view::npos)
            return std::nullopt;
        maker.start = std::string(start);
        digits = digits.substr(0, dot);
    }
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), maker.pid);
    if (digits.empty() || r.ec != std::errc{} || r.ptr != digits.data() + digits.size() || maker.pid <= 0)
        return std::nullopt;
    name = name.substr(0, pidAt);
    const std::size_t hostAt = name.rfind('~');
    if (hostAt == std::string_view::npos || hostAt == 0) return std::nullopt;
    maker.host = std::string(name.substr(hostAt + 1));
    if (maker.host.empty() || maker.host.size() > kTempHostMax || NameHost(maker.host) != maker.host)
        return std::nullopt;
    return maker;
}

bool IsTemporaryFileName(std::string_view name) { return TemporaryNameMakerOf(name).has_value(); }

bool IsTemporaryFileOfEndedWrite(std::string_view name) {
    const std::optional<TemporaryNameMaker> maker = TemporaryNameMakerOf(name);
    if (!maker || maker->host != TemporaryNameHost()) return false;
    return !MakerRuns(*maker);
}

std::optional<Bytes> ReadOwnFile(const fs::path& path, std::uint64_t maxBytes) {
    tFileOp.currentPath = path;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
        FailWithErrno();
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        Fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        Fail(EFBIG);
        return std::nullopt;
    }
    Bytes out(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t have = 0;
    for (;;) {
        // A file that grows meanwhile is read no further than its bound.
        if (have == out.size()) {
            if (out.size() > maxBytes) {
                Fail(EFBIG);
                return std::nullopt;
            }
            out.resize(std::min<std::uint64_t>(maxBytes + 1, out.size() * 2 + 4096));
        }
        const ssize_t n = ::read(fd.get(), out.data() + have, out.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            FailWithErrno();
            return std::nullopt;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    if (have > maxBytes) {
        Fail(EFBIG);
        return std::nullopt;
    }
    out.resize(have);
    return out;
}

namespace {

// Why a note is not followed; empty when it names a temporary file of an
// ended write of this computer, which is then open in `dir` (else the
// state says what the note is).
enum class NoteState { Ended, Stays, Gone, Refused };
struct NoteLook {
    NoteState state = NoteState::Refused;
    std::string reason;
    Fd dir;
};
void LookAtNote(const std::string& entry, NoteLook& look) {
    const fs::path file(entry);
    auto refuse = [&](std::string why) {
        look.state = NoteState::Refused;
        look.reason = std::move(why);
    };
    if (entry.empty() || !file.is_absolute()) return refuse("Is no absolute path");
    if (file.lexically_normal() != file || !file.has_filename() || file.filename() == "." ||
        file.filename() == "..")
        return refuse("Is no plain path (it holds \".\", \"..\" or an empty step)");
    const std::optional<TemporaryNameMaker> maker = TemporaryNameMakerOf(file.filename().native());
    if (!maker) return refuse("Is no temporary file's name of this program");
    // Another computer's write, or one still running here (this process's
    // own among them): not this start's to remove.
    if (maker->host != TemporaryNameHost() || MakerRuns(*maker)) {
        look.state = NoteState::Stays;
        return;
    }
    const fs::path folder = file.parent_path();
    char real[PATH_MAX];
    if (::realpath(folder.c_str(), real) == nullptr) {
        if (errno == ENOENT || errno == ENOTDIR) {
            look.state = NoteState::Gone;
            return;
        }
        return refuse(std::generic_category().message(errno));
    }
    if (fs::path(real) != folder)
        return refuse("Its folder is reached through a symbolic link (" + std::string(real) + ")");
    look.dir.Reset(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (look.dir.get() < 0) {
        if (errno == ENOENT) {
            look.state = NoteState::Gone;
            return;
        }
        return refuse(std::generic_category().message(errno));
    }
    struct stat st {};
    if (::fstatat(look.dir.get(), file.filename().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) {
            look.state = NoteState::Gone;
            return;
        }
        return refuse(std::generic_category().message(errno));
    }
    if (!S_ISREG(st.st_mode)) return refuse(S_ISLNK(st.st_mode) ? "Is a symbolic link, not a file" : "Is not a regular file");
    look.state = NoteState::Ended;
}

// The notes' entries, or why they are not read.
std::optional<std::vector<std::string>> ReadNotes(const fs::path& notesFile, std::string& why) {
    const std::optional<Bytes> bytes = ReadOwnFile(notesFile, kTemporaryNotesMaxBytes);
    if (bytes) return NotesEntries(*bytes);
    if (LastFileErrorCode() == ENOENT) return std::vector<std::string>{};
    why = LastFileErrorCode() == EFBIG
              ? "Is larger than the program's notes ever grow (" + std::to_string(kTemporaryNotesMaxBytes) +
                    " bytes): nothing it names is removed"
          : LastFileErrorCode() == ELOOP ? "Is a symbolic link, not a file"
                                         : LastFileError();
    return std::nullopt;
}

}  // namespace

void NoteTemporaryFilesIn(const fs::path& notesFile, NoteFailureTold told) {
    TemporaryNotes& n = Notes();
    const std::lock_guard<std::mutex> hold(n.lock);
    // The end of noting: what is still under way stays noted; nothing, and
    // the notes go.
    if (!n.file.empty() && notesFile.empty() && n.live.empty() && !n.replaceNext) {
        const int savedErrno = errno;
        ReplaceNotes(n.file, n.Bytes());
        errno = savedErrno;
    }
    n.file = notesFile.empty() ? fs::path() : NotedFormOf(notesFile);
    n.told = notesFile.empty() ? NoteFailureTold() : std::move(told);
    n.live.clear();
    n.appends = 0;
    n.failing = false;
    // What is noted already stays; notes that are none of this program's
    // (too large, no regular file) are replaced by the first note.
    n.kept.clear();
    n.replaceNext = false;
    if (n.file.empty()) return;
    const int savedErrno = errno;
    struct stat st {};
    if (::lstat(n.file.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > kTemporaryNotesMaxBytes) {
            n.replaceNext = true;
        } else if (const auto bytes = ReadOwnFile(n.file, kTemporaryNotesMaxBytes)) {
            for (std::string& e : NotesEntries(*bytes))
                if (!e.empty()) n.kept.insert(std::move(e));
        }
    }
    errno = savedErrno;
}

std::vector<std::string> NotedTemporaryFiles(const fs::path& notesFile) {
    std::string why;
    return ReadNotes(notesFile, why).value_or(std::vector<std::string>{});
}

NotesSweep SweepNotedTemporaryFiles(const fs::path& notesFile, const std::function<bool(const EndedTemporary&)>& visit) {
    NotesSweep out;
    try {
        std::string why;
        const std::optional<std::vector<std::string>> entries = ReadNotes(notesFile, why);
        if (!entries) {
            out.refused.push_back({notesFile.string(), {}, why});
            return out;
        }
        if (entries->empty()) return out;
        std::set<std::string> stays;
        std::set<std::string> seen;
        for (const std::string& entry : *entries) {
            if (!seen.insert(entry).second) continue;
            NoteLook look;
            LookAtNote(entry, look);
            const fs::path file(entry);
            switch (look.state) {
                case NoteState::Gone: break;
                case NoteState::Refused: out.refused.push_back({notesFile.string(), entry, look.reason}); break;
                case NoteState::Stays:
                    // This process's own notes are its own to keep.
                    if (!MadeByThisProcess(*TemporaryNameMakerOf(file.filename().native()))) stays.insert(entry);
                    break;
                case NoteState::Ended: {
                    if (visit && !visit({file, look.dir.get()})) {
                        stays.insert(entry);
                        break;
                    }
                    if (::unlinkat(look.dir.get(), file.filename().c_str(), 0) == 0 || errno == ENOENT) {
                        out.removed.push_back(file);
                    } else {
                        out.notRemoved.push_back(FailedWriteOf(file.string(), errno));
                        stays.insert(entry);
                    }
                    break;
                }
            }
        }
        TemporaryNotes& n = Notes();
        const std::lock_guard<std::mutex> hold(n.lock);
        const int savedErrno = errno;
        if (!n.file.empty() && n.file == NotedFormOf(notesFile)) {
            // This process notes into that file: its own notes stay too.
            n.kept = stays;
            if (ReplaceNotes(n.file, n.Bytes())) {
                n.appends = 0;
                n.replaceNext = false;
            }
        } else {
            ReplaceNotes(notesFile, NotesBytes(stays));
        }
        errno = savedErrno;
    } catch (...) {
        // What cannot be looked at stays as it is.
    }
    return out;
}

void VisitNotedTemporaryFiles(const fs::path& notesFile, const std::function<void(const EndedTemporary&)>& visit) {
    try {
        std::string why;
        const std::optional<std::vector<std::string>> entries = ReadNotes(notesFile, why);
        if (!entries) return;
        std::set<std::string> seen;
        for (const std::string& entry : *entries) {
            if (!seen.insert(entry).second) continue;
            NoteLook look;
            LookAtNote(entry, look);
            if (look.state == NoteState::Ended) visit({fs::path(entry), look.dir.get()});
        }
    } catch (...) {
        // What cannot be looked at is passed over.
    }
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
