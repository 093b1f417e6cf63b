// Synthetic curves for the analysis tests, and a fixture for the loaded
// samples and settings they change.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/result_record.h"
#include "core/settings.h"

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

// Restores the loaded samples and the settings after each test.
class LoadedSamplesTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSettings_ = tSettings;
        LoadedSamples().Clear();
    }
    void TearDown() override {
        LoadedSamples().Clear();
        tSettings = savedSettings_;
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

private:
    SettingsRecord savedSettings_;
};

}  // namespace qirel::testing
