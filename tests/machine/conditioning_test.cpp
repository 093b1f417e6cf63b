// Conditioning of the readings into the live values and the live label
// captions: delay line, moving average (also after a tare), A/D correction,
// signs and offset, the polled and streamed frames, and the frames whose
// handling a damaged setting ends.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "machine/comm_link.h"
#include "machine/conditioning.h"
#include "machine/live_readings.h"

namespace qirel {
namespace {

class RecordingLabels : public LiveLabels {
public:
    std::vector<std::pair<int, std::string>> shown;
    void ShowLive(int channel, std::string_view caption) override { shown.emplace_back(channel, caption); }
    void ShowNotLive() override {}
};

// Equal units, filters off, no delay, sign 1, no offset: the values pass as they are.
struct ConditioningRig {
    ConditioningRig() {
        settings.IndUnits.Load = settings.Units.Load = 3;
        settings.IndUnits.Length = settings.Units.Length = 0;
        settings.TestKind = 0;
        setup = MachineSetupRecord::Defaults();
        setup.FilterOn.fill(0);
        ranges = RangeOutputRecord::Defaults();
        tables.fill(LinearisationTable::Defaults());
    }
    ConditioningRig(const ConditioningRig&) = delete;

    bool Polled(const std::string& frame) { return c.TakePolled(Change232Buff_T0(frame), &labels); }
    bool Streamed(const std::string& frame) { return c.TakeStreamed(Change232Buff_T4(frame), &labels); }

    SettingsRecord settings;
    MachineSetupRecord setup;
    RangeOutputRecord ranges;
    std::array<LinearisationTable, 3> tables;
    std::array<double, 3> raw{}, cur{}, unfiltered{};
    Conditioner c{{&settings, &setup, &ranges, &tables}, {&raw, &cur, &unfiltered}};
    RecordingLabels labels;
};

// X = 0, 10, 20 onto 0, 200, 500; segments 0 and 1 on, segment 2 off.
LinearisationTable ThreePointTable() {
    LinearisationTable t{};
    t.Enabled = -1;
    t.SegmentOn[0] = t.SegmentOn[1] = -1;
    t.InputValue[0] = 0, t.InputValue[1] = 10, t.InputValue[2] = 20;
    t.TrueValue[0] = 0, t.TrueValue[1] = 200, t.TrueValue[2] = 500;
    t.Slope[0] = 20, t.Intercept[0] = 0;
    t.Slope[1] = 30, t.Intercept[1] = -100;
    return t;
}

class ConditioningTest : public ::testing::Test, public ConditioningRig {};

TEST_F(ConditioningTest, DelayLineGivesTheValueOfNMinusOneCallsBefore) {
    struct Case {
        std::int16_t length;
        std::vector<double> in, out;
    };
    const Case cases[] = {
        {3, {1, 2, 3, 4, 5}, {0, 0, 1, 2, 3}},
        {1, {1, 2, 3}, {1, 2, 3}},
        {51, std::vector<double>(52, 7.0), [] {
             std::vector<double> v(50, 0.0);
             v.push_back(7), v.push_back(7);
             return v;
         }()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.length);
        c.Reset();
        setup.DispDelay = k.length;
        std::vector<double> out;
        for (double x : k.in) out.push_back(c.DispDelayLine(x).value());
        EXPECT_EQ(out, k.out);
    }
    // A shorter line folds the position back and still gives the older values out.
    c.Reset();
    setup.DispDelay = 5;
    for (double x : {1.0, 2.0, 3.0, 4.0}) c.DispDelayLine(x);  // position 4
    setup.DispDelay = 2;
    EXPECT_EQ(c.DispDelayLine(9).value(), 2.0);  // slot 4 written, position 1 read
    EXPECT_EQ(c.DispDelayLine(8).value(), 1.0);
}

TEST_F(ConditioningTest, DelayLengthOutsideItsSlotsEndsTheStepWithoutTouchingTheLine) {
    for (std::int16_t n : {0, -1, 52, 20000}) {
        SCOPED_TRACE(n);
        setup.DispDelay = n;
        EXPECT_FALSE(c.DispDelayLine(5).has_value());
        EXPECT_EQ(c.DelayPosition(), 0);
        EXPECT_EQ(c.DelaySlots()[0], 0.0);
    }
}

TEST_F(ConditioningTest, MovingAverageCountsTheWholeWindowAlsoAfterATare) {
    setup.FilterOn[0] = -1;
    setup.FilterLen[0] = 4;
    std::vector<double> out;
    for (int i = 0; i < 5; ++i) out.push_back(c.MovingAverage(0, 8).value());
    EXPECT_EQ(out, (std::vector<double>{2, 4, 6, 8, 8}));
    const std::int16_t index = c.WindowIndex(0);
    c.ClearWindow(0);
    EXPECT_EQ(c.WindowIndex(0), index);
    out.clear();
    for (int i = 0; i < 4; ++i) out.push_back(c.MovingAverage(0, 8).value());
    EXPECT_EQ(out, (std::vector<double>{2, 4, 6, 8}));

    // Off: the input passes and the window keeps what it holds, to be used
    // again when the filter comes back on.
    setup.FilterOn[0] = 0;
    EXPECT_EQ(c.MovingAverage(0, 100).value(), 100.0);
    EXPECT_EQ(c.WindowIndex(0), index);
    setup.FilterOn[0] = 1;  // any value other than 0 is on
    EXPECT_EQ(c.MovingAverage(0, 0).value(), 6.0);

    // A window made shorter folds the position back into it.
    setup.FilterLen[0] = 2;
    c.MovingAverage(0, 4);
    EXPECT_LT(c.WindowIndex(0), 2);
}

TEST_F(ConditioningTest, WindowLengthOutsideOneToHundredEndsTheStep) {
    setup.FilterOn[1] = -1;
    for (std::int32_t len : {0, -3, 101, 1 << 30}) {
        SCOPED_TRACE(len);
        setup.FilterLen[1] = len;
        EXPECT_FALSE(c.MovingAverage(1, 5).has_value());
        EXPECT_EQ(c.WindowIndex(1), 0);
    }
    setup.FilterLen[1] = 100;
    EXPECT_EQ(c.MovingAverage(1, 100).value(), 1.0);
    EXPECT_FALSE(c.MovingAverage(8, 1).has_value());
    // A tare clears at most the whole window, whatever the stored length.
    setup.FilterLen[1] = 5000;
    c.ClearWindow(1);
    EXPECT_EQ(c.Window(1)[1], 0.0);
}

TEST(LinearizeAD, SegmentsTheirEndsAndFailures) {
    const LinearisationTable t = ThreePointTable();
    const std::map<double, double> expected = {{-5, -100}, {0, 0}, {5, 100}, {10, 200}, {15, 350}, {25, 650}};
    for (auto [x, y] : expected) EXPECT_DOUBLE_EQ(LinearizeAD(t, x), y) << x;

    LinearisationTable off = t;
    off.Enabled = 0;
    for (auto [x, y] : expected) EXPECT_EQ(LinearizeAD(off, x), x);

    // Segment 0 off: above X(0) the value passes, at or below it segment 0 still applies.
    LinearisationTable first = t;
    first.SegmentOn[0] = 0;
    EXPECT_EQ(LinearizeAD(first, 5), 5);
    EXPECT_EQ(LinearizeAD(first, -5), -100);

    // Only exactly -1 counts as on.
    LinearisationTable one = t;
    one.SegmentOn[1] = 1;
    EXPECT_EQ(LinearizeAD(one, 15), 300);  // segment 0 continued

    // All ten on: segment 9 continues past X(10).
    LinearisationTable all{};
    all.Enabled = -1;
    for (int i = 0; i <= 10; ++i) {
        all.SegmentOn[static_cast<std::size_t>(i)] = -1;
        all.InputValue[static_cast<std::size_t>(i)] = i;
        all.Slope[static_cast<std::size_t>(i)] = i + 1;
    }
    EXPECT_EQ(LinearizeAD(all, 100), 1000);
    EXPECT_EQ(LinearizeAD(all, 2.5), 7.5);

    // A line that overflows gives the input back.
    LinearisationTable huge = t;
    huge.Slope[0] = std::numeric_limits<double>::max();
    EXPECT_EQ(LinearizeAD(huge, 5), 5);
}

TEST_F(ConditioningTest, LinearisationOfAChannelWithoutTable) {
    tables[0] = ThreePointTable();
    EXPECT_EQ(c.LinearizeAD(0, 15), 350);
    EXPECT_EQ(c.LinearizeAD(3, 15), 15);
    EXPECT_EQ(c.LinearizeAD(-1, 15), 15);
}

TEST(MonitorShow, FormatsByFrameDecimalsOrByTheGraphWhenUnitsDiffer) {
    SettingsRecord s;
    s.IndUnits.Load = s.Units.Load = 3;
    s.IndUnits.Length = s.Units.Length = 0;
    s.TestKind = 0;
    s.Graph[0].Decimals[0] = 3;
    s.Graph[0].Decimals[1] = 2;
    struct Case {
        int channel, decimals;
        double value;
        const char* caption;
    };
    const Case equal[] = {
        {0, 0, 2.5, "3 "},         {0, 0, -2.5, "-3 "},     {0, 2, 12.345, "12.35 "},
        {1, 8, 12.345, "12 "},     {1, 6, 1.5, "1.500000 "}, {2, -1, 7.25, "7 "},
        {0, 5, 0.000005, "0.00001 "}, {0, 1, 1234567.891, "1234567.9 "},
    };
    for (const Case& k : equal) EXPECT_EQ(MonitorShow(k.channel, k.decimals, k.value, s), k.caption) << k.caption;

    // Indicator in mm, display in cm: the displacement takes the graph's two
    // decimals and the extension three, whatever the frames carry.
    s.Units.Length = 1;
    EXPECT_EQ(MonitorShow(1, 0, 1.23456, s), "1.23 ");
    EXPECT_EQ(MonitorShow(2, 5, 1.23456, s), "1.235 ");
    EXPECT_EQ(MonitorShow(0, 0, 1.23456, s), "1 ");  // the load units are still equal
    s.Units.Load = 1;
    EXPECT_EQ(MonitorShow(0, 0, 1.23456, s), "1.235 ");

    // The graph decimals of a test kind outside 0..9 cannot be read.
    s.TestKind = 10;
    EXPECT_EQ(MonitorShow(0, 2, 1.0, s), std::nullopt);
    s.Units.Load = 3;
    EXPECT_EQ(MonitorShow(0, 2, 1.0, s), "1.00 ");
    EXPECT_EQ(MonitorShow(1, 2, 1.0, s), std::nullopt);
}

// A load at rest: the indicator's noise hovers around zero, in N with four
// decimals, shown in gf with the graph's one decimal. A reading that rounds
// to zero reads "0.0", never "-0.0"; one that rounds to a digit keeps its
// sign.
TEST_F(ConditioningTest, ALoadAtRestReadsZeroWithoutASign) {
    settings.IndUnits.Load = 3;  // N
    settings.Units.Load = 0;     // gf
    settings.Graph[0].Decimals[0] = 1;
    const struct {
        const char* frame;
        const char* caption;
    } noise[] = {
        {"L0 -0000044", "0.0 "},   // -0.0004 N = -0.041 gf
        {"L0 +0000034", "0.0 "},   // 0.031 gf
        {"L0 -0000014", "0.0 "},   // -0.010 gf
        {"L0 +0000004", "0.0 "},   // 0
        {"L0 -0000004", "0.0 "},   // -0
        {"L0 -0000054", "-0.1 "},  // -0.051 gf
        {"L0 -0000064", "-0.1 "},
        {"L0 +0000054", "0.1 "},
    };
    for (const auto& n : noise) {
        labels.shown.clear();
        ASSERT_TRUE(Polled(n.frame)) << n.frame;
        ASSERT_EQ(labels.shown.size(), 1u) << n.frame;
        EXPECT_EQ(labels.shown[0], (std::pair<int, std::string>{0, n.caption})) << n.frame;
    }

    // The same through the load's moving average, as the defaults have it:
    // the window of 30 averages the noise to a few thousandths of a gf,
    // below zero as often as above.
    setup.FilterOn[0] = -1;
    setup.FilterLen[0] = 30;
    c.Reset();
    labels.shown.clear();
    for (int i = 0; i < 90; ++i) ASSERT_TRUE(Polled(i % 3 == 0 ? "L0 +0000014" : "L0 -0000014"));
    ASSERT_EQ(labels.shown.size(), 90u);
    EXPECT_LT(cur[0], 0.0);
    for (const auto& [channel, caption] : labels.shown) EXPECT_EQ(caption, "0.0 ");
}

TEST(Conditioning, PolledFrames) {
    struct Case {
        const char* name;
        std::function<void(ConditioningRig&)> setting;
        std::string frame;
        std::array<double, 3> raw, cur;
        std::vector<std::pair<int, std::string>> shown;
    };
    const auto none = [](ConditioningRig&) {};
    const std::array<double, 3> start{-9, -9, -9};
    const Case cases[] = {
        {"load", none, "L0 +0012342", {12.34, -9, -9}, {12.34, -9, -9}, {{0, "12.34 "}}},
        {"displacement with sign -1",
         [](ConditioningRig& t) { t.setup.DispSign[0] = -1; },
         "S0 -0050003",
         {-9, -5, -9},
         {-9, 5, -9},
         {{1, "5.000 "}}},
        {"displacement less the offset",
         [](ConditioningRig& t) { t.settings.DispOffset = 0.25; },
         "S0 +0010003",
         {-9, 1, -9},
         {-9, 0.75, -9},
         {{1, "0.750 "}}},
        {"extension less the offset",
         [](ConditioningRig& t) { t.settings.DispOffset = 0.25; },
         "S1 +0010003",
         {-9, -9, 1},
         {-9, -9, 0.75},
         {{2, "0.750 "}}},
        {"seven decimals", none, "L0 +1234567", {0.0123456, -9, -9}, {0.0123456, -9, -9}, {{0, "0 "}}},
        {"blanks between digits", none, "L0 + 12 342", {12.34, -9, -9}, {12.34, -9, -9}, {{0, "12.34 "}}},
        {"letters read 0", none, "L0 ABCDEFG2", {0, -9, -9}, {0, -9, -9}, {{0, "0.00 "}}},
        {"decimals not a digit", none, "L0 +001234x", {1234, -9, -9}, {1234, -9, -9}, {{0, "1234 "}}},
        {"unknown head", none, "L1 +0012342", start, start, {}},
        {"lower-case head", none, "l0 +0012342", start, start, {}},
        {"a streamed start in a polled frame", none, "D0 +0012342", start, start, {}},
        {"ExtSelect 0: S0 only shown",
         [](ConditioningRig& t) { t.ranges.ExtSelect = 0; },
         "S0 +0010003",
         start,
         start,
         {{1, "-9.000 "}}},
        {"ExtSelect 0: S1 is the displacement",
         [](ConditioningRig& t) { t.ranges.ExtSelect = 0; },
         "S1 +0010003",
         {-9, 1, -9},
         {-9, 1, -9},
         {{2, "-9.000 "}}},
        {"ExtSelect 2: nothing stored, still shown",
         [](ConditioningRig& t) { t.ranges.ExtSelect = 2; },
         "S1 +0010003",
         start,
         start,
         {{2, "-9.000 "}}},
        {"load correction",
         [](ConditioningRig& t) { t.tables[0] = ThreePointTable(); },
         "L0 +0001501",
         {15, -9, -9},
         {350, -9, -9},
         {{0, "350.0 "}}},
        {"newton to kgf, graph decimals",
         [](ConditioningRig& t) {
             t.settings.Units.Load = 1;
             t.settings.Graph[0].Decimals[0] = 3;
         },
         "L0 +0980664",
         {9.8066 * 0.101972, -9, -9},
         {9.8066 * 0.101972, -9, -9},
         {{0, "1.000 "}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ConditioningRig r;
        k.setting(r);
        r.raw = r.cur = start;
        EXPECT_TRUE(r.Polled(k.frame));
        for (std::size_t ch = 0; ch < 3; ++ch) {
            EXPECT_DOUBLE_EQ(r.raw[ch], k.raw[ch]) << ch;
            EXPECT_DOUBLE_EQ(r.cur[ch], k.cur[ch]) << ch;
        }
        EXPECT_EQ(r.labels.shown, k.shown);
        EXPECT_EQ(r.c.FramesTaken(), 1);
    }
}

TEST_F(ConditioningTest, StreamedFrameCarriesAllThreeThroughTheirChains) {
    settings.DispOffset = 0.25;
    setup.DispDelay = 3;
    tables[0] = ThreePointTable();
    const std::string frame = "D0 +0012342 +0005003 -0001251";
    std::vector<double> disp;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Streamed(frame));
        disp.push_back(raw[1]);
    }
    // The displacement comes out of the delay line after two frames; the
    // load gets no correction, the extension no offset.
    EXPECT_EQ(disp, (std::vector<double>{0, 0, 0.5}));
    EXPECT_DOUBLE_EQ(raw[0], 12.34);
    EXPECT_DOUBLE_EQ(cur[0], 12.34);
    EXPECT_DOUBLE_EQ(cur[1], 0.25);
    EXPECT_DOUBLE_EQ(raw[2], -12.5);
    EXPECT_DOUBLE_EQ(cur[2], -12.5);
    ASSERT_EQ(labels.shown.size(), 9u);
    EXPECT_EQ(std::vector(labels.shown.end() - 3, labels.shown.end()),
              (std::vector<std::pair<int, std::string>>{{0, "12.34 "}, {1, "0.250 "}, {2, "-12.5 "}}));

    // The same load polled is corrected; the same extension polled is offset.
    ASSERT_TRUE(Polled("L0 +0012342"));
    EXPECT_DOUBLE_EQ(cur[0], 12.34 * 30 - 100);
    ASSERT_TRUE(Polled("S1 +0010003"));
    EXPECT_DOUBLE_EQ(cur[2], 0.75);
}

// What the limits check is each reading through its channel's chain without
// the moving average: units, delay, A/D correction, sign and offset as the
// shown value has them. The shown value stays averaged.
TEST(Conditioning, TheUnfilteredValuesAreTheChainsWithoutTheirAverage) {
    struct Case {
        const char* name;
        std::function<void(ConditioningRig&)> setting;
        std::vector<std::string> frames;
        std::array<double, 3> cur, unfiltered;
    };
    const auto filtersOfTwo = [](ConditioningRig& r) {
        r.setup.FilterOn.fill(-1);
        r.setup.FilterLen.fill(2);
    };
    const std::array<double, 3> start{-9, -9, -9};
    const Case cases[] = {
        {"load, window of 4",
         [](ConditioningRig& r) { r.setup.FilterOn[0] = -1, r.setup.FilterLen[0] = 4; },
         {"L0 +0000080", "L0 +0000080"},
         {4, -9, -9},
         {8, -9, -9}},
        {"load with the sign of compression",
         [&](ConditioningRig& r) { filtersOfTwo(r), r.settings.TestKind = 1; },
         {"L0 +0000080"},
         {-4, -9, -9},
         {-8, -9, -9}},
        {"load in kgf",
         [&](ConditioningRig& r) { filtersOfTwo(r), r.settings.Units.Load = 1; },
         {"L0 +0980664"},
         {9.8066 * 0.101972 / 2, -9, -9},
         {9.8066 * 0.101972, -9, -9}},
        {"load corrected",
         [&](ConditioningRig& r) { filtersOfTwo(r), r.tables[0] = ThreePointTable(); },
         {"L0 +0000150"},
         {150, -9, -9},
         {350, -9, -9}},
        {"displacement delayed, less the offset",
         [&](ConditioningRig& r) { filtersOfTwo(r), r.setup.DispDelay = 3, r.settings.DispOffset = 0.25; },
         {"S0 +0000010", "S0 +0000020", "S0 +0000030"},
         {-9, 0.25, -9},
         {-9, 0.75, -9}},
        {"extension less the offset",
         [&](ConditioningRig& r) { filtersOfTwo(r), r.settings.DispOffset = 0.25; },
         {"S1 +0000010"},
         {-9, -9, 0.25},
         {-9, -9, 0.75}},
        {"streamed, the extension without offset",
         [&](ConditioningRig& r) { filtersOfTwo(r), r.settings.DispOffset = 0.25; },
         {"D0 +0000080 +0000040 -0000020"},
         {4, 1.75, -1},
         {8, 3.75, -2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ConditioningRig r;
        k.setting(r);
        r.cur = r.unfiltered = start;
        for (const std::string& f : k.frames) ASSERT_TRUE(f[0] == 'D' ? r.Streamed(f) : r.Polled(f));
        for (std::size_t ch = 0; ch < 3; ++ch) {
            EXPECT_DOUBLE_EQ(r.cur[ch], k.cur[ch]) << ch;
            EXPECT_DOUBLE_EQ(r.unfiltered[ch], k.unfiltered[ch]) << ch;
        }
    }
}

// Found by fuzzing: a value field read with an exponent ("9D306") is a
// number, but beyond the range of a double once converted or averaged. The
// handling of such a frame ends; the live values and labels keep what they
// had, and no window takes the value.
TEST_F(ConditioningTest, ValuesBeyondTheRangeOfADoubleEndTheFrame) {
    settings.IndUnits.Load = 4;  // kN from the indicator, N shown: times 1000
    ASSERT_TRUE(Polled("L0 +0012342"));
    ASSERT_TRUE(Streamed("D0 +0012342 +0005003 -0001251"));
    const auto raw0 = raw, cur0 = cur, unfiltered0 = unfiltered;
    const std::size_t shown = labels.shown.size();
    EXPECT_FALSE(Polled("L0 9D306  0"));
    EXPECT_FALSE(Streamed("D0 9D306  0 +0005003 -0001251"));
    EXPECT_EQ(raw, raw0);
    EXPECT_EQ(cur, cur0);
    EXPECT_EQ(unfiltered, unfiltered0);
    EXPECT_EQ(labels.shown.size(), shown);

    // Averaged: two values that fit, whose sum does not.
    settings.IndUnits.Load = settings.Units.Load;
    setup.FilterOn[kChannelLoad] = -1;
    setup.FilterLen[kChannelLoad] = 2;
    c.ClearWindow(kChannelLoad);
    EXPECT_TRUE(Polled("L0 1D308  0"));
    EXPECT_FALSE(Polled("L0 1D308  0"));
    EXPECT_TRUE(std::isfinite(raw[0]));
    EXPECT_TRUE(std::isfinite(cur[0]));
}

TEST_F(ConditioningTest, SignsOfTheCurrentTestKind) {
    settings.TestKind = 1;  // compression: -1 by default
    setup = MachineSetupRecord::Defaults();
    setup.FilterOn.fill(0);
    ASSERT_TRUE(Streamed("D0 +0012342 +0005003 -0001251"));
    EXPECT_DOUBLE_EQ(raw[0], 12.34);
    EXPECT_EQ(cur, (std::array<double, 3>{-12.34, -0.5, 12.5}));
}

// A setting that a damaged calibration file can hold ends the handling of the
// frame at the step that needs it: what came before stays, nothing after.
TEST(Conditioning, DamagedSettingsEndTheFrameAtTheirStep) {
    struct Case {
        const char* name;
        std::function<void(ConditioningRig&)> damage;
        std::string frame;
        std::array<double, 3> raw, cur;
        std::size_t shown;
    };
    const std::array<double, 3> start{-9, -9, -9};
    const Case cases[] = {
        {"delay 0, polled", [](ConditioningRig& r) { r.setup.DispDelay = 0; }, "S0 +0010003", start, start, 0},
        {"delay 52, streamed", [](ConditioningRig& r) { r.setup.DispDelay = 52; }, "D0 +0012342 +0005003 -0001251", start, start, 0},
        {"load window 0",
         [](ConditioningRig& r) { r.setup.FilterOn[0] = -1, r.setup.FilterLen[0] = 0; },
         "L0 +0012342", start, start, 0},
        {"extension window 101, streamed",
         [](ConditioningRig& r) { r.setup.FilterOn[2] = -1, r.setup.FilterLen[2] = 101; },
         "D0 +0012342 +0005003 -0001251", start, start, 0},
        {"test kind 10, polled load", [](ConditioningRig& r) { r.settings.TestKind = 10; }, "L0 +0012342", {12.34, -9, -9}, start, 0},
        {"test kind -1, polled extension", [](ConditioningRig& r) { r.settings.TestKind = -1; }, "S1 +0010003", {-9, -9, 1}, start, 0},
        {"test kind 10, streamed",
         [](ConditioningRig& r) { r.settings.TestKind = 10; },
         "D0 +0012342 +0005003 -0001251", {12.34, 0.5, -12.5}, start, 0},
        {"test kind 10, units differ: decimals of the kind",
         [](ConditioningRig& r) { r.settings.TestKind = 10, r.settings.Units.Length = 1, r.setup.DispSign[9] = 1; },
         "D0 +0012342 +0005003 -0001251", {12.34, 0.05, -1.25}, start, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ConditioningRig r;
        k.damage(r);
        r.raw = r.cur = start;
        const bool streamed = k.frame[0] == 'D';
        EXPECT_FALSE(streamed ? r.Streamed(k.frame) : r.Polled(k.frame));
        for (std::size_t ch = 0; ch < 3; ++ch) {
            EXPECT_DOUBLE_EQ(r.raw[ch], k.raw[ch]) << ch;
            EXPECT_DOUBLE_EQ(r.cur[ch], k.cur[ch]) << ch;
        }
        EXPECT_EQ(r.labels.shown.size(), k.shown);
        EXPECT_EQ(r.c.FramesEnded(), 1);
        EXPECT_EQ(r.c.FramesTaken(), 0);
    }
    // With units that differ only in length, a kind of 10 still lets the load label through.
    ConditioningRig r;
    r.settings.TestKind = 10;
    r.settings.Units.Length = 1;
    EXPECT_FALSE(r.Polled("L0 +0012342"));  // no sign for kind 10
    EXPECT_TRUE(r.labels.shown.empty());
}

// The program's hand-over: every frame through the live conditioner onto the
// labels; a frame whose handling ended is not taken as a reply.
class ReadingDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = {tSettings(), tMachineSetup(), tRangeOutput(), aLinearisation()};
        tSettings() = SettingsRecord{};
        tSettings().IndUnits.Load = tSettings().Units.Load = 3;
        tMachineSetup() = MachineSetupRecord::Defaults();
        tRangeOutput() = RangeOutputRecord::Defaults();
        aLinearisation().fill(LinearisationTable::Defaults());
        live.conditioner.Reset();
        live.aRawValue = live.recording.aCurValue = {};
        live.link.services.CommType = [this] { return commType; };
        live.SetLiveLabels(&labels);
        live.link.bReplyReceived = false;
    }
    void TearDown() override {
        live.SetLiveLabels(nullptr);
        std::tie(tSettings(), tMachineSetup(), tRangeOutput(), aLinearisation()) = saved_;
    }
    void Frame(std::string text) {
        std::int32_t n = static_cast<std::int32_t>(text.size());
        live.Change232Buff_Main(text, n);
    }

    std::int16_t commType = kIndicatorPolled;
    RecordingLabels labels;
    std::tuple<SettingsRecord, MachineSetupRecord, RangeOutputRecord, std::array<LinearisationTable, 3>> saved_;
    LiveReadings live;
};

TEST_F(ReadingDispatchTest, FramesReachTheLiveValuesAndLabels) {
    // The load's window of 30 fills up from zero.
    Frame("L0 +0030002");
    EXPECT_DOUBLE_EQ(live.recording.aCurValue[0], 1.0);
    EXPECT_TRUE(live.link.bReplyReceived);
    Frame("S0 -0012503");
    EXPECT_DOUBLE_EQ(live.recording.aCurValue[1], -1.25);
    EXPECT_EQ(labels.shown, (std::vector<std::pair<int, std::string>>{{0, "1.00 "}, {1, "-1.250 "}}));

    commType = kIndicatorStreams;
    Frame("D0 +0030002 +0005003 -0001251");
    EXPECT_DOUBLE_EQ(live.recording.aCurValue[0], 2.0);
    EXPECT_DOUBLE_EQ(live.recording.aCurValue[1], 0.5);
    EXPECT_EQ(live.conditioner.FramesTaken(), 3);

    // A damaged delay length: the frame is not taken, and not counted as a reply.
    live.link.bReplyReceived = false;
    tMachineSetup().DispDelay = 0;
    Frame("D0 +0030002 +0005003 -0001251");
    EXPECT_FALSE(live.link.bReplyReceived);
    EXPECT_EQ(live.conditioner.FramesEnded(), 1);
    EXPECT_EQ(labels.shown.size(), 5u);

    // An indicator mode the program does not know: nothing read, still a reply.
    commType = 7;
    Frame("L0 +0030002");
    EXPECT_TRUE(live.link.bReplyReceived);
    EXPECT_EQ(labels.shown.size(), 5u);
}

}  // namespace
}  // namespace qirel
