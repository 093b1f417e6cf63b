// One running copy of the program per program folder: an exclusive lock of
// the operating system (flock) held on the lock file for as long as the copy
// runs. The system lets the lock go when the process ends, however it ends,
// so the file's content does not matter: a lock file that nobody holds
// (left by a copy that was killed, or holding anything) is taken over.
// Only a lock file that is not a regular file (a named pipe, a folder, a
// symbolic link, a socket, a device) is refused, at once and without being
// opened for use, with what it is.
//
// The file holds the process number, the program's name and the host name,
// a line each. Where the file system gives no locks (flock fails with
// ENOLCK: a network home without a lock service), the copy is found by that
// content alone: a file naming a process of this program that runs on this
// host, or any process on another host (which cannot be asked), is a running
// copy (this very process only while it holds that file: after a restart a
// file left behind may name the number the program has again); any other
// content is nobody's, and the file is made anew with this
// copy's content, so that of two copies starting together only one makes it.
#pragma once

#include <filesystem>
#include <string>

namespace qirel {

class SingleCopyLock {
public:
    // The system's lock of an open file, called as flock(fd, operation).
    using LockCall = int (*)(int fd, int operation);

    enum class Outcome {
        Taken,        // this copy holds the lock
        HeldByCopy,   // a running copy holds it
        NotMade,      // no lock file could be made (the folder cannot be written)
        Unusable,     // the lock file cannot be used
    };
    struct Result {
        Outcome outcome = Outcome::Unusable;
        // Why not, in the system's words where it has them.
        std::string reason;
    };

    // `lock`: none for flock itself (a test gives one the system refuses).
    explicit SingleCopyLock(LockCall lock = nullptr);
    ~SingleCopyLock();
    SingleCopyLock(const SingleCopyLock&) = delete;
    SingleCopyLock& operator=(const SingleCopyLock&) = delete;

    // Takes the lock of the file `file` (made when missing) and writes this
    // copy's content into it.
    Result Take(const std::filesystem::path& file);
    // Lets the lock go and removes its file (nothing when it is not held).
    void Release();
    bool Held() const { return fd_ >= 0; }
    // Held by the file's content alone, the system giving no lock; why not,
    // in the system's words ("No locks available").
    bool ByContentOnly() const { return !noLock_.empty(); }
    const std::string& NoLockReason() const { return noLock_; }

    // The content the lock file of a copy running as this process holds.
    static std::string OwnContent();
    // Whether a lock file's content names a running copy of the program
    // (see above); `heldHere`: this process holds that file.
    static bool NamesARunningCopy(const std::string& content, bool heldHere);

private:
    enum class Claim { Taken, Held, Again, Failed };
    // The lock file `fd` (opened, a regular file) where the system gives no
    // lock: held by a running copy, or made anew with this copy's content.
    Claim ClaimByContent(int fd, const std::filesystem::path& file, Result& failure);

    LockCall lock_;
    int fd_ = -1;
    std::filesystem::path file_;
    std::string noLock_;
};

}  // namespace qirel
