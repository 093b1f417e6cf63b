/*
 * Forwards each curve-display and result-analysis seam call to the graph or analysis function of
 * the same name, handing over the screen graph or lot results that each class holds by reference.
 */
#include "mainwindow/subsystem_services.h"

#include "analysis/recalc.h"
#include "analysis/lot_results.h"
#include "analysis/result_grid.h"
#include "graph/axis_labels.h"
#include "graph/graph_setup.h"
#include "graph/grid.h"
#include "graph/output_surface.h"
#include "graph/stored_curves.h"

namespace qirel {

void GraphCurveDisplay::RedrawAxes() { qirel::RedrawAxes(screen_); }

void GraphCurveDisplay::RedrawGrid() { qirel::RedrawGrid(screen_); }

// Only the screen surface is drawn; any other surface value does nothing.
void GraphCurveDisplay::DrawAllCurves(std::int16_t surface) {
    if (surface == kScreenSurface) qirel::DrawAllCurves(screen_);
}

// Unlike its neighbours, this call passes no screen.
void GraphCurveDisplay::AutoScaleLoaded() { qirel::AutoScaleLoaded(); }

void GraphCurveDisplay::LayoutTickLabels(std::int32_t yLines, std::int32_t xLines) {
    qirel::LayoutTickLabels(screen_, yLines, xLines);
}

// Restores from the ranges kept on the screen graph.
void GraphCurveDisplay::RestoreAxisRanges() { qirel::RestoreAxisRanges(screen_.keptRanges); }

// The colour is cast to the seam's 32-bit return type.
std::int32_t GraphCurveDisplay::GetCurveColor(std::int16_t slot, std::int16_t quantity) {
    return static_cast<std::int32_t>(qirel::GetCurveColor(slot, quantity));
}

void AnalysisResults::BuildResultGrid() { qirel::BuildResultGrid(lot_); }

void AnalysisResults::SetResultGridNames() { qirel::SetResultGridNames(lot_); }

void AnalysisResults::RecalcAllResults() { qirel::RecalcAllResults(lot_); }

}  // namespace qirel
