// Writing a 1,000,000-point sample data file and reading it into a slot
// (stored and shown points, strength and elongation computed, the yield
// detected), against reading the same bytes with a single read call. The file
// is stored in N and shown in kgf (argument 1), so that every point is
// converted, or in its own N (argument 3); either way each point is held once
// (bytes_per_point: what the slot holds, at most 45).
//   build/bench/bench_datafile
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "analysis/sample_reading.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "side_by_side.h"

using namespace qirel;

namespace {

constexpr std::int32_t kPoints = 1'000'000;

struct BenchFile {
    std::filesystem::path dir;
    std::string path;
    DataInfoRecord info;
    std::vector<CurvePoint> points;

    BenchFile() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qirel-bench-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        path = (dir / "bench.dat").string();
        tSettings() = SettingsRecord{};
        tSettings().Units = {1, 0, 5, 0, 0, 1};  // kgf, mm, kgf/mm2, s, mm2
        info.Signature.assign("VYX Config File V2.50");
        info.LoadUnit = 3;  // stored in N: every point is converted
        info.LengthUnit = 0;
        info.AreaUnit = 0;
        info.Width = 10;
        info.Thickness = 2;
        info.Area = 20;
        info.GaugeLength = 50;
        points.reserve(kPoints);
        for (std::int32_t i = 0; i < kPoints; ++i) {
            const double t = 0.01 * i;
            points.push_back({1000 * std::sin(i * 1e-5) + 0.1 * (i % 7), 0.001 * i, 0, 0, t});
        }
        FillSegmentIndex(info, kPoints);
        if (!WriteDataFile(path, info, ResultRecord{}, points)) std::abort();
    }
    ~BenchFile() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

BenchFile& File() {
    static BenchFile f;
    return f;
}

void BM_WriteDataFile(benchmark::State& state) {
    BenchFile& f = File();
    const std::string out = (f.dir / "written.dat").string();
    for (auto _ : state) {
        if (!WriteDataFile(out, f.info, ResultRecord{}, f.points)) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(6000 + 40LL * kPoints));
}

// One read call of the whole file into a buffer that is already there.
void BM_ReadBytesOneCall(benchmark::State& state) {
    BenchFile& f = File();
    const std::size_t size = std::filesystem::file_size(f.path);
    std::vector<std::uint8_t> buf(size);
    for (auto _ : state) {
        const int fd = ::open(f.path.c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t n = ::read(fd, buf.data(), size);
        ::close(fd);
        if (n != static_cast<ssize_t>(size)) state.SkipWithError("short read");
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

// The same, into a buffer allocated for each read.
void BM_ReadBytesOneCallFreshBuffer(benchmark::State& state) {
    BenchFile& f = File();
    const std::size_t size = std::filesystem::file_size(f.path);
    for (auto _ : state) {
        std::vector<std::uint8_t> buf(size);
        const int fd = ::open(f.path.c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t n = ::read(fd, buf.data(), size);
        ::close(fd);
        if (n != static_cast<ssize_t>(size)) state.SkipWithError("short read");
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

// The bytes a loaded sample holds per point (its record and its arrays).
double SlotBytesPerPoint(int slot) {
    const LoadedSample& s = LoadedSamples()[slot];
    const SampleCurve& c = s.Curve;
    const double bytes = static_cast<double>(sizeof(LoadedSample) + s.File.capacity() + c.PointBytes());
    return bytes / c.Count;
}

// The display units of the bench: kgf (the file's points are in N), or the
// file's own N.
void ShowIn(std::int16_t loadUnit) { tSettings().Units.Load = loadUnit; }

// Re-reading a slot (the file read again into the slot it already fills).
void BM_ReadIntoSlot(benchmark::State& state) {
    BenchFile& f = File();
    ShowIn(static_cast<std::int16_t>(state.range(0)));
    LoadedSamples().Clear();
    const int slot = LoadedSamples().Add(f.path);
    LoadCurveFile(f.path, slot);  // the slot's memory is in place before timing
    for (auto _ : state) {
        if (!LoadCurveFile(f.path, slot)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(aSampleCurve(slot).Shown.data());
    }
    if (aSampleCurve(slot).Count != kPoints) state.SkipWithError("wrong count");
    state.counters["bytes_per_point"] = SlotBytesPerPoint(slot);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(6000 + 40LL * kPoints));
}

// Opening the file into a new slot (fresh memory for its points).
void BM_ReadIntoNewSlot(benchmark::State& state) {
    BenchFile& f = File();
    ShowIn(static_cast<std::int16_t>(state.range(0)));
    for (auto _ : state) {
        LoadedSamples().Clear();
        const int slot = LoadedSamples().Add(f.path);
        if (!LoadCurveFile(f.path, slot)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(aSampleCurve(slot).Shown.data());
    }
    state.counters["bytes_per_point"] = SlotBytesPerPoint(0);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(6000 + 40LL * kPoints));
    LoadedSamples().Clear();
}

// Re-reading a slot beside one read call of the file's bytes into a buffer
// already there, both in every iteration: `ratio` is the reading's time over
// the read call's; `bytes_per_point` what the slot holds.
void BM_ReadBesideOneReadCall(benchmark::State& state) {
    BenchFile& f = File();
    ShowIn(static_cast<std::int16_t>(state.range(0)));
    LoadedSamples().Clear();
    const int slot = LoadedSamples().Add(f.path);
    LoadCurveFile(f.path, slot);
    const std::size_t size = std::filesystem::file_size(f.path);
    std::vector<std::uint8_t> buf(size);
    bench::SideBySide times;
    for (auto _ : state) {
        times.Time(true, [&] {
            const int fd = ::open(f.path.c_str(), O_RDONLY | O_CLOEXEC);
            const ssize_t n = ::read(fd, buf.data(), size);
            ::close(fd);
            if (n != static_cast<ssize_t>(size)) state.SkipWithError("short read");
            benchmark::DoNotOptimize(buf.data());
        });
        times.Time(false, [&] {
            if (!LoadCurveFile(f.path, slot)) state.SkipWithError("read failed");
        });
    }
    times.Report(state, "read_slot", "read_call");
    state.counters["bytes_per_point"] = SlotBytesPerPoint(slot);
    LoadedSamples().Clear();
}

}  // namespace

BENCHMARK(BM_WriteDataFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBytesOneCall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBytesOneCallFreshBuffer)->Unit(benchmark::kMillisecond);
// Argument: the display load unit, 1 kgf (converted) or 3 N (the file's own).
BENCHMARK(BM_ReadIntoSlot)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIntoNewSlot)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBesideOneReadCall)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
