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
    if (nSampleCount <= 0) return;
    ResultGridSink& grid = Grid();
    grid.ShowBusy(true);
    for (int slot = 0; slot < nSampleCount; ++slot) {
        AnalyzeSample(slot);
        if (static_cast<std::size_t>(slot) < aSampleInfo.size() &&
            static_cast<std::size_t>(slot) < aSampleResult.size()) {
            ComputeLotStatistics(slot, aSampleInfo[slot], aSampleResult[slot]);
        }
        grid.FillResultRow(slot);
        grid.SetResultRowLabel(slot);
    }
    grid.ShowBusy(false);
}

}  // namespace qirel
