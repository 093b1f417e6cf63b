/*
 * Keeps the editor's two fields and the current graph setup's axis ranges in step, driven by mouse
 * releases on tick labels and the graph panel, field commits, Enter and Esc. Open fills both
 * fields from the stored range and keeps their texts in opened_, so an unreadable or refused entry
 * can be put back. FieldCommitted marks the pair changed, and Apply reads both fields, orders
 * them, stores them and redraws. A release that closes or reopens the editor applies a pending
 * change first.
 */
#include "graph/range_editor.h"

#include <algorithm>
#include <cmath>

#include "core/numfmt.h"
#include "core/settings_record.h"
#include "core/support_func.h"
#include "graph/graph_setup.h"
#include "graph/grid.h"
#include "graph/stored_curves.h"

namespace qirel {

void AxisRangeEditor::Open(std::int32_t quantity, bool xAxis, const TickLabelClick& label, double left, double top) {
    quantity_ = static_cast<std::int16_t>(quantity);
    const GraphSetup& g = CurrentGraph();
    // A negative entry means no stored range: both fields then show zero.
    const int entry = AxisRangeEntry(quantity, xAxis);
    double max = 0, min = 0;
    int decimals = 0;
    if (entry >= 0) {
        min = g.AxisRange[static_cast<std::size_t>(2 * entry)];
        max = g.AxisRange[static_cast<std::size_t>(2 * entry + 1)];
        decimals = quantity;
    }
    // Same order as the fields: index 0 holds the maximum, index 1 the minimum.
    opened_ = {FormatNumber(max, GraphDecimalsFormat(g, decimals)), FormatNumber(min, GraphDecimalsFormat(g, decimals))};
    view_.SetFieldText(0, opened_[0]);
    view_.SetFieldText(1, opened_[1]);
    view_.ShowEditor(label.axisCaption, label.color, left, top);
}

void AxisRangeEditor::XLabelReleased(int button, const TickLabelClick& label) {
    // The pending pair is stored before the editor closes or reopens on this label, so the new
    // fields show the updated range.
    if (button == 1 || button == 2) ApplyPending();
    changed_ = false;
    if (button == 1) {
        view_.HideEditor();
        return;
    }
    if (button != 2) return;
    Open(CurrentGraph().XQuantity, true, label, label.left + label.width + 60, label.top - 60);
}

void AxisRangeEditor::YLabelReleased(int index, int button, const TickLabelClick& label) {
    if (button == 1 || (button == 2 && index >= 0 && index < 40)) ApplyPending();
    changed_ = false;
    if (button == 1) {
        view_.HideEditor();
        return;
    }
    if (button != 2 || index < 0 || index >= 40) return;
    // Twenty labels per axis: for example, index 25 gives axis 1, the second Y axis.
    const int axis = index / 20;
    Open(CurrentGraph().YQuantity[static_cast<std::size_t>(axis)], false, label, label.left + label.width,
         label.top + label.height);
}

void AxisRangeEditor::PanelReleased(int button) {
    if (button != 1) return;
    ApplyPending();
    view_.HideEditor();
}

void AxisRangeEditor::FieldCommitted(int field) {
    // A field the operator did not edit keeps the text of the range in force.
    const BoxEntry typed = view_.FieldEntry(field);
    if (!typed.edited) return;
    const auto v = KeptLeadingNumber(typed.text);
    if (!v) {
        // Text with no leading number gets back the opening text, and changed_ stays as it was.
        view_.SetFieldText(field, opened_[static_cast<std::size_t>(field)]);
        return;
    }
    const int d = quantity_ >= 1 && quantity_ <= 4 ? quantity_ : 0;
    view_.ReformatField(field, FormatNumber(*v, GraphDecimalsFormat(CurrentGraph(), d)));
    changed_ = true;
}

void AxisRangeEditor::EnterPressed(int field) {
    if (!changed_) return;
    // On a refusal the field is selected so the operator can type over it.
    if (!Apply()) view_.SelectField(field);
}

void AxisRangeEditor::ApplyPending() {
    if (view_.EditorShown() && changed_) Apply();
}

bool AxisRangeEditor::Apply() {
    const int entry = AxisRangeEntry(quantity_, true);
    GraphSetup& g = CurrentGraph();
    // A negative entry is clamped to 0 only to keep the reads in bounds; value then returns the
    // stored numbers and nothing is written back.
    const std::size_t lo = 2 * static_cast<std::size_t>(std::max(entry, 0));
    // A field the operator did not edit stands for the stored value,
    // unrounded; one he edited for the number he typed.
    const auto value = [&](int f, double stored) {
        const BoxEntry typed = view_.FieldEntry(f);
        if (entry < 0 || !typed.edited) return stored;
        return KeptLeadingNumber(typed.text).value_or(stored);
    };
    double max = value(0, g.AxisRange[lo + 1]);
    double min = value(1, g.AxisRange[lo]);
    OrderRange(min, max, 1);
    changed_ = false;
    // Catches a width that overflows, such as min -1e308 and max 1e308 (infinite), and a NaN.
    if (!std::isfinite(max - min)) {
        const int language = tSettings().Language;
        prompts_.Show(RangeTooWideText(view_.FieldEntry(1).text, view_.FieldEntry(0).text, language),
                      NumberTooLargeTitle(language), PromptIcon::Warning);
        view_.SetFieldText(0, opened_[0]);
        view_.SetFieldText(1, opened_[1]);
        return false;
    }
    if (entry >= 0) {
        g.AxisRange[lo] = min;
        g.AxisRange[lo + 1] = max;
    }
    RedrawAxes(screen_);
    DrawAllCurves(screen_);
    view_.HideEditor();
    return true;
}

void AxisRangeEditor::EscWithNothingToUndo() {
    changed_ = false;
    view_.HideEditor();
}

}  // namespace qirel
