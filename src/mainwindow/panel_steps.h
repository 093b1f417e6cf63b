// The step programme of the panel: the pass count and the ten steps of
// `tTestControl()` ("Calibrat.cfg"), their box colours and counters and the
// column headings. (The conversion of the programme's targets and speeds
// when the display units change is core/unit_change.h.)
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/box_entry.h"

#include "core/calibration_records.h"
#include "core/settings_record.h"
#include "core/unit_change.h"
#include "mainwindow/panel.h"

namespace qirel {

inline constexpr int kStepColumns = 4;  // speed, displacement target, load target, hold time
inline constexpr int kStepBoxes = kSteps * kStepColumns;  // txtHold0(0..39)
inline constexpr int kMaxPasses = 10;

// The pass count of a box's text: rounded to the nearest whole number (ties
// to even), then kept within 1..10 however large or small.
std::int32_t PassCountFromText(std::string_view text);
// Commit of the pass-count box: stored, shown in "#0", "Calibrat.cfg" written.
// A box the operator did not edit stores nothing and keeps its text; the file
// is written all the same.
std::string CommitPassCount(const BoxEntry& box, const std::filesystem::path& folder);

// The step switch, end criterion option k (step k div 2; even k the
// displacement target, odd k the load target) and repeat switch: stored,
// "Calibrat.cfg" written. An index outside its group changes nothing.
void SetStepOn(int step, bool ticked, const std::filesystem::path& folder);
void SetStepEndMethod(int option, const std::filesystem::path& folder);
void SetStepRepeat(int step, bool ticked, const std::filesystem::path& folder);

// The text of step box k (0..39) from the programme.
std::string StepBoxText(int k);
// Commit of step box k: stored as typed (no range; a number beyond the range
// of numbers is not taken), shown in its column's format, "Calibrat.cfg"
// written every time. A box the operator did not edit stores nothing: the
// value keeps its precision.
std::string CommitStepBox(int k, const BoxEntry& box, const std::filesystem::path& folder);

// The colour of step box k: the window colour for a value the step uses
// (speed and hold time while it is on; the target of its end criterion while
// it is on), grey otherwise.
BoxColor StepBoxColor(int k);

// Steps switched on.
int StepsSwitchedOn();

// The headings of the four step columns in the language (0 Korean, 1
// English), with the display length and load unit names; no value for any
// other language.
std::optional<std::array<std::string, kStepColumns>> StepHeadings(int language);

}  // namespace qirel
