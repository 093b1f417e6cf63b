#include "mainwindow/single_copy_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "core/fileio.h"

namespace qirel {

namespace fs = std::filesystem;

namespace {

// What a lock file is when it is not a regular file; empty when it is one.
std::string NotAFile(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISLNK(mode)) return "Is a symbolic link, not a file";
    if (S_ISDIR(mode)) return "Is a directory, not a file";
    if (S_ISFIFO(mode)) return "Is a named pipe, not a file";
    if (S_ISSOCK(mode)) return "Is a socket, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "Is a device, not a file";
    return "Is not a regular file";
}

// Opening the file and taking its lock may meet a copy that ends and
// removes its file in between, or one that takes it over meanwhile; the
// next try then finds the file made anew.
constexpr int kTries = 8;
// Claims of claims followed at most: copies killed while taking a lock over.
constexpr int kClaimHops = 8;
// A claim of a copy on another host that is younger than this may still be
// on its way to the lock file.
constexpr std::time_t kClaimPatience = 10;

constexpr const char* kProgramName = "qirel";
// More than any content this program writes.
constexpr std::size_t kContentMax = 4096;

std::string HostName() {
    char host[HOST_NAME_MAX + 1] = {};
    if (::gethostname(host, sizeof host - 1) != 0) return {};
    return host;
}

// The name the system gives a process (its program's file name, cut to 15
// bytes); empty when it cannot be read.
std::string ProcessName(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/comm");
    std::string name;
    std::getline(in, name);
    return in ? name : std::string();
}

// When a process started, in the system's clock ticks since it booted (the
// 22nd field of /proc/<pid>/stat); empty when it cannot be read.
std::string ProcessStart(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/stat");
    std::string stat;
    std::getline(in, stat);
    const std::size_t name = stat.rfind(')');
    if (!in || name == std::string::npos) return {};
    std::istringstream fields(stat.substr(name + 1));
    std::string field;
    // State is the 3rd field, the start the 22nd.
    for (int i = 3; i <= 22; ++i)
        if (!(fields >> field)) return {};
    return field;
}

// The lines of a lock file.
struct Lines {
    std::string pid, program, host, start;
};
Lines LinesOf(const std::string& content) {
    std::istringstream in(content);
    Lines l;
    std::getline(in, l.pid);
    std::getline(in, l.program);
    std::getline(in, l.host);
    std::getline(in, l.start);
    return l;
}

std::string ReadContent(int fd) {
    std::string content(kContentMax, '\0');
    const ssize_t n = ::pread(fd, content.data(), content.size(), 0);
    content.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return content;
}

bool WriteContent(int fd, const std::string& content) {
    return ::pwrite(fd, content.data(), content.size(), 0) == static_cast<ssize_t>(content.size());
}

// What the file `file` holds and what it is, read without following a link
// and without waiting on a pipe; errno when it cannot be read.
bool ReadHolder(const fs::path& file, SingleCopyLock::Holder& h) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        errno = EINVAL;
        ok = false;
    }
    if (ok) {
        h.content = ReadContent(fd);
        h.device = st.st_dev;
        h.inode = st.st_ino;
        h.written = st.st_mtime;
        const Lines l = LinesOf(h.content);
        h.process = l.pid;
        h.program = l.program;
        h.host = l.host;
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

// Whether the file `file` is still the one read as `h`: the same file,
// holding the same.
bool StillTheOne(const fs::path& file, const SingleCopyLock::Holder& h) {
    SingleCopyLock::Holder now;
    return ReadHolder(file, now) && now.device == h.device && now.inode == h.inode && now.content == h.content;
}

// The name of the claim of a lock file that holds `content`, beside `file`.
fs::path ClaimOf(const fs::path& file, const std::string& content) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : content) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return file.parent_path() / ("." + file.filename().string() + "~claim-" + hex);
}

// This copy's new lock file, written whole before it gets a name others look
// at: an unnamed file where the system offers it, else one under a temporary
// name.
struct OwnFile {
    int fd = -1;
    fs::path temp;
    // On a file system without links: the file made under its name instead.
    int made = -1;
    OwnFile() = default;
    OwnFile(const OwnFile&) = delete;
    OwnFile& operator=(const OwnFile&) = delete;
    ~OwnFile() {
        if (!temp.empty()) ::unlink(temp.c_str());
        if (fd >= 0) ::close(fd);
        if (made >= 0) ::close(made);
    }
    // The file that has the name.
    int Named() const { return made >= 0 ? made : fd; }
    // The file, kept: it holds the lock from now on.
    int Keep() {
        if (!temp.empty()) ::unlink(temp.c_str());
        temp.clear();
        if (made >= 0) return std::exchange(made, -1);
        return std::exchange(fd, -1);
    }

    bool Make(const fs::path& lockFile) {
        const fs::path folder = lockFile.parent_path().empty() ? fs::path(".") : lockFile.parent_path();
        const std::string content = SingleCopyLock::OwnContent();
#ifdef O_TMPFILE
        fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
        if (fd >= 0) return WriteContent(fd, content);
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
#endif
        temp = TemporaryPathFor(folder, lockFile);
        fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
        if (fd < 0) {
            temp.clear();
            return false;
        }
        return WriteContent(fd, content);
    }

    // Gives the file the name `name`, only where no file is: 0, or the
    // system's error (EEXIST: a file has that name).
    int LinkAs(const fs::path& name) {
        struct stat before {};
        ::fstat(fd, &before);
        int result = 0;
        if (temp.empty()) {
            char proc[64];
            std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
            result = ::linkat(AT_FDCWD, proc, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
        } else {
            result = ::link(temp.c_str(), name.c_str()) == 0 ? 0 : errno;
        }
        // A network file system may report a link it made as failed.
        struct stat after {};
        if (result != 0 && result != EEXIST && ::fstat(fd, &after) == 0 && after.st_nlink == before.st_nlink + 1)
            result = 0;
        if (result == EPERM || result == EOPNOTSUPP || result == ENOSYS) {
            // A file system without links: the name is made where none is,
            // and written at once.
            if (made >= 0) ::close(std::exchange(made, -1));
            made = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
            if (made < 0) return errno;
            return WriteContent(made, SingleCopyLock::OwnContent()) ? 0 : EIO;
        }
        return result;
    }
};

// Removes `name` when it is this copy's file `fd` (a claim given up).
void RemoveIfMine(const fs::path& name, int fd) {
    struct stat mine {}, there {};
    if (::fstat(fd, &mine) == 0 && ::lstat(name.c_str(), &there) == 0 && mine.st_dev == there.st_dev &&
        mine.st_ino == there.st_ino)
        ::unlink(name.c_str());
}

}  // namespace

SingleCopyLock::SingleCopyLock(LockCall lock) : lock_(lock ? lock : ::flock) {}

SingleCopyLock::~SingleCopyLock() { Release(); }

std::string SingleCopyLock::OwnContent() {
    return std::to_string(::getpid()) + "\n" + kProgramName + "\n" + HostName() + "\n" + ProcessStart("self") + "\n";
}

SingleCopyLock::Copy SingleCopyLock::CopyNamedBy(const std::string& content) {
    const Lines l = LinesOf(content);
    pid_t number = 0;
    const auto parsed = std::from_chars(l.pid.data(), l.pid.data() + l.pid.size(), number);
    if (parsed.ec != std::errc{} || parsed.ptr != l.pid.data() + l.pid.size() || number <= 0) return Copy::Nobody;
    if (l.program != kProgramName) return Copy::Nobody;
    // A copy on another host cannot be asked.
    if (!l.host.empty() && l.host != HostName()) return Copy::Unproven;
    if (content == OwnContent()) return Copy::Running;  // this very process
    // An earlier process of this number (before a restart), or one that ended.
    if (number == ::getpid() || !ProcessRuns(number)) return Copy::Nobody;
    // The process of that number is the copy only when it started then.
    if (!l.start.empty()) {
        const std::string start = ProcessStart(l.pid);
        if (start.empty()) return Copy::Unproven;
        return start == l.start ? Copy::Running : Copy::Nobody;
    }
    // A file without the start (an earlier version's): the program's name tells.
    const std::string name = ProcessName(l.pid);
    const std::string own = ProcessName("self");
    if (name.empty() || own.empty()) return Copy::Unproven;
    return name == own ? Copy::Running : Copy::Nobody;
}

SingleCopyLock::Claim SingleCopyLock::ClaimByContent(const fs::path& file, Holder& read, Result& failure) {
    if (!ReadHolder(file, read)) {
        if (errno == ENOENT) return Claim::Again;  // removed meanwhile
        failure = {errno == ELOOP ? Outcome::Unusable : Outcome::NotMade,
                   errno == ELOOP ? NotAFile(S_IFLNK) : std::strerror(errno), {}};
        return Claim::Failed;
    }
    switch (CopyNamedBy(read.content)) {
        case Copy::Running: return Claim::Held;
        case Copy::Unproven: return Claim::Unproven;
        case Copy::Nobody: break;
    }
    return PutInPlace(file, read, failure);
}

SingleCopyLock::Claim SingleCopyLock::PutInPlace(const fs::path& file, const Holder& read, Result& failure) {
    OwnFile own;
    if (!own.Make(file)) {
        failure = {Outcome::NotMade, std::strerror(errno), {}};
        return Claim::Failed;
    }
    // The claims of copies that were killed while taking the file over, passed.
    std::vector<std::pair<fs::path, Holder>> passed;
    std::string claimed = read.content;
    for (int hop = 0; hop < kClaimHops; ++hop) {
        const fs::path claim = ClaimOf(file, claimed);
        const int linked = own.LinkAs(claim);
        if (linked == 0) {
            // The claim is this copy's: no other copy puts a file in place of
            // the one read while it stands. Still the one read, it is replaced.
            if (StillTheOne(file, read) && ::rename(claim.c_str(), file.c_str()) == 0) {
                fd_ = own.Keep();
                for (const auto& [name, holder] : passed)
                    if (StillTheOne(name, holder)) ::unlink(name.c_str());
                return Claim::Taken;
            }
            RemoveIfMine(claim, own.Named());
            return Claim::Again;
        }
        if (linked != EEXIST) {
            failure = {Outcome::NotMade, std::strerror(linked), {}};
            return Claim::Failed;
        }
        // Another copy claims the file: one that runs takes it; a claim of a
        // copy that ended is claimed in turn.
        Holder claimer;
        if (!ReadHolder(claim, claimer)) return Claim::Again;
        switch (CopyNamedBy(claimer.content)) {
            case Copy::Running: return Claim::Held;
            case Copy::Unproven:
                if (std::time(nullptr) - claimer.written < kClaimPatience) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    return Claim::Again;
                }
                break;
            case Copy::Nobody: break;
        }
        passed.emplace_back(claim, claimer);
        claimed = claimer.content;
    }
    return Claim::Again;
}

SingleCopyLock::Result SingleCopyLock::Done(Claim claim, const fs::path& file, const Holder& read,
                                            const Result& failure) {
    switch (claim) {
        case Claim::Taken:
            file_ = file;
            noLock_ = std::strerror(ENOLCK);
            return {Outcome::Taken, {}, {}};
        case Claim::Held: return {Outcome::HeldByCopy, {}, {}};
        case Claim::Unproven: return {Outcome::Unproven, {}, read};
        case Claim::Failed: return failure;
        case Claim::Again: break;
    }
    return {Outcome::Unusable, "Changes while it is being locked", {}};
}

SingleCopyLock::Result SingleCopyLock::Take(const fs::path& file) {
    Release();
    const char* path = file.c_str();
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // What the file is, before it is opened: a named pipe is not even
        // opened, and a link is not followed.
        struct stat before {};
        const bool existed = ::lstat(path, &before) == 0;
        if (existed) {
            if (std::string what = NotAFile(before.st_mode); !what.empty()) return {Outcome::Unusable, what, {}};
        }
        const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
        int fd = ::open(path, O_RDWR | O_CREAT | flags, 0644);
        // Another user's lock file may be read only: its lock is as good.
        if (fd < 0 && existed && (errno == EACCES || errno == EROFS)) fd = ::open(path, O_RDONLY | flags);
        if (fd < 0) {
            const int error = errno;
            if (error == ENOENT && existed) continue;  // removed meanwhile
            if (error == ELOOP) return {Outcome::Unusable, NotAFile(S_IFLNK), {}};
            if (error == EISDIR) return {Outcome::Unusable, NotAFile(S_IFDIR), {}};
            return {existed ? Outcome::Unusable : Outcome::NotMade, std::strerror(error), {}};
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            const std::string what = NotAFile(opened.st_mode);
            ::close(fd);
            return {Outcome::Unusable, what, {}};
        }
        if (lock_(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == ENOLCK) {
                // No locks here: the file's content tells.
                Holder read;
                Result failure;
                const Claim claim = ClaimByContent(file, read, failure);
                if (claim == Claim::Again) continue;
                return Done(claim, file, read, failure);
            }
            if (error == EWOULDBLOCK) return {Outcome::HeldByCopy, {}, {}};
            return {Outcome::Unusable, std::strerror(error), {}};
        }
        // The copy that held the lock may have removed its file between
        // the opening and the lock: this lock would then be on a file no
        // other copy finds.
        struct stat now {};
        if (::lstat(path, &now) != 0 || now.st_dev != opened.st_dev || now.st_ino != opened.st_ino) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        file_ = file;
        // For whoever looks, and for a copy on a host that gets no lock here.
        if (::ftruncate(fd, 0) == 0) WriteContent(fd, OwnContent());
        return {Outcome::Taken, {}, {}};
    }
    return {Outcome::Unusable, "Changes while it is being locked", {}};
}

SingleCopyLock::Result SingleCopyLock::TakeOver(const fs::path& file, const Holder& holder) {
    Release();
    Result failure;
    const Claim claim = PutInPlace(file, holder, failure);
    // The file changed meanwhile: what holds it now. (A running copy that
    // claims it is the one that takes it: Held.)
    if (claim == Claim::Again) return Take(file);
    return Done(claim, file, holder, failure);
}

void SingleCopyLock::Release() {
    if (fd_ < 0) return;
    // Removed while still locked, and only when it is still this lock's
    // file: a copy starting meanwhile either finds it locked or makes a new one.
    struct stat mine {}, now {};
    const bool stated = ::fstat(fd_, &mine) == 0;
    if (stated && ::lstat(file_.c_str(), &now) == 0 && now.st_dev == mine.st_dev && now.st_ino == mine.st_ino)
        ::unlink(file_.c_str());
    ::close(fd_);
    fd_ = -1;
    noLock_.clear();
}

}  // namespace qirel
