/*
 * Brings values the settings keep in display units into newly chosen display units. Each step of a
 * test programme and each point of the linearisation tables is rewritten in place through the
 * length or force conversions of the unit tables. The caller passes the units in force before and
 * after the change.
 */
#include "core/unit_change.h"

#include "core/units.h"

namespace qirel {

InfoUnits InfoUnitsOf(const SettingsRecord::UnitsGroup& u) {
    return InfoUnits{.Load = u.Load, .Length = u.Length, .Stress = u.Stress, .Time = u.Time, .Area = u.Area, .Temp = u.Temp};
}

void ConvertStepProgramUnits(TestControlRecord& program, const SettingsRecord::UnitsGroup& oldUnits,
                             const SettingsRecord::UnitsGroup& newUnits) {
    // Speeds convert with the length unit alone, so 10 mm/min becomes 1 cm/min; the per-minute
    // part is not touched.
    for (std::size_t s = 0; s < kSteps; ++s) {
        program.StepSpeed[s] = ChangeLengthUnit(program.StepSpeed[s], oldUnits.Length, newUnits.Length);
        program.StepDispTarget[s] = ChangeLengthUnit(program.StepDispTarget[s], oldUnits.Length, newUnits.Length);
        program.StepLoadTarget[s] = ChangeForceUnit(program.StepLoadTarget[s], oldUnits.Load, newUnits.Load);
    }
}

void ConvertStepProgramUnits(const SettingsRecord::UnitsGroup& oldUnits, const SettingsRecord::UnitsGroup& newUnits) {
    ConvertStepProgramUnits(tTestControl(), oldUnits, newUnits);
}

void ConvertLinearisationUnits(std::array<LinearisationTable, 3>& tables, const SettingsRecord::UnitsGroup& oldUnits,
                               const SettingsRecord::UnitsGroup& newUnits) {
    for (std::size_t c = 0; c < tables.size(); ++c) {
        // Only the load channel's table converts by force; every other table converts by length.
        const bool load = c == kChannelLoad;
        const auto convert = [&](double v) {
            return load ? ChangeForceUnit(v, oldUnits.Load, newUnits.Load)
                        : ChangeLengthUnit(v, oldUnits.Length, newUnits.Length);
        };
        LinearisationTable& t = tables[c];
        for (std::size_t i = 0; i < kLinearisationPoints; ++i) {
            t.InputValue[i] = convert(t.InputValue[i]);
            t.TrueValue[i] = convert(t.TrueValue[i]);
            t.Intercept[i] = convert(t.Intercept[i]);
        }
    }
}

}  // namespace qirel
