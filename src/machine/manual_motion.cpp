/*
 * Turns the main window's control events into jog orders, range commands, tares and record
 * changes. It changes the records through the pointers in ManualMotionRecords and saves, shows or
 * queues through the host. JogPress and JogRelease both go through MotorControl. MotorControl
 * turns a button's group and direction into a signed speed, asks the checks, finds the speed's
 * output count and sends a motion or stop order. The option and box handlers first change a record
 * field and then ask the host to save, so the rewritten file holds the new choice.
 */
#include "machine/manual_motion.h"

#include <cmath>

#include "core/numfmt.h"
#include "machine/conditioning.h"
#include "machine/live_readings.h"

namespace qirel {

// The two fast buttons give group kJogFast (0) and the others kJogSlow (1); MotorControl uses the
// group as the index into JogPreset.
std::int16_t JogGroup(JogButton b) { return b == JogButton::UpFast || b == JogButton::DownFast ? kJogFast : kJogSlow; }

std::int16_t JogCourse(JogButton b) { return b == JogButton::UpFast || b == JogButton::Up ? 1 : -1; }

double JogPresetSpeed(int preset, const MachineSetupRecord& setup) {
    switch (preset) {
        // Presets 0 to 2 belong to the fast group and 3 to 5 to the slow group, the same split
        // SpeedOptionClick uses. Presets 2 and 5 read the stored custom speeds rather than a fixed
        // figure.
        case 0: return 500.0;
        case 1: return 200.0;
        case 2: return setup.JogSpeed[0];
        case 3: return 50.0;
        case 4: return 10.0;
        case 5: return setup.JogSpeed[1];
        default: return 0.0;
    }
}

std::optional<CustomSpeed> ReadCustomSpeed(std::string_view text) {
    const auto v = KeptLeadingNumber(text);
    if (!v || *v < 0) return std::nullopt;
    CustomSpeed c;
    c.speed = *v + 0.0;  // "-0" is the speed 0
    c.text = FormatNumber(c.speed, "#0.0");
    return c;
}

ManualMotionRecords ProgramManualMotionRecords(LiveReadings& live) {
    return {&tSettings(), &tMachineSetup(), &tRangeOutput(), &live.conditioner, &live.aPrevValue};
}

ManualMotion::ManualMotion(ManualMotionRecords records, ManualMotionHost& host) : r_(records), host_(host) {}

bool ManualMotion::MotorControl(std::int16_t nSpdLvl, std::int16_t nCourse) {
    const int kind = r_.settings->TestKind;
    if (kind < 0 || kind >= kKindPlaces) return false;
    // The button's direction is multiplied by the test kind's crosshead direction: Up (1) on a
    // kind whose CrossheadDir is -1 gives course -1. The kind was range-checked just above so that
    // it can index CrossheadDir.
    const int course = nCourse * r_.setup->CrossheadDir[static_cast<std::size_t>(kind)];
    // The group is checked before it indexes JogPreset; any value other than 0 or 1 sends nothing.
    if (nSpdLvl < 0 || nSpdLvl > 1) return false;
    // Because fabs is taken, a negative stored custom speed cannot turn the direction round. For
    // example, preset 2 with JogSpeed[0] = -30 gives x = 30.
    const double x = std::fabs(JogPresetSpeed(r_.setup->JogPreset[static_cast<std::size_t>(nSpdLvl)], *r_.setup));
    // The pending automatic return is dropped before any outcome is known, so it is dropped even
    // when a check later holds the move or no output count is found.
    host_.CancelPendingAutoReturn();
    // A release passes course 0, so v is 0 and the stop path runs. A press whose preset speed is 0
    // does the same. Worked example: preset 3 (50) on Down with CrossheadDir 1 gives v = -50.
    const double v = x * course;
    bool sent = false;
    if (v == 0) {
        // However the speed calibration reads 0, a stop is the stop.
        sent = StopOrder(Sources(), host_, &host_);
    } else {
        // MayMove receives only the sign of the move; a stop never reaches this check.
        if (checks.MayMove && !checks.MayMove(v > 0 ? 1 : -1)) return false;
        const std::optional<std::int32_t> level = GetSpeedOutput(*r_.ranges, kSpeedControl, v);
        if (!level) {
            if (checks.NoSpeedOutput) checks.NoSpeedOutput();
            return false;
        }
        sent = MotionOrder(kSpeedControl, *level, v, Sources(), host_, &host_);
    }
    // Ordered is called only when the order actually went out, with true for a move and false for
    // a stop.
    if (sent && checks.Ordered) checks.Ordered(v != 0);
    return sent;
}

void ManualMotion::Moving_Cancel() { host_.SetReturnEnabled(false); }

void ManualMotion::JogPress(JogButton b) { MotorControl(JogGroup(b), JogCourse(b)); }

// On release the return button is disabled before the stop order goes out.
void ManualMotion::JogRelease(JogButton b) {
    Moving_Cancel();
    MotorControl(JogGroup(b), 0);
}

void ManualMotion::SpeedOptionClick(int index) {
    // Indices 0 to 2 set the fast group's preset and 3 to 5 the slow group's. Any other index
    // changes nothing, but the calibration is still saved.
    if (index >= 0 && index <= 2) r_.setup->JogPreset[0] = static_cast<std::int16_t>(index);
    else if (index >= 3 && index <= 5) r_.setup->JogPreset[1] = static_cast<std::int16_t>(index);
    host_.SaveCalibration();
}

std::string ManualMotion::CustomSpeedLeave(int index, const BoxEntry& box) {
    // An index outside 0..1 leaves the box's text as it is, and nothing is stored or saved.
    if (index < 0 || index > 1) return box.text;
    // An unedited box is not parsed again, so the stored speed keeps its full precision instead of
    // the one decimal its text shows.
    if (!box.edited) {
        host_.SaveCalibration();
        return box.text;
    }
    double& speed = r_.setup->JogSpeed[static_cast<std::size_t>(index)];
    const std::optional<CustomSpeed> c = ReadCustomSpeed(box.text);
    // For refused text the box shows the stored speed again, formatted "#0.0".
    if (!c) return FormatNumber(speed, "#0.0");
    speed = c->speed;
    host_.SaveCalibration();
    return c->text;
}

void ManualMotion::LoadRangeClick(int index) {
    // The index is stored unchecked; the range command that SetMaxLoad queues reads it from the
    // record.
    r_.ranges->LoadRange = static_cast<std::int16_t>(index);
    qirel::SetMaxLoad(Sources(), host_);
    host_.SaveCalibration();
    host_.ShowCrossheadRange();
}

void ManualMotion::DispRangeClick(int index) {
    // ExtSelect 0 selects the stroke range, which gets its range command, and 1 the extension
    // range, which gets none. For any other ExtSelect nothing is stored, but the calibration is
    // still saved.
    if (r_.ranges->ExtSelect == 0) {
        r_.ranges->DispRange = static_cast<std::int16_t>(index);
        qirel::SetMaxDisp(Sources(), host_);
    } else if (r_.ranges->ExtSelect == 1) {
        r_.ranges->ExtRange = static_cast<std::int16_t>(index);
    }
    host_.SaveCalibration();
}

void ManualMotion::SetMaxLoad() { qirel::SetMaxLoad(Sources(), host_); }
void ManualMotion::SetMaxDisp() { qirel::SetMaxDisp(Sources(), host_); }

void ManualMotion::LoadTareClick() { LoadTare(*r_.conditioner, *r_.prevValue, host_); }
void ManualMotion::DispTareClick() { DispTare(*r_.conditioner, *r_.prevValue, host_); }
void ManualMotion::ExtTareClick() { ExtTare(*r_.conditioner, *r_.prevValue); }

void ManualMotion::AutoReturnClick(bool ticked) {
    // Ticked is stored as -1 and unticked as 0.
    r_.settings->TestCond.AutoReturn = ticked ? -1 : 0;
    host_.SaveSettings();
}

void ManualMotion::ReturnClick() { IndicatorReturn(host_); }

void ManualMotion::DispSourceClick(int index) {
    r_.settings->DispSource = static_cast<std::int16_t>(index);
    host_.SaveSettings();
}

}  // namespace qirel
