#include "analysis/recalc.h"

#include "analysis/lot_statistics.h"
#include "analysis/sample_analysis.h"
#include "core/loaded_samples.h"

namespace qirel {

namespace {

ResultGridSink gNoGrid;
ResultGridSink* gGrid = nullptr;

ResultGridSink& Grid() { return gGrid != nullptr ? *gGrid : gNoGrid; }

}  // namespace

void SetResultGridSink(ResultGridSink* sink) { gGrid = sink; }
ResultGridSink* GetResultGridSink() { return gGrid; }

void RecalcAllResults() {
    if (nSampleCount() <= 0) return;
    ResultGridSink& grid = Grid();
    grid.ShowBusy(true);
    const AnalysisConditions c = CurrentAnalysisConditions();
    for (int slot = 0; slot < nSampleCount(); ++slot) {
        LoadedSample& sample = LoadedSamples()[slot];
        AnalyzeSample(sample, c);
        ComputeLotStatistics(slot, sample.Info, sample.Result);
        grid.FillResultRow(slot);
        grid.SetResultRowLabel(slot);
    }
    grid.ShowBusy(false);
}

}  // namespace qirel
