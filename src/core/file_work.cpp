/*
 * Routes the program's writes to the file-work thread and the history's own thread, both held in
 * the run's records. A record save goes to the thread when WritesInBackground allows it and the
 * thread takes it; otherwise the caller first waits for the last save it handed over and then
 * writes at once, so saves land in the order they were made. A save that fails on the thread is
 * reported later, on the event thread, through its completion. At the end, FinishFileWork waits
 * once, with one shared deadline, for both threads. It then abandons what is left, reports it on
 * standard error and adds the lost history lines to historyLinesGivenUp.
 */
#include "core/file_work.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/file_worker.h"
#include "core/history.h"
#include "core/language.h"
#include "core/records.h"
#include "core/write_failure.h"

namespace qirel {

namespace {

// Each text is a Korean and English pair; In(language) picks one, and the status-bar texts at the
// end of the file append the file or failure line to it.
constexpr LanguageText kHistoryFailing{"메시지 기록 파일을 쓸 수 없습니다: ", "The message history cannot be written: "};
constexpr LanguageText kHistoryBehind{"디스크가 따라가지 못해 메시지 기록의 일부 줄을 파일에 쓰지 못했습니다: ",
                                      "The disk does not keep up: lines of the message history are not written to "};
constexpr LanguageText kFileHeldUp{"디스크가 응답하지 않아 다른 파일의 쓰기가 기다립니다: ",
                                  "The disk does not answer, and the writes of other files wait behind: "};
constexpr LanguageText kRecordSaveFailed{"파일을 저장할 수 없습니다: ", "Cannot save the file: "};

}  // namespace

FileWorkRoute& FileWork() { return RecordsOfTheRun().FileWork; }

namespace {

// The history's counts are those of the thread its lines were handed to.
void HistoryThreadChanged(FileWorkRoute& r, FileWorker* before) {
    // The counts reset only when the thread that appends the history really changes. The done
    // counter is a new shared object rather than a stored zero, so anything still holding the old
    // one counts into that one.
    if (HistoryFileWorker() == before) return;
    r.historyLinesPosted = 0;
    r.historyLinesDone = std::make_shared<std::atomic<std::size_t>>(0);
}

}  // namespace

void SetFileWorker(FileWorker* worker) {
    FileWorkRoute& r = FileWork();
    if (r.worker == worker) return;
    // Taken before the change because HistoryFileWorker falls back to `worker`: with no
    // historyWorker, changing `worker` also moves the history.
    FileWorker* const history = HistoryFileWorker();
    // The tickets are those of the thread they were handed to.
    r.worker = worker;
    // A ticket of the old thread means nothing to the new one, whose numbering starts over at 1.
    r.lastRecordSave = 0;
    HistoryThreadChanged(r, history);
}

void SetHistoryFileWorker(FileWorker* worker) {
    FileWorkRoute& r = FileWork();
    if (r.historyWorker == worker) return;
    FileWorker* const history = HistoryFileWorker();
    r.historyWorker = worker;
    HistoryThreadChanged(r, history);
}

FileWorker* HistoryFileWorker() {
    const FileWorkRoute& r = FileWork();
    return r.historyWorker ? r.historyWorker : r.worker;
}

void SetFileWorkWatch(std::function<bool()> crossheadMayMove) { FileWork().crossheadMayMove = std::move(crossheadMayMove); }

void SetFileWorkNotice(std::function<void(std::string_view)> notice) { FileWork().notice = std::move(notice); }

bool WritesInBackground() {
    const FileWorkRoute& r = FileWork();
    // `ending` sends every save to the thread whatever the crosshead does; with no predicate and
    // no ending, every save is made at once.
    return r.worker && (r.ending || (r.crossheadMayMove && r.crossheadMayMove()));
}

void ShowFileWorkNotice(std::string_view text) {
    const FileWorkRoute& r = FileWork();
    if (r.notice) r.notice(text);
}

void AwaitRecordSaves() {
    FileWorkRoute& r = FileWork();
    // On the worker thread itself, waiting would block the very thread that must run the job.
    if (!r.worker || r.lastRecordSave == 0 || r.worker->OnWorkerThread()) return;
    // A record file is written at once only while the crosshead stands: the
    // wait is that of the write itself.
    r.worker->WaitDone(r.lastRecordSave, std::chrono::hours(24));
    // Cleared even when the wait ran out or the thread was abandoned.
    r.lastRecordSave = 0;
}

bool SaveRecordInBackground(const std::filesystem::path& path, const std::function<bool()>& write) {
    FileWorkRoute& r = FileWork();
    if (!r.worker) return false;
    // Captures `path` and `write` by value because the job runs after this call returns. A null
    // completion means success; on failure the time is taken here, when it failed.
    const std::uint64_t ticket = r.worker->Post([path, write]() -> FileWorker::Completion {
        if (write()) return nullptr;
        // The reason is this thread's: taken here, told on the event thread.
        FailedWrite failed = FailedWriteOf(path.string());
        return [failed = std::move(failed), when = LocalNow()] {
            const HistoryStamp at(when);
            RecordWriteFailure(failed);
            ShowFileWorkNotice(RecordSaveFailedText(failed, tSettings().Language));
        };
    }, path);
    // Ticket 0 means the thread is stopping or abandoned, so WriteRecordFile writes at once
    // instead.
    if (ticket == 0) return false;
    r.lastRecordSave = ticket;
    return true;
}

bool WriteRecordFile(const std::filesystem::path& path, const std::function<bool()>& write) {
    if (WritesInBackground() && SaveRecordInBackground(path, write)) return true;
    AwaitRecordSaves();
    return write();
}

namespace {

// The threads the end waits for: the file-work thread and the history's own
// (when it has one).
std::vector<FileWorker*> EndThreads() {
    const FileWorkRoute& r = FileWork();
    std::vector<FileWorker*> out;
    if (r.worker) out.push_back(r.worker);
    // When both point to the same thread, it is listed once, so it is not waited on twice.
    if (r.historyWorker && r.historyWorker != r.worker) out.push_back(r.historyWorker);
    return out;
}

std::chrono::milliseconds Left(std::chrono::steady_clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    // With one deadline for all threads, a 5000 ms bound where the first thread takes 4000 ms
    // leaves about 1000 ms for the second; once the deadline is past, the wait is clamped to 0.
    return std::max(left, std::chrono::milliseconds(0));
}

}  // namespace

bool SettleFileWork(std::chrono::milliseconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    bool settled = true;
    // Finish is called before `&& settled` is evaluated, so every thread gets its wait and its
    // completions run even after one has failed.
    for (FileWorker* worker : EndThreads()) settled = worker->Finish(Left(until)) == 0 && settled;
    return settled;
}

std::size_t FinishFileWork() { return FinishFileWork(FileWorker::kEndWait); }

std::size_t FinishFileWork(std::chrono::milliseconds bound) {
    FileWorkRoute& r = FileWork();
    const std::vector<FileWorker*> threads = EndThreads();
    if (threads.empty()) return 0;
    const auto until = std::chrono::steady_clock::now() + bound;
    std::size_t left = 0;
    std::vector<std::size_t> leftOf;
    for (FileWorker* worker : threads) left += leftOf.emplace_back(worker->Finish(Left(until)));
    if (left == 0 && r.historyLinesDropped == 0) return 0;
    // What each thread was held up by, then it is given up.
    std::size_t dropped = 0;
    std::string heldBy;
    for (std::size_t i = 0; i < threads.size(); ++i) {
        if (leftOf[i] == 0) continue;
        // The running file is read before Abandon. Abandon counts only queued jobs, so `dropped`
        // can be smaller than `left`.
        const std::filesystem::path file = threads[i]->RunningFile();
        if (!file.empty()) heldBy += (heldBy.empty() ? "" : ", ") + file.string();
        dropped += threads[i]->Abandon();
    }
    // The lines never appended: those handed over and not done (the one
    // being written among them), and those the full queue refused.
    const std::size_t done = r.historyLinesDone->load();
    // With 10 lines posted, 7 done and 2 refused, 5 lines are lost. The comparison keeps a `done`
    // count above `posted` from wrapping around.
    const std::size_t lines =
        (r.historyLinesPosted > done ? r.historyLinesPosted - done : 0) + std::exchange(r.historyLinesDropped, 0);
    r.historyLinesGivenUp += lines;
    // Seconds are truncated, so a 2500 ms bound prints 2.
    if (left != 0)
        std::fprintf(stderr,
                     "qirel: %zu file writes were still waiting on a disk that did not answer within %lld s at the "
                     "end%s%s; %zu of them were given up.\n",
                     left, static_cast<long long>(bound.count() / 1000), heldBy.empty() ? "" : ", held up by ",
                     heldBy.c_str(), dropped);
    if (lines != 0)
        std::fprintf(stderr,
                     "qirel: %zu lines of the message history were not written; the next start's history says so.\n",
                     lines);
    return left;
}

std::string HistoryFailingText(const FailedWrite& failed, int language) {
    return std::string(kHistoryFailing.In(language)) + FailedWriteLine(failed);
}

std::string HistoryBehindText(const std::filesystem::path& file, int language) {
    return std::string(kHistoryBehind.In(language)) + file.string();
}

std::string FileHeldUpText(const std::filesystem::path& file, int language) {
    return std::string(kFileHeldUp.In(language)) + file.string();
}

std::string RecordSaveFailedText(const FailedWrite& failed, int language) {
    return std::string(kRecordSaveFailed.In(language)) + FailedWriteLine(failed);
}

}  // namespace qirel
