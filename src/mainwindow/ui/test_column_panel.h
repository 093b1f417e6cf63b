// The right-hand column of the main window: automatic naming and the file
// name, Start and Stop with the series counts, the test kind and the
// crosshead's direction, the crosshead jog, and the live values with their
// tares. It offers what the program does with them ("show the live units",
// "show the test running"); the choices the operator makes arrive as
// signals.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QColor;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QWidget;

namespace qirel {

class ControlRegistry;
class LiveLabels;
class QtLiveLabels;
struct MachineControlWidgets;
struct MainLayout;

class TestColumnPanel : public QObject {
    Q_OBJECT

public:
    // Builds the column's controls but the live values.
    TestColumnPanel(QWidget* parent, ControlRegistry& registry);
    ~TestColumnPanel() override;
    // Builds the live values and their tares. The window makes them after
    // its condition panel: the focus moves through the controls in the
    // order they were made.
    void BuildLiveValues(QWidget* parent, ControlRegistry& registry);

    // ---- Operations ----
    // The stored choices: automatic naming, the files of a lot (list index),
    // the curves per graph, the automatic return.
    void ShowAutoName(bool on);
    void ShowLotFiles(int index);
    void ShowCurvesPerGraph(int index);
    void ShowAutoReturn(bool on);
    bool AutoReturnTicked() const;
    // The test kinds in the list (no handler runs), then the chosen one (its
    // handler runs when the choice changes).
    void ListTestKinds(const std::vector<std::string>& names);
    void RenameTestKinds(const std::vector<std::string>& names);
    void SelectTestKind(int kind);
    // The chosen kind, -1 for none.
    int ChosenTestKind() const;
    void EnableTestKindChoice(bool enabled);
    void ShowCrossheadRange(const QString& text);
    // Start and Stop: whether each can be pressed, lit when it can.
    void ShowTestButtons(bool startEnabled, bool stopEnabled);
    // The program's own colour for Start at start-up: lit when it can be
    // pressed, else the window's button face.
    void ShowTestButtonsAtStart(bool canStart, const QColor& face);
    void FocusStop();
    // The jog: the two chosen speed options, the two custom speeds.
    void ShowJogSpeeds(int preset0, int preset1, const QString& speed0, const QString& speed1);
    void EnableJog(bool enabled);
    void EnableTares(bool enabled);
    void ShowMotionSlider(int value);
    // The live values: their unit captions, their colours, a limit tripped.
    void ShowLiveUnits(const std::string& load, const std::string& length, const std::string& strength);
    void ColorLiveValues(const QColor& load, const QColor& displacement);
    // Red with white text while tripped; else the button face with `text`.
    void ShowLimitTripped(int channel, bool tripped, const QColor& text);
    void ShowDisplacementSource(int source);
    void ShowElasticSlope(const QString& text);
    // The automatic-name title (kept when empty) and the file name.
    void ShowFileName(const QString& title, const QString& stem);
    // What the chain of readings writes the live values on.
    LiveLabels& LiveValues();
    // The controls of this machine configuration, after the first
    // activation: no extension channel, no cylinder frame.
    void ShowThisMachine();
    // The controls that the machine-control logic handles.
    void HandMachineControls(MachineControlWidgets& into) const;
    // Lays the column out.
    void Place(const MainLayout& layout);

signals:
    void StartPressed();
    void StopPressed();
    void AutoNameToggled(bool on);
    void LotFilesChosen(int index);
    void CurvesPerGraphChosen(int index);
    void TestKindChosen(int index);

public:
    // The controls, for window tests that press or read them.
    struct Widgets {
        QGroupBox* fraAutoSave = nullptr;
        QCheckBox* chkAutoFilename = nullptr;
        QPushButton* cmdSaveFile = nullptr;
        QLabel* lblFileTitle = nullptr;
        QLabel* lblFileName = nullptr;

        QGroupBox* fraTest = nullptr;
        QPushButton* cmdTestStart = nullptr;
        QPushButton* cmdTestStop = nullptr;
        QPushButton* cmdDemoBrake = nullptr;
        QCheckBox* chkReturn = nullptr;
        std::array<QLabel*, 4> lblTitle{};
        QComboBox* cboLotFile = nullptr;
        QComboBox* cboSameFile = nullptr;

        QGroupBox* fraStartLoad = nullptr;
        QComboBox* cboSetKind = nullptr;
        QLabel* lblCross = nullptr;

        std::array<QGroupBox*, 2> fraManual{};
        QPushButton* cmdUpFast = nullptr;
        QPushButton* cmdDownFast = nullptr;
        QPushButton* cmdUp0 = nullptr;    // cmdUp(0)
        QPushButton* cmdDown0 = nullptr;  // cmdDown(0)
        std::array<QFrame*, 2> fraMspeed{};
        std::array<QRadioButton*, 6> optSpeedUnit{};
        std::array<QLineEdit*, 2> txtMotor{};
        QSlider* sliMControl = nullptr;   // sliMControl(0)
        QPushButton* cmdCtrlReturn = nullptr;

        QGroupBox* fraMonit = nullptr;
        std::array<QLabel*, 3> lblMonitTitle{};
        std::array<QLabel*, 3> lblMonit{};
        std::array<QLabel*, 3> lblMonitUnit{};
        QPushButton* cmdLoadTare = nullptr;
        QPushButton* cmdDispTare = nullptr;
        QPushButton* cmdExtTare = nullptr;
        std::array<QRadioButton*, 2> optCurDisp{};
        QLabel* lblElasticTitle = nullptr;  // the caption of the elastic slope
        QLabel* lblElastic = nullptr;
        QLabel* lblElasticUnit = nullptr;
    };
    const Widgets& ForTests() const { return w_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildFileName(QWidget* parent, ControlRegistry& registry);
    void BuildTest(QWidget* parent, ControlRegistry& registry);
    void BuildTestKind(QWidget* parent, ControlRegistry& registry);
    void BuildJog(QWidget* parent, ControlRegistry& registry);

    Widgets w_;
    std::unique_ptr<QtLiveLabels> liveLabels_;
};

}  // namespace qirel
