// Binds the main window's screen graph: the picture `graMain` becomes the
// surface of the program's GraphScreen and its tick labels and axis captions
// receive every layout. The main window calls BindScreenGraph once after
// making its controls, then RedrawAxes (graph/grid.h) at start-up and after
// every resize.
#pragma once

#include <QLabel>
#include <QWidget>
#include <array>
#include <memory>

#include "graph/graph_screen.h"
#include "graph/ui/graph_canvas.h"

namespace qirel {

// The labels around graMain, children of the container that holds graMain.
struct TickLabelControls {
    std::array<QLabel*, 20> lblX{};    // X tick labels
    std::array<QLabel*, 40> lblY{};    // Y tick labels: 0..19 axis 0, 20..39 axis 1
    QLabel* lblXunit = nullptr;         // X axis caption
    std::array<QLabel*, 2> lblYunit{};  // Y axis captions
    QLabel* lblWidthUnit = nullptr;     // unit beside the analysis-section boxes (may stay nullptr)
};

// Makes the tick labels and captions as hidden children of `container`,
// without border, in the container's font. The window's own layout places
// lblY(0..19) horizontally and the captions; the tick layout does the rest.
TickLabelControls CreateTickLabels(QWidget* container);

// What the window's graph lends `screen` while it is bound; when it goes
// away (the main window going away) the screen has none of it any more.
class ScreenGraphBinding {
public:
    virtual ~ScreenGraphBinding() = default;
};

// graMain becomes the surface of `screen` and the labels its tick labels;
// `fontSource` (the main window) measures the width of the X captions.
// graMain and the labels must share one parent. The system printer becomes
// the printer that font matching measures.
[[nodiscard]] std::unique_ptr<ScreenGraphBinding> BindScreenGraph(GraphScreen& screen, GraphCanvas* graMain,
                                                                  const TickLabelControls& labels,
                                                                  QWidget* fontSource);

}  // namespace qirel
