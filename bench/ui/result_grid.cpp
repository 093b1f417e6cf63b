// The result grid on the screen with 500 loaded samples: the rows written
// again and repainted, and a scroll through the whole grid.
//   build/bench/bench_result_grid
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <filesystem>
#include <string>

#include "analysis/recalc.h"
#include "analysis/lot_results.h"
#include "analysis/ui/result_grid_view.h"
#include "core/loaded_samples.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"

using namespace qirel;

namespace {

constexpr int kSamples = 500;

// 500 short samples in the program's grid, shown by a view of the size the
// main window gives it on a large screen.
struct Lot {
    Lot() {
        SetSettingsDefaults(std::filesystem::temp_directory_path());
        tSettings().ResultRows = {1, 0, 1, 1};
        LoadedSamples().Clear();
        for (int s = 0; s < kSamples; ++s) {
            const int slot = LoadedSamples().Add("/data/Sample_" + std::to_string(s) + ".dat");
            LoadedSample& sample = LoadedSamples()[slot];
            sample.Info.Width = 10 + 0.001 * s;
            sample.Info.Area = 40;
            sample.Info.GaugeLength = 50;
            for (int i = 0; i < 20; ++i) {
                const double load = i < 15 ? 100.0 * i + s : 1500.0 - 50 * (i - 15);
                sample.Curve.Shown.push_back({load, 0.5 * i, load / 40, static_cast<double>(i), 0.1 * i});
            }
            sample.Curve.Count = 20;
            sample.Result.MaxIndex = 14;
            sample.Result.BreakIndex = 18;
        }
        BuildResultGrid(results);
        view.resize(1100, 180);
        view.show();
        RecalcAllResults(results);
        QApplication::processEvents();
    }
    LotResults results;
    ResultGridTable view{results.grid, nullptr};
};

// The application of the benchmarks, made before the first widget.
void MakeApplication() {
    static int argc = 1;
    static char name[] = "bench_result_grid";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
}

Lot& TheLot() {
    MakeApplication();
    static Lot* lot = new Lot;
    return *lot;
}

// Every row and label written again (the grid repaints once) and the view
// painted.
void BM_RefillAndPaint(benchmark::State& state) {
    Lot& lot = TheLot();
    for (auto _ : state) {
        RefillResultGrid(lot.results);
        lot.view.repaint();
    }
    state.counters["rows"] = lot.results.grid.Rows();
}
BENCHMARK(BM_RefillAndPaint)->Unit(benchmark::kMillisecond);

// One step of the scroll bar, painted, all the way down the grid.
void BM_ScrollThroughTheGrid(benchmark::State& state) {
    Lot& lot = TheLot();
    QScrollBar* bar = lot.view.verticalScrollBar();
    for (auto _ : state) {
        for (int v = bar->minimum(); v <= bar->maximum(); v += bar->singleStep()) {
            bar->setValue(v);
            lot.view.viewport()->repaint();
        }
    }
    state.SetItemsProcessed(state.iterations() * (bar->maximum() - bar->minimum() + 1));
}
BENCHMARK(BM_ScrollThroughTheGrid)->Unit(benchmark::kMillisecond);

}  // namespace
