// The re-yield of the yield setup: the automatic yield detection run again
// over every loaded sample with the settings in force, the results
// recomputed, and each sample's result record written into its data file.
#pragma once

#include <vector>

#include "core/fileio.h"

namespace qirel {

class LotResults;

// For every loaded sample in slot order: its offset fraction becomes the
// settings' offset, its yield mode 0 (automatic, replacing a yield chosen by
// hand), and its elastic line and yield are detected again with the
// settings' band, method and offset (the offset of its gauge length or of its
// break displacement). Then every sample's results, the statistics and the
// result grid of `lot` are recomputed (RecalcAllResults), and only then is each
// sample's result record written into its data file, in the file's units, at
// its place, in one positioned write: so the file holds the record the
// program shows, and a second re-yield writes the same bytes. A sample read
// from a text export keeps its change in memory. Returns the files that
// could not be written, each with its reason, in slot order; the others are
// written all the same.
std::vector<FailedWrite> ReYieldLoadedSamples(LotResults& lot);

}  // namespace qirel
