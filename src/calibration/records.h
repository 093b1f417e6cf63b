// The records the calibration dialogs edit. The program's dialogs edit
// tSettings(), tMachineSetup(), tRangeOutput() and aLinearisation(); tests give their own.
#pragma once

#include <array>

#include "core/calibration_records.h"
#include "core/settings_record.h"

namespace qirel {

struct CalibrationRecords {
    SettingsRecord* settings;
    MachineSetupRecord* setup;
    RangeOutputRecord* ranges;
    std::array<LinearisationTable, 3>* tables;  // by MeasureChannel
};

inline CalibrationRecords ProgramCalibrationRecords() {
    return {&tSettings(), &tMachineSetup(), &tRangeOutput(), &aLinearisation()};
}

}  // namespace qirel
