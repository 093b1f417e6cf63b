// The main window's graph corner with a 1920 × 1080 graph and its labels,
// for the benchmarks that draw on the screen graph.
#pragma once

#include <QApplication>
#include <QWidget>
#include <filesystem>

#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "graph/ui/graph_canvas.h"
#include "graph/ui/screen_graph.h"

namespace qirel {

struct Panel {
    Panel() {
        SetSettingsDefaults(std::filesystem::temp_directory_path());
        frame.resize(2100, 1200);
        graMain = new GraphCanvas(&frame);
        graMain->setGeometry(60, 40, 1920, 1080);
        binding = BindScreenGraph(screen, graMain, CreateTickLabels(&frame), &frame);
        frame.show();
        QApplication::processEvents();
    }
    QWidget frame;
    GraphCanvas* graMain = nullptr;
    GraphScreen screen;
    std::unique_ptr<ScreenGraphBinding> binding;
};

}  // namespace qirel
