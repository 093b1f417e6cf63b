// Opening many samples at once: each sample is read and analysed as it comes
// (its curve may be drawn at once), while the statistics over the set and the
// rows of the result grid are computed once, when the opening ends, instead
// of again for every sample added. The statistics, the grid and every label
// end as showing each sample in turn (ShowOpenedSample) would leave them.
#pragma once

namespace qirel {

class LotResults;

// While a batch is open for a lot, OpenSampleFile analyses each sample it adds
// to the set and leaves its statistics and its row to the batch; Finish (or
// the end of the batch's life) shows every sample added meanwhile:
// ShowOpenedSamples from the lowest slot added. Batches nest; the innermost
// for a lot takes its samples. Only the event thread opens samples.
class SampleOpeningBatch {
public:
    explicit SampleOpeningBatch(LotResults& lot);
    ~SampleOpeningBatch();
    SampleOpeningBatch(const SampleOpeningBatch&) = delete;
    SampleOpeningBatch& operator=(const SampleOpeningBatch&) = delete;

    // The batch open for `lot`, or nullptr.
    static SampleOpeningBatch* Of(const LotResults& lot);

    // Loaded-sample `slot` has joined the set: it is analysed with the current
    // conditions; its statistics and row wait for Finish.
    void Add(int slot);
    // Shows the samples added since the batch began or last finished; nothing
    // when none was added.
    void Finish();

private:
    LotResults& lot_;
    SampleOpeningBatch* outer_ = nullptr;
    int first_ = -1;  // the lowest slot added and not yet shown; -1 none
};

// Samples `first` up to the last of the set, each analysed already and the
// last ones added, are shown in `lot`: their check-point averages, the
// statistics over the whole set (once), their rows and labels in the result
// grid, and the labels of the samples before `first` that share a file stem
// with one of them (they show their folders now). The grid repaints once.
// The statistics and the grid end as ShowOpenedSample on each slot from
// `first` on, in ascending order, leaves them.
void ShowOpenedSamples(LotResults& lot, int first);

}  // namespace qirel
