// Filters, test speed and stop targets, and the analysis conditions of the
// panel: what each box and switch stores, which file it rewrites and when,
// and the speed change a test receives while it runs.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/box_entry.h"
#include "mainwindow/panel.h"
#include "machine/indicator_commands.h"
#include "mainwindow/seams.h"

namespace qirel {

// ---- Filters (tMachineSetup(), "Calibrat.cfg") -----------------------------------

inline constexpr int kFilterBoxes = 5;  // txtFilter(0..4)
inline constexpr int kFilterSwitches = 3;  // chkFilter(0..2)

// A window length from a box's text: rounded to the nearest whole number
// (ties to even), then kept within 1..100 however large or small.
std::int32_t FilterWindowFromText(std::string_view text);
// The text of box i (0..4) from the record.
std::string FilterBoxText(int i);
// Commit of box i: stored, shown in "#0", "Calibrat.cfg" written every time.
// A box the operator did not edit stores nothing and keeps its text.
std::string CommitFilterBox(int i, const BoxEntry& box, const std::filesystem::path& folder);
// Switch i (0..2) ticked or not: stored (-1 / 0), "Calibrat.cfg" written.
void SetFilterSwitch(int i, bool ticked, const std::filesystem::path& folder);

// ---- Test conditions (tSettings().TestCond, tMachineSetup().TestSpeed) -------------

inline constexpr int kTestCondBoxes = 6;  // txtBuff(0..5)
inline constexpr int kTestSpeedBox = 1;

// The three switches of the test-speed frame and the boxes each colours.
enum class TargetSwitch { StartLoad, DispTarget, LoadTarget };
// Ticked or not: stored (-1 / 0), "SetCh.cfg" written.
void SetTargetSwitch(TargetSwitch which, bool ticked, const std::filesystem::path& folder);
bool TargetSwitchOn(TargetSwitch which);
// The switch that colours box i (the test speed has none).
std::optional<TargetSwitch> SwitchOfTestCondBox(int i);
// The maintain-load switch: 0 when not ticked, 1 when ticked; "SetCh.cfg".
void SetKeepLoad(bool ticked, const std::filesystem::path& folder);

// The text of box i (0..5) from the records.
std::string TestCondBoxText(int i);

// The two framed commands of a change of speed: the direction ("SH" when the
// level times the crosshead direction is above 0, "SL" below, "ST" at 0) and
// the speed "SC" with the absolute level in five digits.
std::array<std::string, 2> SpeedCommands(std::int32_t level, int crossheadDir);

// The speed output count of a speed in the display length unit per minute:
// converted to mm/min (the unit of the speed-output calibration) and then
// through GetSpeedOutput. No value, and so no motion, when the display length
// unit is unknown, the calibration gives none, or the count needs more than
// five digits.
std::optional<std::int32_t> SpeedOutputOfDisplaySpeed(double speed);

struct TestCondCommit {
    std::string shown;                  // the box's text afterwards
    std::vector<std::string> commands;  // what was queued for the machine
};
// Commit of box i (0..5): a box the operator did not edit stores, writes and
// sends nothing, so the value keeps its precision. Otherwise the number goes
// into its field and the box shows it in its format; when the value changed
// "SetCh.cfg" and "Calibrat.cfg" are written. A number beyond the range of
// numbers is not taken. The test speed (box 1) takes only a finite number of
// at least 0. While a running test moves the crosshead at the test speed
// (`movingAtTestSpeed`) the new speed is sent at once to `commands` when it
// differs from the current speed and the speed output gives a count (a speed
// of 0 sends the stop); in every other case the box shows the stored speed
// again and nothing is stored or sent. At any other time (no test, a test
// holding at its target, stopping, running a step programme, or jogged) the
// speed is kept for the next test and nothing is sent.
TestCondCommit CommitTestCondBox(int i, const BoxEntry& box, bool movingAtTestSpeed, CommandSink& commands,
                                 const std::filesystem::path& folder);

// ---- Analysis conditions -------------------------------------------------------

inline constexpr int kAnalysisBoxes = 7;  // txtAnaBuff(0..6)

std::string AnalysisBoxText(int i);
// Commit of box i: a box the operator did not edit does nothing. Otherwise
// the number is stored and shown in its format; when the value changed, the
// elongation points and the X range (0..4) rebuild the grid, recompute every
// loaded sample and redraw the curves, the sizes after the break (5, 6)
// are flagged as edited test information (kept through Clear and the exit,
// offered to the loaded files), and every box writes "Datainfo.cfg",
// "Calibrat.cfg" and "SetCh.cfg" in that order. A number beyond the range of
// numbers is not taken.
std::string CommitAnalysisBox(int i, const BoxEntry& box, const std::filesystem::path& folder,
                              ResultAnalysis& results, CurveDisplay& curves);
// The "Calculation" button j (0 diameter, 1 gauge length after the break):
// sets the change flag, rebuilds the grid, gives every loaded sample the
// value of the current test information and recomputes. No file is written.
void CalculateAfterBreak(int j, ResultAnalysis& results);

}  // namespace qirel
