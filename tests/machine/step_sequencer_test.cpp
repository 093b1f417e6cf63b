// The step sequencer inside the test run, on a fake clock: the order of the
// steps over the passes, the moves towards targets above and below the
// reading, targets already met, holds, passes without a qualifying step (over without a move), and
// the header's three pass snapshots when more passes run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/calibration_records.h"
#include "core/data_info.h"
#include "core/recording.h"
#include "core/settings_record.h"
#include "machine/live_readings.h"
#include "machine/conditioning.h"
#include "machine/run_script.h"
#include "machine/step_sequencer.h"
#include "machine/test_run.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

using test::Log;

class StepHost : public StepSequencerHost {
public:
    explicit StepHost(test::ScriptedRunHost& s) : s_(s) {}
    void SendOrder(std::string_view b) override { s_.Order(b); }
    void ShowMotionSlider(int) override {}
    double Stopwatch() override { return s_.now; }
    void RedrawGrid() override { s_.log.push_back("grid"); }
    void ShowStepCounters(std::string_view passes, std::string_view step) override {
        s_.log.push_back("step " + std::string(passes) + "/" + std::string(step));
    }

private:
    test::ScriptedRunHost& s_;
};

class StepSequencerTest : public ::testing::Test {
protected:
    StepSequencerTest() : stepHost(shared), run(dir.path(), live, prompts, shared), steps(run, stepHost) {
        shared.live = &live;
        run.checks.GetStepGenerator = [this] { steps.GetStepGenerator(); };
    }
    void SetUp() override { test::ResetRunRecords(live, 6); }
    void TearDown() override { test::ResetRunRecords(live, 0); }

    // Step s: on (and repeated), moving at `speed` to a displacement
    // (method 0) or load (method 1) target, then holding.
    static void Step(int s, bool repeat, int method, double target, double speed, double hold) {
        auto& c = tTestControl();
        const auto i = static_cast<std::size_t>(s);
        c.StepOn[i] = -1;
        c.StepRepeat[i] = repeat ? -1 : 0;
        c.StepEndMethod[i] = static_cast<std::int16_t>(method);
        (method == 0 ? c.StepDispTarget : c.StepLoadTarget)[i] = target;
        c.StepSpeed[i] = speed;
        c.StepHoldTime[i] = hold;
    }

    Log Run(const std::vector<std::string>& script) { return test::RunScript(run, shared, script); }

    TempDir dir;
    ScriptedPrompts prompts;
    test::ScriptedRunHost shared;
    StepHost stepHost;
    LiveReadings live;
    TestRun run;
    StepSequencer steps;
};

TEST_F(StepSequencerTest, QualifyingSteps) {
    TestControlRecord c;
    c.StepOn = {-1, -1, 0, 1, -1};
    c.StepRepeat = {0, -1, -1, -1, 1};
    const std::vector<bool> first = {true, true, false, false, true, false};
    const std::vector<bool> later = {false, true, false, false, false, false};
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(StepQualifies(c, s, 0), first[static_cast<std::size_t>(s)]) << s;
        EXPECT_EQ(StepQualifies(c, s, 2), later[static_cast<std::size_t>(s)]) << s;
    }
    EXPECT_FALSE(StepQualifies(c, -1, 0));
    EXPECT_FALSE(StepQualifies(c, 10, 0));
}

TEST_F(StepSequencerTest, StepsZeroAndTwoOverThreePassesThenTheTestStopsItself) {
    tTestControl().Passes = 3;
    Step(0, false, 0, 1.0, 10, 0.5);  // up to 1 mm at 10 mm/min, half a second
    Step(2, true, 1, 50, 5, 0);       // to 50 at 5 mm/min, no hold
    Run({"start"});
    Log first = Run({"@0", "0,0",    // the start reading; the first step is found, the recording starts
                     "@0.1", "0,0",  // step 0 moves up
                     "@0.2", "0,0.5", "@0.3", "0,1",  // reached: stop and hold
                     "@0.6", "0,1",                   // still holding
                     "@0.8", "0,1",                   // the hold is over: step 2
                     "@0.9", "0,1", "@1.0", "60,1.2",  // up to the load; reached
                     "@1.1", "60,1.2"});              // no hold: the first pass is over
    EXPECT_EQ(first, (Log{"grid", "step 0/1", "SH SC00100", "ST SC00000", "step 0/3", "SH SC00050", "ST SC00000",
                          "step 1/3"}));
    EXPECT_EQ(tTestControl().HoldDisp[0], 1);
    EXPECT_EQ(tTestControl().HoldLoad[2], 60);
    EXPECT_EQ(tTestControl().HoldIndex[0], 2);  // the point recorded with the reading that reached it
    EXPECT_EQ(tTestControl().HoldIndex[1], 4);
    EXPECT_EQ(tDataInfo().CycleEnd[0], 7);
    EXPECT_EQ(tDataInfo().Cycle[0].PassesDone, 1);
    EXPECT_EQ(tDataInfo().Cycle[0].HoldLoad[2], 60);
    EXPECT_EQ(tDataInfo().Cycle[1].PassesDone, 0);  // the programme of the start

    // The second pass runs only step 2, from above its target: down.
    EXPECT_EQ(Run({"@1.2", "60,1.2", "@1.3", "60,1.2", "@1.4", "40,1.1", "@1.5", "40,1.1"}),
              (Log{"step 1/3", "SL SC00050", "ST SC00000", "step 2/3"}));
    // The third pass, and the test stops by itself.
    EXPECT_EQ(Run({"@1.6", "40,1.1", "@1.7", "40,1.1", "@1.8", "55,1.2", "@1.9", "55,1.2"}),
              (Log{"step 2/3", "SH SC00050", "ST SC00000", "step 3/3", "ST SC00000", "stop pressed"}));
    EXPECT_EQ(tTestControl().PassesDone, 3);
    EXPECT_EQ(run.TestState(), kStepProgrammeDone);
    EXPECT_FALSE(run.StepArmed());
    EXPECT_EQ(tDataInfo().Cycle[2].PassesDone, 3);
    EXPECT_EQ(tDataInfo().CycleEnd[2], live.recording.nLiveCount - 1);
    const std::int32_t recorded = live.recording.nLiveCount;
    EXPECT_EQ(Run({"@2.0", "55,1.2", "@2.5"}), (Log{"save(" + std::to_string(recorded) + ")"}));
    EXPECT_EQ(run.TestState(), kTestIdle);
}

struct MoveCase {
    const char* name;
    int method;
    double target;
    double hold;
    std::vector<std::string> readings;  // after the start reading
    Log log;
};

TEST_F(StepSequencerTest, MovesTowardsTheTargetAndHolds) {
    const std::vector<MoveCase> cases = {
        // Below the reading: the negative speed, arriving at the target or below.
        {"target below", 0, -2, 0, {"0,0", "0,-1", "0,-2.5", "0,-2.5"},
         {"SL SC00100", "ST SC00000", "step 1/1"}},
        // Equal: no move; the stop order, and the hold starts on the next reading.
        {"target equal", 1, 0, 1, {"0,0", "0,0", "@0.5", "0,0", "@1.2", "0,0"},
         {"ST SC00000", "ST SC00000", "step 1/1"}},
        // Hold 0: the pass ends on the reading after the target.
        {"hold 0", 0, 1, 0, {"0,0", "0,1", "0,1"}, {"SH SC00100", "ST SC00000", "step 1/1"}},
        // Another end method: target and reading count as 0, no move.
        {"no end method", 2, 5, 0, {"9,9", "9,9", "9,9"}, {"ST SC00000", "ST SC00000", "step 1/1"}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        tTestControl().Passes = 2;
        Step(0, true, c.method, c.target, 10, c.hold);
        Run({"start", "@0", "0,0"});
        std::vector<std::string> script = {"@0.1"};
        script.insert(script.end(), c.readings.begin(), c.readings.end());
        EXPECT_EQ(Run(script), c.log);
        EXPECT_EQ(tTestControl().PassesDone, 1);
        run.cmdTestStop_Click();
        Run({"@100"});
    }
}

TEST_F(StepSequencerTest, EveryStopIsTheStopWhateverTheCalibrationGivesForZero) {
    // The speed output reads 0.5 mm/min at the count 0: the speed 0 would be
    // the count -5, a slow move down.
    tRangeOutput().SpeedOut[0].Offset = 0.5;
    tTestControl().Passes = 1;
    Step(0, false, 0, 1, 10, 0);  // up to 1 mm
    Step(1, false, 0, 1, 10, 0);  // already there: no move
    Run({"start", "@0", "0,0"});
    EXPECT_EQ(Run({"0,0", "0,1", "0,1", "0,1", "0,1", "0,1"}),
              (Log{"SH SC00095", "ST SC00000", "step 0/2", "ST SC00000", "ST SC00000", "step 1/2", "ST SC00000",
                   "stop pressed"}));
}

TEST_F(StepSequencerTest, StepSpeedsAreInTheDisplayLengthUnit) {
    tSettings().Units.Length = 1;  // cm: 1 cm/min is 10 mm/min
    tTestControl().Passes = 1;
    Step(0, false, 0, 1.0, 1, 0);
    Run({"start", "@0", "0,0"});
    EXPECT_EQ(Run({"0,0"}), Log{"SH SC00100"});
}

TEST_F(StepSequencerTest, APassWithoutAQualifyingStepEndsWithoutAMotionOrder) {
    // Step 3 runs in the first pass only; the second pass finds none and is
    // over at once: the only order after the first pass is the Stop
    // button's, at the end of the programme.
    tTestControl().Passes = 2;
    Step(3, false, 0, 1, 10, 0);
    Run({"start", "@0", "0,0"});
    EXPECT_EQ(Run({"0,0", "0,1", "0,1", "0,1"}),
              (Log{"SH SC00100", "ST SC00000", "step 1/4", "step 2/4", "ST SC00000", "stop pressed"}));
    EXPECT_EQ(tTestControl().PassesDone, 2);
    EXPECT_EQ(run.TestState(), kStepProgrammeDone);
    // Nothing on at all: the one pass ends on the first reading.
    Run({"@1"});
    SetUp();
    tTestControl() = TestControlRecord::Defaults();
    tTestControl().Passes = 1;
    Run({"start"});
    EXPECT_EQ(Run({"@0", "0,0"}), (Log{"grid", "step 1/1", "ST SC00000", "stop pressed"}));
}

TEST_F(StepSequencerTest, TenPassesRunOnAndTheHeaderKeepsTheFirstThree) {
    tTestControl().Passes = 10;
    Step(0, true, 0, 0, 10, 0);  // reached at once: four readings a pass
    Run({"start"});
    const DataInfoRecord atStart = tDataInfo();
    Log log = Run({"@0", "0,0"});
    for (int i = 0; i < 10 * 4; ++i) {
        if (run.TestState() != kTestRunning) break;
        const Log more = Run({"@" + std::to_string(0.1 * (i + 1)), "0,0"});
        log.insert(log.end(), more.begin(), more.end());
    }
    EXPECT_EQ(tTestControl().PassesDone, 10);
    EXPECT_EQ(run.TestState(), kStepProgrammeDone);
    EXPECT_EQ(std::count(log.begin(), log.end(), "stop pressed"), 1);
    EXPECT_EQ(log.back(), "stop pressed");
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(tDataInfo().Cycle[k].PassesDone, static_cast<std::int32_t>(k + 1));
        EXPECT_GT(tDataInfo().CycleEnd[k], 0);
    }
    EXPECT_LT(tDataInfo().CycleEnd[0], tDataInfo().CycleEnd[1]);
    // Nothing else in the header changed.
    DataInfoRecord expected = atStart;
    expected.Cycle = tDataInfo().Cycle;
    expected.CycleEnd = tDataInfo().CycleEnd;
    EXPECT_TRUE(expected == tDataInfo());
}

}  // namespace
}  // namespace qirel
