// The ASCII conversion of a 1,000,000-point sample and its text export,
// against writing the same number of bytes at once: with one buffered write
// (stdio, no flush to disk), and through the same temporary file, flush to
// disk and rename that the export uses. Every file written is a new one, so
// that no write waits for an earlier file of the same name to reach the
// disk; BM_ExportBesideDurableWrite gives the export's time over that of the
// durable write of its bytes, measured side by side (at most 1.5).
//   build/bench/bench_textexport
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/fileio.h"
#include "core/loaded_samples.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "tools/text_conversion.h"
#include "tools/text_export.h"
#include "side_by_side.h"

using namespace qirel;

namespace {

constexpr std::int32_t kPoints = 1'000'000;

struct BenchSample {
    std::filesystem::path dir;
    LoadedSample sample;
    std::vector<CurvePoint> rows;
    std::string csvBytes;

    BenchSample() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qirel-bench-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        SetSettingsDefaults(dir);
        SetLanguageUnitNames();
        tSettings().Units = {1, 0, 5, 0, 0, 1};  // kgf, mm, kgf/mm², sec
        // A tensile curve recorded every 10 ms, all six columns.
        sample.Curve.Shown.resize(kPoints);
        for (std::int32_t i = 0; i < kPoints; ++i) {
            const double x = 0.0001 * i;
            const double load = 950 * x / (1 + 0.02 * x * x) + 0.37 * std::sin(i * 0.1);
            sample.Curve.Shown[static_cast<std::size_t>(i)] = {load, x, load / 20, 2 * x, 0.01 * i};
        }
        sample.Curve.Count = kPoints;
        tSettings().TailCut = 0;
        rows = ConvertSamplePoints(sample, 0, tSettings().TextExport, nullptr);
        csvBytes = EncodeTextExport(CurrentTextExportLayout(0), 1, rows);
    }
    ~BenchSample() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

BenchSample& Sample() {
    static BenchSample s;
    return s;
}

// A name not used before in the bench's folder.
std::string FreshName(const char* stem, const char* extension) {
    static int counter = 0;
    return (Sample().dir / (stem + std::to_string(++counter) + extension)).string();
}

// Removes a file written in an iteration, outside the timing.
void RemoveUntimed(benchmark::State& state, const std::string& path) {
    state.PauseTiming();
    std::error_code ec;
    std::filesystem::remove(path, ec);
    state.ResumeTiming();
}

void BM_ConvertSample(benchmark::State& state) {
    BenchSample& s = Sample();
    TextExportOptions o = tSettings().TextExport;
    o.Sampling = static_cast<std::int16_t>(state.range(0));  // 0 by time (every point), 1 by step 1
    o.Interval = 0;
    o.Step = 1;
    for (auto _ : state) {
        auto rows = ConvertSamplePoints(s.sample, 0, o, nullptr);
        if (rows.size() != static_cast<std::size_t>(kPoints)) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_ExportFile(benchmark::State& state) {
    BenchSample& s = Sample();
    const int fileKind = static_cast<int>(state.range(0));
    const TextExportLayout layout = CurrentTextExportLayout(0);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const std::string out = FreshName("out", fileKind == 0 ? ".txt" : ".csv");
        if (!WriteTextExportFile(out, layout, fileKind, s.rows, nullptr)) state.SkipWithError("write failed");
        state.PauseTiming();
        bytes = static_cast<std::int64_t>(std::filesystem::file_size(out));
        state.ResumeTiming();
        RemoveUntimed(state, out);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// The bytes of the ".csv" export with one buffered write.
void BM_SameBytesOneBufferedWrite(benchmark::State& state) {
    BenchSample& s = Sample();
    for (auto _ : state) {
        const std::string out = FreshName("plain", ".csv");
        FILE* f = std::fopen(out.c_str(), "wb");
        const bool ok = f && std::fwrite(s.csvBytes.data(), 1, s.csvBytes.size(), f) == s.csvBytes.size();
        if (!f || std::fclose(f) != 0 || !ok) state.SkipWithError("write failed");
        RemoveUntimed(state, out);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(s.csvBytes.size()));
}

// The same bytes put in place as the export puts its file.
void BM_SameBytesReplacedWhole(benchmark::State& state) {
    BenchSample& s = Sample();
    for (auto _ : state) {
        const std::string out = FreshName("whole", ".csv");
        if (!WriteFileAtomic(out, std::string_view(s.csvBytes))) state.SkipWithError("write failed");
        RemoveUntimed(state, out);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(s.csvBytes.size()));
}

// The ".csv" export and the durable write of its bytes (temporary file,
// flush to disk, rename), each to a new file, one after the other in every
// iteration (which goes first alternates).
void BM_ExportBesideDurableWrite(benchmark::State& state) {
    BenchSample& s = Sample();
    const TextExportLayout layout = CurrentTextExportLayout(0);
    // Once each first: the first files a process writes are slower to make.
    for (const char* stem : {"warm-durable", "warm-export"}) {
        const std::string path = FreshName(stem, ".csv");
        const bool ok = stem[5] == 'd' ? WriteFileAtomic(path, std::string_view(s.csvBytes))
                                       : WriteTextExportFile(path, layout, 1, s.rows, nullptr);
        if (!ok) state.SkipWithError("write failed");
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    bench::SideBySide times;
    bool exportFirst = false;
    for (auto _ : state) {
        const std::string ref = FreshName("durable", ".csv"), out = FreshName("export", ".csv");
        const auto durable = [&] {
            if (!WriteFileAtomic(ref, std::string_view(s.csvBytes))) state.SkipWithError("write failed");
        };
        const auto exported = [&] {
            if (!WriteTextExportFile(out, layout, 1, s.rows, nullptr)) state.SkipWithError("export failed");
        };
        if (exportFirst) times.Time(false, exported);
        times.Time(true, durable);
        if (!exportFirst) times.Time(false, exported);
        exportFirst = !exportFirst;
        RemoveUntimed(state, ref);
        RemoveUntimed(state, out);
    }
    times.Report(state, "export", "durable_write");
}

// The export's text alone, in memory.
void BM_EncodeCsv(benchmark::State& state) {
    BenchSample& s = Sample();
    const TextExportLayout layout = CurrentTextExportLayout(0);
    for (auto _ : state) {
        std::string bytes = EncodeTextExport(layout, 1, s.rows);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(s.csvBytes.size()));
}

}  // namespace

BENCHMARK(BM_ConvertSample)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// Argument: the file kind, 0 ".txt", 1 ".csv".
BENCHMARK(BM_ExportFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameBytesOneBufferedWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameBytesReplacedWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportBesideDurableWrite)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_EncodeCsv)->Unit(benchmark::kMillisecond);
