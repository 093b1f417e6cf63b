// How the program's writes reach its file-work thread (core/file_worker.h),
// so that no write holds up the event thread while it watches the machine:
//
//   - every line of the message history is appended, in the order of the
//     lines (core/history.h), by a thread of the history's own where the
//     program gives it one, so that a "Message" folder that does not answer
//     holds up no other file (nor a hung data folder the history), and each
//     file that fails or falls behind is named for itself;
//   - the recording's journal is written by it (core/recording.h);
//   - the record files SetCh.cfg, Calibrat.cfg and Datainfo.cfg, saved by
//     the window's controls and dialogs through SaveSettingsReported and its
//     kin (core/write_failure.h), are handed to it while the crosshead may
//     move; otherwise they are written at once, as before, once the saves
//     handed over are done.
//
// What the thread cannot do (a write that fails, a history line that its
// full queue refused) is told on the status bar (the notice) and in the
// history; never in a box, which would hide the Stop button.
//
// The records of the run (core/records.h) hold the route; without a worker
// (tools, most tests) every write is made at once by its caller.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "core/fileio.h"

namespace qirel {

class FileWorker;

struct FileWorkRoute {
    FileWorker* worker = nullptr;
    // The history's own thread (none: the history goes to `worker`).
    FileWorker* historyWorker = nullptr;
    // Whether the crosshead may move now (the machine link's say); none: it
    // never does.
    std::function<bool()> crossheadMayMove;
    // The status bar's message panel (panel 2): file work that failed or
    // fell behind. None: the history alone says it.
    std::function<void(std::string_view text)> notice;

    // The history file: lines the full queue refused since it last took one
    // (and whether that was told), and the files whose last append failed
    // (kept by the thread that appends: a failure is told once until an
    // append to that file succeeds again).
    std::size_t historyLinesDropped = 0;
    bool historyOverflowTold = false;
    // History lines handed to the thread, and those of them it is done with
    // (appended, or failed and told): the rest are what an end that gives
    // up loses.
    std::size_t historyLinesPosted = 0;
    std::shared_ptr<std::atomic<std::size_t>> historyLinesDone = std::make_shared<std::atomic<std::size_t>>(0);
    // The history lines the end gave up (FinishFileWork).
    std::size_t historyLinesGivenUp = 0;
    // The run's last line is in (core/history.h, CloseHistoryFile).
    bool historyClosed = false;
    // The program ends: every record file goes to the thread, whatever the
    // crosshead does, so that the end's bounded wait bounds it too.
    bool ending = false;
    struct FailingFiles {
        std::mutex lock;
        std::set<std::filesystem::path> files;
    };
    std::shared_ptr<FailingFiles> historyFailing = std::make_shared<FailingFiles>();

    // The last record file handed to the thread (its ticket): a record file
    // written at once waits for it first, so that an older save never lands
    // after a newer one.
    std::uint64_t lastRecordSave = 0;
};

// The route of the records in use.
FileWorkRoute& FileWork();

// The program's file-work thread (none: every write at once); the predicate
// that says whether the crosshead may move; the status bar's notice.
void SetFileWorker(FileWorker* worker);
// The history's own thread (none: the history goes to the file-work thread).
void SetHistoryFileWorker(FileWorker* worker);
// The thread that appends the history's lines now (none: at once).
FileWorker* HistoryFileWorker();
void SetFileWorkWatch(std::function<bool()> crossheadMayMove);
void SetFileWorkNotice(std::function<void(std::string_view text)> notice);

// Whether a record file saved now goes to the thread without waiting: there
// is one and the crosshead may move.
bool WritesInBackground();

// Tells `text` on the status bar (nothing without a notice).
void ShowFileWorkNotice(std::string_view text);

// Waits until the record files handed to the thread are written (nothing
// to wait for without the thread, or on it).
void AwaitRecordSaves();

// Hands the save of a record file to the thread: `write` runs there and
// returns whether it wrote `path`; a failure is told once done (history and
// status bar, with the system's reason). False when there is no thread.
bool SaveRecordInBackground(const std::filesystem::path& path, const std::function<bool()>& write);

// A record file (or bytes in one) written by `write`, which returns whether
// it wrote `path`: handed to the thread while the crosshead may move (true:
// a failure is told once it happened), else written at once, after the
// record files handed over before.
bool WriteRecordFile(const std::filesystem::path& path, const std::function<bool()>& write);

// The end of the program, after the stop has gone out: waits at most
// `bound` (FileWorker::kEndWait) in all for the file work handed over to
// either thread. Returns how many jobs were still waiting or running then
// (0 without a thread); they are given up, and standard error says so,
// naming the file each thread was held up by, with the number of history
// lines among them (kept in historyLinesGivenUp for the next start, see
// RecordUnwrittenHistoryLines). Nothing here waits on a disk beyond `bound`.
std::size_t FinishFileWork(std::chrono::milliseconds bound);
std::size_t FinishFileWork();
// Waits at most `bound` in all for the file work handed over to either
// thread and runs the completions that wait (what it has to tell); true when all is done.
bool SettleFileWork(std::chrono::milliseconds bound);

// The texts of the status bar, in the language `language` (0 Korean, any
// other English).
std::string HistoryFailingText(const FailedWrite& failed, int language);
std::string HistoryBehindText(const std::filesystem::path& file, int language);
std::string RecordSaveFailedText(const FailedWrite& failed, int language);
// A write held up by `file`, whose disk does not answer.
std::string FileHeldUpText(const std::filesystem::path& file, int language);

}  // namespace qirel
