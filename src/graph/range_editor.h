// The axis range editor `fraMaster`: a right click on a tick label opens it
// beside the label with the maximum and minimum of that axis's range; Enter
// stores a changed pair (in order) into the current test kind's graph setup
// and redraws the graph, a field the operator did not edit keeping the stored
// value unrounded and one he edited taking the number he typed (not the text
// it shows in the axis's format once left); a pair whose width is beyond the
// range of numbers is refused with a message (the fields show the range in
// force again); Esc with nothing to undo closes the editor and drops what it
// holds; a left click on a tick label or on the graph panel closes it, and a
// right click opens it on another label, after a changed pair left in its
// fields is stored as by Enter, as every box keeps what it was left with.
//
// Its two fields are input boxes (core/ui/input_boxes.h): the keys, the
// refusal of a number too large to keep, Esc's undo and the arrows are
// theirs. Before the program reads or rewrites the graph's ranges (Open,
// Start, the exit), an edit not applied yet is applied as by Enter.
//
// Positions are window twips in the graph panel's coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/box_entry.h"
#include "core/prompts.h"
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
    // The program puts a text in a field: the field stands for the range in
    // force until the operator edits it.
    virtual void SetFieldText(int field, const std::string& text) = 0;
    // What a field stands for: the text the operator typed when he edited it
    // since the program last set it (typing the text it shows is an edit
    // too), else the program's text.
    virtual BoxEntry FieldEntry(int field) const = 0;
    // A field's edit shown in the axis's format: it stays the operator's, and
    // its entry stays the text he typed.
    virtual void ReformatField(int field, const std::string& text) = 0;
    // Selects the whole text of a field.
    virtual void SelectField(int field) = 0;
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
    // `screen`: the graph redrawn after a new range; `prompts`: where a
    // refused pair is told.
    AxisRangeEditor(RangeEditorView& view, GraphScreen& screen, Prompts& prompts)
        : view_(view), screen_(screen), prompts_(prompts) {}

    // A mouse button released on X tick label lblX(i), or on Y tick label
    // lblY(index) (0..19 the first Y axis, 20..39 the second); buttons
    // 1 left, 2 right.
    void XLabelReleased(int button, const TickLabelClick& label);
    void YLabelReleased(int index, int button, const TickLabelClick& label);
    // A left-button release on the graph panel itself.
    void PanelReleased(int button);

    // A field's commit (left, Enter, or an edit committed before the program
    // reads what it feeds): an edit is shown in the axis's format.
    void FieldCommitted(int field);
    // Enter in a field, after its commit: a changed pair is applied.
    void EnterPressed(int field);
    // Esc in a field with nothing to undo: the editor closes.
    void EscWithNothingToUndo();
    // The program is about to read or rewrite the ranges: a changed pair the
    // open editor holds is applied, as by Enter.
    void ApplyPending();

    // nMasterQuantity, nMasterChanged.
    std::int16_t Quantity() const { return quantity_; }
    bool Changed() const { return changed_; }

private:
    void Open(std::int32_t quantity, bool xAxis, const TickLabelClick& label, double left, double top);
    // Stores a changed pair; false when its width is beyond the range of
    // numbers (told; the fields show the range in force again).
    bool Apply();

    RangeEditorView& view_;
    GraphScreen& screen_;
    Prompts& prompts_;
    std::int16_t quantity_ = 0;
    bool changed_ = false;
    std::array<std::string, 2> opened_;  // the fields' texts at the opening
};

}  // namespace qirel
