// The yield construction lines and the point marks of a sample, drawn over
// its curve on any output surface: the elastic line and the offset or
// reduced-slope line of its yield detection, and small circles at its yield,
// maximum and break, its peel peaks and its check points (these with their
// coordinates as text).
//
// Lines and marks are drawn in the data coordinates of the curve display
// (the graph's X quantity and the quantity of one Y axis). The slopes of the
// yield detection are those of load over displacement: the lines lie on the
// curve when the graph shows load over displacement.
//
// A point index taken from the record (the window ends, the yield, a check
// point) that names no point of the sample's curve ends the drawing of that
// sample quietly; what was drawn before stays.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/result_record.h"
#include "graph/stored_curves.h"

namespace qirel {

// Colours of the marks (palette numbers).
inline constexpr int kYieldMarkPalette = 10;
inline constexpr int kMaxMarkPalette = 2;
inline constexpr int kBreakMarkPalette = 5;
inline constexpr int kPeakMarkPalette = 1;
inline constexpr int kCheckMarkPalette = 3;

// The construction lines of loaded-sample `slot` on the target (0 the screen
// graph, 1 to 3 the page surfaces, inside their plot area), on Y axis 0,
// from `result` (the slot's record): nothing in yield mode 2 or when the
// window's ends share their X or their Y; else the elastic line from
// (0, intercept) to the window's upper end in SettingsRecord.Colors.YieldLine
// (0), then, when the elastic slope is not 0, in YieldLine (1), the offset
// line's piece from the elastic line's starting height to the yield point
// (method 0), or the reduced-slope line and its parallel through the yield
// point (method 1). Nothing on any other surface.
void DrawYieldLines(int slot, const DrawTarget& target, const ResultRecord& result);

// The marks of `result` on the target, their Y values of the
// quantity of Y axis `axis`: yield, maximum and break at the record's values;
// the completed peel peaks of loaded-sample `slot` when it is a peel sample;
// each check point that is on, at the slot's curve point it names, with
// "(X,Y)" in the decimals of the graph setup (on paper in the colour of the
// slot's curve, black from slot 10 on). A failure of the surface ends the
// marking silently.
void DrawResultMarks(int slot, const DrawTarget& target, std::int16_t axis, const ResultRecord& result);

// One mark at data coordinates (x, y) of Y axis `axis` on the target: a circle of the surface's size (screen radius 3, printer an open
// arc of radius 10, preview 8, picture 12) in `color` (0x00BBGGRR), and with
// `withText` the text beside it (screen 5, pages 10 units right and down) in
// `textColor` (none: `color`); on a page whose target gathers the samples'
// texts, the text goes there to be placed with the others
// (graph/sample_texts.h), and those texts keep off the mark. On a page a
// mark outside the graph area is not drawn, nor its text.
void DrawPointMark(const DrawTarget& target, std::int16_t axis, double x, double y, std::uint32_t color, bool withText,
                   std::string_view text, std::optional<std::uint32_t> textColor = std::nullopt);

// The program's overlay of the stored curves (graph/stored_curves.h): the
// two drawings above.
class ResultMarksOverlay : public CurveOverlay {
public:
    void DrawYieldLines(int slot, const DrawTarget& target, const ResultRecord& result) override;
    void DrawResultMarks(int slot, const DrawTarget& target, std::int16_t axis, const ResultRecord& result) override;
};

}  // namespace qirel
