// The ASCII conversion of a 1,000,000-point sample and its text export,
// against writing the same number of bytes at once: with one buffered write
// (stdio, no flush to disk), and through the same temporary file, flush to
// disk and rename that the export uses.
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
    const std::string out = (s.dir / (fileKind == 0 ? "out.txt" : "out.csv")).string();
    const TextExportLayout layout = CurrentTextExportLayout(0);
    for (auto _ : state) {
        if (!WriteTextExportFile(out, layout, fileKind, s.rows, nullptr)) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(out)));
}

// The bytes of the ".csv" export with one buffered write.
void BM_SameBytesOneBufferedWrite(benchmark::State& state) {
    BenchSample& s = Sample();
    const std::string out = (s.dir / "plain.csv").string();
    for (auto _ : state) {
        FILE* f = std::fopen(out.c_str(), "wb");
        const bool ok = f && std::fwrite(s.csvBytes.data(), 1, s.csvBytes.size(), f) == s.csvBytes.size();
        if (!f || std::fclose(f) != 0 || !ok) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(s.csvBytes.size()));
}

// The same bytes put in place as the export puts its file.
void BM_SameBytesReplacedWhole(benchmark::State& state) {
    BenchSample& s = Sample();
    const std::string out = (s.dir / "whole.csv").string();
    for (auto _ : state) {
        if (!WriteFileAtomic(out, std::string_view(s.csvBytes))) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(s.csvBytes.size()));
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
BENCHMARK(BM_EncodeCsv)->Unit(benchmark::kMillisecond);
