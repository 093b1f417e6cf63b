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
// With a tolerance, each connected line is then thinned: points that lie
// within it of the straight piece passing them are left out (a noisy
// plateau that steps between two rows, a climb by steps of one unit), so
// that the page, and the file a printer or a PDF gets, carries far fewer
// points than there are pieces.
//
// A long curve has dozens of points in every column, and mapping each of
// them is most of the work. As on the screen, the values of x that land in
// the column of the point before, inside the plot area, are one interval of
// values (the mapping keeps their order), and so are the values of y that
// land inside it: the writer works the plot area's interval out once, and
// the column's when a second point lands in the column (ends just inside
// the column's, found with a few tests of the exact mapping: a point beyond
// them but still in the column goes the exact way). It holds each next
// point that lies in both by comparing its values with their ends, keeping
// only the lowest, the highest and the last value. The held points go into
// the column's run, mapped, when a point leaves it: the same rows as taking
// them one by one.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graph/mapping.h"
#include "graph/output_surface.h"

namespace qirel {

// How far, in page units, the line a page curve draws may pass from the
// points of its pieces: one unit, at 600 dots per inch about two dots
// (1/300 inch), the step between two rows the pieces are rounded to.
inline constexpr double kPageCurveTolerance = 1.0;

// Thins a path of `count` points (x and y of each in turn) in place: keeps
// its first and last point and drops points so that each one dropped lies
// within `tolerance` of the straight piece that now passes it (0: none is
// dropped). Returns how many points are left.
std::size_t ThinPolyline(float* xy, std::size_t count, double tolerance);

class PageCurveWriter {
public:
    // `tolerance`: how far each connected line may pass from the points it
    // goes through, to be drawn with fewer of them (ThinPolyline; 0 draws
    // every point).
    PageCurveWriter(OutputSurface& page, const PlotArea& plot, const AxisSpan& x, const AxisSpan& y,
                    std::uint32_t color, double tolerance = 0);
    ~PageCurveWriter() { Finish(); }
    PageCurveWriter(const PageCurveWriter&) = delete;
    PageCurveWriter& operator=(const PageCurveWriter&) = delete;

    // The curve's first point, then each next one: the piece from the point
    // before to it.
    void Start(double x, double y);
    void To(double x, double y) {
        // Comparisons false for a value that is not a number.
        if (x >= columnLow_ && x <= columnHigh_ && y >= insideLow_ && y <= insideHigh_) {
            Hold(x, y);
            return;
        }
        Exact(x, y);
    }
    // Points first .. last of an array, each (p.*xm - x0, p.*ym - y0): the
    // same as To for each, with the points that stay in a column taken in a
    // loop of their own.
    template <class Point>
    void Feed(const Point* p, std::int64_t first, std::int64_t last, double Point::*xm, double Point::*ym, double x0,
              double y0) {
        if (x0 == 0 && y0 == 0 && !std::signbit(x0) && !std::signbit(y0)) {
            FeedShifted<false>(p + first, p + last + 1, xm, ym, 0.0, 0.0);
        } else {
            FeedShifted<true>(p + first, p + last + 1, xm, ym, x0, y0);
        }
    }
    // Draws what is still held back.
    void Finish();

private:
    // Inside the plot area (32-bit page units) this rounds as RoundHalfEven.
    static double Whole(double v) {
        constexpr double kShift = 6755399441055744.0;  // 1.5 · 2^52: the sum keeps no fraction
        return (v + kShift) - kShift;
    }
    double MapX(double x) const { return x0_ + (x - x_.min) * kx_ + left_; }
    double MapY(double y) const { return y0_ + (y_.max - y) * ky_ + top_; }
    bool Inside(double X, double Y) const { return X >= xLow_ && X <= xHigh_ && Y >= yLow_ && Y <= yHigh_; }
    // A point of the open column, inside the plot area.
    void Hold(double x, double y) {
        if (!held_) {
            held_ = true;
            heldLow_ = heldHigh_ = y;
        } else {
            heldLow_ = y < heldLow_ ? y : heldLow_;
            heldHigh_ = y > heldHigh_ ? y : heldHigh_;
        }
        heldX_ = x;
        heldY_ = y;
    }
    // Feed over [p, end), each value less x0 or y0 when `shift` (a value
    // less +0 being the value itself).
    template <bool shift, class Point>
    void FeedShifted(const Point* p, const Point* end, double Point::*xm, double Point::*ym, double x0, double y0) {
        const auto X = [&](const Point* q) { return shift ? q->*xm - x0 : q->*xm; };
        const auto Y = [&](const Point* q) { return shift ? q->*ym - y0 : q->*ym; };
        while (p < end) {
            const double cl = columnLow_, ch = columnHigh_, il = insideLow_, ih = insideHigh_;
            // Every held y lies in [il, ih]: the ends start from there.
            double low = held_ ? heldLow_ : ih, high = held_ ? heldHigh_ : il;
            const auto take = [&](double x, double y) { return x >= cl && x <= ch && y >= il && y <= ih; };
            const Point* q = p;
            // Two points a step, each with ends of its own (the loop waits
            // less on the one before).
            double low2 = low, high2 = high;
            for (; end - q >= 2; q += 2) {
                const double xa = X(q), ya = Y(q), xb = X(q + 1), yb = Y(q + 1);
                if (!take(xa, ya) || !take(xb, yb)) break;
                low = low < ya ? low : ya;
                high = high > ya ? high : ya;
                low2 = low2 < yb ? low2 : yb;
                high2 = high2 > yb ? high2 : yb;
            }
            low = low < low2 ? low : low2;
            high = high > high2 ? high : high2;
            for (; q < end; ++q) {
                const double x = X(q), y = Y(q);
                if (!take(x, y)) break;
                low = low < y ? low : y;
                high = high > y ? high : y;
            }
            if (q > p) {
                held_ = true;
                heldLow_ = low;
                heldHigh_ = high;
                heldX_ = X(q - 1);
                heldY_ = Y(q - 1);
                p = q;
                if (p == end) break;
            }
            Exact(X(p), Y(p));
            ++p;
        }
    }
    // The held points into the column's run.
    void Fold();
    // A point mapped: what is held first, then the piece to it.
    void Exact(double x, double y);
    // The values of x that land in `column`, inside the plot area, around x.
    void FindColumn(double x, double column);
    void NoColumn() {
        columnLow_ = 1;
        columnHigh_ = 0;
    }
    // The piece to a rounded point inside, from the point before inside.
    void InsidePiece(double RX, double RY);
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
    double tolerance_;
    double kx_ = 0, ky_ = 0, x0_ = 0, y0_ = 0;  // units per value, and the place of a zero span
    double left_ = 0, top_ = 0;                  // the plot area's corner
    double xLow_ = 0, xHigh_ = 0, yLow_ = 0, yHigh_ = 0;
    double px_ = 0, py_ = 0;       // the point before, mapped
    bool prevInside_ = false;      // ... inside the plot area
    double prevX_ = 0, prevY_ = 0; // ... rounded (when inside)
    // The values of y that land inside the plot area (empty when none do, or
    // the mapping cannot be trusted to keep their order), and those of x
    // that land in the column of the point before, inside the plot area
    // (empty until a second point lands there).
    double insideLow_ = 1, insideHigh_ = 0;
    double columnLow_ = 1, columnHigh_ = 0;
    // Points held since the point before them (which was mapped): their
    // lowest and highest y, and the last of them. (The lowest and the
    // highest apart: side by side the compiler pairs them in one register,
    // which costs the loop that keeps them more than it saves.)
    bool held_ = false;
    double heldLow_ = 0, heldX_ = 0, heldHigh_ = 0, heldY_ = 0;
    bool open_ = false;            // a column is held
    double column_ = 0, first_ = 0, low_ = 0, high_ = 0, last_ = 0;
    std::vector<float> path_;      // the connected line so far: x and y of each point
};

}  // namespace qirel
