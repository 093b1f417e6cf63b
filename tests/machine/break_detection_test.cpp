// The live maximum and the break: sequences of readings as the test run
// passes them (maximum first, then the break tests, then the reading becomes
// the previous one), with the reading that breaks and the points kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data_info.h"
#include "core/record_point.h"
#include "core/settings_record.h"
#include "machine/break_detection.h"

namespace qirel {
namespace {

struct Reading {
    double load;
    double disp = 0;
};

struct Outcome {
    int breakAt = -1;  // index of the first reading that breaks, -1 none
    BreakCheck check = kNoBreak;  // the test that found it
    bool armed = false;
    ResultRecord result;
};

// Readings 1.. are recorded one second apart after reading 0, the reading that
// started the recording (it is the first previous reading, never recorded).
Outcome Readings(const BreakRule& rule, const std::vector<Reading>& readings) {
    Outcome o;
    const DataInfoRecord info;
    for (std::size_t k = 1; k < readings.size(); ++k) {
        const Reading& prev = readings[k - 1];
        const Reading& cur = readings[k];
        TrackMaximum(o.result, info, cur.load, cur.disp, static_cast<double>(k));
        const BreakReadings r{prev.load, cur.load, prev.disp, cur.disp, static_cast<double>(k - 1)};
        const BreakCheck found = DetectBreak(rule, r, o.result, info, o.armed);
        if (found && o.breakAt < 0) {
            o.breakAt = static_cast<int>(k);
            o.check = found;
        }
    }
    return o;
}

BreakRule LoadRule(double drop, double ratio, double arm) { return {true, drop, ratio, arm, false, 2}; }
BreakRule DispRule(double jump) { return {false, 100, 0.2, 100, true, jump}; }

std::vector<Reading> Loads(std::initializer_list<double> loads) {
    std::vector<Reading> v;
    for (double l : loads) v.push_back({l, 0});
    return v;
}

struct Case {
    std::string name;
    BreakRule rule;
    std::vector<Reading> readings;
    int breakAt;
    BreakCheck check = kNoBreak;  // which test found it (the first in their order)
};

TEST(DetectBreak, Table) {
    const std::vector<Case> cases = {
        // A fall to exactly 20 % below the maximum breaks; 401 against 500 does not.
        {"fall of 0.2 from 500", LoadRule(1000, 0.2, 100), Loads({0, 90, 180, 270, 360, 450, 500, 480, 440, 400}), 9, kLoadFallBreak},
        {"fall short of 0.2", LoadRule(1000, 0.2, 100), Loads({0, 90, 180, 270, 360, 450, 500, 480, 440, 401}), -1},
        // The load step counts a rise as well as a fall.
        {"rise by the drop", LoadRule(100, 0.2, 1000), Loads({0, 50, 160}), 2, kLoadStepBreak},
        {"rise short of the drop", LoadRule(100, 0.2, 1000), Loads({0, 50, 149}), -1},
        {"fall by the drop", LoadRule(100, 0.9, 1000), Loads({0, 50, 120, 200, 290, 190}), 5, kLoadStepBreak},
        // Arming needs a previous reading at ArmLoad; then it stays armed
        // below ArmLoad as well.
        {"armed stays armed", LoadRule(1000, 0.5, 300), Loads({0, 100, 200, 300, 350, 290, 200, 170}), 7, kLoadFallBreak},
        {"never armed", LoadRule(1000, 0.5, 300), Loads({0, 100, 200, 250, 170, 120}), -1},
        // DropRatio 0: the first reading the fall test runs on; LoadDrop 0:
        // the first reading the load tests run on (previous load and maximum
        // not 0).
        {"ratio 0", LoadRule(1000, 0, 100), Loads({0, 150, 200}), 2, kLoadFallBreak},
        {"drop 0", LoadRule(0, 0.2, 1000), Loads({0, 10, 20}), 2, kLoadStepBreak},
        // While the maximum is 0 (no positive load yet) the load tests do not run.
        {"negative loads only", LoadRule(100, 0.2, 100), Loads({0, -50, -200, -400}), -1},
        // The displacement jump is tested only beyond 3 (exactly 3 is not).
        {"jump to exactly 3", DispRule(2), {{0, 0}, {0, 3}, {0, 3.5}}, -1},
        {"jump beyond 3", DispRule(2), {{0, 0}, {0, 3}, {0, 3.5}, {0, 6}}, 3, kDispJumpBreak},
        {"jump below the set jump", DispRule(2), {{0, 3.1}, {0, 4}, {0, 5.9}}, -1},
        {"negative displacement jump", DispRule(2), {{0, -3.2}, {0, -3.5}, {0, -6}}, 2, kDispJumpBreak},
        // A step and a fall in one reading, with a jump: the step is named.
        {"step, fall and jump at once", BreakRule{true, 400, 0.2, 100, true, 2},
         {{0, 3}, {150, 3.5}, {500, 4}, {10, 7}}, 3, kLoadStepBreak},
        {"fall and jump at once", BreakRule{true, 1000, 0.2, 100, true, 2}, {{0, 3}, {150, 3.5}, {500, 4}, {10, 7}},
         3, kLoadFallBreak},
        // Both tests off: never a break.
        {"both off", BreakRule{false, 0, 0, 0, false, 0}, {{0, 0}, {100, 0}, {0, 10}, {500, 100}}, -1},
    };
    for (const Case& c : cases) {
        const Outcome o = Readings(c.rule, c.readings);
        EXPECT_EQ(o.breakAt, c.breakAt) << c.name;
        EXPECT_EQ(o.check, c.check) << c.name;
    }
}

TEST(DetectBreak, BreakPointIsThePreviousReadingAndMaximumTheFirstOfEqualOnes) {
    const Outcome o = Readings(LoadRule(100, 0.2, 1000), {{0, 0}, {80, 1}, {150, 2}, {150, 3}, {120, 4}, {10, 5}});
    EXPECT_EQ(o.breakAt, 5);
    // Maximum: the first reading of 150 (reading 2, time 2).
    EXPECT_EQ(o.result.Load[kResultMax], 150);
    EXPECT_EQ(o.result.Disp[kResultMax], 2);
    EXPECT_EQ(o.result.Time[kResultMax], 2);
    // Break point: the reading before the fall (reading 4, time 4).
    EXPECT_EQ(o.result.Load[kResultBreak], 120);
    EXPECT_EQ(o.result.Disp[kResultBreak], 4);
    EXPECT_EQ(o.result.Time[kResultBreak], 4);
}

TEST(DetectBreak, ArmingFollowsThePreviousReadingAlsoWhenTheStepBroke) {
    // The step test breaks at 50 -> 160, and the previous reading of 50 does
    // not arm; the next one (previous 160) does.
    Outcome o = Readings(LoadRule(100, 0.2, 100), Loads({0, 50, 160}));
    EXPECT_EQ(o.breakAt, 2);
    EXPECT_FALSE(o.armed);
    o = Readings(LoadRule(100, 0.9, 100), Loads({0, 50, 160, 170}));
    EXPECT_TRUE(o.armed);
}

TEST(DetectBreak, RuleOfTheKind) {
    SettingsRecord s;
    s.Break.LoadOn[2] = 0;
    s.Break.DispOn[2] = 1;
    s.Break.DispJump[2] = 7;
    const BreakRule r = BreakRuleOf(s, 2);
    EXPECT_FALSE(r.loadOn);
    EXPECT_TRUE(r.dispOn);
    EXPECT_EQ(r.dispJump, 7);
    // A kind from a damaged file never breaks.
    const BreakRule none = BreakRuleOf(s, 12);
    EXPECT_FALSE(none.loadOn || none.dispOn);
}

TEST(RecordPoint, StrengthAndElongationOfThePoint) {
    const SettingsRecord saved = tSettings();
    tSettings() = SettingsRecord{};
    tSettings().TestKind = 0;
    tSettings().Units.Area = 0;  // mm²: gf / mm² from a load in gf
    DataInfoRecord info;
    info.StressUnit = 0;
    info.Area = 20;
    info.GaugeLength = 50;
    ResultRecord r;
    RecordPoint(r, info, kResultYield, 100, 5, 1.5);
    EXPECT_EQ(r.Load[0], 100);
    EXPECT_EQ(r.Disp[0], 5);
    EXPECT_DOUBLE_EQ(r.Strength[0], 5);
    EXPECT_DOUBLE_EQ(r.Elong[0], 10);
    EXPECT_EQ(r.Time[0], 1.5);
    // Without a gauge length or an area, 0.
    info.GaugeLength = 0;
    info.Area = 0;
    RecordPoint(r, info, kResultLast, 100, 5, 2);
    EXPECT_EQ(r.Strength[kResultLast], 0);
    EXPECT_EQ(r.Elong[kResultLast], 0);
    // A point outside the record changes nothing.
    const ResultRecord before = r;
    RecordPoint(r, info, 5, 1, 1, 1);
    RecordPoint(r, info, -1, 1, 1, 1);
    EXPECT_EQ(r, before);
    tSettings() = saved;
}

}  // namespace
}  // namespace qirel
