#include "graph/drawing.h"

#include <algorithm>
#include <string>

#include "core/numfmt.h"

namespace qirel {

double MatchFontSizeWith(double size, FontMeasurer* printer, FontMeasurer* picture, double previewZoom) {
    double printerSize = 0, pictureSize = 0;
    bool printerChanged = false, pictureChanged = false;
    try {
        if (!printer || !picture) throw SurfaceError("no printer");
        printerSize = printer->FontSize();
        printerChanged = true;
        printer->SetFontSize(static_cast<float>(size));
        const double target = printer->TextWidth("A");
        printer->SetFontSize(printerSize);
        printerChanged = false;

        pictureSize = picture->FontSize();
        pictureChanged = true;
        double prev = 0;
        int k = 0;
        for (; k < 50; ++k) {
            picture->SetFontSize(static_cast<float>(3 + 0.75 * k));
            const double w = picture->TextWidth("A");
            if (target > w) {
                prev = w;
                continue;
            }
            if (w - target > target - prev) --k;
            break;
        }
        picture->SetFontSize(pictureSize);
        return 3 + 0.75 * k;
    } catch (...) {
        // Put back what was changed before the failure, as far as that works.
        try {
            if (printerChanged) printer->SetFontSize(printerSize);
        } catch (...) {
        }
        try {
            if (pictureChanged) picture->SetFontSize(pictureSize);
        } catch (...) {
        }
        return size * 0.66 * previewZoom;
    }
}

double MeasureTextWidth(const DrawTarget& t, std::string_view text) {
    OutputSurface* s = t.Surface();
    return s ? s->TextWidth(text) : 0.0;
}

double MeasureTextHeight(const DrawTarget& t, std::string_view text) {
    OutputSurface* s = t.Surface();
    return s ? s->TextHeight(text) : 0.0;
}

void PrintInBox(const DrawTarget& t, std::int16_t alignment, double left, double right, double top, double bottom,
                std::string_view text) {
    OutputSurface* s = t.Surface();
    if (!s) return;
    const int a = alignment >= 0 && alignment <= 8 ? alignment : 0;
    const double w = s->TextWidth(text);
    const double h = s->TextHeight(text);
    double x = left, y = top;
    switch (a % 3) {
        case 1: x = left + (right - left - w) / 2; break;
        case 2: x = right - w; break;
        default: break;
    }
    switch (a / 3) {
        case 1: y = top + (bottom - top - h) / 2; break;
        case 2: y = bottom - h; break;
        default: break;
    }
    s->Text(static_cast<float>(x), static_cast<float>(y), text);
}

namespace {

void Anchored(OutputSurface& s, std::int16_t anchor, std::int32_t x, std::int32_t y, std::string_view text) {
    const double w = s.TextWidth(text);
    double px = x;
    if (anchor == 1) px = x - w;
    else if (anchor == 2) px = x - w / 2;
    s.Text(static_cast<float>(px), static_cast<float>(y), text);
}

std::int64_t CenteredX(OutputSurface& s, std::int32_t x0, std::int32_t x1, std::string_view text) {
    const std::int64_t span = static_cast<std::int64_t>(x1) - x0;
    const std::int64_t w = RoundHalfEven(s.TextWidth(text));
    return RoundHalfEven(static_cast<double>(span - w) / 2 + x0);
}

// Runs `draw` in the colour and leaves the text colour black.
template <class F>
void InColor(OutputSurface& s, std::uint32_t color, F draw) {
    s.SetForeColor(color);
    draw();
    s.SetForeColor(kBlack);
}

}  // namespace

void PrintAnchored(const DrawTarget& t, std::int16_t anchor, std::int32_t x, std::int32_t y, std::string_view text) {
    if (OutputSurface* s = t.Surface()) Anchored(*s, anchor, x, y, text);
}

void PrintAnchoredColor(const DrawTarget& t, std::int16_t anchor, std::int32_t x, std::int32_t y, std::string_view text,
                        std::uint32_t color) {
    if (OutputSurface* s = t.Surface()) InColor(*s, color, [&] { Anchored(*s, anchor, x, y, text); });
}

void PrintAt(const DrawTarget& t, std::int32_t x, std::int32_t y, std::string_view text) {
    if (OutputSurface* s = t.Surface()) s->Text(static_cast<float>(x), static_cast<float>(y), text);
}

void PrintAtColor(const DrawTarget& t, std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t color) {
    if (OutputSurface* s = t.Surface())
        InColor(*s, color, [&] { s->Text(static_cast<float>(x), static_cast<float>(y), text); });
}

void PrintCentered(const DrawTarget& t, std::int32_t x0, std::int32_t x1, std::int32_t y, std::string_view text) {
    if (OutputSurface* s = t.Surface())
        s->Text(static_cast<float>(CenteredX(*s, x0, x1, text)), static_cast<float>(y), text);
}

void PrintCenteredColor(const DrawTarget& t, std::int32_t x0, std::int32_t x1, std::int32_t y, std::string_view text,
                        std::uint32_t color) {
    if (OutputSurface* s = t.Surface()) {
        const auto x = CenteredX(*s, x0, x1, text);
        InColor(*s, color, [&] { s->Text(static_cast<float>(x), static_cast<float>(y), text); });
    }
}

namespace {

// The text less its last character (a whole UTF-8 sequence).
void DropLastCharacter(std::string& text) {
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((c & 0xC0) != 0x80) return;
    }
}

// The text placed by its anchor (`share` of its width left of `anchorX`),
// from `left`, its natural left end, and kept inside the box.
void PrintFitted(OutputSurface& s, double left, double anchorX, double share, std::int32_t y, std::string_view text,
                 const TextBox& box, std::optional<std::uint32_t> color) {
    const double w = s.TextWidth(text), h = s.TextHeight(text);
    auto print = [&](double x, double top, std::string_view shown) {
        if (color) InColor(s, *color, [&] { s.Text(static_cast<float>(x), static_cast<float>(top), shown); });
        else s.Text(static_cast<float>(x), static_cast<float>(top), shown);
    };
    if (left >= box.left && left + w <= box.right && y >= box.top && y + h <= box.bottom) {
        print(left, y, text);
        return;
    }
    const double roomW = box.right - box.left, roomH = box.bottom - box.top;
    const double size = s.FontSize();
    std::string shown(text);
    double sw = w, sh = h;
    if ((w > roomW || h > roomH) && size > 0) {
        // Letters do not narrow quite in step with the size: a few steps
        // down from the share the box leaves, to the least size at most.
        double scale = std::max(kLeastTextScale, std::min(w > roomW ? roomW / w : 1.0, h > roomH ? roomH / h : 1.0));
        for (int step = 0;; ++step) {
            s.SetFontSize(size * scale);
            sw = s.TextWidth(shown);
            sh = s.TextHeight(shown);
            if ((sw <= roomW && sh <= roomH) || scale <= kLeastTextScale || step == 8) break;
            scale = std::max(kLeastTextScale, scale * 0.95);
        }
        if (sw > roomW) {
            const std::string ellipsis = "\xE2\x80\xA6";
            while (!shown.empty() && s.TextWidth(shown + ellipsis) > roomW) DropLastCharacter(shown);
            shown += ellipsis;
            sw = s.TextWidth(shown);
        }
    }
    const double x = std::clamp(anchorX - share * sw, box.left, std::max(box.left, box.right - sw));
    const double top = std::clamp(y + (h - sh) / 2, box.top, std::max(box.top, box.bottom - sh));
    print(x, top, shown);
    if (s.FontSize() != size) s.SetFontSize(size);
}

}  // namespace

void PrintAnchoredInside(const DrawTarget& t, std::int16_t anchor, std::int32_t x, std::int32_t y, std::string_view text,
                         const TextBox& box, std::optional<std::uint32_t> color) {
    OutputSurface* s = t.Surface();
    if (!s) return;
    const double share = anchor == 1 ? 1.0 : anchor == 2 ? 0.5 : 0.0;
    PrintFitted(*s, x - share * s->TextWidth(text), x, share, y, text, box, color);
}

void PrintCenteredInside(const DrawTarget& t, std::int32_t x0, std::int32_t x1, std::int32_t y, std::string_view text, const TextBox& box,
                         std::optional<std::uint32_t> color) {
    OutputSurface* s = t.Surface();
    if (!s) return;
    PrintFitted(*s, static_cast<double>(CenteredX(*s, x0, x1, text)), (static_cast<double>(x0) + x1) / 2, 0.5, y,
                text, box, color);
}

void DrawLine(const DrawTarget& t, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint32_t color) {
    if (OutputSurface* s = t.Surface())
        s->Line(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1),
                color);
}

void DrawBox(const DrawTarget& target, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
             std::uint32_t color) {
    OutputSurface* s = target.Surface();
    if (!s) return;
    const float l = static_cast<float>(x0), t = static_cast<float>(y0);
    const float r = static_cast<float>(x1), b = static_cast<float>(y1);
    if (target.IsPrinter()) {
        s->Line(l, t, r, t, color);
        s->Line(r, t, r, b, color);
        s->Line(r, b, l, b, color);
        s->Line(l, b, l, t, color);
    } else {
        s->Box(l, t, r, b, color);
    }
}

void DrawCircle(const DrawTarget& t, double x, double y, double radius, std::uint32_t color) {
    if (OutputSurface* s = t.Surface())
        s->Circle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(radius), color);
}

void DrawArc(const DrawTarget& t, double x, double y, double radius, double from, double to, std::uint32_t color) {
    if (OutputSurface* s = t.Surface())
        s->Arc(static_cast<float>(x), static_cast<float>(y), static_cast<float>(radius), from, to, color);
}

}  // namespace qirel
