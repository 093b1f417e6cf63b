#include "core/recording_journal.h"

#include <vector>

#include "core/data_file.h"
#include "core/data_info.h"
#include "core/fileio.h"

namespace qirel {

namespace fs = std::filesystem;

void CompleteSampleRecords(DataInfoRecord& info, ResultRecord& result, std::span<const CurvePoint> points) {
    FillSegmentIndex(info, static_cast<std::int32_t>(points.size()));
    if (points.empty()) return;
    const CurvePoint& last = points.back();
    result.Load[kResultLast] = last.Load;
    result.Disp[kResultLast] = last.Disp;
    result.Time[kResultLast] = last.Time;
}

namespace {

// The 6,000 bytes of header and results for `points`.
Bytes HeadFor(DataInfoRecord info, ResultRecord result, std::span<const CurvePoint> points) {
    CompleteSampleRecords(info, result, points);
    return EncodeDataFile(info, result, {});
}

Bytes PointBytes(std::span<const CurvePoint> points) {
    Bytes out(points.size() * kCurvePointSize);
    std::uint8_t* p = out.data();
    for (const CurvePoint& pt : points) {
        EncodeCurvePoint(pt, p);
        p += kCurvePointSize;
    }
    return out;
}

}  // namespace

RecordingJournal::RecordingJournal() = default;
RecordingJournal::~RecordingJournal() = default;

void RecordingJournal::Begin(const fs::path& file) {
    Close();
    file_ = file;
    written_ = 0;
    last_.reset();
    failing_ = false;
    failureReported_ = false;
}

bool RecordingJournal::WriteAll(std::span<const std::uint8_t> head, std::span<const CurvePoint> points) {
    out_.reset();
    out_ = std::make_unique<InPlaceFile>(file_);
    if (!out_->ok()) return false;
    return out_->WriteAt(0, head) && out_->WriteAt(kDataHeaderSize, PointBytes(points));
}

bool RecordingJournal::Update(const DataInfoRecord& info, const ResultRecord& result,
                              std::span<const CurvePoint> points, double now, bool force) {
    if (!Active() || points.empty()) return true;
    if (!force && last_ && now - *last_ < kIntervalSeconds && now >= *last_) return true;
    if (!force && points.size() == written_ && !failing_) return true;
    last_ = now;
    const Bytes head = HeadFor(info, result, points);
    bool ok;
    if (!out_ || failing_ || points.size() < written_) {
        // The first update, or one after a failure: the whole file.
        ok = WriteAll(head, points);
    } else {
        // The new points at the end first, then the header that counts them:
        // a kill between the two leaves the header of the update before.
        const std::span<const CurvePoint> fresh = points.subspan(written_);
        ok = out_->WriteAt(kDataHeaderSize + written_ * kCurvePointSize, PointBytes(fresh)) && out_->WriteAt(0, head);
    }
    failing_ = !ok;
    written_ = ok ? points.size() : 0;
    if (!ok) out_.reset();
    return ok;
}

void RecordingJournal::Close() {
    if (out_) out_->Close();
    out_.reset();
    file_.clear();
}

std::optional<Bytes> RecoverableSampleBytes(std::span<const std::uint8_t> bytes, bool exact) {
    DataInfoRecord info;
    ResultRecord result;
    std::vector<CurvePoint> points;
    if (!DecodeDataFile(bytes, info, result, points)) return std::nullopt;
    const SampleSegmentIndex& x = info.Index;
    const std::int64_t stated = x.PointCount;
    if (x.SampleNo != 1 || x.Start != 0 || x.DataStart != static_cast<std::int32_t>(kDataHeaderSize) || stated < 0 ||
        static_cast<std::int64_t>(x.End) != static_cast<std::int64_t>(kDataHeaderSize) + 40 * stated)
        return std::nullopt;
    const auto length = static_cast<std::size_t>(x.End);
    if (exact && bytes.size() != length) return std::nullopt;
    if (static_cast<std::size_t>(stated) <= points.size()) {
        if (stated == 0) return std::nullopt;
        return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    }
    // The end of the last update did not reach the disk: the points present,
    // with the records completed for them.
    if (points.empty()) return std::nullopt;
    CompleteSampleRecords(info, result, points);
    return EncodeDataFile(info, result, points);
}

}  // namespace qirel
