// Drawing operations on the selected surface (`nSurface`): font matching for
// page pictures, text measuring and placing, lines, boxes and the curve
// segment of a page surface. Every operation acts on the surface `nSurface`
// names at the moment of the call; none of them changes `nSurface`. With no
// surface behind the code (or a code outside 0..3) nothing is drawn and the
// measures return 0.
#pragma once

#include <cstdint>
#include <string_view>

#include "graph/output_surface.h"

namespace qirel {

// The font size (3, 3.75, … 39.75; 2.25 or 40.5 beyond them) that gives the
// picture an "A" nearest in width to the printer's "A" at `size` points; at
// equal distance the larger one. Font sizes are put back afterwards. Any
// failure (no printer) gives size × 0.66 × previewZoom.
double MatchFontSizeWith(double size, FontMeasurer* printer, FontMeasurer* picture, double previewZoom);

// MatchFontSizeWith over the printer and the selected page picture (preview
// page on surface 2, off-screen picture on surface 3), with the preview zoom
// of the settings. On the screen and the printer it returns `size` itself.
double MatchFontSize(double size);

double MeasureTextWidth(std::string_view text);
double MeasureTextHeight(std::string_view text);

// Alignment = 3 × vertical (0 top, 1 middle, 2 bottom) + horizontal (0 left,
// 1 centre, 2 right); any other value aligns top left.
void PrintInBox(std::int16_t alignment, double left, double right, double top, double bottom,
                std::string_view text);
// Anchor 0: left end at x, 1: right end at x, 2: middle at x; any other value
// as 0.
void PrintAnchored(std::int16_t anchor, std::int32_t x, std::int32_t y, std::string_view text);
void PrintAnchoredColor(std::int16_t anchor, std::int32_t x, std::int32_t y, std::string_view text,
                        std::uint32_t color);
void PrintAt(std::int32_t x, std::int32_t y, std::string_view text);
void PrintAtColor(std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t color);
// Centred between x0 and x1; a text wider than the span starts left of x0.
void PrintCentered(std::int32_t x0, std::int32_t x1, std::int32_t y, std::string_view text);
void PrintCenteredColor(std::int32_t x0, std::int32_t x1, std::int32_t y, std::string_view text,
                        std::uint32_t color);
// The colour versions leave the text colour black.

void DrawLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint32_t color);
// One outline; on the printer four separate lines.
void DrawBox(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint32_t color);

// The outline of a circle of `radius` units (along x) around (x, y), and the
// open arc of it from angle `from` to `to` (radians, counter-clockwise from
// the positive x direction).
void DrawCircle(double x, double y, double radius, std::uint32_t color);
void DrawArc(double x, double y, double radius, double from, double to, std::uint32_t color);

// The piece of a curve between two data points on a page surface (1..3),
// mapped into the plot area and clipped to it. Failures are swallowed.
void DrawPageSegment(std::int16_t axis, double x1, double y1, double x2, double y2, std::uint32_t color);
// The same on the page surface `surface` (mapped and drawn there).
void DrawPageSegmentOn(std::int16_t surface, std::int16_t axis, double x1, double y1, double x2, double y2,
                       std::uint32_t color);

}  // namespace qirel
