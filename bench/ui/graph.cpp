// The screen graph: a full frame rebuild on a 1920 × 1080 graph, and curve
// segments mapped, clipped and drawn through the screen surface.
//   build/bench/bench_graph
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/settings.h"
#include "graph/graph_setup.h"
#include "graph/grid.h"
#include "graph/ui/screen_graph.h"

using namespace qirel;

namespace {

// The main window's graph corner with a 1920 × 1080 graph and its labels.
struct Panel {
    Panel() {
        SetSettingsDefaults(std::filesystem::temp_directory_path());
        frame.resize(2100, 1200);
        graMain = new GraphCanvas(&frame);
        graMain->setGeometry(60, 40, 1920, 1080);
        BindScreenGraph(graMain, CreateTickLabels(&frame), &frame);
        frame.show();
        QApplication::processEvents();
    }
    ~Panel() { UnbindScreenGraph(); }
    QWidget frame;
    GraphCanvas* graMain = nullptr;
};

Panel& ThePanel() {
    static Panel* p = new Panel;
    return *p;
}

void BM_RedrawAxes(benchmark::State& state) {
    ThePanel();
    for (auto _ : state) RedrawAxes();
}
BENCHMARK(BM_RedrawAxes)->Unit(benchmark::kMillisecond);

// The same with the repaint of the window that follows it.
void BM_RedrawAxesAndPaint(benchmark::State& state) {
    Panel& p = ThePanel();
    for (auto _ : state) {
        RedrawAxes();
        p.frame.repaint();
    }
}
BENCHMARK(BM_RedrawAxesAndPaint)->Unit(benchmark::kMillisecond);

// A stored curve of a million points over the default axes (displacement
// 0..100, load 0..100, a little beyond the top at its peak): a million short
// segments, some clipped.
void BM_ScreenSegmentsCurve(benchmark::State& state) {
    ThePanel();
    constexpr int kPoints = 1'000'001;
    std::vector<double> x(kPoints), y(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        x[i] = 100.0 * i / (kPoints - 1);
        y[i] = 105 * std::sin(x[i] / 100 * 3.0) + 2 * std::sin(i * 0.37);
    }
    RedrawAxes();
    for (auto _ : state) {
        for (int i = 1; i < kPoints; ++i) DrawScreenSegment(0, x[i - 1], y[i - 1], x[i], y[i], 0x0000FF);
    }
    state.SetItemsProcessed(state.iterations() * (kPoints - 1));
}
BENCHMARK(BM_ScreenSegmentsCurve)->Unit(benchmark::kMillisecond);

// A million segments each crossing a good part of the graph (long lines).
void BM_ScreenSegmentsLong(benchmark::State& state) {
    ThePanel();
    constexpr int kPoints = 1'000'001;
    std::vector<double> x(kPoints), y(kPoints);
    std::uint32_t r = 12345;
    auto next = [&r] {
        r = r * 1664525u + 1013904223u;
        return (r >> 8) * (120.0 / 16777216.0) - 10;
    };
    for (int i = 0; i < kPoints; ++i) {
        x[i] = next();
        y[i] = next();
    }
    RedrawAxes();
    for (auto _ : state) {
        for (int i = 1; i < kPoints; ++i) DrawScreenSegment(0, x[i - 1], y[i - 1], x[i], y[i], 0x00FF00);
    }
    state.SetItemsProcessed(state.iterations() * (kPoints - 1));
}
BENCHMARK(BM_ScreenSegmentsLong)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
