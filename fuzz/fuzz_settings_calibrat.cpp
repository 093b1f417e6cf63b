// The calibration file "Calibrat.cfg": any bytes read as the start of the
// program reads them (with the codes brought into range), then used: the
// speed outputs, the machine settings dialog's form, the A/D linearisation
// editor's tables and the A/D correction of live readings, which must stay
// finite numbers. Written and read back, the records are the same.
#include <cstdint>

#include <cmath>

#include "calibration/ad_editor.h"
#include "calibration/machine_settings.h"
#include "calibration/records.h"
#include "core/calibration_records.h"
#include "core/start_codes.h"
#include "fuzz_support.h"
#include "machine/conditioning.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qirel;
    fuzz::PutFile(kCalibrationFileName, data, size);
    const auto folder = fuzz::Scratch();
    auto start = [&] {
        SetCalibrationDefaults();
        if (!LoadCalibration(folder)) fuzz::Fault("a calibration file that exists could not be read");
        ClampCalibrationCodes(tMachineSetup(), tRangeOutput());
    };
    start();
    for (std::int16_t channel : {0, 1, 2})
        for (double v : {0.0, 0.05, 1.0, -1.0, 500.0, 1e12, tMachineSetup().JogSpeed[0], tMachineSetup().TestSpeed})
            (void)GetSpeedOutput(channel, v);

    (void)ReadMachineSettingsForm(ProgramCalibrationRecords());
    AdEditor editor(aLinearisation());
    for (int channel : {0, 1}) {
        editor.ShowChannel(channel);
        for (int box = 0; box < kAdBoxes; ++box) (void)editor.BoxText(box);
        for (int segment = 0; segment < kAdSegments; ++segment) (void)editor.SlopeText(segment);
        (void)editor.FirstNonRisingSegment();
    }
    for (const LinearisationTable& table : aLinearisation())
        for (double x : {-1e300, -1000.0, -1.0, 0.0, 0.5, 1.0, 99.99, 1000.0, 1e300})
            if (!std::isfinite(LinearizeAD(table, x))) fuzz::Fault("the A/D correction gave no finite number");

    const Bytes read = CalibrationFileBytes(tMachineSetup(), tRangeOutput(), aLinearisation(), tTestControl());
    if (!SaveCalibration(folder)) fuzz::Fault("the calibration could not be written");
    start();
    if (CalibrationFileBytes(tMachineSetup(), tRangeOutput(), aLinearisation(), tTestControl()) != read)
        fuzz::Fault("calibration written and read back differs");
    return 0;
}
