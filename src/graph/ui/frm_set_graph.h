// The graph setup dialog `frmSetGraph`: the axis quantities, ranges, grid
// divisions, inserted lines and decimals of the current test kind's graph,
// with the display units, the two automatic rescale switches and the break
// point view. Nothing takes effect before Apply (`cmdAdapt`, enabled only
// after a change); Ok applies and closes, Cancel closes.
#pragma once

#include <QDialog>
#include <array>
#include <filesystem>
#include <string>

#include "graph/apply_setup.h"
#include "graph/set_graph.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qirel {

class InputBoxes;

class FrmSetGraph : public QDialog {
    Q_OBJECT

public:
    // `folder`: the program folder the settings files are in; `host`: the
    // main window's part of Apply; `keptRanges`: the screen graph's ranges
    // kept at file open, converted with the units.
    FrmSetGraph(const std::filesystem::path& folder, GraphSetupHost& host, KeptAxisRanges& keptRanges,
                QWidget* parent = nullptr);

    // The Click of cmdAdapt: Apply (nothing while it is disabled). False
    // when the new units were refused: the operator is told, nothing changed.
    bool cmdAdapt_Click();
    // What the dialog shows, as Apply reads it.
    GraphSetupForm Form() const;

    // Axis quantities.
    QGroupBox* fraAxle = nullptr;
    QLabel* lblAxisX = nullptr;
    QLabel* lblAxisY = nullptr;
    QCheckBox* chkY1 = nullptr;
    std::array<QLabel*, 5> lblVcTitle{};
    std::array<QRadioButton*, 5> optX{};
    std::array<QRadioButton*, 5> optY{};
    std::array<QRadioButton*, 5> optY1{};
    // Ranges, units and decimals.
    QGroupBox* fraRange = nullptr;
    std::array<QLabel*, 4> lblTitle{};
    std::array<QLabel*, 6> lblGrTitle{};
    std::array<QLineEdit*, kSetGraphRangeBoxes> txtBuff{};
    QComboBox* cboLoadUnit = nullptr;
    QComboBox* cboDispUnit = nullptr;
    QComboBox* cboStreUnit = nullptr;
    QLabel* lblElonUnit = nullptr;
    QComboBox* cboTimeUnit = nullptr;
    QComboBox* cboAreaUnit = nullptr;
    std::array<QLineEdit*, kSetGraphDecimalBoxes> txtPoint{};
    // Switches.
    QGroupBox* Frame1 = nullptr;
    std::array<QCheckBox*, 2> chkGAutoSize{};
    QCheckBox* chkBrkView = nullptr;
    // Grid divisions.
    QGroupBox* fraLine = nullptr;
    QCheckBox* chkXLineHold = nullptr;
    QCheckBox* chkYLineHold = nullptr;
    std::array<QLineEdit*, 2> txtLine{};
    std::array<QLabel*, 2> lblUnit{};
    // Inserted lines.
    QGroupBox* fraLineInsert = nullptr;
    std::array<QLabel*, 2> lblLiTitle{};
    QComboBox* cboLineX = nullptr;
    QComboBox* cboLineY = nullptr;
    QFrame* Picture1 = nullptr;
    std::array<QRadioButton*, kInsertLineStyles> optLine{};
    std::array<QWidget*, kInsertLineStyles> linInSert{};
    // Buttons.
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdAdapt = nullptr;

private:
    void BuildControls();
    void Form_Load();
    void FillUnitLists();
    void FillStrengthUnits();
    void FormLanguage();
    void Connect();
    void cmdOk_Click();
    void chkY1_Click();
    void LineHoldClicked(int axis);

    const GraphSetup& Stored() const;
    void EnableApplyWhen(bool changed);
    // The boxes in one set: the two line counts, the ten ranges, the six
    // decimals, each array its own group for the arrow keys.
    void BoxLeft(int box);
    int MoveFocus(int box, int key) const;

    std::filesystem::path folder_;
    GraphSetupHost& host_;
    KeptAxisRanges& keptRanges_;
    int nGraphKind = 0;
    std::int32_t nXChoice = 1;
    std::array<std::int32_t, 2> aYChoice{0, 1};
    InputBoxes* boxes_ = nullptr;
    QButtonGroup* xGroup_ = nullptr;
    QButtonGroup* yGroup_ = nullptr;
    QButtonGroup* y1Group_ = nullptr;
    QButtonGroup* lineGroup_ = nullptr;
};

}  // namespace qirel
