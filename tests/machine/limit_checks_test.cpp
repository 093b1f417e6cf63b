// The live limits on scripted readings: the counters, trips, answers, status
// texts and alarm colours of each check; and with the test run and the jog
// controls, a trip during a jog and during a test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/calibration_records.h"
#include "core/recording.h"
#include "core/settings_record.h"
#include "machine/live_readings.h"
#include "machine/conditioning.h"
#include "machine/limit_checks.h"
#include "machine/manual_motion.h"
#include "machine/run_script.h"
#include "machine/test_run.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

using test::Log;

// The trip actions and the status bar as one log; the alarm colours as the
// last state of each label.
class FakeLimitHost : public LimitHost {
public:
    Log log;
    bool alarm[2] = {false, false};
    void Moving_Cancel() override { log.push_back("cancel"); }
    void MotorControl(std::int16_t group, std::int16_t course) override {
        log.push_back("motor(" + std::to_string(group) + "," + std::to_string(course) + ")");
    }
    void SetStatusMessage(std::string_view text) override { log.push_back("status:" + std::string(text)); }
    void ShowLimitColors(int channel, bool tripped) override { alarm[channel] = tripped; }
};

class LimitChecksTest : public ::testing::Test {
protected:
    LimitChecksTest() : checks({&settings, &ranges, &values}, host) {
        settings.TestKind = 0;
        settings.Language = 1;
    }

    // A reading: "L,D" idle, "L,D*" while a test runs. Gives the answer.
    std::int16_t Read(const std::string& item) {
        const auto comma = item.find(',');
        const bool test = item.back() == '*';
        values = {std::stod(item.substr(0, comma)), std::stod(item.substr(comma + 1)), 0};
        const std::int16_t answer = checks.CheckLimits(test ? kTestRunning : kTestIdle);
        checks.ShowLimitAlarm();
        return answer;
    }
    LimitSetup& Limit() { return settings.Limit[0]; }

    SettingsRecord settings;
    RangeOutputRecord ranges;
    std::array<double, 3> values{};
    FakeLimitHost host;
    LimitChecks checks;
};

TEST_F(LimitChecksTest, WithTheDefaultsNothingTrips) {
    for (const char* r : {"0,0", "5,5*", "-5,-5*", "0,0*", "1e9,-1e9*"}) EXPECT_EQ(Read(r), 0) << r;
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(checks.Counts(), (std::array<std::int32_t, 4>{}));
}

// One check's count, answer and what it did, reading by reading.
struct CountCase {
    const char* name;
    int check;                       // the check that is on (the others stay off)
    std::vector<std::string> readings;
    std::vector<std::int32_t> counts;   // its count after each reading
    std::vector<std::int16_t> answers;  // the answer of each reading
    std::vector<Log> logs;              // what each reading did
};

TEST_F(LimitChecksTest, CountsTripsAndTheWayBack) {
    const Log none;
    const Log stop = {"cancel", "motor(0,0)", "status:LOAD MAX. LIMIT"};
    const Log clear = {"status:"};
    const std::vector<CountCase> cases = {
        // Switched on at 0, a load of 0 or more is beyond: the fourth trips.
        {"load max at 0", kLoadMaxCheck, {"0,0", "3,0", "0,0", "0,0"}, {1, 2, 3, 4}, {0, 0, 0, 1},
         {none, none, none, stop}},
        // Beyond, beyond, inside, beyond, beyond: 1, 2, 1, 2, 3, no trip; the
        // next reading beyond trips.
        {"up and down", kLoadMaxCheck, {"1,0", "1,0", "-1,0", "1,0", "1,0", "1,0"}, {1, 2, 1, 2, 3, 4},
         {0, 0, 0, 0, 0, 1}, {none, none, none, none, none, stop}},
        // The status text goes when a count steps down from 3 to 2, also for
        // a check that never tripped.
        {"never tripped", kLoadMaxCheck, {"1,0", "1,0", "1,0", "-1,0", "-1,0"}, {1, 2, 3, 2, 1}, {0, 0, 0, 0, 0},
         {none, none, none, clear, none}},
        {"load min", kLoadMinCheck, {"-1,0", "-1,0", "-1,0", "-1,0", "-1,0"}, {1, 2, 3, 4, 5}, {0, 0, 0, -1, -1},
         {none, none, none, {"cancel", "motor(0,0)", "status:LOAD MIN. LIMIT"}, none}},
        // A displacement beyond its limit counts only while a test runs;
        // readings inside still count down.
        {"disp max idle", kDispMaxCheck, {"0,1*", "0,1*", "0,1", "0,1", "0,-1", "0,1*", "0,1*", "0,1*"},
         {1, 2, 2, 2, 1, 2, 3, 4}, {0, 0, 0, 0, 0, 0, 0, 2},
         {none, none, none, none, none, none, none, {"cancel", "motor(0,0)", "status:DISP MAX. LIMIT"}}},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        settings.Limit[0] = LimitSetup{};
        Limit().LoadMax[0] = 0;
        Limit().LoadMin[0] = 0;
        Limit().DispMax = 0;
        Limit().DispMin = 0;
        Limit().Enable[static_cast<std::size_t>(c.check)] = 1;
        LimitChecks fresh({&settings, &ranges, &values}, host);
        for (std::size_t i = 0; i < c.readings.size(); ++i) {
            host.log.clear();
            const auto comma = c.readings[i].find(',');
            const bool test = c.readings[i].back() == '*';
            values = {std::stod(c.readings[i].substr(0, comma)), std::stod(c.readings[i].substr(comma + 1)), 0};
            EXPECT_EQ(fresh.CheckLimits(test ? kTestRunning : kTestIdle), c.answers[i]) << i;
            EXPECT_EQ(fresh.Counts()[static_cast<std::size_t>(c.check)], c.counts[i]) << i;
            EXPECT_EQ(host.log, c.logs[i]) << i;
        }
    }
}

TEST_F(LimitChecksTest, FromEightBackDownTheTextGoesAtTwoAndTheAlarmAtZero) {
    Limit().Enable[kLoadMaxCheck] = 1;
    Limit().LoadMax[0] = 100;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Read("150,0"), i < 3 ? 0 : 1);
    EXPECT_EQ(checks.Counts()[0], 8);
    // The stop ran once, on the way through 4.
    EXPECT_EQ(host.log, (Log{"cancel", "motor(0,0)", "status:LOAD MAX. LIMIT"}));
    EXPECT_TRUE(host.alarm[0]);
    EXPECT_FALSE(host.alarm[1]);
    host.log.clear();
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(Read("50,0"), 0);
        EXPECT_EQ(checks.Counts()[0], 8 - i);
        EXPECT_EQ(host.log.size(), i >= 6 ? 1u : 0u) << i;  // emptied on the sixth
        EXPECT_EQ(host.alarm[0], i < 8) << i;               // normal again on the eighth
        EXPECT_EQ(checks.Tripped()[0], i < 8 ? -1 : 0);
    }
    EXPECT_EQ(host.log, Log{"status:"});
}

TEST_F(LimitChecksTest, TwoChecksTrippingOnOneReadingStopTwiceAndTheLaterMessageStays) {
    Limit().Enable = {1, 0, 0, 1};
    Limit().LoadMax[0] = 10;
    Limit().DispMin = -1;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Read("20,-2*"), 0);
    EXPECT_EQ(Read("20,-2*"), kDispMinTrip);
    EXPECT_EQ(host.log, (Log{"cancel", "motor(0,0)", "status:LOAD MAX. LIMIT", "cancel", "motor(0,0)",
                             "status:DISP MIN. LIMIT"}));
    EXPECT_TRUE(host.alarm[0]);
    EXPECT_TRUE(host.alarm[1]);
    // Only the load is still beyond: its code is the answer.
    EXPECT_EQ(Read("20,0*"), kLoadMaxTrip);
}

TEST_F(LimitChecksTest, AnotherLanguageStopsWithoutAMessage) {
    settings.Language = 2;
    Limit().Enable[kLoadMaxCheck] = 1;
    for (int i = 0; i < 4; ++i) Read("1,0");
    EXPECT_EQ(host.log, (Log{"cancel", "motor(0,0)"}));
    settings.Language = 0;
    EXPECT_EQ(LimitMessage(kLoadMaxCheck, 0), "입력하중값이 최대하중 LIMIT값보다 큽니다.");
    EXPECT_EQ(LimitMessage(kDispMinCheck, 0), "입력변위값이 최소변위 LIMIT값보다 작습니다.");
}

TEST_F(LimitChecksTest, ATrippedDisplacementCarriesIntoTheNextTest) {
    Limit().Enable[kDispMaxCheck] = 1;
    Limit().DispMax = 5;
    for (int i = 0; i < 5; ++i) Read("0,6*");
    EXPECT_EQ(checks.Counts()[kDispMaxCheck], 5);
    // Between tests: still beyond, nothing changes and nothing answers.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Read("0,6"), 0);
    EXPECT_EQ(checks.Counts()[kDispMaxCheck], 5);
    EXPECT_TRUE(host.alarm[1]);
    // The first reading of the next test answers at once, without a new stop.
    host.log.clear();
    EXPECT_EQ(Read("0,6*"), kDispMaxTrip);
    EXPECT_TRUE(host.log.empty());
}

TEST_F(LimitChecksTest, TheLoadRangeInForceChoosesTheLoadLimits) {
    Limit().Enable[kLoadMaxCheck] = 1;
    Limit().LoadMax = {10, 20, 30, 40};
    ranges.LoadRange = 2;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Read("29,0"), 0);
    for (int i = 0; i < 4; ++i) Read("30,0");
    EXPECT_EQ(checks.Counts()[0], 4);
    // A range from a damaged file skips the load checks: their counts stay.
    ranges.LoadRange = 7;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Read("0,0"), 0);
    EXPECT_EQ(checks.Counts()[0], 4);
    ranges.LoadRange = -1;
    EXPECT_EQ(Read("0,0"), 0);
    EXPECT_EQ(checks.Counts()[0], 4);
    ranges.LoadRange = 2;
    EXPECT_EQ(Read("0,0"), 0);
    EXPECT_EQ(checks.Counts()[0], 3);
}

TEST_F(LimitChecksTest, ATrippedCheckHoldsTheMovesFurtherBeyondItsLimit) {
    struct Case {
        const char* name;
        std::array<std::int16_t, 4> enable;
        const char* reading;  // given until the checks that are on trip
        int course;
        bool withDisplacement;
        int holding;
    };
    const Case cases[] = {
        {"load max holds its own direction", {1, 0, 0, 0}, "10,0", 1, false, kLoadMaxCheck},
        {"load max lets the way back go", {1, 0, 0, 0}, "10,0", -1, false, -1},
        {"load min holds the other way", {0, 1, 0, 0}, "-10,0", -1, false, kLoadMinCheck},
        {"load min lets the test's direction go", {0, 1, 0, 0}, "-10,0", 1, false, -1},
        {"either way: any tripped check", {0, 1, 0, 0}, "-10,0", 0, false, kLoadMinCheck},
        {"displacement max, in a test", {0, 0, 1, 0}, "0,10*", 1, true, kDispMaxCheck},
        {"displacement max, a jog outside a test", {0, 0, 1, 0}, "0,10*", 1, false, -1},
        {"displacement min", {0, 0, 0, 1}, "0,-10*", -1, true, kDispMinCheck},
        {"the first of two in the order of the checks", {1, 0, 1, 0}, "10,10*", 1, true, kLoadMaxCheck},
        {"nothing tripped", {0, 0, 0, 0}, "10,10*", 0, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.Limit[0] = LimitSetup{};
        Limit().Enable = c.enable;
        LimitChecks fresh({&settings, &ranges, &values}, host);
        for (int i = 0; i < 8; ++i) {
            const std::string r = c.reading;
            const auto comma = r.find(',');
            values = {std::stod(r.substr(0, comma)), std::stod(r.substr(comma + 1)), 0};
            fresh.CheckLimits(r.back() == '*' ? kTestRunning : kTestIdle);
        }
        EXPECT_EQ(fresh.HoldingCheck(c.course, c.withDisplacement), c.holding);
    }
    // Counting up, not yet tripped: nothing holds; back inside (the alarm
    // gone) nothing holds either.
    Limit().Enable[kLoadMaxCheck] = 1;
    Limit().LoadMax[0] = 100;
    for (int i = 0; i < 3; ++i) Read("150,0");
    EXPECT_EQ(checks.HoldingCheck(1, false), -1);
    for (int i = 0; i < 5; ++i) Read("150,0");
    EXPECT_EQ(checks.HoldingCheck(1, false), kLoadMaxCheck);
    for (int i = 0; i < 7; ++i) Read("50,0");
    EXPECT_EQ(checks.HoldingCheck(1, false), kLoadMaxCheck) << "still red";
    Read("50,0");
    EXPECT_EQ(checks.HoldingCheck(1, false), -1);
}

// ---------------------------------------------------------------------------
// With the jog controls and the test run

// The jog controls' commands into the same log; the return button's state.
class JogHost : public ManualMotionHost, public LimitHost {
public:
    explicit JogHost(test::ScriptedRunHost& host) : host_(host) {}
    ManualMotion* motion = nullptr;
    bool returnEnabled = true;
    std::string status;
    void SendOrder(std::string_view b) override { host_.Order(b); }
    void ShowMotionSlider(int) override {}
    void CancelPendingAutoReturn() override {}
    void SetReturnEnabled(bool enabled) override { returnEnabled = enabled; }
    void SaveCalibration() override {}
    void SaveSettings() override {}
    void ShowCrossheadRange() override {}
    // LimitHost: the window's jog controls.
    void Moving_Cancel() override { motion->Moving_Cancel(); }
    void MotorControl(std::int16_t group, std::int16_t course) override { motion->MotorControl(group, course); }
    void SetStatusMessage(std::string_view text) override { status = text; }
    void ShowLimitColors(int, bool) override {}

private:
    test::ScriptedRunHost& host_;
};

class LimitsInTheRunTest : public ::testing::Test {
protected:
    LimitsInTheRunTest()
        : run(dir.path(), live, prompts, host),
          jog(host),
          motion(ProgramManualMotionRecords(live), jog),
          checks(ProgramLimitSources(live.recording.aCurValue), jog) {
        host.live = &live;
        jog.motion = &motion;
        run.checks.CheckLimits = [this] { return checks.CheckLimits(run.TestState()); };
        run.checks.ShowLimitAlarm = [this] { checks.ShowLimitAlarm(); };
        // A tripped check holds the moves towards it, as on the window.
        const auto mayMove = [this](int course, bool jogging) {
            const int check = checks.HoldingCheck(course, !jogging || run.TestState() != 0);
            if (check >= 0) jog.status = LimitMessage(check, tSettings().Language);
            return check < 0;
        };
        run.checks.MayMove = [mayMove](int course) { return mayMove(course, false); };
        motion.checks.MayMove = [mayMove](int course) { return mayMove(course, true); };
        motion.checks.Ordered = [this](bool moving) { run.CrossheadJogged(moving); };
    }
    void SetUp() override {
        test::ResetRunRecords(live, 0);
        tSettings().Limit[0].Enable[kLoadMaxCheck] = 1;
        tSettings().Limit[0].LoadMax[0] = 100;
    }
    void TearDown() override { test::ResetRunRecords(live, 0); }
    Log Run(const std::vector<std::string>& script) { return test::RunScript(run, host, script); }

    TempDir dir;
    ScriptedPrompts prompts;
    test::ScriptedRunHost host;
    LiveReadings live;
    TestRun run;
    JogHost jog;
    ManualMotion motion;
    LimitChecks checks;
};

TEST_F(LimitsInTheRunTest, ALoadTripDuringAJogStopsTheJogWithoutPressingStop) {
    motion.JogPress(JogButton::UpFast);
    EXPECT_EQ(host.log, (Log{"SH SC02000"}));
    EXPECT_EQ(Run({"@0", "50,1", "120,2", "130,3", "140,4"}), Log{});
    // The fourth reading beyond stops the crosshead; no test runs, so
    // nothing presses Stop.
    EXPECT_EQ(Run({"@0.1", "150,5"}), (Log{"ST SC00000"}));
    EXPECT_FALSE(jog.returnEnabled);
    EXPECT_EQ(jog.status, "LOAD MAX. LIMIT");
    EXPECT_EQ(Run({"@0.2", "160,5", "@5"}), Log{});
    EXPECT_EQ(run.TestState(), kTestIdle);
}

TEST_F(LimitsInTheRunTest, ATrippedLoadHoldsJogsAndStartsTowardsItAndLetsTheWayBackGo) {
    tSettings().Language = 1;
    motion.JogPress(JogButton::UpFast);
    Run({"@0", "150,5", "150,5", "150,5", "150,5", "160,5", "160,5", "160,5", "160,5"});
    EXPECT_EQ(checks.Counts()[kLoadMaxCheck], 8);
    host.log.clear();
    jog.status.clear();
    // The load stays beyond: a new press up (or the key's repeat) sends
    // nothing and says why again; its release sends the stop.
    for (int i = 0; i < 3; ++i) motion.JogPress(JogButton::UpFast);
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(jog.status, "LOAD MAX. LIMIT");
    motion.JogRelease(JogButton::UpFast);
    EXPECT_EQ(host.log, (Log{"ST SC00000"}));
    // Start would move towards it too.
    jog.status.clear();
    host.log.clear();
    run.cmdTestStart_Click();
    EXPECT_EQ(run.TestState(), kTestIdle);
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(jog.status, "LOAD MAX. LIMIT");
    // In a compression test the load grows downwards: up is the way back.
    tSettings().TestKind = 1;
    tSettings().Limit[1] = tSettings().Limit[0];
    motion.JogPress(JogButton::Down);
    EXPECT_TRUE(host.log.empty());
    motion.JogPress(JogButton::Up);
    EXPECT_EQ(host.log, (Log{"SH SC00100"}));
    tSettings().TestKind = 0;
    // Backing off is free; once the readings are back inside and the alarm
    // has gone, the way up is free again.
    host.log.clear();
    motion.JogPress(JogButton::DownFast);
    EXPECT_EQ(host.log, (Log{"SL SC02000"}));
    Run({"@1", "50,4", "50,4", "50,4", "50,4", "50,4", "50,4", "50,4"});
    host.log.clear();
    motion.JogPress(JogButton::UpFast);
    EXPECT_TRUE(host.log.empty()) << "one reading short of the alarm's end";
    Run({"@1.1", "50,4"});
    motion.JogPress(JogButton::UpFast);
    EXPECT_EQ(host.log, (Log{"SH SC02000"}));
}

TEST_F(LimitsInTheRunTest, AStayingTripStopsTheTestOnceAndTheTestStillEnds) {
    run.cmdTestStart_Click();
    Run({"@1", "0,0", "@1.1", "50,1"});
    // The trip presses Stop once; the readings of the stopping phase that
    // stay beyond the limit do not start the end timer again, so the test
    // ends and is saved half a second after the trip.
    EXPECT_EQ(Run({"@1.2", "110,2", "@1.3", "120,3", "@1.4", "130,4"}), Log{});
    EXPECT_EQ(Run({"@1.5", "140,5"}), (Log{"ST SC00000", "ST SC00000", "stop pressed"}));
    Log stopping = Run({"@1.6", "150,5", "@1.7", "150,5", "@1.8", "150,5", "@1.9", "150,5", "@2.0"});
    EXPECT_EQ(stopping, (Log{"save(5)"}));
    EXPECT_EQ(run.TestState(), kTestIdle);
    // A new test while the load is still beyond is held: it would move
    // towards the limit.
    run.cmdTestStart_Click();
    EXPECT_EQ(run.TestState(), kTestIdle);
    EXPECT_EQ(Run({"@3", "150,5"}), Log{});
}

}  // namespace
}  // namespace qirel
