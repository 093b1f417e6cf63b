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
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/prompts.h"
#include "mainwindow/captions.h"
#include "mainwindow/commands.h"
#include "mainwindow/layout.h"
#include "mainwindow/program_phase.h"
#include "mainwindow/seams.h"
#include "mainwindow/ui/control_registry.h"
#include "mainwindow/ui/graph_panel.h"
#include "mainwindow/ui/result_panel.h"
#include "mainwindow/ui/status_bar_panel.h"
#include "mainwindow/ui/test_column_panel.h"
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
class FocusKeeper;
class GraphView;
class LotResults;
class MachineControlsQt;
class SingleCopyLock;
struct LeftoverSweep;
class ManualMotion;
class ResultGridTable;
class WriteFailureBatch;

// What the window works with. Every pointer may be left empty: the window
// then uses the Null form of that service (see seams.h).
struct MainWindowServices {
    std::filesystem::path folder;  // the program folder
    Prompts* prompts = nullptr;
    MachineLink* link = nullptr;
    // The screen graph the window binds its graph and labels into (none: the
    // window's own).
    GraphScreen* screen = nullptr;
    // The lot results the result grid shows (none: the window's own).
    LotResults* lot = nullptr;
    CurveDisplay* curves = nullptr;
    ResultAnalysis* results = nullptr;
    ReportOutput* reports = nullptr;
    FileCommands* files = nullptr;
    DialogLauncher* dialogs = nullptr;
    // The live readings and their recording (none: the window's own).
    LiveReadings* live = nullptr;
    // The system's lock of the single-copy lock file, called as flock (none:
    // flock itself).
    int (*lockFile)(int fd, int operation) = nullptr;
};

class FrmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit FrmMain(MainWindowServices services, QWidget* parent = nullptr);
    ~FrmMain() override;

    // The start-up (the window's Load). False when another copy of the
    // program is already running, or when the program folder cannot take
    // the lock file (the folder and the system's reason are told): the
    // operator has been told, nothing was read or written, and the window is
    // to be discarded without closing questions. `lockTaken` runs as soon as
    // this copy holds the lock, before anything is read (the program catches
    // the system's end signals from there on).
    bool Load(const std::function<void()>& lockTaken = {});
    // The start-up has run to its end (also once the end has begun).
    bool Loaded() const { return phase_.Loaded(); }

    // The first-activation work (runs once; later calls return at once),
    // ending with the offer of what a killed program left behind.
    void Activate();
    // The end that the system asks for (a logout, a stop of the service): as
    // File > Exit, but without questions; a running test stops as Stop stops
    // it and keeps its points for the next start. The caller then closes the
    // window and ends the program. During the start-up (a message box of it
    // showing) the same, for what the start-up has done so far: the record
    // files are written only once they have been read. During the end's own
    // question (the edited test information) the end goes on from there,
    // without questions.
    void EndWithoutQuestions();
    // A signal of the system's end (machine/ui/end_signals.h), on the event
    // loop: the end without questions, then the window closes and the
    // program ends; inside a dialog's or a box's own loop, or a start-up
    // still under way, the program ends at once, its work being done.
    void EndBySignal();
    bool IsActivated() const { return activated_; }
    // The start-up's sweep of leftover temporary files is done (and what a
    // killed save left offered, once the window runs).
    bool StartUpSweepDone() const { return leftoversSwept_; }

    // Public methods used by the other subsystems.
    void SampleInfoView();
    void cboSetKind_Click();
    void ShowConditionTabForKind();
    void FormLanguage();
    void FormLanguage_Sub1();
    void ShowCrossheadRange();
    // What every opening of the indicator's port queues: the range commands
    // of the stored load range (and of the stroke range when it has one).
    void SetMaxRanges();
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
    // The program has stopped the crosshead: a jog held now is over (its
    // release sends nothing, and only a new press jogs again).
    void JogStopped();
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
    // The screen graph as everything that draws on it is handed it.
    GraphScreen& Screen() { return *screen_; }
    // The text of status-bar panel 1..3.
    void SetStatusPanel(int panel, const QString& text);
    QString StatusPanel(int panel) const;
    // A text of panel 1..3 in Korean and in English: shown in the language
    // of the moment, and in the other one when the language changes while
    // the panel still shows it.
    void SetStatusPanelIn(int panel, const std::array<QString, 2>& texts);
    // Those panels again in the language of the moment.
    void ShowStatusPanelsInLanguage();
    // Panel 3 shows the company text; it widens when the text needs more
    // than the panel's minimum width.
    void ShowCompanyText(const QString& text);
    // Stops the one-shot timer of the test run.
    void StopAnyWork();
    // That timer, for window tests that look at it.
    const QTimer& AnyWorkTimerForTests() const { return *tmrAnyWork_; }

    // The panels of the window.
    TestColumnPanel& TestColumn() { return *testColumn_; }
    StatusBarPanel& StatusBar() { return *status_; }
    GraphPanel& GraphArea() { return *graph_; }
    ResultPanel& ResultArea() { return *resultPanel_; }
    ConditionPanel& Conditions() { return *panel_; }

    // Runs a command as its menu item, toolbar button or button does. What
    // the operator typed into a box and has not committed yet is committed
    // first (Exit commits it after the stop).
    void RunCommand(Command command);
    // Commits every box of the window that holds an edit not committed yet
    // (the panel's and the custom jog speeds), as if it were left.
    void CommitTypedEdits();
    // The toolbar's ButtonClick: the command of the key, if any, as the
    // operator gives it.
    void ToolbarButtonClick(const QString& key);
    // A command the operator gave through a menu item, a toolbar key or a
    // button of the window: run, unless a dialog, question or file dialog
    // shows over the window (then nothing runs, and a ticked item or key
    // shows the stored state again).
    void OperatorCommand(Command command);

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
    // The lot results the result grid shows, for the dialogs that change them.
    LotResults& Lot() { return *lot_; }

    // ---- Menus (top menus are QMenu; their items QAction) ----
    QMenu* mnuFile = nullptr;
    QMenu* mnuSetup = nullptr;
    QMenu* mnuAnalysis = nullptr;
    QMenu* mnuDrag = nullptr;
    std::map<std::string, QAction*, std::less<>> menuItems;  // "mnuOpen" ...

    // ---- Toolbar, status bar, timers ----
    QToolBar* tlb = nullptr;
    std::array<QAction*, 15> tlbButton{};  // positions 1..14

    // ---- The frame that holds the panels ----
    QFrame* fraMain = nullptr;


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
    void Register(QObject* object, std::string_view name, int index = -1);
    void ApplyText(const TextTarget& target, const std::string& text);
    void ApplyTexts(int language);
    void UpdateCommandStates();
    void ApplyCommandState(Command command);
    // Turns back the tick that a refused press of a command's item or key
    // gave or took (a command without a ticked item: nothing).
    void UndoTick(Command command);
    void OpenDialog(Command command);
    void ExitFromMenu();
    // The end, from its step under way on (see mainwindow/program_phase.h).
    // `ask`: the edited test information is offered to the loaded files and
    // failed writes are shown; without, neither, and a running test is
    // stopped and kept for the next start.
    void Shutdown(bool ask);
    // File work of the end: on the file-work thread, after what was handed
    // over before (none: at once).
    void AtTheEnd(std::function<void()> work);
    void RunEndStep(EndStep step, bool ask);
    // The start-up's lock: true when this copy holds it; otherwise the
    // operator has been told why not.
    bool TakeLock();
    // The history lines of the start-up's sweep of what killed writes left.
    void TellSweep(const LeftoverSweep& sweep);
    // The start-up's sweep of leftover temporary files, on the file-work
    // thread (at once without one); LeftoversSwept takes what it did.
    void SweepLeftoversAside();
    void LeftoversSwept(const LeftoverSweep& sweep);
    // This window's program notes, and stops noting, its temporary files.
    void StartNotingTemporaries();
    void StopNotingTemporaries();
    bool AskExit();

    std::filesystem::path folder_;
    std::unique_ptr<GraphScreen> ownScreen_;
    GraphScreen* screen_;
    // Holds the lot results the window made itself (none given): a child of
    // the window added last, so that it goes after the result grid's view.
    QObject* ownLot_ = nullptr;
    LotResults* lot_;
    Prompts* prompts_;
    MachineLink* link_;

public:
    // The window's machine link (the seam).
    MachineLink& Link() { return *link_; }

private:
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

    std::unique_ptr<SingleCopyLock> lock_;  // held while phase_ says so
    int (*lockFile_)(int fd, int operation) = nullptr;
    std::string lockTakenOver_;  // the history line of a lock taken over, for the start-up
    ProgramPhase phase_;
    bool activated_ = false;
    bool leftoversSwept_ = false;  // the start-up's sweep is done
    bool notingTemporaries_ = false;  // from the start-up's sweep to the end
    bool testRunning_ = false;
    MainLayout layout_;
    ControlRegistry controls_;
    std::map<Command, bool> wanted_;  // enabled state of each command outside a test
    std::set<Command> openDialogs_;   // the commands whose dialog shows now
    QWidget* client_ = nullptr;
    TestColumnPanel* testColumn_ = nullptr;
    GraphPanel* graph_ = nullptr;
    ResultPanel* resultPanel_ = nullptr;
    StatusBarPanel* status_ = nullptr;
    std::array<std::array<QString, 2>, 4> panelTexts_;  // SetStatusPanelIn, by panel
    QTimer* tmrAnyWork_ = nullptr;
    std::unique_ptr<ScreenGraphBinding> screenBinding_;  // the graph panel's canvas and labels in screen_
    ConditionPanel* panel_ = nullptr;  // the test-condition panel's handlers
    GraphView* graphView_ = nullptr;   // the graph's mouse, range editor and picture
    std::unique_ptr<MachineControlsQt> machineControls_;
    FocusKeeper* focusKeeper_ = nullptr;  // where the focus goes when the operator did not send it
    AnyWorkJob anyWorkJob_ = AnyWorkJob::None;  // the job of tmrAnyWork
    // Holds back repeated write failures until the event loop runs again.
    std::unique_ptr<WriteFailureBatch> heldFailures_;
};

}  // namespace qirel
