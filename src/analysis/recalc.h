// Recomputing the results of every loaded sample, and the seam through which
// the recomputation reaches the result grid.
#pragma once

namespace qirel {

// What RecalcAllResults asks of the result grid and of the window around it.
// The defaults do nothing, so the analysis runs without any grid.
class ResultGridSink {
public:
    virtual ~ResultGridSink() = default;
    // Writes the sample row of `slot` and the statistic rows below it.
    virtual void FillResultRow(int slot) {}
    // Writes the label of `slot` into its row.
    virtual void SetResultRowLabel(int slot) {}
    // The busy mouse pointer around a long run: on at the start, off at the end.
    virtual void ShowBusy(bool busy) {}
};

// The sink RecalcAllResults uses; nullptr (the start) means none. The sink is
// not owned and must outlive its use.
void SetResultGridSink(ResultGridSink* sink);
ResultGridSink* GetResultGridSink();

// For every loaded sample in slot order: AnalyzeSample, ComputeLotStatistics
// with the slot's own records, FillResultRow and SetResultRowLabel. Nothing
// when no sample is loaded.
void RecalcAllResults();

}  // namespace qirel
