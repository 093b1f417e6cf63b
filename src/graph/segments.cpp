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
bool MapPagePiece(const PlotArea& plot, const AxisSpan& x, const AxisSpan& y, double x1, double y1, double x2,
                  double y2, double& X1, double& Y1, double& X2, double& Y2) {
    X1 = MapValueX(x1, x, plot.Width()) + plot.left;
    Y1 = MapValueY(y1, y, plot.Height()) + plot.top;
    X2 = MapValueX(x2, x, plot.Width()) + plot.left;
    Y2 = MapValueY(y2, y, plot.Height()) + plot.top;
    if (!ClipSegment(plot.left, plot.right, plot.top, plot.bottom, X1, Y1, X2, Y2)) return false;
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

bool DrawPageSegmentWith(OutputSurface& page, const PlotArea& plot, const AxisSpan& x, const AxisSpan& y, double x1,
                         double y1, double x2, double y2, std::uint32_t color) {
    double X1, Y1, X2, Y2;
    if (!MapPagePiece(plot, x, y, x1, y1, x2, y2, X1, Y1, X2, Y2)) return false;
    return DrawPageLine(page, X1, Y1, X2, Y2, color);
}

}  // namespace qirel
