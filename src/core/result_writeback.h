// Writing a loaded sample's changes back into its data file: its result
// record after the record was changed in memory (a yield chosen by hand, a new
// yield detection), its check points, or one edited point. Each is one
// positioned write into the existing file. While the crosshead may move, the
// write is handed to the program's file-work thread (core/file_work.h) and
// counts as written; a failure is then told on the status bar and in the
// history once it happened.
#pragma once

#include "core/data_info.h"
#include "core/loaded_samples.h"

namespace qirel {

enum class ResultWriteBack {
    Written,       // the record is in the file
    InMemoryOnly,  // a sample read from a text export: its file is never written as binary
    Failed,        // the file could not be written (moved, deleted, read-only, no data file)
};

// The sample's results in the units of its file: copies of its test
// information and results converted from `display` to the units the
// information names (the information first, since elongations are recomputed
// from the stored gauge length); the loaded sample stays in display units.
ResultRecord StoredResultOf(const LoadedSample& sample, const InfoUnits& display);

// Writes StoredResultOf(sample, display) as the 1,000-byte result record at
// its place in the sample's data file, in one positioned write into the
// existing file: nothing is created, truncated or moved, and the rest of the
// file keeps its bytes. A file shorter than a data file's header and results
// is not written.
ResultWriteBack WriteBackResult(const LoadedSample& sample, const InfoUnits& display);
// The same with the display units of the settings.
ResultWriteBack WriteBackResult(const LoadedSample& sample);

// Writes the check points of `result` (CheckOn and CheckIndex, see
// kCheckPointsOffset) into the sample's data file, in one positioned write of
// those 30 bytes; every other byte of the stored record keeps its value.
ResultWriteBack WriteBackCheckPoints(const LoadedSample& sample, const ResultRecord& result);

// Writes `stored` (a point in the units of the sample's file) as the 40 bytes
// of point `index` of the sample's data file, in one positioned write. A file
// that does not reach that point is not written.
ResultWriteBack WriteBackPoint(const LoadedSample& sample, std::int32_t index, const CurvePoint& stored);
// Writes one value of point `index` (its quantity 0 load, 1 displacement,
// 2 strength, 3 elongation, 4 time; `stored` in the units of the file) as
// its 8 bytes, in one positioned write: the point's other values keep their
// bytes. A file that does not reach that point is not written.
ResultWriteBack WriteBackPointValue(const LoadedSample& sample, std::int32_t index, int quantity, double stored);

}  // namespace qirel
