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
double MapValueX(double x, const AxisSpan& r, double extent);
// extent · (max − y) / (max − min): the maximum lies at the top edge.
double MapValueY(double y, const AxisSpan& r, double extent);
// The inverses over `extent` (already reduced, see InverseExtent); 1.0 when
// extent is 0.
double UnmapPixelX(double px, const AxisSpan& r, double extent);
double UnmapPixelY(double py, const AxisSpan& r, double extent);
// The extent the inverse mapping divides by: the inner size less one pixel
// (15 in twips); unchanged for a user scale.
double InverseExtent(double inner, ScaleUnit unit);

// The extent of the surface `code` along x or y: the screen graph's inner
// size on surface 0, the plot area on page surfaces; 0 for any other code.
double SurfaceExtentX(std::int32_t code);
double SurfaceExtentY(std::int32_t code);

// The straight segment between two data points on `screen`, clipped to its
// scale rectangle; nothing is drawn when it lies wholly beyond one edge.
void DrawClippedSegment(OutputSurface& screen, const AxisSpan& x, const AxisSpan& y, double x1, double y1,
                        double x2, double y2, std::uint32_t color);

// A curve piece between two data points on a page surface: mapped into the
// plot area (nPlot*), clipped to it, rounded and drawn. Failures are swallowed.
void DrawPageSegmentWith(OutputSurface& page, const AxisSpan& x, const AxisSpan& y, double x1, double y1, double x2,
                         double y2, std::uint32_t color);

}  // namespace qirel
