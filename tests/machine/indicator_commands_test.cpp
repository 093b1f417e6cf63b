// The indicator's commands byte for byte: motion orders by test kind and
// level with the slider, range commands, tares (with the windows they clear)
// and the return.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "machine/live_readings.h"
#include "machine/comm_link.h"
#include "machine/conditioning.h"
#include "machine/indicator_commands.h"

namespace qirel {
namespace {

std::string Hex(std::string_view bytes) {
    static const char* const digits = "0123456789ABCDEF";
    std::string s;
    for (unsigned char c : bytes) {
        if (!s.empty()) s += ' ';
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

struct Recorder : CommandSink, MotionSlider {
    std::vector<std::string> sent;
    std::vector<int> slider;
    std::function<void()> onSend;
    void SendOrder(std::string_view b) override {
        if (onSend) onSend();
        sent.emplace_back(b);
    }
    // The size of each hand-over of orders that must go out back to back.
    std::vector<std::size_t> handOvers;
    void SendOrders(std::span<const std::string> orders) override {
        handOvers.push_back(orders.size());
        CommandSink::SendOrders(orders);
    }
    void ShowMotionSlider(int v) override { slider.push_back(v); }
    std::vector<std::string> HexSent() const {
        std::vector<std::string> h;
        for (const auto& s : sent) h.push_back(Hex(s));
        return h;
    }
};

class IndicatorCommandsTest : public ::testing::Test {
protected:
    IndicatorCommandsTest() {
        setup = MachineSetupRecord::Defaults();
        ranges = RangeOutputRecord::Defaults();
    }
    CommandSources Src() { return {&settings, &setup, &ranges}; }

    SettingsRecord settings;
    MachineSetupRecord setup;
    RangeOutputRecord ranges;
    Recorder rec;
};

TEST_F(IndicatorCommandsTest, MotionOrderByTestKindAndLevel) {
    struct Case {
        std::int16_t kind;
        std::int32_t level;
        double span;
        std::vector<std::string> bytes;
        int slider;
    };
    const std::string sh = "02 53 48 03", sl = "02 53 4C 03", st = "02 53 54 03";
    const Case cases[] = {
        {0, 5000, 5000, {sh, "02 53 43 30 35 30 30 30 03"}, -30},  // tension
        {1, 5000, 5000, {sl, "02 53 43 30 35 30 30 30 03"}, -30},  // compression
        {1, -250, 5000, {sh, "02 53 43 30 30 32 35 30 03"}, 2},
        {0, 0, 5000, {st, "02 53 43 30 30 30 30 30 03"}, 0},
        {0, 1, 60, {sh, "02 53 43 30 30 30 30 31 03"}, 0},  // -0.5 rounds to 0
        {0, 3, 60, {sh, "02 53 43 30 30 30 30 33 03"}, -2},  // -1.5 rounds to -2
        {0, 5000, 0, {sh, "02 53 43 30 35 30 30 30 03"}, 0},  // span output 0: slider at 0
        {0, -123456, 5000, {sl, "02 53 43 31 32 33 34 35 36 03"}, 30},  // six digits, slider held at its end
        {7, 500, 5000, {st, "02 53 43 30 30 30 30 30 03"}, -3},  // a kind without direction
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.kind) + " " + std::to_string(k.level));
        settings.TestKind = k.kind;
        ranges.SpeedOut[0].SpanOutput = k.span;
        rec = {};
        EXPECT_TRUE(MotionOrder(0, k.level, 12.5, Src(), rec, &rec));
        EXPECT_EQ(rec.HexSent(), k.bytes);
        // The direction and its speed in one hand-over: a link to another
        // thread lets no poll go out between them.
        EXPECT_EQ(rec.handOvers, std::vector<std::size_t>{2});
        EXPECT_EQ(rec.slider, std::vector<int>{k.slider});
    }
}

TEST_F(IndicatorCommandsTest, MotionOrderThatCannotBeGivenSendsNothing) {
    settings.TestKind = 10;  // outside the direction table
    EXPECT_FALSE(MotionOrder(0, 5000, 500, Src(), rec, &rec));
    settings.TestKind = -1;
    EXPECT_FALSE(MotionOrder(0, 5000, 500, Src(), rec, &rec));
    settings.TestKind = 0;
    setup.CrossheadDir[0] = 2;  // a damaged file: the count no longer fits
    EXPECT_FALSE(MotionOrder(0, 2'000'000'000, 500, Src(), rec, &rec));
    EXPECT_TRUE(rec.sent.empty());
    // The slider of a control mode without calibration stays in the middle.
    setup.CrossheadDir[0] = 1;
    EXPECT_TRUE(MotionOrder(5, 100, 10, Src(), rec, &rec));
    EXPECT_EQ(rec.slider.back(), 0);
}

TEST(IndicatorCommands, SpeedCountDigits) {
    EXPECT_EQ(SpeedCommand(0), "\x02SC00000\x03");
    EXPECT_EQ(SpeedCommand(1234), "\x02SC01234\x03");
    EXPECT_EQ(SpeedCommand(-1234), "\x02SC01234\x03");
    EXPECT_EQ(SpeedCommand(99999), "\x02SC99999\x03");
    EXPECT_EQ(SpeedCommand(123456), "\x02SC123456\x03");
    EXPECT_EQ(SpeedCommand(INT64_MIN), "\x02SC9223372036854775808\x03");
}

// What the link reads from a command: its framed text, whether it belongs
// to a stop order (kept by a full queue), and what it does to the crosshead.
TEST(IndicatorCommands, WhatACommandSays) {
    using E = CrossheadEffect;
    struct Case {
        std::string command;
        std::optional<std::string> framed;
        bool stop;
        E effect;
    };
    const std::string stx = "\x02", etx = "\x03";
    const Case cases[] = {
        {stx + "SH" + etx, "SH", false, E::MayMove},
        {stx + "SL" + etx, "SL", false, E::MayMove},
        {stx + "SU" + etx, "SU", false, E::MayMove},
        {stx + "ST" + etx, "ST", true, E::Stops},
        {stx + "SC00000" + etx, "SC00000", true, E::None},
        {stx + "SC000000" + etx, "SC000000", true, E::None},  // a longer zero count is a zero speed too
        {stx + "SC00100" + etx, "SC00100", false, E::None},
        {stx + "SC" + etx, "SC", false, E::None},
        {stx + etx, "", false, E::None},
        {"ST", std::nullopt, false, E::None},  // bare: no order of the motion
        {"SC", std::nullopt, false, E::None},  // bare: the displacement range command
        {"LA", std::nullopt, false, E::None},
        {stx + "SH", std::nullopt, false, E::None},
        {"SH" + etx, std::nullopt, false, E::None},
        {stx + "SHX" + etx, "SHX", false, E::None},
        {"", std::nullopt, false, E::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.command));
        const auto framed = FramedText(c.command);
        EXPECT_EQ(framed ? std::optional<std::string>(*framed) : std::nullopt, c.framed);
        EXPECT_EQ(IsStopOrder(c.command), c.stop);
        EXPECT_EQ(EffectOnCrosshead(c.command), c.effect);
    }
}

TEST_F(IndicatorCommandsTest, RangeCommandsAreBarePairs) {
    const std::vector<std::pair<int, std::string>> load = {{0, "4C 41"}, {1, "4C 42"}, {2, "4C 43"}, {3, "4C 44"}};
    for (auto [range, bytes] : load) {
        ranges.LoadRange = static_cast<std::int16_t>(range);
        rec = {};
        SetMaxLoad(Src(), rec);
        EXPECT_EQ(rec.HexSent(), std::vector<std::string>{bytes});
    }
    ranges.DispRange = 2;
    rec = {};
    SetMaxDisp(Src(), rec);
    EXPECT_EQ(rec.HexSent(), std::vector<std::string>{"53 43"});
    // A range outside 0..3 queues an empty text: no range letters go out.
    for (std::int16_t bad : {-1, 4, 300}) {
        ranges.LoadRange = ranges.DispRange = bad;
        rec = {};
        SetMaxLoad(Src(), rec);
        SetMaxDisp(Src(), rec);
        EXPECT_EQ(rec.sent, (std::vector<std::string>{"", ""}));
    }
}

TEST_F(IndicatorCommandsTest, TaresClearTheirWindowsThenQueueTheirCommand) {
    SettingsRecord s;
    s.IndUnits.Load = s.Units.Load = 3;
    std::array<LinearisationTable, 3> tables{};
    std::array<double, 3> raw{}, cur{};
    setup.FilterOn.fill(-1);
    setup.FilterLen.fill(100);
    Conditioner c({&s, &setup, &ranges, &tables}, {&raw, &cur});
    for (int i = 0; i < 100; ++i) {
        c.MovingAverage(0, 1);
        c.MovingAverage(1, 2);
        c.MovingAverage(2, 3);
    }
    setup.FilterLen = {30, 3, 4, 3, 3, 3, 3, 3};
    std::array<double, 3> prev{5, 6, 7};

    // The load: places 0..29 cleared before "LZ" is queued, places 30..99 kept.
    rec.onSend = [&] {
        EXPECT_EQ(c.Window(0)[29], 0.0);
        EXPECT_EQ(prev[0], 0.0);
    };
    LoadTare(c, prev, rec);
    EXPECT_EQ(rec.sent, std::vector<std::string>{"LZ"});
    EXPECT_EQ(c.Window(0)[0], 0.0);
    EXPECT_EQ(c.Window(0)[30], 1.0);
    EXPECT_EQ(c.Window(0)[99], 1.0);
    EXPECT_EQ(prev, (std::array<double, 3>{0, 6, 7}));

    // The displacement: both the displacement and the extension, one command.
    rec = {};
    DispTare(c, prev, rec);
    EXPECT_EQ(rec.sent, std::vector<std::string>{"SZ"});
    EXPECT_EQ(prev, (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(c.Window(1)[2], 0.0);
    EXPECT_EQ(c.Window(1)[3], 2.0);
    EXPECT_EQ(c.Window(2)[3], 0.0);
    EXPECT_EQ(c.Window(2)[4], 3.0);

    // The extension: zeroed in the program only.
    prev = {5, 6, 7};
    rec = {};
    c.MovingAverage(2, 3);
    ExtTare(c, prev);
    EXPECT_TRUE(rec.sent.empty());
    EXPECT_EQ(prev, (std::array<double, 3>{5, 6, 0}));
    EXPECT_EQ(c.Window(2)[0], 0.0);

    IndicatorReturn(rec);
    EXPECT_EQ(rec.HexSent(), std::vector<std::string>{"02 53 55 03"});
}

TEST(IndicatorCommands, TheProgramSinkIsTheCommandQueue) {
    CommLink link;
    QueueCommandSink sink(link);
    SettingsRecord s;
    MachineSetupRecord m = MachineSetupRecord::Defaults();
    RangeOutputRecord r = RangeOutputRecord::Defaults();
    ASSERT_TRUE(MotionOrder(0, 100, 10, {&s, &m, &r}, sink, nullptr));
    std::string a, b;
    ASSERT_TRUE(link.TakeQueuedCommand(a));
    ASSERT_TRUE(link.TakeQueuedCommand(b));
    EXPECT_EQ(a, "\x02SH\x03");
    EXPECT_EQ(b, "\x02SC00100\x03");
    EXPECT_FALSE(link.TakeQueuedCommand(a));
}

}  // namespace
}  // namespace qirel
