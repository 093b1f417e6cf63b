// The test run with a fake clock, a fake one-shot timer and a recording host:
// Start, the readings of each phase, targets and holds, Stop, the end of the
// test and the automatic return, scripted step by step.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/calibration_records.h"
#include "core/data_info.h"
#include "core/recording.h"
#include "core/settings.h"
#include "machine/break_detection.h"
#include "machine/conditioning.h"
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
class FakeHost : public TestRunHost {
public:
    double now = 0;
    std::vector<std::string> log;
    int samples = 0;
    bool autoReturn = false;
    int drawn = 0;
    AnyWorkJob job = AnyWorkJob::None;
    double due = 0;
    std::int32_t pointsAtSave = -1;

    void SendOrder(std::string_view b) override { log.push_back(Readable(b)); }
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
    void SaveTestedSample() override {
        pointsAtSave = nLiveCount;
        log.push_back("save(" + std::to_string(nLiveCount) + ")");
    }
    bool AutoReturnTicked() const override { return autoReturn; }
    void PressReturn() override { log.push_back("return"); }
};

class TestRunTest : public ::testing::Test {
protected:
    TestRunTest() : run(dir.path(), prompts, host) {}

    void SetUp() override {
        tSettings = SettingsRecord{};
        tSettings.AutoName.On = 0;
        tSettings.LotGeometry.Mode = 0;
        for (auto& on : tSettings.Break.LoadOn) on = 0;
        SetCalibrationDefaults();
        tDataInfo = DataInfoRecord{};
        tResult = ResultRecord{};
        aCurValue = aPrevValue = aRawValue = {};
        dCurTime = dPrevTime = dStartTime = 0;
        bRecording = false;
        ADsaveErase();
        Conditioner::Live().Reset();
    }
    void TearDown() override {
        ADsaveErase();
        tSettings = SettingsRecord{};
        bRecording = false;
    }

    // Script items:
    //   "@1.5"     the clock reads 1.5 s (a timer job that falls due before
    //              runs at its time first)
    //   "start", "stop", "lost"   Start, Stop, the port lost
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
            } else {
                const auto comma = item.find(',');
                aCurValue = {std::stod(item.substr(0, comma)), std::stod(item.substr(comma + 1)), 0};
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
    EXPECT_TRUE(bRecording);
    EXPECT_EQ(tDataInfo.Speed, 10);
    EXPECT_EQ(tResult.OffsetFraction, 0.002);

    // The first reading starts the time base and the displacement zero; it
    // is not recorded and nothing is drawn.
    Run({"@10.2", "5,1.25"});
    EXPECT_EQ(run.Phase(), kPhaseRecording);
    EXPECT_EQ(nLiveCount, 0);
    EXPECT_EQ(host.drawn, 0);
    EXPECT_EQ(tSettings.DispOffset, 1.25);
    EXPECT_EQ(dStartTime, 10.2);
    EXPECT_EQ(aPrevValue[0], 5);

    // Recorded with the time since the start of the recording.
    Run({"@10.3", "7,0.5", "@10.5", "9,1"});
    ASSERT_EQ(nLiveCount, 2);
    EXPECT_EQ(host.drawn, 2);
    EXPECT_NEAR(aLivePoints[0].Time, 0.1, 1e-9);
    EXPECT_EQ(aLivePoints[1].Load, 9);
    EXPECT_EQ(aLivePoints[1].Disp, 1);
    EXPECT_EQ(tResult.Load[kResultMax], 9);
    EXPECT_EQ(aPrevValue[0], 9);

    // Stop: the stop order; readings of the stopping phase are not recorded;
    // 0.5 s later the end of the test saves the two points, enables the
    // commands again and sets the automatic return 1 s later.
    EXPECT_EQ(Run({"@11", "stop", "@11.2", "12,2"}), (Log{"ST", "SC00000", "timer:end+500"}));
    EXPECT_EQ(nLiveCount, 2);
    EXPECT_EQ(Run({"@11.6"}), (Log{"history:Test End", "save(2)", "idle", "timer:return+1000"}));
    EXPECT_EQ(run.TestState(), kTestIdle);
    EXPECT_FALSE(bRecording);
    EXPECT_EQ(tSettings.DispOffset, 0);
    EXPECT_EQ(nLiveCount, 0);
    // The return job with the box not ticked does nothing.
    EXPECT_EQ(Run({"@13"}), Log{});
    EXPECT_EQ(host.job, AnyWorkJob::None);
}

TEST_F(TestRunTest, TheTestSpeedIsInTheDisplayLengthUnit) {
    // 1 cm/min is 10 mm/min: the same count as the default 10 mm/min.
    tSettings.Units.Length = 1;
    tMachineSetup.TestSpeed = 1;
    EXPECT_EQ(Run({"@10", "start"}), (Log{"history:Test Begin", "running", "counters:0/1", "after:0.00/0.00", "SH",
                                         "SC00100"}));
    EXPECT_EQ(tDataInfo.Speed, 1);
}

TEST_F(TestRunTest, AutomaticReturnOneSecondAfterTheEnd) {
    host.autoReturn = true;
    Run({"@0", "start", "1,0", "@1", "stop"});
    EXPECT_EQ(Run({"@1.5"}).back(), "timer:return+1000");
    EXPECT_EQ(Run({"@2.49"}), Log{});
    EXPECT_EQ(Run({"@2.5"}), Log{"return"});
}

TEST_F(TestRunTest, StartLoadWaitsAndItsReadingIsNotRecorded) {
    tSettings.TestCond.StartLoadOn = -1;
    tSettings.TestCond.StartLoad = 50;
    Run({"@0", "start", "@0.1", "10,0.1", "@0.2", "-49.9,0.2"});
    EXPECT_EQ(run.Phase(), kPhaseStartLoad);
    EXPECT_EQ(host.drawn, 0);
    // A compression load counts by its size; the crosshead is not stopped.
    EXPECT_EQ(Run({"@0.3", "-50,0.3"}), Log{});
    EXPECT_EQ(run.Phase(), kPhaseRecording);
    EXPECT_EQ(nLiveCount, 0);
    EXPECT_EQ(tSettings.DispOffset, 0.3);
    Run({"@0.4", "-60,0.1"});
    ASSERT_EQ(nLiveCount, 1);
    EXPECT_EQ(aLivePoints[0].Load, -60);
    EXPECT_NEAR(aLivePoints[0].Time, 0.1, 1e-9);
}

TEST_F(TestRunTest, StopWhileWaitingForTheStartLoadStillAsksToSave) {
    tSettings.TestCond.StartLoadOn = -1;
    tSettings.TestCond.StartLoad = 50;
    Run({"@0", "start", "10,0", "@1", "stop", "20,0"});
    EXPECT_EQ(Run({"@1.5"}), (Log{"history:Test End", "save(0)", "idle", "timer:return+1000"}));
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
        auto& cond = tSettings.TestCond;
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
    EXPECT_EQ(Run({"@1.8"}), (Log{"history:Test End", "save(0)", "idle", "timer:return+1000"}));
}

TEST_F(TestRunTest, ABreakPressesStopOnceAndTheStoppingPhaseRecordsNothing) {
    tSettings.Break.LoadOn[0] = 1;  // LoadDrop 100, DropRatio 0.2, ArmLoad 100
    Run({"@0", "start", "0,0", "@0.1", "50,0.1", "@0.2", "120,0.2", "@0.3", "190,0.3", "@0.4", "210,0.4"});
    EXPECT_EQ(nLiveCount, 4);
    // The fall to 150 (more than 20 % below 210) is a break: one stop
    // order; the break point is the reading before it; the readings after it
    // change nothing.
    EXPECT_EQ(Run({"@0.5", "150,0.5", "@0.6", "20,0.6", "@0.7", "0,0.7"}), (Log{"ST", "SC00000", "timer:end+500"}));
    EXPECT_EQ(nLiveCount, 5);
    EXPECT_EQ(tResult.Load[kResultBreak], 210);
    EXPECT_EQ(tResult.Load[kResultMax], 210);
    EXPECT_EQ(Run({"@1.0"}).at(1), "save(5)");
}

TEST_F(TestRunTest, ABreakAndAHoldEndInOneReadingPressStopTwice) {
    tSettings.Break.LoadOn[0] = 1;
    tSettings.TestCond.DispTargetOn = -1;
    tSettings.TestCond.DispTarget = 1;
    tSettings.TestCond.DispHoldTime = 0.5;
    Run({"@0", "start", "0,0", "@0.1", "150,1", "@0.6"});
    EXPECT_EQ(run.TargetHold(), kHoldingDisp);
    EXPECT_EQ(Run({"@0.6", "20,1"}), (Log{"ST", "SC00000", "timer:end+500", "ST", "SC00000", "timer:end+500"}));
    EXPECT_EQ(Run({"@1.1"}).front(), "history:Test End");
}

TEST_F(TestRunTest, ThePortLostDuringATestEndsItAsStopDoes) {
    Run({"@0", "start", "0,0", "@0.1", "5,0.1", "@0.2", "7,0.2"});
    EXPECT_EQ(Run({"@0.3", "lost"}), (Log{"history:Port lost during the test: test stopped", "ST", "SC00000",
                                         "timer:end+500"}));
    EXPECT_EQ(run.Phase(), kPhaseStopping);
    // Lost again while stopping: told, and the end keeps its time.
    EXPECT_EQ(Run({"@0.5", "lost"}), Log{"history:Port lost during the test: test stopped"});
    // The recorded points are offered for saving.
    EXPECT_EQ(Run({"@0.8"}), (Log{"history:Test End", "save(2)", "idle", "timer:return+1000"}));
    // While no test runs nothing happens.
    EXPECT_EQ(Run({"@5", "lost"}), Log{});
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
    tSettings.TestKind = 6;
    EXPECT_EQ(Run({"@2", "start"}), (Log{"history:Test Begin", "running", "counters:0/1", "after:0.00/0.00"}));
    EXPECT_TRUE(run.StepArmed());
    Run({"0,0", "@2.1", "1,1"});
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(nLiveCount, 0);
    Run({"stop", "@2.2", "2,2"});
    EXPECT_EQ(steps, 2);
}

TEST_F(TestRunTest, ClearAtStart) {
    // Samples are cleared once the graph holds as many as are shown together.
    tSettings.CurvesPerGraph = 1;
    host.samples = 1;
    EXPECT_EQ(Run({"start"}).at(1), "running");
    Run({"stop", "@1"});
    host.samples = 2;
    EXPECT_EQ(Run({"@2", "start"}).at(1), "clear(keep)");
    Run({"stop", "@3"});

    // The first test of a lot (no numbered file yet) clears them whatever
    // their number; a later one does not.
    tSettings.AutoName.On = -1;
    tSettings.AutoName.Base.assign("Noname");
    tSettings.AutoName.Folder.assign(dir.path().string());
    tSettings.CurvesPerGraph = 5;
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
    tSettings.Language = 1;
    tSettings.AutoName.On = -1;
    tSettings.AutoName.Base.assign("Noname");
    tSettings.AutoName.Folder.assign(dir.path().string());
    tSettings.AutoName.MaxIndex = 3;
    std::ofstream(dir.path() / "Noname_004.dat") << "x";
    EXPECT_EQ(Run({"start"}), Log{});
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Last Filename 'Noname_004'       \r\nPlease New Filename");
    EXPECT_EQ(prompts.shown[0].title, "Error");
    EXPECT_EQ(run.TestState(), kTestIdle);
    EXPECT_FALSE(bRecording);
}

TEST_F(TestRunTest, AnAutomaticBaseThatIsNoFileNameStartsNoTest) {
    tSettings.Language = 1;
    tSettings.AutoName.On = -1;
    tSettings.AutoName.Base.assign("../../escaped");
    tSettings.AutoName.Folder.assign((dir.path() / "a" / "b").string());
    EXPECT_EQ(Run({"start"}), Log{});
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "The file name or number is incorrect.    ");
    EXPECT_EQ(prompts.shown[0].title, "Error");
    EXPECT_EQ(run.TestState(), kTestIdle);
    EXPECT_FALSE(bRecording);
}

TEST_F(TestRunTest, TheSpecimenTableGivesTheSpecimenAtTheEnd) {
    tSettings.LotGeometry.Mode = 1;
    Run({"@0", "start", "0,0", "stop"});
    EXPECT_EQ(Run({"@1"}), (Log{"history:Test End", "lot row", "save(0)", "idle", "timer:return+1000"}));
    // Not in use: the sample keeps its own specimen.
    tSettings.LotGeometry.Mode = 0;
    Run({"@2", "start", "0,0", "stop"});
    EXPECT_EQ(Run({"@3"}), (Log{"history:Test End", "save(0)", "idle", "timer:return+1000"}));
}

}  // namespace
}  // namespace qirel
