/*
 * Builds the inputs for laying out the screen graph's tick labels from the current graph setup,
 * the settings' display units and the label panel, passes them to ComputeTickLabels, then stores
 * the result in the screen's state and applies it to the panel. DisplayUnitNames gathers the unit
 * names once, so every caption in one layout uses the same set. Remember copies a finished layout
 * into TickLabelState. GetCurveColor maps a slot and a quantity onto the settings' flat colour
 * table, and GetAxisCaption gives one caption on its own.
 */
#include "graph/axis_labels.h"

#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "core/units.h"
#include "graph/graph_screen.h"
#include "graph/graph_setup.h"

namespace qirel {

namespace {
UnitNameSet DisplayUnitNames() {
    UnitNameSet n;
    n.load = UnitNameAt(aLoadUnitName(), tSettings().Units.Load);
    n.length = UnitNameAt(aLengthUnitName(), tSettings().Units.Length);
    // The stress name is not a table lookup like the others: it takes the per-length choice as a
    // flag (1 when StrengthPerLength holds, else 0) and the language.
    n.stress = GetStressUnitName(tSettings().Units.Stress, 0, StrengthPerLength() ? 1 : 0, tSettings().Language);
    n.time = UnitNameAt(aTimeUnitName(), tSettings().Units.Time);
    return n;
}

// A caption is copied only where the layout carries one, so a label without a new caption keeps
// the text the state last held; visibility and both units are overwritten on every call.
void Remember(TickLabelState& state, const TickLabelLayout& l) {
    for (std::size_t i = 0; i < l.x.size(); ++i) {
        if (l.x[i].caption) state.x[i] = *l.x[i].caption;
        state.xVisible[i] = l.x[i].visible;
    }
    for (std::size_t i = 0; i < l.y.size(); ++i) {
        if (l.y[i].caption) state.y[i] = *l.y[i].caption;
        state.yVisible[i] = l.y[i].visible;
    }
    state.xUnit = l.xUnit;
    state.yUnit = l.yUnit;
}
}  // namespace

std::uint32_t GetCurveColor(std::int32_t slot, std::int32_t quantity) {
    if (quantity == kQuantityTime) return kBlack;
    // Time is checked first, so it gets black even though its number may lie outside 0..3. The
    // colours are stored ten slots per quantity, so quantity 2, slot 3 reads entry 23; anything
    // outside 0..3 or 0..9 gives 0 instead of an index into the table.
    if (quantity < 0 || quantity > 3 || slot < 0 || slot > 9) return 0;
    return static_cast<std::uint32_t>(tSettings().Colors.Curve[static_cast<std::size_t>(quantity * 10 + slot)]);
}

std::string GetAxisCaption(std::int32_t quantity, std::int16_t forX, TickLabelPanel* labels) {
    const AxisCaption c = AxisCaptionFor(quantity, DisplayUnitNames());
    // Only forX = -1, together with a quantity that has a bare unit and a panel that was passed
    // in, updates the width-unit label; any other forX just returns the caption.
    if (forX == -1 && c.bareUnit && labels) labels->SetWidthUnit(*c.bareUnit);
    return c.caption;
}

void LayoutTickLabels(GraphScreen& graph, std::int32_t yLines, std::int32_t xLines) {
    const GraphSetup& g = CurrentGraph();
    TickLabelPanel* panel = graph.labels;
    TickLabelInput in;
    // Without a panel, the placement and caption height keep TickLabelInput's defaults, and the
    // measure below gives every caption a width of 0.
    if (panel) {
        in.graph = panel->Placement();
        in.captionHeight = panel->CaptionHeight();
    }
    // The inner size and unit come from the surface and overwrite whatever Placement filled in for
    // them.
    if (const OutputSurface* screen = graph.surface) {
        in.graph.scaleWidth = screen->ScaleWidth();
        in.graph.scaleHeight = screen->ScaleHeight();
        in.graph.unit = screen->Unit();
    }
    in.x = XSpan();
    in.xColor = GetCurveColor(0, g.XQuantity);
    const UnitNameSet units = DisplayUnitNames();
    in.xCaption = AxisCaptionFor(g.XQuantity, units);
    // The decimals of a quantity (0 load … 4 time) are those its range shows with.
    const auto decimals = [&g](std::int32_t quantity) { return quantity >= 0 && quantity <= 4 ? GraphDecimals(g, quantity) : -1; };
    in.xDecimals = decimals(g.XQuantity);
    for (int a = 0; a < 2; ++a) {
        const auto i = static_cast<std::size_t>(a);
        in.y[i] = YSpan(a);
        // An axis counts as shown only when its YAxisShown entry is -1.
        in.yShown[i] = g.YAxisShown[i] == -1;
        in.yColor[i] = GetCurveColor(0, g.YQuantity[i]);
        in.yCaption[i] = AxisCaptionFor(g.YQuantity[i], units);
        in.yDecimals[i] = decimals(g.YQuantity[i]);
    }
    auto measure = [panel](std::string_view s) { return panel ? panel->CaptionWidth(s) : 0.0; };
    const auto layout = ComputeTickLabels(yLines, xLines, in, measure);
    // An empty result leaves both the stored label state and the panel as they were.
    if (!layout) return;
    Remember(graph.tickLabels, *layout);
    if (panel) panel->Apply(*layout);
}

}  // namespace qirel
