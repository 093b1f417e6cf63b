// Analysis of one long loaded sample, the statistics over many samples, and
// the recomputation of a lot of long samples with its result grid beside the
// analyses alone.
//   build/bench/bench_analysis
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/lot_results.h"
#include "analysis/recalc.h"
#include "analysis/result_grid.h"
#include "analysis/sample_analysis.h"
#include "analysis/yield.h"
#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "side_by_side.h"

namespace qirel {
namespace {

// A tension curve of n points over 10 mm: elastic up to a fifth, hardening
// up to four fifths, then falling towards the break; a little noise on the
// load as a load cell gives it.
std::vector<CurvePoint> TensionCurve(std::int32_t n, double area, double gauge) {
    std::vector<CurvePoint> pts(static_cast<std::size_t>(n));
    std::uint32_t seed = 12345;
    for (std::int32_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        double load;
        if (t < 0.2) load = 5000 * t / 0.2;
        else if (t < 0.8) load = 5000 + 1000 * std::sin((t - 0.2) / 0.6 * 1.5707963267948966);
        else load = 6000 - 3000 * ((t - 0.8) / 0.2) * ((t - 0.8) / 0.2);
        seed = seed * 1664525u + 1013904223u;
        load += (static_cast<double>(seed >> 8) / 16777216.0 - 0.5);
        CurvePoint& p = pts[static_cast<std::size_t>(i)];
        p.Load = load;
        p.Disp = 10.0 * t;
        p.Strength = load / area;
        p.Elong = p.Disp / gauge * 100;
        p.Time = 0.01 * i;
    }
    return pts;
}

int LoadSample(const std::vector<CurvePoint>& points, double area, double gauge) {
    const int slot = LoadedSamples().Add("bench.dat");
    DataInfoRecord& info = aSampleInfo(slot);
    info.Area = area;
    info.GaugeLength = gauge;
    info.GaugeAfter = gauge * 1.2;
    ResultRecord& result = aSampleResult(slot);
    std::int32_t maxIndex = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (points[i].Load > points[maxIndex].Load) maxIndex = static_cast<std::int32_t>(i);
    }
    result.MaxIndex = maxIndex;
    result.BreakIndex = static_cast<std::int32_t>(points.size()) - 2;
    result.LastIndex = static_cast<std::int32_t>(points.size()) - 1;
    aSampleCurve(slot).Shown.assign(points.begin(), points.end());
    aSampleCurve(slot).Count = static_cast<std::int32_t>(points.size());
    return slot;
}

void BM_AnalyzeMillionPointSample(benchmark::State& state) {
    LoadedSamples().Clear();
    tSettings().TestKind = 0;
    tSettings().TailCut = 1;
    tSettings().Section.From = 2;
    tSettings().Section.To = 8;
    const int slot = LoadSample(TensionCurve(static_cast<std::int32_t>(state.range(0)), 20, 50), 20, 50);
    for (auto _ : state) {
        aSampleResult(slot).YieldMode = 0;
        DetectYield(slot, aSampleResult(slot), aSampleInfo(slot), tSettings().Yield.LowerRatio,
                    tSettings().Yield.UpperRatio, tSettings().Yield.MaxRatio,
                    tSettings().Yield.Offset * aSampleInfo(slot).GaugeLength);
        AnalyzeSample(slot);
        benchmark::DoNotOptimize(aSampleResult(slot));
    }
    state.counters["yield"] = aSampleResult(slot).YieldIndex;
    state.SetItemsProcessed(state.iterations() * state.range(0));
    LoadedSamples().Clear();
}
BENCHMARK(BM_AnalyzeMillionPointSample)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The yardstick of the analysis: one plain pass over the same points (every
// field of every point read once and summed).
void BM_PlainSweep(benchmark::State& state) {
    const std::vector<CurvePoint> points = TensionCurve(static_cast<std::int32_t>(state.range(0)), 20, 50);
    for (auto _ : state) {
        double sum = 0;
        for (const CurvePoint& p : points) sum += p.Load + p.Disp + p.Strength + p.Elong + p.Time;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainSweep)->Arg(1000000)->Repetitions(5)->Unit(benchmark::kMillisecond);

// The analysis of the 1,000,000-point sample (the yield search, then the
// results) beside one plain pass over the same points of the same sample,
// both timed in every iteration: `ratio` and `cpu_ratio`, at most 3.
void BM_AnalysisBesideSweep(benchmark::State& state) {
    LoadedSamples().Clear();
    tSettings().TestKind = 0;
    tSettings().TailCut = 1;
    tSettings().Section.From = 2;
    tSettings().Section.To = 8;
    const int slot = LoadSample(TensionCurve(static_cast<std::int32_t>(state.range(0)), 20, 50), 20, 50);
    const PointArray& points = aSampleCurve(slot).Shown;
    bench::SideBySide timed;
    for (auto _ : state) {
        timed.Time(true, [&] {
            double sum = 0;
            for (const CurvePoint& p : points) sum += p.Load + p.Disp + p.Strength + p.Elong + p.Time;
            benchmark::DoNotOptimize(sum);
        });
        timed.Time(false, [&] {
            aSampleResult(slot).YieldMode = 0;
            DetectYield(slot, aSampleResult(slot), aSampleInfo(slot), tSettings().Yield.LowerRatio,
                        tSettings().Yield.UpperRatio, tSettings().Yield.MaxRatio,
                        tSettings().Yield.Offset * aSampleInfo(slot).GaugeLength);
            AnalyzeSample(slot);
            benchmark::DoNotOptimize(aSampleResult(slot));
        });
    }
    timed.Report(state, "analysis", "sweep");
    LoadedSamples().Clear();
}
BENCHMARK(BM_AnalysisBesideSweep)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Samples of a few points each: the statistics read only the records.
void LoadManySamples(int count) {
    LoadedSamples().Clear();
    const std::vector<CurvePoint> points = TensionCurve(10, 20, 50);
    for (int s = 0; s < count; ++s) {
        const int slot = LoadSample(points, 20 + 0.01 * s, 50);
        ItemValues values;
        for (int item = 0; item < kStatisticItems; ++item) values[item] = 100.0 + (s * 37 + item * 11) % 97;
        SetStatisticValues(aSampleInfo(slot), aSampleResult(slot), values);
        aSampleResult(slot).CheckOn[0] = -1;
        aSampleResult(slot).CheckIndex[0] = 3;
    }
}

// The statistics over all samples, once (the state every caller ends with).
void BM_LotStatistics(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    tSettings().ResultRows.KsAverage = static_cast<std::int16_t>(state.range(1));
    LoadManySamples(count);
    const int last = count - 1;
    LotStatistics stats;
    for (auto _ : state) {
        ComputeLotStatistics(stats, last, aSampleInfo(last), aSampleResult(last));
        benchmark::DoNotOptimize(stats.tResultStd);
    }
    LoadedSamples().Clear();
}
BENCHMARK(BM_LotStatistics)->Args({500, 0})->Args({500, 1})->Unit(benchmark::kMillisecond);

// Every slot folded in ascending order, as the recalculation does.
void BM_LotStatisticsFold(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    tSettings().ResultRows.KsAverage = static_cast<std::int16_t>(state.range(1));
    LoadManySamples(count);
    LotStatistics stats;
    for (auto _ : state) {
        for (int s = 0; s < count; ++s) ComputeLotStatistics(stats, s, aSampleInfo(s), aSampleResult(s));
        benchmark::DoNotOptimize(stats.tResultStd);
    }
    LoadedSamples().Clear();
}
BENCHMARK(BM_LotStatisticsFold)->Args({500, 0})->Args({500, 1})->Unit(benchmark::kMillisecond);

// A lot of `count` samples of `points` points each, every item of the grid shown.
void LoadLot(LotResults& lot, int count, std::int32_t points) {
    LoadedSamples().Clear();
    tSettings().TestKind = 0;
    tSettings().TailCut = 1;
    tSettings().Section.From = 2;
    tSettings().Section.To = 8;
    tSettings().ResultRows = {1, 0, 1, 1};
    for (int item = 0; item < kShownItemPlaces; ++item) tSettings().Spec[0].Show[static_cast<std::size_t>(item)] = 1;
    for (int s = 0; s < count; ++s) {
        const double area = 20 + 0.01 * s;
        const int slot = LoadSample(TensionCurve(points, area, 50), area, 50);
        aSampleFile(slot) = "lot_" + std::to_string(s) + ".dat";
        DetectYield(slot, aSampleResult(slot), aSampleInfo(slot), tSettings().Yield.LowerRatio, tSettings().Yield.UpperRatio,
                    tSettings().Yield.MaxRatio, tSettings().Yield.Offset * 50);
    }
    BuildResultGrid(lot);
}

// The yardstick of the recomputation: the analyses of the lot alone.
void BM_AnalyzeLot(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    LotResults lot;
    LoadLot(lot, count, static_cast<std::int32_t>(state.range(1)));
    for (auto _ : state) {
        for (int slot = 0; slot < count; ++slot) AnalyzeSample(slot);
        benchmark::DoNotOptimize(aSampleResult(count - 1));
    }
    LoadedSamples().Clear();
}
BENCHMARK(BM_AnalyzeLot)->Args({50, 100000})->Repetitions(5)->Unit(benchmark::kMillisecond);

// The analyses, the statistics over the lot and every row of the grid.
void BM_RecalcAllResults(benchmark::State& state) {
    LotResults lot;
    LoadLot(lot, static_cast<int>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
    for (auto _ : state) {
        RecalcAllResults(lot);
        benchmark::DoNotOptimize(lot.grid.Text(4, 1));
    }
    LoadedSamples().Clear();
}
BENCHMARK(BM_RecalcAllResults)->Args({50, 100000})->Repetitions(5)->Unit(benchmark::kMillisecond);

// Many short samples: the statistics and the grid rows carry the weight.
BENCHMARK(BM_RecalcAllResults)->Args({500, 100})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qirel
