// Synthetic curves for the analysis tests, and a fixture for the loaded
// samples and settings they change.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/result_record.h"
#include "core/settings_record.h"
#include "core/units.h"

namespace qirel::testing {

// Displacement i at point i, the loads as given; strength = load / area and
// elongation = displacement / gauge length in %, when those are not 0.
inline std::vector<CurvePoint> CurveFromLoads(const std::vector<double>& loads, double area = 0,
                                              double gauge = 0) {
    std::vector<CurvePoint> pts;
    pts.reserve(loads.size());
    for (std::size_t i = 0; i < loads.size(); ++i) {
        CurvePoint p;
        p.Load = loads[i];
        p.Disp = static_cast<double>(i);
        p.Strength = area != 0 ? p.Load / area : 0;
        p.Elong = gauge != 0 ? p.Disp / gauge * 100 : 0;
        p.Time = 0.1 * static_cast<double>(i);
        pts.push_back(p);
    }
    return pts;
}

// 201 points: load 10·i up to point 100 (slope 10 per unit of displacement),
// then 1000 + (i − 100); displacement i. The maximum is the last point.
inline std::vector<double> LinearThenPlasticLoads() {
    std::vector<double> loads;
    for (int i = 0; i <= 200; ++i) loads.push_back(i <= 100 ? 10.0 * i : 1000.0 + (i - 100));
    return loads;
}

// The linear-then-plastic curve of a 10 mm² specimen with a gauge length of
// 1000 mm as a sample data file with a blank result record: stored in N and
// mm, or (kgfCm) the same specimen in kgf and cm; 0.5 s per point.
inline void WriteLinearThenPlasticFile(const std::string& path, bool kgfCm = false) {
    DataInfoRecord info;
    info.Signature.assign("VYX Config File V2.50");
    info.LoadUnit = kgfCm ? ForceUnit::kgf : ForceUnit::N;
    info.LengthUnit = kgfCm ? LengthUnit::cm : LengthUnit::mm;
    info.StressUnit = StressUnit::MPa;
    info.AreaUnit = kgfCm ? AreaUnit::cm2 : AreaUnit::mm2;
    info.Area = kgfCm ? 0.1 : 10;
    info.GaugeLength = kgfCm ? 100 : 1000;
    std::vector<CurvePoint> points;
    const std::vector<double> loads = LinearThenPlasticLoads();
    for (std::size_t i = 0; i < loads.size(); ++i) {
        const double d = static_cast<double>(i);
        points.push_back({kgfCm ? loads[i] / 9.80665 : loads[i], kgfCm ? d / 10 : d, 0, 0, 0.5 * d});
    }
    EXPECT_TRUE(WriteDataFile(path, info, ResultRecord{}, points)) << path;
}

// Restores the loaded samples and the settings after each test.
class LoadedSamplesTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSettings_ = tSettings();
        LoadedSamples().Clear();
    }
    void TearDown() override {
        LoadedSamples().Clear();
        tSettings() = savedSettings_;
    }

    // Adds a loaded sample holding `shown` as its display points.
    int AddSample(const std::vector<CurvePoint>& shown, const DataInfoRecord& info = {},
                  const ResultRecord& result = {}) {
        const int slot = LoadedSamples().Add("sample.dat");
        aSampleInfo(slot) = info;
        aSampleResult(slot) = result;
        aSampleCurve(slot).Shown.assign(shown.begin(), shown.end());
        aSampleCurve(slot).Stored.assign(shown.begin(), shown.end());
        aSampleCurve(slot).Count = static_cast<std::int32_t>(shown.size());
        return slot;
    }

    // The linear-then-plastic curve of a 10 mm² specimen with a gauge length
    // of 1000 (strength and elongation computed), its maximum at the last
    // point and its break before it; no yield detected yet.
    int AddLinearThenPlasticSample() {
        DataInfoRecord info;
        info.Area = 10;
        info.GaugeLength = 1000;
        ResultRecord result;
        result.MaxIndex = 200;
        result.BreakIndex = 199;
        result.Load[kResultMax] = 1100;
        return AddSample(CurveFromLoads(LinearThenPlasticLoads(), 10, 1000), info, result);
    }

private:
    SettingsRecord savedSettings_;
};

}  // namespace qirel::testing
