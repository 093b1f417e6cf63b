/*
 * Starts a detached thread that passes each path of the program folder to a look callback (LookAt
 * when none is given), so that each path is touched once. The probe and the thread share a State
 * through a shared_ptr: the thread records in it the path it is on and when it has finished, and
 * Done and Current read it under its mutex. Run looks at the folder itself, then four named files
 * in a fixed order, then the other listed entries sorted by name, skipping those four. The thread
 * holds its own copies of the folder, the look and the State, so destroying the probe never waits
 * for it.
 */
#include "core/folder_probe.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/comm_settings.h"
#include "core/program_files.h"

namespace qirel {

namespace fs = std::filesystem;

struct FolderProbe::State {
    mutable std::mutex mutex;
    fs::path current;
    bool done = false;

    void At(const fs::path& path) {
        const std::lock_guard<std::mutex> lock(mutex);
        current = path;
    }
    void Finish() {
        const std::lock_guard<std::mutex> lock(mutex);
        current.clear();
        done = true;
    }
};

namespace {

// The folder's entries, in order of name (at most FolderProbe::kMaxEntries).
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    // The cap counts kept names only, so "." and ".." do not use it up. The cap applies in readdir
    // order, before sorting, so a folder of more than 256 entries yields an arbitrary 256 and not
    // the first 256 by name.
    while (static_cast<int>(names.size()) < FolderProbe::kMaxEntries) {
        const dirent* entry = ::readdir(dir);
        if (!entry) break;
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

void Run(const fs::path& folder, const FolderProbe::Look& look, FolderProbe::State& state) {
    const auto at = [&](const fs::path& path) {
        state.At(path);
        look(path);
    };
    at(folder);
    // The files the start-up reads first, in its order, then the rest.
    std::vector<std::string> first{kLockFileName, kCommFileName, "ports.map", "Message"};
    for (const std::string& name : first) at(folder / name);
    // Current goes back to the folder while Entries lists it, because that listing can also wait
    // on the file system.
    state.At(folder);
    for (const std::string& name : Entries(folder))
        if (std::find(first.begin(), first.end(), name) == first.end()) at(folder / name);
}

}  // namespace

FolderProbe::FolderProbe(fs::path folder, Look look) : state_(std::make_shared<State>()) {
    if (!look) look = &FolderProbe::LookAt;
    // The thread owns what it uses: a look that hangs outlives the probe.
    std::thread([state = state_, folder = std::move(folder), look = std::move(look)] {
        Run(folder, look, *state);
        state->Finish();
    }).detach();
}

FolderProbe::~FolderProbe() = default;

bool FolderProbe::Done() const {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->done;
}

fs::path FolderProbe::Current() const {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->current;
}

void FolderProbe::LookAt(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return;
    if (S_ISREG(st.st_mode)) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return;
        char byte = 0;
        // The byte is read so that the file's data is asked for, not only its metadata; the result
        // is ignored.
        [[maybe_unused]] const ssize_t n = ::read(fd, &byte, 1);
        ::close(fd);
    } else if (S_ISDIR(st.st_mode)) {
        if (DIR* dir = ::opendir(path.c_str())) {
            ::readdir(dir);
            ::closedir(dir);
        }
    }
}

}  // namespace qirel
