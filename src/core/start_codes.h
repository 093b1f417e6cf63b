// Codes read from the settings and calibration files that choose an item of
// a control (test kind, curves shown together, lot size, jog presets, load
// and displacement ranges, displacement source) are brought into the range
// of that control before any control uses them.
#pragma once

#include "core/calibration_records.h"
#include "core/settings_record.h"

namespace qirel {

// Test kind outside 0..6 → 0; curves shown together → 0..9; lot size index
// below 0 → 0 (above 19 the lot-size list shows "999"); displacement source
// → 0..1; the grid divisions of every kind's graph → 1..19 (those the graph
// setup offers).
void ClampSettingsCodes(SettingsRecord& s);

// Jog presets: the fast group 0..2, the slow group 3..5; load range 0..3;
// displacement and extension ranges 0..1 (the two options that exist).
// Values outside take the nearest end.
void ClampCalibrationCodes(MachineSetupRecord& setup, RangeOutputRecord& ranges);

}  // namespace qirel
