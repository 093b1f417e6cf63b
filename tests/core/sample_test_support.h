// Shared set-up of the sample data file tests: clean globals, small curves
// and file helpers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/calibration_records.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/loaded_samples.h"
#include "core/recording.h"
#include "core/result_record.h"
#include "core/settings_record.h"
#include "support/temp_dir.h"

namespace qirel::sampletest {

// Every global the data file code reads, back to a known state.
inline void ResetGlobals() {
    tSettings() = SettingsRecord{};
    tMachineSetup() = MachineSetupRecord{};
    tDataInfo() = DataInfoRecord{};
    tResult() = ResultRecord{};
    aInfoChanged().fill(false);
    LoadedSamples().Clear();
    sDataFile().clear();
}

// Reads a file into a slot as the loaded samples' readers do: records and
// points (the yield is the analysis' part, tested there).
inline bool ReadIntoSlot(const std::string& path, int slot) {
    return ReadSample(path, LoadedSamples()[slot], CurrentReadConditions(slot));
}

class SampleTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobals(); }
    void TearDown() override { ResetGlobals(); }
    std::string file(const std::string& name) const { return (dir.path() / name).string(); }
    TempDir dir;
    // The recording of the test.
    Recording rec;
};

// A header in display units kgf / mm / kgf/mm2 (the settings' defaults use
// area code 1, so tests set the display units they need explicitly).
inline DataInfoRecord InfoKgfMm() {
    DataInfoRecord info;
    info.Signature.assign("VYX Config File V2.50");
    info.TestKind = 0;
    info.Value[0].assign("2019-07-04 10:11:12");
    info.LoadUnit = 1;
    info.LengthUnit = 0;
    info.StressUnit = 5;
    info.TimeUnit = 0;
    info.AreaUnit = 0;
    info.Width = 10;
    info.Thickness = 2;
    info.Area = 20;
    info.GaugeLength = 50;
    return info;
}

// Display units kgf, mm, kgf/mm2, s, mm2.
inline void DisplayKgfMm() {
    tSettings().Units.Load = 1;
    tSettings().Units.Length = 0;
    tSettings().Units.Stress = 5;
    tSettings().Units.Time = 0;
    tSettings().Units.Area = 0;
}

// Points with loads `loads`, displacement 0.1 * i and time 0.5 * i.
inline std::vector<CurvePoint> Curve(const std::vector<double>& loads) {
    std::vector<CurvePoint> pts;
    for (std::size_t i = 0; i < loads.size(); ++i) pts.push_back({loads[i], 0.1 * i, 0, 0, 0.5 * i});
    return pts;
}

// Files the tests compare with, in the source tree.
inline const std::filesystem::path kFixtures = std::filesystem::path(QIREL_SOURCE_DIR) / "tests/core/data";

inline std::string ReadText(const std::filesystem::path& p) {
    auto b = ReadWholeFile(p);
    return b ? std::string(b->begin(), b->end()) : std::string("<missing>");
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& s) {
    ASSERT_TRUE(WriteFileAtomic(p, std::string_view(s)));
}

inline std::uintmax_t FileSize(const std::string& p) {
    std::error_code ec;
    auto n = std::filesystem::file_size(p, ec);
    return ec ? 0 : n;
}

}  // namespace qirel::sampletest
