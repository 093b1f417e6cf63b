/*
 * Records each drawing call as a Primitive appended to drawn_, so tests can inspect what was drawn
 * instead of pixels. Each recorded shape is stamped with the current line width, style and font
 * size, and text also takes the fore colour. Every drawing, measuring and font-size call first
 * runs Check, which throws SurfaceError while the surface is set failing, so nothing is recorded
 * then. Polyline is split into Line segments that share a path number, and text sizes come from
 * character counts, per-point metrics and font size.
 */
#include "graph/recording_surface.h"

namespace qirel {

std::vector<RecordingSurface::Primitive> RecordingSurface::Drawn(Kind kind) const {
    std::vector<Primitive> out;
    for (const auto& p : drawn_) {
        if (p.kind == kind) out.push_back(p);
    }
    return out;
}

void RecordingSurface::Check() const {
    if (failing_) throw SurfaceError("surface failure");
}

std::size_t RecordingSurface::CharCount(std::string_view utf8) {
    std::size_t n = 0;
    // Counts UTF-8 code points: continuation bytes (10xxxxxx) are skipped, so the two-byte "é"
    // counts 1.
    for (char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

void RecordingSurface::Clear() {
    Check();
    // Earlier primitives go, but paths_ is kept (unlike Forget), so path numbers keep rising
    // across clears.
    drawn_.clear();
    Primitive p;
    p.kind = Kind::Clear;
    drawn_.push_back(p);
}

void RecordingSurface::Line(float x0, float y0, float x1, float y1, std::uint32_t color) {
    Check();
    drawn_.push_back(Primitive{Kind::Line, x0, y0, x1, y1, color, lineWidth_, lineStyle_, fontSize_, {}});
}

void RecordingSurface::Polyline(const float* xy, std::size_t count, std::uint32_t color) {
    Check();
    // The number rises even when count is below 2 and no segment is stored.
    ++paths_;
    // xy holds count x,y pairs; segment i joins point i-1 to point i, so 3 points give 2 Lines.
    for (std::size_t i = 1; i < count; ++i) {
        Primitive p{Kind::Line, xy[2 * i - 2], xy[2 * i - 1], xy[2 * i], xy[2 * i + 1], color, lineWidth_, lineStyle_,
                    fontSize_, {}};
        p.path = paths_;
        drawn_.push_back(p);
    }
}

void RecordingSurface::Box(float x0, float y0, float x1, float y1, std::uint32_t color) {
    Check();
    drawn_.push_back(Primitive{Kind::Box, x0, y0, x1, y1, color, lineWidth_, lineStyle_, fontSize_, {}});
}

void RecordingSurface::Circle(float x, float y, float radius, std::uint32_t color) {
    Check();
    drawn_.push_back(Primitive{Kind::Circle, x, y, radius, 0, color, lineWidth_, lineStyle_, fontSize_, {}});
}

void RecordingSurface::Arc(float x, float y, float radius, double from, double to, std::uint32_t color) {
    Check();
    drawn_.push_back(
        Primitive{Kind::Arc, x, y, radius, 0, color, lineWidth_, lineStyle_, fontSize_, {}, from, to});
}

void RecordingSurface::Text(float x, float y, std::string_view utf8) {
    Check();
    // The end point repeats the anchor.
    drawn_.push_back(Primitive{Kind::Text, x, y, x, y, foreColor_, lineWidth_, lineStyle_, fontSize_,
                               std::string(utf8)});
}

double RecordingSurface::TextWidth(std::string_view utf8) {
    Check();
    // With the default metrics, "abc" at font size 9 measures 3 × 1 × 9 = 27.
    return static_cast<double>(CharCount(utf8)) * charWidth_ * fontSize_;
}

double RecordingSurface::TextHeight(std::string_view) {
    Check();
    return lineHeight_ * fontSize_;
}

void RecordingSurface::SetFontSize(double points) {
    Check();
    fontSize_ = points;
}

}  // namespace qirel
