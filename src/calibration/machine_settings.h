// The machine settings dialog without its window: what its controls show,
// how a box's text is kept when it is left, and its Adapt, which takes every
// control back into the records and writes "Calibrat.cfg" and "SetCh.cfg".
//
// The dialog edits the two-point calibration of the speed output (channel 0
// of `SpeedOut`), the return speeds, the displacement delay, the maximum load
// of each load range and the range in use, the crosshead direction and the
// load and displacement signs of the test kinds 0 to 6, the indicator's units
// and whether the program polls the indicator.
#pragma once

#include <array>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>

#include "calibration/calibration_lock.h"
#include "calibration/records.h"

namespace qirel {

// The boxes `txtDA`(0..7): zero output, zero value, span output, span value,
// return max speed, return min speed, control interval, displacement delay.
inline constexpr int kSpeedBoxes = 8;
inline constexpr int kZeroOutputBox = 0;
inline constexpr int kZeroValueBox = 1;
inline constexpr int kSpanOutputBox = 2;
inline constexpr int kSpanValueBox = 3;
inline constexpr int kIntervalBox = 6;
inline constexpr int kDispDelayBox = 7;
// The test kinds with a row of direction and signs.
inline constexpr int kDirectionRows = 7;
// The outputs' range and the displacement delays the calibration file keeps.
inline constexpr double kSpeedOutputLimit = 50000;
inline constexpr int kDispDelayMin = 1;
inline constexpr int kDispDelayMax = 20;
// Items of `cboLoadUnit` (force codes 0..6) and `cboDispUnit` (length codes 0..4).
inline constexpr int kLoadUnitItems = 7;
inline constexpr int kDispUnitItems = 5;

// What the controls show (texts of the boxes, items of the combos, the
// selected options).
struct MachineSettingsForm {
    std::array<std::string, kSpeedBoxes> txtDA;
    std::array<std::string, 4> txtBuff;  // maximum loads
    // Whether the operator edited each box since the dialog showed the
    // stored value (a form made in code counts every box as typed): Adapt
    // keeps the stored value of a box he did not edit, unrounded, and takes
    // the text he typed into one he edited (not the box's rounded display).
    std::array<bool, kSpeedBoxes> txtDAEdited = {true, true, true, true, true, true, true, true};
    std::array<bool, 4> txtBuffEdited = {true, true, true, true};
    std::string unit;                    // `lblUnit`(0..2): the speed unit
    int loadRange = 0;                   // selected `optLoad`
    // Item 0 ("Up" / "+") or 1 ("Down" / "-") by test kind.
    std::array<int, kDirectionRows> crosshead{};
    std::array<int, kDirectionRows> loadSign{};
    std::array<int, kDirectionRows> dispSign{};
    std::array<int, kDirectionRows> extSign{};
    int loadUnit = 0;  // item of `cboLoadUnit`; -1 none (a code the list does not hold)
    int dispUnit = 0;  // item of `cboDispUnit`; -1 none
    int commType = 0;  // selected `optComType`
};

// The form as the records give it when the dialog opens.
MachineSettingsForm ReadMachineSettingsForm(const CalibrationRecords& r);

// The value a speed box keeps of the number typed: outputs held to 0..50000,
// the displacement delay rounded (halves to even) into 1..20, any other the
// number itself.
double SpeedBoxValue(int box, double typed);
// The text a box shows once it is left (or on Enter): the value it keeps of
// its leading number, formatted by its kind. Outputs and the delay as "#0";
// values and speeds "#0.0"; the control interval "#0.00". Only the display:
// Adapt takes the number typed.
std::string CommitSpeedBox(int box, std::string_view text);
// A maximum load keeps the number typed, a negative one as 0; its box shows 0
// as a blank box, anything else as "#0.00".
double MaxLoadValue(double typed);
std::string CommitMaxLoadBox(std::string_view text);

// The combo item of a stored direction or sign (item 0 for 1, else item 1),
// and the value an item stores (1 for item 0, else -1).
int SignItem(std::int16_t value);
std::int16_t SignOfItem(int item);

// The two points of the speed output are refused when they do not fix a line.
enum class SpeedPoints { Valid, EqualOutputs, EqualValues };

// What Adapt needs of the main window and the files.
class MachineSettingsHost {
public:
    virtual ~MachineSettingsHost() = default;
    // Selects the main window's load range option `index`; when that changes
    // the main window's range, the window reacts as to the operator's click
    // (range command, "Calibrat.cfg", crosshead label).
    virtual void SelectLoadRange(int index) = 0;
    virtual bool SaveCalibration() = 0;
    virtual bool SaveSettings() = 0;
    // The main window's crosshead label and load range captions.
    virtual void RefreshMainWindow() = 0;
    // The indicator is polled (communication type 0) after Adapt: a link that
    // took it for streaming polls again.
    virtual void ResumePolling() = 0;
};

struct MachineAdaptOutcome {
    SpeedPoints points = SpeedPoints::Valid;  // not Valid: refused, nothing stored
    bool calibrationWritten = false;          // "Calibrat.cfg" written
    bool settingsWritten = false;             // "SetCh.cfg" written
};

// Adapt: refused (nothing stored, no file written) when the speed points are
// not valid; otherwise every control goes back into its record, a box the
// operator did not edit keeping its stored value (and the speed output, when
// none of its four boxes was edited, its coefficient and offset), in this order: the
// speed output's coefficient and offset from the two points, the
// load range (only when `loadRangeChanged`), the maximum loads, directions and
// signs, speeds, interval and delay, the communication type; "Calibrat.cfg";
// polling resumes when the type is 0 (the host's ResumePolling); the indicator's
// units; "SetCh.cfg"; the main window refreshed.
MachineAdaptOutcome AdaptMachineSettings(const MachineSettingsForm& form, bool loadRangeChanged,
                                         const CalibrationRecords& r, MachineSettingsHost& host);

// The message when the two points are refused.
CalibrationMessage EqualSpeedPointsMessage(int language, SpeedPoints which);

}  // namespace qirel
