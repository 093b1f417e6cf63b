// The texts that belong to a sample on a page graph: its curve's label and
// the coordinates of its check points. They are gathered while the curves
// are drawn and printed after all of them, over the curves: each clear of
// the others and of the marks, inside the graph, in its sample's colour,
// and with a short line to the point it belongs to where it could not
// stand beside it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graph/drawing.h"
#include "graph/output_surface.h"

namespace qirel {

struct SharedEnds;

class SampleTexts {
public:
    // A text in the surface's current font that belongs to the point
    // (anchorX, anchorY), best with its top-left corner at (x, y); in
    // `color`. `mark`: the radius of the mark drawn at the point, which no
    // text covers (0: none).
    void Add(const DrawTarget& target, std::string text, double anchorX, double anchorY, double x, double y,
             std::uint32_t color, double mark = 0);
    // A curve's label, added as Add adds a text. Where it has no place clear
    // of the others it is cut short by "…" (its start and the end that tells
    // it from the other labels kept); where even the shortest has none, the
    // curve is named by `number` and a legend line ("12: label") in the
    // graph's corner says whose number it is.
    void AddLabel(const DrawTarget& target, std::string text, int number, double anchorX, double anchorY, double x,
                  double y, std::uint32_t color);
    // A box no text is put on (a mark on a curve; a label beside the graph
    // reaching into it).
    void KeepClearOf(const TextBox& box) { clear_.push_back(box); }
    // A text no text is put on and no line tying a text crosses (a label
    // beside the graph reaching into it).
    void KeepClearOfText(const TextBox& box) { clearTexts_.push_back(box); }
    bool Empty() const { return items_.empty(); }
    // The curves drawn, as lines through points in the surface's units: the
    // texts keep off them where the graph has room for that.
    void CurveFrom(double x, double y);
    void CurveTo(double x, double y);

    // Where each text stands, in the order they were added, inside `area`:
    // where it is best where that is inside the area and covers no text
    // placed before it, no mark, no box kept clear of, no line tying a text
    // and no curve; otherwise the nearest place to its point (the distance
    // from its point to its box) that covers none of them, or where the graph
    // has no such place, the nearest that covers no text, mark, box or line
    // (curves it may). A label with no such place takes its shorter forms in
    // turn (AddLabel); any other text stands where no line can tie it, the
    // nearest place clear of the others; a text that finds no place, or is
    // wider or higher than the area, is left out: no text stands on another. Whether a line ties it to
    // its point: where it stands further from the point than half a line
    // beyond where it is best; the line crosses no other text (it may pass
    // a mark: in a band of curves the marks of the others stand all round a
    // point).
    // The legend lines ("12: label") of the curves named by their numbers
    // follow. In `legendRoom` where one is given (beside the graph): from
    // its top left corner down, in columns side by side where one column
    // does not hold them, in the largest size (down to the least size, see
    // SetLeastSize) and the longest forms of the labels whose columns fit
    // its width. Otherwise from the area's top right corner down, as near
    // it as they find room, each cut short where it must be and left out
    // where even that finds none.
    struct Placed {
        std::string text;
        TextBox box;
        double fontSize = 0;
        std::uint32_t color = kBlack;
        bool leader = false;
        double anchorX = 0, anchorY = 0;
        // A curve's label named by its number: that number (0: any other text).
        int number = 0;
        // A line of the legend.
        bool legend = false;
    };
    std::vector<Placed> Place(const TextBox& area, const TextBox* legendRoom = nullptr) const;
    // The texts placed, printed with their lines; the font size and the text
    // colour are as before afterwards. Forgets them.
    void Print(const DrawTarget& target, const TextBox& area, const TextBox* legendRoom = nullptr);
    // The least font size the legend beside a graph is made smaller to (0:
    // the labels' own size).
    void SetLeastSize(double size) { leastSize_ = size; }

private:
    struct Item {
        std::string text;
        double anchorX = 0, anchorY = 0, x = 0, y = 0;
        std::uint32_t color = kBlack;
        double mark = 0;
        double fontSize = 0, width = 0, height = 0;
        // The number naming a label's curve where it has no room (0: not a
        // label).
        int number = 0;
    };
    // The width (height: true) of a text in a font size.
    using Measure = std::function<double(const std::string&, double, bool)>;
    std::vector<Placed> LegendLines(const std::vector<const Item*>& numbered, const SharedEnds& shared,
                                    const TextBox& room, const Measure& measure) const;
    double leastSize_ = 0;
    // The surface the texts were added on: the widths of the shorter forms
    // of the labels are measured on it.
    OutputSurface* surface_ = nullptr;
    std::vector<Item> items_;
    std::vector<TextBox> clear_, clearTexts_;
    // The cells (kCurveCell units square, counted from 0, 0) the curves pass
    // through, and the last point of the curve being added.
    std::vector<std::pair<long, long>> curveCells_;
    double lastX_ = 0, lastY_ = 0;
};

// The room the texts of a graph have inside its plot area: kLineClear
// inside its frame (the area's corners in any order).
TextBox PlotTextArea(const PlotArea& plot);

// The point of `box` nearest to (x, y), and the distance to it.
double DistanceToBox(double x, double y, const TextBox& box, double* nearestX = nullptr, double* nearestY = nullptr);

// Labels as their characters (UTF-8 sequences), and what a set of them has
// in common at its start and at its end: the part between tells each label
// from the others, and a label shortened with "…" keeps it.
inline constexpr const char* kEllipsis = "\xE2\x80\xA6";
std::vector<std::string> TextCharacters(std::string_view text);
// The characters [from, to) joined again.
std::string JoinedCharacters(const std::vector<std::string>& chars, std::size_t from, std::size_t to);
struct SharedEnds {
    std::size_t head = 0, tail = 0;  // in characters, each end no further than the shortest label
    bool alone = true;               // fewer than two labels
};
SharedEnds SharedLabelEnds(const std::vector<std::vector<std::string>>& labels);

}  // namespace qirel
