/*
 * Opens sample files and keeps the test kind of the loaded set in step with them. KindsOfOpening
 * reads the kind each file names and picks one kind for the whole opening. OpenSampleFile adds a
 * file to the set, reads its curve and calls the host in a fixed order: SampleAdded; for slot 0,
 * SelectTestKind, FirstSampleRead and FirstSampleInfoCurrent; then SampleShown. Statistics and the
 * grid row come from ShowOpenedSample, run at once or deferred by an opening batch. SwitchTestKind
 * rebuilds the grid and every sample for a new kind.
 */
#include "analysis/open_sample.h"

#include <algorithm>
#include <array>

#include "analysis/lot_results.h"
#include "analysis/opening_batch.h"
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
    // An invalid or unchanged kind changes nothing.
    if (!IsValidTestKind(kind) || kind == tSettings().TestKind) return;
    tSettings().TestKind = static_cast<std::int16_t>(kind);
    // The kind is stored before the grid and the samples are rebuilt, so both are built for the
    // new kind.
    BuildResultGrid(lot);
    for (int slot = 0; slot < nSampleCount(); ++slot) RebuildShownSample(slot);
    RecalcAllResults(lot);
}

bool JoinsSetOfKind(int named, int kind) { return !IsValidTestKind(named) || named == kind; }

std::optional<int> LoadedSetKind() {
    const LoadedSampleSet& set = LoadedSamples();
    if (set.Count() == 0) return std::nullopt;
    // The first sample naming a valid kind sets the kind of the set; if none does, the current
    // setting is used.
    for (const LoadedSample& sample : set)
        if (IsValidTestKind(sample.Info.TestKind)) return sample.Info.TestKind;
    return tSettings().TestKind;
}

int KindOfOpening(std::optional<int> setKind, int current, std::span<const int> named) {
    if (setKind) return *setKind;
    std::array<int, kTestKindCount> count{};
    for (const int kind : named)
        if (IsValidTestKind(kind)) ++count[static_cast<std::size_t>(kind)];
    // The current kind stays if any file names it. Otherwise the most-named kind wins, and
    // max_element takes the lowest-numbered kind among ties: named {2, 2, 1, 1} with current 3
    // gives 1.
    if (IsValidTestKind(current) && count[static_cast<std::size_t>(current)] > 0) return current;
    const auto most = std::max_element(count.begin(), count.end());
    return *most > 0 ? static_cast<int>(most - count.begin()) : current;
}

OpeningKinds KindsOfOpening(std::span<const std::string> files) {
    OpeningKinds out;
    const LoadedSampleSet& set = LoadedSamples();
    for (const std::string& file : files)
        out.named.push_back(NamedTestKind(file, set.FormatOfPath(file), tSettings().Language).value_or(-1));
    out.kind = KindOfOpening(LoadedSetKind(), tSettings().TestKind, out.named);
    return out;
}

int OpenSampleFile(LotResults& lot, const std::string& path, std::int16_t format, bool fromTest, SampleOpenHost& host,
                   int kind) {
    LoadedSampleSet& set = LoadedSamples();
    const std::int16_t formatBefore = set.LastFormat();
    const int slot = set.Add(path, format);
    // A failed add leaves the set untouched.
    if (slot < 0) return -1;
    if (!LoadCurveFile(path, slot)) {
        // On a failed read the slot is removed and the previous last format restored.
        set.Remove(slot);
        set.SetLastFormat(formatBefore);
        return -1;
    }
    // A text sample that names no kind takes the current test information's
    // kind on reading; it is of the set's kind.
    if (IsValidTestKind(kind) && format == kFormatText && aSampleInfo(slot).TestKind != kind &&
        NamedTestKind(path, format, tSettings().Language).value_or(-1) < 0)
        aSampleInfo(slot).TestKind = static_cast<std::int16_t>(kind);
    host.SampleAdded(slot);
    if (slot == 0) {
        if (!fromTest) {
            const int own = IsValidTestKind(kind) ? kind : aSampleInfo(0).TestKind;
            if (IsValidTestKind(own)) host.SelectTestKind(own);
        }
        host.FirstSampleRead(fromTest);
        // The current test information is backed up before sample 0's information replaces it.
        tDataInfoBackup() = tDataInfo();
        tDataInfo() = aSampleInfo(0);
        host.FirstSampleInfoCurrent();
    }
    // Opened with others, its statistics and row wait for the end of the opening.
    if (SampleOpeningBatch* batch = SampleOpeningBatch::Of(lot)) batch->Add(slot);
    else ShowOpenedSample(lot, slot);
    host.SampleShown(slot);
    return slot;
}

void ShowOpenedSample(LotResults& lot, int slot) {
    LoadedSample* sample = LoadedSamples().Find(slot);
    if (!sample) return;
    // The sample is analysed first because its statistics and grid row read the results of that
    // analysis.
    AnalyzeSample(*sample, CurrentAnalysisConditions());
    ComputeLotStatistics(lot.statistics, slot, sample->Info, sample->Result);
    FillResultRow(lot, slot);
    SetResultRowLabel(lot.grid, slot);
    // Samples shown before under the same name now show their folders too.
    for (int other = 0; other < slot; ++other)
        if (SameFileStem(aSampleFile(other), sample->File)) SetResultRowLabel(lot.grid, other);
}

}  // namespace qirel
