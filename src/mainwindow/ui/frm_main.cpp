#include "mainwindow/ui/frm_main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QThread>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <ctime>
#include <span>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "analysis/lot_results.h"
#include "analysis/ui/result_grid_view.h"
#include "core/calibration_records.h"
#include "core/comm_settings.h"
#include "core/data_info.h"
#include "core/file_work.h"
#include "core/file_worker.h"
#include "core/fileio.h"
#include "core/history.h"
#include "core/language.h"
#include "core/leftover_files.h"
#include "core/numfmt.h"
#include "core/pc_time.h"
#include "core/program_files.h"
#include "core/recording.h"
#include "core/result_items.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "core/start_codes.h"
#include "core/support_func.h"
#include "core/ui/behind_dialogs.h"
#include "core/ui/keyboard_reach.h"
#include "core/ui/qt_text.h"
#include "core/ui/value_label.h"
#include "core/write_failure.h"
#include "graph/graph_mouse.h"
#include "mainwindow/absent_link.h"
#include "mainwindow/accessible_names.h"
#include "mainwindow/data_folders.h"
#include "mainwindow/kind_change.h"
#include "mainwindow/loaded_set.h"
#include "mainwindow/panel_conditions.h"
#include "mainwindow/subsystem_services.h"
#include "graph/ui/screen_graph.h"
#include "machine/conditioning.h"
#include "machine/live_readings.h"
#include "machine/manual_motion.h"
#include "machine/ui/live_labels_qt.h"
#include "machine/ui/machine_controls_qt.h"
#include "mainwindow/ui/dialog_launcher.h"
#include "mainwindow/ui/focus_keeper.h"
#include "mainwindow/ui/frm_main_panel.h"
#include "mainwindow/ui/graph_view.h"
#include "mainwindow/ui/program_look.h"
#include "mainwindow/single_copy_lock.h"
#include "mainwindow/ui/panel_parts.h"
#include "mainwindow/ui/prompts_qt.h"
#include "mainwindow/ui/status_bar_panel.h"
#include "mainwindow/ui/test_column_panel.h"

namespace qirel {

namespace fs = std::filesystem;

namespace {

// The history line of a start without a lock on the folder.
constexpr LanguageText kNoFileLock{"파일 잠금 없음: ", "No File Lock: "};
constexpr LanguageText kNoFileLockAfter{": 두 번째 실행은 이 파일의 호스트와 프로세스로만 알아냅니다",
                                        ": a second copy is detected by this file's host and process only"};

// Character arrays rather than views: constants that hold no pointer stay
// out of the writable data.
constexpr char kOnlyOneText[] = "Run Error (Only One Program )     ";
constexpr char kOnlyOneTitle[] = "EXIT";
// A program folder that cannot take the lock file. Told in both languages:
// the settings, and with them the language, are not read yet.
constexpr char kFolderNotWritable[] =
    "프로그램 폴더에 쓸 수 없어 프로그램을 시작할 수 없습니다.\r\n"
    "The program cannot start: its folder cannot be written.";

// The message for a program folder that cannot be written: the folder, then
// the system's reason when it is known.
std::string FolderNotWritableText(const fs::path& folder, const std::string& reason) {
    std::string text(kFolderNotWritable);
    text.append("\r\n").append(folder.string());
    if (!reason.empty()) text.append("\r\n").append(reason);
    return text;
}

// A lock file that cannot be used (it is not a file, or the system refuses
// its lock): the file, then what it is or the system's reason.
constexpr char kLockUnusable[] =
    "잠금 파일을 사용할 수 없어 프로그램을 시작할 수 없습니다.\r\n"
    "The program cannot start: its lock file cannot be used.";

std::string LockUnusableText(const fs::path& lock, const std::string& reason) {
    std::string text(kLockUnusable);
    text.append("\r\n").append(lock.string()).append("\r\n").append(reason);
    return text;
}

// A lock file of a copy that cannot be checked (one on another computer
// sharing the folder, where the file system gives no locks): what the file
// says, the warning, and the offer to take it over. In both languages, as
// above.
constexpr char kLockTitle[] = "잠금 / LOCK";
constexpr char kLockUnproven[] =
    "이 프로그램 폴더는 확인할 수 없는 다른 프로그램이 잠가 두었습니다.\r\n"
    "The program folder is locked by a copy of the program that cannot be checked.";
constexpr char kLockWarning[] =
    "그 프로그램이 아직 실행 중이면, 같은 데이터에서 두 프로그램이 서로의 파일을 망가뜨립니다. 그 프로그램이 끝난 것이 "
    "확실할 때에만(그 컴퓨터가 꺼졌거나 다시 시작되었을 때) 잠금을 넘겨받으십시오.\r\n"
    "If that copy still runs, two copies on the same data corrupt each other's files. Take the lock over only when "
    "you are sure that copy has ended (its computer was switched off or restarted).";
constexpr char kLockQuestion[] = "잠금을 넘겨받고 시작하겠습니까?\r\nTake the lock over and start?";

// "yyyy-mm-dd hh:mm:ss" of a moment, in local time.
std::string LocalTimeText(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// The copy a lock file names: its host, process (and program) and the time
// its file was written.
std::string LockHolderText(const fs::path& lock, const SingleCopyLock::Holder& h) {
    return "Host: " + (h.host.empty() ? std::string("?") : h.host) + "\r\nProcess: " +
           (h.process.empty() ? std::string("?") : h.process) + (h.program.empty() ? "" : " (" + h.program + ")") +
           "\r\nFile: " + lock.string() + "\r\nTime: " + LocalTimeText(h.written);
}

std::string LockTakeOverText(const fs::path& lock, const SingleCopyLock::Holder& h) {
    return std::string(kLockUnproven) + "\r\n\r\n" + LockHolderText(lock, h) + "\r\n\r\n" + kLockWarning +
           "\r\n\r\n" + kLockQuestion;
}

// The notes of temporary files cannot be written (the reason follows).
constexpr LanguageText kNotesNotWritten{
    "임시 파일 기록(qirel.temporaries)을 쓸 수 없습니다: 저장 중에 프로그램이 끝나면 임시 파일이 남습니다.",
    "The notes of temporary files qirel.temporaries cannot be written: should the program end during a save, its "
    "temporary file stays behind."};

constexpr LanguageMessage kExitQuestion{{"작업을 종료하겠습니까?", "Do you want to EXIT this program?"},
                                        {"종료 확인창", "EXIT"}};
constexpr LanguageMessage kPrintQuestion{{"인쇄를 하겠습니까?", "Do you want to PRINT this data?"},
                                         {"인쇄 확인창", "Notify Print"}};
constexpr LanguageMessage kOpenFirst{{"파일열기를 선택하세요.", "Open File     "}, {"파일 확인창", "FILE"}};

// The names of the test kinds in the chosen language.
std::vector<std::string> TestKindNames() {
    std::vector<std::string> names;
    for (int k = 0; k < kTestKindCount; ++k) names.push_back(GetTestKindName(k));
    return names;
}

// A colour value of the records (red in the lowest byte) as a colour.
QColor FromRecordColor(std::int32_t c) {
    const auto u = static_cast<std::uint32_t>(c);
    return QColor(static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF),
                  static_cast<int>((u >> 16) & 0xFF));
}

// The lot results of a window that was given none.
class OwnLotResults : public QObject {
public:
    LotResults lot;
};

// Locks handed to the file-work thread at the end: each stays listed (and
// so reachable) until that thread deletes it; one the thread never gets to,
// given up with its queue, goes with the process.
struct GivenUpLocks {
    std::mutex mutex;
    std::vector<SingleCopyLock*> locks;
};
GivenUpLocks& LocksGivenUp() {
    static GivenUpLocks* const given = new GivenUpLocks;
    return *given;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

FrmMain::FrmMain(MainWindowServices s, QWidget* parent)
    : QMainWindow(parent), folder_(std::move(s.folder)), lockFile_(s.lockFile) {
    setObjectName("frmMain");
    // Nothing behind an open dialog runs: not even a press of an assistive
    // tool (the window's controls are made below). In a dialog, Enter
    // presses the button that has the focus.
    KeepPressesFromBehindDialogs();
    EnterPressesTheFocusedButton();
    ArrowsAmongShownButtons();
    if (!s.prompts) ownPrompts_ = std::make_unique<QtPrompts>(this);
    if (!s.link) ownLink_ = std::make_unique<AbsentPortLink>(s.prompts ? *s.prompts : *ownPrompts_);
    if (!s.screen) ownScreen_ = std::make_unique<GraphScreen>();
    screen_ = s.screen ? s.screen : ownScreen_.get();
    if (!s.curves) ownCurves_ = std::make_unique<GraphCurveDisplay>(*screen_);
    if (!s.lot) {
        auto* own = new OwnLotResults;
        ownLot_ = own;
        lot_ = &own->lot;
    } else {
        lot_ = s.lot;
    }
    if (!s.results) ownResults_ = std::make_unique<AnalysisResults>(*lot_);
    if (!s.reports) ownReports_ = std::make_unique<NullReportOutput>();
    if (!s.files) ownFiles_ = std::make_unique<LoadedSetCommands>(s.prompts ? *s.prompts : *ownPrompts_);
    if (!s.dialogs) ownDialogs_ = MakeProgramDialogs();
    if (!s.live) ownLive_ = std::make_unique<LiveReadings>();
    prompts_ = s.prompts ? s.prompts : ownPrompts_.get();
    link_ = s.link ? s.link : ownLink_.get();
    curves_ = s.curves ? s.curves : ownCurves_.get();
    results_ = s.results ? s.results : ownResults_.get();
    reports_ = s.reports ? s.reports : ownReports_.get();
    files_ = s.files ? s.files : ownFiles_.get();
    dialogs_ = s.dialogs ? s.dialogs : ownDialogs_.get();
    live_ = s.live ? s.live : ownLive_.get();

    BuildControls();
    {
        // The width unit beside the analysis-section boxes follows the
        // graph's units.
        TickLabelControls labels = graph_->TickLabels();
        panel_->HandGraphLabels(labels);
        screenBinding_ = BindScreenGraph(*screen_, graph_->Canvas(), labels, this);
    }
    graphView_ = new GraphView(GraphViewParts{*this, fraMain, *screen_, live_->recording, *prompts_, *status_, folder_},
                               *graph_, *link_, *results_);
    connect(graphView_, &GraphView::GraphSetupAsked, this, [this] {
        // The graph setup command, as its menu item runs it (nothing while
        // the item is disabled).
        QAction* item = menuItems["mnuGraph"];
        if (item && item->isEnabled()) RunCommand(Command::Graph);
    });
    {
        RangeEditorFrame& editor = graphView_->RangeEditor();
        Register(editor.fraMaster, "fraMaster");
        for (int i = 0; i < 2; ++i) Register(editor.txtMaster[static_cast<std::size_t>(i)], "txtMaster", i);
        Register(editor.Label10, "Label10");
        Register(editor.Label20, "Label20");
    }
    for (const PlacedText& t : BuiltTexts()) ApplyText(t.target, t.text);
    for (const FixedEntry& f : MainFixedTexts()) ApplyText(f.target, std::string(f.text));
    setWindowTitle(Q(kMainWindowTitle));
    setMinimumSize(TwipsToPixels(twips::kMinWidth), TwipsToPixels(twips::kMinHeight));

    // The poll timer `tmrGetValue` belongs to the machine link; the test
    // run's one-shot timer is created stopped.
    tmrAnyWork_->setInterval(500);
    connect(tmrAnyWork_, &QTimer::timeout, this, [this] { link_->AnyWorkTick(anyWorkJob_); });

    // Buttons and lists whose handlers belong to this window.
    for (const CommandButton& b : MainCommandButtons()) {
        auto* button = qobject_cast<QAbstractButton*>(Control(b.name, b.index));
        const Command command = b.command;
        SetActOf(button, OperatorAct::Command);
        connect(button, &QAbstractButton::clicked, this, [this, command] { OperatorCommand(command); });
    }
    connect(graph_, &GraphPanel::AutoSizePressed, this, [this] { cmdAutoSize_Click(); });
    connect(testColumn_, &TestColumnPanel::TestKindChosen, this, [this](int) { cboSetKind_Click(); });

    // Choices stored by their controls; an assignment from code that changes
    // the value runs the same handler as the operator's click.
    connect(testColumn_, &TestColumnPanel::AutoNameToggled, this, [this](bool on) {
        tSettings().AutoName.On = on ? -1 : 0;
        SaveSettingsReported(folder_);
    });
    connect(testColumn_, &TestColumnPanel::LotFilesChosen, this, [this](int index) {
        if (index < 0) return;
        CommitTypedEdits();
        tSettings().AutoName.MaxIndex = static_cast<std::int16_t>(index == 20 ? 998 : index);
        SaveSettingsReported(folder_);
        SampleInfoView();
    });
    connect(testColumn_, &TestColumnPanel::CurvesPerGraphChosen, this, [this](int index) {
        if (index < 0) return;
        tSettings().CurvesPerGraph = static_cast<std::int16_t>(index);
        SaveSettingsReported(folder_);
    });
    connect(graph_, &GraphPanel::SectionWidthToggled, this, [this](bool on) {
        tSettings().Section.On = on ? -1 : 0;
        curves_->RedrawGrid();
        curves_->DrawAllCurves(0);
        SaveSettingsReported(folder_);
    });
    connect(graph_, &GraphPanel::CrossHairToggled, this, [this](bool on) {
        tSettings().View.CrossHair = on ? -1 : 0;
        SaveSettingsReported(folder_);
    });

    // The crosshead jog, the speed options and custom speeds, the range
    // options, the tares, the return and the displacement source; and the
    // live values on their labels.
    MachineControlWidgets machine;
    testColumn_->HandMachineControls(machine);
    panel_->HandMachineControls(machine);
    graph_->HandMachineControls(machine);
    MachineControlServices services;
    services.sendOrder = [this](std::string_view command) { link_->SendOrder(command); };
    services.sendOrders = [this](std::span<const std::string> orders) { link_->SendOrders(orders); };
    services.saveCalibration = [this] { SaveCalibrationReported(folder_); };
    services.saveSettings = [this] { SaveSettingsReported(folder_); };
    services.showCrossheadRange = [this] { ShowCrossheadRange(); };
    services.cancelPendingAutoReturn = [this] { CancelPendingAutoReturn(); };
    machineControls_ = std::make_unique<MachineControlsQt>(machine, std::move(services), ProgramManualMotionRecords(*live_));
    // The focus lands on a control that starts, moves or clears something
    // only where the operator sends it.
    {
        std::vector<QWidget*> noLanding(machine.jog.begin(), machine.jog.end());
        noLanding.insert(noLanding.end(), {machine.cmdLoadTare, machine.cmdDispTare, machine.cmdExtTare, machine.cmdReturn});
        for (const char* name : {"cmdClear", "cmdTestStart", "cmdCtrlReturn", "cmdDemoBrake"})
            noLanding.push_back(qobject_cast<QWidget*>(Control(name)));
        focusKeeper_ = new FocusKeeper(*this, std::move(noLanding));
    }
    link_->AttachLiveLabels(&testColumn_->LiveValues());

    UpdateCommandStates();

    // Files that cannot be written are told through the window's prompts,
    // once per file in each step of the operator.
    SetWriteFailurePrompts(prompts_);
    SetWriteFailureFollowUp([this] {
        if (heldFailures_) return;
        heldFailures_ = std::make_unique<WriteFailureBatch>();
        QTimer::singleShot(0, this, [this] { heldFailures_.reset(); });
    });

    // The window's children go in the order they were added, after its
    // members: the lot results it made itself outlive the view that shows
    // their grid.
    if (ownLot_) ownLot_->setParent(this);
}

FrmMain::~FrmMain() {
    if (testRunning_) SetTestRuns(false);
    StopNotingTemporaries();
    if (WriteFailurePrompts() == prompts_) SetWriteFailurePrompts(nullptr);
    SetWriteFailureFollowUp({});
    heldFailures_.reset();
    link_->AttachLiveLabels(nullptr);
    // While the children are deleted Qt still sends them focus and hide
    // events: every filter that reads this window's members goes first.
    delete focusKeeper_;
    focusKeeper_ = nullptr;
    emit ControlsAboutToGo();
    delete panel_;
    panel_ = nullptr;
    if (activated_) SetHistorySink({});
    screenBinding_.reset();
}

QObject* FrmMain::Control(std::string_view name, int index) const { return controls_.Find(name, index); }

// ---------------------------------------------------------------------------
// Start-up

void FrmMain::TellSweep(const LeftoverSweep& sweep) {
    for (const std::string& line : LeftoverSweepHistory(sweep, tSettings().Language)) WriteHistory(line);
}

void FrmMain::SweepLeftoversAside() {
    const fs::path folder = folder_;
    const std::vector<fs::path> sampleFolders = LeftoverFolders(folder_);
    FileWorker* worker = FileWork().worker;
    if (!worker) {
        LeftoversSwept(SweepLeftoverFiles(folder, sampleFolders));
        return;
    }
    const QPointer<FrmMain> self(this);
    worker->Post([folder, sampleFolders, self]() -> FileWorker::Completion {
        auto sweep = std::make_shared<const LeftoverSweep>(SweepLeftoverFiles(folder, sampleFolders));
        return [self, sweep] {
            if (self) self->LeftoversSwept(*sweep);
        };
    });
}

void FrmMain::LeftoversSwept(const LeftoverSweep& sweep) {
    TellSweep(sweep);
    leftoversSwept_ = true;
    // What a killed test or save left is offered once the sweep has let
    // go of what it names, and the window runs.
    if (activated_) files_->OfferLeftSamples();
}

void FrmMain::StartNotingTemporaries() {
    // From here on every temporary file a write makes under a name is noted
    // first, for the next start's sweep; a note that cannot be written is
    // told before the write goes on (on the window's thread: now, or from a
    // write on another thread as soon as the window's loop runs).
    NoteTemporaryFilesIn(folder_ / kTemporaryNotesFileName, [this](const FailedWrite& failed) {
        QMetaObject::invokeMethod(this, [this, failed] {
            RecordWriteFailure(failed);
            SetStatusPanel(2, Q(std::string(kNotesNotWritten.In(tSettings().Language)) +
                                (failed.reason.empty() ? std::string() : " (" + failed.reason + ")")));
        });
    });
    notingTemporaries_ = true;
}

void FrmMain::StopNotingTemporaries() {
    if (std::exchange(notingTemporaries_, false)) NoteTemporaryFilesIn({});
}

bool FrmMain::TakeLock() {
    // The program folder, made when missing: when it cannot be made, that
    // is why the lock cannot be taken.
    std::error_code made;
    fs::create_directories(folder_, made);
    // One running copy per program folder: the lock of a live copy refuses
    // this one; a lock file nobody holds is taken over, whatever it holds.
    const fs::path lockPath = folder_ / kLockFileName;
    lock_ = std::make_unique<SingleCopyLock>(lockFile_);
    SingleCopyLock::Result result = lock_->Take(lockPath);
    // A copy that cannot be checked: told, and taken over only when the
    // operator says so after the warning.
    if (result.outcome == SingleCopyLock::Outcome::Unproven) {
        if (!prompts_->AskWarned(LockTakeOverText(lockPath, result.holder), kLockTitle)) {
            phase_.Refuse();
            lock_.reset();
            return false;
        }
        const SingleCopyLock::Holder stale = result.holder;
        result = lock_->TakeOver(lockPath, stale);
        if (result.outcome == SingleCopyLock::Outcome::Taken)
            lockTakenOver_ = "Lock Taken Over: " + lockPath.string() + " of process " + stale.process + " on " +
                             stale.host + ", written " + LocalTimeText(stale.written);
        // Another copy took it meanwhile.
        else if (result.outcome == SingleCopyLock::Outcome::Unproven)
            result.outcome = SingleCopyLock::Outcome::HeldByCopy;
    }
    // A folder in which no file can be made cannot keep the settings either.
    std::string folderReason;
    if (result.outcome == SingleCopyLock::Outcome::Taken) {
        folderReason = FolderCreateError(folder_);
        if (!folderReason.empty()) {
            lock_->Release();
            result = {SingleCopyLock::Outcome::NotMade, folderReason, {}};
        }
    }
    if (result.outcome == SingleCopyLock::Outcome::Taken) {
        phase_.LockTaken();
        return true;
    }
    phase_.Refuse();
    lock_.reset();
    switch (result.outcome) {
        case SingleCopyLock::Outcome::HeldByCopy:
            prompts_->Show(kOnlyOneText, kOnlyOneTitle, PromptIcon::Warning);
            break;
        case SingleCopyLock::Outcome::Unusable:
            prompts_->Show(LockUnusableText(lockPath, result.reason), kOnlyOneTitle, PromptIcon::Critical);
            break;
        default: {
            const std::string reason = made ? made.message() : result.reason;
            prompts_->Show(FolderNotWritableText(folder_, reason), kOnlyOneTitle, PromptIcon::Critical);
            break;
        }
    }
    return false;
}

bool FrmMain::Load(const std::function<void()>& lockTaken) {
    if (!TakeLock()) return false;
    if (lockTaken) lockTaken();

    // Start-up writes the settings from several steps: one box per file.
    WriteFailureBatch batch;

    // A crosshead that a program ended by force left moving stops first,
    // before any file work but the serial settings the port needs (a folder
    // that hangs, a huge note of a killed write): the stopwatch and the
    // records' defaults, the port's settings, the probe of the ports, the
    // port and its stop.
    InitStopwatch();
    ReadStopwatch(0);
    SetSettingsDefaults(folder_);
    SetCommDefaults(live_->link.tCommBuf);
    SetCalibrationDefaults();
    LoadCommSettings(folder_);
    link_->CommPortScan();
    const bool portOpen = link_->OpenAndStopFirst();

    // The history: its "Message" folder first (a first start has none), so
    // that "Program Begin" is the first line of every start's file.
    {
        std::error_code ec;
        fs::create_directory(folder_ / "Message", ec);
    }
    SetHistoryFolder(folder_);
    OpenHistoryFile();
    WriteHistory("Program Begin");
    if (!lockTakenOver_.empty()) WriteHistory(lockTakenOver_);

    // Pages, menus and buttons that belong to other machine configurations
    // are hidden, and the step rows lose their border.
    resultPanel_->HideHistoryPage();
    mnuDrag->menuAction()->setVisible(false);
    panel_->DropStepRowBorders();

    // The records: their defaults (taken above), then their files.
    LoadSettings(folder_);
    ClampSettingsCodes(tSettings());
    // Without a lock on the folder, said in the language of the settings.
    if (lock_->ByContentOnly())
        WriteHistory(std::string(kNoFileLock.In(tSettings().Language)) + (folder_ / kLockFileName).string() + " (" +
                     lock_->NoLockReason() + ")" + std::string(kNoFileLockAfter.In(tSettings().Language)));
    // History lines the last run gave up at its end (its disk did not answer).
    if (const std::size_t lines = TakeUnwrittenHistoryLines(folder_))
        WriteHistory(UnwrittenHistoryLinesText(lines, tSettings().Language));
    SetLanguageUnitNames();
    ShowCompanyText(Q(CompanyPanelText()));
    SetInfoDefaults();  // in the settings' units
    LoadDataInfo(folder_);
    phase_.RecordsRead();
    CheckDataFolders(folder_, *prompts_);
    // The lines of the stop, once the history's folder is there.
    link_->HistoryBegun();
    // The temporary files of writes that were killed, which the notes name:
    // this run notes its own from here on (the notes keep what they hold
    // until the sweep has read them), and the sweep runs on the file-work
    // thread, so that a folder a note names that hangs holds neither the
    // window nor the port.
    StartNotingTemporaries();
    SweepLeftoversAside();
    LoadCalibration(folder_);
    ClampCalibrationCodes(tMachineSetup(), tRangeOutput());

    // Check boxes and lists take the stored choices.
    graph_->EndGraphTry();
    testColumn_->ShowAutoReturn(tSettings().TestCond.AutoReturn == -1);
    graph_->EnableReturn(false);
    testColumn_->ShowAutoName(tSettings().AutoName.On == -1);
    testColumn_->ShowLotFiles(tSettings().AutoName.MaxIndex <= 19 ? tSettings().AutoName.MaxIndex : 20);
    testColumn_->ShowCurvesPerGraph(tSettings().CurvesPerGraph);
    graph_->ShowSectionWidth(tSettings().Section.On == -1);
    graph_->ShowCrossHair(tSettings().View.CrossHair != 0);

    // The graph's read-out of the mouse position.
    graph_->ShowSecondYAxisCaption(CurrentGraph().YAxisShown[1] == -1);
    ColorGraphLabels();
    tSettings().DispOffset = 0;

    // The test-kind list and the condition page.
    panel_->AllowStepPage();
    testColumn_->ListTestKinds(TestKindNames());
    testColumn_->SelectTestKind(tSettings().TestKind);
    ShowConditionTabForKind();
    cboSetKind_Click();

    // The jog controls.
    testColumn_->ShowJogSpeeds(tMachineSetup().JogPreset[0], tMachineSetup().JogPreset[1],
                               Q(FormatNumber(tMachineSetup().JogSpeed[0], "#0.0")),
                               Q(FormatNumber(tMachineSetup().JogSpeed[1], "#0.0")));

    // The range options (their handlers queue the range commands).
    panel_->ShowRanges(tRangeOutput().LoadRange, tRangeOutput().ExtSelect == 0   ? tRangeOutput().DispRange
                                                : tRangeOutput().ExtSelect == 1 ? tRangeOutput().ExtRange
                                                                              : -1);

    // This configuration has no extension channel.
    panel_->ShowNoExtensionChannel();

    // The point-view key of the toolbar and its menu item show the stored
    // state (no redraw).
    for (QAction* a : {tlbButton[7], menuItems[std::string(MenuItemOf(Command::PointView))]}) {
        const QSignalBlocker quiet(a);
        a->setChecked(tSettings().ShowPoints == -1);
    }

    // The live values: their units, and the displacement source.
    ShowUnitCaptions();
    testColumn_->ShowDisplacementSource(tSettings().DispSource);

    // Commands that need loaded files; the test buttons.
    for (Command c : {Command::LotSave, Command::SaveAs, Command::Smooth, Command::GraphAna, Command::AfterBreakDiameter,
                      Command::AfterBreakLength})
        SetCommandEnabled(c, false);
    testColumn_->ShowTestButtonsAtStart(link_->Has(LinkPart::TestRun), palette().color(QPalette::Button));

    // The result grid, the axes and the test-condition panel.
    results_->BuildResultGrid();
    curves_->RedrawAxes();
    SampleInfoView();

    // The serial link: a port that did not open at once is opened again,
    // its failure told in the chosen language (one that opens now gets the
    // stop first); the range commands are queued once more.
    if (!portOpen && link_->CommOpen()) link_->StopCrosshead();
    SetMaxRanges();

    // Window placement; the size change lays the window out.
    move(0, 0);
    resize(TwipsToPixels(twips::kWindowWidth), TwipsToPixels(twips::kWindowHeight));
    LayoutControls();

    // Every text in the chosen language.
    FormLanguage();
    FormLanguage_Sub1();

    phase_.StartedUp();
    return true;
}

void FrmMain::SetMaxRanges() {
    machineControls_->Motion().SetMaxLoad();
    if (tRangeOutput().ExtSelect == 0) machineControls_->Motion().SetMaxDisp();
}

void FrmMain::Activate() {
    if (activated_ || !phase_.Running()) return;
    activated_ = true;
    move(x(), TwipsToPixels(100));
    testColumn_->ShowThisMachine();
    menuItems["mnuSetClick"]->setVisible(false);
    graph_->ShowReturn();
    link_->StartPolling(1000);
    SetHistorySink([this](const std::string& history) {
        resultPanel_->ShowHistory(QString::fromStdString(history));
    });
    // What a program killed during a test or a save left behind (once the
    // start-up's sweep is done); the stop of a crosshead it may have left
    // moving went out when the start-up opened the port.
    if (leftoversSwept_) files_->OfferLeftSamples();
}

void FrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!activated_ && phase_.Running()) QTimer::singleShot(0, this, [this] { Activate(); });
}

void FrmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Activate();
    if (event->type() == QEvent::WindowStateChange) LayoutControls();
}

// ---------------------------------------------------------------------------
// Exit

bool FrmMain::AskExit() {
    return prompts_->Ask(kExitQuestion.text.In(tSettings().Language), kExitQuestion.title.In(tSettings().Language));
}

void FrmMain::closeEvent(QCloseEvent* event) {
    // Refused, still starting, or ending: the window goes without questions.
    if (!phase_.Running()) {
        event->accept();
        return;
    }
    if (link_->TestState() != 0 || !AskExit()) {
        event->ignore();
        return;
    }
    Shutdown(true);
    event->accept();
}

void FrmMain::ExitFromMenu() {
    if (!AskExit()) return;
    Shutdown(true);
    close();
}

void FrmMain::EndWithoutQuestions() { Shutdown(false); }

void FrmMain::EndBySignal() {
    EndWithoutQuestions();
    // Inside a dialog's or a box's own loop the code that opened it would go
    // on after it, and so would a start-up still under way (its boxes run the
    // only loop there is yet).
    const bool nested = QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
                        QThread::currentThread()->loopLevel() != 1;
    if (nested || !Loaded()) std::_Exit(0);
    close();
    QCoreApplication::exit(0);
}

void FrmMain::AtTheEnd(std::function<void()> work) {
    FileWorker* worker = FileWork().worker;
    if (!worker) {
        work();
        return;
    }
    worker->Post([work = std::move(work)]() -> FileWorker::Completion {
        work();
        return nullptr;
    });
}

void FrmMain::Shutdown(bool ask) {
    if (!phase_.BeginEnd()) return;
    // An end that asks nothing (a signal: nobody may be there to read a
    // box) hands its record files to the file-work thread, within the end's
    // bound; File > Exit writes them at once and says in a box what failed.
    FileWork().ending = !ask;
    // Without questions nothing is shown: failures reach the history.
    if (!ask && WriteFailurePrompts() == prompts_) SetWriteFailurePrompts(nullptr);
    WriteFailureBatch batch;
    for (EndStep step = phase_.Next(); step != EndStep::Done; step = phase_.Next()) {
        RunEndStep(step, ask);
        phase_.Finished(step);
    }
}

void FrmMain::RunEndStep(EndStep step, bool ask) {
    switch (step) {
        case EndStep::StopTest:
            // Exit and closing the window are refused while a test runs.
            if (!ask) SkipFailure([&] { link_->StopTestForExit(); });
            return;
        case EndStep::Stop:
            // Nothing of the test run's timer comes after the stop (a pending
            // automatic return would move the crosshead again).
            tmrAnyWork_->stop();
            SkipFailure([&] { link_->FlushQueue(); });
            return;
        case EndStep::KeepTest:
            if (!ask) SkipFailure([&] { link_->KeepTestForExit(); });
            return;
        case EndStep::Release:
            // What the operator typed and did not commit is kept, after the
            // stop and before the loaded samples and the records take it.
            SkipFailure([&] { CommitTypedEdits(); });
            SkipFailure([&] {
                if (files_->SampleCount() == 0) return;
                if (ask) files_->ReleaseAtExit();
                else files_->ReleaseWithoutQuestions();
                // A signal during the question has ended the program from here on.
                if (phase_.Next() != EndStep::Release) return;
                curves_->RestoreAxisRanges();
            });
            return;
        case EndStep::Records:
            // Ended during the start-up before the records were read, the
            // files stay as they are.
            if (!phase_.HasReadRecords()) return;
            SkipFailure([&] { SaveSettingsReported(folder_); });
            SkipFailure([&] { SaveDataInfoReported(folder_); });
            return;
        case EndStep::Leftovers:
            SkipFailure([&] {
                // A recording that was neither saved nor declined (this run's,
                // or one left before and not yet answered) stays for the next
                // start; anything else of that name left behind goes.
                if (live_->recording.RecordingFilePending()) return;
                const fs::path analog = folder_ / kTempDataFileName;
                AtTheEnd([folder = folder_, analog] {
                    if (RecordingFileHoldsASample(folder)) return;
                    std::error_code ec;
                    fs::remove(RecordingSaveNoteFile(analog), ec);
                    if (fs::is_regular_file(analog, ec)) fs::remove(analog, ec);
                });
            });
            return;
        case EndStep::ClosePort:
            SkipFailure([&] { link_->CommClose(); });
            return;
        case EndStep::Folders:
            if (phase_.HasReadRecords())
                SkipFailure([&] { AtTheEnd([folders = DataFoldersToTidy()] { RemoveEmptyFolders(folders); }); });
            return;
        case EndStep::History: {
            // The stop went out long before: the file-work thread now gets
            // the end's writes done, then its last lines, within one bound in
            // all; what it tells of the end's writes comes before the end's
            // line, which is the run's last in the file (the machine link
            // went quiet with its port). After the bound the event thread
            // touches no disk: the notes of temporaries and the lock go on
            // that thread too, or with the process.
            const auto bound = FileWorker::kEndWait;
            const auto until = std::chrono::steady_clock::now() + bound;
            // The end's last lines keep a part of the bound of their own: a
            // data folder that does not answer holds up no history line.
            SkipFailure([&] { SettleFileWork(bound - bound / 6); });
            SkipFailure([&] {
                WriteHistory("Program End");
                WriteHistory("");
            });
            CloseHistoryFile();
            if (FileWork().worker) {
                if (std::exchange(notingTemporaries_, false))
                    FileWork().worker->Post([]() -> FileWorker::Completion {
                        NoteTemporaryFilesIn({});
                        return nullptr;
                    });
                // Given up with the queue, the lock goes with the process.
                if (SingleCopyLock* lock = lock_.release()) {
                    {
                        const std::lock_guard<std::mutex> hold(LocksGivenUp().mutex);
                        LocksGivenUp().locks.push_back(lock);
                    }
                    FileWork().worker->Post([lock]() -> FileWorker::Completion {
                        {
                            const std::lock_guard<std::mutex> hold(LocksGivenUp().mutex);
                            std::erase(LocksGivenUp().locks, lock);
                        }
                        delete lock;
                        return nullptr;
                    });
                }
            }
            SkipFailure([&] {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    until - std::chrono::steady_clock::now());
                FinishFileWork(std::max(left, std::chrono::milliseconds(0)));
                RecordUnwrittenHistoryLines(folder_, std::exchange(FileWork().historyLinesGivenUp, 0));
            });
            FileWork().ending = false;
            if (activated_) SetHistorySink({});
            StopNotingTemporaries();
            lock_.reset();
            return;
        }
        case EndStep::Done:
            return;
    }
}

// ---------------------------------------------------------------------------
// Layout

void FrmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    LayoutControls();
}

void FrmMain::LayoutControls() {
    if (isMinimized()) return;
    if (layout()) layout()->activate();  // the client area follows the window's size at once
    const int w = PixelsToTwips(width());
    const int h = PixelsToTwips(height());
    const int xunit = graph_->XCaptionWidth().value_or(twips::kXunitDesignWidth);
    const int yunit1 = graph_->SecondYCaptionWidth().value_or(twips::kYunit1DesignWidth);
    layout_ = ComputeLayout(w, h, isMaximized() || isFullScreen(), xunit, yunit1);
    const MainLayout& l = layout_;

    const int clientW = client_->width();
    const int clientH = client_->height();
    tlb->setGeometry(0, 0, clientW, TwipsToPixels(twips::kToolbarHeight));
    status_->Place(clientW, clientH);

    SetTwips(fraMain, l.fraMain);
    testColumn_->Place(l);
    resultPanel_->Place(l);
    panel_->Place(l);
    graph_->Place(l);

    curves_->RedrawAxes();
    curves_->DrawAllCurves(0);
}

// ---------------------------------------------------------------------------
// Texts

void FrmMain::ApplyText(const TextTarget& target, const std::string& text) {
    const QString q = Q(text);
    if (target.role == TextRole::Tab) {
        if (auto* tabs = qobject_cast<QTabWidget*>(Control(target.control)))
            tabs->setTabText(target.index, q);
        return;
    }
    QObject* o = Control(target.control, target.index);
    if (!o) return;
    if (target.role == TextRole::ToolTip) {
        if (auto* a = qobject_cast<QAction*>(o)) a->setToolTip(q);
        else if (auto* w = qobject_cast<QWidget*>(o)) w->setToolTip(q);
        return;
    }
    if (auto* a = qobject_cast<QAction*>(o)) a->setText(q);
    else if (auto* m = qobject_cast<QMenu*>(o)) m->setTitle(q);
    else if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setText(q);
    else if (auto* gb = qobject_cast<QGroupBox*>(o)) gb->setTitle(q);
    else if (auto* l = qobject_cast<QLabel*>(o)) l->setText(Q(StripAccessKeys(text)));
}

void FrmMain::ApplyTexts(int language) {
    for (const PlacedText& t : LanguageTexts(language)) ApplyText(t.target, t.text);
}

void FrmMain::FormLanguage() {
    ApplyQtLanguage(tSettings().Language);  // Qt's own buttons and dialogs follow
    testColumn_->RenameTestKinds(TestKindNames());
    cboSetKind_Click();
    results_->SetResultGridNames();
    setWindowTitle(Q(kMainWindowTitle));
    ApplyTexts(tSettings().Language);
    // The strength unit is spelt by the language ("mm²" or "mm^2").
    ShowUnitCaptions();
    ShowStatusPanelsInLanguage();
}

void FrmMain::FormLanguage_Sub1() {
    const std::string& unit = UnitNameAt(aLoadUnitName(), tSettings().IndUnits.Load);
    for (int i = 0; i < 4; ++i) {
        if (auto text = LoadRangeCaption(tSettings().Language, i, tRangeOutput().MaxLoad[static_cast<std::size_t>(i)], unit))
            panel_->ShowLoadRangeCaption(i, Q(*text));
    }
}

void FrmMain::ShowCrossheadRange() {
    int kind = testColumn_->ChosenTestKind();
    if (kind < 0 || kind >= kKindPlaces) kind = CurrentTestKind();
    const int range = std::clamp<int>(tRangeOutput().LoadRange, 0, 3);
    testColumn_->ShowCrossheadRange(Q(CrossheadRangeText(tSettings().Language, tMachineSetup().CrossheadDir[static_cast<std::size_t>(kind)],
                                           range, tRangeOutput().MaxLoad[static_cast<std::size_t>(range)],
                                           UnitNameAt(aLoadUnitName(), tSettings().IndUnits.Load))));
}

void FrmMain::StartAnyWork(AnyWorkJob job, int ms) {
    anyWorkJob_ = job;
    tmrAnyWork_->start(ms);
}

void FrmMain::StopAnyWork() { tmrAnyWork_->stop(); }

AnyWorkJob FrmMain::PendingAnyWork() const { return tmrAnyWork_->isActive() ? anyWorkJob_ : AnyWorkJob::None; }

void FrmMain::CancelPendingAutoReturn() {
    if (tmrAnyWork_->isActive() && JogDropsJob(anyWorkJob_)) tmrAnyWork_->stop();
}

ManualMotion& FrmMain::Motion() { return machineControls_->Motion(); }

void FrmMain::JogStopped() {
    if (machineControls_) machineControls_->JogStopped();
}

std::map<std::string, std::string> FrmMain::AllTexts() const {
    std::map<std::string, std::string> out;
    for (const auto& entry : controls_.All()) {
        const std::string& key = entry.first;
        const auto& o = entry.second;
        auto put = [&](const std::string& suffix, const QString& text) { out[key + suffix] = text.toStdString(); };
        if (auto* a = qobject_cast<QAction*>(o)) {
            put(".text", a->text());
            put(".tip", a->toolTip());
        } else if (auto* m = qobject_cast<QMenu*>(o)) {
            put(".title", m->title());
        } else if (auto* tabs = qobject_cast<QTabWidget*>(o)) {
            for (int i = 0; i < tabs->count(); ++i) put(".tab" + std::to_string(i), tabs->tabText(i));
        } else if (auto* c = qobject_cast<QComboBox*>(o)) {
            for (int i = 0; i < c->count(); ++i) put(".item" + std::to_string(i), c->itemText(i));
            put(".current", QString::number(c->currentIndex()));
        } else if (auto* w = qobject_cast<QWidget*>(o)) {
            put(".tip", w->toolTip());
            if (auto* b = qobject_cast<QAbstractButton*>(o)) put(".text", b->text());
            else if (auto* gb = qobject_cast<QGroupBox*>(o)) put(".title", gb->title());
            else if (auto* l = qobject_cast<QLabel*>(o)) put(".text", l->text());
        }
    }
    out["frmMain.title"] = windowTitle().toStdString();
    return out;
}

// ---------------------------------------------------------------------------
// Status bar

void FrmMain::SetStatusPanel(int panel, const QString& text) {
    if (panel >= 1 && panel <= 3) panelTexts_[static_cast<std::size_t>(panel)] = {};
    status_->SetText(panel, text);
}

void FrmMain::SetStatusPanelIn(int panel, const std::array<QString, 2>& texts) {
    if (panel < 1 || panel > 3) return;
    status_->SetText(panel, texts[tSettings().Language == kLanguageKorean ? 0 : 1]);
    panelTexts_[static_cast<std::size_t>(panel)] = texts;
}

void FrmMain::ShowStatusPanelsInLanguage() {
    if (!status_) return;
    for (int panel = 1; panel <= 3; ++panel) {
        const auto& texts = panelTexts_[static_cast<std::size_t>(panel)];
        const QString shown = status_->Text(panel);
        // Only what the panel still shows of them (another part of the
        // window may have written it since).
        if (shown.isEmpty() || (shown != texts[0] && shown != texts[1])) continue;
        status_->SetText(panel, texts[tSettings().Language == kLanguageKorean ? 0 : 1]);
    }
}

QString FrmMain::StatusPanel(int panel) const { return status_->Text(panel); }

void FrmMain::ShowCompanyText(const QString& text) { status_->ShowCompanyText(text, font()); }

// ---------------------------------------------------------------------------
// Test kind

void FrmMain::cboSetKind_Click() {
    // What was typed is stored under the kind it was typed for.
    CommitTypedEdits();
    ShowCrossheadRange();
    const int index = testColumn_->ChosenTestKind();
    if (index < 0 || index >= kTestKindCount || index == tSettings().TestKind) return;
    // Samples of another kind are not analysed as this one: they are
    // cleared first, or the kind stays.
    if (const std::vector<int> others = LoadedKindsOtherThan(index); !others.empty()) {
        const KindChangeQuestion q = AskClearForKind(others, index, tSettings().Language);
        if (prompts_->Ask(q.text, q.title)) files_->Clear();
        if (!LoadedKindsOtherThan(index).empty()) {
            testColumn_->SelectTestKind(tSettings().TestKind);
            return;
        }
    }
    tSettings().TestKind = static_cast<std::int16_t>(index);
    ShowConditionTabForKind();
    SampleInfoView();
    // Tear and peel strengths are a force per length.
    ShowUnitCaptions();
    const GraphSetup& g = CurrentGraph();
    curves_->LayoutTickLabels(g.YLines, g.XLines);
    results_->BuildResultGrid();
    if (files_->SampleCount() > 0) {
        for (int slot = 0; slot < files_->SampleCount(); ++slot) files_->RebuildDisplayCurve(slot);
        results_->RecalcAllResults();
    } else if (tSettings().Folders.Sync == 0) {
        tSettings().Folders.Result.assign(tSettings().Folders.Data[static_cast<std::size_t>(index)].clean());
    }
    // The plot is drawn again on the new kind's axes, its ranges kept (as
    // Auto Size draws it): the curves and the cross hair then read on the
    // scale the labels show.
    curves_->RedrawAxes();
    curves_->DrawAllCurves(0);
    SaveSettingsReported(folder_);
}

void FrmMain::ShowConditionTabForKind() {
    const bool step = CurrentTestKind() == 6;
    panel_->ShowPageForKind(step);
}

void FrmMain::SampleInfoView() {
    if (panel_) panel_->SampleInfoView();
}

// ---------------------------------------------------------------------------
// Commands

std::vector<QObject*> FrmMain::CommandControls(Command command) const {
    std::vector<QObject*> controls;
    for (const MenuEntry& m : MainMenuTree())
        if (!m.name.empty() && !m.submenu && m.command == command) controls.push_back(Control(m.name));
    for (const ToolbarButton& b : MainToolbar())
        if (!b.key.empty() && b.command == command) controls.push_back(tlbButton[static_cast<std::size_t>(b.position)]);
    for (const CommandButton& b : MainCommandButtons())
        if (b.command == command) controls.push_back(Control(b.name, b.index));
    std::erase(controls, nullptr);
    if (controls.empty())
        throw std::logic_error("command " + std::string(CommandName(command)) + " has no control in the window");
    return controls;
}

void FrmMain::ApplyCommandState(Command command) {
    const auto it = wanted_.find(command);
    const bool enabled = !testRunning_ && it != wanted_.end() && it->second;
    for (QObject* o : CommandControls(command)) {
        if (auto* a = qobject_cast<QAction*>(o)) a->setEnabled(enabled);
        else if (auto* w = qobject_cast<QWidget*>(o)) w->setEnabled(enabled);
    }
}

void FrmMain::SetCommandEnabled(Command command, bool enabled) {
    wanted_[command] = enabled;
    ApplyCommandState(command);
}

void FrmMain::UpdateCommandStates() {
    auto ready = [this](Command c) -> bool {
        switch (c) {
            case Command::Open:
            case Command::LotSave:
            case Command::SaveAs:
            case Command::Smooth:
            case Command::AutoName:
                return files_->Has(c);
            // The result-grid export needs the grid itself.
            case Command::SaveResult: return files_->Has(c) && results_->Built();
            case Command::Print: return reports_->Built();
            case Command::Preview: return reports_->Built() && dialogs_->Has(c);
            case Command::Exit:
            case Command::Clear:
            case Command::PointView:
            case Command::DragUDLR:
            case Command::DragUD:
            case Command::DragLR:
            case Command::AfterBreakDiameter:
            case Command::AfterBreakLength:
                return true;
            default: return dialogs_->Has(c);
        }
    };
    for (Command c : AllCommands()) SetCommandEnabled(c, ready(c));
    graph_->EnableAutoSize(curves_->Built());
    // Manual yield selection needs the analysis' routines.
    graph_->EnableReYield(screen_->manualYield != nullptr);
    testColumn_->EnableJog(link_->Has(LinkPart::Jog));
    testColumn_->EnableTares(link_->Has(LinkPart::Tare));
}

void FrmMain::EnableCommandsForTest(bool running) {
    testRunning_ = running;
    SetTestRuns(running);
    const bool on = !running;
    for (QMenu* m : {mnuFile, mnuSetup, mnuAnalysis}) m->menuAction()->setEnabled(on);
    tlb->setEnabled(on);
    testColumn_->EnableTestKindChoice(on);
    for (Command c : AllCommands()) ApplyCommandState(c);
}

void FrmMain::OpenDialog(Command command) {
    // One dialog of a command at a time: a second press of its item or key
    // while it shows (an accessibility tool presses what the dialog blocks)
    // brings forward the dialog that shows.
    if (!openDialogs_.insert(command).second) {
        if (QWidget* shown = QApplication::activeModalWidget()) {
            shown->raise();
            shown->activateWindow();
        }
        return;
    }
    struct Closed {
        std::set<Command>& open;
        Command command;
        ~Closed() { open.erase(command); }
    } closed{openDialogs_, command};
    dialogs_->Show(command, *this);
}

void FrmMain::ToolbarButtonClick(const QString& key) {
    const Command c = ToolbarCommand(key.toStdString());
    if (c != Command::None) OperatorCommand(c);
}

void FrmMain::OperatorCommand(Command command) {
    if (!MayActNow(OperatorAct::Command, this)) {
        // Refused (behind a dialog, or while a test runs). A ticked item or
        // key that the press ticked or cleared turns back once the press is
        // over (the point-view item and key pass their state on to each
        // other while it goes on).
        QTimer::singleShot(0, this, [this, command] { UndoTick(command); });
        return;
    }
    // The focus comes back to where it was, however the command moved it.
    const QPointer<QWidget> had = focusWidget();
    RunCommand(command);
    if (focusKeeper_ && had) focusKeeper_->Return(had);
}

void FrmMain::UndoTick(Command command) {
    std::vector<QAction*> ticked;
    if (command == Command::PointView) ticked.push_back(tlbButton[7]);
    if (QAction* item = menuItems[std::string(MenuItemOf(command))]; item && item->isCheckable()) ticked.push_back(item);
    for (QAction* a : ticked) {
        const QSignalBlocker quiet(a);
        a->setChecked(!a->isChecked());
    }
}

void FrmMain::CommitTypedEdits() {
    if (panel_) panel_->CommitEdits();
    if (machineControls_) machineControls_->CommitEdits();
    if (graphView_) graphView_->RangeEditor().CommitEdits();
}

void FrmMain::RunCommand(Command command) {
    // The stop goes out before Exit's own commit.
    if (command != Command::Exit) CommitTypedEdits();
    switch (command) {
        case Command::None:
            throw std::logic_error("Command::None does not run");
        case Command::Exit: ExitFromMenu(); return;
        case Command::Open: files_->Open(); return;
        case Command::LotSave: files_->LotSave(); return;
        case Command::SaveAs: files_->SaveAs(); return;
        case Command::Clear: files_->Clear(); return;
        case Command::SaveResult: files_->SaveResult(); return;
        case Command::AutoName: files_->ChooseAutoFileName(); return;
        case Command::AfterBreakDiameter: CalculateAfterBreak(0, *results_); return;
        case Command::AfterBreakLength: CalculateAfterBreak(1, *results_); return;
        case Command::Print: {
            const bool yes = prompts_->Ask(kPrintQuestion.text.In(tSettings().Language),
                                           kPrintQuestion.title.In(tSettings().Language));
            if (yes) reports_->MakeReport(1);
            return;
        }
        case Command::Preview:
            OpenDialog(command);
            return;
        case Command::PrintSet: {
            // The panel's refresh writes the settings and the calibration:
            // only when the dialog changed the settings (its Ok). Cancel and
            // Esc write nothing; the captions are applied again either way.
            const Bytes before = EncodeSettings(tSettings());
            OpenDialog(command);
            const bool changed = EncodeSettings(tSettings()) != before;
            SetLanguageUnitNames();
            if (changed) SampleInfoView();
            FormLanguage();
            FormLanguage_Sub1();
            return;
        }
        case Command::Smooth:
            if (files_->SampleCount() > 0) {
                files_->SmoothAllCurves();
            } else {
                prompts_->Show(kOpenFirst.text.In(tSettings().Language), kOpenFirst.title.In(tSettings().Language),
                               PromptIcon::Information);
            }
            return;
        case Command::DragUDLR:
        case Command::DragUD:
        case Command::DragLR: {
            const int mode = command == Command::DragUDLR ? 0 : command == Command::DragUD ? 1 : 2;
            const char* items[] = {"mnuDrag_UDLR", "mnuDrag_UD", "mnuDrag_LR"};
            for (int i = 0; i < 3; ++i) menuItems[items[i]]->setChecked(i == mode);
            tSettings().View.ZoomMode = static_cast<std::int16_t>(mode);
            SaveSettingsReported(folder_);
            return;
        }
        case Command::PointView:
            tSettings().ShowPoints = tlbButton[7]->isChecked() ? -1 : 0;
            curves_->RedrawGrid();
            curves_->DrawAllCurves(0);
            return;
        // The commands that open a dialog of their own.
        case Command::Surrounding:
        case Command::Graph:
        case Command::Limit:
        case Command::Yield:
        case Command::Break:
        case Command::LineColor:
        case Command::DataTitle:
        case Command::Spec:
        case Command::SpecName:
        case Command::SetClick:
        case Command::Comm:
        case Command::Calibration:
        case Command::CalibrationAD:
        case Command::Password:
        case Command::TextAscii:
        case Command::GraphAna:
            OpenDialog(command);
            return;
    }
    throw std::logic_error("unknown command " + std::to_string(static_cast<int>(command)));
}

void FrmMain::ShowUnitCaptions() {
    // The modulus frame's unit is the strength unit, as the result grid and
    // the graph name it (not one made of the load and length units).
    testColumn_->ShowLiveUnits(UnitNameAt(aLoadUnitName(), tSettings().Units.Load),
                               UnitNameAt(aLengthUnitName(), tSettings().Units.Length), StressUnitText());
}

void FrmMain::ColorGraphLabels() {
    const GraphSetup& g = CurrentGraph();
    const auto color = [this](std::int32_t quantity) {
        return FromRecordColor(curves_->GetCurveColor(0, static_cast<std::int16_t>(quantity)));
    };
    graph_->ColorAxes(color(g.XQuantity), color(g.YQuantity[0]), color(g.YQuantity[1]));
    testColumn_->ColorLiveValues(color(0), color(1));
}

void FrmMain::cmdAutoSize_Click() {
    if (files_->SampleCount() == 0) return;
    if (tSettings().View.AutoScale[1] == -1) curves_->AutoScaleLoaded();
    else curves_->RestoreAxisRanges();
    curves_->RedrawAxes();
    curves_->DrawAllCurves(0);
}

}  // namespace qirel
