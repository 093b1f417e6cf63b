// The test-condition panel on the main window's controls: the refresh
// `SampleInfoView`, the input-box convention (focus selects, Enter commits,
// Esc restores, arrows move) and the handlers of every box, switch and option
// of the panel and of the analysis-condition page. What each commit stores
// and writes is in mainwindow/panel*.h; this object only moves texts, states
// and the focus between those rules and the controls.
#pragma once

#include <QObject>
#include <QPointer>
#include <array>
#include <filesystem>
#include <map>
#include <string>

#include "mainwindow/panel.h"
#include "mainwindow/panel_geometry.h"
#include "mainwindow/seams.h"

class QLineEdit;
class QWidget;

namespace qirel {

class FrmMain;

struct PanelServices {
    std::filesystem::path folder;
    MachineLink* link = nullptr;
    CurveDisplay* curves = nullptr;
    ResultAnalysis* results = nullptr;
};

class ConditionPanel : public QObject {
    Q_OBJECT

public:
    ConditionPanel(FrmMain& window, PanelServices services);

    // Fills every field of the panel from the records and leaves every box in
    // the display state its switches call for.
    void SampleInfoView();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct BoxRef {
        BoxGroup group;
        int index;
    };

    void Register(QWidget* box, BoxGroup group, int index);
    QWidget* Box(BoxGroup group, int index) const;
    std::string Text(BoxGroup group, int index) const;
    void SetText(BoxGroup group, int index, const std::string& text);
    bool Usable(BoxGroup group, int index) const;

    // The input-box convention.
    void TakeFocus(QWidget* box, BoxRef ref, bool fromMouse);
    void Commit(BoxRef ref);
    bool KeyPress(QWidget* box, BoxRef ref, int key);
    void ShowWideTextTip(QWidget* box);

    // Display states.
    void Paint(QWidget* box, const BoxState& state);
    void PaintTargetBoxes();
    void PaintGeometryMode(int mode);
    void PaintSizeBoxes(int shape);
    void PaintLotBoxes();
    void PaintCurrentLotRow(int row);
    void PaintStep(int step);
    void ShowStepCounter();

    // Handlers of the switches and options.
    void SampleShapeClick(int shape);
    void LotShapeClick(int shape);
    void Connect();

    // Refresh steps.
    void ShowFileLabel();
    void ShowUnitCaptions();
    std::array<SizeTexts, kLotRows> LotTexts() const;

    FrmMain& w_;
    PanelServices s_;
    std::map<const QObject*, BoxRef> boxes_;
    // The remark's viewport, compared by address: while the window takes its
    // controls down, events still arrive after the remark box itself is gone.
    const QObject* remarkViewport_ = nullptr;
    // The box that last took the focus and the text it had then.
    QPointer<QWidget> focusBox_;
    std::string focusText_;
};

}  // namespace qirel
