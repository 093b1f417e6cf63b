// The test run with a fake clock, a fake one-shot timer and a recording host:
// Start, the readings of each phase, targets and holds, Stop, the end of the
// test and the automatic return, scripted step by step.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/calibration_records.h"
#include "core/comm_settings.h"
#include "core/data_info.h"
#include "core/language.h"
#include "core/recording.h"
#include "core/settings_record.h"
#include "machine/break_detection.h"
#include "machine/conditioning.h"
#include "machine/idle_run_host.h"
#include "machine/limit_checks.h"
#include "machine/live_readings.h"
#include "machine/step_sequencer.h"
#include "machine/test_run.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

std::string Readable(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c != '\x02' && c != '\x03') r += c;
    return r;
}

// Everything the run does, in one log: commands as their letters, the
// history, the window, the timer and the save.
class FakeHost : public test::IdleRunHost {
public:
    const LiveReadings* live = nullptr;  // the run's, for the points at the save
    double now = 0;
    std::vector<std::string> log;
    int samples = 0;
    bool autoReturn = false;
    int drawn = 0;
    AnyWorkJob job = AnyWorkJob::None;
    double due = 0;
    std::int32_t pointsAtSave = -1;
    IndicatorState indicator = IndicatorState::Answering;
    const ScriptedPrompts* prompts = nullptr;
    std::size_t boxesAtSave = 0;
    std::size_t boxesWhenEnding = 0;
    // What happens while the operator is asked to save.
    std::function<void(std::span<const CurvePoint>)> duringSave;

    void SendOrder(std::string_view b) override { log.push_back(Readable(b)); }
    IndicatorState Indicator() const override { return indicator; }
    double Stopwatch() override { return now; }
    void History(std::string_view t) override { log.push_back("history:" + std::string(t)); }
    int SampleCount() const override { return samples; }
    void PressClear(bool keepInfo) override {
        log.push_back(keepInfo ? "clear(keep)" : "clear");
        samples = 0;
    }
    void ShowTestRunning(bool running) override { log.push_back(running ? "running" : "idle"); }
    void ShowStepCounters(std::string_view passes, std::string_view step) override {
        log.push_back("counters:" + std::string(passes) + "/" + std::string(step));
    }
    void ShowStartFields(std::string_view, std::string_view diameter, std::string_view gauge) override {
        log.push_back("after:" + std::string(diameter) + "/" + std::string(gauge));
    }
    void StartAnyWork(AnyWorkJob j, int ms) override {
        job = j;
        due = now + ms / 1000.0;
        log.push_back("timer:" + std::string(j == AnyWorkJob::EndTest ? "end" : "return") + "+" + std::to_string(ms));
    }
    void StopAnyWork() override { job = AnyWorkJob::None; }
    void DrawLiveSegment() override { ++drawn; }
    void TakeLotRowSpecimen() override { log.push_back("lot row"); }
    void ShowTestEnding() override {
        if (prompts) boxesWhenEnding = prompts->shown.size();
    }
    void SaveTestedSample(std::span<const CurvePoint> points) override {
        pointsAtSave = static_cast<std::int32_t>(points.size());
        if (prompts) boxesAtSave = prompts->shown.size();
        log.push_back("save(" + std::to_string(points.size()) + ")");
        if (duringSave) duringSave(points);
    }
    bool AutoReturnTicked() const override { return autoReturn; }
    void PressReturn() override { log.push_back("return"); }
    void ShowStatusMessage(std::string_view t) override { status = std::string(t); }
    std::string status;  // the status bar's message panel
};

class TestRunTest : public ::testing::Test {
protected:
    TestRunTest() : run(dir.path(), live, prompts, host) {
        host.prompts = &prompts;
        host.live = &live;
    }

    void SetUp() override {
        tSettings() = SettingsRecord{};
        tSettings().AutoName.On = 0;
        tSettings().LotGeometry.Mode = 0;
        for (auto& on : tSettings().Break.LoadOn) on = 0;
        SetCalibrationDefaults();
        tComm() = CommSettings::Defaults();
        tTestControl() = TestControlRecord{};
        host.indicator = IndicatorState::Answering;
        prompts.shown.clear();
        tDataInfo() = DataInfoRecord{};
        tResult() = ResultRecord{};
        live.recording.aCurValue = live.aPrevValue = live.aRawValue = {};
        live.recording.dCurTime = live.recording.dPrevTime = live.recording.dStartTime = 0;
        live.recording.bRecording = false;
        live.recording.ADsaveErase();
        live.conditioner.Reset();
    }
    void TearDown() override {
        live.recording.ADsaveErase();
        tSettings() = SettingsRecord{};
        live.recording.bRecording = false;
    }

    // Script items:
    //   "@1.5"     the clock reads 1.5 s (a timer job that falls due before
    //              runs at its time first)
    //   "start", "stop", "lost"   Start, Stop, the port lost
    //   "silent"   the indicator found silent
    //   "jog", "jog stop"   a jog order that moves, or its stop
    //   "L,D"      a reading of load L and displacement D
    // Returns the log of the script.
    std::vector<std::string> Run(const std::vector<std::string>& script) {
        host.log.clear();
        for (const std::string& item : script) {
            if (item[0] == '@') {
                Advance(std::stod(item.substr(1)));
            } else if (item == "start") {
                run.cmdTestStart_Click();
            } else if (item == "stop") {
                run.cmdTestStop_Click();
            } else if (item == "lost") {
                run.PortLost();
            } else if (item == "silent") {
                run.IndicatorSilent();
            } else if (item == "jog") {
                run.CrossheadJogged(true);
            } else if (item == "jog stop") {
                run.CrossheadJogged(false);
            } else {
                const auto comma = item.find(',');
                live.recording.aCurValue = {std::stod(item.substr(0, comma)), std::stod(item.substr(comma + 1)), 0};
                run.OnReading(host.now);
            }
        }
        return host.log;
    }
    void Advance(double t) {
        while (host.job != AnyWorkJob::None && host.due <= t) {
            host.now = host.due;
            run.AnyWorkTimer(host.job);
        }
        host.now = t;
    }

    TempDir dir;
    ScriptedPrompts prompts;
    FakeHost host;
    LiveReadings live;
    TestRun run;
};

using Log = std::vector<std::string>;

TEST_F(TestRunTest, StartReadingsStopAndEnd) {
    // Start: the window's commands, the header, and the motion at the test
    // speed (10 mm/min: count 100, up for tension).
    EXPECT_EQ(Run({"@10", "start"}), (Log{"history:Test Begin", "running", "counters:0/1", "after:0.00/0.00", "SH",
                                         "SC00100"}));
    EXPECT_EQ(run.TestState(), kTestRunning);
    EXPECT_EQ(run.Phase(), kPhaseStartLoad);
    EXPECT_TRUE(live.recording.bRecording);
    EXPECT_EQ(tDataInfo().Speed, 10);
    EXPECT_EQ(tResult().OffsetFraction, 0.002);

    // The first reading starts the time base and the displacement zero; it
    // is not recorded and nothing is drawn.
    Run({"@10.2", "5,1.25"});
    EXPECT_EQ(run.Phase(), kPhaseRecording);
    EXPECT_EQ(live.recording.nLiveCount, 0);
    EXPECT_EQ(host.drawn, 0);
    EXPECT_EQ(tSettings().DispOffset, 1.25);
    EXPECT_EQ(live.recording.dStartTime, 10.2);
    EXPECT_EQ(live.aPrevValue[0], 5);

    // Recorded with the time since the start of the recording.
    Run({"@10.3", "7,0.5", "@10.5", "9,1"});
    ASSERT_EQ(live.recording.nLiveCount, 2);
    EXPECT_EQ(host.drawn, 2);
    EXPECT_NEAR(live.recording.aLivePoints[0].Time, 0.1, 1e-9);
    EXPECT_EQ(live.recording.aLivePoints[1].Load, 9);
    EXPECT_EQ(live.recording.aLivePoints[1].Disp, 1);
    EXPECT_EQ(tResult().Load[kResultMax], 9);
    EXPECT_EQ(live.aPrevValue[0], 9);

    // Stop: the stop order; readings of the stopping phase are not recorded;
    // 0.5 s later the end of the test saves the two points, enables the
    // commands again and sets the automatic return 1 s later.
    EXPECT_EQ(Run({"@11", "stop", "@11.2", "12,2"}), (Log{"ST", "SC00000", "timer:end+500"}));
    EXPECT_EQ(live.recording.nLiveCount, 2);
    EXPECT_EQ(Run({"@11.6"}), (Log{"history:Test Stopped: Stop button", "history:Test End", "save(2)", "idle", "timer:return+1000"}));
    EXPECT_EQ(run.TestState(), kTestIdle);
    EXPECT_FALSE(live.recording.bRecording);
    EXPECT_EQ(tSettings().DispOffset, 0);
    EXPECT_EQ(live.recording.nLiveCount, 0);
    // The return job with the box not ticked does nothing.
    EXPECT_EQ(Run({"@13"}), Log{});
    EXPECT_EQ(host.job, AnyWorkJob::None);
}

TEST_F(TestRunTest, TheTestSpeedIsInTheDisplayLengthUnit) {
    // 1 cm/min is 10 mm/min: the same count as the default 10 mm/min.
    tSettings().Units.Length = 1;
    tMachineSetup().TestSpeed = 1;
    EXPECT_EQ(Run({"@10", "start"}), (Log{"history:Test Begin", "running", "counters:0/1", "after:0.00/0.00", "SH",
                                         "SC00100"}));
    EXPECT_EQ(tDataInfo().Speed, 1);
}

TEST_F(TestRunTest, AutomaticReturnOneSecondAfterTheEnd) {
    host.autoReturn = true;
    Run({"@0", "start", "1,0", "@1", "stop"});
    EXPECT_EQ(Run({"@1.5"}).back(), "timer:return+1000");
    EXPECT_EQ(Run({"@2.49"}), Log{});
    EXPECT_EQ(Run({"@2.5"}), Log{"return"});
}

TEST_F(TestRunTest, StartLoadWaitsAndItsReadingIsNotRecorded) {
    tSettings().TestCond.StartLoadOn = -1;
    tSettings().TestCond.StartLoad = 50;
    Run({"@0", "start", "@0.1", "10,0.1", "@0.2", "-49.9,0.2"});
    EXPECT_EQ(run.Phase(), kPhaseStartLoad);
    EXPECT_EQ(host.drawn, 0);
    // A compression load counts by its size; the crosshead is not stopped.
    EXPECT_EQ(Run({"@0.3", "-50,0.3"}), Log{});
    EXPECT_EQ(run.Phase(), kPhaseRecording);
    EXPECT_EQ(live.recording.nLiveCount, 0);
    EXPECT_EQ(tSettings().DispOffset, 0.3);
    Run({"@0.4", "-60,0.1"});
    ASSERT_EQ(live.recording.nLiveCount, 1);
    EXPECT_EQ(live.recording.aLivePoints[0].Load, -60);
    EXPECT_NEAR(live.recording.aLivePoints[0].Time, 0.1, 1e-9);
}

TEST_F(TestRunTest, StopWhileWaitingForTheStartLoadStillAsksToSave) {
    tSettings().TestCond.StartLoadOn = -1;
    tSettings().TestCond.StartLoad = 50;
    Run({"@0", "start", "10,0", "@1", "stop", "20,0"});
    EXPECT_EQ(Run({"@1.5"}), (Log{"history:Test Stopped: Stop button", "history:Test End", "save(0)", "idle", "timer:return+1000"}));
}

struct TargetCase {
    std::string name;
    double loadTarget, loadHold, dispTarget, dispHold;
    bool loadOn, dispOn;
    std::vector<std::string> readings;  // after the start reading at 0 s
    Log log;                            // of those readings
    std::int16_t hold;                  // nTargetHold at the end
};

TEST_F(TestRunTest, TargetsAndHolds) {
    const std::vector<TargetCase> cases = {
        // The load target stops the crosshead; recording goes on; after the
        // hold time Stop is pressed.
        {"load target, hold 2 s", 100, 2, 0, 0, true, false,
         {"@1", "99,1", "@2", "100,2", "@3.9", "100,2", "@4", "100,2"},
         {"ST", "SC00000", "ST", "SC00000", "timer:end+500"}, kHoldOver},
        // One reading reaches both targets: two stop orders, the distance's
        // hold time applies.
        {"both in one reading", 100, 0, 2, 5, true, true,
         {"@1", "100,2", "@5.9", "100,2", "@6", "100,2"},
         {"ST", "SC00000", "ST", "SC00000", "ST", "SC00000", "timer:end+500"}, kHoldOver},
        // Hold time 0: Stop on the next reading.
        {"hold 0", 0, 0, 1, 0, false, true, {"@1", "0,1", "@1.01", "0,1"},
         {"ST", "SC00000", "ST", "SC00000", "timer:end+500"}, kHoldOver},
        // Signed comparisons: a load target of 100 is not reached by -150.
        {"signed", 100, 0, 0, 0, true, false, {"@1", "-150,1"}, {}, kNoTarget},
        // A target not switched on is never reached.
        {"off", 100, 0, 1, 0, false, false, {"@1", "500,50"}, {}, kNoTarget},
    };
    for (const TargetCase& c : cases) {
        SetUp();
        auto& cond = tSettings().TestCond;
        cond.LoadTargetOn = c.loadOn ? -1 : 0;
        cond.LoadTarget = c.loadTarget;
        cond.LoadHoldTime = c.loadHold;
        cond.DispTargetOn = c.dispOn ? -1 : 0;
        cond.DispTarget = c.dispTarget;
        cond.DispHoldTime = c.dispHold;
        Run({"@0", "start", "0,0"});
        EXPECT_EQ(Run(c.readings), c.log) << c.name;
        EXPECT_EQ(run.TargetHold(), c.hold) << c.name;
        Run({"stop", "@100"});  // the end of the test
        EXPECT_EQ(run.TestState(), kTestIdle) << c.name;
        EXPECT_EQ(run.TargetHold(), kNoTarget) << c.name;
    }
}

TEST_F(TestRunTest, StopPressedTwiceEndsTheTestOnceHalfASecondAfterTheSecond) {
    Run({"@0", "start", "0,0", "@1", "stop", "@1.3", "stop"});
    EXPECT_EQ(Run({"@1.79"}), Log{});
    EXPECT_EQ(Run({"@1.8"}), (Log{"history:Test Stopped: Stop button", "history:Test End", "save(0)", "idle", "timer:return+1000"}));
}

// A test ends once. Its end disables Stop before it tells or asks anything;
// while the operator is asked to save, Stop (pressed through a screen
// reader's action), the end timer's job, the end itself, a lost port and
// Start do nothing, and the points the save was given stay as recorded.
TEST_F(TestRunTest, ATestEndsOnceAndNothingChangesThePointsItsSaveWrites) {
    tSettings().Language = 1;
    Run({"@0", "start", "0,0", "@0.1", "5,0.1", "@0.2", "7,0.2", "@0.3", "9,0.3"});
    std::vector<double> given, after;
    Log during;
    host.duringSave = [&](std::span<const CurvePoint> points) {
        for (const CurvePoint& p : points) given.push_back(p.Load);
        const std::size_t before = host.log.size();
        run.cmdTestStop_Click();
        run.AnyWorkTimer(AnyWorkJob::EndTest);
        run.TestStop();
        run.PortLost();
        run.cmdTestStart_Click();
        during.assign(host.log.begin() + static_cast<std::ptrdiff_t>(before), host.log.end());
        for (const CurvePoint& p : points) after.push_back(p.Load);
    };
    // The port lost ends the test; its box comes once Stop is disabled.
    EXPECT_EQ(Run({"@0.4", "lost", "@0.9"}),
              (Log{"ST", "SC00000", "timer:end+500",
                   "history:Test Stopped: serial port lost", "history:Test End", "save(3)", "idle", "timer:return+1000"}));
    EXPECT_EQ(host.boxesWhenEnding, 0u);
    EXPECT_EQ(host.boxesAtSave, 1u);
    EXPECT_EQ(during, Log{});
    EXPECT_EQ(given, (std::vector<double>{5, 7, 9}));
    EXPECT_EQ(after, given);
    EXPECT_EQ(run.TestState(), kTestIdle);
    // Once over, the next test starts and stops as ever.
    host.duringSave = nullptr;
    EXPECT_EQ(Run({"@3", "start", "0,0", "@3.1", "4,0.1", "stop", "@3.6"}),
              (Log{"history:Test Begin", "running", "counters:0/1", "after:0.00/0.00", "SH", "SC00100", "ST",
                   "SC00000", "timer:end+500", "history:Test Stopped: Stop button", "history:Test End", "save(1)", "idle", "timer:return+1000"}));
}

TEST_F(TestRunTest, ABreakPressesStopOnceAndTheStoppingPhaseRecordsNothing) {
    tSettings().Break.LoadOn[0] = 1;  // LoadDrop 100, DropRatio 0.2, ArmLoad 100
    Run({"@0", "start", "0,0", "@0.1", "50,0.1", "@0.2", "120,0.2", "@0.3", "190,0.3", "@0.4", "210,0.4"});
    EXPECT_EQ(live.recording.nLiveCount, 4);
    // The fall to 150 (more than 20 % below 210) is a break: one stop
    // order; the break point is the reading before it; the readings after it
    // change nothing.
    EXPECT_EQ(Run({"@0.5", "150,0.5", "@0.6", "20,0.6", "@0.7", "0,0.7"}), (Log{"ST", "SC00000", "timer:end+500"}));
    EXPECT_EQ(live.recording.nLiveCount, 5);
    EXPECT_EQ(tResult().Load[kResultBreak], 210);
    EXPECT_EQ(tResult().Load[kResultMax], 210);
    const Log end = Run({"@1.0"});
    ASSERT_GE(end.size(), 3u);
    EXPECT_EQ(end[0], "history:Test Stopped: break, load fell 20.00 % or more below its maximum");
    EXPECT_EQ(end[2], "save(5)");
}

TEST_F(TestRunTest, ABreakAndAHoldEndInOneReadingPressStopTwice) {
    tSettings().Break.LoadOn[0] = 1;
    tSettings().TestCond.DispTargetOn = -1;
    tSettings().TestCond.DispTarget = 1;
    tSettings().TestCond.DispHoldTime = 0.5;
    Run({"@0", "start", "0,0", "@0.1", "150,1", "@0.6"});
    EXPECT_EQ(run.TargetHold(), kHoldingDisp);
    EXPECT_EQ(Run({"@0.6", "20,1"}), (Log{"ST", "SC00000", "timer:end+500", "ST", "SC00000", "timer:end+500"}));
    // The break came first in that reading: it is why the test ended.
    const Log end = Run({"@1.1"});
    ASSERT_GE(end.size(), 2u);
    EXPECT_EQ(end[0], "history:Test Stopped: break, load change of 100.0 gf or more between two readings");
    EXPECT_EQ(end[1], "history:Test End");
}

TEST_F(TestRunTest, ThePortLostDuringATestEndsItAsStopDoes) {
    tSettings().Language = 1;
    Run({"@0", "start", "0,0", "@0.1", "5,0.1", "@0.2", "7,0.2"});
    // The link tells the port lost; the test's end tells the stop, once.
    EXPECT_EQ(Run({"@0.3", "lost"}), (Log{"ST", "SC00000", "timer:end+500"}));
    EXPECT_EQ(run.Phase(), kPhaseStopping);
    // Lost again while stopping: the end keeps its time.
    EXPECT_EQ(Run({"@0.5", "lost"}), Log{});
    // The recorded points are offered for saving, after the operator is told.
    EXPECT_EQ(Run({"@0.8"}), (Log{"history:Test Stopped: serial port lost", "history:Test End", "save(2)", "idle", "timer:return+1000"}));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Com1 Serial Port Lost.\r\nThe test was stopped.");
    EXPECT_EQ(host.boxesAtSave, 1u);
    // While no test runs nothing happens.
    EXPECT_EQ(Run({"@5", "lost"}), Log{});
}

TEST_F(TestRunTest, AnIndicatorFoundSilentStopsATestOrAJog) {
    // During a test: Stop is pressed; the end of the test says why in the
    // history, once, and tells the operator before the points are offered.
    tSettings().Language = 1;
    tComm().Port = 3;
    Run({"@0", "start", "0,0", "@0.1", "5,0.1", "@0.2", "7,0.2"});
    EXPECT_TRUE(run.CrossheadMeantToMove());
    EXPECT_EQ(Run({"@1.2", "silent"}), (Log{"ST", "SC00000", "timer:end+500"}));
    EXPECT_FALSE(run.CrossheadMeantToMove());
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(Run({"@1.7"}), (Log{"history:Test Stopped: indicator not answering", "history:Test End", "save(2)", "idle", "timer:return+1000"}));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(host.boxesAtSave, 1u);
    EXPECT_EQ(prompts.shown[0].text, "The indicator on Com3 does not answer.\r\nThe test was stopped.");
    EXPECT_EQ(prompts.shown[0].title, "Port Error");
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Critical);

    // A jog that moves is watched and stopped, and the operator is told at
    // once in the same box; its stop ends the watch.
    EXPECT_FALSE(run.CrossheadMeantToMove());
    Run({"@5", "jog"});
    EXPECT_TRUE(run.CrossheadMeantToMove());
    EXPECT_EQ(Run({"@6", "silent"}), (Log{"history:Indicator silent during a jog: crosshead stopped", "ST",
                                         "SC00000"}));
    EXPECT_FALSE(run.CrossheadMeantToMove());
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[1].text, "The indicator on Com3 does not answer.\r\nThe crosshead was stopped.");
    EXPECT_EQ(prompts.shown[1].title, "Port Error");
    EXPECT_EQ(prompts.shown[1].icon, PromptIcon::Critical);
    Run({"jog", "jog stop"});
    EXPECT_FALSE(run.CrossheadMeantToMove());
    // Nothing meant to move: nothing happens, nothing is told.
    EXPECT_EQ(Run({"@7", "silent"}), Log{});
    EXPECT_EQ(Run({"@8", "start", "0,0", "stop", "@9"}).back(), "timer:return+1000");
    EXPECT_EQ(prompts.shown.size(), 2u);
}

TEST_F(TestRunTest, AnIndicatorLostOrSilentIsToldInTheLanguageOfTheSettings) {
    struct Case {
        std::int16_t language;
        const char* cause;
        std::vector<ScriptedPrompts::Box> shown;
    };
    const Case cases[] = {
        {1, "lost", {{"Com1 Serial Port Lost.\r\nThe test was stopped.", "Port Error", PromptIcon::Critical}}},
        {0, "lost", {{"Com1 통신포트 연결이 끊어졌습니다.\r\n시험을 중지했습니다.", "통신오류", PromptIcon::Critical}}},
        {0, "silent", {{"Com1 인디케이터가 응답하지 않습니다.\r\n시험을 중지했습니다.", "통신오류", PromptIcon::Critical}}},
        {0, "jog silent", {{"Com1 인디케이터가 응답하지 않습니다.\r\n크로스헤드를 정지했습니다.", "통신오류", PromptIcon::Critical}}},
        {2, "lost", {}},
    };
    for (const Case& c : cases) {
        SetUp();
        tSettings().Language = c.language;
        if (std::string(c.cause) == "jog silent") Run({"@0", "jog", "silent", "@1"});
        else Run({"@0", "start", "0,0", c.cause, "@1"});
        EXPECT_EQ(run.TestState(), kTestIdle);
        ASSERT_EQ(prompts.shown.size(), c.shown.size()) << c.language << c.cause;
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(prompts.shown[i].text, c.shown[i].text);
            EXPECT_EQ(prompts.shown[i].title, c.shown[i].title);
            EXPECT_EQ(prompts.shown[i].icon, c.shown[i].icon);
        }
        // The next test that ends by Stop tells nothing.
        Run({"@2", "start", "0,0", "stop", "@3"});
        EXPECT_EQ(prompts.shown.size(), c.shown.size());
    }
}

TEST_F(TestRunTest, NoTestStartsWithoutAMachineToRunIt) {
    struct Case {
        const char* name;
        std::int16_t language;
        IndicatorState indicator;
        std::int16_t kind;
        double speed;
        double coefficient;  // of the speed output's calibration
        std::string text;    // the box; none when empty
        std::string title;
    };
    const std::string en = "\r\nNo test can start.";
    const std::string ko = "\r\n시험을 시작할 수 없습니다.";
    const Case cases[] = {
        {"port not open", 1, IndicatorState::PortClosed, 0, 10, 0.1, "Com1 Serial Port is not open." + en, "Test Start"},
        {"port not open, Korean", 0, IndicatorState::PortClosed, 0, 10, 0.1,
         "Com1 통신포트가 열려 있지 않습니다." + ko, "시험 시작"},
        {"port not open, another language", 2, IndicatorState::PortClosed, 0, 10, 0.1, "", ""},
        {"indicator silent", 1, IndicatorState::Silent, 0, 10, 0.1, "The indicator on Com1 does not answer." + en,
         "Test Start"},
        {"indicator silent, Korean", 0, IndicatorState::Silent, 0, 10, 0.1,
         "Com1 인디케이터가 응답하지 않습니다." + ko, "시험 시작"},
        {"test speed 0", 1, IndicatorState::Answering, 0, 0, 0.1, "The test speed is 0." + en, "Test Start"},
        {"test speed 0, Korean", 0, IndicatorState::Answering, 1, 0, 0.1, "시험속도가 0입니다." + ko, "시험 시작"},
        {"no count for the test speed", 1, IndicatorState::Answering, 0, 10, 0,
         "The speed calibration gives no output for the test speed." + en, "Test Start"},
        {"no count for the test speed, Korean", 0, IndicatorState::Answering, 0, 10, 0,
         "속도 교정으로 시험속도의 출력값을 구할 수 없습니다." + ko, "시험 시작"},
        // A step programme runs at the speeds of its steps (the second is on).
        {"no count for a step's speed", 1, IndicatorState::Answering, 6, 0, 0,
         "The speed calibration gives no output for the speed of step 2." + en, "Test Start"},
        {"no count for a step's speed, Korean", 0, IndicatorState::Answering, 6, 0, 0,
         "속도 교정으로 2단계 속도의 출력값을 구할 수 없습니다." + ko, "시험 시작"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        tSettings().Language = c.language;
        tSettings().TestKind = c.kind;
        tMachineSetup().TestSpeed = c.speed;
        tRangeOutput().SpeedOut[0].Coefficient = c.coefficient;
        tTestControl().StepOn[1] = -1;
        tTestControl().StepSpeed[1] = 5;
        host.indicator = c.indicator;
        EXPECT_EQ(Run({"@0", "start", "0,0"}), Log{});
        EXPECT_EQ(run.TestState(), kTestIdle);
        EXPECT_FALSE(live.recording.bRecording);
        if (c.text.empty()) {
            EXPECT_TRUE(prompts.shown.empty());
        } else {
            ASSERT_EQ(prompts.shown.size(), 1u);
            EXPECT_EQ(prompts.shown[0].text, c.text);
            EXPECT_EQ(prompts.shown[0].title, c.title);
            EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Warning);
        }
    }
    // A step programme does not look at the test speed; the speed of a step
    // that is off does not count.
    SetUp();
    tSettings().TestKind = 6;
    tMachineSetup().TestSpeed = 0;
    tTestControl().StepSpeed[0] = 1e12;  // no count, but off
    tTestControl().StepOn[1] = -1;
    tTestControl().StepSpeed[1] = 5;
    Run({"@0", "start"});
    EXPECT_EQ(run.TestState(), kTestRunning);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(TestRunTest, ALimitThatHoldsTheMotionHoldsTheStart) {
    std::vector<int> asked;
    bool hold = true;
    run.checks.MayMove = [&](int course) {
        asked.push_back(course);
        return !hold;
    };
    EXPECT_EQ(Run({"@0", "start", "0,0"}), Log{});
    EXPECT_EQ(run.TestState(), kTestIdle);
    EXPECT_TRUE(prompts.shown.empty());  // the limit tells in the status bar
    // A step programme may go either way.
    tSettings().TestKind = 6;
    Run({"start"});
    EXPECT_EQ(asked, (std::vector<int>{1, 0}));
    hold = false;
    tSettings().TestKind = 0;
    Run({"start"});
    EXPECT_EQ(run.TestState(), kTestRunning);
}

TEST_F(TestRunTest, TheTestMovesAtTheTestSpeedUntilItStopsHoldsOrIsJogged) {
    tSettings().TestCond.LoadTargetOn = -1;
    tSettings().TestCond.LoadTarget = 100;
    tSettings().TestCond.LoadHoldTime = 30;
    tSettings().TestCond.StartLoadOn = -1;
    tSettings().TestCond.StartLoad = 10;
    struct Step {
        std::vector<std::string> script;
        bool atTestSpeed;
    };
    const auto check = [&](const std::vector<Step>& steps) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            Run(steps[i].script);
            EXPECT_EQ(run.MovingAtTestSpeed(), steps[i].atTestSpeed) << i;
        }
    };
    check({
        {{"@0"}, false},
        {{"start"}, true},              // waiting for the start load
        {{"@0.1", "20,0.1"}, true},     // recording
        {{"@0.2", "100,0.2"}, false},   // holding at the load target
        {{"stop"}, false},              // stopping
        {{"@1"}, false},                // ended
        {{"@2", "start", "20,0"}, true},
        {{"jog", "jog stop"}, false},   // a jog replaced the test's motion
        {{"stop", "@3"}, false},
    });
    // A step programme runs at the speeds of its steps.
    tSettings().TestKind = 6;
    tTestControl().StepOn[0] = -1;
    check({{{"@4", "start", "0,0"}, false}});
}

TEST_F(TestRunTest, TheEndOfATestWhileIdleOnlyTidiesUp) {
    run.TestStop();
    EXPECT_EQ(host.log, (Log{"history:Test End", "idle", "timer:return+1000"}));
}

TEST_F(TestRunTest, LimitsStopARunningTestOnceAndTheSequencerRunsWhileArmed) {
    std::int16_t trip = 0;
    int alarms = 0;
    int steps = 0;
    run.checks.CheckLimits = [&] { return trip; };
    run.checks.ShowLimitAlarm = [&] { ++alarms; };
    run.checks.GetStepGenerator = [&] { ++steps; };
    // Idle: checked and shown on every reading, no Stop.
    trip = 1;
    EXPECT_EQ(Run({"@0", "1,0", "2,0"}), Log{});
    EXPECT_EQ(alarms, 2);
    trip = 0;
    Run({"start", "0,0", "@0.1", "1,0"});
    trip = 1;
    EXPECT_EQ(Run({"@0.2", "2,0", "@0.3", "3,0", "@0.4", "4,0"}), (Log{"ST", "SC00000", "timer:end+500"}));
    EXPECT_EQ(steps, 0);
    Run({"@1"});
    // The step test: no motion order at Start, the sequencer on each reading,
    // nothing recorded until it switches the recording on.
    trip = 0;
    tSettings().TestKind = 6;
    EXPECT_EQ(Run({"@2", "start"}), (Log{"history:Test Begin", "running", "counters:0/1", "after:0.00/0.00"}));
    EXPECT_TRUE(run.StepArmed());
    Run({"0,0", "@2.1", "1,1"});
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(live.recording.nLiveCount, 0);
    Run({"stop", "@2.2", "2,2"});
    EXPECT_EQ(steps, 2);
}

TEST_F(TestRunTest, ClearAtStart) {
    // Samples are cleared once the graph holds as many as are shown together.
    tSettings().CurvesPerGraph = 1;
    host.samples = 1;
    EXPECT_EQ(Run({"start"}).at(1), "running");
    Run({"stop", "@1"});
    host.samples = 2;
    EXPECT_EQ(Run({"@2", "start"}).at(1), "clear(keep)");
    Run({"stop", "@3"});

    // The first test of a lot (no numbered file yet) clears them whatever
    // their number; a later one does not.
    tSettings().AutoName.On = -1;
    tSettings().AutoName.Base.assign("Noname");
    tSettings().AutoName.Folder.assign(dir.path().string());
    tSettings().CurvesPerGraph = 5;
    host.samples = 1;
    EXPECT_EQ(Run({"@4", "start"}).at(1), "clear(keep)");
    Run({"stop", "@5"});
    std::ofstream(dir.path() / "Noname_001.dat") << "x";
    host.samples = 1;
    EXPECT_EQ(Run({"@6", "start"}).at(1), "running");
    Run({"stop", "@7"});
    host.samples = 0;
    std::filesystem::remove(dir.path() / "Noname_001.dat");
    EXPECT_EQ(Run({"@8", "start"}).at(1), "clear");
}

TEST_F(TestRunTest, UsedUpAutomaticNamesStartNoTest) {
    tSettings().Language = 1;
    tSettings().AutoName.On = -1;
    tSettings().AutoName.Base.assign("Noname");
    tSettings().AutoName.Folder.assign(dir.path().string());
    tSettings().AutoName.MaxIndex = 3;
    std::ofstream(dir.path() / "Noname_004.dat") << "x";
    EXPECT_EQ(Run({"start"}), Log{});
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Last Filename 'Noname_004'       \r\nPlease New Filename");
    EXPECT_EQ(prompts.shown[0].title, "Error");
    EXPECT_EQ(run.TestState(), kTestIdle);
    EXPECT_FALSE(live.recording.bRecording);
}

TEST_F(TestRunTest, AnAutomaticBaseThatIsNoFileNameStartsNoTest) {
    tSettings().Language = 1;
    tSettings().AutoName.On = -1;
    tSettings().AutoName.Base.assign("../../escaped");
    tSettings().AutoName.Folder.assign((dir.path() / "a" / "b").string());
    EXPECT_EQ(Run({"start"}), Log{});
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "The file name or number is incorrect.    ");
    EXPECT_EQ(prompts.shown[0].title, "Error");
    EXPECT_EQ(run.TestState(), kTestIdle);
    EXPECT_FALSE(live.recording.bRecording);
}

TEST_F(TestRunTest, TheSpecimenTableGivesTheSpecimenAtTheEnd) {
    tSettings().LotGeometry.Mode = 1;
    Run({"@0", "start", "0,0", "stop"});
    EXPECT_EQ(Run({"@1"}), (Log{"history:Test Stopped: Stop button", "history:Test End", "lot row", "save(0)", "idle", "timer:return+1000"}));
    // Not in use: the sample keeps its own specimen.
    tSettings().LotGeometry.Mode = 0;
    Run({"@2", "start", "0,0", "stop"});
    EXPECT_EQ(Run({"@3"}), (Log{"history:Test Stopped: Stop button", "history:Test End", "save(0)", "idle", "timer:return+1000"}));
}

// The sequencer's orders go to the run's host; its counters are not looked at.
class StepsHost : public StepSequencerHost {
public:
    explicit StepsHost(FakeHost& host) : host_(host) {}
    void SendOrder(std::string_view b) override { host_.SendOrder(b); }
    void ShowMotionSlider(int) override {}
    double Stopwatch() override { return host_.now; }
    void RedrawGrid() override {}
    void ShowStepCounters(std::string_view, std::string_view) override {}

private:
    FakeHost& host_;
};

// Each way a test ends, and what its end says why: the line just before
// "Test End" and the status bar's message, in both languages, with the
// threshold that was met in the display units (gf, mm) and the decimals
// of the test kind. The first reason is the one told: a Stop pressed after
// it, before the end, changes nothing.
TEST_F(TestRunTest, EveryEndSaysWhyInBothLanguages) {
    struct EndCase {
        std::string name;
        std::function<void()> arrange;     // settings and checks, before Start
        std::vector<std::string> readings;  // after Start and its first reading "0,0" at 0 s
        std::string english;
        std::string korean;
    };
    std::int16_t trip = 0;
    StepsHost stepsHost(host);
    StepSequencer steps(run, stepsHost);
    const auto limit = [&](std::int16_t code) {
        return [&, code] {
            tRangeOutput().LoadRange = 1;
            LimitSetup& l = tSettings().Limit[0];
            l.LoadMax[1] = 300;
            l.LoadMin[1] = -50;
            l.DispMax = 20;
            l.DispMin = -2.5;
            run.checks.CheckLimits = [&trip, code] { return trip = code; };
        };
    };
    const std::vector<EndCase> cases = {
        {"the Stop button", [] {}, {"@1", "stop"}, "Test Stopped: Stop button", "시험 정지: 정지 버튼"},
        {"load step", [] {
             tSettings().Break.LoadOn[0] = 1;
             tSettings().Break.LoadDrop[0] = 100;
             tSettings().Break.ArmLoad[0] = 1000;
         },
         {"@0.1", "50,0.1", "@0.2", "160,0.2", "@0.3", "stop"},
         "Test Stopped: break, load change of 100.0 gf or more between two readings",
         "시험 정지: 파단, 두 측정값 사이의 하중 변화 100.0 gf 이상"},
        {"load fall", [] {
             tSettings().Break.LoadOn[0] = 1;
             tSettings().Break.LoadDrop[0] = 1000;
             tSettings().Break.DropRatio[0] = 0.25;
             tSettings().Break.ArmLoad[0] = 100;
         },
         {"@0.1", "200,0.1", "@0.2", "400,0.2", "@0.3", "290,0.3"},
         "Test Stopped: break, load fell 25.00 % or more below its maximum",
         "시험 정지: 파단, 최대하중에서 하중이 25.00 % 이상 떨어짐"},
        {"displacement jump", [] {
             tSettings().Break.DispOn[0] = 1;
             tSettings().Break.DispJump[0] = 1.5;
         },
         {"@0.1", "10,2", "@0.2", "10,3.5"},
         "Test Stopped: break, displacement change of 1.50 mm or more between two readings",
         "시험 정지: 파단, 두 측정값 사이의 변위 변화 1.50 mm 이상"},
        {"load target", [] {
             tSettings().TestCond.LoadTargetOn = -1;
             tSettings().TestCond.LoadTarget = 500;
             tSettings().TestCond.LoadHoldTime = 1;
         },
         {"@0.1", "500,1", "@1.1", "500,1"},
         "Test Stopped: target load 500.0 gf reached", "시험 정지: 목표하중 500.0 gf 도달"},
        {"displacement target, Stop pressed in its end's half second", [] {
             tSettings().TestCond.DispTargetOn = -1;
             tSettings().TestCond.DispTarget = 2;
             tSettings().TestCond.DispHoldTime = 0;
         },
         {"@0.1", "5,2", "@0.2", "5,2", "@0.3", "stop"},
         "Test Stopped: target displacement 2.00 mm reached", "시험 정지: 목표변위 2.00 mm 도달"},
        {"load maximum limit", limit(kLoadMaxTrip), {"@0.1", "1,0"},
         "Test Stopped: limit, LOAD MAX. LIMIT 300.0 gf", "시험 정지: 리미트, 최대하중 LIMIT 300.0 gf"},
        {"load minimum limit", limit(kLoadMinTrip), {"@0.1", "1,0"},
         "Test Stopped: limit, LOAD MIN. LIMIT -50.0 gf", "시험 정지: 리미트, 최소하중 LIMIT -50.0 gf"},
        {"displacement maximum limit", limit(kDispMaxTrip), {"@0.1", "1,0"},
         "Test Stopped: limit, DISP MAX. LIMIT 20.00 mm", "시험 정지: 리미트, 최대변위 LIMIT 20.00 mm"},
        {"displacement minimum limit", limit(kDispMinTrip), {"@0.1", "1,0"},
         "Test Stopped: limit, DISP MIN. LIMIT -2.50 mm", "시험 정지: 리미트, 최소변위 LIMIT -2.50 mm"},
        {"step programme done", [&] {
             // One pass without a step that qualifies: over at once.
             tSettings().TestKind = 6;
             tTestControl().Passes = 1;
             run.checks.GetStepGenerator = [&steps] { steps.GetStepGenerator(); };
         },
         {"@0.1", "1,0"}, "Test Stopped: step programme done", "시험 정지: 다단 시험 프로그램 완료"},
        {"a silent indicator", [] {}, {"@0.1", "silent"}, "Test Stopped: indicator not answering",
         "시험 정지: 인디케이터 응답 없음"},
        {"a lost port", [] {}, {"@0.1", "lost"}, "Test Stopped: serial port lost", "시험 정지: 통신포트 연결 끊김"},
        {"a stalled program", [&] {}, {"@0.1", "stalled"}, "Test Stopped: the computer did not let the program watch the machine",
         "시험 정지: 컴퓨터가 프로그램에 시험기를 감시할 틈을 주지 않음"},
    };
    for (const EndCase& c : cases) {
        for (const int language : {kLanguageEnglish, kLanguageKorean}) {
            SCOPED_TRACE(c.name + (language == kLanguageKorean ? " (Korean)" : " (English)"));
            SetUp();
            run.checks = {};
            tSettings().Language = static_cast<std::int16_t>(language);
            c.arrange();
            Run({"@0", "start", "0,0"});
            EXPECT_EQ(host.status, "");  // Start takes the last test's reason away
            std::vector<std::string> script;
            for (const std::string& item : c.readings) {
                if (item != "stalled") {
                    script.push_back(item);
                    continue;
                }
                Run(script);
                script.clear();
                run.ProgramHeldUp();
            }
            script.push_back("@100");
            const Log log = Run(script);
            const std::string& why = language == kLanguageKorean ? c.korean : c.english;
            const auto end = std::find(log.begin(), log.end(), "history:Test End");
            ASSERT_NE(end, log.end());
            ASSERT_NE(end, log.begin());
            EXPECT_EQ(*(end - 1), "history:" + why);
            EXPECT_EQ(host.status, why);
            EXPECT_EQ(run.TestState(), kTestIdle);
        }
    }
    tSettings().TestKind = 0;
}

}  // namespace
}  // namespace qirel
