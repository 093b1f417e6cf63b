// The settings file "SetCh.cfg": any bytes read as the start of the program
// reads them (defaults, the file, the codes brought into range), then used:
// unit names, company text, graph formats, and the analysis of a sample under
// these settings, whose grid values must all be finite numbers. Written and
// read back, the settings are the same record.
#include <cstdint>
#include <vector>

#include "core/data_file.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "fuzz_support.h"
#include "core/start_codes.h"

namespace {

// A sample of the current test kind: linear to point 100, then plastic.
void WriteSample(const std::string& path) {
    using namespace qirel;
    DataInfoRecord info;
    info.Signature.assign("VYX Config File V2.50");
    info.TestKind = static_cast<std::int16_t>(CurrentTestKind());
    info.Area = 10;
    info.Width = 10;
    info.Thickness = 2;
    info.Diameter = 3;
    info.GaugeLength = 50;
    std::vector<CurvePoint> points;
    for (int i = 0; i <= 200; ++i) {
        const double load = i <= 100 ? 10.0 * i : 1000.0 + (i - 100);
        points.push_back({load, 0.05 * i, 0, 0, 0.1 * i});
    }
    for (int i = 0; i < 20; ++i) points.push_back({900.0 - 40.0 * i, 10.0 + 0.05 * i, 0, 0, 20.0 + 0.1 * i});
    FillSegmentIndex(info, static_cast<std::int32_t>(points.size()));
    if (!WriteDataFile(path, info, ResultRecord{}, points)) qirel::fuzz::Fault("cannot write the sample");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qirel;
    // The calibration password: a plain one would be converted to its stored
    // form (600,000 key-derivation rounds) on every input, so it is left empty.
    std::vector<std::uint8_t> bytes(data, data + size);
    constexpr std::size_t kPassword = 7174, kPasswordBytes = 50;
    for (std::size_t i = kPassword; i < kPassword + kPasswordBytes && i < bytes.size(); ++i) bytes[i] = 0;
    fuzz::PutFile(kSettingsFileName, bytes.data(), bytes.size());

    const auto folder = fuzz::Scratch();
    static const SettingsRecord defaults = [&] {
        SetSettingsDefaults(folder);
        return tSettings();
    }();
    auto start = [&] {
        tSettings() = defaults;
        LoadSettings(folder);
        ClampSettingsCodes(tSettings());
        SetLanguageUnitNames();
    };
    start();
    // Written (as SaveSettings writes the record) and read back.
    const Bytes first = EncodeSettings(tSettings());
    fuzz::PutFile(kSettingsFileName, first.data(), first.size());
    start();
    if (EncodeSettings(tSettings()) != first) fuzz::Fault("settings written and read back differ");

    (void)CompanyPanelText();
    const GraphSetup& g = CurrentGraph();
    for (int d = 0; d < 6; ++d) (void)GraphDecimalsFormat(g, d);
    for (auto code : {tSettings().Units.Load, tSettings().Units.Length, tSettings().Units.Time, tSettings().Units.Area,
                      tSettings().Units.Temp})
        (void)UnitNameAt(aLoadUnitName(), code);

    SetInfoDefaults();
    tResult() = ResultRecord{};
    LoadedSamples().Clear();
    const std::string sample = (folder / "sample.dat").string();
    WriteSample(sample);
    LotResults lot;
    fuzz::OpenSample(lot, sample);
    fuzz::OpenSample(lot, sample);
    fuzz::CheckGridValues(lot);
    LoadedSamples().Clear();
    return 0;
}
