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
//
// Mapping a value divides; a long curve has millions of them, nearly all
// inside a column already open. The mapping only ever rounds, subtracts,
// multiplies and divides by positive or fixed numbers, so it keeps the order
// of the values: the values of x that land inside the picture in one column,
// and those of y that land inside the picture, are each one interval of
// values. The writer works those intervals out once (a column's when it is
// opened, the picture's rows when it starts) by testing the exact mapping
// at their ends, and then takes a point into the open column by comparing
// its values with them, without mapping it. A run keeps the lowest and the
// highest value of each axis (and what a zero-length piece at the top needs)
// in data units, and maps only those when it is drawn. A point outside the
// intervals goes the exact way, which also takes a point into the column
// whenever its exact mapping says so.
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
        // Comparisons false for a value that is not a number.
        if (x >= columnLow_ && x <= columnHigh_) {
            bool inside = true;
            for (int a = 0; a < count_; ++a)
                inside = inside && y[a] >= axes_[a].insideLow && y[a] <= axes_[a].insideHigh;
            if (inside) {
                Take(x, y);
                return;
            }
        }
        Exact(x, y);
    }
    // The same for a curve on one Y axis.
    void To(double x, double y) {
        if (x >= columnLow_ && x <= columnHigh_ && y >= axes_[0].insideLow && y <= axes_[0].insideHigh) {
            if (!runOpen_) OpenRun();
            Keep(axes_[0], axes_[0].sign * y);
            axes_[0].lastY = y;
            lastX_ = x;
            prevMapped_ = false;
            return;
        }
        Exact(x, &y);
    }
    // Draws what is still held back.
    void Finish();

    // Lines and segments handed to the surface so far.
    std::int64_t LinesDrawn() const { return lines_; }

private:
    struct AxisState {
        Axis axis;
        double prev = 0;          // mapped Y of the point before (see prevMapped_)
        double lastY = 0;         // ... its value
        // Data values, on the fast way, are held multiplied by `sign`, so
        // that a larger one never lands on a smaller row.
        double sign = 1;
        // The values of y that land inside the picture (empty off the fast way).
        double insideLow = 1, insideHigh = 0;
        // The run held back in the current column, in "keys" (on the fast
        // way the signed data value, else the mapped row before rounding; a
        // larger key never lands on a smaller row): lowest and highest key,
        // the key of the point before, the highest of the lower keys of two
        // consecutive points (a zero-length piece lies at the highest row
        // when that key lands on it), and every key in order (kept only
        // while the run may need to be drawn piece by piece).
        double low = 0, high = 0, last = 0, pair = 0;
        std::vector<double> ends;
    };

    bool InsideX(double px) const { return px >= clip_.left && px <= clip_.right; }
    bool InsideY(double py) const { return py >= clip_.top && py <= clip_.bottom; }
    double MapX(double x) const { return MapValueX(x, x_, width_); }
    double MapY(const AxisState& s, double y) const { return MapValueY(y, s.axis.range, height_); }
    // The whole row of a key.
    std::int32_t Row(const AxisState& s, double key) const {
        return WholePixel(fast_ ? MapY(s, s.sign * key) : key);
    }
    void Keep(AxisState& s, double key) {
        s.low = std::min(s.low, key);
        s.high = std::max(s.high, key);
        s.pair = std::max(s.pair, std::min(s.last, key));
        s.last = key;
        if (keepEnds_) s.ends.push_back(key);
    }
    // Takes a point that lands in the open column, inside the picture, into
    // the run (the fast way: nothing is mapped).
    void Take(double x, const double* y) {
        if (!runOpen_) OpenRun();
        for (int a = 0; a < count_; ++a) {
            AxisState& s = axes_[a];
            Keep(s, s.sign * y[a]);
            s.lastY = y[a];
        }
        lastX_ = x;
        prevMapped_ = false;
    }
    // A point mapped exactly: taken into the run when it lands in the
    // column, else the segments to it.
    void Exact(double x, const double* y);
    void OpenRun();
    // The segments from the point before to (px, py) one by one, after what
    // is held back.
    void Segment(double x, const double* y, double px, const double* py);
    void Remember(double x, const double* y, double px, const double* py);
    // The values of x that land inside the picture in `column`, around x.
    void FindColumn(double x, std::int32_t column);
    void Flush();
    void Line(double x0, double y0, double x1, double y1, std::uint32_t color);

    OutputSurface& screen_;
    AxisSpan x_;
    double width_, height_;
    ScreenClip clip_;
    bool merge_;
    bool fast_ = false;  // the intervals are in use
    bool thinPen_;       // a one-pixel pen: a zero-length line draws one pixel
    bool keepEnds_;      // two axes in different colours
    int count_ = 0;      // axes (1 or 2)
    AxisState axes_[2];
    double prevX_ = 0;         // mapped X of the point before (see prevMapped_)
    double lastX_ = 0;         // ... its value
    bool prevMapped_ = true;   // prevX_ and each prev are those of the point before
    // The values of x that land in the column of the point before, inside
    // the picture; empty unless that point lies inside the picture.
    double columnLow_ = 1, columnHigh_ = 0;
    // The point before lies inside the picture on every axis; its column.
    bool prevInside_ = false;
    std::int32_t prevColumn_ = 0;
    bool runOpen_ = false;
    std::int32_t runColumn_ = 0;
    std::int64_t lines_ = 0;
};

}  // namespace qirel
