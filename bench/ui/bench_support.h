// What the window benchmarks share: an operator that gives one answer to
// everything, and a 1000 × 600 screen graph on a shown window.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include "core/prompts.h"
#include "graph/grid.h"
#include "graph/ui/screen_graph.h"

namespace qirel::bench {

// The same answer to every question, nothing chosen in any file dialog,
// every message passed over.
class AnsweringPrompts : public Prompts {
public:
    explicit AnsweringPrompts(bool answer) : answer_(answer) {}
    void Show(std::string_view, std::string_view, PromptIcon) override {}
    bool Ask(std::string_view, std::string_view) override { return answer_; }
    bool AskWarned(std::string_view, std::string_view) override { return answer_; }
    bool AskRetry(std::string_view, std::string_view, PromptIcon) override { return false; }
    FileDialogResult OpenFiles(const FileDialogRequest&) override { return {}; }
    FileDialogResult SaveFile(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> ChooseFolder(std::string_view, std::string_view) override { return std::nullopt; }

private:
    bool answer_;
};

// A shown window whose 1000 × 600 graph is the screen graph, its frame drawn.
class GraphWindow {
public:
    GraphWindow() {
        frame_.resize(1100, 700);
        auto* graph = new GraphCanvas(&frame_);
        graph->setGeometry(60, 40, 1000, 600);
        binding_ = BindScreenGraph(screen_, graph, CreateTickLabels(&frame_), &frame_);
        frame_.show();
        QApplication::processEvents();
        RedrawAxes(screen_);
    }
    GraphWindow(const GraphWindow&) = delete;
    GraphWindow& operator=(const GraphWindow&) = delete;
    GraphScreen& Screen() { return screen_; }

private:
    QWidget frame_;
    GraphScreen screen_;
    std::unique_ptr<ScreenGraphBinding> binding_;
};

// The main of a window benchmark: an offscreen application (unless a
// platform is chosen) around the benchmarks.
inline int RunWindowBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace qirel::bench
