// The tick labels and axis captions around the screen graph, and the curve
// colours of the loaded-sample slots.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "graph/tick_layout.h"

namespace qirel {

// The labels around the screen graph, as the main window provides them.
class TickLabelPanel {
public:
    virtual ~TickLabelPanel() = default;
    // graMain's Left and Top in the labels' container (twips) and the screen's
    // twips per pixel; the inner size comes from the screen surface.
    virtual GraphPlacement Placement() const = 0;
    // Width of a caption in the main window's font, in twips.
    virtual double CaptionWidth(std::string_view text) const = 0;
    // Height of a tick label in that font, in twips.
    virtual double CaptionHeight() const = 0;
    // Sets what the layout gives on the labels.
    virtual void Apply(const TickLabelLayout& layout) = 0;
    // Sets the caption of the unit label beside the analysis-section boxes.
    virtual void SetWidthUnit(const std::string& text) = 0;
};


struct GraphScreen;

// Writes every tick label and axis caption of the screen graph for the
// current setup with the division counts in use, and keeps what they show in
// `screen.tickLabels`; counts outside 1..19 change nothing.
void LayoutTickLabels(GraphScreen& screen, std::int32_t yLines, std::int32_t xLines);

// The caption of an axis showing `quantity`; with forX = -1 the bare unit of
// the quantity also goes to the width-unit label of `labels` (when given).
std::string GetAxisCaption(std::int32_t quantity, std::int16_t forX, TickLabelPanel* labels = nullptr);

// The colour of loaded-sample slot 0..9 for a quantity: the settings' curve
// colour for 0..3, black for time, 0 for anything else (and for a slot
// outside 0..9).
std::uint32_t GetCurveColor(std::int32_t slot, std::int32_t quantity);

}  // namespace qirel
