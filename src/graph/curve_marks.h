// The marks that tell the default curves apart where their colours do not:
// on a grey printer black, navy, maroon and purple all print nearly black.
// A curve drawn in its slot's default colour carries its slot's mark at even
// steps along its length, on the screen and on paper; slots 0 and 1 (black
// and red, far apart in grey) carry none, and a colour the operator chose
// keeps a plain line.
#pragma once

#include <cstdint>

#include "graph/output_surface.h"

namespace qirel {

enum class CurveMark : int {
    None = 0,
    Square,
    Triangle,
    Cross,         // ×
    Plus,          // +
    Circle,
    Diamond,
    DownTriangle,  // ▽
    Star,          // × and + together
};

// The mark of the curve of `slot` (0..9) in `color` (0x00BBGGRR): its slot's
// default mark where the colour is the slot's default colour, else none.
CurveMark CurveMarkOf(int slot, std::uint32_t color);

// The grey a grey printer makes of a colour (0 black .. 255 white).
int GreyOf(std::uint32_t color);

// One mark centred on (x, y), `half` units from its centre to its sides
// along x (along y the same length on the device, by the surface's unit
// aspect), in the current line width.
void DrawCurveMark(OutputSurface& s, CurveMark mark, double x, double y, double half, std::uint32_t color);

// Places the marks of one curve: fed the curve's points mapped into the
// surface's units, it draws a mark each `step` of the curve's length on the
// device (the first half a step along, shifted by the slot so that the
// curves' marks do not start together), only at points inside the box
// (left, top, right, bottom).
// Where a marker stands along its curve, for a curve drawn a piece at a
// time (the live curve of a running test) to go on with its marks.
struct CurveMarkerState {
    bool started = false;
    double lastX = 0, lastY = 0;
    double toNext = -1;  // below 0: the first mark's share of a step
};

class CurveMarker {
public:
    // `resume`: where a marker of the same curve stood (nullptr: at its start).
    CurveMarker(OutputSurface& s, CurveMark mark, int slot, std::uint32_t color, double left, double top,
                double right, double bottom, const CurveMarkerState* resume = nullptr);
    void To(double x, double y);
    CurveMarkerState State() const { return {started_, lastX_, lastY_, toNext_}; }

private:
    OutputSurface& s_;
    CurveMark mark_;
    std::uint32_t color_;
    double left_, top_, right_, bottom_;
    double aspect_ = 1;
    double step_ = 0, half_ = 0, toNext_ = 0;
    bool started_ = false;
    double lastX_ = 0, lastY_ = 0;
};

}  // namespace qirel
