// The test-condition panel of the main window: its tabs (test speed and
// targets, the step programme, sample information and remark, specimen
// geometry single and per lot row, channels and filters) and the page of the
// analysis conditions on the result panel, with the refresh
// `SampleInfoView`, the input-box convention (focus selects, Enter commits,
// Esc restores, arrows move) and the handlers of every box, switch and
// option. What each commit stores and writes is in mainwindow/panel*.h; this
// object only moves texts, states and the focus between those rules and its
// controls.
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

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace qirel {

class CommLink;
class ControlRegistry;
class InputBoxes;
struct MachineControlWidgets;
struct MainLayout;
struct TickLabelControls;

struct PanelServices {
    std::filesystem::path folder;
    MachineLink* link = nullptr;
    CurveDisplay* curves = nullptr;
    ResultAnalysis* results = nullptr;
};

class ConditionPanel : public QObject {
    Q_OBJECT

public:
    // `window` holds the panel (its font measures the boxes' texts);
    // `commands` queues what a test-condition box sends to the indicator. The
    // window then builds the controls: the analysis page into the result
    // panel's second page, the tabs in `parent`; and wires them.
    ConditionPanel(QWidget& window, CommLink& commands, PanelServices services);
    void BuildAnalysisPage(QWidget* page, ControlRegistry& registry);
    void BuildPages(QWidget* parent, ControlRegistry& registry);
    void Wire();

    // Fills every field of the panel from the records and leaves every box in
    // the display state its switches call for.
    void SampleInfoView();

    // ---- Operations ----
    // The tab of the test kind: the step programme for a step test, else
    // the test speed.
    void ShowPageForKind(bool step);
    // The step programme's tab may show (ShowPageForKind decides).
    void AllowStepPage();
    // The step rows of this configuration have no border.
    void DropStepRowBorders();
    // The stored ranges: the load range option, and the displacement's (-1:
    // none). Their handlers queue the range commands.
    void ShowRanges(int loadRange, int dispRange);
    void SelectLoadRange(int index);
    // The caption of load range option `index`.
    void ShowLoadRangeCaption(int index, const QString& text);
    // This configuration has no extension channel.
    void ShowNoExtensionChannel();
    // The step test's passes done and step.
    void ShowStepCounters(const QString& passesDone, const QString& step);
    // What the start of a test fills in: its date, the after-break boxes.
    void ShowStartFields(const QString& testDate, const QString& diameterAfter, const QString& gaugeAfter);
    // The lot row whose specimen is under test.
    void ShowCurrentLotRow(int row);
    // The caption of sample-information title `index`.
    void ShowDataTitle(int index, const QString& text);
    void Place(const MainLayout& layout);
    // The range options, for the machine-control logic.
    void HandMachineControls(MachineControlWidgets& into) const;
    // The width unit beside the analysis-section boxes, for the graph.
    void HandGraphLabels(TickLabelControls& into) const;

    // The controls, for window tests that press or read them.
    struct Widgets {
        QTabWidget* sstInfo = nullptr;
        // page 0
        QGroupBox* fraTestSpeed = nullptr;
        QCheckBox* chkStartLoad = nullptr;
        QCheckBox* chkBoundDisp = nullptr;
        QCheckBox* chkBoundLoad = nullptr;
        QCheckBox* chkMaintainLd = nullptr;
        std::array<QLabel*, 5> lblTsTitle{};
        std::array<QLineEdit*, 6> txtBuff{};
        std::array<QLabel*, 2> lblLoadUnit{};
        QLabel* lblSpeedUnit0 = nullptr;
        std::array<QLabel*, 3> lblDispUnit{};
        // page 1
        QGroupBox* Frame1 = nullptr;
        QGroupBox* fraStep0 = nullptr;
        std::array<QLabel*, 14> lblStepTitle{};
        QLabel* lblBCurCounter = nullptr;
        QLabel* lblStepCounter = nullptr;
        QLabel* lblStepSetCounter = nullptr;
        QLineEdit* txtCntBuff0 = nullptr;
        std::array<QFrame*, 10> fraMtdCtrl{};
        std::array<QCheckBox*, 10> chkHold0{};
        std::array<QRadioButton*, 20> optMtd0Ctrl{};
        std::array<QLineEdit*, 40> txtHold0{};
        std::array<QCheckBox*, 10> chkRepeat{};
        std::array<QLabel*, 4> lblStepUnit{};
        // pages 2 and 3
        QGroupBox* fraDatainfo = nullptr;
        QGroupBox* Frame3 = nullptr;
        std::array<QLabel*, 11> lblDataTitle{};
        std::array<QLineEdit*, 10> txtDataBuff{};
        QPlainTextEdit* txtRemark = nullptr;  // txtDataBuff(10)
        // pages 4 and 5
        std::array<QRadioButton*, 2> optGeometry{};
        std::array<QGroupBox*, 2> fraSampleInfo{};
        std::array<QGroupBox*, 2> fraSampleSize{};
        std::array<QRadioButton*, 4> optSample{};
        std::array<QLabel*, 6> lblTemp{};
        std::array<QLineEdit*, 6> txtValue{};
        std::array<QLabel*, 6> lblTempUnit{};
        std::array<QRadioButton*, 4> optSampleLot{};
        std::array<QRadioButton*, 10> optDataCur{};
        std::array<QLineEdit*, 60> txtValLot{};
        std::array<QLabel*, 6> lblTempLot{};
        std::array<QLabel*, 6> lblTempLotUnit{};
        // page 6
        std::array<QGroupBox*, 2> fraFilter{};
        std::array<QCheckBox*, 3> chkFilter{};
        std::array<QLabel*, 5> lblFlter{};
        std::array<QLineEdit*, 5> txtFilter{};
        QGroupBox* fraLoadCh = nullptr;
        std::array<QRadioButton*, 4> optLoad{};
        QGroupBox* fraDispCh = nullptr;
        std::array<QRadioButton*, 2> optDisp{};
        // the analysis-condition page of the result panel
        QGroupBox* fraElonPoint = nullptr;
        QGroupBox* fraAverage = nullptr;
        QGroupBox* fraReMath = nullptr;
        std::array<QLabel*, 3> lblEpTitle{};
        std::array<QLineEdit*, 7> txtAnaBuff{};
        QLabel* lblWidthUnit = nullptr;
        std::array<QLabel*, 2> lblRmTitle{};
        std::array<QPushButton*, 2> cmdElon{};
    };
    const Widgets& ForTests() const { return c_; }
    // The text Esc puts back into the focused box: what it had when it took
    // the focus, or what the program put in it since.
    std::string OldText() const;

    // Commits every box that holds an edit not committed yet, as if it were
    // left: the program runs it before it reads or rewrites what the boxes
    // feed (a test's start and end, every menu command, a change of test
    // kind or lot size).
    void CommitEdits();

signals:
    // The file label of the refresh: its title and the file's name (shown in
    // the test column).
    void FileLabelChanged(const QString& title, const QString& stem);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct BoxRef {
        BoxGroup group;
        int index;
    };

    QWidget* Box(BoxGroup group, int index) const;
    InputBoxes& Boxes(BoxGroup group) const;
    std::string Text(BoxGroup group, int index) const;
    // Puts `text` in a box as the program's text of it.
    void SetText(BoxGroup group, int index, const std::string& text);
    SizeBoxes SizeRow(BoxGroup group, int first) const;
    bool Usable(BoxGroup group, int index) const;

    // The input boxes of each group, and what their commits store.
    void MakeBoxes(BoxGroup group);
    void Commit(BoxRef ref);
    int ArrowMove(BoxRef ref, int key) const;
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
    std::array<SizeBoxes, kLotRows> LotBoxes() const;

    QWidget& window_;
    CommLink& commands_;
    Widgets c_;
    PanelServices s_;
    // One set of input boxes a group (BoxGroup's order).
    std::array<InputBoxes*, kBoxGroups> groups_{};
    // The information boxes and the remark, for their wide-text tips.
    std::map<const QObject*, int> infoBoxes_;
    // The remark's viewport, compared by address: while the window takes its
    // controls down, events still arrive after the remark box itself is gone.
    const QObject* remarkViewport_ = nullptr;
};

}  // namespace qirel
