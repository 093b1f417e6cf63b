#include "graph/curve_runs.h"

namespace qirel {

ScreenCurveWriter::ScreenCurveWriter(OutputSurface& screen, const AxisSpan& x, const std::vector<Axis>& axes)
    : screen_(screen),
      x_(x),
      width_(screen.ScaleWidth()),
      height_(screen.ScaleHeight()),
      clip_(ScreenClipOf(screen)) {
    bool solid = false;
    int pen = 1;
    try {
        solid = screen.LineStyle() == kSolid;
        pen = screen.LineWidth();
    } catch (...) {
        solid = false;
    }
    merge_ = screen.ScaleIsDevicePixels() && solid;
    thinPen_ = pen <= 1;
    count_ = static_cast<int>(std::min<std::size_t>(axes.size(), 2));
    for (int a = 0; a < count_; ++a) axes_[a].axis = axes[static_cast<std::size_t>(a)];
    keepEnds_ = count_ == 2 && axes_[0].axis.color != axes_[1].axis.color;
}

void ScreenCurveWriter::Line(double x0, double y0, double x1, double y1, std::uint32_t color) {
    ++lines_;
    try {
        screen_.Line(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1),
                     color);
    } catch (...) {
        // A segment that cannot be drawn is skipped; the next one follows.
    }
}

void ScreenCurveWriter::Remember(double px, const double* py) {
    prevX_ = px;
    prevInside_ = InsideX(px);
    if (prevInside_) prevColumn_ = WholePixel(px);
    for (int a = 0; a < count_; ++a) {
        AxisState& s = axes_[a];
        s.prev = py[a];
        s.prevInside = InsideY(py[a]);
        if (s.prevInside) s.prevRow = WholePixel(py[a]);
        prevInside_ = prevInside_ && s.prevInside;
    }
}

void ScreenCurveWriter::Start(double x, const double* y) {
    double py[2] = {0, 0};
    for (int a = 0; a < count_; ++a) py[a] = MapValueY(y[a], axes_[a].axis.range, height_);
    Remember(MapValueX(x, x_, width_), py);
}

void ScreenCurveWriter::OpenRun(std::int32_t column) {
    runOpen_ = true;
    runColumn_ = column;
    for (int a = 0; a < count_; ++a) {
        AxisState& s = axes_[a];
        s.lo = s.hi = s.prevRow;
        s.zeroAtTop = false;
        s.ends.clear();
        if (keepEnds_) s.ends.push_back(s.prevRow);
    }
}

void ScreenCurveWriter::Segment(double px, const double* py) {
    Flush();
    for (int a = 0; a < count_; ++a) {
        const AxisState& s = axes_[a];
        ++lines_;
        try {
            DrawMappedScreenSegment(screen_, clip_, prevX_, s.prev, px, py[a], s.axis.color);
        } catch (...) {
            // As above: the segment is skipped.
        }
    }
    Remember(px, py);
}

void ScreenCurveWriter::Flush() {
    if (!runOpen_) return;
    runOpen_ = false;
    const double c = runColumn_;
    // Two axes in different colours whose rows meet: piece by piece, in the
    // order of the segments (axis 0 before axis 1 at every step).
    if (keepEnds_) {
        const AxisState& a = axes_[0];
        const AxisState& b = axes_[1];
        if (a.lo <= b.hi && b.lo <= a.hi) {
            for (std::size_t k = 1; k < a.ends.size(); ++k) {
                for (int i = 0; i < count_; ++i) {
                    const AxisState& s = axes_[i];
                    Line(c, s.ends[k - 1], c, s.ends[k], s.axis.color);
                }
            }
            return;
        }
    }
    for (int i = 0; i < count_; ++i) {
        const AxisState& s = axes_[i];
        Line(c, s.lo, c, s.hi, s.axis.color);
        if (thinPen_ && s.zeroAtTop && s.hi > s.lo) Line(c, s.hi, c, s.hi, s.axis.color);
    }
}

void ScreenCurveWriter::Finish() { Flush(); }

}  // namespace qirel
