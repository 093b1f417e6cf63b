// Values held in the display units, brought into other display units: the
// step programme and the A/D linearisation tables of "Calibrat.cfg". The
// graph setup converts them, with everything else it keeps in display units,
// when the operator chooses other units.
#pragma once

#include <array>

#include "core/calibration_records.h"
#include "core/data_info.h"
#include "core/settings_record.h"

namespace qirel {

// The settings' display units as the unit set of a test information record.
InfoUnits InfoUnitsOf(const SettingsRecord::UnitsGroup& units);

// Converts the step speeds and displacement targets (lengths) and the load
// targets (forces) of a programme from the old to the new display units; hold
// times and the hold values the step generator records stay. The speeds stay
// in display length units per minute: they become mm/min only where a motion
// order asks for its output count.
void ConvertStepProgramUnits(TestControlRecord& program, const SettingsRecord::UnitsGroup& oldUnits,
                             const SettingsRecord::UnitsGroup& newUnits);
// The same on tTestControl().
void ConvertStepProgramUnits(const SettingsRecord::UnitsGroup& oldUnits, const SettingsRecord::UnitsGroup& newUnits);

// Converts the A/D linearisation tables from the old to the new display
// units: the load table (channel 0) with the force unit, the displacement and
// extension tables with the length unit. Input and true values and the
// intercepts scale with the unit; the slopes, being a ratio of two values of
// the same unit, stay; the switches stay.
void ConvertLinearisationUnits(std::array<LinearisationTable, 3>& tables, const SettingsRecord::UnitsGroup& oldUnits,
                               const SettingsRecord::UnitsGroup& newUnits);

}  // namespace qirel
