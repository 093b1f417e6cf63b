// The axis range editor `fraMaster`: a right click on a tick label opens it
// beside the label with the maximum and minimum of that axis's range; Enter
// stores a changed pair (in order) into the current test kind's graph setup
// and redraws the graph, a field the operator did not edit keeping the stored
// value unrounded; a number too large to keep, or a pair whose width is
// beyond the range of numbers, is refused (the fields show the range in force
// again); Esc undoes the typing or closes the editor; a left click on a tick label or on
// the graph panel closes it.
//
// Positions are window twips in the graph panel's coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "graph/graph_screen.h"

namespace qirel {

// The editor's frame and its two fields (0 maximum, 1 minimum).
class RangeEditorView {
public:
    virtual ~RangeEditorView() = default;
    // Shows the frame at (left, top) with its caption and text colour; the
    // focus stays where it is.
    virtual void ShowEditor(const std::string& caption, std::uint32_t color, double left, double top) = 0;
    virtual void HideEditor() = 0;
    virtual bool EditorShown() const = 0;
    virtual std::string FieldText(int field) const = 0;
    // The program puts a text in a field: the field stands for the range in
    // force until the operator edits it.
    virtual void SetFieldText(int field, const std::string& text) = 0;
    // Whether the operator edited the field since the program last set it
    // (typing the text it shows is an edit too).
    virtual bool FieldEdited(int field) const = 0;
    // A field's edit shown in the axis's format: it stays the operator's.
    virtual void ReformatField(int field, const std::string& text) = 0;
    // Tells the operator that the number he typed is too large to keep.
    virtual void TellTooLarge(const std::string& typed) = 0;
    // Selects the whole text of a field.
    virtual void SelectField(int field) = 0;
    // Moves the focus into a field (which then reports FieldFocused, and the
    // field that had it FieldLeft).
    virtual void FocusField(int field) = 0;
};

// A tick label as the editor needs it: its place and size (twips), its text
// colour and the caption of its axis.
struct TickLabelClick {
    double left = 0, top = 0, width = 0, height = 0;
    std::uint32_t color = 0;
    std::string axisCaption;
};

class AxisRangeEditor {
public:
    // `screen`: the graph redrawn after a new range.
    AxisRangeEditor(RangeEditorView& view, GraphScreen& screen) : view_(view), screen_(screen) {}

    // A mouse button released on X tick label lblX(i), or on Y tick label
    // lblY(index) (0..19 the first Y axis, 20..39 the second); buttons
    // 1 left, 2 right.
    void XLabelReleased(int button, const TickLabelClick& label);
    void YLabelReleased(int index, int button, const TickLabelClick& label);
    // A left-button release on the graph panel itself.
    void PanelReleased(int button);

    // The events of the two fields.
    void FieldFocused(int field);
    void FieldLeft(int field);
    void EnterPressed(int field);
    void EscPressed(int field);
    // Up or Down: the other field gets the focus.
    void ArrowPressed(int field, bool up);

    // nMasterQuantity, nMasterChanged.
    std::int16_t Quantity() const { return quantity_; }
    bool Changed() const { return changed_; }

private:
    void Open(std::int32_t quantity, bool xAxis, const TickLabelClick& label, double left, double top);

    RangeEditorView& view_;
    GraphScreen& screen_;
    std::int16_t quantity_ = 0;
    bool changed_ = false;
    std::string oldText_;     // the text a field had when it got the focus
    bool oldEdited_ = false;  // and whether it was the operator's
    std::array<std::string, 2> opened_;  // the fields' texts at the opening
};

}  // namespace qirel
