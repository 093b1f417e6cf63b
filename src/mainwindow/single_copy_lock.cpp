#include "mainwindow/single_copy_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "core/fileio.h"

namespace qirel {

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
// removes its file in between; the next try then finds the file made anew.
constexpr int kTries = 5;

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

std::string ReadContent(int fd) {
    std::string content(kContentMax, '\0');
    const ssize_t n = ::pread(fd, content.data(), content.size(), 0);
    content.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return content;
}

bool WriteContent(int fd, const std::string& content) {
    return ::pwrite(fd, content.data(), content.size(), 0) == static_cast<ssize_t>(content.size());
}


bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The lock files this process holds by their content (device, file number).
std::set<std::pair<dev_t, ino_t>>& HeldByContentHere() {
    static std::set<std::pair<dev_t, ino_t>> held;
    return held;
}
std::pair<dev_t, ino_t> FileKey(const struct stat& st) { return {st.st_dev, st.st_ino}; }

}  // namespace

SingleCopyLock::SingleCopyLock(LockCall lock) : lock_(lock ? lock : ::flock) {}

SingleCopyLock::~SingleCopyLock() { Release(); }

std::string SingleCopyLock::OwnContent() {
    return std::to_string(::getpid()) + "\n" + kProgramName + "\n" + HostName() + "\n";
}

bool SingleCopyLock::NamesARunningCopy(const std::string& content, bool heldHere) {
    std::istringstream lines(content);
    std::string pid, program, host;
    std::getline(lines, pid);
    std::getline(lines, program);
    std::getline(lines, host);
    pid_t number = 0;
    const auto parsed = std::from_chars(pid.data(), pid.data() + pid.size(), number);
    if (parsed.ec != std::errc{} || parsed.ptr != pid.data() + pid.size() || number <= 0) return false;
    // A copy on another host cannot be asked: it counts as running.
    if (!host.empty() && host != HostName()) return true;
    if (number == ::getpid()) return heldHere;
    if (!ProcessRuns(number)) return false;
    // After a restart the number may belong to another program.
    const std::string name = ProcessName(pid);
    const std::string own = ProcessName("self");
    return name.empty() || own.empty() || name == own;
}

SingleCopyLock::Claim SingleCopyLock::ClaimByContent(int fd, const std::filesystem::path& file, Result& failure) {
    struct stat opened {};
    ::fstat(fd, &opened);
    const bool held = NamesARunningCopy(ReadContent(fd), HeldByContentHere().count(FileKey(opened)) != 0);
    ::close(fd);
    if (held) return Claim::Held;
    // Nobody's: removed (unless another copy has just made it anew), and
    // made again whole, under its name only once its content is written,
    // so that a copy starting meanwhile reads either no file or this one.
    struct stat now {};
    if (::lstat(file.c_str(), &now) == 0 && SameFile(now, opened) && ::unlink(file.c_str()) != 0 && errno != ENOENT) {
        failure = {Outcome::NotMade, std::strerror(errno)};
        return Claim::Failed;
    }
    const std::filesystem::path made = TemporaryPathFor(file.parent_path(), file);
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;
    const int mine = ::open(made.c_str(), O_RDWR | O_CREAT | O_EXCL | flags, 0644);
    if (mine < 0 || !WriteContent(mine, OwnContent())) {
        failure = {Outcome::NotMade, std::strerror(errno)};
        if (mine >= 0) {
            ::unlink(made.c_str());
            ::close(mine);
        }
        return Claim::Failed;
    }
    // The link is made only where no file is: of two copies, one makes it.
    int linkError = ::link(made.c_str(), file.c_str()) == 0 ? 0 : errno;
    struct stat linked {};
    // A network file system may report a link it made as failed.
    if (linkError != 0 && linkError != EEXIST && ::fstat(mine, &linked) == 0 && linked.st_nlink == 2) linkError = 0;
    ::unlink(made.c_str());
    if (linkError == 0) {
        fd_ = mine;
        return Claim::Taken;
    }
    ::close(mine);
    if (linkError == EEXIST) return Claim::Again;
    // A file system without links: the file is made in its place at once.
    const int direct = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | flags, 0644);
    if (direct < 0) {
        if (errno == EEXIST) return Claim::Again;
        failure = {Outcome::NotMade, std::strerror(errno)};
        return Claim::Failed;
    }
    if (!WriteContent(direct, OwnContent())) {
        failure = {Outcome::NotMade, std::strerror(errno)};
        ::unlink(file.c_str());
        ::close(direct);
        return Claim::Failed;
    }
    fd_ = direct;
    return Claim::Taken;
}

SingleCopyLock::Result SingleCopyLock::Take(const std::filesystem::path& file) {
    Release();
    const char* path = file.c_str();
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // What the file is, before it is opened: a named pipe is not even
        // opened, and a link is not followed.
        struct stat before {};
        const bool existed = ::lstat(path, &before) == 0;
        if (existed) {
            if (std::string what = NotAFile(before.st_mode); !what.empty()) return {Outcome::Unusable, what};
        }
        const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
        int fd = ::open(path, O_RDWR | O_CREAT | flags, 0644);
        // Another user's lock file may be read only: its lock is as good.
        if (fd < 0 && existed && (errno == EACCES || errno == EROFS)) fd = ::open(path, O_RDONLY | flags);
        if (fd < 0) {
            const int error = errno;
            if (error == ENOENT && existed) continue;  // removed meanwhile
            if (error == ELOOP) return {Outcome::Unusable, NotAFile(S_IFLNK)};
            if (error == EISDIR) return {Outcome::Unusable, NotAFile(S_IFDIR)};
            return {existed ? Outcome::Unusable : Outcome::NotMade, std::strerror(error)};
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            const std::string what = NotAFile(opened.st_mode);
            ::close(fd);
            return {Outcome::Unusable, what};
        }
        if (lock_(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == ENOLCK) {
                // No locks here: the file's content tells.
                Result failure;
                switch (ClaimByContent(fd, file, failure)) {
                    case Claim::Taken: {
                        file_ = file;
                        noLock_ = std::strerror(error);
                        struct stat mine {};
                        if (::fstat(fd_, &mine) == 0) HeldByContentHere().insert(FileKey(mine));
                        return {Outcome::Taken, {}};
                    }
                    case Claim::Held:
                        return {Outcome::HeldByCopy, {}};
                    case Claim::Again:
                        continue;
                    case Claim::Failed:
                        return failure;
                }
            }
            ::close(fd);
            if (error == EWOULDBLOCK) return {Outcome::HeldByCopy, {}};
            return {Outcome::Unusable, std::strerror(error)};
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
        return {Outcome::Taken, {}};
    }
    return {Outcome::Unusable, "Changes while it is being locked"};
}

void SingleCopyLock::Release() {
    if (fd_ < 0) return;
    // Removed while still locked, and only when it is still this lock's
    // file: a copy starting meanwhile either finds it locked or makes a new one.
    struct stat mine {}, now {};
    const bool stated = ::fstat(fd_, &mine) == 0;
    if (stated && ::lstat(file_.c_str(), &now) == 0 && now.st_dev == mine.st_dev && now.st_ino == mine.st_ino)
        ::unlink(file_.c_str());
    if (stated && ByContentOnly()) HeldByContentHere().erase(FileKey(mine));
    ::close(fd_);
    fd_ = -1;
    noLock_.clear();
}

}  // namespace qirel
