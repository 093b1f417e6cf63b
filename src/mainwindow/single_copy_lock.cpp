#include "mainwindow/single_copy_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

}  // namespace

SingleCopyLock::~SingleCopyLock() { Release(); }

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
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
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
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) == 0) {
            const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
            (void)written;
        }
        return {Outcome::Taken, {}};
    }
    return {Outcome::Unusable, "Changes while it is being locked"};
}

void SingleCopyLock::Release() {
    if (fd_ < 0) return;
    // Removed while still locked, and only when it is still this lock's
    // file: a copy starting meanwhile either finds it locked or makes a new one.
    struct stat mine {}, now {};
    if (::fstat(fd_, &mine) == 0 && ::lstat(file_.c_str(), &now) == 0 && now.st_dev == mine.st_dev &&
        now.st_ino == mine.st_ino)
        ::unlink(file_.c_str());
    ::close(fd_);
    fd_ = -1;
}

}  // namespace qirel
