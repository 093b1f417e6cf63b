/*
 * Turns a loaded sample's records and points back into file bytes and writes each into its fixed
 * place in the sample's data file: the whole result record at 5000, its 30 check-point bytes, one
 * 40-byte point, or one 8-byte value of a point. Each write goes through WriteIntoDataFile, which
 * answers InMemoryOnly for text samples and needs the file to reach the end of what is written.
 */
#include "core/result_writeback.h"

#include "core/bytes.h"
#include "core/data_file.h"
#include "core/file_work.h"
#include "core/fileio.h"

namespace qirel {

ResultRecord StoredResultOf(const LoadedSample& sample, const InfoUnits& display) {
    DataInfoRecord info = sample.Info;
    ResultRecord result = sample.Result;
    ConvertInfoToStored(info, display);
    ConvertResultToStored(info, result, display);
    return result;
}

namespace {

// Writes `bytes` at `offset` of the sample's data file, when it has one that
// reaches `minLength`.
ResultWriteBack WriteIntoDataFile(const LoadedSample& sample, std::uint64_t offset, const Bytes& bytes,
                                  std::uint64_t minLength) {
    if (sample.Format == kFormatText) return ResultWriteBack::InMemoryOnly;
    if (sample.Format != kFormatBinary || sample.File.empty()) return ResultWriteBack::Failed;
    // While the crosshead may move the file-work thread writes it.
    const std::filesystem::path file(sample.File);
    const bool written =
        WriteRecordFile(file, [file, offset, bytes, minLength] { return WriteInPlace(file, offset, bytes, minLength); });
    return written ? ResultWriteBack::Written : ResultWriteBack::Failed;
}

}  // namespace

ResultWriteBack WriteBackResult(const LoadedSample& sample, const InfoUnits& display) {
    if (sample.Format == kFormatText) return ResultWriteBack::InMemoryOnly;
    ByteWriter w(kResultRecordSize);
    WriteResultRecord(w, StoredResultOf(sample, display));
    // A record that did not serialize to exactly 1,000 bytes is never written.
    if (w.size() != kResultRecordSize) return ResultWriteBack::Failed;
    return WriteIntoDataFile(sample, kResultRecordOffset, w.bytes(), kResultRecordOffset + kResultRecordSize);
}

ResultWriteBack WriteBackCheckPoints(const LoadedSample& sample, const ResultRecord& result) {
    ByteWriter w(kCheckPointsSize);
    WriteCheckPoints(w, result);
    // Check points lie inside the results, so the file only has to hold the header and the results
    // (6000 bytes).
    return WriteIntoDataFile(sample, kResultRecordOffset + kCheckPointsOffset, w.bytes(), kDataHeaderSize);
}

ResultWriteBack WriteBackPoint(const LoadedSample& sample, std::int32_t index, const CurvePoint& stored) {
    // A negative index has no place in the file; a text sample still reports InMemoryOnly.
    if (index < 0) return sample.Format == kFormatText ? ResultWriteBack::InMemoryOnly : ResultWriteBack::Failed;
    ByteWriter w(kCurvePointSize);
    WriteCurvePoint(w, stored);
    // Point 2 lies at 6000 + 40 x 2 = 6080.
    const std::uint64_t offset = kDataHeaderSize + kCurvePointSize * static_cast<std::uint64_t>(index);
    return WriteIntoDataFile(sample, offset, w.bytes(), offset + kCurvePointSize);
}

ResultWriteBack WriteBackPointValue(const LoadedSample& sample, std::int32_t index, int quantity, double stored) {
    if (index < 0 || !CurvePoint::Member(quantity))
        return sample.Format == kFormatText ? ResultWriteBack::InMemoryOnly : ResultWriteBack::Failed;
    ByteWriter w(8);
    w.f64(stored);
    const std::uint64_t point = kDataHeaderSize + kCurvePointSize * static_cast<std::uint64_t>(index);
    // Its elongation (quantity 3) is at 6080 + 24 = 6104; the file must still reach the point's
    // end, 6120.
    const std::uint64_t at = point + PointValueOffset(quantity);
    return WriteIntoDataFile(sample, at, w.bytes(), point + kCurvePointSize);
}

ResultWriteBack WriteBackResult(const LoadedSample& sample) { return WriteBackResult(sample, SettingsUnits()); }

}  // namespace qirel
