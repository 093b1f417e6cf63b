// The journal of a running recording: the recording file "ANALOG.$$$" in the
// program folder holds, while a test records, the sample as the end of the
// test would save it at the moment of the journal's last update: the test
// information with its segment index for the points written, the results
// with the last of those points as result point 3, then the points. A
// program that is killed during a test therefore leaves a sample data file
// whose every byte is what the save would have written then.
//
// An update is cheap: it appends the points recorded since the last one and
// then writes the 6,000 bytes of the header and results again in place. A
// reader of a journal cut short by a kill between the two steps takes only
// the points the header states (see RecoverableSampleBytes): exactly the
// sample of the update before. The file only ever grows: an update that
// cannot add to what the file holds (the first, or one after a failure)
// writes the whole sample as a new file and renames it over the journal, so
// that whenever the program ends, is killed or gives up on a slow disk, the
// file holds at least the sample of its last complete update.
//
// The program's journal is written by its file-work thread: the caller hands
// each update over and never waits for the disk. The updates are written in
// order, so that the file always holds the sample of the last update written
// (and of the update before it, cut as above, after a kill); the recording
// in memory stays the truth the end of the test saves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "core/bytes.h"
#include "core/fileio.h"
#include "core/result_record.h"
#include "core/support_func.h"

namespace qirel {

struct DataInfoRecord;
class FileWorker;

// The file operations a journal makes, on the writing thread: the real disk
// (RealJournalDisk), or a test's stand-in for a slow or failing one. A
// failure leaves its reason in LastFileError(path).
class JournalDisk {
public:
    // The journal opened to add to it.
    class OpenFile {
    public:
        virtual ~OpenFile() = default;
        // Writes all of `data` at `offset`.
        virtual bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) = 0;
    };
    virtual ~JournalDisk() = default;
    // `bytes` become the file `path` whole, through a new file renamed over
    // it: until then the file stays as it was (a link in its place is
    // replaced, never followed).
    virtual bool Replace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) = 0;
    // The existing regular file `path`, opened to write in it without
    // cutting it (never through a link); nothing when it cannot be.
    virtual std::unique_ptr<OpenFile> OpenExisting(const std::filesystem::path& path) = 0;
    // The failure just met on `path`, with its reason.
    virtual FailedWrite Failure(const std::filesystem::path& path) { return FailedWriteOf(path.string()); }
};
// The program's disk.
std::shared_ptr<JournalDisk> RealJournalDisk();

// The records of a sample as the end of a test completes them for its
// points: the segment index of `info` for their number and, when there is a
// point, result point 3 (load, displacement and time) from the last one.
void CompleteSampleRecords(DataInfoRecord& info, ResultRecord& result, std::span<const CurvePoint> points);

class RecordingJournal {
public:
    // Seconds between two updates at most (the points recorded since the last
    // update are the most a kill can take).
    static constexpr double kIntervalSeconds = 0.5;
    // An update handed to the file-work thread and not yet written this many
    // seconds later: the journal does not keep up (its disk is slow or hung).
    static constexpr double kBehindSeconds = 1.0;

    RecordingJournal();
    ~RecordingJournal();
    RecordingJournal(const RecordingJournal&) = delete;
    RecordingJournal& operator=(const RecordingJournal&) = delete;

    // The thread that writes the file (core/file_worker.h), for the
    // recordings begun from now on; none: every write is made at once by the
    // caller.
    void SetWorker(FileWorker* worker) { worker_ = worker; }
    // The disk the journals begun from now on are written to (tests; the
    // real disk by default).
    void SetDisk(std::shared_ptr<JournalDisk> disk) { disk_ = std::move(disk); }

    // A new recording journalled to `file`; nothing is written before its
    // first point.
    void Begin(const std::filesystem::path& file);
    // Brings the file up to the recording when an update is due: the first
    // point, `now` (seconds of a steady clock) kIntervalSeconds or more after
    // the last update, or `force`. `info` and `result` are the records as the
    // test has them (completed here on copies).
    //
    // With a worker the update is handed over (the header's bytes and the
    // points new to the file) and written there, in order; while the update
    // before it is still being written, a due update waits for the next one
    // (which takes all the points since), so that at most one waits at any
    // time; only a forced update goes after it: it adds its points to what
    // the update before leaves, or, should that one fail, writes the whole
    // sample as a new file renamed over the journal. No update ever cuts the
    // file: a kill, or an end that gives up waiting, leaves at least the
    // sample of the last update written. Without a worker the update is
    // written here.
    //
    // False when the write failed (without a worker): the next update then
    // writes the whole file again, as it does after a failure the worker met.
    bool Update(const DataInfoRecord& info, const ResultRecord& result, std::span<const CurvePoint> points, double now,
                bool force = false);
    // The end of the recording: the updates end, and `sample` (the whole
    // sample, as the end of the test saves it) becomes `file` (the journal's
    // place) through a temporary file and a rename, after every update
    // handed over. Without a worker: whether it was written (the reason in
    // LastFileError). With one: true; a failure is told once it happened
    // (the history line "Cannot save the file: ...").
    bool WriteSample(const std::filesystem::path& file, Bytes sample);
    // Whether a worker writes the file.
    bool HasWorker() const { return worker_ != nullptr; }
    // The updates end and the file is closed; it stays as the last update
    // left it.
    void Close();
    // The recording file goes (after `first`, the removal of a file beside
    // it), after everything handed over before.
    void Remove(const std::filesystem::path& file, std::function<void()> first = {});
    // Waits at most `seconds` until everything handed over is written; true
    // when it is (always without a worker).
    bool WaitWritten(double seconds);

    // The file of the write the file-work thread is held up in now (empty:
    // none, or no thread): the journal's own, or another file's that its
    // updates wait behind.
    std::filesystem::path HeldBy() const;
    // Begun and not closed.
    bool Active() const { return !path_.empty(); }
    // Whether the last update failed.
    bool Failing() const;
    // Whether a failure was reported during this recording (each recording
    // reports its first failure only).
    bool& FailureReported() { return failureReported_; }
    // Points in the file after the last update written.
    std::size_t PointsWritten() const;
    // The first failure of this recording, with its reason, once: nothing
    // when there was none or it was taken. `when` (where given) takes the
    // local time it happened.
    std::optional<FailedWrite> TakeFailure(DateTime* when = nullptr);
    // True once per recording, at the first call after an update due found
    // the one before it still unwritten kBehindSeconds after it was handed
    // over (or the worker refused it).
    bool TakeBehind();

private:
    struct File;
    std::filesystem::path path_;
    FileWorker* worker_ = nullptr;
    std::shared_ptr<JournalDisk> disk_ = RealJournalDisk();
    std::shared_ptr<File> file_;
    std::size_t posted_ = 0;         // points handed over (or written) so far
    std::uint64_t ticket_ = 0;       // the last job handed over
    double postedAt_ = 0;            // when the last update was handed over
    std::optional<double> last_;
    bool failureReported_ = false;
    bool behind_ = false;
    bool behindTold_ = false;
};

// The sample a journal or a temporary copy of a sample holds, as its bytes:
// a file whose header states n points (sample number 1, start 0, data start
// 6000, end 6000 + 40 n) and that holds at least n whole points gives its
// first 6000 + 40 n bytes; with `exact`, only a file of exactly that length
// counts (a temporary copy, complete or not). When fewer points than stated
// are present (the file system lost the end of its last update), the points
// present are taken with the records completed for them. Nothing when the
// bytes hold no header or no point.
std::optional<Bytes> RecoverableSampleBytes(std::span<const std::uint8_t> bytes, bool exact);

}  // namespace qirel
