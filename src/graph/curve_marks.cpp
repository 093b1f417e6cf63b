/*
 * Draws the small symbols that tell default-coloured curves apart, and spaces them along a curve
 * by its length on the device. CurveMarkOf gives a slot its mark only while the curve keeps that
 * slot's default colour. DrawCurveMark draws one mark, stretched vertically by the surface's unit
 * aspect so that it looks square on the device. CurveMarker walks a curve point by point and
 * carries the distance still owed to the next mark across segments; a saved CurveMarkerState lets
 * a curve drawn in pieces keep even spacing.
 */
#include "graph/curve_marks.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/settings_defaults.h"

namespace qirel {

namespace {

// Slot by slot, in the order of the default colours (black, red, navy,
// green, magenta, orange, steel blue, maroon, turquoise, purple): every
// slot from the third on a mark of its own.
constexpr std::array<CurveMark, 10> kSlotMarks{
    CurveMark::None,    CurveMark::None,   CurveMark::Square,  CurveMark::Triangle,     CurveMark::Cross,
    CurveMark::Plus,    CurveMark::Circle, CurveMark::Diamond, CurveMark::DownTriangle, CurveMark::Star,
};

}  // namespace

CurveMark CurveMarkOf(int slot, std::uint32_t color) {
    // A slot outside the table has no mark, so no index past its ten entries is read.
    if (slot < 0 || slot >= static_cast<int>(kSlotMarks.size())) return CurveMark::None;
    const auto k = static_cast<std::size_t>(slot);
    // Any colour other than the exact default for the slot, even one close to it, gives a plain
    // line.
    if (static_cast<std::uint32_t>(kDefaultCurveColors[k]) != color) return CurveMark::None;
    return kSlotMarks[k];
}

// Weighted luma with weights 0.299, 0.587 and 0.114, rounded to the nearest integer; for example,
// pure red (255, 0, 0) gives 76.2, which becomes 76.
int GreyOf(std::uint32_t color) {
    return static_cast<int>(std::lround(0.299 * RedOf(color) + 0.587 * GreenOf(color) + 0.114 * BlueOf(color)));
}

void DrawCurveMark(OutputSurface& s, CurveMark mark, double x, double y, double half, std::uint32_t color) {
    // A surface reporting a non-positive aspect is treated as having square units; hy scales the
    // vertical half-size so the mark has the same device size across and down.
    const double a = s.UnitAspect() > 0 ? s.UnitAspect() : 1.0;
    const double hx = half, hy = half * a;
    const auto line = [&](double x0, double y0, double x1, double y1) {
        s.Line(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1), color);
    };
    switch (mark) {
        case CurveMark::None:
            break;
        case CurveMark::Square:
            s.Box(static_cast<float>(x - hx), static_cast<float>(y - hy), static_cast<float>(x + hx),
                  static_cast<float>(y + hy), color);
            break;
        case CurveMark::Triangle:
            line(x - hx, y + hy, x + hx, y + hy);
            line(x + hx, y + hy, x, y - hy);
            line(x, y - hy, x - hx, y + hy);
            break;
        case CurveMark::DownTriangle:
            line(x - hx, y - hy, x + hx, y - hy);
            line(x + hx, y - hy, x, y + hy);
            line(x, y + hy, x - hx, y - hy);
            break;
        case CurveMark::Cross:
            line(x - hx, y - hy, x + hx, y + hy);
            line(x - hx, y + hy, x + hx, y - hy);
            break;
        case CurveMark::Plus:
            line(x - hx, y, x + hx, y);
            line(x, y - hy, x, y + hy);
            break;
        case CurveMark::Circle:
            // The circle's radius is taken in x units, so the circle matches the width of the
            // other marks.
            s.Circle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(hx), color);
            break;
        case CurveMark::Diamond:
            line(x - hx, y, x, y - hy);
            line(x, y - hy, x + hx, y);
            line(x + hx, y, x, y + hy);
            line(x, y + hy, x - hx, y);
            break;
        case CurveMark::Star:
            line(x - hx, y - hy, x + hx, y + hy);
            line(x - hx, y + hy, x + hx, y - hy);
            line(x - hx, y, x + hx, y);
            line(x, y - hy, x, y + hy);
            break;
    }
}

CurveMarker::CurveMarker(OutputSurface& s, CurveMark mark, int slot, std::uint32_t color, double left, double top,
                         double right, double bottom, const CurveMarkerState* resume)
    : s_(s), mark_(mark), color_(color), left_(left), top_(top), right_(right), bottom_(bottom) {
    const double a = s.UnitAspect();
    // A non-finite aspect is also replaced by 1, so later divisions by aspect_ stay finite.
    aspect_ = a > 0 && std::isfinite(a) ? a : 1.0;
    const double width = std::fabs(right - left);
    // Twelve marks across the graph's width; a mark a seventieth of it wide.
    step_ = width / 12.0;
    // Example: a width of 8400 units gives a step of 700 and a half-size of 60, so each mark is
    // 120 units (a seventieth) wide.
    half_ = width / 140.0;
    // Each slot's first mark a different share of a step along.
    toNext_ = step_ * (0.25 + 0.07 * (slot % 10));
    if (resume) {
        started_ = resume->started;
        lastX_ = resume->lastX;
        lastY_ = resume->lastY;
        // A saved distance longer than this marker's step is cut to one step, so the next mark
        // always comes within a step; a negative saved value keeps the slot's first share.
        if (resume->toNext >= 0) toNext_ = std::min(resume->toNext, step_);
    }
}

void CurveMarker::To(double x, double y) {
    // With no mark, a zero step, or a non-finite point, nothing is drawn and the marker's position
    // does not move, so such a point does not break the spacing.
    if (mark_ == CurveMark::None || !(step_ > 0) || !std::isfinite(x) || !std::isfinite(y)) return;
    if (!started_) {
        started_ = true;
        lastX_ = x;
        lastY_ = y;
        return;
    }
    // dy is divided by the aspect so the length is measured in x units, the same units as step_.
    const double dx = x - lastX_, dy = (y - lastY_) / aspect_;
    double length = std::sqrt(dx * dx + dy * dy);
    // The new point becomes the last point before the length checks, so a zero-length or broken
    // piece still moves the marker on.
    const double fromX = lastX_, fromY = lastY_;
    lastX_ = x;
    lastY_ = y;
    if (!(length > 0) || !std::isfinite(length)) return;
    // A piece far longer than the graph (a wild point) adds no more than a
    // few marks' worth of length.
    if (length > 4 * step_ * 12) length = 4 * step_ * 12;
    double walked = 0;
    // Each mark uses up what toNext_ still owes, then a full step. Example: length 1000, toNext_
    // 300, step 700 gives marks at 300 and 1000, and then toNext_ becomes 700 - 0 = 700.
    while (length - walked >= toNext_) {
        walked += toNext_;
        // t is a share of the possibly capped length, so on a capped piece the marks spread across
        // the whole piece.
        const double t = walked / length;
        const double mx = fromX + (x - fromX) * t, my = fromY + (y - fromY) * t;
        // A mark outside the box is skipped but still counts, so the spacing of the next marks
        // does not change.
        if (mx >= std::min(left_, right_) && mx <= std::max(left_, right_) && my >= std::min(top_, bottom_) &&
            my <= std::max(top_, bottom_))
            DrawCurveMark(s_, mark_, mx, my, half_, color_);
        toNext_ = step_;
    }
    // The part of the piece past the last mark is subtracted, and the next piece goes on from
    // there.
    toNext_ -= length - walked;
}

}  // namespace qirel
