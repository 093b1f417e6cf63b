// Curve segments mapped onto a surface and clipped: to the screen graph's
// picture, or to the report's plot area on a page.
#include <algorithm>
#include <limits>

#include "core/numfmt.h"
#include "core/support_func.h"
#include "graph/mapping.h"

namespace qirel {

namespace {

std::int32_t ToInt32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void DrawClippedSegment(OutputSurface& screen, const AxisSpan& x, const AxisSpan& y, double x1, double y1,
                        double x2, double y2, std::uint32_t color) {
    const std::int64_t l = RoundHalfEven(screen.ScaleLeft());
    const std::int64_t t = RoundHalfEven(screen.ScaleTop());
    const std::int64_t r = RoundHalfEven(screen.ScaleWidth() + static_cast<double>(l));
    const std::int64_t b = RoundHalfEven(screen.ScaleHeight() + static_cast<double>(t));
    double px1 = MapValueX(x1, x, screen.ScaleWidth());
    double py1 = MapValueY(y1, y, screen.ScaleHeight());
    double px2 = MapValueX(x2, x, screen.ScaleWidth());
    double py2 = MapValueY(y2, y, screen.ScaleHeight());
    if (!ClipSegment(ToInt32(l), ToInt32(r), ToInt32(t), ToInt32(b), px1, py1, px2, py2)) return;
    screen.Line(static_cast<float>(px1), static_cast<float>(py1), static_cast<float>(px2), static_cast<float>(py2),
                color);
}

void DrawPageSegmentWith(OutputSurface& page, const AxisSpan& x, const AxisSpan& y, double x1, double y1, double x2,
                         double y2, std::uint32_t color) {
    double X1 = MapValueX(x1, x, nPlotWidth) + nPlotLeft;
    double Y1 = MapValueY(y1, y, nPlotHeight) + nPlotTop;
    double X2 = MapValueX(x2, x, nPlotWidth) + nPlotLeft;
    double Y2 = MapValueY(y2, y, nPlotHeight) + nPlotTop;
    if (!ClipSegment(nPlotLeft, nPlotRight, nPlotTop, nPlotBottom, X1, Y1, X2, Y2)) return;
    try {
        page.Line(static_cast<float>(RoundHalfEven(X1)), static_cast<float>(RoundHalfEven(Y1)),
                  static_cast<float>(RoundHalfEven(X2)), static_cast<float>(RoundHalfEven(Y2)), color);
    } catch (...) {
        // A page segment that cannot be drawn is skipped quietly.
    }
}

}  // namespace qirel
