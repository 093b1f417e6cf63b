// The live limits and the step sequencer on the main window: both join the
// test run's pass of every reading. A limit trip stops the jog through the
// window's jog controls, writes its message into panel 2 of the status bar
// and colours the live value labels; while it is tripped it holds the jogs
// and the Start that would move towards it (writing its message again). A
// silent indicator holds every jog that would move the crosshead, and each
// jog order tells the test run that its motion was replaced. The
// sequencer's motion orders go to the
// link's command queue, its counters to the step counter labels, and the
// start of its recording clears the screen graph down to its grid.
#pragma once

#include <QPointer>

#include <memory>
#include <span>

#include "machine/limit_checks.h"
#include "machine/step_sequencer.h"

namespace qirel {

class CurveDisplay;
class FrmMain;
class SerialMachineLink;
class TestRun;

class WindowLimitsAndSteps : private LimitHost, private StepSequencerHost {
public:
    // Attaches itself to the test run's checks; the curves and the link must
    // outlive it, and it goes together with the run (the run's checks call
    // it): it does not touch the run when it is destroyed.
    WindowLimitsAndSteps(FrmMain& window, CurveDisplay& curves, SerialMachineLink& link, TestRun& run);
    ~WindowLimitsAndSteps() override;
    WindowLimitsAndSteps(const WindowLimitsAndSteps&) = delete;
    WindowLimitsAndSteps& operator=(const WindowLimitsAndSteps&) = delete;

    LimitChecks& Limits() { return limits_; }

private:
    // Whether a move in `course` may start: false, after writing the
    // limit's message, while a tripped limit holds it; also false for a jog
    // while the indicator is silent.
    bool MayMove(int course, bool jog);

    // LimitHost
    void Moving_Cancel() override;
    void MotorControl(std::int16_t nSpdLvl, std::int16_t nCourse) override;
    void SetStatusMessage(std::string_view text) override;
    void ShowLimitColors(int channel, bool tripped) override;
    // StepSequencerHost
    void SendOrder(std::string_view Buffer) override;
    void SendOrders(std::span<const std::string> orders) override;
    void ShowMotionSlider(int value) override;
    double Stopwatch() override;
    void RedrawGrid() override;
    void ShowStepCounters(std::string_view passesDone, std::string_view step) override;

    QPointer<FrmMain> window_;
    CurveDisplay& curves_;
    SerialMachineLink& link_;
    TestRun& run_;
    LimitChecks limits_;
    StepSequencer steps_;
};

}  // namespace qirel
