#include "graph/page_curve.h"

#include <algorithm>
#include <cmath>

#include "core/support_func.h"
#include "graph/value_interval.h"

namespace qirel {

PageCurveWriter::PageCurveWriter(OutputSurface& page, const PlotArea& plot, const AxisSpan& x, const AxisSpan& y,
                                 std::uint32_t color, double tolerance)
    : page_(page), plot_(plot), x_(x), y_(y), color_(color), tolerance_(tolerance) {
    // MapValueX and MapValueY with their division done once (a zero span
    // maps every value to 1.0, as they do).
    const double xs = x.max - x.min, ys = y.max - y.min;
    kx_ = xs != 0 ? plot.Width() / xs : 0;
    ky_ = ys != 0 ? plot.Height() / ys : 0;
    x0_ = xs != 0 ? 0 : 1.0;
    y0_ = ys != 0 ? 0 : 1.0;
    left_ = plot.left;
    top_ = plot.top;
    xLow_ = std::min(plot.left, plot.right);
    xHigh_ = std::max(plot.left, plot.right);
    yLow_ = std::min(plot.top, plot.bottom);
    yHigh_ = std::max(plot.top, plot.bottom);

    // The values of y that land inside the plot area, found from one in its
    // middle. A range that is not finite keeps every point on the exact way.
    if (!std::isfinite(x.min) || !std::isfinite(x.max) || !std::isfinite(y.min) || !std::isfinite(y.max)) return;
    const auto inside = [&](double v) {
        const double Y = MapY(v);
        return Y >= yLow_ && Y <= yHigh_;
    };
    const auto unmap = [&](double Y) { return ky_ != 0 ? y.max - (Y - top_ - y0_) / ky_ : y.max; };
    const double middle = unmap((yLow_ + yHigh_) / 2);
    if (!std::isfinite(middle) || !inside(middle)) return;
    const double a = unmap(yLow_), b = unmap(yHigh_);
    insideLow_ = IntervalEnd(inside, middle, std::min(a, b), true);
    insideHigh_ = IntervalEnd(inside, middle, std::max(a, b), false);
}

void PageCurveWriter::Start(double x, double y) {
    held_ = false;
    NoColumn();
    px_ = MapX(x);
    py_ = MapY(y);
    prevInside_ = Inside(px_, py_);
    if (prevInside_) {
        prevX_ = Whole(px_);
        prevY_ = Whole(py_);
    }
}

void PageCurveWriter::Exact(double x, double y) {
    Fold();
    const double X = MapX(x), Y = MapY(y);
    if (prevInside_ && Inside(X, Y)) {
        // Both ends inside the plot area (the usual case): no clipping,
        // and the point before is rounded already.
        px_ = X;
        py_ = Y;
        const double RX = Whole(X), RY = Whole(Y);
        const bool sameColumn = RX == prevX_;
        // Most points of a long curve round to the point before: a piece
        // of no length adds nothing once something is drawn or held.
        if (!(sameColumn && RY == prevY_ && (open_ || !path_.empty()))) InsidePiece(RX, RY);
        // A second point in the column: the next ones may be held.
        if (!sameColumn) NoColumn();
        else if (!(columnLow_ <= columnHigh_)) FindColumn(x, RX);
        return;
    }
    NoColumn();
    Across(X, Y);
}

void PageCurveWriter::Fold() {
    if (!held_) return;
    held_ = false;
    // The mapping keeps the order of the values: the rows of the lowest and
    // the highest value are the ends of the rows of all held points.
    const double a = Whole(MapY(heldLow_)), b = Whole(MapY(heldHigh_));
    const double low = std::min(a, b), high = std::max(a, b);
    px_ = MapX(heldX_);
    py_ = MapY(heldY_);
    const double last = Whole(py_);
    // Taken one by one, the points make vertical pieces in the column of the
    // point before them, from its row: pieces of no length are passed over
    // once something is held or drawn, the first other one goes on with the
    // column held when that ends at the row, else starts a column of its
    // own, and the rest go on with it.
    const double entry = prevY_;
    prevY_ = last;
    if (low == entry && high == entry && (open_ || !path_.empty())) return;
    if (!(open_ && column_ == prevX_ && last_ == entry)) {
        CloseColumn();
        open_ = true;
        column_ = prevX_;
        first_ = low_ = high_ = last_ = entry;
    }
    low_ = std::min(low_, low);
    high_ = std::max(high_, high);
    last_ = last;
}

void PageCurveWriter::FindColumn(double x, double column) {
    const auto in = [&](double v) {
        const double X = MapX(v);
        return X >= xLow_ && X <= xHigh_ && Whole(X) == column;
    };
    const auto unmap = [&](double X) { return x_.min + (X - left_ - x0_) / kx_; };
    // Ends near the column's edges, inside the column: a point between one
    // of them and the edge (a few in a million) goes the exact way.
    const double a = unmap(std::max(column - 0.5, xLow_)), b = unmap(std::min(column + 0.5, xHigh_));
    columnLow_ = InnerIntervalEnd(in, x, std::min(std::min(a, b), x));
    columnHigh_ = InnerIntervalEnd(in, x, std::max(std::max(a, b), x));
}

void PageCurveWriter::InsidePiece(double RX, double RY) {
    Piece(prevX_, prevY_, RX, RY);
    prevX_ = RX;
    prevY_ = RY;
}

void PageCurveWriter::Across(double X, double Y) {
    const bool inside = Inside(X, Y);
    double X1 = px_, Y1 = py_, X2 = X, Y2 = Y;
    if (ClipSegment(plot_.left, plot_.right, plot_.top, plot_.bottom, X1, Y1, X2, Y2))
        Piece(Whole(X1), Whole(Y1), Whole(X2), Whole(Y2));
    if (inside) {
        prevX_ = Whole(X);
        prevY_ = Whole(Y);
    }
    px_ = X;
    py_ = Y;
    prevInside_ = inside;
}

void PageCurveWriter::NewPiece(double X1, double Y1, double X2, double Y2) {
    CloseColumn();
    if (X1 == X2) {
        open_ = true;
        column_ = X1;
        first_ = Y1;
        low_ = std::min(Y1, Y2);
        high_ = std::max(Y1, Y2);
        last_ = Y2;
        return;
    }
    MoveTo(X1, Y1);
    LineTo(X2, Y2);
}

void PageCurveWriter::CloseColumn() {
    if (!open_) return;
    open_ = false;
    MoveTo(column_, first_);
    // To the nearer end first, then to the other, then to where the curve
    // leaves the column: together the rows from the lowest to the highest.
    const bool lowFirst = first_ - low_ <= high_ - first_;
    LineTo(column_, lowFirst ? low_ : high_);
    LineTo(column_, lowFirst ? high_ : low_);
    LineTo(column_, last_);
}

void PageCurveWriter::MoveTo(double x, double y) {
    const std::size_t n = path_.size();
    if (n >= 2 && path_[n - 2] == static_cast<float>(x) && path_[n - 1] == static_cast<float>(y)) return;
    DrawPath();
    path_.push_back(static_cast<float>(x));
    path_.push_back(static_cast<float>(y));
}

void PageCurveWriter::LineTo(double x, double y) {
    const std::size_t n = path_.size();
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float bx = path_[n - 2], by = path_[n - 1];
    if (bx == fx && by == fy) return;
    // A point on in the same direction as the last piece (whole units: the
    // products are exact) lengthens that piece instead.
    if (n >= 4) {
        const float ax = path_[n - 4], ay = path_[n - 3];
        const float dx0 = bx - ax, dy0 = by - ay, dx1 = fx - bx, dy1 = fy - by;
        if (dx0 * dy1 == dy0 * dx1 && dx0 * dx1 + dy0 * dy1 > 0) {
            path_[n - 2] = fx;
            path_[n - 1] = fy;
            return;
        }
    }
    path_.push_back(fx);
    path_.push_back(fy);
}

namespace {

// How many points ahead of a point kept a straight piece may run: keeps the
// work on each point bounded.
constexpr std::size_t kThinningReach = 256;

// Whether every point strictly between a and c lies within `tolerance` of
// the straight piece from a to c.
bool PointsNearPiece(const float* xy, std::size_t a, std::size_t c, double tolerance) {
    const double ax = xy[2 * a], ay = xy[2 * a + 1], cx = xy[2 * c], cy = xy[2 * c + 1];
    const double dx = cx - ax, dy = cy - ay, length2 = dx * dx + dy * dy;
    const double limit = tolerance * tolerance;
    for (std::size_t i = a + 1; i < c; ++i) {
        const double px = xy[2 * i] - ax, py = xy[2 * i + 1] - ay;
        const double t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0.0;
        const double ex = px - t * dx, ey = py - t * dy;
        if (ex * ex + ey * ey > limit) return false;
    }
    return true;
}
}  // namespace

std::size_t ThinPolyline(float* xy, std::size_t count, double tolerance) {
    if (count <= 2 || !(tolerance > 0)) return count;
    // From each point kept, the piece runs as far ahead as it can pass every
    // point it leaves out within the tolerance: the reach doubles while it
    // can, then the last doubling is halved back to where it can.
    std::size_t kept = 1, a = 0;
    while (a + 1 < count) {
        const std::size_t limit = std::min(count - 1, a + kThinningReach);
        std::size_t good = a + 1, bad = limit + 1;
        for (std::size_t step = 2; a + step <= limit; step *= 2) {
            if (!PointsNearPiece(xy, a, a + step, tolerance)) {
                bad = a + step;
                break;
            }
            good = a + step;
        }
        if (bad > limit && good < limit) {
            if (PointsNearPiece(xy, a, limit, tolerance)) good = limit;
            else bad = limit;
        }
        while (bad - good > 1) {
            const std::size_t mid = good + (bad - good) / 2;
            (PointsNearPiece(xy, a, mid, tolerance) ? good : bad) = mid;
        }
        xy[2 * kept] = xy[2 * good];
        xy[2 * kept + 1] = xy[2 * good + 1];
        ++kept;
        a = good;
    }
    return kept;
}

void PageCurveWriter::DrawPath() {
    if (path_.empty()) return;
    path_.resize(2 * ThinPolyline(path_.data(), path_.size() / 2, tolerance_));
    // A path of one point (pieces of no length) is drawn as the line of no
    // length it is.
    if (path_.size() == 2) {
        path_.push_back(path_[0]);
        path_.push_back(path_[1]);
    }
    try {
        page_.Polyline(path_.data(), path_.size() / 2, color_);
    } catch (...) {
        // A path that cannot be drawn is skipped quietly.
    }
    path_.clear();
}

void PageCurveWriter::Finish() {
    Fold();
    CloseColumn();
    DrawPath();
}

}  // namespace qirel
