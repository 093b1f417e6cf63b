#include "analysis/recalc.h"

#include "analysis/lot_statistics.h"
#include "analysis/result_grid.h"
#include "analysis/sample_analysis.h"
#include "core/loaded_samples.h"

namespace qirel {

void RecalcAllResults() {
    const int count = nSampleCount();
    if (count <= 0) return;
    BusyPointer busy;
    ResultGridModel& grid = ResultGrid();
    grid.Hide();
    const AnalysisConditions c = CurrentAnalysisConditions();
    for (int slot = 0; slot < count; ++slot) {
        LoadedSample& sample = LoadedSamples()[slot];
        AnalyzeSample(sample, c);
        ComputeCheckAverages(slot, sample.Result);
    }
    // The statistics over the whole set, once. Slot 0 first: the records it
    // copies whole keep, besides the statistics, what the fold leaves in them.
    ComputeLotStatistics(0, aSampleInfo(0), aSampleResult(0));
    if (count > 1) ComputeLotStatistics(count - 1, aSampleInfo(count - 1), aSampleResult(count - 1));
    for (int slot = 0; slot < count; ++slot) {
        FillResultRow(slot);
        SetResultRowLabel(slot);
    }
    grid.Show();
}

}  // namespace qirel
