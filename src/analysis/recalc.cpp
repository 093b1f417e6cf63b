#include "analysis/recalc.h"

#include "analysis/lot_results.h"
#include "analysis/result_grid.h"
#include "analysis/sample_analysis.h"
#include "core/loaded_samples.h"

namespace qirel {

void RecalcAllResults(LotResults& lot) {
    const int count = nSampleCount();
    if (count <= 0) return;
    BusyPointer busy;
    ResultGridModel& grid = lot.grid;
    grid.Hide();
    const AnalysisConditions c = CurrentAnalysisConditions();
    for (int slot = 0; slot < count; ++slot) {
        LoadedSample& sample = LoadedSamples()[slot];
        AnalyzeSample(sample, c);
        ComputeCheckAverages(slot, sample.Result);
    }
    // The statistics over the whole set, once. Slot 0 first: the records it
    // copies whole keep, besides the statistics, what the fold leaves in them.
    ComputeLotStatistics(lot.statistics, 0, aSampleInfo(0), aSampleResult(0));
    if (count > 1) ComputeLotStatistics(lot.statistics, count - 1, aSampleInfo(count - 1), aSampleResult(count - 1));
    for (int slot = 0; slot < count; ++slot) {
        FillResultRow(lot, slot);
        SetResultRowLabel(grid, slot);
    }
    grid.Show();
}

}  // namespace qirel
