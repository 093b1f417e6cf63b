// Folders and limits that make writing a file fail, for tests of what a
// failed write leaves behind. Both also work when the tests run as root.
#pragma once

#include <csignal>
#include <filesystem>
#include <initializer_list>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qirel {

// For a process running as root: the calling thread's rights to override
// file permissions (`capabilities`, e.g. CAP_DAC_OVERRIDE, all below 32)
// suspended until the object goes, so that it meets the file system's
// refusals as any user does.
class SuspendedCapabilities {
public:
    explicit SuspendedCapabilities(std::initializer_list<int> capabilities) {
        if (::geteuid() != 0 || !Capabilities(saved_)) return;
        __user_cap_data_struct data[2] = {saved_[0], saved_[1]};
        for (int c : capabilities) data[0].effective &= ~(1u << c);
        dropped_ = SetCapabilities(data);
    }
    ~SuspendedCapabilities() {
        if (dropped_) SetCapabilities(saved_);
    }
    SuspendedCapabilities(const SuspendedCapabilities&) = delete;
    SuspendedCapabilities& operator=(const SuspendedCapabilities&) = delete;

private:
    static bool Capabilities(__user_cap_data_struct (&data)[2]) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &header, data) == 0;
    }
    static bool SetCapabilities(__user_cap_data_struct (&data)[2]) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

// A folder that cannot be written into: its permissions read-only, and, for
// a process running as root, the calling thread's right to override them
// (CAP_DAC_OVERRIDE) suspended until the object goes.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path path)
        : path_(std::move(path)), rights_{(MakeReadOnly(path_), CAP_DAC_OVERRIDE)} {}
    ~ReadOnlyFolder() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    static void MakeReadOnly(const std::filesystem::path& path) {
        std::filesystem::create_directories(path);
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                               std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                               std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec);
    }

    std::filesystem::path path_;
    SuspendedCapabilities rights_;
};

// A full disk, as far as this process sees it: no file may grow beyond
// `bytes` until the object goes (the signal such a write raises is ignored,
// so the write fails with an error instead).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace qirel
