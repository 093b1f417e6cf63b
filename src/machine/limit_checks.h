// The live limits: every reading, test or not, is compared with the limits of
// the current test kind (the load limits of the load range in force, the
// displacement limits only while a test runs). Each of the four checks counts
// up by one for a reading beyond its limit and down by one for a reading
// inside, within 0..8: it trips when its count passes 3, and on the reading
// that brings the count to exactly 4 it stops the crosshead and puts its
// message into the status bar; the alarm stays until the count is back at 0,
// and the message goes when a count steps down to 2. The counts outlive
// tests and dialogs. While a check is tripped it holds every move that would
// take its reading further beyond the limit (a jog, a Start); a move back
// inside is free.
//
// The readings are always the live load (channel 0) and the live stroke
// displacement (channel 1) in display units, whatever channels a test records,
// each as it came, without the moving average that the shown and recorded
// values go through (`aUnfilteredValue`): a limit does not wait for an
// average to catch up.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/calibration_records.h"
#include "core/settings_record.h"

namespace qirel {

inline constexpr int kLimitCheckCount = 4;
// The checks, numbered as the Enable flags of a LimitSetup.
enum LimitCheck : int { kLoadMaxCheck = 0, kLoadMinCheck = 1, kDispMaxCheck = 2, kDispMinCheck = 3 };

// `LimitTrip`: the answer of CheckLimits.
enum LimitTrip : std::int16_t {
    kNoLimitTrip = 0,
    kLoadMaxTrip = 1,
    kLoadMinTrip = -1,
    kDispMaxTrip = 2,
    kDispMinTrip = -2,
};

// The highest count; a count above 3 is a tripped check, the trip actions
// run when it reaches 4, and the status text is emptied when it falls to 2.
inline constexpr std::int32_t kLimitCountMax = 8;
inline constexpr std::int32_t kLimitTripCount = 4;
inline constexpr std::int32_t kLimitMessageClearCount = 2;

// The status bar message of a check in a language (0 Korean, 1 English);
// empty for any other language or check.
std::string_view LimitMessage(int check, int language);

// What a trip does outside the checks.
class LimitHost {
public:
    virtual ~LimitHost() = default;
    // The trip actions of the jog controls: the return button disabled and
    // its state cleared (`Moving_Cancel`), then `MotorControl`(0, 0), the
    // stop order.
    virtual void Moving_Cancel() = 0;
    virtual void MotorControl(std::int16_t nSpdLvl, std::int16_t nCourse) = 0;
    // Panel 2 of the status bar.
    virtual void SetStatusMessage(std::string_view text) = 0;
    // The live value label of the load (channel 0) or the displacement
    // (channel 1): in the alarm colours while `tripped`, in its normal ones
    // otherwise.
    virtual void ShowLimitColors(int channel, bool tripped) = 0;
};

// The records the checks read: the limits and language (settings), the load
// range in force, and the live values.
struct LimitSources {
    const SettingsRecord* settings;
    const RangeOutputRecord* ranges;
    const std::array<double, 3>* values;
};
// tSettings(), tRangeOutput() and the readings `values` (aUnfilteredValue).
LimitSources ProgramLimitSources(const std::array<double, 3>& values);

class LimitChecks {
public:
    LimitChecks(LimitSources sources, LimitHost& host);

    // `CheckLimits` for one reading with the test state `nTestState` (0 when
    // no test runs): the code of the last check, in the order of the checks,
    // whose condition held on this reading with its count above 3; 0 when
    // there is none. The test kind and the load range are read at the start
    // of the call: a test kind outside 0..9 checks nothing, a load range
    // outside 0..3 (only a damaged calibration file holds one) skips the load
    // checks, whose counts then keep their values.
    std::int16_t CheckLimits(std::int16_t nTestState);
    // The tripped check that holds a move, or -1 when none does. `course` 1
    // is the way the test kind's own motion goes, which raises its load and
    // displacement: a tripped maximum holds it; -1 is the other way, held by
    // a tripped minimum; 0 (either way, as a step programme may go) is held
    // by any tripped check. The displacement checks hold only
    // `withDisplacement` (a test runs, or is about to start); of several,
    // the first in the order of the checks.
    int HoldingCheck(int course, bool withDisplacement) const;

    // `ShowLimitAlarm`: the load label in the alarm colours while a load
    // check is tripped, the displacement label while a displacement check
    // is; set on every call.
    void ShowLimitAlarm();

    // `aLimitCount`, `aLimitTripped` (-1 tripped, 0 not).
    const std::array<std::int32_t, kLimitCheckCount>& Counts() const { return aLimitCount; }
    const std::array<std::int16_t, kLimitCheckCount>& Tripped() const { return aLimitTripped; }

private:
    LimitSources src_;
    LimitHost& host_;
    std::array<std::int32_t, kLimitCheckCount> aLimitCount{};
    std::array<std::int16_t, kLimitCheckCount> aLimitTripped{};
};

}  // namespace qirel
