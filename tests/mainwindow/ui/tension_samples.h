// Tension samples of a lot written as data files, for the window tests and
// the pictures of the graph.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <random>
#include <vector>

#include "core/data_file.h"
#include "core/result_record.h"

namespace qirel {

// One tension specimen of a lot, in kgf and mm: elastic to the yield, a
// short plateau, hardening to the maximum, necking to the break. `edit`
// changes the header before it is written, `results` the result record
// (its check points, say).
inline void WriteTensionSample(const std::filesystem::path& path, int n, double scale, unsigned seed,
                               const std::function<void(DataInfoRecord&)>& edit = {},
                               const std::function<void(ResultRecord&)>& results = {}) {
    DataInfoRecord info;
    info.Signature.assign("VYX Config File V2.50");
    info.TestKind = 0;
    info.LoadUnit = 1;    // kgf
    info.LengthUnit = 0;  // mm
    info.StressUnit = 5;  // kgf/mm²
    info.AreaUnit = 0;    // mm²
    info.Shape = 0;
    info.Width = 10;
    info.Thickness = 2;
    info.Area = 20;
    info.GaugeLength = 50;
    info.Value[0].assign("2019-07-04 10:11:12");
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0, 0.6);
    const double yield = 480 * scale, top = 610 * scale, breakAt = 13.5 * scale;
    std::vector<CurvePoint> pts;
    for (int i = 0; i < n; ++i) {
        const double d = breakAt * i / (n - 1);
        double load;
        if (d < 0.55) load = yield * d / 0.55;
        else if (d < 1.6) load = yield + 6 * std::sin((d - 0.55) * 9);
        else if (d < 0.62 * breakAt) load = yield + (top - yield) * std::sin((d - 1.6) / (0.62 * breakAt - 1.6) * 1.5707963);
        else load = top - (top - 0.78 * yield) * std::pow((d - 0.62 * breakAt) / (0.38 * breakAt), 2.2);
        pts.push_back({load + noise(rng), d, 0, 0, d / 10 * 60});
    }
    pts.push_back({8, breakAt + 0.05, 0, 0, (breakAt + 0.05) / 10 * 60});  // the break
    FillSegmentIndex(info, static_cast<std::int32_t>(pts.size()));
    if (edit) edit(info);
    ResultRecord result{};
    if (results) results(result);
    ASSERT_TRUE(WriteDataFile(path.string(), info, result, pts));
}

}  // namespace qirel
