// The file-work thread: jobs run in the order they were handed over, on a
// thread of their own, their completions on the thread that asks for them;
// a held-up disk holds nothing but the thread (the bounded queue refuses
// what may be given up, the end waits a bounded time).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/file_worker.h"
#include "support/blocked_disk.h"

using namespace qirel;
using namespace std::chrono_literals;

namespace {

constexpr auto kPatience = 30s;  // only a broken worker takes this long

}  // namespace

TEST(FileWorker, JobsRunInOrderOffTheCallerAndCompletionsOnTheCaller) {
    FileWorker worker;
    std::mutex m;
    std::vector<int> ran;
    std::vector<int> told;
    std::atomic<bool> offCaller{true};
    const std::thread::id caller = std::this_thread::get_id();
    std::uint64_t last = 0;
    for (int i = 0; i < 50; ++i) {
        last = worker.Post([&, i]() -> FileWorker::Completion {
            if (std::this_thread::get_id() == caller || !worker.OnWorkerThread()) offCaller = false;
            {
                std::lock_guard<std::mutex> hold(m);
                ran.push_back(i);
            }
            if (i % 10 != 0) return nullptr;
            return [&, i] {
                EXPECT_EQ(std::this_thread::get_id(), caller);
                told.push_back(i);
            };
        });
        ASSERT_NE(last, 0u);
    }
    ASSERT_TRUE(worker.WaitDone(last, kPatience));
    EXPECT_TRUE(offCaller);
    EXPECT_FALSE(worker.OnWorkerThread());
    std::vector<int> all(50);
    for (int i = 0; i < 50; ++i) all[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(ran, all);
    // Nothing runs on the caller until it asks.
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(worker.RunCompletions(), 5u);
    EXPECT_EQ(told, (std::vector<int>{0, 10, 20, 30, 40}));
}

// A job whose completion is delivered back: the wake is called on the
// file-work thread, once per completion, and the event loop it wakes runs
// them.
TEST(FileWorker, TheWakeComesFromTheFileWorkThreadForEachCompletion) {
    FileWorker worker;
    std::atomic<int> wakes{0};
    std::atomic<bool> wokenOnWorker{true};
    worker.SetCompletionWake([&] {
        if (!worker.OnWorkerThread()) wokenOnWorker = false;
        ++wakes;
    });
    std::string result;
    worker.Post([]() -> FileWorker::Completion { return nullptr; });
    const std::uint64_t t = worker.Post([&result]() -> FileWorker::Completion {
        std::string found = "swept 3 files";  // made on the file-work thread
        return [&result, found] { result = found; };
    });
    ASSERT_TRUE(worker.WaitDone(t, kPatience));
    EXPECT_EQ(wakes, 1);
    EXPECT_TRUE(wokenOnWorker);
    EXPECT_EQ(result, "");
    worker.RunCompletions();
    EXPECT_EQ(result, "swept 3 files");
    worker.SetCompletionWake(nullptr);
}

// While the disk does not answer, the caller hands work over without
// waiting: TryPost refuses once `capacity` jobs wait, Post always takes
// its job; once the disk answers every job taken runs, in order.
TEST(FileWorker, ABlockedDiskFillsTheBoundedQueueAndHoldsNothingElse) {
    FileWorker worker(4);
    std::vector<int> ran;
    std::mutex m;
    auto job = [&](int i) {
        return [&, i]() -> FileWorker::Completion {
            std::lock_guard<std::mutex> hold(m);
            ran.push_back(i);
            return nullptr;
        };
    };
    test::BlockedDisk disk(worker);
    std::vector<std::uint64_t> tickets;
    for (int i = 0; i < 6; ++i) tickets.push_back(worker.TryPost(job(i)));
    EXPECT_TRUE(std::all_of(tickets.begin(), tickets.begin() + 4, [](auto t) { return t != 0; }));
    EXPECT_EQ(tickets[4], 0u);
    EXPECT_EQ(tickets[5], 0u);
    EXPECT_FALSE(worker.HasRoom());
    const std::uint64_t kept = worker.Post(job(6));
    EXPECT_NE(kept, 0u);
    EXPECT_EQ(worker.Pending(), 6u);  // the blocked job and five
    EXPECT_FALSE(worker.Done(tickets[0]));
    {
        std::lock_guard<std::mutex> hold(m);
        EXPECT_TRUE(ran.empty());
    }
    disk.Release();
    ASSERT_TRUE(worker.WaitDone(kept, kPatience));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 6}));
    EXPECT_TRUE(worker.HasRoom());
}

// The end waits for the disk no longer than its bound: the jobs still
// waiting are given up, the one that holds the thread ends with the process,
// and nothing is taken any more.
TEST(FileWorker, TheEndWaitsABoundedTimeForAHeldUpDisk) {
    std::atomic<bool> dropped{true};
    auto disk = std::make_unique<FileWorker>(FileWorker::kDefaultCapacity, 50ms);
    auto held = std::make_unique<test::BlockedDisk>(*disk);
    disk->Post([&dropped]() -> FileWorker::Completion {
        dropped = false;
        return nullptr;
    });
    EXPECT_EQ(disk->Finish(20ms), 2u);
    EXPECT_EQ(disk->Abandon(), 1u);
    EXPECT_EQ(disk->Post([]() -> FileWorker::Completion { return nullptr; }), 0u);
    EXPECT_FALSE(disk->WaitIdle(10ms));
    disk.reset();  // does not wait for the held-up job
    held->Release();
    held.reset();
    EXPECT_TRUE(dropped);

    // A worker that is done ends at once.
    FileWorker idle(FileWorker::kDefaultCapacity, 50ms);
    EXPECT_EQ(idle.Finish(kPatience), 0u);
}

// The file of the job the thread runs is told while it runs (what a disk
// that does not answer holds up), and nothing once it is done.
TEST(FileWorker, TheFileOfTheJobRunningIsTold) {
    FileWorker worker;
    std::promise<void> go;
    std::shared_future<void> until = go.get_future().share();
    std::promise<void> started;
    std::future<void> running = started.get_future();
    const std::uint64_t held = worker.Post(
        [&started, until]() -> FileWorker::Completion {
            started.set_value();
            until.wait();
            return nullptr;
        },
        "/folder/Message/HistoryTester(202612).log");
    worker.Post([]() -> FileWorker::Completion { return nullptr; }, "/folder/ANALOG.$$$");
    running.wait();
    EXPECT_EQ(worker.RunningFile(), std::filesystem::path("/folder/Message/HistoryTester(202612).log"));
    go.set_value();
    ASSERT_TRUE(worker.WaitIdle(std::chrono::seconds(60)));
    EXPECT_TRUE(worker.Done(held));
    EXPECT_EQ(worker.RunningFile(), std::filesystem::path());
}
