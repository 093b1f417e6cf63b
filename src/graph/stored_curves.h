// The curves of the loaded samples on any output surface, and the automatic
// axis ranges taken from them. Each drawing routine is given the target it
// draws on.
#pragma once

#include <cstdint>
#include <vector>

#include "core/result_record.h"
#include "graph/drawing.h"
#include "graph/output_surface.h"
#include "graph/tick_labels.h"

namespace qirel {

// ---- Automatic ranges ----

// A rounded-up axis end for a maximum x: for 1.2 x ≤ 1 the smallest of 0.2,
// 0.3 … 1.0 (or of 0.02 … 0.1, 0.002 … 0.01) not below 1.2 x, else 0.001;
// above, the smallest multiple of the decade of 1.07 x not below it, less half
// a decade when 0.65 of it still reaches x. x itself when the arithmetic
// fails (overflow, not a number).
double GetNiceMaximum(double x);

// An axis range for values from min to max: from 0 for values not below 0, to
// 0 for values not above 0; a range across 0 is symmetric about 0, sized by
// its larger side, unless the smaller side is under 5 % of the larger (that
// side then ends at 0).
// Both ends lie within ±kLargestAxisEnd.
void GetNiceRange(double min, double max, double& lower, double& upper);

// The farthest end of an automatic range. Values beyond it come only from
// damaged or foreign files and stay off the graph: the ranges, their tick
// values and the mapping of what lies inside them stay numbers.
inline constexpr double kLargestAxisEnd = 1e300;

// One loaded sample's extremes in display units; the time span is its time
// maximum less its time minimum and the time minimum is 0. A slot outside
// the set leaves every output as it is.
void GetCurveExtremes(std::int16_t slot, double& loadMax, double& loadMin, double& dispMax, double& dispMin,
                      double& timeSpan, double& timeMin, double& elongMax, double& elongMin, double& strengthMax,
                      double& strengthMin);

// Writes the current test kind's load, displacement, elongation, strength and
// time ranges from the extremes of all loaded samples (every range holds 0;
// with no sample each becomes 0 … 0.001). Saves and draws nothing.
void AutoScaleLoaded();

// ---- What is drawn with each curve ----

// The yield construction lines and the result marks of a sample: the result
// analysis draws them; the part that builds the program hands its drawer to
// the screen graph. Called only while the settings switch them on, on the
// target of the curves.
class CurveOverlay {
public:
    virtual ~CurveOverlay() = default;
    virtual void DrawYieldLines(int slot, const DrawTarget& target, const ResultRecord& result) = 0;
    virtual void DrawResultMarks(int slot, const DrawTarget& target, std::int16_t axis, const ResultRecord& result) = 0;
};

// ---- Drawing ----

// One loaded sample's curve on the target (0 screen, 1 printer, 2 preview,
// 3 picture; a page in its plot area), once per shown Y axis, from its zero point to its last point
// less tSettings().TailCut points, in the colours of its slot (black from slot
// 10 on) and with the curve width of that surface (put back afterwards);
// then, when the curve labels are on and at least one segment was drawn, its
// label beside the last point (on a page: beside the last point inside the
// plot area, in the slot's colour, placed with the other texts of the
// graph's samples where the target gathers them (graph/sample_texts.h),
// otherwise at once, inside the area; left out where it is larger than the
// area). A sample without points draws nothing. A step that fails is
// skipped and drawing goes on.
void DrawStoredCurve(const DrawTarget& target, std::int16_t slot);

// DrawStoredCurve, then the sample's yield lines and result marks by
// `overlay` (nullptr: none) when the settings show them.
void DrawLoadedSample(const DrawTarget& target, CurveOverlay* overlay, int slot);

// Every loaded sample in slot order with DrawLoadedSample, under the busy
// pointer (core/busy_pointer.h); on a page that does not gather its texts
// yet, the texts of every sample (labels, check points) gathered and
// printed after the last curve (SampleTexts). Neither clears nor frames the
// surface.
void DrawAllCurves(const DrawTarget& target, CurveOverlay* overlay);

// The page target `page` with room for the legend beside its graph, where
// its curves' labels (curve labels on) cannot all stand inside the plot
// area by their names, even cut short, and so are named by their numbers
// (found by placing the texts of every loaded sample without drawing). The
// legend goes right of the plot area (and of the second Y axis' tick texts
// in `labels`), from the plot area's top to its bottom, inside `area` (the
// page frame): the plot area gives up as much of its width on its right as
// the legend needs where the room beside it is too narrow, up to 0.4 of the
// width from the plot area's left to the frame. Otherwise `page` itself.
// Called before the graph box is drawn: it and the curves take the plot
// area returned.
DrawTarget WithLegendRoom(const DrawTarget& page, const TickLabelState& labels, const TextBox& area,
                          CurveOverlay* overlay);

struct GraphScreen;
// Every loaded sample on the screen graph, with its overlay. Where the
// curves' labels are named by their numbers (as WithLegendRoom finds on a
// page), the screen keeps room right of the plot for their legend
// (OutputSurface::LegendRoom): the plot narrows by it, and the tick labels
// and the grid are laid out and drawn again on the narrowed plot before the
// curves whenever the room changes; the mouse's reading follows the plot.
void DrawAllCurves(GraphScreen& screen);

}  // namespace qirel
