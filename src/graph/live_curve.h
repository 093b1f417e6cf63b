// The live curve of the running test on the screen graph: one segment per
// recorded reading, on the X axis and each shown Y axis of the current test
// kind's setup, in the colours of the loaded-sample slot the test will take.
// With rescaling during a test on (tSettings().View.AutoScale[0]), a reading
// beyond an axis maximum doubles that maximum and the plot is rebuilt at the
// new scale from the points recorded so far; the ranges stay changed in the
// setup (the settings file takes them with its next save).
//
// Every axis is checked before anything is drawn, and the plot is rebuilt at
// most once per reading, so that no axis loses this reading's segment.
#pragma once

#include <cstdint>
#include <span>

#include "core/result_record.h"
#include "graph/output_surface.h"

namespace qirel {

struct DataInfoRecord;
struct GraphScreen;
struct LiveCurveMarks;

// One reading as the live curve takes it: load and displacement in display
// units, the elapsed time in seconds.
struct LiveReading {
    double load = 0;
    double disp = 0;
    double time = 0;
};

// What the live strength and elongation are computed with.
struct LiveSpecimen {
    int kind = 0;             // test kind: 4 tear, 5 peel
    double width = 0;
    double thickness = 0;
    double area = 0;
    double gaugeLength = 0;
};
// The sizes of `info` (display units) for test kind `kind`.
LiveSpecimen LiveSpecimenOf(const DataInfoRecord& info, int kind);

// The live strength: the load divided by the thickness (tear), the width
// (peel) or the area (every other kind), as they stand in display units;
// 0 when that size is 0.
double LiveStrength(double load, const LiveSpecimen& s);

// A reading as a curve point: load, displacement, the live strength, the
// elongation (100 × displacement / gauge length, 0 without one) and the time
// in the display time unit `timeUnit`.
CurvePoint LivePoint(const LiveReading& r, const LiveSpecimen& s, int timeUnit);

// The live rescale of one axis range: a value greater than `max` doubles it,
// and with `zeroFallback` (load, displacement, strength, elongation; not the
// time) a doubled maximum of 0 becomes |min|. True when the maximum changed.
bool RescaleLiveRange(double value, double& max, double min, bool zeroFallback);

// The newest segment of the running test, from the previous reading to the
// current one (the current one not yet recorded); `recorded` are the points
// recorded so far, `slot` the loaded-sample slot whose colours the curve
// takes (black from slot 10 on).
void DrawLiveSegment(GraphScreen& screen, const LiveReading& prev, const LiveReading& cur,
                     std::span<const CurvePoint> recorded, int slot, const LiveSpecimen& specimen);

// The running test's curve drawn again from the recorded points (the rest of
// the graph is not redrawn). Like a stored curve, the live curve in its
// slot's default colour carries its slot's mark (graph/curve_marks.h) at the
// same steps along it; `marks` (nullptr: none kept) keeps where they stand
// for the segments that follow.
void RedrawLiveCurve(OutputSurface* screen, std::span<const CurvePoint> recorded, int slot,
                     const LiveSpecimen& specimen, LiveCurveMarks* marks = nullptr);

}  // namespace qirel
