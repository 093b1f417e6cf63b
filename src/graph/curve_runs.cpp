/*
 * Implements ScreenCurveWriter. The constructor decides whether runs may be merged and whether the
 * fast value intervals can be used; Start, To and Finish then feed the points and draw what is
 * held back. Points whose values fall inside the open column's x interval and the picture's y
 * intervals are kept as keys without being mapped. Any other point goes through Exact, which maps
 * it and either extends the run or, through Segment, flushes the run and draws the clipped
 * segments. Remember records each point a segment reaches and works out its column interval again;
 * Flush turns a held run into vertical lines.
 */
#include "graph/curve_runs.h"

#include <cmath>
#include <limits>

#include "graph/value_interval.h"

namespace qirel {

ScreenCurveWriter::ScreenCurveWriter(OutputSurface& screen, const AxisSpan& x, const std::vector<Axis>& axes)
    : screen_(screen),
      x_(x),
      width_(screen.ScaleWidth()),
      height_(screen.ScaleHeight()),
      clip_(ScreenClipOf(screen)) {
    bool solid = false;
    int pen = 1;
    // If the line style or width cannot be read, the surface is treated as not solid, so no run is
    // merged; the pen keeps 1 or whatever width was read.
    try {
        solid = screen.LineStyle() == kSolid;
        pen = screen.LineWidth();
    } catch (...) {
        solid = false;
    }
    // Merging needs device-pixel units and solid lines, because only then does one vertical line
    // cover the same pixels as the segments it replaces.
    merge_ = screen.ScaleIsDevicePixels() && solid;
    thinPen_ = pen <= 1;
    // Axes beyond the second are ignored.
    count_ = static_cast<int>(std::min<std::size_t>(axes.size(), 2));
    for (int a = 0; a < count_; ++a) axes_[a].axis = axes[static_cast<std::size_t>(a)];
    // Ends are recorded only for two axes in different colours, the only case where the order of
    // pieces changes the pixels left behind.
    keepEnds_ = count_ == 2 && axes_[0].axis.color != axes_[1].axis.color;

    // The fast way needs mappings that keep the order of the values: finite
    // ranges of some length over a positive extent.
    const auto usable = [](const AxisSpan& r, double extent) {
        const double span = r.max - r.min;
        return std::isfinite(r.min) && std::isfinite(r.max) && std::isfinite(span) && span != 0 &&
               std::isfinite(extent) && extent > 0;
    };
    // The intervals are used only when merging is on, since they exist to feed runs.
    fast_ = merge_ && count_ > 0 && usable(x_, width_);
    for (int a = 0; a < count_ && fast_; ++a) {
        AxisState& s = axes_[a];
        const AxisSpan& r = s.axis.range;
        fast_ = usable(r, height_);
        if (!fast_) break;
        // MapValueY falls as y grows over a rising range.
        s.sign = r.max > r.min ? -1.0 : 1.0;
        const auto inside = [&](double y) { return InsideY(MapY(s, y)); };
        // unmap gives the data value for a pixel row from the range and height; it only sets the
        // search limits, and `inside`, on the exact mapping, decides.
        const auto unmap = [&](double py) { return r.max - (r.max - r.min) * py / height_; };
        // The search starts from the value at the middle of the clip rows. If that value does not
        // map inside, the intervals are dropped for every axis.
        const double middle = unmap((clip_.top + clip_.bottom) / 2.0);
        if (!std::isfinite(middle) || !inside(middle)) {
            fast_ = false;
            break;
        }
        const double toTop = unmap(clip_.top), toBottom = unmap(clip_.bottom);
        // The interval's lower and upper ends are searched outward from the middle, toward the
        // values at the clip's top and bottom rows.
        s.insideLow = IntervalEnd(inside, middle, std::min(toTop, toBottom), true);
        s.insideHigh = IntervalEnd(inside, middle, std::max(toTop, toBottom), false);
    }
    // Low 1 above high 0 is an empty interval: every comparison in To fails, and every point goes
    // through Exact.
    if (!fast_) {
        for (AxisState& s : axes_) {
            s.sign = 1;
            s.insideLow = 1;
            s.insideHigh = 0;
        }
    }
}

void ScreenCurveWriter::Line(double x0, double y0, double x1, double y1, std::uint32_t color) {
    // Lines are counted even when the surface throws, so LinesDrawn counts attempts.
    ++lines_;
    try {
        screen_.Line(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1),
                     color);
    } catch (...) {
        // A segment that cannot be drawn is skipped; the next one follows.
    }
}

void ScreenCurveWriter::FindColumn(double x, std::int32_t column) {
    const auto in = [&](double v) {
        const double pv = MapX(v);
        return InsideX(pv) && WholePixel(pv) == column;
    };
    const double span = x_.max - x_.min;
    const auto unmap = [&](double px) { return x_.min + span * px / width_; };
    // The column's pixel edges, half a pixel each side and limited to the clip, are turned back
    // into data values to bound the search around x.
    const double a = unmap(std::max<double>(column - 0.5, clip_.left));
    const double b = unmap(std::min<double>(column + 0.5, clip_.right));
    columnLow_ = IntervalEnd(in, x, std::min(a, b), true);
    columnHigh_ = IntervalEnd(in, x, std::max(a, b), false);
}

void ScreenCurveWriter::Remember(double x, const double* y, double px, const double* py) {
    prevX_ = px;
    lastX_ = x;
    prevMapped_ = true;
    prevInside_ = InsideX(px);
    // prevColumn_ changes only for a point inside; for a point outside, the empty column interval
    // below keeps it unused.
    if (prevInside_) prevColumn_ = WholePixel(px);
    for (int a = 0; a < count_; ++a) {
        AxisState& s = axes_[a];
        s.prev = py[a];
        s.lastY = y[a];
        prevInside_ = prevInside_ && InsideY(py[a]);
    }
    // On the slow path, or for a point outside the picture, the column interval is left empty, so
    // To always maps the next point exactly.
    if (fast_ && prevInside_) {
        FindColumn(x, prevColumn_);
    } else {
        columnLow_ = 1;
        columnHigh_ = 0;
    }
}

void ScreenCurveWriter::Start(double x, const double* y) {
    double py[2] = {0, 0};
    for (int a = 0; a < count_; ++a) py[a] = MapY(axes_[a], y[a]);
    // The first point draws nothing; it only sets the point that the first segment starts from.
    Remember(x, y, MapX(x), py);
}

void ScreenCurveWriter::OpenRun() {
    runOpen_ = true;
    runColumn_ = prevColumn_;
    for (int a = 0; a < count_; ++a) {
        AxisState& s = axes_[a];
        // The run starts at the point before, stored in the same key kind Keep uses: the signed
        // data value on the fast path, otherwise the mapped row before rounding.
        const double key = fast_ ? s.sign * s.lastY : s.prev;
        s.low = s.high = s.last = key;
        // Minus infinity lets the first Keep set pair to the lower of the first two keys.
        s.pair = -std::numeric_limits<double>::infinity();
        s.ends.clear();
        if (keepEnds_) s.ends.push_back(key);
    }
}

void ScreenCurveWriter::Exact(double x, const double* y) {
    const double px = MapX(x);
    double py[2] = {0, 0};
    for (int a = 0; a < count_; ++a) py[a] = MapY(axes_[a], y[a]);
    // This test uses merge_, not fast_, so runs are still merged off the fast path, here through
    // the exact mapping.
    if (merge_ && prevInside_ && InsideX(px) && WholePixel(px) == prevColumn_) {
        bool inside = true;
        for (int a = 0; a < count_; ++a) inside = inside && InsideY(py[a]);
        if (inside) {
            if (!runOpen_) OpenRun();
            for (int a = 0; a < count_; ++a) {
                AxisState& s = axes_[a];
                // The key must match the kind OpenRun chose, or Row would map a mapped row a
                // second time.
                Keep(s, fast_ ? s.sign * y[a] : py[a]);
                s.lastY = y[a];
                s.prev = py[a];
            }
            lastX_ = x;
            prevX_ = px;
            // px and py are known here, so prevMapped_ stays true, unlike after Take.
            prevMapped_ = true;
            return;
        }
    }
    Segment(x, y, px, py);
}

void ScreenCurveWriter::Segment(double x, const double* y, double px, const double* py) {
    // The held run is drawn first, so the pixels keep the order in which the segments came.
    Flush();
    // After points taken without mapping, prev holds an older point, so the last point is mapped
    // again from its stored values.
    if (!prevMapped_) {
        prevX_ = MapX(lastX_);
        for (int a = 0; a < count_; ++a) axes_[a].prev = MapY(axes_[a], axes_[a].lastY);
    }
    for (int a = 0; a < count_; ++a) {
        const AxisState& s = axes_[a];
        ++lines_;
        try {
            DrawMappedScreenSegment(screen_, clip_, prevX_, s.prev, px, py[a], s.axis.color);
        } catch (...) {
            // As above: the segment is skipped.
        }
    }
    Remember(x, y, px, py);
}

void ScreenCurveWriter::Flush() {
    if (!runOpen_) return;
    runOpen_ = false;
    const double c = runColumn_;
    std::int32_t lo[2] = {0, 0}, hi[2] = {0, 0};
    for (int i = 0; i < count_; ++i) {
        // Rows are ordered with min and max, so lo and hi hold whichever way the mapping runs.
        const std::int32_t a = Row(axes_[i], axes_[i].low), b = Row(axes_[i], axes_[i].high);
        lo[i] = std::min(a, b);
        hi[i] = std::max(a, b);
    }
    // Two axes in different colours whose rows meet: piece by piece, in the
    // order of the segments (axis 0 before axis 1 at every step).
    if (keepEnds_ && lo[0] <= hi[1] && lo[1] <= hi[0]) {
        const std::size_t n = axes_[0].ends.size();
        // ends[0] is the point before the run, pushed in OpenRun, so each axis draws n - 1 pieces,
        // with axis 0 and axis 1 taking turns.
        std::int32_t before[2] = {Row(axes_[0], axes_[0].ends[0]), Row(axes_[1], axes_[1].ends[0])};
        for (std::size_t k = 1; k < n; ++k) {
            for (int i = 0; i < count_; ++i) {
                const AxisState& s = axes_[i];
                const std::int32_t row = Row(s, s.ends[k]);
                Line(c, before[i], c, row, s.axis.color);
                before[i] = row;
            }
        }
        return;
    }
    for (int i = 0; i < count_; ++i) {
        const AxisState& s = axes_[i];
        Line(c, lo[i], c, hi[i], s.axis.color);
        // A zero-length piece at the highest row: both ends of some segment
        // land on it.
        if (thinPen_ && hi[i] > lo[i] && Row(s, s.pair) == hi[i]) Line(c, hi[i], c, hi[i], s.axis.color);
    }
}

// Nothing is drawn after Finish unless more points arrive.
void ScreenCurveWriter::Finish() { Flush(); }

}  // namespace qirel
