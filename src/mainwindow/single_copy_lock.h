// One running copy of the program per program folder: an exclusive lock of
// the operating system (flock) held on the lock file for as long as the copy
// runs. The system lets the lock go when the process ends, however it ends,
// so the file's content does not matter: a lock file that nobody holds
// (left by a copy that was killed, or holding anything) is taken over.
// Only a lock file that is not a regular file (a named pipe, a folder, a
// symbolic link, a socket, a device) is refused, at once and without being
// opened for use, with what it is.
#pragma once

#include <filesystem>
#include <string>

namespace qirel {

class SingleCopyLock {
public:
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

    SingleCopyLock() = default;
    ~SingleCopyLock();
    SingleCopyLock(const SingleCopyLock&) = delete;
    SingleCopyLock& operator=(const SingleCopyLock&) = delete;

    // Takes the lock of the file `file` (made when missing). The process
    // number is written into it, for whoever looks.
    Result Take(const std::filesystem::path& file);
    // Lets the lock go and removes its file (nothing when it is not held).
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::filesystem::path file_;
};

}  // namespace qirel
