/*
 * Works out, without touching any widget, the captions, colours, visibility and twip positions of
 * the tick labels of the two Y axes and the X axis, plus the axis unit captions. ComputeTickLabels
 * turns the graph placement into twips, then for each axis formats every line's value with
 * AxisTickFormat and FormatTickValue and trims zeros the whole axis shares. It places each label
 * with PlacedExtent and lets LabelledLines hide labels that would collide. AxisCaptionFor builds
 * the captions that the input carries back out.
 */
#include "graph/tick_layout.h"

#include <vector>

#include "core/numfmt.h"
#include "graph/ticks.h"

namespace qirel {

// Quantity codes 0 to 4 each pick a caption. Any other code gives an empty caption and no bare
// unit, which ComputeTickLabels passes on as an unset widthUnit.
AxisCaption AxisCaptionFor(std::int32_t quantity, const UnitNameSet& units) {
    switch (quantity) {  // load, displacement, strength, elongation, time
        case 0: return {"Load [" + units.load + "]", units.load};
        case 1: return {"Displacement [" + units.length + "]", units.length};
        case 2: return {"Strength [" + units.stress + "]", units.stress};
        case 3: return {"Elong [\xEF\xBC\x85]", "\xEF\xBC\x85"};  // full-width percent sign
        case 4: return {"Time [" + units.time + "]", units.time};
        default: return {};
    }
}

std::optional<TickLabelLayout> ComputeTickLabels(std::int32_t yLines, std::int32_t xLines, const TickLabelInput& in,
                                                 const CaptionWidthFn& captionWidth) {
    // A count outside the drawable range returns nothing before any output is built, so the caller
    // changes no label.
    if (!IsDrawableLineCount(yLines) || !IsDrawableLineCount(xLines)) return std::nullopt;
    TickLabelLayout out;

    const GraphPlacement& g = in.graph;
    const bool pixels = g.unit == ScaleUnit::Pixels;
    // d is the graph's left edge plus 30 twips, and e is its top minus 50. w and h are the inner
    // size in twips: pixel scales are multiplied by twips per pixel (600 px at 15 gives 9000), and
    // any other unit is taken as twips already.
    const std::int64_t d = RoundHalfEven(g.left + 30);
    const std::int64_t e = RoundHalfEven(g.top - 50);
    const std::int64_t w = RoundHalfEven(g.scaleWidth * (pixels ? g.twipsPerPixelX : 1.0));
    const std::int64_t h = RoundHalfEven(g.scaleHeight * (pixels ? g.twipsPerPixelY : 1.0));

    std::vector<std::string> captions;
    std::vector<LabelExtent> extents;
    // Both Y axes use yLines divisions. Axis 0 fills out.y slots 0 to 19 and axis 1 fills slots 20
    // to 39.
    for (int axis = 0; axis < 2; ++axis) {
        const AxisSpan& r = in.y[static_cast<std::size_t>(axis)];
        const TickFormat fmt = AxisTickFormat(r.min, r.max, static_cast<std::int16_t>(yLines),
                                              in.yDecimals[static_cast<std::size_t>(axis)]);
        captions.clear();
        for (int j = 0; j <= yLines; ++j) captions.push_back(FormatTickValue(TickValue(r.min, r.max, j, yLines), fmt));
        TrimTrailingZeros(captions);
        extents.clear();
        for (int j = 0; j <= yLines; ++j) {
            // A label's top stands on its line.
            extents.push_back(PlacedExtent(static_cast<double>(e + h) - static_cast<double>(h * j) / yLines, 0,
                                           in.captionHeight));
        }
        // A gap of 0 lets Y labels touch but not overlap. With a captionHeight of 0 every extent
        // is a point, so distinct lines all stand apart.
        const std::vector<bool> labelled = LabelledLines(extents, 0);
        // Slots past the line count are only hidden. Their other fields stay unset, so those
        // labels keep what they had.
        for (int j = 0; j < 20; ++j) {
            LabelUpdate& l = out.y[static_cast<std::size_t>(20 * axis + j)];
            if (j > yLines) {
                l.visible = false;
                continue;
            }
            l.caption = captions[static_cast<std::size_t>(j)];
            l.visible = in.yShown[static_cast<std::size_t>(axis)] && labelled[static_cast<std::size_t>(j)];
            l.color = in.yColor[static_cast<std::size_t>(axis)];
            l.top = extents[static_cast<std::size_t>(j)].from;
            // Only the second axis gets a left, 100 twips past the graph's right edge. The first
            // axis's labels keep their left.
            if (axis == 1) l.left = static_cast<double>(d + w + 100);
        }
    }

    {
        const AxisSpan& r = in.x;
        const TickFormat fmt = AxisTickFormat(r.min, r.max, static_cast<std::int16_t>(xLines), in.xDecimals);
        captions.clear();
        for (int i = 0; i <= xLines; ++i) captions.push_back(FormatTickValue(TickValue(r.min, r.max, i, xLines), fmt));
        // Each label is centred under its grid line by the width of its
        // caption as first written; the trimming comes afterwards.
        auto measure = [&captionWidth](std::string_view c) { return captionWidth ? captionWidth(c) : 0.0; };
        std::vector<double> widths;
        for (const std::string& c : captions) widths.push_back(measure(c));
        TrimTrailingZeros(captions);
        // Each label then shows its trimmed caption from there.
        extents.clear();
        for (int i = 0; i <= xLines; ++i) {
            // The anchor is the graph's left plus the line's share of w. The label is centred on
            // its untrimmed width and then spans its trimmed width from there. For example, an
            // untrimmed "1.50" 300 twips wide at anchor 2000 starts at 1850, and the trimmed
            // "1.5", 225 wide, spans 1850 to 2075.
            const double left = PlacedExtent(static_cast<double>(w * i) / xLines + static_cast<double>(d - 30), 0.5,
                                             widths[static_cast<std::size_t>(i)])
                                    .from;
            extents.push_back({left, left + measure(captions[static_cast<std::size_t>(i)])});
        }
        // Without a width function the gap and every width are 0, so each X label is a point.
        const std::vector<bool> labelled = LabelledLines(extents, measure(" "));
        for (int i = 0; i < 20; ++i) {
            LabelUpdate& l = out.x[static_cast<std::size_t>(i)];
            if (i > xLines) {
                l.visible = false;
                continue;
            }
            l.caption = captions[static_cast<std::size_t>(i)];
            l.visible = labelled[static_cast<std::size_t>(i)];
            l.color = in.xColor;
            l.left = extents[static_cast<std::size_t>(i)].from;
            l.top = static_cast<double>(e + h + 200);
        }
    }

    // The unit captions and colours are copied every time. widthUnit is set only when the X
    // caption has a bare unit.
    out.xUnit = in.xCaption.caption;
    out.xUnitColor = in.xColor;
    out.widthUnit = in.xCaption.bareUnit;
    for (std::size_t i = 0; i < 2; ++i) {
        out.yUnit[i] = in.yCaption[i].caption;
        out.yUnitColor[i] = in.yColor[i];
    }
    return out;
}

}  // namespace qirel
