// One stored curve drawn on a page surface (printer, preview page, picture):
// its points mapped into the plot area, clipped to it and rounded to
// whole page units, as DrawPageSegmentWith does for each piece on its own.
//
// What reaches the surface is one connected line for every stretch of the
// curve that stays inside the plot area: the points in order, not a move and
// a line for each piece, so that on paper the curve is one path. Pieces that
// all stand in one whole-unit column (vertical pieces joined end to end, as
// thousands of points of a steep rise make) are drawn as the few strokes
// that cover the rows they cover together: from where the run enters the
// column to one end of it, to the other end, and back to where it leaves.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/mapping.h"
#include "graph/output_surface.h"

namespace qirel {

class PageCurveWriter {
public:
    PageCurveWriter(OutputSurface& page, const PlotArea& plot, const AxisSpan& x, const AxisSpan& y,
                    std::uint32_t color);
    ~PageCurveWriter() { Finish(); }
    PageCurveWriter(const PageCurveWriter&) = delete;
    PageCurveWriter& operator=(const PageCurveWriter&) = delete;

    // The curve's first point, then each next one: the piece from the point
    // before to it.
    void Start(double x, double y);
    void To(double x, double y) {
        const double X = x0_ + (x - x_.min) * kx_ + left_;
        const double Y = y0_ + (y_.max - y) * ky_ + top_;
        if (prevInside_ && X >= xLow_ && X <= xHigh_ && Y >= yLow_ && Y <= yHigh_) {
            // Both ends inside the plot area (the usual case): no clipping,
            // and the point before is rounded already.
            px_ = X;
            py_ = Y;
            const double RX = Whole(X), RY = Whole(Y);
            // Most points of a long curve round to the point before: a piece
            // of no length adds nothing once something is drawn or held.
            if (RX == prevX_ && RY == prevY_ && (open_ || !path_.empty())) return;
            Inside(RX, RY);
            return;
        }
        Across(X, Y);
    }
    // Draws what is still held back.
    void Finish();

private:
    // Inside the plot area (32-bit page units) this rounds as RoundHalfEven.
    static double Whole(double v) {
        constexpr double kShift = 6755399441055744.0;  // 1.5 · 2^52: the sum keeps no fraction
        return (v + kShift) - kShift;
    }
    // The piece to a rounded point inside, from the point before inside.
    void Inside(double RX, double RY);
    // The piece to a point with either end outside the plot area: clipped.
    void Across(double X, double Y);
    void Piece(double X1, double Y1, double X2, double Y2) {
        if (X1 == X2 && open_ && X1 == column_ && Y1 == last_) {
            if (Y2 < low_) low_ = Y2;
            if (Y2 > high_) high_ = Y2;
            last_ = Y2;
            return;
        }
        NewPiece(X1, Y1, X2, Y2);
    }
    void NewPiece(double X1, double Y1, double X2, double Y2);
    void CloseColumn();
    // The path goes on from (x, y); a point apart from its end starts a new one.
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void DrawPath();

    OutputSurface& page_;
    PlotArea plot_;
    AxisSpan x_, y_;
    std::uint32_t color_;
    double kx_ = 0, ky_ = 0, x0_ = 0, y0_ = 0;  // units per value, and the place of a zero span
    double left_ = 0, top_ = 0;                  // the plot area's corner
    double xLow_ = 0, xHigh_ = 0, yLow_ = 0, yHigh_ = 0;
    double px_ = 0, py_ = 0;       // the point before, mapped
    bool prevInside_ = false;      // ... inside the plot area
    double prevX_ = 0, prevY_ = 0; // ... rounded (when inside)
    bool open_ = false;            // a column is held
    double column_ = 0, first_ = 0, low_ = 0, high_ = 0, last_ = 0;
    std::vector<float> path_;      // the connected line so far: x and y of each point
};

}  // namespace qirel
