// The test run: Start, the pass of every reading while a test runs (the
// wait for the record-start load, the recording with the live curve, the
// maximum and break checks, the target load or distance with its hold time,
// then the limit checks and the step sequencer), Stop, and the end of the
// test 0.5 s after the last Stop with its save, followed 1 s later by the
// automatic return.
//
// The run keeps its state here; the readings and the recording buffer are
// those of the live readings it is given (machine/live_readings.h), the
// sample's records the program's (tDataInfo(), tResult()).
// What it does on the window, in the loaded samples and on the screen graph
// goes through its host; every command goes through the host's command queue.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/language.h"
#include "core/prompts.h"
#include "core/result_record.h"
#include "machine/any_work.h"
#include "machine/indicator_commands.h"
#include "machine/reading_dispatch.h"
#include "machine/test_end.h"

namespace qirel {

class LiveReadings;
class Recording;
struct SettingsRecord;
struct RangeOutputRecord;

// `nTestState`.
enum TestRunState : std::int16_t { kTestIdle = 0, kTestRunning = 1, kStepProgrammeDone = 2 };
// `nTestPhase`.
enum TestPhase : std::int16_t { kPhaseIdle = 0, kPhaseStartLoad = 1, kPhaseRecording = 2, kPhaseStopping = 3 };
// `nTargetHold`.
enum TargetHoldState : std::int16_t { kNoTarget = 0, kHoldingLoad = 1, kHoldingDisp = 2, kHoldOver = 9 };

// The one-shot timer's delays: the end of a test after the last Stop, the
// automatic return after the end.
inline constexpr int kEndTestDelayMs = 500;
inline constexpr int kAutoReturnDelayMs = 1000;

// The history lines of the run.
inline constexpr std::string_view kHistoryTestBegin = "Test Begin";
inline constexpr std::string_view kHistoryTestEnd = "Test End";
// A stop during a test is told by the line of why the test ended
// (TestEndText); a jog stopped, and a test kept for the next start, by these,
// in the language of the moment.
inline constexpr LanguageText kHistoryJogSilent{"조그 중 인디케이터 응답 없음: 크로스헤드 정지",
                                                "Indicator silent during a jog: crosshead stopped"};
inline constexpr LanguageText kHistoryJogHeldUp{"조그 중 프로그램 지연: 크로스헤드 정지",
                                                "Program held up during a jog: crosshead stopped"};
inline constexpr LanguageText kHistoryTestKept{
    "시험 중 프로그램 종료: 시험 정지, 측정점은 다음 시작을 위해 보관",
    "Program ended during the test: test stopped, its points kept for the next start"};

// The indicator as the link knows it: its port open and its readings coming,
// its port not open (never opened, or lost), or silent (a watched silence was
// found and no reading has come since).
enum class IndicatorState { Answering, PortClosed, Silent };

// What the run does outside itself: the window provides every call (the
// command queue and the motion slider are its bases).
class TestRunHost : public CommandSink, public MotionSlider {
public:
    // The indicator's port and readings.
    virtual IndicatorState Indicator() const = 0;
    // A Start found the indicator's port not open: the status bar says that
    // the indicator is not connected, until the port opens.
    virtual void ShowNotConnected() = 0;
    // Seconds on the stopwatch.
    virtual double Stopwatch() = 0;
    // One line of the message history.
    virtual void History(std::string_view text) = 0;

    // What the operator typed into the window's boxes and has not committed
    // yet is committed, as if each box were left: before a test reads its
    // conditions and before it saves its sample.
    virtual void CommitTypedEdits() = 0;
    // The number of loaded samples.
    virtual int SampleCount() const = 0;
    // Presses Clear before a test; `keepInfo` (samples were loaded) makes it
    // ask nothing and keep the current test information and axis ranges.
    virtual void PressClear(bool keepInfo) = 0;
    // The window's commands while a test runs and after it: Start and Stop
    // with their colours, the File, Setup and Analysis menus, the toolbar,
    // Clear and "ANA"; after a test also the return button.
    virtual void ShowTestRunning(bool running) = 0;
    // The step counters (passes done, step number) and the test date and
    // sizes after the break of the test-condition panel, as texts.
    virtual void ShowStepCounters(std::string_view passesDone, std::string_view step) = 0;
    virtual void ShowStartFields(std::string_view testDate, std::string_view diameterAfter,
                                 std::string_view gaugeAfter) = 0;
    // Clears the points and the accumulated fields of a result record.
    virtual void ClearResultRecord(ResultRecord& result) = 0;
    // The one-shot timer: a job after `ms` milliseconds (a running job is
    // replaced and its time starts again), or off.
    virtual void StartAnyWork(AnyWorkJob job, int ms) = 0;
    virtual void StopAnyWork() = 0;
    // The focus goes to the Stop button.
    virtual void FocusStop() = 0;
    // The newest segment of the running test on the screen graph (from the
    // current and previous readings, before this reading is recorded).
    virtual void DrawLiveSegment() = 0;
    // With the specimen table in use: the current row's specimen (and the
    // table's shape) becomes the sample's, and the next row, the tenth at
    // most, becomes the current one, as if clicked.
    virtual void TakeLotRowSpecimen() = 0;
    // The test has begun to end: Stop can no longer be pressed (before the
    // end asks or tells the operator anything); Start stays disabled.
    virtual void ShowTestEnding() = 0;
    // The save of the recorded sample once the recording is closed (the
    // temporary file written, sDataFile() naming it): the save question, the
    // automatic or chosen name, the data file, the lot line, the sample
    // joining the loaded samples and the graph picture. A data file that
    // cannot be written is reported and the save dialog offered again; a
    // file that was not written is never loaded or listed. `points` are the
    // recorded points, the save's own until it returns.
    virtual void SaveTestedSample(std::span<const CurvePoint> points) = 0;
    // Whether the automatic-return box is ticked, and the return button pressed.
    virtual bool AutoReturnTicked() const = 0;
    virtual void PressReturn() = 0;
    // A message on the window's status bar, where it interrupts nothing.
    virtual void ShowStatusMessage(std::string_view text) = 0;
    // A message that stands on the status bar until an empty text takes it
    // away: a message shown over it meanwhile (a limit's) gives way to it
    // again when that one is emptied.
    virtual void ShowStandingMessage(std::string_view text) = 0;
    // A test starts (`armed`), before its motion goes out, or has ended: the
    // machine's own checks of it (the thread that conditions the readings)
    // take it or let it go. Nothing where the readings are conditioned here.
    virtual void ArmMachineChecks(bool armed) { (void)armed; }
};

// The checks of every reading that the limits and the step sequencer bring:
// the limit check (non-zero when a limit tripped), the limit alarm on the live
// values, and one step of the sequencer while it is armed; and the limits'
// say in a Start: whether the test may set the crosshead moving (`course` 1
// the test kind's own direction, 0 either way, as a step programme may go),
// false holding it after telling the operator why. An empty one is not called.
struct ReadingChecks {
    std::function<std::int16_t()> CheckLimits;
    std::function<void()> ShowLimitAlarm;
    std::function<void()> GetStepGenerator;
    std::function<bool(int course)> MayMove;
};

// Why a test stopped for the limit check `trip` (a LimitTrip code) with the
// limits of `settings` and the load range of `ranges`, and for the break
// test `check` (a BreakCheck) with the break rule of `settings`: each with
// its threshold.
TestEnd LimitTripEnd(const SettingsRecord& settings, const RangeOutputRecord& ranges, std::int16_t trip);
TestEnd BreakCheckEnd(const SettingsRecord& settings, int check);

class TestRun : public ReadingTaker {
public:
    // `folder` is the program folder (the temporary file of the recording);
    // `live` the readings the run takes and records.
    TestRun(std::filesystem::path folder, LiveReadings& live, Prompts& prompts, TestRunHost& host);

    ReadingChecks checks;
    // Called when this run has stopped a jog's motion (a silent indicator,
    // the Stop button): the jog button held is no longer held.
    std::function<void()> JogStopped;

    // A test ends once: from the moment its end (TestStop) begins until it
    // is over, Start, Stop and everything else that ends a test do nothing.

    // The Start button. No test starts without a machine to run it: with the
    // indicator's port not open, with the indicator silent, with a test speed
    // of 0, or with a speed calibration that gives no count for the test
    // speed (for a step programme, for the speed of a step that is on), the
    // operator is told and nothing happens; nor when a tripped limit holds
    // the motion.
    void cmdTestStart_Click();
    // The Stop button, pressed by the operator.
    void cmdTestStop_Click();
    // What the Stop button does, for `why`: pressed by the operator, by a
    // break, by the end of a hold time, by a tripped limit while a test runs,
    // by the sequencer after its last pass, when the indicator's port is
    // lost or the indicator silent during a test, and when the program
    // itself was held up (a watch outside its loop stopped the crosshead).
    // The first reason of a running test, before its stopping phase, is the
    // one its end tells: on the status bar and as the history line of its
    // text (machine/test_end.h) just before "Test End".
    void StopTest(const TestEnd& why);
    // Stops the crosshead and changes nothing else.
    void Moving_Stop();
    // The one-shot timer has come to its job.
    void AnyWorkTimer(AnyWorkJob job);
    // The end of a test.
    void TestStop();
    // Why the last test ended, in Korean and in English, as its end showed
    // it on the status bar (both empty before the first end and from the
    // next Start on): the window shows it again in the language chosen later.
    const std::array<std::string, 2>& EndTexts() const { return endTexts_; }
    // Every reading, after it has been conditioned into the live values: `t`
    // is the stopwatch reading taken before the frame was parsed.
    void OnReading(double t) override;
    // The machine's own checks stopped the running test (a limit, a break)
    // or held it at a target, on the reading last taken: where this run's
    // pass of that reading did not, it follows as if it had.
    void MachineStopped(const TestEnd& why);
    // The indicator's port went away: a running test ends as if Stop was
    // pressed (the points recorded so far are offered for saving) and the
    // history says why; otherwise nothing happens.
    void PortLost();
    // The indicator stopped answering while the crosshead was meant to move:
    // a running test ends as if Stop was pressed, a jog is stopped; the
    // history says why. Otherwise nothing happens.
    void IndicatorSilent();
    // The program itself was held up while the crosshead was meant to move,
    // and the watch on its event loop stopped the crosshead: a running test
    // ends as if Stop was pressed, a jog is stopped, as for a silent
    // indicator; the history says why. Otherwise nothing happens.
    void ProgramHeldUp();
    // The watch's stop cut a return short, `left` (display length unit) from
    // the stroke zero: a box says so, and that the return button finishes it.
    void ReturnStoppedShort(double left);
    // A jog order went out (`moving` false for its stop): it replaces a
    // running test's motion.
    void CrossheadJogged(bool moving);
    // Whether the crosshead is meant to move: a test runs and is not yet
    // stopping, or a jog moves it. The indicator's readings are watched
    // meanwhile.
    bool CrossheadMeantToMove() const;
    // Whether the running test moves the crosshead at the test speed now:
    // neither stopping, nor holding at a target, nor a step programme, nor
    // stopped or moved by a jog since its Start. A change of the test speed
    // goes to the crosshead only then.
    bool MovingAtTestSpeed() const;
    // The program ends without questions while a test runs: the crosshead is
    // stopped as Stop stops it (the stop queued), the recording ends and no
    // end of the test follows. Then, once the stop has gone out,
    // KeepForExit: the points recorded so far stay in the recording file for
    // the next start (nothing when no test was stopped for the end).
    void StopForExit();
    void KeepForExit();

    // The readings the run takes and records.
    LiveReadings& Live() { return live_; }
    const LiveReadings& Live() const { return live_; }

    // The state, read by the window, the limits and the sequencer.
    std::int16_t TestState() const { return nTestState; }
    std::int16_t Phase() const { return nTestPhase; }
    std::int16_t TargetHold() const { return nTargetHold; }
    bool StepArmed() const { return bStepArmed; }
    std::int16_t StepState() const { return nStepState; }
    // The sequencer after its last pass: the step programme is finished (it
    // then presses Stop).
    void StepProgrammeDone() { nTestState = kStepProgrammeDone; }
    // The sequencer's own state (`nStepState`): Start sets it to 1 and Stop
    // to 0; the sequencer moves it on in between.
    void SetStepState(std::int16_t state) { nStepState = state; }

private:
    // What ended the machine's watch: the indicator's port, its silence, or
    // the program itself held up.
    enum class IndicatorLoss { None, PortLost, Silent, HeldUp };
    bool MayStart();
    // `jog`: the loss stopped a jog, not a test.
    void ShowIndicatorLoss(bool jog = false);
    void StartLoadCheck(double t);
    void RecordReading(double t);

    std::filesystem::path folder_;
    LiveReadings& live_;
    Recording& rec_;
    Prompts& prompts_;
    TestRunHost& host_;
    std::int16_t nTestState = kTestIdle;
    std::int16_t nTestPhase = kPhaseIdle;
    std::int16_t nTargetHold = kNoTarget;
    double dHoldStartTime = 0;
    double lastReadingTime_ = 0;  // `t` of the reading last taken
    bool bStepArmed = false;
    std::int16_t nStepState = 0;
    bool testMotion_ = false;  // the test's own motion at the test speed is in force
    bool jogMoving_ = false;   // a jog's motion is in force
    bool stoppedForExit_ = false;  // StopForExit stopped the test; KeepForExit keeps it
    bool ending_ = false;          // TestStop runs (its questions may be open)
    IndicatorLoss loss_ = IndicatorLoss::None;  // what ended the running test, told at its end
    std::optional<TestEnd> end_;                // why the running test stopped, told at its end
    bool journalFailedShown_ = false;           // the recording file's failure is on the status bar
    std::array<std::string, 2> endTexts_;       // EndTexts
};

}  // namespace qirel
