#include "graph/grid.h"

#include <algorithm>
#include <limits>

#include "core/numfmt.h"
#include "core/support_func.h"
#include "graph/ticks.h"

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
    if (ClipSegment(ToInt32(l), ToInt32(r), ToInt32(t), ToInt32(b), px1, py1, px2, py2) != -1) return;
    screen.Line(static_cast<float>(px1), static_cast<float>(py1), static_cast<float>(px2), static_cast<float>(py2),
                color);
}

void DrawPageSegmentWith(OutputSurface& page, const AxisSpan& x, const AxisSpan& y, double x1, double y1, double x2,
                         double y2, std::uint32_t color) {
    double X1 = MapValueX(x1, x, nPlotWidth) + nPlotLeft;
    double Y1 = MapValueY(y1, y, nPlotHeight) + nPlotTop;
    double X2 = MapValueX(x2, x, nPlotWidth) + nPlotLeft;
    double Y2 = MapValueY(y2, y, nPlotHeight) + nPlotTop;
    if (ClipSegment(nPlotLeft, nPlotRight, nPlotTop, nPlotBottom, X1, Y1, X2, Y2) != -1) return;
    try {
        page.Line(static_cast<float>(RoundHalfEven(X1)), static_cast<float>(RoundHalfEven(Y1)),
                  static_cast<float>(RoundHalfEven(X2)), static_cast<float>(RoundHalfEven(Y2)), color);
    } catch (...) {
        // A page segment that cannot be drawn is skipped quietly.
    }
}

void DrawGridOn(OutputSurface& screen, std::int32_t yLines, std::int32_t xLines, const GridOptions& o) {
    if (o.noGrid) return;
    if (!IsDrawableLineCount(yLines) || !IsDrawableLineCount(xLines)) return;
    const double w = static_cast<double>(RoundHalfEven(screen.ScaleWidth()));
    const double h = static_cast<double>(RoundHalfEven(screen.ScaleHeight()));
    auto horizontal = [&](double y) { screen.Line(0, static_cast<float>(y), static_cast<float>(w), static_cast<float>(y), kGridColor); };
    auto vertical = [&](double x) { screen.Line(static_cast<float>(x), 0, static_cast<float>(x), static_cast<float>(h), kGridColor); };

    screen.SetLineStyle(o.insertLineStyle);
    if (IsInsertLineCount(o.insertLinesX)) {
        const std::int32_t n = yLines * (o.insertLinesX + 1);
        for (std::int32_t e = 1; e <= n; ++e) horizontal(static_cast<double>(RoundHalfEven(h * e / n)));
    }
    if (IsInsertLineCount(o.insertLinesY)) {
        const std::int32_t n = xLines * (o.insertLinesY + 1);
        for (std::int32_t e = 1; e <= n; ++e) vertical(static_cast<double>(RoundHalfEven(w * e / n)));
    }
    screen.SetLineStyle(kSolid);
    for (std::int32_t e = 1; e < yLines; ++e) horizontal(static_cast<double>(RoundHalfEven(h * e / yLines)));
    for (std::int32_t e = 1; e < xLines; ++e) vertical(static_cast<double>(RoundHalfEven(w * e / xLines)));

    if (o.x.min < 0 && o.x.max > 0) DrawClippedSegment(screen, o.x, o.y, 0, o.y.min, 0, o.y.max, kAxisLineColor);
    if (o.y.min < 0 && o.y.max > 0) DrawClippedSegment(screen, o.x, o.y, o.x.min, 0, o.x.max, 0, kAxisLineColor);
}

void DrawSectionLinesOn(OutputSurface& s, std::int16_t code, const SectionOptions& o) {
    if (!o.on || !IsSurfaceCode(code)) return;
    const int drawWidth = code == kPrinterSurface ? 3 : 2;
    const int afterWidth = code == kPrinterSurface ? 2 : 1;
    s.SetLineWidth(drawWidth);
    for (double at : {o.from, o.to}) {
        if (code == kScreenSurface) DrawClippedSegment(s, o.x, o.yMap, at, o.yEnds.max, at, o.yEnds.min, kAxisLineColor);
        else DrawPageSegmentWith(s, o.x, o.yMap, at, o.yEnds.max, at, o.yEnds.min, kAxisLineColor);
    }
    s.SetLineWidth(afterWidth);
}

}  // namespace qirel
