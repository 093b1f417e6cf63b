// The mouse on the screen graph: a cross-hair with a read-out of the values
// under the pointer, a drag that zooms into the dragged box (the cross-hair
// then reads the new ranges where the pointer is released), a right click
// that opens the graph setup, and, with manual yield selection armed (one
// loaded sample), a drag that chooses the sample's elastic range or a click
// that sets its yield point; the changed result record is then written back
// into the sample's data file and everything is recomputed and redrawn.
//
// Coordinates are the graph's own scale (pixels from its top-left corner).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings_record.h"
#include "graph/graph_screen.h"

namespace qirel {

// Mouse buttons as the graph reports them.
enum MouseButtonCode : int { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };

// The manual yield routines of the result analysis. Each changes the result
// record of loaded sample `slot` in memory (display units) and answers
// whether it changed it; a choice that finds no qualifying point changes
// nothing.
class ManualYield {
public:
    virtual ~ManualYield() = default;
    // The curve points nearest the X extent, before the maximum, become the
    // sample's elastic window (the record's YieldMode is already 1); its line
    // and the yield follow. Values of the X quantity and of Y axis 0.
    virtual bool SelectElasticRangeByHand(const std::string& file, int slot, double xMin, double yMin, double xMax,
                                          double yMax) = 0;
    // The point before the maximum whose Y value is nearest y becomes the
    // sample's yield point.
    virtual bool SetYieldPointByHand(const std::string& file, int slot, double x, double y) = 0;
};

// The read-out labels: lblPointX, lblPointY(0), lblPointY(1).
struct Readout {
    std::array<std::string, 3> captions;
    std::array<double, 3> tops{};  // graph pixels
    double left = 0;               // the same for all three
    bool secondShown = false;      // lblPointY(1)
};

// What the mouse drives in the window around the graph.
class GraphMouseWindow {
public:
    virtual ~GraphMouseWindow() = default;
    // nTestState is not 0.
    virtual bool TestRunning() const = 0;
    // The two cross-hair lines through (x, y) across the whole graph.
    virtual void ShowCrossLines(double x, double y) = 0;
    virtual void HideCrossLines() = 0;
    // The width of a caption as the graph draws it, in pixels.
    virtual double CaptionWidth(std::string_view caption) const = 0;
    virtual void ShowReadout(const Readout& readout) = 0;
    virtual void HideReadout() = 0;
    // The rubber band: a straight line (manual range) or a rectangle's
    // outline between two corners, drawn so that the graph shows through.
    virtual void ShowDragFigure(bool line, int x0, int y0, int x1, int y1) = 0;
    virtual void HideDragFigure() = 0;
    // The graph setup command (a modal dialog).
    virtual void OpenGraphSetup() = 0;
    // Unticks chkReYield (its handler disarms the selection).
    virtual void UntickReYield() = 0;
    // Results, statistics and result grid of every loaded sample again.
    virtual void RecalcAllResults() = 0;
    // The result record could not be written into the sample's data file.
    virtual void ReportResultNotWritten(const std::string& file) = 0;
};

// The caption of a read-out value of `quantity` (0 load, 1 displacement,
// 2 strength, 3 elongation, 4 time; time only on the X axis): the value in
// the setup's decimals of that quantity, a blank and its display unit
// (elongation: the full-width "％"). None (the caption stays as it is) for
// any other quantity.
std::optional<std::string> ReadoutCaption(std::int32_t quantity, double value, bool xAxis, const GraphSetup& g,
                                          bool perLength);

// Where the read-out labels stand for the pointer at (x, y) on a graph of the
// given size, the widest caption being `width` wide: below the pointer
// (10, 24, 38 further down) unless within 50 pixels of the bottom (then
// above it: 46, 32, 18 up), 12 right of it unless the captions would reach
// the right edge (then ending 12 left of it).
void PlaceReadout(Readout& r, double x, double y, double graphWidth, double graphHeight, double width);

class GraphMouse {
public:
    // `screen`: the graph the mouse is on, whose manual yield routines (none:
    // the manual selection cannot be armed) take the choices.
    GraphMouse(GraphMouseWindow& window, GraphScreen& screen) : window_(window), screen_(screen) {}

    void Move(double x, double y);
    void Press(int button, double x, double y);
    void Release(int button, double x, double y);
    // The pointer left the graph: lines and read-out are hidden.
    void Leave();

    // chkReYield: arms or disarms the manual yield selection (only while
    // manual yield routines are attached).
    void SetReYield(bool armed) { reYield_ = armed && screen_.manualYield != nullptr; }
    bool ReYield() const { return reYield_; }
    bool Dragging() const { return dragging_; }

private:
    void ShowCrossHair(double x, double y);
    void Zoom();
    void ChooseElasticRange(double xMin, double yMin, double xMax, double yMax);
    void SetYieldPoint(double x, double y);
    void WriteBack();
    void EndDrag();

    GraphMouseWindow& window_;
    GraphScreen& screen_;
    bool reYield_ = false;
    bool dragging_ = false;
    std::int32_t x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
    // The read-out captions as they stand (design captions until the first move).
    std::array<std::string, 3> captions_{"X: 0.00", "Y: 0.00", "Y': 0.00"};
};

}  // namespace qirel
