// The curve display and the result analysis behind the main window's seams,
// as far as they are built: the frame, grid, tick labels, kept and automatic
// ranges of the graph and the stored curves; the result grid and the
// recomputation of every loaded sample.
#pragma once

#include "graph/graph_screen.h"
#include "mainwindow/seams.h"

namespace qirel {

class GraphCurveDisplay : public CurveDisplay {
public:
    // `screen`: the screen graph it draws on.
    explicit GraphCurveDisplay(GraphScreen& screen) : screen_(screen) {}
    bool Built() const override { return true; }
    void RedrawAxes() override;
    void RedrawGrid() override;
    void DrawAllCurves(std::int16_t surface) override;
    void LayoutTickLabels(std::int32_t yLines, std::int32_t xLines) override;
    void RestoreAxisRanges() override;
    void AutoScaleLoaded() override;
    std::int32_t GetCurveColor(std::int16_t slot, std::int16_t quantity) override;

private:
    GraphScreen& screen_;
};

class LotResults;

class AnalysisResults : public ResultAnalysis {
public:
    // `lot`: the lot results it lays out and recomputes.
    explicit AnalysisResults(LotResults& lot) : lot_(lot) {}
    bool Built() const override { return true; }
    void BuildResultGrid() override;
    void SetResultGridNames() override;
    void RecalcAllResults() override;

private:
    LotResults& lot_;
};

}  // namespace qirel
