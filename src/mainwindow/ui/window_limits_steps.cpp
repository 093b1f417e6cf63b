#include "mainwindow/ui/window_limits_steps.h"

#include <QApplication>
#include <QLabel>
#include <QSlider>

#include "core/pc_time.h"
#include "core/ui/qt_text.h"
#include "graph/ui/painter_surface.h"
#include "machine/manual_motion.h"
#include "machine/live_readings.h"
#include "machine/test_run.h"
#include "mainwindow/seams.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/frm_main_panel.h"
#include "mainwindow/ui/test_column_panel.h"
#include "mainwindow/ui/serial_machine_link.h"

namespace qirel {

WindowLimitsAndSteps::WindowLimitsAndSteps(FrmMain& window, CurveDisplay& curves, SerialMachineLink& link,
                                           TestRun& run)
    : window_(&window),
      curves_(curves),
      link_(link),
      run_(run),
      limits_(ProgramLimitSources(run.Live().aUnfilteredValue), *this),
      steps_(run, *this) {
    run_.checks.CheckLimits = [this] { return limits_.CheckLimits(run_.TestState()); };
    run_.checks.ShowLimitAlarm = [this] { limits_.ShowLimitAlarm(); };
    run_.checks.GetStepGenerator = [this] { steps_.GetStepGenerator(); };
    run_.checks.MayMove = [this](int course) { return MayMove(course, false); };
    JogChecks& jog = window.Motion().checks;
    jog.MayMove = [this](int course) { return MayMove(course, true); };
    jog.Ordered = [this](bool moving) { run_.CrossheadJogged(moving); };
    // As Start tells its own want of a speed output, but on the status bar:
    // a held jog button's key repeat would stack up boxes.
    jog.NoSpeedOutput = [this] { SetStatusMessage(kJogNoSpeedOutput.In(tSettings().Language)); };
}

WindowLimitsAndSteps::~WindowLimitsAndSteps() {
    if (window_) window_->Motion().checks = JogChecks{};
}

bool WindowLimitsAndSteps::MayMove(int course, bool jog) {
    // Without a port the order reaches nobody (the queue drops it with its
    // history line): the operator reads why nothing moves.
    if (jog && !link_.Link().PortOpen()) link_.Link().ShowNotConnected();
    // The crosshead is not moved blind: the silence is in the status bar.
    if (jog && link_.Link().Silent()) return false;
    // A Start makes a test, so the displacement limits count for it.
    const int check = limits_.HoldingCheck(course, !jog || run_.TestState() != 0);
    if (check < 0) return true;
    const std::string_view message = LimitMessage(check, tSettings().Language);
    if (!message.empty()) SetStatusMessage(message);
    return false;
}

void WindowLimitsAndSteps::Moving_Cancel() {
    if (window_) window_->Motion().Moving_Cancel();
}

void WindowLimitsAndSteps::MotorControl(std::int16_t nSpdLvl, std::int16_t nCourse) {
    if (!window_) return;
    window_->Motion().MotorControl(nSpdLvl, nCourse);
    // A tripped limit's stop: a jog held now goes no further.
    if (nCourse == 0) window_->JogStopped();
}

void WindowLimitsAndSteps::SetStatusMessage(std::string_view text) {
    if (window_) window_->SetStatusPanel(2, Q(text));
}

void WindowLimitsAndSteps::ShowLimitColors(int channel, bool tripped) {
    if (!window_ || channel < 0 || channel > 1) return;
    // Red with white text while tripped; otherwise the button face with the
    // curve colour of the load or the displacement.
    window_->TestColumn().ShowLimitTripped(
        channel, tripped, ToQColor(static_cast<std::uint32_t>(curves_.GetCurveColor(0, static_cast<std::int16_t>(channel)))));
}

void WindowLimitsAndSteps::SendOrder(std::string_view Buffer) { link_.SendOrder(Buffer); }

void WindowLimitsAndSteps::SendOrders(std::span<const std::string> orders) { link_.SendOrders(orders); }

void WindowLimitsAndSteps::ShowMotionSlider(int value) {
    if (window_) window_->TestColumn().ShowMotionSlider(value);
}

double WindowLimitsAndSteps::Stopwatch() { return ReadStopwatch(1); }

void WindowLimitsAndSteps::RedrawGrid() { curves_.RedrawGrid(); }

void WindowLimitsAndSteps::ShowStepCounters(std::string_view passesDone, std::string_view step) {
    if (!window_) return;
    window_->Conditions().ShowStepCounters(Q(passesDone), Q(step));
}

}  // namespace qirel
