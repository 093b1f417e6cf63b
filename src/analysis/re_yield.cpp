/*
 * Runs automatic yield detection again on every loaded sample, recomputes all results, then writes
 * each record back and collects the writes that failed.
 */
#include "analysis/re_yield.h"

#include "analysis/recalc.h"
#include "analysis/yield.h"
#include "core/loaded_samples.h"
#include "core/result_writeback.h"
#include "core/settings_record.h"

namespace qirel {

std::vector<FailedWrite> ReYieldLoadedSamples(LotResults& lot) {
    const YieldSettings y = CurrentYieldSettings();
    for (LoadedSample& sample : LoadedSamples()) {
        sample.Result.OffsetFraction = tSettings().Yield.Offset;
        sample.Result.YieldMode = kYieldAutomatic;
        DetectYield(sample, y, YieldOffset(sample, y));
    }
    // Recomputing before any write means each file receives the record that the grid shows.
    RecalcAllResults(lot);

    std::vector<FailedWrite> notWritten;
    for (const LoadedSample& sample : LoadedSamples())
        if (WriteBackResult(sample) == ResultWriteBack::Failed) notWritten.push_back(FailedWriteOf(sample.File));
    return notWritten;
}

}  // namespace qirel
