// A drawing surface that keeps what is drawn on it as a list of primitives,
// for tests of grids, curves, marks and report pages without pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graph/output_surface.h"

namespace qirel {

class RecordingSurface : public OutputSurface {
public:
    enum class Kind { Clear, Line, Box, Text, Circle, Arc };
    struct Primitive {
        Kind kind = Kind::Line;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // Text: x0, y0; Circle and Arc: centre x0, y0, radius x1
        std::uint32_t color = 0;              // Text: the text colour
        int width = 1;
        int style = kSolid;
        double fontSize = 0;
        std::string text;
        double from = 0, to = 0;  // Arc: its angles
        int path = 0;  // Line: the connected line it belongs to (1, 2, … in drawing order), 0 alone
    };

    // A surface of the given inner size in its own scale units.
    RecordingSurface(double width, double height, ScaleUnit unit = ScaleUnit::Pixels)
        : width_(width), height_(height), unit_(unit) {}

    void SetScale(double left, double top, double width, double height) {
        left_ = left;
        top_ = top;
        width_ = width;
        height_ = height;
    }
    void SetUnit(ScaleUnit unit) { unit_ = unit; }
    // Whether the surface reports its units as device pixels.
    void SetDevicePixels(bool on) { devicePixels_ = on; }
    // How wide a unit is against how high (a landscape page: about 1.9).
    void SetUnitAspect(double aspect) { unitAspect_ = aspect; }
    // Text measures: every character `charWidth` units per point of font size
    // wide, and the text `lineHeight` units per point high.
    void SetTextMetrics(double charWidthPerPoint, double lineHeightPerPoint) {
        charWidth_ = charWidthPerPoint;
        lineHeight_ = lineHeightPerPoint;
    }
    // Makes every later operation fail with SurfaceError (a printer gone away).
    void SetFailing(bool failing) { failing_ = failing; }

    const std::vector<Primitive>& Drawn() const { return drawn_; }
    // The primitives of one kind, in drawing order.
    std::vector<Primitive> Drawn(Kind kind) const;
    void Forget() {
        drawn_.clear();
        paths_ = 0;
    }

    double ScaleLeft() const override { return left_; }
    double ScaleTop() const override { return top_; }
    double ScaleWidth() const override { return width_; }
    double ScaleHeight() const override { return height_; }
    ScaleUnit Unit() const override { return unit_; }
    bool ScaleIsDevicePixels() const override { return devicePixels_; }
    double UnitAspect() const override { return unitAspect_; }

    void Clear() override;
    void Line(float x0, float y0, float x1, float y1, std::uint32_t color) override;
    // Kept as its segments, each a Line marked with the number of its path.
    void Polyline(const float* xy, std::size_t count, std::uint32_t color) override;
    void Box(float x0, float y0, float x1, float y1, std::uint32_t color) override;
    void Circle(float x, float y, float radius, std::uint32_t color) override;
    void Arc(float x, float y, float radius, double from, double to, std::uint32_t color) override;
    void Text(float x, float y, std::string_view utf8) override;
    double TextWidth(std::string_view utf8) override;
    double TextHeight(std::string_view utf8) override;

    double FontSize() const override { return fontSize_; }
    void SetFontSize(double points) override;
    std::uint32_t ForeColor() const override { return foreColor_; }
    void SetForeColor(std::uint32_t color) override { foreColor_ = color; }
    int LineWidth() const override { return lineWidth_; }
    void SetLineWidth(int width) override { lineWidth_ = width; }
    int LineStyle() const override { return lineStyle_; }
    void SetLineStyle(int style) override { lineStyle_ = style; }

private:
    void Check() const;
    static std::size_t CharCount(std::string_view utf8);

    double left_ = 0, top_ = 0, width_, height_;
    ScaleUnit unit_;
    double charWidth_ = 1, lineHeight_ = 2;
    bool failing_ = false;
    bool devicePixels_ = false;
    double unitAspect_ = 1;
    int paths_ = 0;
    double fontSize_ = 9;
    std::uint32_t foreColor_ = kBlack;
    int lineWidth_ = 1;
    int lineStyle_ = kSolid;
    std::vector<Primitive> drawn_;
};

}  // namespace qirel
