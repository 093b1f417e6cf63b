// A look at the program folder before the start-up works in it: every file
// and folder the start-up reads is opened once (and read a byte of), on a
// thread of the probe's own, so that a folder on a share that hangs holds
// that thread alone while the window says what it waits for.
//
// The order is the start-up's: the folder itself, its lock file, the serial
// settings, the port map, the history's folder, then everything else the
// folder lists (at most kMaxEntries of them), each once. A regular file is
// opened without blocking and read a byte of; a folder is opened and its
// first entry read; anything else (a link, a pipe, a device) is only looked
// up, as the start-up refuses it without opening it. Nothing is made,
// changed or kept open.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

namespace qirel {

class FolderProbe {
public:
    static constexpr int kMaxEntries = 256;
    // The look at one path: returns once the file system has answered it.
    using Look = std::function<void(const std::filesystem::path&)>;

    // Starts the look at `folder` (`look`: none for LookAt).
    explicit FolderProbe(std::filesystem::path folder, Look look = {});
    // A look still under way goes on by itself; nothing waits for it.
    ~FolderProbe();
    FolderProbe(const FolderProbe&) = delete;
    FolderProbe& operator=(const FolderProbe&) = delete;

    // Every path has answered.
    bool Done() const;
    // The path the look waits on now (empty once done).
    std::filesystem::path Current() const;

    // The real look (see above).
    static void LookAt(const std::filesystem::path& path);

    // What the probe's thread and the probe share.
    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace qirel
