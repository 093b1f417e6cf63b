// A disk that does not answer, as the file-work thread meets it: a job that
// holds the thread until the test lets it go, so that everything handed over
// after it waits, as behind a write to a hung network folder.
#pragma once

#include <filesystem>
#include <future>
#include <memory>

#include "core/file_worker.h"

namespace qirel::test {

class BlockedDisk {
public:
    // Holds `worker` from now on (after the jobs already waiting), in a
    // write of `file` (none: a job that names no file).
    explicit BlockedDisk(FileWorker& worker, std::filesystem::path file = {}) {
        std::shared_future<void> until = open_.get_future().share();
        auto started = std::make_shared<std::promise<void>>();
        std::future<void> holding = started->get_future();
        worker.Post([until, started]() -> FileWorker::Completion {
            started->set_value();
            until.wait();
            return nullptr;
        }, std::move(file));
        holding.wait();
    }
    ~BlockedDisk() { Release(); }
    BlockedDisk(const BlockedDisk&) = delete;
    BlockedDisk& operator=(const BlockedDisk&) = delete;

    // The disk answers again.
    void Release() {
        if (!released_) open_.set_value();
        released_ = true;
    }

private:
    std::promise<void> open_;
    bool released_ = false;
};

}  // namespace qirel::test
