// The operator's controls of the machine: jog buttons by test kind, speed
// option and custom speed, the speed table, range options, tares, return and
// the stored choices.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/numfmt.h"
#include "machine/conditioning.h"
#include "machine/manual_motion.h"

namespace qirel {
namespace {

// Records everything the controls ask of the window and the files, in order.
struct FakeMotionHost : ManualMotionHost {
    // Every order and every host call, in the order they came, so a test can check that the
    // pending return is cancelled before an order goes out.
    std::vector<std::string> log;
    // Only the orders, with the framing bytes turned into text.
    std::vector<std::string> sent;
    // Starts at 99, a value no case expects, so a test can tell whether the slider was set.
    int slider = 99;
    bool returnEnabled = true;
    void SendOrder(std::string_view b) override {
        std::string s;
        // The framing bytes 0x02 and 0x03 become '<' and '>', so a framed order reads as "<SH>".
        // An order sent without them, such as "LD", stays as it is.
        for (char c : b) s += c == '\x02' ? '<' : c == '\x03' ? '>' : c;
        sent.push_back(s);
        log.push_back(s);
    }
    void ShowMotionSlider(int v) override { slider = v; }
    void CancelPendingAutoReturn() override { log.push_back("cancel return"); }
    void SetReturnEnabled(bool on) override {
        returnEnabled = on;
        log.push_back(on ? "return on" : "return off");
    }
    void SaveCalibration() override { log.push_back("save calibration"); }
    void SaveSettings() override { log.push_back("save settings"); }
    void ShowCrossheadRange() override { log.push_back("crosshead label"); }
};

class ManualMotionTest : public ::testing::Test {
protected:
    // The load unit on the indicator and on the screen are made the same, and the three records
    // start from their defaults.
    ManualMotionTest() {
        settings.IndUnits.Load = settings.Units.Load = 3;
        setup = MachineSetupRecord::Defaults();
        ranges = RangeOutputRecord::Defaults();
    }
    SettingsRecord settings;
    MachineSetupRecord setup;
    RangeOutputRecord ranges;
    std::array<LinearisationTable, 3> tables{};
    // prev starts non-zero so the tare test can see all three entries cleared.
    std::array<double, 3> raw{}, cur{}, prev{1, 2, 3};
    // The conditioner and ManualMotion are given the addresses of the fixture's records. A test
    // that changes settings, setup or ranges therefore changes what the next call reads.
    Conditioner conditioner{{&settings, &setup, &ranges, &tables}, {&raw, &cur}};
    FakeMotionHost host;
    // m reports to this same host, so assigning {} to host clears what it recorded without
    // rebuilding m.
    ManualMotion m{{&settings, &setup, &ranges, &conditioner, &prev}, host};
};

TEST(JogSpeedTable, PresetsAreMachineSpeeds) {
    MachineSetupRecord s = MachineSetupRecord::Defaults();
    s.JogSpeed = {123.5, 7.25};
    // Presets 0, 1, 3 and 4 are fixed speeds. Presets 2 and 5 read the custom speeds JogSpeed[0]
    // and JogSpeed[1]. Presets 6 and -1 lie outside the table and give 0.
    const std::vector<std::pair<int, double>> table = {{0, 500},   {1, 200}, {2, 123.5}, {3, 50},
                                                       {4, 10},    {5, 7.25}, {6, 0},     {-1, 0}};
    for (auto [preset, speed] : table) EXPECT_EQ(JogPresetSpeed(preset, s), speed) << preset;
}

TEST_F(ManualMotionTest, JogButtonsByTestKind) {
    struct Case {
        std::int16_t kind;
        JogButton button;
        std::int16_t fastPreset, slowPreset;
        std::vector<std::string> press;
        int slider;
    };
    // With the default calibration, 500 goes out as the count 05000, 200 as 02000, 50 as 00500 and
    // 10 as 00100. Up sends SH and down sends SL. For the same button, the slider's sign in kind 0
    // is the opposite of its sign in kinds 1 and 2.
    const Case cases[] = {
        {0, JogButton::UpFast, 0, 4, {"<SH>", "<SC05000>"}, -30},
        {1, JogButton::UpFast, 0, 4, {"<SH>", "<SC05000>"}, 30},  // compression: still up
        {0, JogButton::Down, 0, 4, {"<SL>", "<SC00100>"}, 1},
        {2, JogButton::Down, 0, 4, {"<SL>", "<SC00100>"}, -1},
        {0, JogButton::DownFast, 1, 4, {"<SL>", "<SC02000>"}, 12},
        {0, JogButton::Up, 0, 3, {"<SH>", "<SC00500>"}, -3},
        {0, JogButton::UpFast, 7, 4, {"<ST>", "<SC00000>"}, 0},  // a damaged preset: speed 0
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.kind) + " " + k.press[0]);
        settings.TestKind = k.kind;
        setup.JogPreset = {k.fastPreset, k.slowPreset};
        host = {};
        m.JogPress(k.button);
        EXPECT_EQ(host.sent, k.press);
        EXPECT_EQ(host.slider, k.slider);
        // The pending return is cancelled before anything else is asked of the host.
        EXPECT_EQ(host.log.front(), "cancel return");
        host = {};
        m.JogRelease(k.button);
        // Whatever was pressed, a release turns the return button off and cancels the pending
        // return before the stop order and a zero count go out.
        EXPECT_EQ(host.log, (std::vector<std::string>{"return off", "cancel return", "<ST>", "<SC00000>"}));
        EXPECT_EQ(host.slider, 0);
    }
}

TEST_F(ManualMotionTest, CustomSpeedsAreCappedByTheSpeedOutput) {
    setup.JogPreset = {2, 5};
    setup.JogSpeed = {1000, 0};
    m.JogPress(JogButton::UpFast);
    // The custom 1000 sends the same count as the 500 preset, 05000, so the speed output bounds
    // it.
    EXPECT_EQ(host.sent, (std::vector<std::string>{"<SH>", "<SC05000>"}));
    host = {};
    m.JogPress(JogButton::Up);  // a custom speed of 0 sends a stop while held
    EXPECT_EQ(host.sent, (std::vector<std::string>{"<ST>", "<SC00000>"}));
}

TEST_F(ManualMotionTest, JogPresetsAreNotConvertedToTheDisplayUnits) {
    settings.Units.Length = 4;  // inches on the screen
    setup.JogPreset = {0, 4};
    // Preset 4 still sends the count 00100 while the screen shows inches.
    m.JogPress(JogButton::Down);
    EXPECT_EQ(host.sent, (std::vector<std::string>{"<SL>", "<SC00100>"}));
}

TEST_F(ManualMotionTest, AJogThatCannotBeGivenSendsNothing) {
    int told = 0;
    m.checks.NoSpeedOutput = [&] { ++told; };
    settings.TestKind = 10;
    // Test kind 10, or a first argument other than the jog selectors (2 or -1), is refused with
    // false. Nothing is written, and NoSpeedOutput is not called for these.
    EXPECT_FALSE(m.MotorControl(kJogFast, 1));
    settings.TestKind = 0;
    EXPECT_FALSE(m.MotorControl(2, 1));
    EXPECT_FALSE(m.MotorControl(-1, 1));
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(told, 0);
    // No count for any speed: the operator is told at every press, and the
    // release still sends the stop.
    ranges.SpeedOut[0].Coefficient = 0;
    // With a coefficient of 0, each press calls NoSpeedOutput and sends nothing, not even the
    // direction order.
    m.JogPress(JogButton::UpFast);
    m.JogPress(JogButton::Down);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(told, 2);
    // The release's stop does not depend on the calibration, so it still goes out and
    // NoSpeedOutput is not called again.
    m.JogRelease(JogButton::Down);
    EXPECT_EQ(host.sent, (std::vector<std::string>{"<ST>", "<SC00000>"}));
    EXPECT_EQ(told, 2);
}

TEST_F(ManualMotionTest, EveryStopIsTheStopWhateverTheCalibrationGivesForZero) {
    struct Case {
        const char* name;
        double offset, coefficient;
        std::vector<std::string> press;
    };
    // An offset of 0.5 mm/min reads the speed 0 as the count -5 (a slow
    // move down); a coefficient of 0 gives no count at all.
    const Case cases[] = {
        {"offset", 0.5, 0.1, {"<SH>", "<SC01995>"}},
        {"no count", 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ranges.SpeedOut[0].Offset = c.offset;
        ranges.SpeedOut[0].Coefficient = c.coefficient;
        host = {};
        m.JogPress(JogButton::UpFast);
        EXPECT_EQ(host.sent, c.press);
        host = {};
        // A release and a MotorControl call with a second argument of 0 both send ST and the count
        // 00000, not a count worked out from the offset and coefficient.
        m.JogRelease(JogButton::UpFast);
        EXPECT_EQ(host.sent, (std::vector<std::string>{"<ST>", "<SC00000>"}));
        // The limit's stop is the same call.
        host = {};
        EXPECT_TRUE(m.MotorControl(kJogFast, 0));
        EXPECT_EQ(host.sent, (std::vector<std::string>{"<ST>", "<SC00000>"}));
    }
}

TEST_F(ManualMotionTest, TheChecksHoldMovesNeverStopsAndHearEveryOrder) {
    std::vector<int> asked;
    std::vector<std::string> ordered;
    bool hold = true;
    // MayMove gets the course: 1 when the jog goes the test's own direction, -1 against it.
    // Returning false holds the press.
    m.checks.MayMove = [&](int course) {
        asked.push_back(course);
        return !hold;
    };
    m.checks.Ordered = [&](bool moving) { ordered.push_back(moving ? "moving" : "stop"); };
    // Tension: up is the test's own direction; compression: down is.
    m.JogPress(JogButton::UpFast);
    settings.TestKind = 1;
    m.JogPress(JogButton::UpFast);
    m.JogPress(JogButton::Down);
    // Tension up gives 1, compression up gives -1 and compression down gives 1. While the press is
    // held, no order is sent and Ordered is not called.
    EXPECT_EQ(asked, (std::vector<int>{1, -1, 1}));
    EXPECT_TRUE(host.sent.empty());
    EXPECT_TRUE(ordered.empty());
    // A release is not put to MayMove: it sends the stop and Ordered hears "stop". asked stays at
    // three entries until the next press makes four.
    m.JogRelease(JogButton::Down);
    EXPECT_EQ(host.sent, (std::vector<std::string>{"<ST>", "<SC00000>"}));
    hold = false;
    m.JogPress(JogButton::Down);
    EXPECT_EQ(host.sent.back(), "<SC00100>");
    EXPECT_EQ(ordered, (std::vector<std::string>{"stop", "moving"}));
    EXPECT_EQ(asked.size(), 4u);
}

TEST_F(ManualMotionTest, SpeedOptionsAndCustomBoxes) {
    const std::vector<std::tuple<int, std::int16_t, std::int16_t>> options = {
        {0, 0, 4}, {2, 2, 4}, {3, 2, 3}, {5, 2, 5}, {6, 2, 5}, {-1, 2, 5}};
    for (auto [index, fast, slow] : options) {
        host = {};
        m.SpeedOptionClick(index);
        EXPECT_EQ(setup.JogPreset, (std::array<std::int16_t, 2>{fast, slow})) << index;
        EXPECT_EQ(host.log, std::vector<std::string>{"save calibration"});
    }

    // A speed is a magnitude: a negative number is refused as the test-speed
    // box refuses it (the box's old text back, nothing stored or written).
    struct Box {
        int index;
        const char* text;
        double stored;
        const char* shown;
        bool written;
    };
    // Blanks between digits are skipped and trailing letters dropped, so " 1 2.5mm" stores 12.5
    // and "abc" stores 0. The box then shows the speed with one decimal. "-0" is taken as 0, while
    // "-3", " - 50", "-0.01" and the overflowing "1e400" are refused: the old value, 5 or 100, is
    // shown and nothing is saved.
    const Box boxes[] = {
        {1, "7.25", 7.25, "7.3", true},     {0, "abc", 0, "0.0", true},      {0, " 1 2.5mm", 12.5, "12.5", true},
        {0, "1e3", 1000, "1000.0", true},   {1, "-0", 0, "0.0", true},       {1, "-3", 5, "5.0", false},
        {0, " - 50", 100, "100.0", false},  {0, "-0.01", 100, "100.0", false}, {0, "1e400", 100, "100.0", false},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.text);
        setup.JogSpeed = {100, 5};
        host = {};
        EXPECT_EQ(m.CustomSpeedLeave(b.index, BoxEntry{b.text, true}), b.shown);
        EXPECT_EQ(setup.JogSpeed[static_cast<std::size_t>(b.index)], b.stored);
        EXPECT_EQ(host.log, b.written ? std::vector<std::string>{"save calibration"} : std::vector<std::string>{});
    }
    // Left as the program showed it: the speed keeps its precision.
    host = {};
    setup.JogSpeed[1] = 7.25;
    // With BoxEntry's second field false, the shown "7.3" is not stored over 7.25, though
    // calibration is still saved.
    EXPECT_EQ(m.CustomSpeedLeave(1, BoxEntry{"7.3", false}), "7.3");
    EXPECT_EQ(setup.JogSpeed[1], 7.25);
    EXPECT_EQ(host.log, std::vector<std::string>{"save calibration"});
    // The text it shows, typed: the speed becomes what was typed.
    EXPECT_EQ(m.CustomSpeedLeave(1, BoxEntry{"7.3", true}), "7.3");
    EXPECT_EQ(setup.JogSpeed[1], 7.3);
}

// A negative custom speed that a file from before holds does not turn a jog
// round: the button alone gives the direction.
TEST_F(ManualMotionTest, ACustomSpeedIsAMagnitude) {
    setup.JogPreset = {2, 5};
    // The negative custom speeds give the counts 01000 and 00500 in both directions. Only the
    // button chooses SH or SL.
    setup.JogSpeed = {-100, -50};
    const std::vector<std::pair<JogButton, std::vector<std::string>>> cases = {
        {JogButton::UpFast, {"<SH>", "<SC01000>"}},
        {JogButton::DownFast, {"<SL>", "<SC01000>"}},
        {JogButton::Up, {"<SH>", "<SC00500>"}},
        {JogButton::Down, {"<SL>", "<SC00500>"}},
    };
    for (const auto& [button, sent] : cases) {
        host = {};
        m.JogPress(button);
        EXPECT_EQ(host.sent, sent) << sent[0];
    }
}

TEST_F(ManualMotionTest, RangeOptions) {
    m.LoadRangeClick(3);
    EXPECT_EQ(ranges.LoadRange, 3);
    // Load range 3 sends the unframed LD, saves calibration, then refreshes the crosshead range
    // label. Range 2 sends LC.
    EXPECT_EQ(host.log, (std::vector<std::string>{"LD", "save calibration", "crosshead label"}));
    host = {};
    m.LoadRangeClick(2);
    EXPECT_EQ(host.sent, std::vector<std::string>{"LC"});

    // The displacement options by ExtSelect.
    ranges.ExtSelect = 0;
    host = {};
    // With ExtSelect 0, the displacement range is set and SB is sent. With 1, the extensometer
    // range is set and no order goes out. With 5, neither range changes. Calibration is saved in
    // all three.
    m.DispRangeClick(1);
    EXPECT_EQ(ranges.DispRange, 1);
    EXPECT_EQ(host.log, (std::vector<std::string>{"SB", "save calibration"}));
    ranges.ExtSelect = 1;
    host = {};
    m.DispRangeClick(1);
    EXPECT_EQ(ranges.ExtRange, 1);
    EXPECT_EQ(host.log, std::vector<std::string>{"save calibration"});
    ranges.ExtSelect = 5;
    ranges.DispRange = ranges.ExtRange = 0;
    host = {};
    m.DispRangeClick(1);
    EXPECT_EQ(ranges.DispRange + ranges.ExtRange, 0);
    EXPECT_EQ(host.log, std::vector<std::string>{"save calibration"});
}

TEST_F(ManualMotionTest, TaresReturnAndStoredChoices) {
    m.LoadTareClick();
    m.DispTareClick();
    m.ExtTareClick();
    // The load and displacement tares send LZ and SZ, and the extensometer tare sends nothing.
    // Together the three clear every entry of prev.
    EXPECT_EQ(host.sent, (std::vector<std::string>{"LZ", "SZ"}));
    EXPECT_EQ(prev, (std::array<double, 3>{0, 0, 0}));

    host = {};
    m.ReturnClick();
    // Return sends the framed SU and nothing else.
    EXPECT_EQ(host.log, std::vector<std::string>{"<SU>"});

    host = {};
    m.AutoReturnClick(true);
    // Auto return on is stored as -1 and off as 0. Each of the three choices saves settings once.
    EXPECT_EQ(settings.TestCond.AutoReturn, -1);
    m.AutoReturnClick(false);
    EXPECT_EQ(settings.TestCond.AutoReturn, 0);
    m.DispSourceClick(1);
    EXPECT_EQ(settings.DispSource, 1);
    EXPECT_EQ(host.log, (std::vector<std::string>{"save settings", "save settings", "save settings"}));
}

}  // namespace
}  // namespace qirel
