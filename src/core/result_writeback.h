// Writing a loaded sample's result record back into its data file, after the
// record was changed in memory (a yield chosen by hand, a new yield
// detection).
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

}  // namespace qirel
