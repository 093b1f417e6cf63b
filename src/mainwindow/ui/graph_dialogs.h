// The graph setup and line colour dialogs over the main window: what their
// OK and Apply ask of the window, and their places in the window's dialog
// table.
#pragma once

#include "graph/apply_setup.h"
#include "mainwindow/seams.h"
#include "mainwindow/ui/dialog_launcher.h"

namespace qirel {

class FrmMain;

// The main window's part of the graph setup's Apply: the panel, the second Y
// axis caption and the unit captions of the window, the graph and the
// results through the window's services.
class MainGraphSetupHost : public GraphSetupHost {
public:
    MainGraphSetupHost(FrmMain& window, CurveDisplay& curves, ResultAnalysis& results)
        : window_(window), curves_(curves), results_(results) {}
    void TakeResultPointsFromCurves() override;
    void SampleInfoView() override;
    void ShowSecondYAxisUnit(bool shown) override;
    void RedrawAxes() override;
    void BuildResultGrid() override;
    void RecalcAllResults() override;
    void DrawAllCurves() override;
    void ShowUnitCaptions() override;

private:
    FrmMain& window_;
    CurveDisplay& curves_;
    ResultAnalysis& results_;
};

// Adds frmSetGraph (Command::Graph: the menu item, the toolbar key and the
// right click on the graph) and dlgSetLineColor (Command::LineColor).
void AddGraphDialogs(DialogTable& table, CurveDisplay& curves, ResultAnalysis& results);

}  // namespace qirel
