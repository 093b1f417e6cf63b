// Opening many samples as the window's Open and qirel-inspect open them:
// copies of five 1,513-point tension samples (66 KB data files), 300, 1,000
// and 3,000 of them, each opening timed and its peak of heap memory measured
// in every iteration. The figures are ratios to the 300 of the same
// iteration: opening grows in proportion to the samples when the 3,000 take
// at most 11 times the 300 (linear within 10 %).
//   build/bench/bench_opening
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "analysis/lot_results.h"
#include "analysis/open_sample.h"
#include "analysis/opening_batch.h"
#include "analysis/result_grid.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"

// ---- The heap in use, and its peak since the last reset ----

namespace {

std::atomic<std::size_t> g_inUse{0};
std::atomic<std::size_t> g_peak{0};

void* Allocate(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    const std::size_t now = g_inUse.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    std::size_t peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return p;
}

void Release(void* p) {
    if (!p) return;
    g_inUse.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace qirel {
namespace {

namespace fs = std::filesystem;

constexpr int kMostSamples = 3000;
constexpr int kSizes[] = {300, 1000, 3000};

double Cpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A tension curve of 1,513 points in kgf and mm: elastic, hardening, falling
// to the break, a little noise on the load.
std::vector<CurvePoint> TensionPoints(int sample) {
    constexpr int n = 1513;
    std::vector<CurvePoint> pts(n);
    std::uint32_t seed = 977u + static_cast<std::uint32_t>(sample);
    const double peak = 600 + 40 * sample;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        double load;
        if (t < 0.2) load = peak * 0.8 * t / 0.2;
        else if (t < 0.85) load = peak * 0.8 + peak * 0.2 * std::sin((t - 0.2) / 0.65 * 1.5707963267948966);
        else load = peak - peak * 0.6 * ((t - 0.85) / 0.15) * ((t - 0.85) / 0.15);
        seed = seed * 1664525u + 1013904223u;
        load += static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
        pts[static_cast<std::size_t>(i)] = {load, 12.0 * t * (1 + 0.05 * sample), 0, 0, 0.05 * i};
    }
    return pts;
}

// The five samples and their copies, made once in a folder of their own.
class SampleCopies {
public:
    SampleCopies() {
        folder_ = fs::temp_directory_path() / ("qirel-bench-opening-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        for (int k = 0; k < 5; ++k) {
            DataInfoRecord info;
            info.Signature.assign("VYX Config File V2.50");
            info.TestKind = 0;
            info.LoadUnit = 1;
            info.LengthUnit = 0;
            info.StressUnit = 5;
            info.AreaUnit = 0;
            info.Width = 10;
            info.Thickness = 2;
            info.Area = 20 + 0.1 * k;
            info.GaugeLength = 50;
            const std::vector<CurvePoint> pts = TensionPoints(k);
            FillSegmentIndex(info, static_cast<std::int32_t>(pts.size()));
            WriteDataFile((folder_ / ("s" + std::to_string(k) + ".dat")).string(), info, ResultRecord{}, pts);
        }
        for (int i = 0; i < kMostSamples; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "c%04d_%d.dat", i, i % 5);
            const fs::path copy = folder_ / name;
            std::error_code ec;
            fs::create_hard_link(folder_ / ("s" + std::to_string(i % 5) + ".dat"), copy, ec);
            if (ec) fs::copy_file(folder_ / ("s" + std::to_string(i % 5) + ".dat"), copy, ec);
            paths_.push_back(copy.string());
        }
        SetSettingsDefaults(folder_);
        tSettings().TestKind = 0;
        tSettings().Units.Load = 1;
        tSettings().Units.Length = 0;
        tSettings().Units.Stress = 5;
        tSettings().Units.Area = 0;
        tSettings().ResultRows = {1, 1, 1, 1};
        for (int item = 0; item < kShownItemPlaces; ++item) tSettings().Spec[0].Show[static_cast<std::size_t>(item)] = 1;
    }
    ~SampleCopies() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    const std::vector<std::string>& Paths() const { return paths_; }

private:
    fs::path folder_;
    std::vector<std::string> paths_;
};

struct Measured {
    double cpu = 0;       // seconds of processor time
    double peakBytes = 0;  // the heap's peak above what it held before
};

// Opens the first `count` copies into an empty set at once, as an Open does.
Measured OpenCopies(const std::vector<std::string>& paths, int count) {
    LoadedSamples().Clear();
    Measured m;
    const std::size_t before = g_inUse.load();
    g_peak.store(before);
    const double cpu0 = Cpu();
    {
        LotResults lot;
        BuildResultGrid(lot);
        WindowlessOpening noWindow(lot);
        SampleOpeningBatch batch(lot);
        for (int i = 0; i < count; ++i)
            OpenSampleFile(lot, paths[static_cast<std::size_t>(i)], kFormatBinary, false, noWindow, 0);
        batch.Finish();
        benchmark::DoNotOptimize(lot.grid.Text(4, 1));
        m.cpu = Cpu() - cpu0;
        m.peakBytes = static_cast<double>(g_peak.load() - before);
    }
    if (nSampleCount() != count) std::fprintf(stderr, "opened %d of %d\n", nSampleCount(), count);
    LoadedSamples().Clear();
    return m;
}

void BM_OpenSamplesRatiosTo300(benchmark::State& state) {
    static const SampleCopies copies;
    double cpu[3] = {};
    double peak[3] = {};
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            const Measured m = OpenCopies(copies.Paths(), kSizes[k]);
            cpu[k] += m.cpu;
            peak[k] = std::max(peak[k], m.peakBytes);
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_ms_300"] = cpu[0] / n * 1e3;
    state.counters["cpu_ratio_1000"] = cpu[1] / cpu[0];
    state.counters["cpu_ratio_3000"] = cpu[2] / cpu[0];
    state.counters["peak_MB_300"] = peak[0] / 1e6;
    state.counters["peak_ratio_1000"] = peak[1] / peak[0];
    state.counters["peak_ratio_3000"] = peak[2] / peak[0];
}
BENCHMARK(BM_OpenSamplesRatiosTo300)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qirel
