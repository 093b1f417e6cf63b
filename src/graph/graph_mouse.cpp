/*
 * Turns pointer events on the graph into a cross-hair read-out, rubber-band zooming and hand-set
 * yield results for the first loaded sample. Press records the drag start, Move tracks the end
 * point, and Release acts on the rectangle or click and then always calls EndDrag. The reYield_
 * flag picks the outcome: zooming stores new axis ranges in the current GraphSetup, while
 * re-yielding changes the sample's result, writes it back and redraws. captions_ keeps the last
 * text of each read-out line between moves.
 */
#include "graph/graph_mouse.h"

#include <algorithm>
#include <cmath>

#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/result_writeback.h"
#include "core/test_kinds.h"
#include "core/units.h"
#include "graph/graph_setup.h"
#include "graph/grid.h"
#include "graph/stored_curves.h"

namespace qirel {

namespace {

// AxisRange is flat, holding each entry's minimum at 2 × entry and its maximum right after it;
// entry 1, for example, uses slots 2 and 3.
void StoreRange(GraphSetup& g, int entry, double min, double max) {
    g.AxisRange[static_cast<std::size_t>(2 * entry)] = min;
    g.AxisRange[static_cast<std::size_t>(2 * entry + 1)] = max;
}

}  // namespace

std::optional<std::string> ReadoutCaption(std::int32_t quantity, double value, bool xAxis, const GraphSetup& g,
                                          bool perLength) {
    // Quantities outside 0..4 get no caption, and neither does time on a y axis. The caller then
    // keeps that line's previous text.
    if (quantity < 0 || quantity > 4 || (quantity == kQuantityTime && !xAxis)) return std::nullopt;
    const std::string number = FormatNumber(value, GraphDecimalsFormat(g, quantity));
    switch (quantity) {
        case kQuantityLoad: return number + " " + UnitNameAt(aLoadUnitName(), tSettings().Units.Load);
        case kQuantityDisp: return number + " " + UnitNameAt(aLengthUnitName(), tSettings().Units.Length);
        case kQuantityStrength:
            return number + " " + GetStressUnitName(tSettings().Units.Stress, 0, perLength ? 1 : 0, tSettings().Language);
        case kQuantityElong: return number + " ％";
        default: return number + " " + UnitNameAt(aTimeUnitName(), tSettings().Units.Time);
    }
}

// The three lines sit 14 units apart. With graphHeight 400 and y 360, 350 > 360 fails, so they go
// above the pointer at 314, 328 and 342.
void PlaceReadout(Readout& r, double x, double y, double graphWidth, double graphHeight, double width) {
    if (graphHeight - 50 > y) r.tops = {y + 10, y + 24, y + 38};
    else r.tops = {y - 46, y - 32, y - 18};
    // The read-out goes 12 units right of the pointer when it still ends 12 units inside the
    // graph, and otherwise it goes the same distance to the left.
    r.left = graphWidth - width - 12 > x ? x + 12 : x - width - 12;
}

void GraphMouse::ShowCrossHair(double x, double y) {
    window_.ShowCrossLines(x, y);
    const GraphSetup& g = CurrentGraph();
    const bool perLength = StrengthPerLength();
    if (auto c = ReadoutCaption(g.XQuantity, PixelToWorldX(screen_.surface, x), true, g, perLength)) captions_[0] = *c;
    for (int i = 0; i < 2; ++i) {
        if (auto c = ReadoutCaption(g.YQuantity[static_cast<std::size_t>(i)], PixelToWorldY(screen_.surface, i, y), false, g, perLength))
            captions_[static_cast<std::size_t>(i + 1)] = *c;
    }
    Readout r;
    r.captions = captions_;
    double width = 0;
    // The width covers all three captions, so a stale caption kept from an earlier move still
    // widens the box.
    for (const std::string& c : captions_) width = std::max(width, static_cast<double>(RoundHalfEven(window_.CaptionWidth(c))));
    const OutputSurface* screen = screen_.surface;
    // Without a screen surface both sizes are 0, and the read-out then lands above and to the left
    // of the pointer.
    PlaceReadout(r, x, y, screen ? screen->ScaleWidth() : 0, screen ? screen->ScaleHeight() : 0, width);
    r.secondShown = g.YAxisShown[1] != 0;
    window_.ShowReadout(r);
}

void GraphMouse::Move(double x, double y) {
    if (tSettings().View.CrossHair == -1) ShowCrossHair(x, y);
    if (dragging_ && nSampleCount() > 0) {
        // The figure spans from the press point to the rounded pointer, and that point then
        // becomes the drag's end.
        window_.ShowDragFigure(reYield_, x0_, y0_, RoundHalfEven32(x), RoundHalfEven32(y));
        x1_ = RoundHalfEven32(x);
        y1_ = RoundHalfEven32(y);
    }
}

void GraphMouse::Leave() {
    window_.HideCrossLines();
    window_.HideReadout();
}

void GraphMouse::Press(int button, double x, double y) {
    if (window_.TestRunning()) return;
    if (button == kRightButton) {
        window_.HideCrossLines();
        window_.OpenGraphSetup();
        return;
    }
    if (nSampleCount() == 0) return;
    dragging_ = true;
    // Start and end begin equal, so a press released without moving counts as a click and not as a
    // rectangle.
    x0_ = x1_ = RoundHalfEven32(x);
    y0_ = y1_ = RoundHalfEven32(y);
}

void GraphMouse::Release(int, double x, double y) {
    if (nSampleCount() == 0 || !dragging_) return;
    window_.HideDragFigure();
    // A rectangle needs extent in both directions. A flat drag zooms nothing, and it sets a yield
    // point only when re-yielding.
    if (x0_ != x1_ && y0_ != y1_) {
        const double xMin = PixelToWorldX(screen_.surface, std::min(x0_, x1_));
        const double xMax = PixelToWorldX(screen_.surface, std::max(x0_, x1_));
        // Pixel y grows downward, so the larger pixel y gives the smaller world value.
        const double yMin = PixelToWorldY(screen_.surface, 0, std::max(y0_, y1_));
        const double yMax = PixelToWorldY(screen_.surface, 0, std::min(y0_, y1_));
        if (reYield_) {
            ChooseElasticRange(xMin, yMin, xMax, yMax);
        } else {
            Zoom();
            // The pointer now stands over other values: the lines and the
            // read-out follow the new ranges where it is released.
            if (tSettings().View.CrossHair == -1) ShowCrossHair(x, y);
        }
    } else if (reYield_) {
        SetYieldPoint(PixelToWorldX(screen_.surface, x), PixelToWorldY(screen_.surface, 0, y));
    }
    EndDrag();
}

void GraphMouse::Zoom() {
    GraphSetup& g = CurrentGraph();
    const int xEntry = AxisRangeEntry(g.XQuantity, true);
    const double xMin = PixelToWorldX(screen_.surface, std::min(x0_, x1_));
    const double xMax = PixelToWorldX(screen_.surface, std::max(x0_, x1_));
    if (xEntry >= 0) StoreRange(g, xEntry, xMin, xMax);
    for (int i = 0; i < 2; ++i) {
        // Only y axes whose shown flag is -1 get a new range.
        if (g.YAxisShown[static_cast<std::size_t>(i)] != -1) continue;
        // Each axis through the ranges as they stand now (a second axis on the
        // first one's quantity maps through the range just stored).
        const double yMin = PixelToWorldY(screen_.surface, i, std::max(y0_, y1_));
        const double yMax = PixelToWorldY(screen_.surface, i, std::min(y0_, y1_));
        const int entry = AxisRangeEntry(g.YQuantity[static_cast<std::size_t>(i)], false);
        if (entry >= 0) StoreRange(g, entry, yMin, yMax);
    }
    // The axes are redrawn before the curves so that the curves use the ranges just stored.
    RedrawAxes(screen_);
    DrawAllCurves(screen_);
}

void GraphMouse::ChooseElasticRange(double xMin, double yMin, double xMax, double yMax) {
    // Re-yield mode is switched off before anything else, so it ends even when no sample or no
    // yield tool is there.
    reYield_ = false;
    window_.UntickReYield();
    LoadedSample* s = LoadedSamples().Find(0);
    ManualYield* yield = screen_.manualYield;
    if (!s || !yield) return;
    const ResultRecord before = s->Result;
    // The mode is set before the selection runs, and the record saved above is put back if the
    // selection fails.
    s->Result.YieldMode = kYieldElasticKept;
    if (!yield->SelectElasticRangeByHand(s->File, 0, xMin, yMin, xMax, yMax)) {
        // Nothing qualified: the sample stays as it was and nothing is written.
        if (LoadedSample* again = LoadedSamples().Find(0)) again->Result = before;
        return;
    }
    WriteBack();
}

void GraphMouse::SetYieldPoint(double x, double y) {
    reYield_ = false;
    window_.UntickReYield();
    LoadedSample* s = LoadedSamples().Find(0);
    ManualYield* yield = screen_.manualYield;
    if (!s || !yield) return;
    if (!yield->SetYieldPointByHand(s->File, 0, x, y)) return;
    // Unlike the elastic range, the mode here is set only after the point has been accepted.
    if (LoadedSample* again = LoadedSamples().Find(0)) again->Result.YieldMode = kYieldSetByHand;
    WriteBack();
}

void GraphMouse::WriteBack() {
    if (const LoadedSample* s = LoadedSamples().Find(0)) {
        // A failed write is reported, but results are still recalculated and the graph redrawn.
        if (WriteBackResult(*s) == ResultWriteBack::Failed) window_.ReportResultNotWritten(s->File);
    }
    window_.RecalcAllResults();
    RedrawGrid(screen_);
    DrawAllCurves(screen_);
}

void GraphMouse::EndDrag() {
    dragging_ = false;
    // Clearing the coordinates makes the next drag start fresh, with no stale end point.
    x0_ = y0_ = x1_ = y1_ = 0;
}

}  // namespace qirel
