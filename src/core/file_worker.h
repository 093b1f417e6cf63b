// The file-work thread: one thread of its own that takes file work handed to
// it and does it in the order it was handed over, so that the thread that
// hands it over (the event thread, which watches the machine) never waits on
// a disk. A slow or hung disk holds up this thread and what waits in its
// queue, nothing else.
//
// A job runs on the file-work thread; what it returns (a completion, or
// nothing) runs later on the thread that calls RunCompletions: the event
// thread, woken by the program's event loop (core/ui/file_work_qt.h) or, in
// tests and tools, by whoever calls it. A job therefore works only on what it
// owns (copies of the bytes it writes), and tells its outcome through its
// completion or through state it shares by pointer with atomics.
//
// The queue is bounded for the work that may be given up: TryPost refuses a
// job while `capacity` jobs wait (the message history's lines; their caller
// tells the operator). Post always queues: for work that is bounded by its
// callers (one journal update waiting at most, record files saved by the
// operator's clicks, one-shot jobs).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace qirel {

class FileWorker {
public:
    using Completion = std::function<void()>;
    using Job = std::function<Completion()>;

    static constexpr std::size_t kDefaultCapacity = 4096;
    // How long the end of the program waits for the file work at most.
    static constexpr std::chrono::milliseconds kEndWait{3000};

    explicit FileWorker(std::size_t capacity = kDefaultCapacity, std::chrono::milliseconds endWait = kEndWait);
    // Waits at most `endWait` for the jobs handed over (Finish), then ends
    // the thread; a thread still held up by its disk is left to end with the
    // process (the jobs waiting are dropped, it runs no further job).
    ~FileWorker();
    FileWorker(const FileWorker&) = delete;
    FileWorker& operator=(const FileWorker&) = delete;

    // A job for the thread, after every job handed over before. Returns its
    // ticket (see Done), or 0 when it was not taken: TryPost while `capacity`
    // jobs wait, either once the worker has been given up (Abandon).
    // `file`: the file the job works on, told by RunningFile while it runs.
    std::uint64_t Post(Job job, std::filesystem::path file = {});
    std::uint64_t TryPost(Job job, std::filesystem::path file = {});
    // The file of the job running now (empty: none runs, or it named none):
    // what a disk that does not answer holds up.
    std::filesystem::path RunningFile() const;

    // Whether the job of `ticket` (and every job before it) has run.
    bool Done(std::uint64_t ticket) const;
    // Waits until it has, at most `bound` (and no longer once the worker is
    // given up); true when it has.
    bool WaitDone(std::uint64_t ticket, std::chrono::milliseconds bound);
    // Waits until every job handed over so far has run, at most `bound`.
    bool WaitIdle(std::chrono::milliseconds bound);
    // Jobs waiting or running.
    std::size_t Pending() const;
    // Whether TryPost would take a job now.
    bool HasRoom() const;

    // Called on the file-work thread whenever a completion comes to wait
    // (the event loop's adapter posts itself a call to RunCompletions); none:
    // completions wait for the next RunCompletions.
    void SetCompletionWake(std::function<void()> wake);
    // Runs the completions that wait, in the order of their jobs, on the
    // calling thread; returns how many ran.
    std::size_t RunCompletions();

    // Waits at most `bound` for every job handed over, then runs the
    // completions that wait; returns the number of jobs still waiting or
    // running (0: all done).
    std::size_t Finish(std::chrono::milliseconds bound);
    // No job is taken any more, and the jobs still waiting are dropped; the
    // one running finishes when its disk lets it. Returns how many were
    // dropped.
    std::size_t Abandon();

    // Whether the calling thread is the file-work thread.
    bool OnWorkerThread() const;

private:
    struct Shared;
    std::uint64_t Enqueue(Job job, std::filesystem::path file, bool bounded);
    static void Run(std::shared_ptr<Shared> s);

    std::shared_ptr<Shared> s_;
    std::chrono::milliseconds endWait_;
    std::thread thread_;
};

}  // namespace qirel
