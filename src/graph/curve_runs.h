// One stored curve drawn on the screen graph segment by segment, for one or
// two Y axes, with runs of segments that stay inside one pixel column drawn
// as one vertical line each.
//
// Every segment is mapped, clipped and rounded to whole pixels exactly as
// DrawClippedSegment does. Where the screen's units are its device pixels
// and lines are solid, consecutive segments whose ends all lie inside the
// picture and round to one column cover, together, the rows from their
// lowest to their highest end in that column: one vertical line from the
// lowest to the highest end covers the same pixels (a zero-length piece at
// the highest end adds that end's pixel on a one-pixel pen, as a drawn point
// does). With two Y axes in different colours a run is merged only when the
// two axes' rows in the column do not meet; otherwise its segments are drawn
// one by one in their order, so that the colour left on every pixel is the
// one drawing every segment leaves.
#pragma once

#include <cstdint>
#include <algorithm>
#include <vector>

#include "graph/mapping.h"
#include "graph/output_surface.h"

namespace qirel {

// A coordinate inside a picture (|v| < 2^31, a number), rounded to the
// nearest whole number with halves to even: what RoundHalfEven gives for it.
inline std::int32_t WholePixel(double v) {
    constexpr double kShift = 6755399441055744.0;  // 1.5 · 2^52: the sum keeps no fraction
    return static_cast<std::int32_t>((v + kShift) - kShift);
}

class ScreenCurveWriter {
public:
    struct Axis {
        AxisSpan range;
        std::uint32_t color = kBlack;
    };

    // `axes`: the shown Y axes in drawing order (one or two).
    ScreenCurveWriter(OutputSurface& screen, const AxisSpan& x, const std::vector<Axis>& axes);

    // The first point of the curve (its X value and one Y value per axis).
    void Start(double x, const double* y);
    // The next point: one segment per axis from the point before.
    void To(double x, const double* y) {
        const double px = MapValueX(x, x_, width_);
        if (merge_ && prevInside_ && InsideX(px)) {
            const std::int32_t column = WholePixel(px);
            if (column == prevColumn_) {
                bool inside = true;
                double py[2];
                for (int a = 0; a < count_; ++a) {
                    py[a] = MapValueY(y[a], axes_[a].axis.range, height_);
                    inside = inside && InsideY(py[a]);
                }
                if (inside) {
                    if (!runOpen_) OpenRun(column);
                    for (int a = 0; a < count_; ++a) Extend(axes_[a], py[a]);
                    prevX_ = px;
                    return;
                }
                Segment(px, py);
                return;
            }
        }
        double py[2];
        for (int a = 0; a < count_; ++a) py[a] = MapValueY(y[a], axes_[a].axis.range, height_);
        Segment(px, py);
    }
    // Draws what is still held back.
    void Finish();

    // Lines and segments handed to the surface so far.
    std::int64_t LinesDrawn() const { return lines_; }

private:
    struct AxisState {
        Axis axis;
        double prev = 0;          // mapped Y of the point before
        bool prevInside = false;  // ... inside the picture
        std::int32_t prevRow = 0; // ... rounded (when inside)
        // The run held back in the current column: lowest and highest end,
        // whether a zero-length piece lies at the highest end, and every end
        // in order (kept only while the run may need to be drawn piece by piece).
        std::int32_t lo = 0, hi = 0;
        bool zeroAtTop = false;
        std::vector<std::int32_t> ends;
    };

    bool InsideX(double px) const { return px >= clip_.left && px <= clip_.right; }
    bool InsideY(double py) const { return py >= clip_.top && py <= clip_.bottom; }
    void Extend(AxisState& s, double py) {
        const std::int32_t row = WholePixel(py);
        if (row > s.hi) {
            s.hi = row;
            s.zeroAtTop = false;
        }
        if (row < s.lo) s.lo = row;
        if (row == s.prevRow && row == s.hi) s.zeroAtTop = true;
        if (keepEnds_) s.ends.push_back(row);
        s.prev = py;
        s.prevRow = row;
    }
    void OpenRun(std::int32_t column);
    // The segments from the point before to (px, py) one by one, after what
    // is held back.
    void Segment(double px, const double* py);
    void Remember(double px, const double* py);
    void Flush();
    void Line(double x0, double y0, double x1, double y1, std::uint32_t color);

    OutputSurface& screen_;
    AxisSpan x_;
    double width_, height_;
    ScreenClip clip_;
    bool merge_;
    bool thinPen_;      // a one-pixel pen: a zero-length line draws one pixel
    bool keepEnds_;     // two axes in different colours
    int count_ = 0;     // axes (1 or 2)
    AxisState axes_[2];
    double prevX_ = 0;
    // The point before lies inside the picture on every axis; its column.
    bool prevInside_ = false;
    std::int32_t prevColumn_ = 0;
    bool runOpen_ = false;
    std::int32_t runColumn_ = 0;
    std::int64_t lines_ = 0;
};

}  // namespace qirel
