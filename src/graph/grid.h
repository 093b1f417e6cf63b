// The grid of the screen graph (inserted lines, major lines, zero lines), the
// analysis-section lines on any surface, and the two redraw entry points.
#pragma once

#include <cstdint>

#include "graph/mapping.h"
#include "graph/output_surface.h"

namespace qirel {

// What the grid reads of the current setup and the view settings.
struct GridOptions {
    bool noGrid = false;             // tSettings().View.NoGrid is 1
    std::int32_t insertLinesX = 0;   // splits of every Y division (horizontal lines)
    std::int32_t insertLinesY = 0;   // splits of every X division (vertical lines)
    std::int32_t insertLineStyle = kDot;
    AxisSpan x;                      // X range
    AxisSpan y;                      // range of Y axis 0
};

// Inserted-line counts the grid draws (every division in up to 6 parts).
inline bool IsInsertLineCount(std::int32_t n) { return n >= 0 && n <= 5; }

// Where grid line `index` of a span from `start`, `length` long (negative:
// counted backwards), in `count` parts lies: start + length × index / count,
// rounded to a whole unit (halves to the even one). The inserted lines and
// the major lines both take their places from it, a major line k of n
// divisions split in m parts each being line k × m of the n × m parts, so
// that where an inserted line falls on a major line the two coincide.
std::int32_t GridLineAt(double start, double length, std::int32_t index, std::int32_t count);

// The grid on the screen graph for the given division counts. Counts outside
// 1..19 draw nothing; an inserted-line count outside 0..5 draws no inserted
// lines in that direction. Leaves the line style solid.
void DrawGridOn(OutputSurface& screen, std::int32_t yLines, std::int32_t xLines, const GridOptions& o);

// The analysis section as two vertical lines.
struct SectionOptions {
    bool on = false;       // tSettings().Section.On is not 0
    double from = 0, to = 0;
    AxisSpan x;            // X range
    AxisSpan yEnds;        // range of the Y axis asked for: the lines run from its max to its min
    AxisSpan yMap;         // range of Y axis 0, by which the ends are mapped
};

// The section lines on the target (0 screen, 1 printer, 2 preview,
// 3 picture): screen segments on 0, page segments in the plot area on 1..3,
// wider while they are drawn. Any other kind (or no surface) draws nothing.
void DrawSectionLinesOn(const DrawTarget& t, const SectionOptions& o);

// ---- On the current test kind's setup and the screen graph ----

struct GraphScreen;

// The grid of the screen graph.
void DrawGrid(OutputSurface& screen, std::int32_t yLines, std::int32_t xLines);
// The section lines on the target; every caller passes axis 0.
void DrawSectionLines(const DrawTarget& t, std::int16_t axis);
// Full rebuild of the screen graph's frame: division counts, clear, tick
// labels, grid, section lines; stores the counts.
void RedrawAxes(GraphScreen& screen);
// Clears the screen graph and draws grid and section lines with the stored
// counts.
void RedrawGrid(const GraphScreen& screen);

}  // namespace qirel
