// The graph setup of the current test kind at work: axis ranges, values to
// coordinates on a drawing target and back, curve points, the clipped
// screen segment, and keeping the ranges around the loading of files. The
// setup is read afresh at each call.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "core/result_record.h"
#include "graph/graph_screen.h"
#include "graph/mapping.h"

namespace qirel {

// The X and Y values of a curve point for Y axis `axis`: the fields named by
// XQuantity and YQuantity(axis) (0 for a quantity outside 0..4, or 0..3 on Y).
void GetPointXY(std::int32_t axis, double& x, double& y, const CurvePoint& point);

// The X range (XQuantity 0..3 its own range, 4 time's range); other
// quantities leave max and min untouched.
void GetXRange(double& max, double& min);
// The range of Y axis `axis` (YQuantity 0..3); others leave them untouched.
void GetYRange(std::int32_t axis, double& max, double& min);
AxisSpan XSpan();                       // GetXRange from 0, 0
AxisSpan YSpan(std::int32_t axis);      // GetYRange from 0, 0

// A value to a coordinate on the target (relative to its plot area's corner
// on a page).
double WorldToPixelX(const DrawTarget& t, double x);
double WorldToPixelY(const DrawTarget& t, std::int32_t axis, double y);
// A position on the screen graph (its own scale) back to a value; without a
// screen every position maps to 1.
double PixelToWorldX(const OutputSurface* screen, double px);
double PixelToWorldY(const OutputSurface* screen, std::int32_t axis, double py);

// A segment between two data points on the screen graph, mapped on Y axis
// `axis` by the screen's own extent and clipped to the picture.
void DrawScreenSegment(OutputSurface& screen, std::int16_t axis, double x1, double y1, double x2, double y2,
                       std::uint32_t color);

// The AxisRange entry of a quantity (minimum at 2e, maximum at 2e + 1): its
// own for load..elongation, entry 5 for the time on the X axis; -1 for any
// other.
int AxisRangeEntry(int quantity, bool xAxis);

// Whether the strengths are a force per length: the test kind of the first
// loaded sample, or the current test kind while nothing is loaded, is tear or
// peel.
bool StrengthPerLength();

// Keeps the twelve range values of the current setup, with its test kind and
// where they came from, in `kept` / puts them back into that kind's setup,
// whichever kind is current now (only when rescaling at file open is on, and
// only once some were kept).
void KeepAxisRanges(KeptAxisRanges& kept);
void RestoreAxisRanges(const KeptAxisRanges& kept);
// Converts each kept value by its range entry (0 load, 1 displacement,
// 2 strength, 3 elongation, 4 unused, 5 time), as the display units change:
// a restore then puts back ranges in the units shown. Each is converted from
// where it came from (`convert` is given that value and its units; a value
// with no known origin is in the units `from`), so that a round trip of
// units gives it back exactly.
void ConvertKeptAxisRanges(KeptAxisRanges& kept, const SettingsRecord::UnitsGroup& from,
                           const std::function<double(int entry, const RangeOrigin& origin)>& convert);

}  // namespace qirel
