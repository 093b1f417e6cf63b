// Curve segments mapped onto a surface and clipped: to the screen graph's
// picture, or to the report's plot area on a page.
#include <algorithm>

#include "core/numfmt.h"
#include "core/support_func.h"
#include "graph/curve_runs.h"
#include "graph/mapping.h"

namespace qirel {

ScreenClip ScreenClipOf(const OutputSurface& screen) {
    const std::int32_t l = RoundHalfEven32(screen.ScaleLeft());
    const std::int32_t t = RoundHalfEven32(screen.ScaleTop());
    return {l, t, RoundHalfEven32(screen.ScaleWidth() + l), RoundHalfEven32(screen.ScaleHeight() + t)};
}

bool DrawMappedScreenSegment(OutputSurface& screen, const ScreenClip& clip, double px1, double py1, double px2,
                             double py2, std::uint32_t color) {
    if (!ClipSegment(clip.left, clip.right, clip.top, clip.bottom, px1, py1, px2, py2)) return false;
    // The clipped coordinates lie inside the clip rectangle, so they round
    // into the 32-bit range.
    screen.Line(static_cast<float>(RoundHalfEven(px1)), static_cast<float>(RoundHalfEven(py1)),
                static_cast<float>(RoundHalfEven(px2)), static_cast<float>(RoundHalfEven(py2)), color);
    return true;
}

bool DrawClippedSegment(OutputSurface& screen, const AxisSpan& x, const AxisSpan& y, double x1, double y1,
                        double x2, double y2, std::uint32_t color) {
    return DrawMappedScreenSegment(screen, ScreenClipOf(screen), MapValueX(x1, x, screen.ScaleWidth()),
                                   MapValueY(y1, y, screen.ScaleHeight()), MapValueX(x2, x, screen.ScaleWidth()),
                                   MapValueY(y2, y, screen.ScaleHeight()), color);
}

namespace {

// The piece mapped into the plot area, clipped to it and rounded to whole
// units; false when nothing of it lies inside.
bool MapPagePiece(const AxisSpan& x, const AxisSpan& y, double x1, double y1, double x2, double y2, double& X1,
                  double& Y1, double& X2, double& Y2) {
    X1 = MapValueX(x1, x, nPlotWidth) + nPlotLeft;
    Y1 = MapValueY(y1, y, nPlotHeight) + nPlotTop;
    X2 = MapValueX(x2, x, nPlotWidth) + nPlotLeft;
    Y2 = MapValueY(y2, y, nPlotHeight) + nPlotTop;
    if (!ClipSegment(nPlotLeft, nPlotRight, nPlotTop, nPlotBottom, X1, Y1, X2, Y2)) return false;
    X1 = RoundHalfEven(X1);
    Y1 = RoundHalfEven(Y1);
    X2 = RoundHalfEven(X2);
    Y2 = RoundHalfEven(Y2);
    return true;
}

bool DrawPageLine(OutputSurface& page, double X1, double Y1, double X2, double Y2, std::uint32_t color) {
    try {
        page.Line(static_cast<float>(X1), static_cast<float>(Y1), static_cast<float>(X2), static_cast<float>(Y2), color);
        return true;
    } catch (...) {
        // A page segment that cannot be drawn is skipped quietly.
        return false;
    }
}

}  // namespace

bool DrawPageSegmentWith(OutputSurface& page, const AxisSpan& x, const AxisSpan& y, double x1, double y1, double x2,
                         double y2, std::uint32_t color) {
    double X1, Y1, X2, Y2;
    if (!MapPagePiece(x, y, x1, y1, x2, y2, X1, Y1, X2, Y2)) return false;
    return DrawPageLine(page, X1, Y1, X2, Y2, color);
}

PageCurveWriter::PageCurveWriter(OutputSurface& page, const AxisSpan& x, const AxisSpan& y, std::uint32_t color)
    : page_(page), x_(x), y_(y), color_(color) {
    // MapValueX and MapValueY with their division done once (a zero span
    // maps every value to 1.0, as they do).
    const double xs = x.max - x.min, ys = y.max - y.min;
    kx_ = xs != 0 ? nPlotWidth / xs : 0;
    ky_ = ys != 0 ? nPlotHeight / ys : 0;
    x0_ = xs != 0 ? 0 : 1.0;
    y0_ = ys != 0 ? 0 : 1.0;
}

void PageCurveWriter::Start(double x, double y) {
    px_ = x0_ + (x - x_.min) * kx_ + nPlotLeft;
    py_ = y0_ + (y_.max - y) * ky_ + nPlotTop;
}

void PageCurveWriter::To(double x, double y) {
    const double X = x0_ + (x - x_.min) * kx_ + nPlotLeft;
    const double Y = y0_ + (y_.max - y) * ky_ + nPlotTop;
    double X1 = px_, Y1 = py_, X2 = X, Y2 = Y;
    px_ = X;
    py_ = Y;
    // Both ends inside the plot area (the usual case) need no clipping.
    const auto inside = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
    const double l = nPlotLeft, r = nPlotRight, t = nPlotTop, b = nPlotBottom;
    const bool in = inside(X1, std::min(l, r), std::max(l, r)) && inside(X2, std::min(l, r), std::max(l, r)) &&
                    inside(Y1, std::min(t, b), std::max(t, b)) && inside(Y2, std::min(t, b), std::max(t, b));
    if (!in && !ClipSegment(nPlotLeft, nPlotRight, nPlotTop, nPlotBottom, X1, Y1, X2, Y2)) return;
    // Inside the plot area (32-bit page units) WholePixel rounds as
    // RoundHalfEven does.
    Piece(WholePixel(X1), WholePixel(Y1), WholePixel(X2), WholePixel(Y2));
}

void PageCurveWriter::Piece(double X1, double Y1, double X2, double Y2) {
    if (X1 == X2) {
        if (open_ && X1 == column_ && Y1 == last_) {
            low_ = std::min(low_, Y2);
            high_ = std::max(high_, Y2);
            last_ = Y2;
            return;
        }
        Finish();
        open_ = true;
        column_ = X1;
        low_ = std::min(Y1, Y2);
        high_ = std::max(Y1, Y2);
        last_ = Y2;
        return;
    }
    Finish();
    DrawPageLine(page_, X1, Y1, X2, Y2, color_);
}

void PageCurveWriter::Finish() {
    if (!open_) return;
    open_ = false;
    DrawPageLine(page_, column_, low_, column_, high_, color_);
}

}  // namespace qirel
