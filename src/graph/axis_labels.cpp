#include "graph/axis_labels.h"

#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "core/units.h"
#include "graph/graph_setup.h"

namespace qirel {

namespace {
TickLabelPanel* gPanel = nullptr;
TickLabelState gState;

UnitNameSet DisplayUnitNames() {
    UnitNameSet n;
    n.load = UnitNameAt(aLoadUnitName(), tSettings().Units.Load);
    n.length = UnitNameAt(aLengthUnitName(), tSettings().Units.Length);
    n.stress = GetStressUnitName(tSettings().Units.Stress, 0, StrengthPerLength() ? 1 : 0, tSettings().Language);
    n.time = UnitNameAt(aTimeUnitName(), tSettings().Units.Time);
    return n;
}

void Remember(const TickLabelLayout& l) {
    for (std::size_t i = 0; i < l.x.size(); ++i) {
        if (l.x[i].caption) gState.x[i] = *l.x[i].caption;
        gState.xVisible[i] = l.x[i].visible;
    }
    for (std::size_t i = 0; i < l.y.size(); ++i) {
        if (l.y[i].caption) gState.y[i] = *l.y[i].caption;
        gState.yVisible[i] = l.y[i].visible;
    }
    gState.xUnit = l.xUnit;
    gState.yUnit = l.yUnit;
}
}  // namespace

void AttachTickLabelPanel(TickLabelPanel* panel) { gPanel = panel; }
TickLabelPanel* AttachedTickLabelPanel() { return gPanel; }
const TickLabelState& TickLabels() { return gState; }

std::uint32_t GetCurveColor(std::int32_t slot, std::int32_t quantity) {
    if (quantity == kQuantityTime) return kBlack;
    if (quantity < 0 || quantity > 3 || slot < 0 || slot > 9) return 0;
    return static_cast<std::uint32_t>(tSettings().Colors.Curve[static_cast<std::size_t>(quantity * 10 + slot)]);
}

std::string GetAxisCaption(std::int32_t quantity, std::int16_t forX) {
    const AxisCaption c = AxisCaptionFor(quantity, DisplayUnitNames());
    if (forX == -1 && c.bareUnit && gPanel) gPanel->SetWidthUnit(*c.bareUnit);
    return c.caption;
}

void LayoutTickLabels(std::int32_t yLines, std::int32_t xLines) {
    const GraphSetup& g = CurrentGraph();
    TickLabelInput in;
    if (gPanel) in.graph = gPanel->Placement();
    if (const OutputSurface* screen = SurfaceObject(kScreenSurface)) {
        in.graph.scaleWidth = screen->ScaleWidth();
        in.graph.scaleHeight = screen->ScaleHeight();
        in.graph.unit = screen->Unit();
    }
    in.x = XSpan();
    in.xColor = GetCurveColor(0, g.XQuantity);
    const UnitNameSet units = DisplayUnitNames();
    in.xCaption = AxisCaptionFor(g.XQuantity, units);
    for (int a = 0; a < 2; ++a) {
        const auto i = static_cast<std::size_t>(a);
        in.y[i] = YSpan(a);
        in.yShown[i] = g.YAxisShown[i] == -1;
        in.yColor[i] = GetCurveColor(0, g.YQuantity[i]);
        in.yCaption[i] = AxisCaptionFor(g.YQuantity[i], units);
    }
    auto measure = [](std::string_view s) { return gPanel ? gPanel->CaptionWidth(s) : 0.0; };
    const auto layout = ComputeTickLabels(yLines, xLines, in, measure);
    if (!layout) return;
    Remember(*layout);
    if (gPanel) gPanel->Apply(*layout);
}

}  // namespace qirel
