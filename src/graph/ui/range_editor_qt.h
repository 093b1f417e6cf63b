// The axis range editor `fraMaster` in Qt: a framed box on the graph panel
// with the fields txtMaster(0) "Max:" and txtMaster(1) "Min:", opened by a
// right click on a tick label (see graph/range_editor.h). The fields are
// input boxes (core/ui/input_boxes.h).
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <array>

#include "core/ui/input_boxes.h"
#include "graph/range_editor.h"
#include "graph/ui/screen_graph.h"

namespace qirel {

class RangeEditorFrame : public QObject, private RangeEditorView {
public:
    // `fraMain`: the panel holding the graph and its tick labels, which
    // owns the frame and its fields; `screen` the graph they belong to;
    // `prompts`: where a refused pair is told.
    RangeEditorFrame(QWidget* fraMain, const TickLabelControls& labels, GraphScreen& screen, Prompts& prompts);
    ~RangeEditorFrame() override;

    AxisRangeEditor& Editor() { return editor_; }
    // Before the program reads or rewrites the graph's ranges: an edit not
    // left yet is committed, and a changed pair applied as by Enter.
    void CommitEdits();

    QGroupBox* fraMaster = nullptr;
    std::array<QLineEdit*, 2> txtMaster{};
    QLabel* Label10 = nullptr;  // "Max:"
    QLabel* Label20 = nullptr;  // "Min:"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // RangeEditorView
    void ShowEditor(const std::string& caption, std::uint32_t color, double left, double top) override;
    void HideEditor() override;
    bool EditorShown() const override;
    void SetFieldText(int field, const std::string& text) override;
    BoxEntry FieldEntry(int field) const override;
    void ReformatField(int field, const std::string& text) override;
    void SelectField(int field) override;

    TickLabelClick ClickOn(QLabel* label, QLabel* axisCaption) const;

    QPointer<QWidget> fraMain_;
    TickLabelControls labels_;
    AxisRangeEditor editor_;
    InputBoxes* fields_ = nullptr;
};

}  // namespace qirel
