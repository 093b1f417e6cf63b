// The screen graph as the routines that draw on it reach it: its surface, the
// labels around it and what they show, what is drawn with every curve, the
// manual yield choice its mouse hands on, and the printer the page pictures
// match their letters to. The part that builds the program makes one and
// puts in the result analysis' pieces, the main window puts in its graph,
// labels and printer, and everything that draws is handed it.
#pragma once

#include <array>

#include "core/range_origins.h"
#include "graph/curve_marks.h"
#include "graph/output_surface.h"
#include "graph/tick_labels.h"

namespace qirel {

class CurveOverlay;

// The twelve axis range values of one test kind's graph setup, kept around
// the loading of files, and where each came from (a change of units
// converts them from there).
struct KeptAxisRanges {
    int kind = -1;  // the test kind they were kept for (-1: none kept)
    std::array<double, 12> ranges{};
    GraphRangeOrigins origins{};
};

class TickLabelPanel;
class ManualYield;

// Where the marks of the running test's live curve stand on each Y axis, and
// how many points were recorded when its last segment was drawn (fewer
// next time: a new test's curve, whose marks start afresh).
struct LiveCurveMarks {
    std::array<CurveMarkerState, 2> axes{};
    std::size_t recorded = 0;
};

struct GraphScreen {
    OutputSurface* surface = nullptr;  // the graph's drawing; nullptr: nothing is drawn
    TickLabelPanel* labels = nullptr;  // the labels around it; nullptr: none
    CurveOverlay* overlay = nullptr;   // yield lines and result marks; nullptr: only the curves
    ManualYield* manualYield = nullptr;  // nullptr: the manual yield choice cannot be armed
    FontMeasurer* printer = nullptr;   // nullptr: no printer installed
    TickLabelState tickLabels;         // what the labels show after the last layout (pages copy it)
    KeptAxisRanges keptRanges;         // the axis ranges kept around the loading of files
    LiveCurveMarks liveMarks;          // the marks of the running test's curve

    DrawTarget Target() const { return ScreenTarget(surface); }
    // A page surface of kind `kind` with this graph's printer for its fonts.
    DrawTarget Page(OutputSurface* page, std::int16_t kind, const PlotArea& plot = {}) const {
        return DrawTarget{page, kind, plot, printer};
    }
};

}  // namespace qirel
