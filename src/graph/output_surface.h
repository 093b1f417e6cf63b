// The drawing surfaces of the program (screen graph, printer, preview page,
// off-screen picture) behind one interface, and the target every drawing
// routine is given: a surface, which kind it is and its plot area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace qirel {

// Colours are 0x00BBGGRR: red in the lowest byte, then green, then blue.
inline constexpr std::uint32_t RgbColor(int r, int g, int b) {
    return static_cast<std::uint32_t>(r & 0xFF) | (static_cast<std::uint32_t>(g & 0xFF) << 8) |
           (static_cast<std::uint32_t>(b & 0xFF) << 16);
}
inline constexpr int RedOf(std::uint32_t c) { return static_cast<int>(c & 0xFF); }
inline constexpr int GreenOf(std::uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
inline constexpr int BlueOf(std::uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }

// Colour n (0..15) of the sixteen-colour palette; black for any other n.
std::uint32_t PaletteColor(int n);

inline constexpr std::uint32_t kBlack = RgbColor(0, 0, 0);
inline constexpr std::uint32_t kGridColor = RgbColor(192, 192, 192);  // palette 7
inline constexpr std::uint32_t kAxisLineColor = RgbColor(0, 128, 128);  // palette 3

// Line styles: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot.
enum LineStyle : int { kSolid = 0, kDash = 1, kDot = 2, kDashDot = 3, kDashDotDot = 4 };

// The unit of a surface's own scale.
enum class ScaleUnit { Pixels, Twips, User };

// A failure of a surface (no printer, printer error). Operations let it reach
// their caller unless they say otherwise.
class SurfaceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What font matching needs of a surface: its font size and the width of a text.
class FontMeasurer {
public:
    virtual ~FontMeasurer() = default;
    virtual double FontSize() const = 0;
    virtual void SetFontSize(double points) = 0;
    // Width of the text in the current font, in the surface's units.
    virtual double TextWidth(std::string_view utf8) = 0;
};

// One drawing surface. Positions are in the surface's own scale units; text is
// drawn with its top-left corner at the position, in the current font and
// text colour; lines and boxes in the current line width and style.
class OutputSurface : public FontMeasurer {
public:
    // The surface's own scale: left and top edge and inner width and height.
    virtual double ScaleLeft() const = 0;
    virtual double ScaleTop() const = 0;
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    virtual ScaleUnit Unit() const = 0;
    // True when a whole number of scale units is a whole device pixel: one
    // unit per pixel, origin on a pixel corner, nothing scaled. Lines at
    // whole coordinates then cover pixels that can be told in advance.
    virtual bool ScaleIsDevicePixels() const { return false; }
    // How wide one unit of the scale is on the device against how high: 1
    // where the units are square, about 1.9 on a landscape page of 2400 ×
    // 3300 units. A picture keeps its shape when its width in units is its
    // height in units times its own width-to-height ratio, divided by this.
    virtual double UnitAspect() const { return 1.0; }
    // The room kept right of the scale for a legend beside the graph, in
    // scale units (0: none). A surface that keeps one (the screen graph)
    // narrows its scale by it and still draws in it, right of the scale's
    // right edge; the others keep none and ignore a room set.
    virtual double LegendRoom() const { return 0; }
    virtual void SetLegendRoom(double /*units*/) {}

    // Wipes every drawing (fills with the background).
    virtual void Clear() = 0;
    virtual void Line(float x0, float y0, float x1, float y1, std::uint32_t color) = 0;
    // One connected line through `count` points (x and y of each in turn):
    // the segments Line draws between each point and the next, joined where
    // they meet into one path. A surface without paths of its own draws the
    // segments one by one.
    virtual void Polyline(const float* xy, std::size_t count, std::uint32_t color);
    // Outline of the rectangle with corners (x0, y0) and (x1, y1), not filled.
    virtual void Box(float x0, float y0, float x1, float y1, std::uint32_t color) = 0;
    // Outline of the circle of `radius` around (x, y), not filled; the radius
    // is measured along x, and the circle stays round on a scale whose units
    // differ in x and y.
    virtual void Circle(float x, float y, float radius, std::uint32_t color) = 0;
    // The part of that circle from angle `from` to angle `to`, in radians
    // counter-clockwise from the positive x direction (an open arc).
    virtual void Arc(float x, float y, float radius, double from, double to, std::uint32_t color) = 0;
    virtual void Text(float x, float y, std::string_view utf8) = 0;
    virtual double TextHeight(std::string_view utf8) = 0;

    virtual std::uint32_t ForeColor() const = 0;
    virtual void SetForeColor(std::uint32_t color) = 0;
    virtual int LineWidth() const = 0;
    virtual void SetLineWidth(int width) = 0;
    virtual int LineStyle() const = 0;
    virtual void SetLineStyle(int style) = 0;
};

// The surface codes (`OutputSurface` selector values).
inline constexpr std::int16_t kScreenSurface = 0;
inline constexpr std::int16_t kPrinterSurface = 1;
inline constexpr std::int16_t kPreviewSurface = 2;
inline constexpr std::int16_t kPictureSurface = 3;
inline bool IsSurfaceCode(std::int32_t code) { return code >= kScreenSurface && code <= kPictureSurface; }
inline bool IsPageSurface(std::int32_t code) { return code >= kPrinterSurface && code <= kPictureSurface; }

// The report's graph area in page units: page surfaces map values into it
// and clip curve pieces to it.
struct PlotArea {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    friend bool operator==(const PlotArea&, const PlotArea&) = default;
};

class SampleTexts;

// Where a drawing goes, handed to every drawing routine: the surface
// (nullptr: nothing is drawn and every measure is 0), which of the surface
// codes it stands for (a code outside 0..3 draws nothing), on a page surface
// the plot area the curves map into, the printer whose letters the page
// pictures match their fonts to (nullptr: no printer installed), and where
// the texts that belong to a sample gather to be placed after the curves
// (graph/sample_texts.h; nullptr: each is printed as it is drawn).
struct DrawTarget {
    DrawTarget() = default;
    DrawTarget(OutputSurface* surface_, std::int16_t kind_, const PlotArea& plot_ = {}, FontMeasurer* printer_ = nullptr)
        : surface(surface_), kind(kind_), plot(plot_), printer(printer_) {}

    OutputSurface* surface = nullptr;
    std::int16_t kind = kScreenSurface;
    PlotArea plot;
    FontMeasurer* printer = nullptr;
    SampleTexts* texts = nullptr;
    // The room beside the plot area that the legend of the curves named by
    // their numbers goes into: on a page surface in page units, on the screen
    // in its scale, right of the scale (empty: none; the legend then stands
    // inside the plot area).
    PlotArea legend;

    // The surface to draw on: none for a kind outside the codes.
    OutputSurface* Surface() const { return IsSurfaceCode(kind) ? surface : nullptr; }
    bool IsPage() const { return IsPageSurface(kind); }
    bool IsPrinter() const { return kind == kPrinterSurface; }
    // The same target with another plot area.
    DrawTarget WithPlot(const PlotArea& area) const {
        DrawTarget t = *this;
        t.plot = area;
        return t;
    }
    // The same target gathering the texts of its samples in `gathered`.
    DrawTarget WithTexts(SampleTexts* gathered) const {
        DrawTarget t = *this;
        t.texts = gathered;
        return t;
    }
};

// The screen graph as a target.
inline DrawTarget ScreenTarget(OutputSurface* screen) { return DrawTarget{screen, kScreenSurface, {}, nullptr}; }

}  // namespace qirel
