/*
 * Opens pseudo-terminal masters until one's slave device has no lock file named after it. Masters
 * passed over are held open during the search, so the kernel cannot hand them out again, and all
 * of them are closed before returning.
 */
#include "free_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

namespace qirel::sim {
namespace {

// Whether a lock file names the terminal at `path`, in any of the folders the
// serial port library may keep its lock files in.
bool TerminalNameLocked(const std::string& path) {
    static const char* const kLockDirs[] = {"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp",
                                            "/tmp", "/var/tmp", "/var/lock/lockdev", "/run/lock"};
    if (path.rfind("/dev/", 0) != 0) return false;
    // For /dev/pts/3 the name becomes pts_3, so LCK..pts_3 is looked for in each folder.
    std::string name = path.substr(std::string_view("/dev/").size());
    for (char& ch : name)
        if (ch == '/') ch = '_';
    for (const char* dir : kLockDirs) {
        const std::string lock = std::string(dir) + "/LCK.." + name;
        if (::access(lock.c_str(), F_OK) == 0) return true;
    }
    return false;
}

}  // namespace

int OpenFreeTerminal() {
    std::vector<int> skipped;
    int master = -1;
    for (int attempt = 0; attempt < 64; ++attempt) {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0) break;
        if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
            ::close(master);
            master = -1;
            break;
        }
        const char* name = ::ptsname(master);
        // The 64th terminal is taken even if it is locked, so the loop always ends with a master
        // or -1.
        if (name == nullptr || !TerminalNameLocked(name) || attempt == 63) break;
        skipped.push_back(master);
    }
    for (int fd : skipped) ::close(fd);
    return master;
}

}  // namespace qirel::sim
