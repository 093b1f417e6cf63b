// Values to surface coordinates and back, given the axis range and the
// extent (graph/graph_setup.h has the forms on the current graph setup).
#pragma once

#include <cstdint>

#include "graph/output_surface.h"

namespace qirel {

// The range of one axis, in the display unit of its quantity.
struct AxisSpan {
    double max = 0;
    double min = 0;
};

// extent · (x − min) / (max − min); 1.0 when max − min is exactly 0. Nothing is
// rounded or clamped.
inline double MapValueX(double x, const AxisSpan& r, double extent) {
    const double span = r.max - r.min;
    if (span == 0) return 1.0;
    return extent * (x - r.min) / span;
}
// extent · (max − y) / (max − min): the maximum lies at the top edge.
inline double MapValueY(double y, const AxisSpan& r, double extent) {
    const double span = r.max - r.min;
    if (span == 0) return 1.0;
    return extent * (r.max - y) / span;
}
// The inverses over `extent` (already reduced, see InverseExtent); 1.0 when
// extent is 0.
double UnmapPixelX(double px, const AxisSpan& r, double extent);
double UnmapPixelY(double py, const AxisSpan& r, double extent);
// The extent the inverse mapping divides by: the inner size less one pixel
// (15 in twips); unchanged for a user scale.
double InverseExtent(double inner, ScaleUnit unit);

// The extent of a target along x or y: the screen graph's inner size on the
// screen, the plot area on page surfaces; 0 for any other kind (and for a
// screen without a surface).
double SurfaceExtentX(const DrawTarget& target);
double SurfaceExtentY(const DrawTarget& target);

// The clip rectangle of the screen graph: its scale's left, top, right and
// bottom edges, each rounded to a whole number (right and bottom formed from
// the rounded left and top).
struct ScreenClip {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};
ScreenClip ScreenClipOf(const OutputSurface& screen);

// The straight segment between two data points on `screen`, clipped to its
// scale rectangle; nothing is drawn when it lies wholly beyond one edge. The
// picture works in whole pixels: the clipped end points are rounded to whole
// numbers (halves to even) before the line is drawn. True when a line was
// drawn.
bool DrawClippedSegment(OutputSurface& screen, const AxisSpan& x, const AxisSpan& y, double x1, double y1,
                        double x2, double y2, std::uint32_t color);
// The same for end points already mapped into the screen's scale.
bool DrawMappedScreenSegment(OutputSurface& screen, const ScreenClip& clip, double px1, double py1, double px2,
                             double py2, std::uint32_t color);

// A curve piece between two data points on a page surface: mapped into the
// plot area, clipped to it, rounded and drawn. Failures are swallowed. True
// when a line was drawn.
bool DrawPageSegmentWith(OutputSurface& page, const PlotArea& plot, const AxisSpan& x, const AxisSpan& y, double x1,
                         double y1, double x2, double y2, std::uint32_t color);

}  // namespace qirel
