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
// sample of the update before.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "core/bytes.h"
#include "core/result_record.h"

namespace qirel {

struct DataInfoRecord;
class InPlaceFile;

// The records of a sample as the end of a test completes them for its
// points: the segment index of `info` for their number and, when there is a
// point, result point 3 (load, displacement and time) from the last one.
void CompleteSampleRecords(DataInfoRecord& info, ResultRecord& result, std::span<const CurvePoint> points);

class RecordingJournal {
public:
    // Seconds between two updates at most (the points recorded since the last
    // update are the most a kill can take).
    static constexpr double kIntervalSeconds = 0.5;

    RecordingJournal();
    ~RecordingJournal();
    RecordingJournal(const RecordingJournal&) = delete;
    RecordingJournal& operator=(const RecordingJournal&) = delete;

    // A new recording journalled to `file`; nothing is written before its
    // first point.
    void Begin(const std::filesystem::path& file);
    // Brings the file up to the recording when an update is due: the first
    // point, `now` (seconds of a steady clock) kIntervalSeconds or more after
    // the last update, or `force`. `info` and `result` are the records as the
    // test has them (completed here on copies). False when a write failed: the
    // next update then writes the whole file again.
    bool Update(const DataInfoRecord& info, const ResultRecord& result, std::span<const CurvePoint> points, double now,
                bool force = false);
    // The updates end and the file is closed; it stays as the last update
    // left it.
    void Close();

    // Begun and not closed.
    bool Active() const { return !file_.empty(); }
    // Whether the last update failed, and whether a failure was reported
    // during this recording (each recording reports its first failure only).
    bool Failing() const { return failing_; }
    bool& FailureReported() { return failureReported_; }
    // Points in the file after the last update.
    std::size_t PointsWritten() const { return written_; }

private:
    bool WriteAll(std::span<const std::uint8_t> head, std::span<const CurvePoint> points);

    std::filesystem::path file_;
    std::unique_ptr<InPlaceFile> out_;
    std::size_t written_ = 0;
    std::optional<double> last_;
    bool failing_ = false;
    bool failureReported_ = false;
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
