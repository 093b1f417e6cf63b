/*
 * Puts text and simple shapes on a DrawTarget's surface. It prints text anchored, centred or
 * aligned in a box, optionally in a colour, and it measures text. It also fits text into a box by
 * shrinking the font, wrapping into a limited number of lines and, as a last step, cutting the
 * text with an ellipsis. Every public function first asks the target for its surface and does
 * nothing, or returns zero or an empty result, when there is none. Fitting works in two steps.
 * PlaceAnchored or PlaceCentered work out a TextPlace through Place, which changes the surface's
 * font size while it measures and sets the size back afterwards. PrintPlaced then applies the
 * placed size, prints each line and restores the size. MatchFontSizeWith is separate: it picks a
 * picture font size whose letter width matches a printer font's.
 */
#include "graph/drawing.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/codepage.h"
#include "core/fixed_text.h"
#include "core/numfmt.h"
#include "graph/ticks.h"

namespace qirel {

// The width of "A" at `size` on the printer is the target. Picture sizes 3, 3.75, … are tried
// until one is at least that wide, stepping back one size when the previous width was nearer.
// Example: target 100, widths 96 at 9 and 106 at 9.75 give 6 > 4, so the result is 9.
double MatchFontSizeWith(double size, FontMeasurer* printer, FontMeasurer* picture, double previewZoom) {
    double printerSize = 0, pictureSize = 0;
    bool printerChanged = false, pictureChanged = false;
    try {
        // A missing measurer ends up in the fallback below, just as a surface failure does.
        if (!printer || !picture) throw SurfaceError("no printer");
        printerSize = printer->FontSize();
        printerChanged = true;
        // printerChanged is set before the size change, so a failure while setting or measuring
        // still restores the original size.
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
            // At k = 0 the previous width counts as 0, so a first size more than twice the target
            // width gives k = -1, a size of 2.25. If no size reaches the target, k ends at 50, a
            // size of 40.5.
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
        // Without measuring, the size is scaled by a fixed 0.66 and the preview zoom; for example,
        // size 10 at zoom 1.5 gives 9.9.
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
    // Alignment 0..8 is read as a 3 × 3 grid: a % 3 picks left, centre or right and a / 3 picks
    // top, middle or bottom, so 5 is right-middle. Values outside 0..8 become top-left.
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

// Anchor 1 puts the text's right end at x, anchor 2 its centre, and anything else its left end.
void Anchored(OutputSurface& s, std::int16_t anchor, std::int32_t x, std::int32_t y, std::string_view text) {
    const double w = s.TextWidth(text);
    double px = x;
    if (anchor == 1) px = x - w;
    else if (anchor == 2) px = x - w / 2;
    s.Text(static_cast<float>(px), static_cast<float>(y), text);
}

// The width is rounded first, then the left edge, half to even. Example: x0 100, x1 300 and width
// 51 give (200 - 51) / 2 + 100 = 174.5, which rounds to 174.
std::int64_t CenteredX(OutputSurface& s, std::int32_t x0, std::int32_t x1, std::string_view text) {
    const std::int64_t span = static_cast<std::int64_t>(x1) - x0;
    const std::int64_t w = RoundHalfEven(s.TextWidth(text));
    return RoundHalfEven(static_cast<double>(span - w) / 2 + x0);
}

// Runs `draw` in the colour and leaves the text colour black.
template <class F>
void InColor(OutputSurface& s, std::uint32_t color, F draw) {
    // The colour is reset to black afterwards, not to the colour it had before.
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

// Overlaps must exceed the slack both across and down, so boxes that only touch, or overlap by the
// slack or less, do not count.
bool BoxesOverlap(const TextBox& a, const TextBox& b, double slack) {
    const double across = std::min(a.right, b.right) - std::max(a.left, b.left);
    const double down = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return across > slack && down > slack;
}

bool ClearOf(const TextBox& box, std::span<const TextBox> others) {
    // With no other boxes, any box is clear.
    return std::none_of(others.begin(), others.end(), [&](const TextBox& o) { return BoxesOverlap(box, o); });
}

namespace {

// The text less its last character (a whole UTF-8 sequence).
void DropLastCharacter(std::string& text) {
    // Continuation bytes (10xxxxxx) are removed until a byte that starts a character has gone too,
    // so a two-byte letter loses both bytes and no half character is left.
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((c & 0xC0) != 0x80) return;
    }
}

// Whether a line may end after `prev` where `next` follows inside a word:
// after a hyphen that no digit follows ("2024-000123" stays whole), a slash
// or an underscore, and between two letters of a script that writes no
// blanks between its syllables (any letter beyond ASCII).
bool BreaksInsideAWord(std::string_view prev, std::string_view next) {
    if (prev.empty() || next.empty() || next == " ") return false;
    const char last = prev.back();
    // A hyphen followed by a digit keeps the two together, so numbered codes are not split at
    // their hyphens.
    if (prev.size() == 1 && last == '-' && next[0] >= '0' && next[0] <= '9') return false;
    if (prev.size() == 1 && (last == '-' || last == '/' || last == '_')) return true;
    // Only the first bytes are tested: both must be non-ASCII, which covers any multi-byte letter.
    return static_cast<unsigned char>(prev[0]) >= 0x80 && static_cast<unsigned char>(next[0]) >= 0x80;
}

// The pieces a text may be broken between: its words (each with the blanks
// before it); a text without a blank between words in its parts (after its
// hyphens, slashes and underscores, and between the letters of a script
// without blanks).
std::vector<std::string> BreakPieces(std::string_view text) {
    std::vector<std::string> pieces;
    // Whether the text has words is decided on the trimmed text, so leading or trailing blanks
    // alone do not make it break at blanks.
    const bool words = TrimBlanksView(text).find(' ') != std::string_view::npos;
    std::string piece;
    std::string_view prev;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8CharLength(text, i);
        const std::string_view letter = text.substr(i, length);
        i += length;
        // In word mode a split comes at the first blank after a non-blank, so blanks go with the
        // word after them: "ab  cd" gives "ab" and "  cd".
        const bool split = words ? letter == " " && !piece.empty() && piece.back() != ' '
                                 : !piece.empty() && BreaksInsideAWord(prev, letter);
        if (split) {
            pieces.push_back(piece);
            piece.clear();
        }
        piece += letter;
        prev = letter;
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

// A word wider than `width` in pieces no wider than that where it can be:
// where BreaksInsideAWord lets it break, and where a part is still wider,
// between its letters. The first piece keeps the blanks before the word;
// the others join it without a blank.
void BreakWord(OutputSurface& s, const std::string& word, double width, std::vector<std::string>& out) {
    // Widths are measured without the leading blanks, which are dropped at the start of a line
    // anyway.
    if (s.TextWidth(TrimBlanksView(word)) <= width) {
        out.push_back(word);
        return;
    }
    std::vector<std::string> parts{std::string()};
    std::string_view prev;
    for (std::size_t i = 0; i < word.size();) {
        const std::size_t length = Utf8CharLength(word, i);
        const std::string_view letter = std::string_view(word).substr(i, length);
        // A new part starts only once the current part has something besides blanks, so the word's
        // leading blanks stay with its first letters.
        if (!TrimBlanksView(parts.back()).empty() && BreaksInsideAWord(prev, letter)) parts.emplace_back();
        parts.back() += letter;
        prev = letter;
        i += length;
    }
    for (const std::string& part : parts) {
        if (s.TextWidth(TrimBlanksView(part)) <= width) {
            out.push_back(part);
            continue;
        }
        // Letter by letter, the blanks before the word staying with its first.
        std::size_t i = 0;
        std::string first;
        while (i < part.size() && part[i] == ' ') first += part[i++];
        for (bool lead = true; i < part.size(); lead = false) {
            const std::size_t length = Utf8CharLength(part, i);
            out.push_back((lead ? first : std::string()) + part.substr(i, length));
            i += length;
        }
    }
}

// BreakPieces, with every word wider than `width` broken (BreakWord).
std::vector<std::string> BreakPiecesWithin(OutputSurface& s, std::string_view text, double width) {
    std::vector<std::string> pieces;
    for (const std::string& piece : BreakPieces(text)) BreakWord(s, piece, width, pieces);
    return pieces;
}

// The pieces filled into lines no wider than `limit` (a piece wider than
// that on a line of its own).
std::vector<std::string> FillLines(OutputSurface& s, const std::vector<std::string>& pieces, double limit) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& piece : pieces) {
        if (line.empty()) {
            // The first piece of a line is trimmed, so no line starts with blanks.
            line = TrimBlanksView(piece);
            continue;
        }
        std::string longer = line + piece;
        // A piece is added to the line only if the trimmed result fits; otherwise the line is
        // closed and the piece starts the next one.
        if (s.TextWidth(TrimBlanksView(longer)) <= limit) {
            line = std::move(longer);
        } else {
            lines.emplace_back(TrimBlanksView(line));
            line = TrimBlanksView(piece);
        }
    }
    if (!TrimBlanksView(line).empty()) lines.emplace_back(TrimBlanksView(line));
    return lines;
}

// The pieces in `count` lines at most, as even in width as they allow: the
// narrowest limit at which they fill no more lines.
std::vector<std::string> WrapPieces(OutputSurface& s, const std::vector<std::string>& pieces, std::string_view text,
                                    int count) {
    // For one line, or for a single piece, the whole text stays as one line.
    if (count <= 1 || pieces.size() <= 1) return {std::string(text)};
    // The whole text's width (one line) always fits in count lines; no limit below the widest
    // piece can fill fewer lines, so the search runs between the two.
    double low = 0, high = s.TextWidth(text);
    for (const std::string& piece : pieces) low = std::max(low, s.TextWidth(TrimBlanksView(piece)));
    // If the widest piece already fills no more than count lines, no narrower limit needs to be
    // tried.
    if (FillLines(s, pieces, low).size() <= static_cast<std::size_t>(count)) high = low;
    // A bisection of up to 30 rounds, until the gap is within 1e-4 of high; high always stays a
    // limit that gives at most count lines.
    for (int i = 0; i < 30 && high - low > 1e-4 * high; ++i) {
        const double middle = (low + high) / 2;
        (FillLines(s, pieces, middle).size() <= static_cast<std::size_t>(count) ? high : low) = middle;
    }
    return FillLines(s, pieces, high);
}

// The lines' widths and line height at font size `size` (set on the
// surface); returns the widest.
double MeasureLines(OutputSurface& s, double size, const std::vector<std::string>& lines, std::vector<double>& widths,
                    double& lineHeight) {
    // The surface is left at this size; callers set it back.
    s.SetFontSize(size);
    widths.clear();
    double widest = 0;
    for (const std::string& line : lines) {
        widths.push_back(s.TextWidth(line));
        widest = std::max(widest, widths.back());
    }
    // The line height comes from the first line, or from empty text when there are no lines.
    lineHeight = s.TextHeight(lines.empty() ? std::string_view() : std::string_view(lines[0]));
    return widest;
}

// The largest size from `size` down to `least` at which the lines fit a
// room `roomW` × `roomH` (letters do not narrow quite in step with the
// size: in steps from the share the room leaves); false, with the lines
// measured at `least`, where none does. The surface is left at the size
// found.
bool ShrinkToFit(OutputSurface& s, double size, double least, const std::vector<std::string>& lines, double roomW,
                 double roomH, double& shown, std::vector<double>& widths, double& lineHeight) {
    const double n = static_cast<double>(lines.size());
    double widest = MeasureLines(s, size, lines, widths, lineHeight);
    auto fits = [&] { return widest <= roomW && lineHeight * n <= roomH; };
    shown = size;
    if (fits()) return true;
    const double leastScale = least / size;
    // The first guess is the smaller of the width and height ratios, never below least / size.
    // Example: widest 200 in a room 150 wide with the height fitting gives 0.75.
    double scale = std::max(leastScale, std::min(widest > roomW ? roomW / widest : 1.0,
                                                 lineHeight * n > roomH ? roomH / (lineHeight * n) : 1.0));
    double tooLarge = 1.0;
    // After the first guess, the scale drops 5% per try until the lines fit or the least scale is
    // reached. tooLarge keeps the last scale that failed, for the refinement.
    for (int step = 0; step < 60; ++step) {
        shown = size * scale;
        widest = MeasureLines(s, shown, lines, widths, lineHeight);
        if (fits()) {
            // Then as large as fits between this size and the one too large.
            double fitting = scale;
            // Up to four halvings between the fitting scale and the failing one, stopping once
            // they are within 0.005 of each other.
            for (int half = 0; half < 4 && tooLarge - fitting > 0.005; ++half) {
                const double middle = (fitting + tooLarge) / 2;
                widest = MeasureLines(s, size * middle, lines, widths, lineHeight);
                (fits() ? fitting : tooLarge) = middle;
            }
            shown = size * fitting;
            // The last halving may have measured a failing size, so the widths and height are
            // measured again at the size chosen.
            widest = MeasureLines(s, shown, lines, widths, lineHeight);
            return true;
        }
        if (scale <= leastScale) break;
        tooLarge = scale;
        scale = std::max(leastScale, scale * 0.95);
    }
    // Nothing fitted: the lines are measured at the least size, and the result says whether even
    // that fits.
    if (shown != least) {
        shown = least;
        widest = MeasureLines(s, shown, lines, widths, lineHeight);
    }
    return fits();
}

// The text placed by its anchor (`share` of its width left of `anchorX`),
// from `naturalLeft` where it fits as it is, and kept inside the box.
TextPlace Place(OutputSurface& s, std::optional<double> naturalLeft, double anchorX, double share, double y,
                 std::string_view text, const TextFit& fit) {
    const TextBox& box = fit.box;
    const double w = s.TextWidth(text), h = s.TextHeight(text);
    const double size = s.FontSize();
    // A given natural left wins over the anchored one, so text that fits prints exactly where the
    // plain printing functions would put it.
    const double left = naturalLeft.value_or(anchorX - share * w);
    TextPlace p;
    p.fontSize = size;
    p.lineHeight = h;
    // Text that fits in one line at the current size is placed as it is, without changing the font
    // size.
    if (left >= box.left && left + w <= box.right && y >= box.top && y + h <= box.bottom) {
        p.lines = {std::string(text)};
        p.left = {left};
        p.top = y;
        p.box = {left, y, left + w, y + h};
        return p;
    }
    const double roomW = box.Width(), roomH = box.Height();
    std::vector<std::string> lines{std::string(text)};
    std::vector<double> widths{w};
    double lineHeight = h, shown = size;
    bool fits = w <= roomW && h <= roomH;
    if (!fits && size > 0) {
        // The least size is fit.leastSize when it is positive, otherwise size × kLeastTextScale,
        // and never more than the size itself.
        const double least = std::min(size, fit.leastSize > 0 ? fit.leastSize : size * kLeastTextScale);
        // Of one line and the wrappings into more (between words, and
        // inside a word wider than the room), the one that fits in the
        // largest size; of those in the same size, the one of fewest lines.
        double best = 0;
        auto consider = [&](std::vector<std::string> candidate) {
            double candidateSize = size, candidateHeight = h;
            std::vector<double> candidateWidths;
            if (!ShrinkToFit(s, size, least, candidate, roomW, roomH, candidateSize, candidateWidths, candidateHeight))
                return;
            // A later candidate replaces the kept one only at a strictly larger size. Line counts
            // are tried in rising order, so at equal size the one with fewer lines stays.
            if (fits && candidateSize <= best + 1e-9) return;
            fits = true;
            best = candidateSize;
            lines = std::move(candidate);
            widths = std::move(candidateWidths);
            lineHeight = candidateHeight;
            shown = candidateSize;
        };
        consider(lines);
        if (fit.maxLines > 1) {
            s.SetFontSize(size);
            const std::vector<std::string> words = BreakPieces(text);
            // Pieces are broken against the room's width at the full size, before any shrinking.
            const std::vector<std::string> broken = BreakPiecesWithin(s, text, roomW);
            // The search stops as soon as some candidate fits at the full size, since no larger
            // size is tried.
            for (int count = 2; count <= fit.maxLines && !(fits && best >= size); ++count) {
                for (const auto* pieces : {&words, &broken}) {
                    // An equal count means BreakWord split no word, so the broken pieces are the
                    // same as the words and are skipped.
                    if (pieces == &broken && broken.size() == words.size()) continue;
                    s.SetFontSize(size);
                    std::vector<std::string> wrapped = WrapPieces(s, *pieces, text, count);
                    // Only wrappings with exactly `count` lines are tried here; any with fewer
                    // lines belong to an earlier count.
                    if (static_cast<int>(wrapped.size()) == count) consider(std::move(wrapped));
                }
            }
        }
        // When nothing fits, the text goes on one line at the least size, cut with an ellipsis
        // only when mayCut is set and it is still too wide.
        if (!fits) {
            lines = {std::string(text)};
            MeasureLines(s, least, lines, widths, lineHeight);
            shown = least;
            if (widths[0] > roomW && fit.mayCut) {
                const std::string ellipsis = "\xE2\x80\xA6";
                std::string cut(text);
                while (!cut.empty() && s.TextWidth(cut + ellipsis) > roomW) DropLastCharacter(cut);
                lines[0] = cut + ellipsis;
                widths[0] = s.TextWidth(lines[0]);
            }
        } else {
            MeasureLines(s, shown, lines, widths, lineHeight);
        }
        // The surface goes back to its original size; the size found travels in the result's
        // fontSize.
        s.SetFontSize(size);
    }
    const double blockHeight = lineHeight * static_cast<double>(lines.size());
    // The block of lines is centred on the middle of the single line at y and kept between the
    // box's top and bottom.
    p.top = PlacedExtent(y + h / 2, 0.5, blockHeight, box.top, box.bottom).from;
    p.lines = std::move(lines);
    p.lineHeight = lineHeight;
    p.fontSize = shown;
    p.fits = fits;
    // The box starts inverted (left at the largest value, right at the lowest) so that the min and
    // max over the lines give its real extent.
    p.box = {std::numeric_limits<double>::max(), p.top, std::numeric_limits<double>::lowest(), p.top + blockHeight};
    for (double width : widths) {
        // Each line is anchored on its own, so wrapped lines are centred or right-aligned one by
        // one.
        const LabelExtent across = PlacedExtent(anchorX, share, width, box.left, box.right);
        p.left.push_back(across.from);
        p.box.left = std::min(p.box.left, across.from);
        p.box.right = std::max(p.box.right, across.to);
    }
    return p;
}

// The share matches Anchored: 1 for the right end, 0.5 for the centre, 0 for the left.
double AnchorShare(std::int16_t anchor) { return anchor == 1 ? 1.0 : anchor == 2 ? 0.5 : 0.0; }

}  // namespace

std::vector<std::string> WrapToWidth(const DrawTarget& t, std::string_view text, double width) {
    OutputSurface* s = t.Surface();
    if (!s) return {};
    // Lines no wider than `width` where the breaks allow it, with no limit on their number and no
    // font change.
    return FillLines(*s, BreakPiecesWithin(*s, text, width), width);
}

std::vector<std::string> KeepLines(const DrawTarget& t, std::vector<std::string> lines, std::size_t count,
                                   double width) {
    // Beyond `count` lines, the last line kept is cut so that, with the ellipsis added, it fits
    // `width`; its trailing blanks go before the ellipsis is added. A count of 0 returns no lines.
    if (lines.size() <= count) return lines;
    lines.resize(count);
    OutputSurface* s = t.Surface();
    if (!s || lines.empty()) return lines;
    const std::string ellipsis = "\xE2\x80\xA6";
    std::string& last = lines.back();
    while (!last.empty() && s->TextWidth(last + ellipsis) > width) DropLastCharacter(last);
    last = std::string(TrimBlanksView(last)) + ellipsis;
    return lines;
}

TextPlace PlaceAnchored(const DrawTarget& t, std::int16_t anchor, double x, double y, std::string_view text,
                         const TextFit& fit) {
    OutputSurface* s = t.Surface();
    if (!s) return {};
    return Place(*s, std::nullopt, x, AnchorShare(anchor), y, text, fit);
}

TextPlace PlaceCentered(const DrawTarget& t, std::int32_t x0, std::int32_t x1, double y, std::string_view text,
                         const TextFit& fit) {
    OutputSurface* s = t.Surface();
    if (!s) return {};
    // The natural left is the integer CenteredX, so text that fits prints just as PrintCentered
    // would; the midpoint with share 0.5 is used only when the text has to be refitted.
    return Place(*s, static_cast<double>(CenteredX(*s, x0, x1, text)), (static_cast<double>(x0) + x1) / 2, 0.5, y,
                 text, fit);
}

void PrintPlaced(const DrawTarget& t, const TextPlace& placed, std::optional<std::uint32_t> color) {
    OutputSurface* s = t.Surface();
    if (!s || placed.lines.empty()) return;
    const double size = s->FontSize();
    // The size is changed only when the placed size differs from the surface's, and it is set back
    // after printing.
    const bool resized = placed.fontSize > 0 && placed.fontSize != size;
    if (resized) s->SetFontSize(placed.fontSize);
    auto print = [&] {
        for (std::size_t i = 0; i < placed.lines.size(); ++i)
            s->Text(static_cast<float>(placed.left[i]),
                    static_cast<float>(placed.top + placed.lineHeight * static_cast<double>(i)), placed.lines[i]);
    };
    if (color) InColor(*s, *color, print);
    else print();
    if (resized) s->SetFontSize(size);
}

void PrintAnchoredInside(const DrawTarget& t, std::int16_t anchor, std::int32_t x, std::int32_t y, std::string_view text,
                         const TextFit& fit, std::optional<std::uint32_t> color) {
    PrintPlaced(t, PlaceAnchored(t, anchor, x, y, text, fit), color);
}

void PrintCenteredInside(const DrawTarget& t, std::int32_t x0, std::int32_t x1, std::int32_t y, std::string_view text,
                         const TextFit& fit, std::optional<std::uint32_t> color) {
    PrintPlaced(t, PlaceCentered(t, x0, x1, y, text, fit), color);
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
    // A printer gets the box as four separate lines; any other surface uses its own Box.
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
