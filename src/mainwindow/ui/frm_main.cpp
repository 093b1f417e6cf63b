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
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QWindowStateChangeEvent>
#include <span>
#include <stdexcept>
#include <system_error>

#include "analysis/ui/result_grid_view.h"
#include "core/calibration_records.h"
#include "core/comm_settings.h"
#include "core/data_info.h"
#include "core/history.h"
#include "core/leftover_files.h"
#include "core/numfmt.h"
#include "core/pc_time.h"
#include "core/recording.h"
#include "core/result_items.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "core/start_codes.h"
#include "core/support_func.h"
#include "core/ui/value_label.h"
#include "core/write_failure.h"
#include "graph/graph_mouse.h"
#include "mainwindow/absent_link.h"
#include "mainwindow/accessible_names.h"
#include "mainwindow/data_folders.h"
#include "mainwindow/loaded_set.h"
#include "mainwindow/panel_conditions.h"
#include "mainwindow/subsystem_services.h"
#include "graph/ui/screen_graph.h"
#include "machine/conditioning.h"
#include "machine/manual_motion.h"
#include "machine/ui/live_labels_qt.h"
#include "machine/ui/machine_controls_qt.h"
#include "mainwindow/ui/dialog_launcher.h"
#include "mainwindow/ui/frm_main_panel.h"
#include "mainwindow/ui/graph_view.h"
#include "mainwindow/ui/program_look.h"
#include "mainwindow/ui/prompts_qt.h"

namespace qirel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kOnlyOneText = "Run Error (Only One Program )     ";
constexpr std::string_view kOnlyOneTitle = "EXIT";
constexpr const char* kLockFileName = "qirel.lock";

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

bool Korean() { return tSettings().Language == kLanguageKorean; }

// A colour value of the records (red in the lowest byte) as a colour.
QColor FromRecordColor(std::int32_t c) {
    const auto u = static_cast<std::uint32_t>(c);
    return QColor(static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF),
                  static_cast<int>((u >> 16) & 0xFF));
}

void SetTextColor(QWidget* w, const QColor& color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::ButtonText, color);
    w->setPalette(pal);
}

void SetBackColor(QWidget* w, const QColor& color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Button, color);
    w->setPalette(pal);
}

void SetTwips(QWidget* w, const TwipRect& r) {
    w->setGeometry(TwipsToPixels(r.left), TwipsToPixels(r.top), TwipsToPixels(r.width),
                   TwipsToPixels(r.height));
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

FrmMain::FrmMain(MainWindowServices s, QWidget* parent) : QMainWindow(parent), folder_(std::move(s.folder)) {
    setObjectName("frmMain");
    if (!s.prompts) ownPrompts_ = std::make_unique<QtPrompts>(this);
    if (!s.link) ownLink_ = std::make_unique<AbsentPortLink>(s.prompts ? *s.prompts : *ownPrompts_);
    if (!s.curves) ownCurves_ = std::make_unique<GraphCurveDisplay>();
    if (!s.results) ownResults_ = std::make_unique<AnalysisResults>();
    if (!s.reports) ownReports_ = std::make_unique<NullReportOutput>();
    if (!s.files) ownFiles_ = std::make_unique<LoadedSetCommands>(s.prompts ? *s.prompts : *ownPrompts_);
    if (!s.dialogs) ownDialogs_ = MakeProgramDialogs();
    prompts_ = s.prompts ? s.prompts : ownPrompts_.get();
    link_ = s.link ? s.link : ownLink_.get();
    curves_ = s.curves ? s.curves : ownCurves_.get();
    results_ = s.results ? s.results : ownResults_.get();
    reports_ = s.reports ? s.reports : ownReports_.get();
    files_ = s.files ? s.files : ownFiles_.get();
    dialogs_ = s.dialogs ? s.dialogs : ownDialogs_.get();

    BuildControls();
    BindScreenGraph(graMain, tickLabels_, this);
    graphView_ = new GraphView(*this, tickLabels_, *link_, *results_);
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

    // Shown only by the first activation.
    chkReturn->hide();
    cmdReturn->hide();
    fraManual[0]->hide();

    // The poll timer `tmrGetValue` belongs to the machine link; the test
    // run's one-shot timer is created stopped.
    tmrAnyWork->setInterval(500);
    connect(tmrAnyWork, &QTimer::timeout, this, [this] { link_->AnyWorkTick(anyWorkJob_); });

    // Buttons and lists whose handlers belong to this window.
    for (const CommandButton& b : MainCommandButtons()) {
        auto* button = qobject_cast<QAbstractButton*>(Control(b.name, b.index));
        const Command command = b.command;
        connect(button, &QAbstractButton::clicked, this, [this, command] { RunCommand(command); });
    }
    connect(cmdAutoSize, &QPushButton::clicked, this, [this] { cmdAutoSize_Click(); });
    connect(cboSetKind, &QComboBox::currentIndexChanged, this, [this](int) { cboSetKind_Click(); });

    // Choices stored by their controls; an assignment from code that changes
    // the value runs the same handler as the operator's click.
    connect(chkAutoFilename, &QCheckBox::toggled, this, [this](bool on) {
        tSettings().AutoName.On = on ? -1 : 0;
        SaveSettingsReported(folder_);
    });
    connect(cboLotFile, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        tSettings().AutoName.MaxIndex = static_cast<std::int16_t>(index == 20 ? 998 : index);
        SaveSettingsReported(folder_);
        SampleInfoView();
    });
    connect(cboSameFile, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        tSettings().CurvesPerGraph = static_cast<std::int16_t>(index);
        SaveSettingsReported(folder_);
    });
    connect(chkWidth, &QPushButton::toggled, this, [this](bool on) {
        tSettings().Section.On = on ? -1 : 0;
        curves_->RedrawGrid();
        curves_->DrawAllCurves(0);
        SaveSettingsReported(folder_);
    });
    connect(chkCross, &QPushButton::toggled, this, [this](bool on) {
        tSettings().View.CrossHair = on ? -1 : 0;
        SaveSettingsReported(folder_);
    });

    // The crosshead jog, the speed options and custom speeds, the range
    // options, the tares, the return and the displacement source; and the
    // live values on their labels.
    MachineControlWidgets machine;
    machine.jog = {cmdUpFast, cmdDownFast, cmdUp0, cmdDown0};
    machine.optSpeedUnit = optSpeedUnit;
    machine.txtMotor = txtMotor;
    machine.sliMControl = sliMControl;
    machine.optLoad = optLoad;
    machine.optDisp = optDisp;
    machine.cmdLoadTare = cmdLoadTare;
    machine.cmdDispTare = cmdDispTare;
    machine.cmdExtTare = cmdExtTare;
    machine.chkReturn = chkReturn;
    machine.cmdReturn = cmdReturn;
    machine.optCurDisp = optCurDisp;
    MachineControlServices services;
    services.sendOrder = [this](std::string_view command) { link_->SendOrder(command); };
    services.saveCalibration = [this] { SaveCalibrationReported(folder_); };
    services.saveSettings = [this] { SaveSettingsReported(folder_); };
    services.showCrossheadRange = [this] { ShowCrossheadRange(); };
    services.cancelPendingAutoReturn = [this] { CancelPendingAutoReturn(); };
    machineControls_ = std::make_unique<MachineControlsQt>(machine, std::move(services), ProgramManualMotionRecords());
    liveLabels_ = std::make_unique<QtLiveLabels>(lblMonit);
    link_->AttachLiveLabels(liveLabels_.get());

    UpdateCommandStates();

    // Files that cannot be written are told through the window's prompts,
    // once per file in each step of the operator.
    SetWriteFailurePrompts(prompts_);
    SetWriteFailureFollowUp([this] {
        if (heldFailures_) return;
        heldFailures_ = std::make_unique<WriteFailureBatch>();
        QTimer::singleShot(0, this, [this] { heldFailures_.reset(); });
    });
}

FrmMain::~FrmMain() {
    if (WriteFailurePrompts() == prompts_) SetWriteFailurePrompts(nullptr);
    SetWriteFailureFollowUp({});
    heldFailures_.reset();
    link_->AttachLiveLabels(nullptr);
    // While the children are deleted Qt still sends them focus and hide
    // events: every filter that reads this window's members goes first.
    emit ControlsAboutToGo();
    delete panel_;
    panel_ = nullptr;
    if (activated_) SetHistorySink({});
    UnbindScreenGraph();
}

QObject* FrmMain::Control(std::string_view name, int index) const {
    std::string key(name);
    if (index >= 0) key += "(" + std::to_string(index) + ")";
    auto it = controls_.find(key);
    return it == controls_.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------
// Start-up

bool FrmMain::Load() {
    // One running copy per program folder: the lock file of a live copy
    // refuses this one; a lock left by a copy that no longer runs is taken over.
    lock_ = std::make_unique<QLockFile>(QString::fromStdString((folder_ / kLockFileName).string()));
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        refused_ = true;
        lock_.reset();
        prompts_->Show(kOnlyOneText, kOnlyOneTitle, PromptIcon::Warning);
        return false;
    }

    // Start-up writes the settings from several steps: one box per file.
    WriteFailureBatch batch;

    // The history (its "Message" folder may not exist yet on a first start).
    SetHistoryFolder(folder_);
    WriteHistory("Program Begin");

    // Pages, menus and buttons that belong to other machine configurations
    // are hidden, and the step rows lose their border.
    sstResult->setTabVisible(2, false);
    mnuDrag->menuAction()->setVisible(false);
    for (auto* f : fraMtdCtrl) f->setFrameShape(QFrame::NoFrame);
    cmdDemoBrake->hide();

    // The stopwatch.
    InitStopwatch();
    ReadStopwatch(0);

    // The records: defaults first, then their files.
    SetSettingsDefaults(folder_);
    LoadSettings(folder_);
    ClampSettingsCodes(tSettings());
    SetLanguageUnitNames();
    ShowCompanyText(Q(CompanyPanelText()));
    SetInfoDefaults();
    LoadDataInfo(folder_);
    SetCommDefaults();
    LoadCommSettings(folder_);
    CheckDataFolders(folder_, *prompts_);
    SweepLeftoverFiles(folder_);  // temporary files of writes that were killed
    SetCalibrationDefaults();
    LoadCalibration(folder_);
    ClampCalibrationCodes(tMachineSetup(), tRangeOutput());

    // Check boxes and lists take the stored choices.
    chkGraphTry->setChecked(false);
    chkReturn->setChecked(tSettings().TestCond.AutoReturn == -1);
    cmdReturn->setEnabled(false);
    chkAutoFilename->setChecked(tSettings().AutoName.On == -1);
    cboLotFile->setCurrentIndex(tSettings().AutoName.MaxIndex <= 19 ? tSettings().AutoName.MaxIndex : 20);
    cboSameFile->setCurrentIndex(tSettings().CurvesPerGraph);
    chkWidth->setChecked(tSettings().Section.On == -1);
    chkCross->setChecked(tSettings().View.CrossHair != 0);

    // The graph's read-out of the mouse position.
    lblYunit[1]->setVisible(CurrentGraph().YAxisShown[1] == -1);
    ColorGraphLabels();
    tSettings().DispOffset = 0;

    // The test-kind list and the condition page.
    sstInfo->setTabVisible(1, true);
    {
        QSignalBlocker block(cboSetKind);
        cboSetKind->clear();
        for (int k = 0; k < kTestKindCount; ++k) cboSetKind->addItem(Q(GetTestKindName(k)), k);
        cboSetKind->setCurrentIndex(-1);
    }
    cboSetKind->setCurrentIndex(tSettings().TestKind);
    ShowConditionTabForKind();
    cboSetKind_Click();

    // The jog controls.
    optSpeedUnit[static_cast<std::size_t>(tMachineSetup().JogPreset[0])]->setChecked(true);
    optSpeedUnit[static_cast<std::size_t>(tMachineSetup().JogPreset[1])]->setChecked(true);
    for (int i = 0; i < 2; ++i) txtMotor[i]->setText(Q(FormatNumber(tMachineSetup().JogSpeed[i], "#0.0")));

    // The range options (their handlers queue the range commands).
    optLoad[static_cast<std::size_t>(tRangeOutput().LoadRange)]->setChecked(true);
    if (tRangeOutput().ExtSelect == 0) optDisp[static_cast<std::size_t>(tRangeOutput().DispRange)]->setChecked(true);
    else if (tRangeOutput().ExtSelect == 1) optDisp[static_cast<std::size_t>(tRangeOutput().ExtRange)]->setChecked(true);

    // This configuration has no extension channel.
    optDisp[1]->setEnabled(false);
    lblFlter[2]->setEnabled(false);
    chkFilter[2]->setEnabled(false);
    txtFilter[2]->setEnabled(false);

    // The point-view key of the toolbar shows the stored state (no redraw).
    {
        const QSignalBlocker quiet(tlbButton[7]);
        tlbButton[7]->setChecked(tSettings().ShowPoints == -1);
    }

    // The live values: their units, and the displacement source.
    ShowUnitCaptions();
    optCurDisp[static_cast<std::size_t>(tSettings().DispSource)]->setChecked(true);

    // Commands that need loaded files; the test buttons.
    for (Command c : {Command::LotSave, Command::SaveAs, Command::Smooth, Command::GraphAna, Command::AfterBreakDiameter,
                      Command::AfterBreakLength})
        SetCommandEnabled(c, false);
    cmdTestStart->setEnabled(link_->Has(LinkPart::TestRun));
    SetBackColor(cmdTestStart, cmdTestStart->isEnabled() ? QColor(255, 255, 0) : palette().color(QPalette::Button));
    cmdTestStop->setEnabled(false);
    SetBackColor(cmdTestStop, palette().color(QPalette::Button));

    // The result grid, the axes and the test-condition panel.
    results_->BuildResultGrid();
    curves_->RedrawAxes();
    SampleInfoView();

    // The serial link: probe, open, queue the range commands once more.
    link_->CommPortScan();
    // A crosshead that a program ended by force left moving stops first.
    if (link_->CommOpen()) link_->StopCrosshead();
    machineControls_->Motion().SetMaxLoad();
    if (tRangeOutput().ExtSelect == 0) machineControls_->Motion().SetMaxDisp();

    // Window placement; the size change lays the window out.
    move(0, 0);
    resize(TwipsToPixels(twips::kWindowWidth), TwipsToPixels(twips::kWindowHeight));
    LayoutControls();

    // Every text in the chosen language.
    FormLanguage();
    FormLanguage_Sub1();

    loaded_ = true;
    return true;
}

void FrmMain::Activate() {
    if (activated_ || !loaded_) return;
    activated_ = true;
    move(x(), TwipsToPixels(100));
    cmdExtTare->hide();
    optCurDisp[0]->hide();
    optCurDisp[1]->hide();
    lblMonitTitle[2]->hide();
    lblMonit[2]->hide();
    lblMonitUnit[2]->hide();
    fraManual[1]->hide();
    menuItems["mnuSetClick"]->setVisible(false);
    chkReturn->show();
    cmdReturn->show();
    fraManual[0]->show();
    link_->StartPolling(1000);
    SetHistorySink([this](const std::string& history) {
        txtStatusBox->setPlainText(QString::fromStdString(history));
        txtStatusBox->moveCursor(QTextCursor::End);
    });
    // What a program killed during a test or a save left behind, now that
    // the poll timer sends the stop queued at start-up.
    files_->OfferLeftSamples();
}

void FrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!activated_ && loaded_) QTimer::singleShot(0, this, [this] { Activate(); });
}

void FrmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Activate();
    if (event->type() == QEvent::WindowStateChange) LayoutControls();
}

// ---------------------------------------------------------------------------
// Exit

bool FrmMain::AskExit() {
    return Korean() ? prompts_->Ask("작업을 종료하겠습니까?", "종료 확인창")
                    : prompts_->Ask("Do you want to EXIT this program?", "EXIT");
}

void FrmMain::closeEvent(QCloseEvent* event) {
    if (refused_ || shutDown_ || !loaded_) {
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

void FrmMain::EndWithoutQuestions() {
    if (refused_ || shutDown_ || !loaded_) return;
    SkipFailure([&] { link_->EndTestForExit(); });
    Shutdown(false);
}

void FrmMain::Shutdown(bool ask) {
    if (refused_ || shutDown_ || !loaded_) return;
    shutDown_ = true;
    // Without questions nothing is shown: failures reach the history.
    if (!ask && WriteFailurePrompts() == prompts_) SetWriteFailurePrompts(nullptr);
    WriteFailureBatch batch;
    SkipFailure([&] {
        if (files_->SampleCount() > 0) {
            if (ask) files_->ReleaseAtExit();
            else files_->ReleaseWithoutQuestions();
            curves_->RestoreAxisRanges();
        }
    });
    SkipFailure([&] { SaveSettingsReported(folder_); });
    SkipFailure([&] { SaveDataInfoReported(folder_); });
    SkipFailure([&] {
        // A recording that was neither saved nor declined (this run's, or one
        // left before and not yet answered) stays for the next start;
        // anything else of that name left behind goes.
        if (RecordingFilePending() || RecordingFileHoldsASample(folder_)) return;
        std::error_code ec;
        const fs::path analog = folder_ / "ANALOG.$$$";
        if (fs::is_regular_file(analog, ec)) fs::remove(analog, ec);
    });
    SkipFailure([&] { link_->FlushQueue(); });
    SkipFailure([&] { link_->CommClose(); });
    SkipFailure([&] { RemoveEmptyDataFolders(); });
    SkipFailure([&] {
        WriteHistory("Program End");
        WriteHistory("");
    });
    tmrAnyWork->stop();
    if (activated_) SetHistorySink({});
    lock_.reset();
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
    const int xunit = lblXunit->text().isEmpty() ? twips::kXunitDesignWidth
                                                  : PixelsToTwips(lblXunit->sizeHint().width());
    const int yunit1 = lblYunit[1]->text().isEmpty() ? twips::kYunit1DesignWidth
                                                      : PixelsToTwips(lblYunit[1]->sizeHint().width());
    layout_ = ComputeLayout(w, h, isMaximized() || isFullScreen(), xunit, yunit1);
    const MainLayout& l = layout_;

    const int clientW = client_->width();
    const int clientH = client_->height();
    tlb->setGeometry(0, 0, clientW, TwipsToPixels(twips::kToolbarHeight));
    const int statusH = TwipsToPixels(twips::kStatusHeight);
    stbInfo->setGeometry(0, clientH - statusH, clientW, statusH);

    SetTwips(fraMain, l.fraMain);
    SetTwips(fraAutoSave, l.fraAutoSave);
    SetTwips(fraTest, l.fraTest);
    SetTwips(fraStartLoad, l.fraStartLoad);
    SetTwips(fraManual[0], l.fraManual0);
    SetTwips(fraManual[1], l.fraManual1);
    SetTwips(sstInfo, l.sstInfo);
    SetTwips(fraMonit, l.fraMonit);
    SetTwips(graMain, l.graMain);
    SetTwips(lblXunit, l.lblXunit);
    SetTwips(lblYunit[0], {twips::kGraLeft, twips::kYunitTop, PixelsToTwips(lblYunit[0]->sizeHint().width()),
                           twips::kAxisCaptionHeight});
    SetTwips(lblYunit[1], l.lblYunit1);
    SetTwips(sstResult, l.sstResult);
    SetTwips(cmdQ, l.cmdQ);
    SetTwips(cmdSaveResult, l.cmdSaveResult);
    QPushButton* row[kRowButtonCount] = {cmdClear,   cmdAutoSize, chkCross,       chkWidth,
                                         chkReYield, cmdReturn,   cmdSavePicture, chkGraphTry};
    for (int i = 0; i < kRowButtonCount; ++i) SetTwips(row[i], l.row[i]);

    // Inside the result panel's pages (their tops are measured from the tab
    // strip's design height of 480 twips).
    auto inPage = [](TwipRect r) {
        r.left -= 60;
        r.top -= 420;
        return r;
    };
    SetTwips(grdResult, inPage(l.grdResult));
    SetTwips(txtStatusBox, inPage(l.txtStatusBox));
    SetTwips(fraElonPoint, inPage(l.fraElonPoint));
    SetTwips(fraAverage, inPage(l.fraAverage));
    SetTwips(fraReMath, inPage(l.fraReMath));

    // The tick labels of the first Y axis fill the margin left of the graph
    // and end just before it; the tick layout places them vertically.
    for (QLabel* y : std::span(lblY).first(20))
        y->setGeometry(2, y->y(), std::max(0, graMain->x() - 5), y->height());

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
    for (int k = 0; k < cboSetKind->count() && k < kTestKindCount; ++k)
        cboSetKind->setItemText(k, Q(GetTestKindName(k)));
    cboSetKind_Click();
    results_->SetResultGridNames();
    setWindowTitle(Q(kMainWindowTitle));
    ApplyTexts(tSettings().Language);
}

void FrmMain::FormLanguage_Sub1() {
    const std::string& unit = UnitNameAt(aLoadUnitName(), tSettings().IndUnits.Load);
    for (int i = 0; i < 4; ++i) {
        if (auto text = LoadRangeCaption(tSettings().Language, i, tRangeOutput().MaxLoad[static_cast<std::size_t>(i)], unit))
            optLoad[static_cast<std::size_t>(i)]->setText(Q(*text));
    }
}

void FrmMain::ShowCrossheadRange() {
    int kind = cboSetKind->currentIndex();
    if (kind < 0 || kind >= kKindPlaces) kind = CurrentTestKind();
    const int range = std::clamp<int>(tRangeOutput().LoadRange, 0, 3);
    lblCross->setText(Q(CrossheadRangeText(tSettings().Language, tMachineSetup().CrossheadDir[static_cast<std::size_t>(kind)],
                                           range, tRangeOutput().MaxLoad[static_cast<std::size_t>(range)],
                                           UnitNameAt(aLoadUnitName(), tSettings().IndUnits.Load))));
}

void FrmMain::StartAnyWork(AnyWorkJob job, int ms) {
    anyWorkJob_ = job;
    tmrAnyWork->start(ms);
}

AnyWorkJob FrmMain::PendingAnyWork() const { return tmrAnyWork->isActive() ? anyWorkJob_ : AnyWorkJob::None; }

void FrmMain::CancelPendingAutoReturn() {
    if (tmrAnyWork->isActive() && JogDropsJob(anyWorkJob_)) tmrAnyWork->stop();
}

ManualMotion& FrmMain::Motion() { return machineControls_->Motion(); }

std::map<std::string, std::string> FrmMain::AllTexts() const {
    std::map<std::string, std::string> out;
    for (const auto& entry : controls_) {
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
    if (panel >= 1 && panel <= 3) stbPanel_[panel]->setText(text);
}

QString FrmMain::StatusPanel(int panel) const {
    return panel >= 1 && panel <= 3 ? stbPanel_[panel]->text() : QString();
}

void FrmMain::ShowCompanyText(const QString& text) {
    stbPanel_[3]->setText(text);
    const int needed = PixelsToTwips(QFontMetrics(font()).horizontalAdvance(text)) + 200;
    if (needed > twips::kStatusPanelMinWidth)
        stbPanel_[3]->setMinimumWidth(std::max(stbPanel_[3]->minimumWidth(), TwipsToPixels(needed)));
}

// ---------------------------------------------------------------------------
// Test kind

void FrmMain::cboSetKind_Click() {
    ShowCrossheadRange();
    const int index = cboSetKind->currentIndex();
    if (index < 0 || index >= kTestKindCount || index == tSettings().TestKind) return;
    tSettings().TestKind = static_cast<std::int16_t>(index);
    ShowConditionTabForKind();
    SampleInfoView();
    const GraphSetup& g = CurrentGraph();
    curves_->LayoutTickLabels(g.YLines, g.XLines);
    results_->BuildResultGrid();
    if (files_->SampleCount() > 0) {
        for (int slot = 0; slot < files_->SampleCount(); ++slot) files_->RebuildDisplayCurve(slot);
        results_->RecalcAllResults();
    } else if (tSettings().Folders.Sync == 0) {
        tSettings().Folders.Result.assign(tSettings().Folders.Data[static_cast<std::size_t>(index)].clean());
    }
    SaveSettingsReported(folder_);
}

void FrmMain::ShowConditionTabForKind() {
    const bool step = CurrentTestKind() == 6;
    sstInfo->hide();
    sstInfo->setTabVisible(1, step);
    sstInfo->setTabVisible(0, !step);
    sstInfo->setCurrentIndex(step ? 1 : 0);
    sstInfo->show();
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
    cmdAutoSize->setEnabled(curves_->Built());
    // Manual yield selection needs the analysis' routines.
    chkReYield->setEnabled(AttachedManualYield() != nullptr);
    for (QPushButton* b : {cmdUpFast, cmdDownFast, cmdUp0, cmdDown0}) b->setEnabled(link_->Has(LinkPart::Jog));
    for (auto* t : txtMotor) t->setEnabled(link_->Has(LinkPart::Jog));
    for (QPushButton* b : {cmdLoadTare, cmdDispTare}) b->setEnabled(link_->Has(LinkPart::Tare));
}

void FrmMain::EnableCommandsForTest(bool running) {
    testRunning_ = running;
    const bool on = !running;
    for (QMenu* m : {mnuFile, mnuSetup, mnuAnalysis}) m->menuAction()->setEnabled(on);
    tlb->setEnabled(on);
    cboSetKind->setEnabled(on);
    for (Command c : AllCommands()) ApplyCommandState(c);
}

void FrmMain::OpenDialog(Command command) {
    dialogs_->Show(command, *this);
    cmdClear->setFocus(Qt::OtherFocusReason);
}

void FrmMain::ToolbarButtonClick(const QString& key) {
    const Command c = ToolbarCommand(key.toStdString());
    if (c != Command::None) RunCommand(c);
}

void FrmMain::RunCommand(Command command) {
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
            const bool yes = Korean() ? prompts_->Ask("인쇄를 하겠습니까?", "인쇄 확인창")
                                      : prompts_->Ask("Do you want to PRINT this data?", "Notify Print");
            if (yes) reports_->MakeReport(1);
            return;
        }
        case Command::Preview:
            curves_->SelectPreviewSurface();
            OpenDialog(command);
            return;
        case Command::PrintSet:
            OpenDialog(command);
            SetLanguageUnitNames();
            SampleInfoView();
            FormLanguage();
            FormLanguage_Sub1();
            return;
        case Command::Smooth:
            if (files_->SampleCount() > 0) {
                files_->SmoothAllCurves();
            } else if (Korean()) {
                prompts_->Show("파일열기를 선택하세요.", "파일 확인창", PromptIcon::Information);
            } else {
                prompts_->Show("Open File     ", "FILE", PromptIcon::Information);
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
    const std::string load = UnitNameAt(aLoadUnitName(), tSettings().Units.Load);
    const std::string length = UnitNameAt(aLengthUnitName(), tSettings().Units.Length);
    lblMonitUnit[0]->setText(Q(load));
    lblMonitUnit[1]->setText(Q(length));
    lblMonitUnit[2]->setText(Q(length));
    lblElasticUnit->setText(Q(load + "/" + length + "²"));
    // What the live values are, with their units.
    const std::string units[] = {load, length, length};
    for (int c = 0; c < 3; ++c)
        MarkValueLabel(lblMonit[static_cast<std::size_t>(c)], Q(LiveValueDescription(c, units[c])));
    MarkValueLabel(lblElastic, Q(ValueDescription("lblElastic") + " in " + load + "/" + length + "²"));
}

void FrmMain::ColorGraphLabels() {
    const GraphSetup& g = CurrentGraph();
    const auto color = [this](std::int32_t quantity) {
        return FromRecordColor(curves_->GetCurveColor(0, static_cast<std::int16_t>(quantity)));
    };
    const QColor x = color(g.XQuantity);
    SetTextColor(lblPointX, x);
    SetTextColor(lblXunit, x);
    for (QLabel* l : lblX) SetTextColor(l, x);
    for (std::size_t axis = 0; axis < 2; ++axis) {
        const QColor y = color(g.YQuantity[axis]);
        SetTextColor(lblPointY[axis], y);
        SetTextColor(lblYunit[axis], y);
        for (std::size_t i = 0; i < 20; ++i) SetTextColor(lblY[20 * axis + i], y);
    }
    SetTextColor(lblMonit[0], color(0));
    SetTextColor(lblMonit[1], color(1));
    SetTextColor(lblMonit[2], color(1));
}

void FrmMain::cmdAutoSize_Click() {
    if (files_->SampleCount() == 0) return;
    if (tSettings().View.AutoScale[1] == -1) curves_->AutoScaleLoaded();
    else curves_->RestoreAxisRanges();
    curves_->RedrawAxes();
    curves_->DrawAllCurves(0);
}

}  // namespace qirel
