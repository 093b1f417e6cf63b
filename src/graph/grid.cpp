/*
 * Places and draws the screen graph's grid and the analysis-section lines. DrawGridOn draws the
 * inserted lines first in their own style. It then switches to solid for the major lines, which
 * are drawn over any inserted line at the same place, because both take positions from GridLineAt
 * with a shared count. Zero lines come last, only where an axis range spans 0. DrawSectionLinesOn
 * draws the two section lines wide and then sets a narrower width.
 */
#include "graph/grid.h"

#include "core/numfmt.h"
#include "graph/ticks.h"

namespace qirel {

// The product length × index is formed in double before dividing; e.g. start 0, length 300, index
// 2, count 4 gives 150, and a count of 0 falls back to start instead of dividing by zero.
std::int32_t GridLineAt(double start, double length, std::int32_t index, std::int32_t count) {
    return count != 0 ? RoundHalfEven32(start + length * index / count) : RoundHalfEven32(start);
}

void DrawGridOn(OutputSurface& screen, std::int32_t yLines, std::int32_t xLines, const GridOptions& o) {
    if (o.noGrid) return;
    // Division counts the grid cannot draw leave the screen untouched, before any line style is
    // changed.
    if (!IsDrawableLineCount(yLines) || !IsDrawableLineCount(xLines)) return;
    // The extents are rounded once, so every line ends on the same whole edge.
    const double w = static_cast<double>(RoundHalfEven(screen.ScaleWidth()));
    const double h = static_cast<double>(RoundHalfEven(screen.ScaleHeight()));
    auto horizontal = [&](std::int32_t y) { screen.Line(0, static_cast<float>(y), static_cast<float>(w), static_cast<float>(y), kGridColor); };
    auto vertical = [&](std::int32_t x) { screen.Line(static_cast<float>(x), 0, static_cast<float>(x), static_cast<float>(h), kGridColor); };

    // Parts of a division: those of the inserted lines where they are drawn.
    const std::int32_t partsY = IsInsertLineCount(o.insertLinesX) ? o.insertLinesX + 1 : 1;
    // The names cross: insertLinesX splits Y divisions (horizontal lines) and insertLinesY splits
    // X divisions (vertical lines); 2 inserted lines give 3 parts.
    const std::int32_t partsX = IsInsertLineCount(o.insertLinesY) ? o.insertLinesY + 1 : 1;
    screen.SetLineStyle(o.insertLineStyle);
    if (IsInsertLineCount(o.insertLinesX)) {
        // Example: 4 Y divisions with 2 inserted lines give n = 12, so lines fall at every twelfth
        // of h, including the bottom edge and the major line positions.
        const std::int32_t n = yLines * partsY;
        for (std::int32_t e = 1; e <= n; ++e) horizontal(GridLineAt(0, h, e, n));
    }
    if (IsInsertLineCount(o.insertLinesY)) {
        const std::int32_t n = xLines * partsX;
        for (std::int32_t e = 1; e <= n; ++e) vertical(GridLineAt(0, w, e, n));
    }
    screen.SetLineStyle(kSolid);
    // Major line e takes index e × parts of the same count, the exact place of inserted line e ×
    // parts; e stays below yLines, so neither frame edge gets a solid line.
    for (std::int32_t e = 1; e < yLines; ++e) horizontal(GridLineAt(0, h, e * partsY, yLines * partsY));
    for (std::int32_t e = 1; e < xLines; ++e) vertical(GridLineAt(0, w, e * partsX, xLines * partsX));

    // A zero line only when the range strictly spans 0, clipped like a curve segment.
    if (o.x.min < 0 && o.x.max > 0) DrawClippedSegment(screen, o.x, o.y, 0, o.y.min, 0, o.y.max, kAxisLineColor);
    if (o.y.min < 0 && o.y.max > 0) DrawClippedSegment(screen, o.x, o.y, o.x.min, 0, o.x.max, 0, kAxisLineColor);
}

void DrawSectionLinesOn(const DrawTarget& t, const SectionOptions& o) {
    OutputSurface* surface = t.Surface();
    if (!o.on || !surface) return;
    OutputSurface& s = *surface;
    // The printer gets one unit wider lines than the other targets, both while drawing and after.
    const int drawWidth = t.IsPrinter() ? 3 : 2;
    const int afterWidth = t.IsPrinter() ? 2 : 1;
    s.SetLineWidth(drawWidth);
    for (double at : {o.from, o.to}) {
        // Surface() already returned null for codes outside 0..3, so the else branch only sees
        // page kinds.
        if (t.kind == kScreenSurface)
            DrawClippedSegment(s, o.x, o.yMap, at, o.yEnds.max, at, o.yEnds.min, kAxisLineColor);
        else DrawPageSegmentWith(s, t.plot, o.x, o.yMap, at, o.yEnds.max, at, o.yEnds.min, kAxisLineColor);
    }
    // The width is left at afterWidth, not at what it was before the call.
    s.SetLineWidth(afterWidth);
}

}  // namespace qirel
