/*
 * Forwards each step the graph setup dialog asks of its host to the main window, the curve display
 * or the result analysis, and adds the two graph dialogs to the window's dialog table. Each table
 * entry builds its host and dialog only when the command runs and shows the dialog modally, so the
 * curves and results captured by reference must still exist then.
 */
#include "mainwindow/ui/graph_dialogs.h"

#include <QLabel>

#include "analysis/sample_reading.h"
#include "core/loaded_samples.h"
#include "graph/ui/dlg_set_line_color.h"
#include "graph/ui/frm_set_graph.h"
#include "mainwindow/ui/frm_main.h"

namespace qirel {

void MainGraphSetupHost::TakeResultPointsFromCurves() {
    // The second argument is true only for samples loaded in the text format.
    for (LoadedSample& sample : LoadedSamples()) TakeResultPointsFromCurve(sample, sample.Format == kFormatText);
}

void MainGraphSetupHost::SampleInfoView() { window_.SampleInfoView(); }

void MainGraphSetupHost::ShowSecondYAxisUnit(bool shown) { window_.GraphArea().ShowSecondYAxisCaption(shown); }

void MainGraphSetupHost::RedrawAxes() { curves_.RedrawAxes(); }

void MainGraphSetupHost::BuildResultGrid() { results_.BuildResultGrid(); }

void MainGraphSetupHost::RecalcAllResults() { results_.RecalcAllResults(); }

void MainGraphSetupHost::DrawAllCurves() { curves_.DrawAllCurves(0); }

void MainGraphSetupHost::ShowUnitCaptions() { window_.ShowUnitCaptions(); }

void AddGraphDialogs(DialogTable& table, CurveDisplay& curves, ResultAnalysis& results) {
    table.Add(Command::Graph, [&curves, &results](FrmMain& main) {
        MainGraphSetupHost host(main, curves, results);
        // The host lives on the stack only for the dialog's modal run, so the dialog must not keep
        // it after exec returns.
        FrmSetGraph dialog(main.Folder(), host, main.Screen().keptRanges, &main);
        dialog.exec();
    });
    table.Add(Command::LineColor, [](FrmMain& main) {
        // The callback recolours the window's graph labels; it captures main by reference, which
        // holds while exec runs.
        dlgSetLineColor dialog(main.Folder(), [&main] { main.ColorGraphLabels(); }, &main);
        dialog.exec();
    });
}

}  // namespace qirel
