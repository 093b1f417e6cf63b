#include "core/file_worker.h"

#include <signal.h>

#include <utility>

namespace qirel {

struct FileWorker::Shared {
    explicit Shared(std::size_t capacity) : capacity(capacity) {}

    const std::size_t capacity;
    mutable std::mutex m;
    std::condition_variable work;     // a job came, or the end
    mutable std::condition_variable progress;  // a job ran
    struct Queued {
        std::uint64_t ticket;
        Job job;
        std::filesystem::path file;
    };
    std::deque<Queued> queue;
    std::filesystem::path runningFile;  // of the job running now
    std::uint64_t posted = 0;   // the ticket of the last job taken
    std::uint64_t done = 0;     // the ticket of the last job that ran
    bool running = false;       // a job runs now
    bool stop = false;          // the thread ends once the queue is empty
    bool abandoned = false;     // no job is taken or run any more
    std::thread::id worker;
    std::deque<Completion> completions;

    // The wake is called outside `m` (it may post to an event loop) and
    // changed under its own lock, so that whoever clears it knows that it is
    // not being called any more.
    std::mutex wakeLock;
    std::function<void()> wake;
};

FileWorker::FileWorker(std::size_t capacity, std::chrono::milliseconds endWait)
    : s_(std::make_shared<Shared>(capacity)), endWait_(endWait) {
    thread_ = std::thread(Run, s_);
    std::lock_guard<std::mutex> hold(s_->m);
    s_->worker = thread_.get_id();
}

FileWorker::~FileWorker() {
    Finish(endWait_);
    {
        std::lock_guard<std::mutex> hold(s_->wakeLock);
        s_->wake = nullptr;
    }
    bool idle;
    {
        std::lock_guard<std::mutex> hold(s_->m);
        idle = s_->queue.empty() && !s_->running;
        s_->stop = true;
        if (!idle) {
            // Held up by its disk: the jobs waiting are given up, and the
            // thread ends with the process (it holds its own share of the
            // state it works on).
            s_->abandoned = true;
            s_->queue.clear();
        }
    }
    s_->work.notify_all();
    if (idle) thread_.join();
    else thread_.detach();
}

void FileWorker::Run(std::shared_ptr<Shared> s) {
    // This thread takes no signal sent to the process: they go to the
    // threads that watch for them. A fault of its own (and what its own
    // writes raise: a pipe without reader, a file past its size limit) stays
    // its own.
    sigset_t all;
    sigfillset(&all);
    for (int own : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT, SIGPIPE, SIGXFSZ}) sigdelset(&all, own);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);

    std::unique_lock<std::mutex> lock(s->m);
    for (;;) {
        s->work.wait(lock, [&] { return s->abandoned || s->stop || !s->queue.empty(); });
        if (s->abandoned || s->queue.empty()) break;  // the end: nothing left to do
        auto [ticket, job, file] = std::move(s->queue.front());
        s->queue.pop_front();
        s->running = true;
        s->runningFile = std::move(file);
        lock.unlock();
        Completion completion;
        try {
            completion = job();
        } catch (...) {
            // A job that could not be done (out of memory) tells nothing.
        }
        job = nullptr;  // what it held goes here, on this thread
        lock.lock();
        const bool tell = static_cast<bool>(completion);
        if (tell) s->completions.push_back(std::move(completion));
        // The wake comes before the job counts as done: whoever waits for
        // the job finds its completion waiting and woken.
        if (tell && !s->abandoned) {
            lock.unlock();
            {
                std::lock_guard<std::mutex> hold(s->wakeLock);
                if (s->wake) s->wake();
            }
            lock.lock();
        }
        s->running = false;
        s->runningFile.clear();
        s->done = ticket;
        s->progress.notify_all();
    }
}

std::uint64_t FileWorker::Enqueue(Job job, std::filesystem::path file, bool bounded) {
    std::uint64_t ticket;
    {
        std::lock_guard<std::mutex> hold(s_->m);
        if (s_->abandoned || s_->stop) return 0;
        if (bounded && s_->queue.size() >= s_->capacity) return 0;
        ticket = ++s_->posted;
        s_->queue.push_back({ticket, std::move(job), std::move(file)});
    }
    s_->work.notify_one();
    return ticket;
}

std::uint64_t FileWorker::Post(Job job, std::filesystem::path file) { return Enqueue(std::move(job), std::move(file), false); }

std::uint64_t FileWorker::TryPost(Job job, std::filesystem::path file) {
    return Enqueue(std::move(job), std::move(file), true);
}

std::filesystem::path FileWorker::RunningFile() const {
    std::lock_guard<std::mutex> hold(s_->m);
    return s_->running ? s_->runningFile : std::filesystem::path();
}

bool FileWorker::Done(std::uint64_t ticket) const {
    std::lock_guard<std::mutex> hold(s_->m);
    return s_->done >= ticket;
}

bool FileWorker::WaitDone(std::uint64_t ticket, std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> lock(s_->m);
    s_->progress.wait_for(lock, bound, [&] { return s_->done >= ticket || s_->abandoned; });
    return s_->done >= ticket;
}

bool FileWorker::WaitIdle(std::chrono::milliseconds bound) {
    std::uint64_t last;
    {
        std::lock_guard<std::mutex> hold(s_->m);
        last = s_->posted;
    }
    return WaitDone(last, bound);
}

std::size_t FileWorker::Pending() const {
    std::lock_guard<std::mutex> hold(s_->m);
    return s_->queue.size() + (s_->running ? 1 : 0);
}

bool FileWorker::HasRoom() const {
    std::lock_guard<std::mutex> hold(s_->m);
    return !s_->abandoned && !s_->stop && s_->queue.size() < s_->capacity;
}

void FileWorker::SetCompletionWake(std::function<void()> wake) {
    std::lock_guard<std::mutex> hold(s_->wakeLock);
    s_->wake = std::move(wake);
}

std::size_t FileWorker::RunCompletions() {
    std::deque<Completion> ready;
    {
        std::lock_guard<std::mutex> hold(s_->m);
        ready.swap(s_->completions);
    }
    for (Completion& c : ready) c();
    return ready.size();
}

std::size_t FileWorker::Finish(std::chrono::milliseconds bound) {
    WaitIdle(bound);
    RunCompletions();
    return Pending();
}

std::size_t FileWorker::Abandon() {
    std::size_t dropped;
    {
        std::lock_guard<std::mutex> hold(s_->m);
        dropped = s_->queue.size();
        s_->queue.clear();
        s_->abandoned = true;
    }
    s_->work.notify_all();
    s_->progress.notify_all();
    return dropped;
}

bool FileWorker::OnWorkerThread() const {
    std::lock_guard<std::mutex> hold(s_->m);
    return std::this_thread::get_id() == s_->worker;
}

}  // namespace qirel
