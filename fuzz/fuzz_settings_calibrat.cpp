// The calibration file "Calibrat.cfg": any bytes read as the start of the
// program reads them (with the codes brought into range), the speed outputs
// computed from it; written and read back, the records are the same.
#include <cstdint>

#include "core/calibration_records.h"
#include "fuzz_support.h"
#include "core/start_codes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qirel;
    fuzz::PutFile(kCalibrationFileName, data, size);
    const auto folder = fuzz::Scratch();
    auto start = [&] {
        SetCalibrationDefaults();
        if (!LoadCalibration(folder)) fuzz::Fault("a calibration file that exists could not be read");
        ClampCalibrationCodes(tMachineSetup, tRangeOutput);
    };
    start();
    for (std::int16_t channel : {0, 1, 2})
        for (double v : {0.0, 0.05, 1.0, -1.0, 500.0, 1e12, tMachineSetup.JogSpeed[0], tMachineSetup.TestSpeed})
            (void)GetSpeedOutput(channel, v);

    const Bytes read = CalibrationFileBytes(tMachineSetup, tRangeOutput, aLinearisation, tTestControl);
    if (!SaveCalibration(folder)) fuzz::Fault("the calibration could not be written");
    start();
    if (CalibrationFileBytes(tMachineSetup, tRangeOutput, aLinearisation, tTestControl) != read)
        fuzz::Fault("calibration written and read back differs");
    return 0;
}
