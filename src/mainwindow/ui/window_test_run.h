// The test run on the main window: Start and Stop, the one-shot timer's
// jobs, every reading of the serial link, the lost port and the silent
// indicator (the link watches the readings while the run says the crosshead
// is meant to move), and what the run
// does on the window (its commands, counters and fields, the screen graph's
// live curve, the specimen table) and in the loaded samples (Clear, the save
// at the end of a test through the file commands).
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <span>

#include "machine/test_run.h"

namespace qirel {

class FrmMain;
class QtFileCommands;
class SerialMachineLink;

struct GraphScreen;
class LiveReadings;

// The newest segment of the running test on the screen graph `screen`: from
// the previous to the current reading of `live` (aPrevValue / aCurValue of
// the recorded load and displacement, dPrevTime / dCurTime) over the points
// recorded so far, in the colours of the slot the test will take.
void DrawRunningTestSegment(GraphScreen& screen, const LiveReadings& live);

class WindowTestRun : public QObject, private TestRunHost {
    Q_OBJECT

public:
    // Attaches itself: to the window's Start and Stop buttons, to the link
    // (its one-shot timer jobs, test state and lost port) and to the
    // link's live readings, whose test run it becomes. The window, the file
    // commands and the link must outlive it.
    WindowTestRun(FrmMain& window, QtFileCommands& files, SerialMachineLink& link);
    ~WindowTestRun() override;

    TestRun& Run() { return run_; }

private:
    // TestRunHost
    void SendOrder(std::string_view Buffer) override;
    void SendOrders(std::span<const std::string> orders) override;
    void ShowMotionSlider(int value) override;
    IndicatorState Indicator() const override;
    void ShowNotConnected() override;
    double Stopwatch() override;
    void History(std::string_view text) override;
    void CommitTypedEdits() override;
    int SampleCount() const override;
    void PressClear(bool keepInfo) override;
    void ShowTestRunning(bool running) override;
    void ShowStepCounters(std::string_view passesDone, std::string_view step) override;
    void ShowStartFields(std::string_view testDate, std::string_view diameterAfter,
                         std::string_view gaugeAfter) override;
    void ClearResultRecord(ResultRecord& result) override;
    void StartAnyWork(AnyWorkJob job, int ms) override;
    void StopAnyWork() override;
    void FocusStop() override;
    void DrawLiveSegment() override;
    void TakeLotRowSpecimen() override;
    void ShowTestEnding() override;
    void SaveTestedSample(std::span<const CurvePoint> points) override;
    bool AutoReturnTicked() const override;
    void PressReturn() override;
    void ShowStatusMessage(std::string_view text) override;
    void ShowStandingMessage(std::string_view text) override;
    void ArmMachineChecks(bool armed) override;

    QPointer<FrmMain> window_;
    QtFileCommands& files_;
    SerialMachineLink& link_;
    TestRun run_;
};

}  // namespace qirel
