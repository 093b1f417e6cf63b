// The report of ten samples of 100,000 points each: both pages written as one
// PDF document, beside the same ten curves drawn on a 1920 × 1080 screen
// graph (its yardstick: the report is to take at most one and a half times
// as long, though it draws every curve twice, on page 1 and on page 2).
// BM_ReportBesideScreen times both in every iteration and gives their
// `ratio` (wall clock) and `cpu_ratio`; run it a few times and take the min
// and the median:
//   build/bench/bench_report --benchmark_filter=Beside --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <filesystem>

#include "analysis/lot_results.h"
#include "analysis/result_grid.h"
#include "core/settings_record.h"
#include "graph/grid.h"
#include "graph/stored_curves.h"
#include "graph/ui/graph_canvas.h"
#include "graph/ui/screen_graph.h"
#include "report/report.h"
#include "report/ui/report_pages.h"
#include "../side_by_side.h"
#include "bench_support.h"
#include "graph_panel.h"
#include "ten_samples.h"

using namespace qirel;

namespace {

constexpr std::int32_t kPoints = 100'000;

// The screen graph with the ten samples loaded, their result rows and the
// division graphs on.
struct ReportPanel {
    ReportPanel() {
        LoadTenTensionSamples(kPoints);
        BuildResultGrid(lot);
        for (int slot = 0; slot < 10; ++slot) FillResultRow(lot, slot);
        RedrawAxes(panel.screen);
        tSettings().Print.DivisionGraph = 1;
    }
    LotResults lot;
    Panel panel;
};

ReportPanel& ThePanel() {
    static ReportPanel* p = new ReportPanel;
    return *p;
}

void BM_ScreenTenSamples100k(benchmark::State& state) {
    ThePanel();
    for (auto _ : state) DrawAllCurves(ThePanel().panel.screen);
    state.SetItemsProcessed(state.iterations() * 10 * kPoints);
}
BENCHMARK(BM_ScreenTenSamples100k)->Unit(benchmark::kMillisecond);

// Argument 1: both pages (the division graphs on); 0: page 1 alone.
void BM_ReportPdfTenSamples100k(benchmark::State& state) {
    ThePanel();
    tSettings().Print.DivisionGraph = static_cast<std::int16_t>(state.range(0));
    const QString pdf = QDir::temp().filePath("qirel-bench-report.pdf");
    const ReportParts parts{&ThePanel().panel.screen, nullptr, &ThePanel().lot};
    int pages = 0;
    for (auto _ : state) {
        if (!WriteReportPdf(parts, pdf, nullptr, &pages)) state.SkipWithError("the PDF could not be written");
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = static_cast<double>(QFile(pdf).size());
    QFile::remove(pdf);
}
BENCHMARK(BM_ReportPdfTenSamples100k)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Both pages beside the screen drawing of the same ten curves, each timed in
// every iteration.
void BM_ReportBesideScreen(benchmark::State& state) {
    ThePanel();
    tSettings().Print.DivisionGraph = 1;
    const QString pdf = QDir::temp().filePath("qirel-bench-report.pdf");
    const ReportParts parts{&ThePanel().panel.screen, nullptr, &ThePanel().lot};
    bench::SideBySide times;
    int pages = 0;
    for (auto _ : state) {
        times.Time(true, [] { DrawAllCurves(ThePanel().panel.screen); });
        times.Time(false, [&] {
            if (!WriteReportPdf(parts, pdf, nullptr, &pages)) state.SkipWithError("the PDF could not be written");
        });
    }
    times.Report(state, "report", "screen");
    state.counters["pages"] = pages;
    QFile::remove(pdf);
}
BENCHMARK(BM_ReportBesideScreen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qirel::bench::RunWindowBenchmarks(argc, argv); }
