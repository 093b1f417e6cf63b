#include "machine/test_run.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/calibration_records.h"
#include "core/comm_settings.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/language.h"
#include "core/numfmt.h"
#include "core/recording.h"
#include "core/save_path.h"
#include "core/settings_record.h"
#include "core/support_func.h"
#include "core/units.h"
#include "core/test_kinds.h"
#include "machine/break_detection.h"
#include "machine/conditioning.h"
#include "machine/limit_checks.h"
#include "machine/live_readings.h"

namespace qirel {

namespace {

constexpr int kStepTestKind = 6;

CommandSources Sources() { return {&tSettings(), &tMachineSetup(), &tRangeOutput()}; }

// The test speed, kept in the display length unit per minute, in mm/min: the
// unit of the speed output's calibration.
double MachineSpeed(double speedPerMin) {
    return ChangeLengthUnit(speedPerMin, tSettings().Units.Length, LengthUnit::mm);
}

std::string ComName() { return "Com" + std::to_string(tComm().Port); }

// Why a test cannot start, or why it stopped. A text named ...Before goes
// before the port's name (or a step's number), one named ...After after it.
constexpr LanguageText kStartTitle{"시험 시작", "Test Start"};
constexpr LanguageText kCannotStart{"\r\n시험을 시작할 수 없습니다.", "\r\nNo test can start."};
constexpr LanguageText kPortClosedAfter{" 통신포트가 열려 있지 않습니다.", " Serial Port is not open."};
constexpr LanguageText kSilentBefore{"", "The indicator on "};
constexpr LanguageText kSilentAfter{" 인디케이터가 응답하지 않습니다.", " does not answer."};
constexpr LanguageText kStepSpeedBefore{"속도 교정으로 ", "The speed calibration gives no output for the speed of step "};
constexpr LanguageText kStepSpeedAfter{"단계 속도의 출력값을 구할 수 없습니다.", "."};
constexpr LanguageText kSpeedZero{"시험속도가 0입니다.", "The test speed is 0."};
constexpr LanguageText kNoSpeedOutput{"속도 교정으로 시험속도의 출력값을 구할 수 없습니다.",
                                      "The speed calibration gives no output for the test speed."};
constexpr LanguageText kPortLostAfter{" 통신포트 연결이 끊어졌습니다.", " Serial Port Lost."};
constexpr LanguageText kStopped{"\r\n시험을 중지했습니다.", "\r\nThe test was stopped."};
constexpr LanguageText kJogStopped{"\r\n크로스헤드를 정지했습니다.", "\r\nThe crosshead was stopped."};
constexpr LanguageText kPortErrorTitle{"통신오류", "Port Error"};
constexpr LanguageText kHeldUpTitle{"프로그램 지연", "Program Held Up"};
constexpr LanguageText kHeldUp{"컴퓨터가 프로그램에 장비를 감시할 틈을 주지 않았습니다.",
                               "The computer did not let the program watch the machine."};
constexpr LanguageText kReturnStoppedTitle{"복귀 정지", "Return Stopped"};
constexpr LanguageText kReturnStoppedBefore{"복귀가 스트로크 원점 ", "The return was stopped "};
constexpr LanguageText kReturnStoppedAfter{" 앞에서 멈췄습니다.\r\n복귀 버튼을 누르면 복귀를 마칩니다.",
                                           " short of the stroke zero.\r\nThe return button finishes it."};
constexpr LanguageText kJournalFailed{"기록 파일(ANALOG.$$$)을 쓸 수 없습니다: 시험은 메모리에만 기록되며, 비정상 종료 시 잃게 됩니다.",
                                      "The recording file ANALOG.$$$ cannot be written: the test is kept in memory only "
                                      "and a crash would lose it."};
constexpr LanguageText kJournalBehind{"기록 파일(ANALOG.$$$) 쓰기가 시험을 따라가지 못합니다(디스크 응답 지연): 시험은 메모리에 "
                                      "기록되며, 비정상 종료 시 아직 쓰지 못한 점을 잃게 됩니다.",
                                      "The recording file ANALOG.$$$ does not keep up with the test (its disk is slow): the "
                                      "test is kept in memory, and a crash would lose the points not yet written."};
// How long the end of a test waits for the recording file to take the
// whole sample before it asks where to save it: a disk that does not answer
// holds the end no longer (the file catches up later, in order).
constexpr double kRecordingFileWaitSeconds = 2.0;

}  // namespace

TestRun::TestRun(std::filesystem::path folder, LiveReadings& live, Prompts& prompts, TestRunHost& host)
    : folder_(std::move(folder)), live_(live), rec_(live.recording), prompts_(prompts), host_(host) {}

// ---------------------------------------------------------------------------
// Start

bool TestRun::MayStart() {
    // Told in Korean or English only; other language codes refuse silently.
    const int language = tSettings().Language;
    const auto in = [language](const LanguageText& text) { return std::string(text.In(language)); };
    const auto refuse = [&](const std::string& why) {
        if (const auto title = kStartTitle.Exactly(language))
            prompts_.Show(why + in(kCannotStart), *title, PromptIcon::Warning);
        return false;
    };
    switch (host_.Indicator()) {
        case IndicatorState::PortClosed:
            host_.ShowNotConnected();
            return refuse(ComName() + in(kPortClosedAfter));
        case IndicatorState::Silent:
            return refuse(in(kSilentBefore) + ComName() + in(kSilentAfter));
        case IndicatorState::Answering:
            break;
    }
    const bool steps = tSettings().TestKind == kStepTestKind;
    if (steps) {
        // The sequencer gives each step its own speed.
        for (int s = 0; s < kSteps; ++s) {
            const std::size_t i = static_cast<std::size_t>(s);
            if (tTestControl().StepOn[i] != -1) continue;
            if (GetSpeedOutput(tRangeOutput(), kSpeedControl, MachineSpeed(tTestControl().StepSpeed[i]))) continue;
            const std::string n = std::to_string(s + 1);
            return refuse(in(kStepSpeedBefore) + n + in(kStepSpeedAfter));
        }
    } else {
        if (tMachineSetup().TestSpeed == 0)
            return refuse(in(kSpeedZero));
        if (!GetSpeedOutput(tRangeOutput(), kSpeedControl, MachineSpeed(tMachineSetup().TestSpeed)))
            return refuse(in(kNoSpeedOutput));
    }
    // A tripped limit holds the motion the test would start.
    return !checks.MayMove || checks.MayMove(steps ? 0 : 1);
}

void TestRun::cmdTestStart_Click() {
    if (ending_) return;
    host_.CommitTypedEdits();
    if (!MayStart()) return;
    // With automatic naming the next name is worked out first; a lot whose
    // names are used up starts no test.
    std::int16_t r = 1;
    if (tSettings().AutoName.On == -1) {
        if (!AutoNameBaseUsable()) {
            const AutoNameError m = BadAutoNameText();
            prompts_.Show(m.text, m.title, PromptIcon::Information);
            return;
        }
        r = GetNextAutoFileName();
        if (r == -1) {
            const LotUsedUpMessage m = LotUsedUpText();
            if (m.shown) prompts_.Show(m.text, m.title, PromptIcon::Information);
            return;
        }
    }
    host_.History(kHistoryTestBegin);

    // A new lot, or a graph that holds as many samples as are shown
    // together, starts on an empty graph.
    const int loaded = host_.SampleCount();
    if (loaded != 0) aInfoChanged().fill(false);
    if (loaded >= tSettings().CurvesPerGraph + 1 || r == 0) host_.PressClear(loaded != 0);

    host_.ShowTestRunning(true);

    // The step programme starts from its first step, and the header keeps a
    // copy of it for each cycle.
    tTestControl().PassesDone = 0;
    tTestControl().CurrentStep = 0;
    host_.ShowStepCounters(FormatNumber(tTestControl().PassesDone, "#0"), FormatNumber(tTestControl().CurrentStep + 1, "#0"));
    tTestControl().HoldIndex.fill(0);
    tTestControl().HoldLoad.fill(0);
    tTestControl().HoldDisp.fill(0);
    tDataInfo().Cycle.fill(tTestControl());
    tDataInfo().CycleEnd.fill(0);

    loss_ = IndicatorLoss::None;
    end_.reset();
    journalFailedShown_ = false;
    // Why the test before ended gives way to this one.
    endTexts_ = {};
    host_.ShowStatusMessage({});
    testMotion_ = false;
    nTestState = kTestRunning;
    nTestPhase = kPhaseStartLoad;
    nStepState = 1;
    nTargetHold = kNoTarget;
    live_.bBreakArmed = false;

    // The header of the sample: date, sizes after the break, speed, kind, units.
    tDataInfo().Value[0].assign(FormatNow("yyyy-mm-dd hh:mm:ss"));
    tDataInfo().DiameterAfter = 0;
    tDataInfo().GaugeAfter = 0;
    const std::string& dispFormat = GraphDecimalsFormat(CurrentGraph(), 1);
    host_.ShowStartFields(tDataInfo().Value[0].clean(), FormatNumber(tDataInfo().DiameterAfter, dispFormat),
                          FormatNumber(tDataInfo().GaugeAfter, dispFormat));
    tDataInfo().ControlMode = kSpeedControl;
    tDataInfo().Speed = tMachineSetup().TestSpeed;
    tDataInfo().TestKind = tSettings().TestKind;
    tDataInfo().LoadUnit = tSettings().Units.Load;
    tDataInfo().LengthUnit = tSettings().Units.Length;
    tDataInfo().StressUnit = tSettings().Units.Stress;
    tDataInfo().TimeUnit = 0;
    tDataInfo().AreaUnit = tSettings().Units.Area;
    tDataInfo().AreaAtStart = tDataInfo().Area;
    tDataInfo().TempUnit = tSettings().Units.Temp;

    host_.ClearResultRecord(tResult());
    tResult().OffsetFraction = tSettings().Yield.Offset;
    rec_.ADsaveOpen(folder_);
    // An automatic return still pending from the previous test is dropped.
    host_.StopAnyWork();
    host_.ArmMachineChecks(true);

    if (tSettings().TestKind == kStepTestKind) {
        // The sequencer starts the moves and the recording.
        rec_.bRecording = false;
        bStepArmed = true;
    } else {
        const double speed = MachineSpeed(tMachineSetup().TestSpeed);
        if (const auto level = GetSpeedOutput(tRangeOutput(), kSpeedControl, speed))
            testMotion_ = MotionOrder(kSpeedControl, *level, speed, Sources(), host_, &host_);
        rec_.bRecording = true;
    }
    host_.FocusStop();
}

// ---------------------------------------------------------------------------
// Stop and the end of the test

void TestRun::Moving_Stop() {
    const bool jog = jogMoving_;
    testMotion_ = false;
    jogMoving_ = false;
    StopOrder(Sources(), host_, &host_);
    if (jog && JogStopped) JogStopped();
}

void TestRun::cmdTestStop_Click() { StopTest({TestEndReason::StopButton}); }

void TestRun::StopTest(const TestEnd& why) {
    // Once the end has begun the test is over: a press (through a screen
    // reader's action while the save question shows) neither stops nor
    // ends it again.
    if (ending_) return;
    if (!end_ && nTestState != kTestIdle && nTestPhase != kPhaseStopping) end_ = why;
    Moving_Stop();
    nTestPhase = kPhaseStopping;
    bStepArmed = false;
    nStepState = 0;
    // Each press starts the time to the end of the test again.
    host_.StartAnyWork(AnyWorkJob::EndTest, kEndTestDelayMs);
}

void TestRun::PortLost() {
    jogMoving_ = false;
    if (nTestState == kTestIdle) return;
    loss_ = IndicatorLoss::PortLost;
    if (nTestPhase != kPhaseStopping) StopTest({TestEndReason::PortLost});
}

void TestRun::IndicatorSilent() {
    if (nTestState == kTestRunning && nTestPhase != kPhaseStopping) {
        loss_ = IndicatorLoss::Silent;
        StopTest({TestEndReason::IndicatorSilent});
    } else if (jogMoving_) {
        host_.History(kHistoryJogSilent.In(tSettings().Language));
        Moving_Stop();
        // The same box as a test's.
        loss_ = IndicatorLoss::Silent;
        ShowIndicatorLoss(true);
    }
}

void TestRun::ProgramHeldUp() {
    if (nTestState == kTestRunning && nTestPhase != kPhaseStopping) {
        loss_ = IndicatorLoss::HeldUp;
        StopTest({TestEndReason::ProgramStalled});
    } else if (jogMoving_) {
        host_.History(kHistoryJogHeldUp.In(tSettings().Language));
        Moving_Stop();
        // The same box as a test's.
        loss_ = IndicatorLoss::HeldUp;
        ShowIndicatorLoss(true);
    }
}

void TestRun::ReturnStoppedShort(double left) {
    const int language = tSettings().Language;
    const auto title = kReturnStoppedTitle.Exactly(language);
    if (!title) return;
    const auto in = [language](const LanguageText& text) { return std::string(text.In(language)); };
    const std::string text = in(kReturnStoppedBefore) + FormatNumber(left, "#0.00") + " " +
                             UnitNameAt(aLengthUnitName(), tSettings().Units.Length) + in(kReturnStoppedAfter);
    prompts_.Show(text, *title, PromptIcon::Warning);
}

void TestRun::CrossheadJogged(bool moving) {
    jogMoving_ = moving;
    testMotion_ = false;
}

bool TestRun::CrossheadMeantToMove() const {
    return (nTestState == kTestRunning && nTestPhase != kPhaseStopping) || jogMoving_;
}

bool TestRun::MovingAtTestSpeed() const {
    return nTestState == kTestRunning && (nTestPhase == kPhaseStartLoad || nTestPhase == kPhaseRecording) &&
           nTargetHold == kNoTarget && testMotion_;
}

void TestRun::ShowIndicatorLoss(bool jog) {
    const IndicatorLoss loss = loss_;
    loss_ = IndicatorLoss::None;
    const int language = tSettings().Language;
    const auto title = (loss == IndicatorLoss::HeldUp ? kHeldUpTitle : kPortErrorTitle).Exactly(language);
    if (loss == IndicatorLoss::None || !title) return;
    const auto in = [language](const LanguageText& text) { return std::string(text.In(language)); };
    std::string text;
    if (loss == IndicatorLoss::PortLost) text = ComName() + in(kPortLostAfter);
    else if (loss == IndicatorLoss::HeldUp) text = in(kHeldUp);
    else text = in(kSilentBefore) + ComName() + in(kSilentAfter);
    text += in(jog ? kJogStopped : kStopped);
    prompts_.Show(text, *title, PromptIcon::Critical);
}

void TestRun::StopForExit() {
    if (nTestState == kTestIdle) return;
    cmdTestStop_Click();
    // The program ends before the end of the test would come.
    host_.StopAnyWork();
    rec_.bRecording = false;
    bStepArmed = false;
    stoppedForExit_ = true;
}

void TestRun::KeepForExit() {
    if (!std::exchange(stoppedForExit_, false)) return;
    rec_.ADsaveKeepJournal(tDataInfo(), tResult());
    host_.History(kHistoryTestKept.In(tSettings().Language));
}

void TestRun::AnyWorkTimer(AnyWorkJob job) {
    switch (job) {
        case AnyWorkJob::EndTest:
            host_.StopAnyWork();
            TestStop();
            break;
        case AnyWorkJob::AutoReturn:
            host_.StopAnyWork();
            if (host_.AutoReturnTicked()) host_.PressReturn();
            break;
        case AnyWorkJob::None:
            break;
    }
}

void TestRun::TestStop() {
    if (ending_) return;
    ending_ = true;
    struct Ended {
        bool& ending;
        ~Ended() { ending = false; }
    } ended{ending_};
    // Why it ended, on a line of its own: "Test End" stays as it always was.
    const std::optional<TestEnd> why = std::exchange(end_, std::nullopt);
    if (nTestState != kTestIdle && why) {
        const std::string text = TestEndText(*why, tSettings(), tSettings().TestKind, tSettings().Language);
        endTexts_ = {TestEndText(*why, tSettings(), tSettings().TestKind, kLanguageKorean),
                     TestEndText(*why, tSettings(), tSettings().TestKind, kLanguageEnglish)};
        host_.History(text);
        host_.ShowStatusMessage(text);
    }
    host_.History(kHistoryTestEnd);
    if (nTestState != kTestIdle) {
        // No Stop while the end asks or tells the operator anything.
        host_.ShowTestEnding();
        host_.ArmMachineChecks(false);
        nTestState = kTestIdle;
        nTestPhase = kPhaseIdle;
        nStepState = 0;
        nTargetHold = kNoTarget;
        bStepArmed = false;
        rec_.bRecording = false;
        rec_.dPrevTime = 0;
        tSettings().DispOffset = 0;
        testMotion_ = false;
        // What the operator typed while the test ran (a remark, the next
        // sizes) is the sample's: committed before anything else is shown.
        host_.CommitTypedEdits();
        // A test ended by the indicator says so before its points are offered.
        ShowIndicatorLoss();
        if (tSettings().LotGeometry.Mode == 1) host_.TakeLotRowSpecimen();
        rec_.ADsaveClose(folder_, tDataInfo(), tResult(), sDataFile());
        // The recording file takes the whole sample before the save is
        // noted beside it, unless its disk does not answer.
        rec_.WaitRecordingFile(kRecordingFileWaitSeconds);
        const std::vector<CurvePoint> points = rec_.TakeRecordedPoints();
        host_.SaveTestedSample(points);
    }
    // The test has ended: the message that its recording file could not be
    // written goes (why it ended stays).
    host_.ShowStandingMessage({});
    rec_.ADsaveErase();
    host_.ShowTestRunning(false);
    host_.StartAnyWork(AnyWorkJob::AutoReturn, kAutoReturnDelayMs);
}

// ---------------------------------------------------------------------------
// One reading

void TestRun::StartLoadCheck(double t) {
    const auto& cond = tSettings().TestCond;
    std::array<double, 3>& cur = rec_.aCurValue;
    std::array<double, 3>& prev = live_.aPrevValue;
    // Where the machine's thread conditions the readings, it has found the
    // start load on the reading it marks (and counts displacements from it).
    if (live_.followsMachine) {
        if (!live_.recordStartMark) return;
    } else if (cond.StartLoadOn != 0 && std::fabs(cur[0]) < cond.StartLoad) {
        return;
    }
    // Displacements count from here; the reading that met the condition is
    // not recorded, and the crosshead keeps moving.
    tSettings().DispOffset = cur[RecordedDispChannel(tSettings())];
    prev[0] = cur[0];
    cur[1] = cur[2] = 0;
    live_.aUnfilteredValue[1] = live_.aUnfilteredValue[2] = 0;
    prev[1] = prev[2] = 0;
    rec_.dStartTime = live_.followsMachine ? t : host_.Stopwatch();
    rec_.dCurTime = 0;
    rec_.dPrevTime = 0;
    nTestPhase = kPhaseRecording;
    ExtTare(live_.conditioner, prev);
}

void TestRun::RecordReading(double t) {
    rec_.dCurTime = t - rec_.dStartTime;
    host_.DrawLiveSegment();
    rec_.ADsaveWrite(tSettings(), tDataInfo(), tResult());
    // The test goes on; the operator learns that a crash would now lose it
    // (or the points not yet written), and reads it until the test ends.
    switch (rec_.TakeJournalNews()) {
        case Recording::JournalNews::Failed:
            journalFailedShown_ = true;
            host_.ShowStandingMessage(kJournalFailed.In(tSettings().Language));
            break;
        case Recording::JournalNews::Behind:
            if (!journalFailedShown_) host_.ShowStandingMessage(kJournalBehind.In(tSettings().Language));
            break;
        case Recording::JournalNews::None:
            break;
    }
    TrackMaximum(live_);
    // A Stop pressed here does not end the reading: the targets below may
    // press it again, which only starts the end timer again.
    if (const BreakCheck found = DetectBreak(live_)) StopTest(BreakCheckEnd(tSettings(), found));

    const auto& cond = tSettings().TestCond;
    switch (nTargetHold) {
        case kNoTarget:
            // Both targets are checked: when one reading reaches both, the
            // distance's hold time applies.
            if (cond.LoadTargetOn == -1 && rec_.aCurValue[0] >= cond.LoadTarget) {
                Moving_Stop();
                nTargetHold = kHoldingLoad;
                dHoldStartTime = t;
            }
            if (cond.DispTargetOn == -1 && rec_.aCurValue[RecordedDispChannel(tSettings())] >= cond.DispTarget) {
                Moving_Stop();
                nTargetHold = kHoldingDisp;
                dHoldStartTime = t;
            }
            break;
        case kHoldingLoad:
            if (t - dHoldStartTime >= cond.LoadHoldTime) {
                nTargetHold = kHoldOver;
                StopTest({TestEndReason::LoadTarget, cond.LoadTarget});
            }
            break;
        case kHoldingDisp:
            if (t - dHoldStartTime >= cond.DispHoldTime) {
                nTargetHold = kHoldOver;
                StopTest({TestEndReason::DispTarget, cond.DispTarget});
            }
            break;
        default:
            break;
    }
}

TestEnd BreakCheckEnd(const SettingsRecord& settings, int check) {
    const BreakRule rule = BreakRuleOf(settings, settings.TestKind);
    switch (check) {
        case kLoadFallBreak: return {TestEndReason::LoadFall, rule.dropRatio};
        case kDispJumpBreak: return {TestEndReason::DispJump, rule.dispJump};
        default: return {TestEndReason::LoadStep, rule.loadDrop};
    }
}

TestEnd LimitTripEnd(const SettingsRecord& settings, const RangeOutputRecord& ranges, std::int16_t trip) {
    const LimitSetup& l = settings.Limit[KindPlace(settings.TestKind)];
    const auto range = static_cast<std::size_t>(std::clamp<int>(ranges.LoadRange, 0, 3));
    switch (trip) {
        case kLoadMinTrip: return {TestEndReason::LoadMinLimit, l.LoadMin[range]};
        case kDispMaxTrip: return {TestEndReason::DispMaxLimit, l.DispMax};
        case kDispMinTrip: return {TestEndReason::DispMinLimit, l.DispMin};
        default: return {TestEndReason::LoadMaxLimit, l.LoadMax[range]};
    }
}

void TestRun::MachineStopped(const TestEnd& why) {
    if (ending_ || nTestState != kTestRunning || nTestPhase == kPhaseStopping) return;
    if (why.reason == TestEndReason::LoadTarget || why.reason == TestEndReason::DispTarget) {
        if (nTestPhase != kPhaseRecording || nTargetHold != kNoTarget) return;
        Moving_Stop();
        nTargetHold = why.reason == TestEndReason::LoadTarget ? kHoldingLoad : kHoldingDisp;
        dHoldStartTime = lastReadingTime_;
        return;
    }
    StopTest(why);
}

void TestRun::OnReading(double t) {
    lastReadingTime_ = t;
    if (nTestState != kTestIdle) {
        if (nTestPhase == kPhaseStartLoad) StartLoadCheck(t);
        else if (nTestPhase == kPhaseRecording) RecordReading(t);
    }
    // The limits are checked on every reading, test or not. A trip stops a
    // running test once: readings of the stopping phase do not start the end
    // timer again.
    if (checks.CheckLimits) {
        const std::int16_t trip = checks.CheckLimits();
        if (trip != 0 && nTestState == kTestRunning && nTestPhase != kPhaseStopping) StopTest(LimitTripEnd(tSettings(), tRangeOutput(), trip));
    }
    if (checks.ShowLimitAlarm) checks.ShowLimitAlarm();
    if (bStepArmed && checks.GetStepGenerator) checks.GetStepGenerator();
    if (nTestPhase == kPhaseRecording) {
        live_.aPrevValue = rec_.aCurValue;
        rec_.dPrevTime = rec_.dCurTime;
    }
}

}  // namespace qirel
