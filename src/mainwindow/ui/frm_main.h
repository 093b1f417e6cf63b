// The main window `frmMain`: every control of the program's one window,
// its start-up, first activation and exit, its layout, menus, toolbar,
// captions in both languages and the test-kind switch.
//
// Other subsystems reach the window's controls through the public members
// below (named as the controls are) and its public methods.
#pragma once

#include <QMainWindow>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/prompts.h"
#include "mainwindow/captions.h"
#include "mainwindow/commands.h"
#include "mainwindow/layout.h"
#include "mainwindow/seams.h"
#include "graph/ui/screen_graph.h"

class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLockFile;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolBar;

namespace qirel {

class ConditionPanel;
class LiveReadings;
class DialogLauncher;
class GraphView;
class MachineControlsQt;
class ManualMotion;
class QtLiveLabels;
class ResultGridTable;
class WriteFailureBatch;

// What the window works with. Every pointer may be left empty: the window
// then uses the Null form of that service (see seams.h).
struct MainWindowServices {
    std::filesystem::path folder;  // the program folder
    Prompts* prompts = nullptr;
    MachineLink* link = nullptr;
    CurveDisplay* curves = nullptr;
    ResultAnalysis* results = nullptr;
    ReportOutput* reports = nullptr;
    FileCommands* files = nullptr;
    DialogLauncher* dialogs = nullptr;
    // The live readings and their recording (none: the window's own).
    LiveReadings* live = nullptr;
};

class FrmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit FrmMain(MainWindowServices services, QWidget* parent = nullptr);
    ~FrmMain() override;

    // The start-up (the window's Load). False when another copy of the
    // program is already running: the operator has been told, nothing was
    // read or written, and the window is to be discarded without closing
    // questions.
    bool Load();

    // The first-activation work (runs once; later calls return at once),
    // ending with the offer of what a killed program left behind.
    void Activate();
    // The end that the system asks for (a logout, a stop of the service): as
    // File > Exit, but without questions; a running test stops as Stop stops
    // it and keeps its points for the next start. The caller then closes the
    // window and ends the program.
    void EndWithoutQuestions();
    bool IsActivated() const { return activated_; }

    // Public methods used by the other subsystems.
    void SampleInfoView();
    void cboSetKind_Click();
    void ShowConditionTabForKind();
    void FormLanguage();
    void FormLanguage_Sub1();
    void ShowCrossheadRange();
    // The one-shot timer `tmrAnyWork`: starts it for a job of the test run
    // (after `ms` milliseconds), and the job it still has to do (None when
    // it is not running).
    void StartAnyWork(AnyWorkJob job, int ms);
    AnyWorkJob PendingAnyWork() const;
    // A jog press or release: drops a pending automatic return, never the
    // pending end of a test.
    void CancelPendingAutoReturn();
    // The logic behind the machine controls (jog, ranges, tares, return).
    ManualMotion& Motion();
    // The test run disables the File, Setup and Analysis menus (and their
    // items, so that no shortcut reaches them), the toolbar, Clear, "ANA"
    // and the test-kind list from its start to its end.
    void EnableCommandsForTest(bool running);
    // Enables or disables every control of a command: its menu item, its
    // toolbar button, its buttons. During a test the command stays disabled
    // and takes this state when the test ends.
    void SetCommandEnabled(Command command, bool enabled);
    // The controls of a command (menu item, toolbar button, buttons); a
    // command without any is a programming error (std::logic_error).
    std::vector<QObject*> CommandControls(Command command) const;
    // The Click of `cmdAutoSize`.
    void cmdAutoSize_Click();
    // The unit captions of the live values and of the elastic slope in the
    // display units.
    void ShowUnitCaptions();
    // The graph's read-out, axis captions and tick labels and the live values
    // in the curve colours of slot 0 for their quantities.
    void ColorGraphLabels();
    // The mouse on the graph, the axis range editor, the view options and the
    // graph picture.
    GraphView& Graph() { return *graphView_; }
    // The text of status-bar panel 1..3.
    void SetStatusPanel(int panel, const QString& text);
    QString StatusPanel(int panel) const;
    // Panel 3 shows the company text; it widens when the text needs more
    // than the panel's minimum width.
    void ShowCompanyText(const QString& text);

    // Runs a command as its menu item, toolbar button or button does.
    void RunCommand(Command command);
    // The toolbar's ButtonClick: the command of the key, if any.
    void ToolbarButtonClick(const QString& key);

    // Lays the window out for its current size (the Resize work).
    void LayoutControls();
    const MainLayout& CurrentLayout() const { return layout_; }

    // Finds a control by name and index (-1 for a single control).
    QObject* Control(std::string_view name, int index = -1) const;
    // Every text the window shows, keyed by control: menu items, tooltips,
    // tab titles, captions and the test-kind names (for comparisons).
    std::map<std::string, std::string> AllTexts() const;

    const std::filesystem::path& Folder() const { return folder_; }
    // Where the window and its parts ask the operator.
    Prompts& OperatorPrompts() { return *prompts_; }
    // The live readings and their recording the window works with.
    LiveReadings& Live() { return *live_; }

    // ---- Menus (top menus are QMenu; their items QAction) ----
    QMenu* mnuFile = nullptr;
    QMenu* mnuSetup = nullptr;
    QMenu* mnuAnalysis = nullptr;
    QMenu* mnuDrag = nullptr;
    std::map<std::string, QAction*, std::less<>> menuItems;  // "mnuOpen" ...

    // ---- Toolbar, status bar, timers ----
    QToolBar* tlb = nullptr;
    std::array<QAction*, 15> tlbButton{};  // positions 1..14
    QStatusBar* stbInfo = nullptr;
    QTimer* tmrAnyWork = nullptr;

    // ---- The graph panel ----
    QFrame* fraMain = nullptr;
    GraphCanvas* graMain = nullptr;
    QLabel* lblXunit = nullptr;
    std::array<QLabel*, 2> lblYunit{};
    std::array<QLabel*, 20> lblX{};
    std::array<QLabel*, 40> lblY{};
    QLabel* lblPointX = nullptr;
    std::array<QLabel*, 2> lblPointY{};

    // ---- Result panel ----
    QTabWidget* sstResult = nullptr;
    ResultGridTable* grdResult = nullptr;  // shows ResultGrid()
    QPlainTextEdit* txtStatusBox = nullptr;
    QGroupBox* fraElonPoint = nullptr;
    QGroupBox* fraAverage = nullptr;
    QGroupBox* fraReMath = nullptr;
    std::array<QLabel*, 3> lblEpTitle{};
    std::array<QLineEdit*, 7> txtAnaBuff{};
    QLabel* lblWidthUnit = nullptr;
    std::array<QLabel*, 2> lblRmTitle{};
    std::array<QPushButton*, 2> cmdElon{};
    QPushButton* cmdQ = nullptr;
    QPushButton* cmdSaveResult = nullptr;

    // ---- Button row above the result panel ----
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdAutoSize = nullptr;
    QPushButton* chkCross = nullptr;   // check boxes drawn as buttons
    QPushButton* chkWidth = nullptr;
    QPushButton* chkReYield = nullptr;
    QPushButton* cmdReturn = nullptr;
    QPushButton* cmdSavePicture = nullptr;
    QPushButton* chkGraphTry = nullptr;

    // ---- Right-hand column ----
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
    QLabel* lblElastic = nullptr;
    QLabel* lblElasticUnit = nullptr;

    // ---- Test-condition panel ----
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

signals:
    // The window is being destroyed and its controls are about to go: event
    // filters on them must be removed now.
    void ControlsAboutToGo();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void BuildToolbar();
    void BuildGraphPanel(QWidget* parent);
    void BuildResultPanel(QWidget* parent);
    void BuildRightColumn(QWidget* parent);
    void BuildConditionPanel(QWidget* parent);
    void BuildMonitor(QWidget* parent);
    void Register(QObject* object, std::string_view name, int index = -1);
    void ApplyText(const TextTarget& target, const std::string& text);
    void ApplyTexts(int language);
    void UpdateCommandStates();
    void ApplyCommandState(Command command);
    void OpenDialog(Command command);
    void ExitFromMenu();
    // `ask`: the edited test information is offered to the loaded files and
    // failed writes are shown; without, neither.
    void Shutdown(bool ask);
    bool AskExit();

    std::filesystem::path folder_;
    Prompts* prompts_;
    MachineLink* link_;
    CurveDisplay* curves_;
    ResultAnalysis* results_;
    ReportOutput* reports_;
    FileCommands* files_;
    DialogLauncher* dialogs_;
    std::unique_ptr<Prompts> ownPrompts_;
    std::unique_ptr<MachineLink> ownLink_;
    std::unique_ptr<CurveDisplay> ownCurves_;
    std::unique_ptr<ResultAnalysis> ownResults_;
    std::unique_ptr<ReportOutput> ownReports_;
    std::unique_ptr<FileCommands> ownFiles_;
    std::unique_ptr<DialogLauncher> ownDialogs_;
    std::unique_ptr<LiveReadings> ownLive_;
    LiveReadings* live_ = nullptr;

    std::unique_ptr<QLockFile> lock_;
    bool refused_ = false;   // another copy was running at start
    bool loaded_ = false;
    bool activated_ = false;
    bool shutDown_ = false;
    bool testRunning_ = false;
    MainLayout layout_;
    std::map<std::string, QObject*, std::less<>> controls_;
    std::map<Command, bool> wanted_;  // enabled state of each command outside a test
    QWidget* client_ = nullptr;
    QLabel* stbPanel_[4] = {};
    TickLabelControls tickLabels_;
    ConditionPanel* panel_ = nullptr;  // the test-condition panel's handlers
    GraphView* graphView_ = nullptr;   // the graph's mouse, range editor and picture
    std::unique_ptr<MachineControlsQt> machineControls_;
    std::unique_ptr<QtLiveLabels> liveLabels_;
    AnyWorkJob anyWorkJob_ = AnyWorkJob::None;  // the job of tmrAnyWork
    // Holds back repeated write failures until the event loop runs again.
    std::unique_ptr<WriteFailureBatch> heldFailures_;
};

}  // namespace qirel
