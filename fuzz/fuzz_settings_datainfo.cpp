// The test information file "Datainfo.cfg": any bytes read as the start of
// the program reads them, the sizes shown in the panel and the strength of
// the specimen they describe; written and read back, the record is the same.
#include <cmath>
#include <cstdint>

#include "core/strength.h"
#include "core/data_file.h"
#include "core/settings_defaults.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qirel;
    fuzz::PutFile(kDataInfoFileName, data, size);
    const auto folder = fuzz::Scratch();
    SetSettingsDefaults(folder);
    SetLanguageUnitNames();
    SetInfoDefaults();
    if (!LoadDataInfo(folder)) fuzz::Fault("a test information file that exists could not be read");

    for (double v : {tDataInfo().Width, tDataInfo().Thickness, tDataInfo().Diameter, tDataInfo().Wall, tDataInfo().Area,
                     tDataInfo().GaugeLength, tDataInfo().Speed})
        (void)FormatNumber(v, "#0.00");
    for (int kind = 0; kind < kTestKindCount; ++kind) {
        tSettings().TestKind = static_cast<std::int16_t>(kind);
        DataInfoRecord info = tDataInfo();
        RecomputeArea(info, tSettings().Units.Length, tSettings().Units.Area);
        for (double load : {0.0, 1.0, -250.5, 1e6}) {
            const double s = ComputeStrength(load, info, tSettings().Units.Stress);
            if (!std::isfinite(s)) fuzz::Fault("a strength that is not finite");
        }
    }
    tSettings().TestKind = 0;

    const Bytes read = tDataInfo().toBytes();
    if (!SaveDataInfo(folder)) fuzz::Fault("the test information could not be written");
    SetInfoDefaults();
    LoadDataInfo(folder);
    if (tDataInfo().toBytes() != read) fuzz::Fault("test information written and read back differs");
    return 0;
}
