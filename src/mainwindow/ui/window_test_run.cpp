/*
 * Binds a TestRun to the main window, the file commands and the serial link. The constructor
 * routes the Start and Stop buttons into the run and hangs the run's handlers on the link's
 * callbacks, and the destructor unhooks each of them. In between, the run calls back through the
 * TestRunHost methods, which forward to the window, the link or the loaded samples. Every window
 * call goes through the QPointer, so once the window is destroyed those calls do nothing, while
 * the link and the file commands are still used directly.
 */
#include "mainwindow/ui/window_test_run.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include "analysis/lot_statistics.h"
#include "core/comm_settings.h"
#include "core/data_info.h"
#include "core/history.h"
#include "core/loaded_samples.h"
#include "core/pc_time.h"
#include "core/recording.h"
#include "core/settings_record.h"
#include "core/ui/behind_dialogs.h"
#include "core/ui/qt_text.h"
#include "graph/live_curve.h"
#include "graph/output_surface.h"
#include "machine/conditioning.h"
#include "machine/manual_motion.h"
#include "machine/live_readings.h"
#include "mainwindow/file_commands.h"
#include "mainwindow/panel_geometry.h"
#include "mainwindow/ui/file_commands_qt.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/frm_main_panel.h"
#include "mainwindow/ui/test_column_panel.h"
#include "mainwindow/ui/serial_machine_link.h"
#include "mainwindow/ui/status_bar_panel.h"

namespace qirel {

WindowTestRun::WindowTestRun(FrmMain& window, QtFileCommands& files, SerialMachineLink& link)
    : window_(&window), files_(files), link_(link), run_(window.Folder(), link.Link().Live(), window.OperatorPrompts(), *this) {
    // Passing this as the context object makes Qt drop both connections when this object is
    // destroyed, so a late button press never reaches a destroyed run_.
    connect(&window.TestColumn(), &TestColumnPanel::StartPressed, this, [this] { run_.cmdTestStart_Click(); });
    connect(&window.TestColumn(), &TestColumnPanel::StopPressed, this, [this] { run_.cmdTestStop_Click(); });
    link_.AttachTestRun(&run_);
    link_.Link().PortLost = [this] { run_.PortLost(); };
    // The link asks this on its own schedule; the answer comes from the run's current state and is
    // never cached here.
    link_.Link().WatchReadings = [this] { return run_.CrossheadMeantToMove(); };
    link_.Link().IndicatorSilent = [this] { run_.IndicatorSilent(); };
    link_.Link().ProgramHeldUp = [this] { run_.ProgramHeldUp(); };
    link_.Link().ReturnStoppedShort = [this](double left) { run_.ReturnStoppedShort(left); };
    link_.Link().MachineStopped = [this](const TestEnd& why) { run_.MachineStopped(why); };
    // The run may report a stopped jog after the window has gone, so the QPointer is checked on
    // each call.
    run_.JogStopped = [this] {
        if (window_) window_->JogStopped();
    };
    // From here the live readings hand their data to run_; the destructor clears this pointer
    // first.
    run_.Live().SetTestRun(&run_);
}

// Members are destroyed after this body, so every callback into run_ is cleared here while run_
// still exists; the link and the live readings outlive this object and must hold nothing that
// points into it.
WindowTestRun::~WindowTestRun() {
    run_.Live().SetTestRun(nullptr);
    run_.JogStopped = nullptr;
    link_.Link().PortLost = nullptr;
    link_.Link().WatchReadings = nullptr;
    link_.Link().IndicatorSilent = nullptr;
    link_.Link().ProgramHeldUp = nullptr;
    link_.Link().ReturnStoppedShort = nullptr;
    link_.Link().MachineStopped = nullptr;
    link_.AttachTestRun(nullptr);
}

void WindowTestRun::SendOrder(std::string_view Buffer) { link_.SendOrder(Buffer); }

void WindowTestRun::SendOrders(std::span<const std::string> orders) { link_.SendOrders(orders); }

void WindowTestRun::ShowMotionSlider(int value) {
    if (window_) window_->TestColumn().ShowMotionSlider(value);
}

// A closed port takes precedence: Silent is only asked once the port is open, so the three states
// never overlap.
IndicatorState WindowTestRun::Indicator() const {
    SerialLink& link = link_.Link();
    if (!link.PortOpen()) return IndicatorState::PortClosed;
    return link.Silent() ? IndicatorState::Silent : IndicatorState::Answering;
}

void WindowTestRun::ArmMachineChecks(bool armed) { link_.Link().ArmTest(armed); }

void WindowTestRun::ShowNotConnected() { link_.Link().ShowNotConnected(); }

double WindowTestRun::Stopwatch() { return ReadStopwatch(1); }

void WindowTestRun::History(std::string_view text) { WriteHistory(text); }

void WindowTestRun::CommitTypedEdits() {
    if (window_) window_->CommitTypedEdits();
}

int WindowTestRun::SampleCount() const { return nSampleCount(); }

// The start-clear flag carries keepInfo only for the one Clear command and is reset to false
// afterwards, so a Clear chosen later from the menu runs with it off. With no window the flag is
// left untouched.
void WindowTestRun::PressClear(bool keepInfo) {
    if (!window_) return;
    files_.Commands().SetStartClear(keepInfo);
    window_->RunCommand(Command::Clear);
    files_.Commands().SetStartClear(false);
}

void WindowTestRun::ShowTestRunning(bool running) {
    if (!window_) return;
    FrmMain& w = *window_;
    w.EnableCommandsForTest(running);
    // The two flags are always opposites here, unlike ShowTestEnding, which passes false for both.
    w.TestColumn().ShowTestButtons(!running, running);
    // The return is refused while a test runs; its end enables it.
    w.GraphArea().EnableReturn(!running);
}

void WindowTestRun::ShowStepCounters(std::string_view passesDone, std::string_view step) {
    if (!window_) return;
    window_->Conditions().ShowStepCounters(Q(passesDone), Q(step));
}

void WindowTestRun::ShowStartFields(std::string_view testDate, std::string_view diameterAfter,
                                    std::string_view gaugeAfter) {
    if (!window_) return;
    window_->Conditions().ShowStartFields(Q(testDate), Q(diameterAfter), Q(gaugeAfter));
}

void WindowTestRun::ClearResultRecord(ResultRecord& result) { qirel::ClearResultRecord(result); }

void WindowTestRun::StartAnyWork(AnyWorkJob job, int ms) {
    if (window_) window_->StartAnyWork(job, ms);
}

void WindowTestRun::StopAnyWork() {
    if (window_) window_->StopAnyWork();
}

void WindowTestRun::FocusStop() {
    if (window_) window_->TestColumn().FocusStop();
}

// Both readings take the same two channels chosen by the current settings; the previous point
// comes from the live readings and the current one from the recording, so the segment joins the
// last drawn point to the newest.
void DrawRunningTestSegment(GraphScreen& screen, const LiveReadings& live) {
    const Recording& rec = live.recording;
    const std::size_t load = RecordedLoadChannel(tSettings());
    const std::size_t disp = RecordedDispChannel(tSettings());
    const LiveReading prev{live.aPrevValue[load], live.aPrevValue[disp], rec.dPrevTime};
    const LiveReading cur{rec.aCurValue[load], rec.aCurValue[disp], rec.dCurTime};
    DrawLiveSegment(screen, prev, cur, rec.RecordedPoints(), nSampleCount(),
                    LiveSpecimenOf(tDataInfo(), tSettings().TestKind));
}

void WindowTestRun::DrawLiveSegment() {
    if (window_) DrawRunningTestSegment(window_->Screen(), run_.Live());
}

void WindowTestRun::TakeLotRowSpecimen() {
    const int row = TakeLotRowIntoInfo();
    if (window_) window_->Conditions().ShowCurrentLotRow(row);
}

void WindowTestRun::ShowTestEnding() {
    // Both flags false while the test winds down; ShowTestRunning(false) later sets them apart
    // again.
    if (window_) window_->TestColumn().ShowTestButtons(false, false);
}

void WindowTestRun::SaveTestedSample(std::span<const CurvePoint> points) {
    files_.Commands().SaveTestedSample(points, run_.Live().recording.RecordingFile());
}

// False when the window is gone, so no automatic return follows.
bool WindowTestRun::AutoReturnTicked() const { return window_ && window_->TestColumn().AutoReturnTicked(); }

// MayAct is asked with the run's present state, so a return requested while TestRuns() is true is
// dropped rather than queued.
void WindowTestRun::PressReturn() {
    // The automatic return obeys the rule of the return button: never while
    // a test runs.
    if (window_ && MayAct(OperatorAct::Return, ActState{.testRuns = TestRuns()})) window_->Motion().ReturnClick();
}

void WindowTestRun::ShowStatusMessage(std::string_view text) {
    if (!window_) return;
    // Why a test ended follows the language chosen later.
    const std::array<std::string, 2>& both = run_.EndTexts();
    // An empty text is always shown plainly and never compared with the end texts. A text matching
    // either language's end text is handed over in both languages, so the panel can switch them
    // when the language changes.
    if (!text.empty() && (text == both[0] || text == both[1]))
        window_->SetStatusPanelIn(2, {Q(both[0]), Q(both[1])});
    else
        window_->SetStatusPanel(2, Q(text));
}

void WindowTestRun::ShowStandingMessage(std::string_view text) {
    if (window_) window_->StatusBar().SetStandingText(2, Q(text));
}

}  // namespace qirel
