// Drawing operations on the target they are given: font matching for page
// pictures, text measuring and placing, lines, boxes and the curve segment
// of a page surface. With no surface in the target (or a kind outside 0..3)
// nothing is drawn and the measures return 0.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graph/output_surface.h"

namespace qirel {

// The font size (3, 3.75, … 39.75; 2.25 or 40.5 beyond them) that gives the
// picture an "A" nearest in width to the printer's "A" at `size` points; at
// equal distance the larger one. Font sizes are put back afterwards. Any
// failure (no printer) gives size × 0.66 × previewZoom.
double MatchFontSizeWith(double size, FontMeasurer* printer, FontMeasurer* picture, double previewZoom);

// MatchFontSizeWith over the target's printer and its page picture (preview
// page on surface 2, off-screen picture on surface 3), with the preview zoom
// of the settings. On the screen and the printer it returns `size` itself.
double MatchFontSize(const DrawTarget& t, double size);

double MeasureTextWidth(const DrawTarget& t, std::string_view text);
double MeasureTextHeight(const DrawTarget& t, std::string_view text);

// Alignment = 3 × vertical (0 top, 1 middle, 2 bottom) + horizontal (0 left,
// 1 centre, 2 right); any other value aligns top left.
void PrintInBox(const DrawTarget& t, std::int16_t alignment, double left, double right, double top, double bottom,
                std::string_view text);
// Anchor 0: left end at x, 1: right end at x, 2: middle at x; any other value
// as 0.
void PrintAnchored(const DrawTarget& t, std::int16_t anchor, std::int32_t x, std::int32_t y, std::string_view text);
void PrintAnchoredColor(const DrawTarget& t, std::int16_t anchor, std::int32_t x, std::int32_t y, std::string_view text,
                        std::uint32_t color);
void PrintAt(const DrawTarget& t, std::int32_t x, std::int32_t y, std::string_view text);
void PrintAtColor(const DrawTarget& t, std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t color);
// Centred between x0 and x1; a text wider than the span starts left of x0.
void PrintCentered(const DrawTarget& t, std::int32_t x0, std::int32_t x1, std::int32_t y, std::string_view text);
void PrintCenteredColor(const DrawTarget& t, std::int32_t x0, std::int32_t x1, std::int32_t y, std::string_view text,
                        std::uint32_t color);
// The colour versions leave the text colour black.

// The box a text has to stay in, in the surface's units.
struct TextBox {
    double left = 0, top = 0, right = 0, bottom = 0;
    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
};
// Whether two boxes share more than `slack` units both across and down.
bool BoxesOverlap(const TextBox& a, const TextBox& b, double slack = 0);
// Whether `box` overlaps none of `others`.
bool ClearOf(const TextBox& box, std::span<const TextBox> others);

// The room a text on a page keeps from the lines round it and from the texts
// it must not touch (page units).
inline constexpr double kLineClear = 4;

// The least share of its size a text is shrunk to before it is cut.
inline constexpr double kLeastTextScale = 0.4;

// How a text is fitted into the room it has.
struct TextFit {
    TextFit(const TextBox& room) : box(room) {}  // NOLINT: a box alone is the common fit
    TextFit(const TextBox& room, double least, int lines = 1, bool cut = true)
        : box(room), leastSize(least), maxLines(lines), mayCut(cut) {}
    TextBox box;
    // The least font size (the surface's size) it is made smaller to; 0:
    // kLeastTextScale of its size.
    double leastSize = 0;
    // Into how many lines it may wrap (between words, or between letters
    // of a text without blanks) where it does not fit on one at the least
    // size.
    int maxLines = 1;
    // Where it does not fit even so: cut short at its end with "…" (true),
    // or left whole in the least size, from the box's left (false).
    bool mayCut = true;
};

// Where a text stands on the surface: its lines as printed, the font size
// they are printed in, where each line starts and the box all of them
// cover. What the drawing prints and what layouts keep clear of.
struct TextPlace {
    std::vector<std::string> lines;
    std::vector<double> left;  // of each line
    double top = 0;            // of the first line
    double lineHeight = 0;
    double fontSize = 0;
    TextBox box;
    // Printed whole, at the least size or larger, inside the room.
    bool fits = true;
};

// Where PrintAnchored and PrintCentered put a text that has to stay inside
// `fit.box`: where it fits there, exactly where those put it; where it
// stands out but would fit, moved in as far as needed; where it is wider or
// higher than the box, on one line or wrapped into more (as many as allowed:
// between words, a word wider than the box or a text without blanks after
// its hyphens, slashes and underscores and between letters of a script
// without blanks, and where that is not enough between any of its letters),
// whichever fits in the largest
// font size, not under the least (of equal sizes the fewest lines), around
// the same anchor and middle height; and where even that does not fit, cut
// short or left whole as the fit says. Nothing is drawn; the font size is
// the same afterwards. With no surface, an empty place.
TextPlace PlaceAnchored(const DrawTarget& t, std::int16_t anchor, double x, double y, std::string_view text,
                         const TextFit& fit);
TextPlace PlaceCentered(const DrawTarget& t, std::int32_t x0, std::int32_t x1, double y, std::string_view text,
                         const TextFit& fit);
// Prints a placed text (in the colour, the text colour black afterwards);
// the font size is the same afterwards.
void PrintPlaced(const DrawTarget& t, const TextPlace& placed, std::optional<std::uint32_t> color = std::nullopt);

// The text broken into lines no wider than `width` in the surface's current
// font: between its words; a word wider than a line, or a text without
// blanks, after its hyphens, slashes and underscores and between letters of
// a script without blanks, and where that is not enough between any of its
// letters. No lines for an empty text or without a surface.
std::vector<std::string> WrapToWidth(const DrawTarget& t, std::string_view text, double width);
// The first `count` of `lines`; where there were more, the last one kept is
// shortened to end in "…" within `width` (in the surface's current font).
std::vector<std::string> KeepLines(const DrawTarget& t, std::vector<std::string> lines, std::size_t count,
                                   double width);

// PlaceAnchored and PlaceCentered, printed.
void PrintAnchoredInside(const DrawTarget& t, std::int16_t anchor, std::int32_t x, std::int32_t y, std::string_view text,
                         const TextFit& fit, std::optional<std::uint32_t> color = std::nullopt);
void PrintCenteredInside(const DrawTarget& t, std::int32_t x0, std::int32_t x1, std::int32_t y, std::string_view text,
                         const TextFit& fit, std::optional<std::uint32_t> color = std::nullopt);

void DrawLine(const DrawTarget& t, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint32_t color);
// One outline; on the printer four separate lines.
void DrawBox(const DrawTarget& t, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint32_t color);

// The outline of a circle of `radius` units (along x) around (x, y), and the
// open arc of it from angle `from` to `to` (radians, counter-clockwise from
// the positive x direction).
void DrawCircle(const DrawTarget& t, double x, double y, double radius, std::uint32_t color);
void DrawArc(const DrawTarget& t, double x, double y, double radius, double from, double to, std::uint32_t color);

// The piece of a curve between two data points on a page surface (1..3),
// mapped into the target's plot area and clipped to it. Failures are
// swallowed; nothing is drawn on any other kind.
void DrawPageSegment(const DrawTarget& t, std::int16_t axis, double x1, double y1, double x2, double y2,
                     std::uint32_t color);

}  // namespace qirel
