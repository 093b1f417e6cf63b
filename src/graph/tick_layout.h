// Captions, colours, visibility and places of the tick labels and axis
// captions around the screen graph, worked out without any window: the
// labels themselves belong to the main window, which applies the result.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "graph/mapping.h"
#include "graph/output_surface.h"
#include "graph/tick_labels.h"

namespace qirel {

inline constexpr double kTwipsPerPixel = 15;

// Where the screen graph sits in the container it shares with its labels.
struct GraphPlacement {
    double left = 0;         // graMain.Left, twips
    double top = 0;          // graMain.Top, twips
    double scaleWidth = 0;   // inner width in graMain's scale units
    double scaleHeight = 0;  // inner height in graMain's scale units
    ScaleUnit unit = ScaleUnit::Pixels;
    double twipsPerPixelX = kTwipsPerPixel;
    double twipsPerPixelY = kTwipsPerPixel;
};

// What one layout sets on one label; a field left empty stays as it is.
struct LabelUpdate {
    bool visible = false;
    std::optional<std::string> caption;
    std::optional<std::uint32_t> color;
    std::optional<double> left;  // twips
    std::optional<double> top;   // twips
};

struct TickLabelLayout {
    std::array<LabelUpdate, kXTickLabels> x;
    std::array<LabelUpdate, kYTickLabels> y;
    std::string xUnit;                      // lblXunit
    std::uint32_t xUnitColor = kBlack;
    std::array<std::string, 2> yUnit;       // lblYunit(0..1)
    std::array<std::uint32_t, 2> yUnitColor{};
    std::optional<std::string> widthUnit;   // lblWidthUnit, when it changes
};

// The caption of an axis and the bare unit of its quantity.
struct AxisCaption {
    std::string caption;                 // "Load [kgf]"; empty for an unknown quantity
    std::optional<std::string> bareUnit;  // "kgf"; none for an unknown quantity
};

// Display unit names: force, length, stress (short form, per width for tear
// and peel) and time.
struct UnitNameSet {
    std::string load, length, stress, time;
};

// "Load [u]", "Displacement [u]", "Strength [u]", "Elong [％]", "Time [u]".
AxisCaption AxisCaptionFor(std::int32_t quantity, const UnitNameSet& units);

// Everything the layout reads of the current setup.
struct TickLabelInput {
    GraphPlacement graph;
    AxisSpan x;
    std::uint32_t xColor = kBlack;
    std::array<AxisSpan, 2> y;
    std::array<bool, 2> yShown{};
    std::array<std::uint32_t, 2> yColor{};
    AxisCaption xCaption;
    std::array<AxisCaption, 2> yCaption;
    // The decimals the graph setup shows each axis's range with (-1: none):
    // the tick texts show no more than AxisTickFormat gives them.
    int xDecimals = -1;
    std::array<int, 2> yDecimals{-1, -1};
    // Height of a label in the main window's font, twips; 0 (not measured):
    // every Y label is shown, however close they stand.
    double captionHeight = 0;
};

// Width of a caption in the main window's font, in twips.
using CaptionWidthFn = std::function<double(std::string_view)>;

// The layout for yLines and xLines divisions; none when a count lies outside
// 1..19 (there are no labels for it), in which case nothing changes. Every
// label of a line gets its caption and place; where labels would touch (the
// X labels closer than the width of a space, by `captionWidth`; the Y labels
// overlapping, by `in.captionHeight`), only those LabelledLines picks are
// visible.
std::optional<TickLabelLayout> ComputeTickLabels(std::int32_t yLines, std::int32_t xLines, const TickLabelInput& in,
                                                 const CaptionWidthFn& captionWidth);

}  // namespace qirel
