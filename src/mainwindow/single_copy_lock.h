// One running copy of the program per program folder: an exclusive lock of
// the operating system (flock) held on the lock file for as long as the copy
// runs. The system lets the lock go when the process ends, however it ends,
// so the file's content does not matter: a lock file that nobody holds
// (left by a copy that was killed, or holding anything) is taken over.
// Only a lock file that is not a regular file (a named pipe, a folder, a
// symbolic link, a socket, a device) is refused, at once and without being
// opened for use, with what it is.
//
// The file holds the process number, the program's name, the host name and
// the moment the process started (its start in the system's clock ticks), a
// line each. Where the file system gives no locks (flock fails with ENOLCK:
// a network home without a lock service), the copy is found by that content
// alone: a file naming a copy of this program that runs on this host (this
// very process included) is a running copy; one naming a copy on another
// host, which cannot be asked, or a process here whose program cannot be
// read, cannot be proven to run: the caller may ask the operator and take it
// over (TakeOver); any other content is nobody's, and is taken over at once.
//
// Without locks the lock file is only ever put in place whole, by a link (a
// new one) or a rename (a take-over), never removed by a copy that did not
// make it: a copy that takes a file over first claims it, by linking its own
// new lock file under a name made of the old file's content (the claim), which
// only one copy can make; holding the claim it checks that the lock file is
// still the one it read, and renames its claim over it. Of copies starting
// together, or taking the same file over together, one runs.
#pragma once

#include <sys/types.h>

#include <ctime>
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
        Unproven,     // a copy that cannot be proven to run holds it (holder)
        NotMade,      // no lock file could be made (the folder cannot be written)
        Unusable,     // the lock file cannot be used
    };
    // The copy a lock file names, as the file was read.
    struct Holder {
        std::string process;  // its process number, as the file gives it
        std::string program;
        std::string host;
        std::time_t written = 0;  // when the file was written
        // What a take-over checks the file against.
        std::string content;
        dev_t device = 0;
        ino_t inode = 0;
    };
    struct Result {
        Outcome outcome = Outcome::Unusable;
        // Why not, in the system's words where it has them.
        std::string reason;
        Holder holder;  // for Unproven
    };

    // `lock`: none for flock itself (a test gives one the system refuses).
    explicit SingleCopyLock(LockCall lock = nullptr);
    ~SingleCopyLock();
    SingleCopyLock(const SingleCopyLock&) = delete;
    SingleCopyLock& operator=(const SingleCopyLock&) = delete;

    // Takes the lock of the file `file` (made when missing) and writes this
    // copy's content into it.
    Result Take(const std::filesystem::path& file);
    // Takes over the lock file that Take found held by `holder`, a copy that
    // cannot be proven to run, in one step: only while the file is still the
    // one read; otherwise what holds it now is told, as Take tells it.
    Result TakeOver(const std::filesystem::path& file, const Holder& holder);
    // Lets the lock go and removes its file (nothing when it is not held).
    void Release();
    bool Held() const { return fd_ >= 0; }
    // Held by the file's content alone, the system giving no lock; why not,
    // in the system's words ("No locks available").
    bool ByContentOnly() const { return !noLock_.empty(); }
    const std::string& NoLockReason() const { return noLock_; }

    // The content the lock file of a copy running as this process holds.
    static std::string OwnContent();
    // What a lock file's content says of the copy it names (see above).
    enum class Copy { Nobody, Running, Unproven };
    static Copy CopyNamedBy(const std::string& content);

private:
    enum class Claim { Taken, Held, Unproven, Again, Failed };
    // The lock file read by content where the system gives no lock: held by
    // a running copy, one that cannot be proven to run, or taken over.
    Claim ClaimByContent(const std::filesystem::path& file, Holder& read, Result& failure);
    // Puts this copy's lock file in place of the one read (`read`), or makes
    // it where none is (`read.inode` 0), in one step.
    Claim PutInPlace(const std::filesystem::path& file, const Holder& read, Result& failure);
    Result Done(Claim claim, const std::filesystem::path& file, const Holder& read, const Result& failure);

    LockCall lock_;
    int fd_ = -1;
    std::filesystem::path file_;
    std::string noLock_;
};

}  // namespace qirel
