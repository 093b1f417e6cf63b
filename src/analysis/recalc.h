// Recomputing the results of every loaded sample and showing them in the
// result grid.
#pragma once

#include "core/busy_pointer.h"

namespace qirel {

class LotResults;

// Analyses every loaded sample in slot order (with its check-point averages),
// computes the statistics of `lot` over the whole set once, then writes every
// sample's row and label into its result grid, which repaints once. The grid and the
// statistics end as folding the slots one by one in ascending order would
// leave them. Nothing when no sample is loaded. The grid is not laid out
// again: a caller that changed the kind, the items or the units calls
// BuildResultGrid first.
void RecalcAllResults(LotResults& lot);

}  // namespace qirel
