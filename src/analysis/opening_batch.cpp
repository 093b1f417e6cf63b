#include "analysis/opening_batch.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "analysis/lot_results.h"
#include "analysis/lot_statistics.h"
#include "analysis/result_grid.h"
#include "analysis/sample_analysis.h"
#include "core/loaded_samples.h"

namespace qirel {

namespace {

// The innermost open batch; each links the one it was opened inside.
SampleOpeningBatch* g_innermost = nullptr;

}  // namespace

SampleOpeningBatch::SampleOpeningBatch(LotResults& lot) : lot_(lot), outer_(g_innermost) { g_innermost = this; }

SampleOpeningBatch::~SampleOpeningBatch() {
    Finish();
    // Batches end in the reverse order of their opening.
    g_innermost = outer_;
}

SampleOpeningBatch* SampleOpeningBatch::Of(const LotResults& lot) {
    for (SampleOpeningBatch* b = g_innermost; b != nullptr; b = b->outer_)
        if (&b->lot_ == &lot) return b;
    return nullptr;
}

void SampleOpeningBatch::Add(int slot) {
    LoadedSample* sample = LoadedSamples().Find(slot);
    if (!sample) return;
    AnalyzeSample(*sample, CurrentAnalysisConditions());
    first_ = first_ < 0 ? slot : std::min(first_, slot);
}

void SampleOpeningBatch::Finish() {
    if (first_ < 0) return;
    const int first = first_;
    first_ = -1;
    ShowOpenedSamples(lot_, first);
}

void ShowOpenedSamples(LotResults& lot, int first) {
    const LoadedSampleSet& set = LoadedSamples();
    const int count = set.Count();
    first = std::max(first, 0);
    if (first >= count) return;

    // Each sample's own check-point averages enter the statistics. Slot 0
    // first: the records it copies whole keep, besides the statistics, what
    // the fold over the later slots leaves in them.
    for (int slot = first; slot < count; ++slot) ComputeCheckAverages(slot, aSampleResult(slot));
    if (first == 0) ComputeLotStatistics(lot.statistics, 0, aSampleInfo(0), aSampleResult(0));
    if (count > 1) ComputeLotStatistics(lot.statistics, count - 1, aSampleInfo(count - 1), aSampleResult(count - 1));

    ResultGridModel& grid = lot.grid;
    grid.Hide();
    for (int slot = first; slot < count; ++slot) FillResultRow(lot, slot);
    // The labels of the whole set at once; the samples shown before under a
    // stem of the new ones show their folders now.
    const std::vector<std::string> labels = SampleLabels(set);
    std::unordered_set<std::string> newStems;
    for (int slot = first; slot < count; ++slot) newStems.insert(GetFileStem(set[slot].File));
    for (int slot = 0; slot < count; ++slot)
        if (slot >= first || newStems.contains(GetFileStem(set[slot].File)))
            SetResultRowLabel(grid, slot, labels[static_cast<std::size_t>(slot)]);
    grid.Show();
}

}  // namespace qirel
