#include "analysis/open_sample.h"

#include "analysis/lot_results.h"
#include "analysis/recalc.h"
#include "analysis/result_grid.h"
#include "analysis/sample_analysis.h"
#include "analysis/sample_reading.h"
#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/settings.h"
#include "core/test_kinds.h"

namespace qirel {

void SwitchTestKind(LotResults& lot, int kind) {
    if (!IsValidTestKind(kind) || kind == tSettings().TestKind) return;
    tSettings().TestKind = static_cast<std::int16_t>(kind);
    BuildResultGrid(lot);
    for (int slot = 0; slot < nSampleCount(); ++slot) RebuildShownSample(slot);
    RecalcAllResults(lot);
}

int OpenSampleFile(LotResults& lot, const std::string& path, std::int16_t format, bool fromTest, SampleOpenHost& host) {
    LoadedSampleSet& set = LoadedSamples();
    const std::int16_t formatBefore = set.LastFormat();
    const int slot = set.Add(path, format);
    if (slot < 0) return -1;
    if (!LoadCurveFile(path, slot)) {
        set.Remove(slot);
        set.SetLastFormat(formatBefore);
        return -1;
    }
    host.SampleAdded(slot);
    if (slot == 0) {
        if (!fromTest) {
            const int kind = aSampleInfo(0).TestKind;
            if (IsValidTestKind(kind)) host.SelectTestKind(kind);
        }
        host.FirstSampleRead(fromTest);
        tDataInfoBackup() = tDataInfo();
        tDataInfo() = aSampleInfo(0);
        host.FirstSampleInfoCurrent();
    }
    ShowOpenedSample(lot, slot);
    host.SampleShown(slot);
    return slot;
}

void ShowOpenedSample(LotResults& lot, int slot) {
    LoadedSample* sample = LoadedSamples().Find(slot);
    if (!sample) return;
    AnalyzeSample(*sample, CurrentAnalysisConditions());
    ComputeLotStatistics(lot.statistics, slot, sample->Info, sample->Result);
    FillResultRow(lot, slot);
    SetResultRowLabel(lot.grid, slot);
    // Samples shown before under the same name now show their folders too.
    for (int other = 0; other < slot; ++other)
        if (SameFileStem(aSampleFile(other), sample->File)) SetResultRowLabel(lot.grid, other);
}

}  // namespace qirel
