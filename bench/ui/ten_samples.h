// Ten loaded tension samples for the benchmarks that draw or analyse them.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "graph/stored_curves.h"

namespace qirel {

// Ten tension curves of n points over 10 mm, each a little different, loaded
// as samples (the curve bench_analysis analyses).
inline void LoadTenTensionSamples(std::int32_t n) {
    // The samples of any earlier call are dropped first, so each call leaves just the ten made
    // here.
    LoadedSamples().Clear();
    tSettings().TestKind = 0;
    tSettings().TailCut = 1;
    for (int s = 0; s < 10; ++s) {
        const int slot = LoadedSamples().Add("bench" + std::to_string(s) + ".dat");
        LoadedSample& sample = LoadedSamples()[slot];
        sample.Info.Area = 20;
        sample.Info.GaugeLength = 50;
        sample.Info.GaugeAfter = 60;
        PointArray& pts = sample.Curve.Shown;
        pts.resize(static_cast<std::size_t>(n));
        // Each sample gets its own fixed seed, so the noise differs between samples but repeats
        // from run to run.
        std::uint32_t seed = 12345u + static_cast<std::uint32_t>(s);
        // The plateau height grows by 150 per sample: 5000 for sample 0, 6350 for sample 9.
        const double top = 5000 + 150 * s;
        std::int32_t maxIndex = 0;
        for (std::int32_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / n;
            double load;
            // A straight rise to top over the first fifth, a quarter sine up to top + 1000 at t =
            // 0.8, then a parabolic fall toward top - 2000, which t < 1 never quite reaches.
            if (t < 0.2) load = top * t / 0.2;
            else if (t < 0.8) load = top + 1000 * std::sin((t - 0.2) / 0.6 * 1.5707963267948966);
            else load = top + 1000 - 3000 * ((t - 0.8) / 0.2) * ((t - 0.8) / 0.2);
            // A linear congruential step; its upper 24 bits scaled by 2^24 give noise in [-0.5,
            // 0.5).
            seed = seed * 1664525u + 1013904223u;
            load += (static_cast<double>(seed >> 8) / 16777216.0 - 0.5);
            CurvePoint& p = pts[static_cast<std::size_t>(i)];
            p.Load = load;
            // The last displacement nears 10 mm for sample 0 and 7.3 mm for sample 9.
            p.Disp = (10.0 - 0.3 * s) * t;
            // Strength divides by the area of 20, and elongation is a percentage of the gauge of
            // 50: 10 mm gives 20.
            p.Strength = load / 20;
            p.Elong = p.Disp / 50 * 100;
            p.Time = 0.01 * i;
            // The strict comparison keeps the first point of the highest load.
            if (load > pts[static_cast<std::size_t>(maxIndex)].Load) maxIndex = i;
            for (int q = 0; q < 5; ++q) {
                const auto k = static_cast<std::size_t>(q);
                // At the first point both bounds take its values, so the Min and Max arrays need
                // no prior reset.
                if (i == 0 || p.value(q) > sample.Curve.Max[k]) sample.Curve.Max[k] = p.value(q);
                if (i == 0 || p.value(q) < sample.Curve.Min[k]) sample.Curve.Min[k] = p.value(q);
            }
        }
        sample.Curve.Count = n;
        sample.Result.MaxIndex = maxIndex;
        // For n = 1000 these are 998 and 999.
        sample.Result.BreakIndex = n - 2;
        sample.Result.LastIndex = n - 1;
    }
    // Scaling runs once, after all ten samples are in.
    AutoScaleLoaded();
}

}  // namespace qirel
