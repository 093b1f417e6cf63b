// The main window's graph controls beyond the frame: the mouse on graMain
// (cross-hair read-out, zoom, right click, manual yield selection), the axis
// range editor on the tick labels, what the graph panel's manual-yield,
// trial and picture buttons do, and the graph picture.
#pragma once

#include <QObject>
#include <filesystem>
#include <memory>

#include "graph/graph_picture.h"
#include "graph/ui/graph_mouse_qt.h"
#include "graph/ui/painter_surface.h"
#include "graph/ui/range_editor_qt.h"

namespace qirel {

class GraphPanel;
struct GraphScreen;
class MachineLink;
class Prompts;
class Recording;
class ResultAnalysis;
class StatusBarPanel;

// What the view works with of the window that holds it; every part is there
// before the view is made and outlives it.
struct GraphViewParts {
    QWidget& window;  // the view's parent
    QWidget* frame;   // the frame the range editor opens in
    GraphScreen& screen;
    Recording& recording;  // the Graph Try box restarts its live time count
    Prompts& prompts;
    StatusBarPanel& status;
    std::filesystem::path folder;  // the program folder
};

class GraphView : public QObject, private GraphPictureHost {
    Q_OBJECT

public:
    GraphView(GraphViewParts parts, GraphPanel& graph, MachineLink& link, ResultAnalysis& results);
    ~GraphView() override;

    GraphMouseControls& Mouse() { return *mouse_; }
    RangeEditorFrame& RangeEditor() { return *editor_; }

    // The Click of cmdSavePicture: asks, then writes the picture.
    void cmdSavePicture_Click();
    // The picture after a saved test, when the print settings ask for it.
    bool AutoSaveGraphPicture();
    // The hidden picture of the last graph picture written.
    const QImage& Picture() { return picture_.Image(); }

signals:
    // The mouse on the graph asks for the graph setup command.
    void GraphSetupAsked();

private:
    // GraphPictureHost
    bool SaveGraphPicture(const std::string& path) override;
    void ShowStatusMessage(const std::string& text) override;

    void ReportResultNotWritten(const std::string& file);

    GraphViewParts parts_;
    GraphPanel& graph_;
    MachineLink& link_;
    ResultAnalysis& results_;
    std::unique_ptr<GraphMouseControls> mouse_;
    std::unique_ptr<RangeEditorFrame> editor_;
    ImagePageSurface picture_;  // the hidden picture the graph picture is drawn on
};

}  // namespace qirel
