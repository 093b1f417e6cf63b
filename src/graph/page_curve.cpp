#include "graph/page_curve.h"

#include <algorithm>

#include "core/support_func.h"

namespace qirel {

PageCurveWriter::PageCurveWriter(OutputSurface& page, const PlotArea& plot, const AxisSpan& x, const AxisSpan& y,
                                 std::uint32_t color)
    : page_(page), plot_(plot), x_(x), y_(y), color_(color) {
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
}

void PageCurveWriter::Start(double x, double y) {
    px_ = x0_ + (x - x_.min) * kx_ + left_;
    py_ = y0_ + (y_.max - y) * ky_ + top_;
    prevInside_ = px_ >= xLow_ && px_ <= xHigh_ && py_ >= yLow_ && py_ <= yHigh_;
    if (prevInside_) {
        prevX_ = Whole(px_);
        prevY_ = Whole(py_);
    }
}

void PageCurveWriter::Inside(double RX, double RY) {
    Piece(prevX_, prevY_, RX, RY);
    prevX_ = RX;
    prevY_ = RY;
}

void PageCurveWriter::Across(double X, double Y) {
    const bool inside = X >= xLow_ && X <= xHigh_ && Y >= yLow_ && Y <= yHigh_;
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

void PageCurveWriter::DrawPath() {
    if (path_.empty()) return;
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
    CloseColumn();
    DrawPath();
}

}  // namespace qirel
