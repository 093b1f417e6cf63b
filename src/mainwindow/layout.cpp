/*
 * Places every main-window control from the window size in one pass. It settles the frame first,
 * then the right-hand column, the graph from the space left over, the result panel from the
 * graph's width, and last the buttons from the panel.
 */
#include "mainwindow/layout.h"

#include <algorithm>

namespace qirel {

namespace {
int NotBelowZero(int v) { return std::max(v, 0); }
}  // namespace

MainLayout ComputeLayout(int width, int height, bool maximised, int xunitWidth, int yunit1Width) {
    using namespace twips;
    MainLayout l;
    // A maximised window is laid out at its actual size, even below the minimum.
    if (!maximised) {
        width = std::max(width, kMinWidth);
        height = std::max(height, kMinHeight);
    }
    l.windowWidth = width;
    l.windowHeight = height;

    // For a window of 18000 by 13500, the frame comes out 17655 wide (fw) and 11535 high (fh).
    l.fraMain = {kFraMainLeft, kFraMainTop, NotBelowZero(width - 345), NotBelowZero(height - 1965)};
    const int fw = l.fraMain.width;
    const int fh = l.fraMain.height;

    // Right-hand column, flush right with a margin of 120.
    l.fraAutoSave = {fw - kAutoSaveWidth - 120, kAutoSaveTop, kAutoSaveWidth, kAutoSaveHeight};
    l.fraTest = {fw - kTestWidth - 120, kTestTop, kTestWidth, kTestHeight};
    l.fraStartLoad = {fw - kStartLoadWidth - 120, kStartLoadTop, kStartLoadWidth, kStartLoadHeight};
    l.fraManual0 = {l.fraAutoSave.left, kManual0Top, kManual0Width, kManual0Height};
    l.fraManual1 = {l.fraAutoSave.left, kManual1Top, kManual1Width, kManual1Height};
    l.sstInfo = {l.fraAutoSave.left, kInfoTabsTop, kInfoTabsWidth, kInfoTabsHeight};
    // The monitor frame sits in the frame's bottom-right corner, 120 in from each edge.
    l.fraMonit = {fw - kMonitWidth - 120, fh - kMonitHeight - 120, kMonitWidth, kMonitHeight};

    // The graph takes what the column and the result panel leave.
    l.graMain = {kGraLeft, kGraTop, NotBelowZero(fw - kGraLeft - (kAutoSaveWidth + 960 + 120)),
                 NotBelowZero(fh - kGraTop - (kResultHeight + 840 + 120))};
    // With fw 17655, the graph is 17655 - 840 - 8055 = 8760 wide. With fh 11535, it is 11535 - 480
    // - 3975 = 7080 high.
    const TwipRect& g = l.graMain;
    // Centres the X caption 300 below the graph. With the design width 870, its left edge is (8760
    // - 870) / 2 + 840 = 4785.
    l.lblXunit = {(g.width - xunitWidth) / 2 + g.left, g.top + g.height + 300, xunitWidth,
                  kAxisCaptionHeight};
    // The Y caption is right-aligned on the graph's right edge.
    l.lblYunit1 = {g.left + g.width - yunit1Width, kYunitTop, yunit1Width, kAxisCaptionHeight};

    // Result panel and its pages.
    l.sstResult = {kResultLeft, fh - kResultHeight - 120, g.width + 960, kResultHeight};
    // With a graph 8760 wide, the result panel is 9720 wide and the grid is 9480 wide.
    const int rw = l.sstResult.width;
    l.grdResult = {kGridLeft, kGridTop, rw - 240, kGridHeight};
    l.txtStatusBox = {kGridLeft, kGridTop, l.grdResult.width, kGridHeight};
    l.fraElonPoint = {kElonLeft, kElonTop, kElonWidth, kElonHeight};
    // The average frame is what the elongation frame leaves: 9720 - 3015 - 360 = 6345.
    l.fraAverage = {kAverageLeft, kAverageTop, NotBelowZero(rw - kElonWidth - 360), kAverageHeight};
    l.fraReMath = {kReMathLeft, kReMathTop, l.fraAverage.width, kReMathHeight};

    // The two buttons beside the result panel, bottom up.
    l.cmdSaveResult = {rw + 240, fh - kResultButtonHeight - 120, kResultButtonWidth, kResultButtonHeight};
    l.cmdQ = {rw + 240, l.cmdSaveResult.top - kResultButtonHeight - 120, kResultButtonWidth,
              kResultButtonHeight};

    // The button row, right-aligned on the result panel's right edge.
    const int rowTop = l.sstResult.top - kRowButton;
    // The first button sits flush with the panel's right edge at 9465. Each next button steps left
    // by its width plus a gap of 120, or 240 before the graph-try button, so the second button is
    // at 8970.
    int left = l.sstResult.left + rw - kRowButton;
    for (int i = 0; i < kRowButtonCount; ++i) {
        if (i > 0) left -= kRowButton + (i == kRowGraphTry ? 240 : 120);
        l.row[i] = {left, rowTop, kRowButton, kRowButton};
    }
    return l;
}

}  // namespace qirel
