// The screen graph: a full frame rebuild on a 1920 × 1080 graph, curve
// segments mapped, clipped and drawn through the screen surface, and ten
// loaded samples of a million points each drawn on it beside one analysis
// pass over the same samples (its yardstick: the drawing is to take at most
// 1.5 times as long, measured side by side); the cross-hair moving over them.
//   build/bench/bench_graph
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/sample_analysis.h"
#include "analysis/yield.h"
#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "graph/graph_setup.h"
#include "graph/grid.h"
#include "graph/stored_curves.h"
#include "graph/ui/graph_mouse_qt.h"
#include "graph/ui/screen_graph.h"
#include "../side_by_side.h"
#include "bench_support.h"
#include "graph_panel.h"
#include "ten_samples.h"

using namespace qirel;

namespace {

Panel& ThePanel() {
    static Panel* p = new Panel;
    return *p;
}

void BM_RedrawAxes(benchmark::State& state) {
    ThePanel();
    for (auto _ : state) RedrawAxes(ThePanel().screen);
}
BENCHMARK(BM_RedrawAxes)->Unit(benchmark::kMillisecond);

// The same with the repaint of the window that follows it.
void BM_RedrawAxesAndPaint(benchmark::State& state) {
    Panel& p = ThePanel();
    for (auto _ : state) {
        RedrawAxes(ThePanel().screen);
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
    RedrawAxes(ThePanel().screen);
    for (auto _ : state) {
        for (int i = 1; i < kPoints; ++i) DrawScreenSegment(*ThePanel().screen.surface, 0, x[i - 1], y[i - 1], x[i], y[i], 0x0000FF);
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
    RedrawAxes(ThePanel().screen);
    for (auto _ : state) {
        for (int i = 1; i < kPoints; ++i) DrawScreenSegment(*ThePanel().screen.surface, 0, x[i - 1], y[i - 1], x[i], y[i], 0x00FF00);
    }
    state.SetItemsProcessed(state.iterations() * (kPoints - 1));
}
BENCHMARK(BM_ScreenSegmentsLong)->Unit(benchmark::kMillisecond)->Iterations(1);

// All ten curves on the 1920 × 1080 screen graph (its frame drawn once before).
void BM_DrawTenMillionPointSamples(benchmark::State& state) {
    ThePanel();
    LoadTenTensionSamples(1'000'000);
    RedrawAxes(ThePanel().screen);
    for (auto _ : state) DrawAllCurves(ThePanel().screen);
    state.SetItemsProcessed(state.iterations() * 10'000'000);
    LoadedSamples().Clear();
}
BENCHMARK(BM_DrawTenMillionPointSamples)->Unit(benchmark::kMillisecond);

// One analysis pass over the ten loaded samples: the yield and every result
// of each, as opening them does.
void AnalyzeTen() {
    for (int slot = 0; slot < 10; ++slot) {
        aSampleResult(slot).YieldMode = 0;
        DetectYield(slot, aSampleResult(slot), aSampleInfo(slot), tSettings().Yield.LowerRatio,
                    tSettings().Yield.UpperRatio, tSettings().Yield.MaxRatio,
                    tSettings().Yield.Offset * aSampleInfo(slot).GaugeLength);
        AnalyzeSample(slot);
    }
    benchmark::DoNotOptimize(aSampleResult(9));
}

void BM_AnalyzeTenMillionPointSamples(benchmark::State& state) {
    LoadTenTensionSamples(1'000'000);
    for (auto _ : state) AnalyzeTen();
    state.SetItemsProcessed(state.iterations() * 10'000'000);
    LoadedSamples().Clear();
}
BENCHMARK(BM_AnalyzeTenMillionPointSamples)->Unit(benchmark::kMillisecond);

// The drawing of the ten curves beside its yardstick, one analysis pass over
// them, both in every iteration: `ratio` is the drawing's time over the
// analysis' (the drawing is to take at most 1.5 times as long).
void BM_DrawTenBesideAnalysis(benchmark::State& state) {
    ThePanel();
    LoadTenTensionSamples(1'000'000);
    RedrawAxes(ThePanel().screen);
    AnalyzeTen();
    bench::SideBySide times;
    for (auto _ : state) {
        times.Time(true, AnalyzeTen);
        times.Time(false, [] { DrawAllCurves(ThePanel().screen); });
    }
    times.Report(state, "draw", "analysis");
    LoadedSamples().Clear();
}
BENCHMARK(BM_DrawTenBesideAnalysis)->Unit(benchmark::kMillisecond);

// The cross-hair following the pointer over those ten curves: one move of the
// pointer and the repaint it causes (the lines are painted over the drawing;
// no curve is drawn again).
void BM_CrossHairMoveOverTenMillionPoints(benchmark::State& state) {
    Panel& p = ThePanel();
    LoadTenTensionSamples(1'000'000);
    RedrawAxes(ThePanel().screen);
    DrawAllCurves(ThePanel().screen);
    std::array<QLabel*, 2> pointY = {new QLabel(p.graMain), new QLabel(p.graMain)};
    GraphMouseControls mouse(p.screen, p.graMain, new QLabel(p.graMain), pointY, {});
    tSettings().View.CrossHair = -1;
    int step = 0;
    for (auto _ : state) {
        const QPointF at(100 + step % 1700, 100 + step % 900);
        ++step;
        QMouseEvent move(QEvent::MouseMove, at, p.graMain->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(p.graMain, &move);
        QApplication::processEvents();  // the repaint of what the move changed
    }
    LoadedSamples().Clear();
}
BENCHMARK(BM_CrossHairMoveOverTenMillionPoints)->Unit(benchmark::kMicrosecond);

// The floor of both: one plain pass reading every value of every point once.
void BM_SweepTenMillionPointSamples(benchmark::State& state) {
    LoadTenTensionSamples(1'000'000);
    for (auto _ : state) {
        double sum = 0;
        for (int slot = 0; slot < 10; ++slot)
            for (const CurvePoint& p : aSampleCurve(slot).Shown) sum += p.Load + p.Disp + p.Strength + p.Elong + p.Time;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10'000'000);
    LoadedSamples().Clear();
}
BENCHMARK(BM_SweepTenMillionPointSamples)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qirel::bench::RunWindowBenchmarks(argc, argv); }
