// The grid, section lines and redraw entry points on the current test kind's
// setup.
#include "core/settings_record.h"
#include "graph/axis_labels.h"
#include "graph/graph_screen.h"
#include "graph/graph_setup.h"
#include "graph/grid.h"
#include "graph/ticks.h"

namespace qirel {

namespace {

// Quantities 0 to 3 use AxisRange entries 2q and 2q+1, and time on the x axis uses pair 5 (indices
// 10 and 11). Any other quantity yields 0 lines.
std::int32_t AutomaticCount(std::int32_t quantity, bool forX) {
    const GraphSetup& g = CurrentGraph();
    std::int32_t entry = -1;
    if (quantity >= 0 && quantity <= 3) entry = quantity;
    else if (forX && quantity == kQuantityTime) entry = 5;
    if (entry < 0) return 0;
    return ChooseLineCount(g.AxisRange[static_cast<std::size_t>(2 * entry)],
                           g.AxisRange[static_cast<std::size_t>(2 * entry + 1)]);
}

}  // namespace

void DrawGrid(OutputSurface& screen, std::int32_t yLines, std::int32_t xLines) {
    const GraphSetup& g = CurrentGraph();
    GridOptions o;
    // The grid options come from the settings and the current graph setup, mapped through the x
    // span and y axis 0.
    o.noGrid = tSettings().View.NoGrid == 1;
    o.insertLinesX = g.InsertLinesX;
    o.insertLinesY = g.InsertLinesY;
    o.insertLineStyle = g.InsertLineStyle;
    o.x = XSpan();
    o.y = YSpan(0);
    DrawGridOn(screen, yLines, xLines, o);
}

void DrawSectionLines(const DrawTarget& t, std::int16_t axis) {
    // Without a surface nothing is drawn; the line ends follow the given axis, while values always
    // map through axis 0.
    if (!t.Surface()) return;
    SectionOptions o;
    o.on = tSettings().Section.On != 0;
    o.from = tSettings().Section.From;
    o.to = tSettings().Section.To;
    o.x = XSpan();
    o.yEnds = YSpan(axis);
    o.yMap = YSpan(0);
    DrawSectionLinesOn(t, o);
}

void RedrawAxes(GraphScreen& screen) {
    GraphSetup& g = CurrentGraph();
    // Fixed counts are used as stored; a zero count is raised to 1, so at least one line is drawn.
    std::int32_t yCount = g.YLinesFixed != 0 ? g.YLines : AutomaticCount(g.YQuantity[0], false);
    if (yCount == 0) yCount = 1;
    std::int32_t xCount = g.XLinesFixed != 0 ? g.XLines : AutomaticCount(g.XQuantity, true);
    if (xCount == 0) xCount = 1;

    if (screen.surface) screen.surface->Clear();
    // Tick labels are laid out even when there is no surface.
    LayoutTickLabels(screen, yCount, xCount);
    if (screen.surface) DrawGrid(*screen.surface, yCount, xCount);
    DrawSectionLines(screen.Target(), 0);
    // The counts are stored so that RedrawGrid can reuse them.
    g.YLines = yCount;
    g.XLines = xCount;
}

// Redraws with the counts stored by the last RedrawAxes, without laying out tick labels again.
void RedrawGrid(const GraphScreen& screen) {
    if (!screen.surface) return;
    screen.surface->Clear();
    const GraphSetup& g = CurrentGraph();
    DrawGrid(*screen.surface, g.YLines, g.XLines);
    DrawSectionLines(screen.Target(), 0);
}

}  // namespace qirel
