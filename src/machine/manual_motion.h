// The operator's own control of the machine from the main window: the four
// jog buttons with their two speed groups and custom speeds, the load range
// and displacement channel options, the tare buttons, the return button and
// the automatic-return box, and the displacement-source options. The window
// turns its events into these calls; what they change on the window, store
// or queue goes through the host.
//
// Jogging keeps no state: a press gives one motion order at the speed of the
// group's selected option, a release the stop order. An up button always sends
// "SH" and a down button "SL", whatever the test kind: the kind's crosshead
// direction is applied here and again by the motion order. What else has a
// say in a jog (a tripped limit, a silent indicator, a running test) comes in
// through JogChecks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/box_entry.h"
#include "core/calibration_records.h"
#include "core/language.h"
#include "core/settings_record.h"
#include "machine/indicator_commands.h"

namespace qirel {

class Conditioner;

// The two speed groups (`nSpdLvl`).
inline constexpr std::int16_t kJogFast = 0;
inline constexpr std::int16_t kJogSlow = 1;

// The jog buttons: `cmdUpFast`, `cmdDownFast`, `cmdUp(0)`, `cmdDown(0)`.
enum class JogButton { UpFast, DownFast, Up, Down };

// The speed group and direction (`nCourse`: 1 up, -1 down) of a button.
std::int16_t JogGroup(JogButton b);
std::int16_t JogCourse(JogButton b);

// The speed of a speed option (`JogSpeedPreset`) in mm/min: 0 "500", 1 "200",
// 2 the fast custom speed, 3 "50", 4 "10", 5 the slow custom speed; 0 for any
// other value. Machine speeds: they go to the speed output as they are,
// whatever the display units.
double JogPresetSpeed(int preset, const MachineSetupRecord& setup);

// What a custom speed box shows and stores when it is left: the leading
// number of its text (0 when it has none), and that number in "#0.0". A
// speed is a magnitude (the jog button alone gives the direction): a
// negative number is refused and gives nothing.
struct CustomSpeed {
    double speed = 0.0;
    std::string text;
};
std::optional<CustomSpeed> ReadCustomSpeed(std::string_view text);

// What the controls need of the window, the command queue and the files.
class ManualMotionHost : public CommandSink, public MotionSlider {
public:
    // A jog press or release drops a pending automatic return (the second
    // job of the one-shot timer); a pending end of a test is never dropped.
    virtual void CancelPendingAutoReturn() = 0;
    // `cmdReturn`.
    virtual void SetReturnEnabled(bool enabled) = 0;
    // Rewrite "Calibrat.cfg" / "SetCh.cfg" from the records.
    virtual void SaveCalibration() = 0;
    virtual void SaveSettings() = 0;
    // The crosshead label (`lblCross`): the test kind's direction and the load range.
    virtual void ShowCrossheadRange() = 0;
};

struct ManualMotionRecords {
    SettingsRecord* settings;
    MachineSetupRecord* setup;
    RangeOutputRecord* ranges;
    Conditioner* conditioner;         // the live windows the tares clear
    std::array<double, 3>* prevValue;  // aPrevValue
};
class LiveReadings;
// tSettings(), tMachineSetup(), tRangeOutput(), and the conditioner and aPrevValue
// of `live`.
ManualMotionRecords ProgramManualMotionRecords(LiveReadings& live);

// The rest of the program's say in a jog; an empty one is not called.
struct JogChecks {
    // Whether a move may start: `course` 1 is the way the test kind's own
    // motion goes (the way its load and displacement grow), -1 the other way.
    // False holds the move and nothing is sent; the check tells the operator
    // why. Stops are never held.
    std::function<bool(int course)> MayMove;
    // After every jog order that went out: `moving` false for a stop.
    std::function<void(bool moving)> Ordered;
    // A move that the speed calibration gives no output count for: nothing
    // is sent, and this tells the operator (kJogNoSpeedOutput).
    std::function<void()> NoSpeedOutput;
};

// What the operator is told when a jog cannot move for want of a speed
// output count (a speed calibration with a coefficient of 0).
inline constexpr LanguageText kJogNoSpeedOutput{"속도 교정으로 조그 속도의 출력값을 구할 수 없습니다.",
                                                "The speed calibration gives no output for the jog speed."};

class ManualMotion {
public:
    ManualMotion(ManualMotionRecords records, ManualMotionHost& host);

    JogChecks checks;

    // `MotorControl`: a jog of speed group `nSpdLvl` in direction `nCourse`
    // (1 up, -1 down, 0 stop) at the speed of the group's selected option,
    // taken as a magnitude (a negative custom speed from an older file does
    // not turn the way round); a speed of 0 (the stop, a custom speed of 0)
    // sends the stop order. False,
    // and nothing sent, when the test kind lies outside 0..9, the group
    // outside 0..1, the speed calibration gives no count (the operator is
    // told through the checks), or the checks hold the move.
    bool MotorControl(std::int16_t nSpdLvl, std::int16_t nCourse);
    // `Moving_Cancel`: the return button is disabled (until the end of the
    // next test enables it).
    void Moving_Cancel();

    // A jog button pressed (the primary mouse button, or Space, Enter or
    // Return while it has the focus) or released.
    void JogPress(JogButton b);
    void JogRelease(JogButton b);

    // A speed option chosen (`optSpeedUnit`(index), 0..5): it becomes the
    // group's selected option; "Calibrat.cfg" is rewritten.
    void SpeedOptionClick(int index);
    // A custom speed box (`txtMotor`(index), 0 fast, 1 slow) left: the speed
    // typed is stored and "Calibrat.cfg" rewritten; the text the box then
    // shows comes back. A negative number (or one beyond the range of
    // numbers) is refused: nothing is stored or written, and the box shows
    // the stored speed again. A box the operator did not edit stores nothing:
    // the speed keeps its precision.
    std::string CustomSpeedLeave(int index, const BoxEntry& box);

    // A load range option (`optLoad`(index)) selected: stored, its range
    // command queued, "Calibrat.cfg" rewritten, the crosshead label updated.
    void LoadRangeClick(int index);
    // A displacement channel option (`optDisp`(index)) selected: the stroke
    // range (with its command) or the extension range (nothing sent) by
    // ExtSelect; "Calibrat.cfg" rewritten.
    void DispRangeClick(int index);

    // The range commands of the stored load and displacement range, as the
    // start-up queues them once the port is open.
    void SetMaxLoad();
    void SetMaxDisp();

    // The tare buttons.
    void LoadTareClick();
    void DispTareClick();
    void ExtTareClick();

    // `chkReturn` (ticked or not) and `cmdReturn`.
    void AutoReturnClick(bool ticked);
    void ReturnClick();
    // `optCurDisp`(index): which displacement the test records.
    void DispSourceClick(int index);

private:
    CommandSources Sources() const { return {r_.settings, r_.setup, r_.ranges}; }
    ManualMotionRecords r_;
    ManualMotionHost& host_;
};

}  // namespace qirel
