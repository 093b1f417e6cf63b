// The main window with the program's own parts over a temporary program
// folder, shown offscreen in English with kgf and mm, for the tests that open
// data files in it and work with its dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>

#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "graph/output_surface.h"
#include "mainwindow/ui/fakes.h"
#include "mainwindow/ui/program_parts.h"
#include "support/temp_dir.h"

namespace qirel {

class ProgramWindowTest : public ::testing::Test {
protected:
    // The dialogs the window opens (those of the window's own subsystem are
    // always there).
    virtual void AddDialogs(DialogTable&) {}

    void SetUp() override {
        LoadedSamples().Clear();
        data = folder.path() / "Data";
        std::filesystem::create_directories(data);
        parts.curves = std::make_unique<GraphCurveDisplay>(*parts.screen);
        parts.results = std::make_unique<AnalysisResults>(*parts.lot);
        parts.files = std::make_unique<QtFileCommands>(*parts.lot);
        parts.marks = std::make_unique<ResultMarksOverlay>();
        parts.handYield = std::make_unique<HandYieldSelection>();
        auto table = MakeProgramDialogs();
        AddDialogs(*table);
        parts.dialogs = std::move(table);
        MainWindowServices s = parts.Services(folder.path());
        s.prompts = &messages;
        w = std::make_unique<FrmMain>(s);
        parts.AttachTo(*w);
        ASSERT_TRUE(w->Load());
        messages.shown.clear();  // no indicator here: the port error of the start
        tSettings().Language = 1;
        tSettings().Units.Load = 1;    // kgf
        tSettings().Units.Stress = 5;  // kgf/mm²
        tSettings().Units.Area = 0;    // mm²
        tSettings().View.AutoScale[1] = -1;
        SetLanguageUnitNames();
        w->FormLanguage();
        w->resize(1280, 960);
        w->show();
        QApplication::setActiveWindow(w.get());
        QApplication::processEvents();
    }
    void TearDown() override {
        w.reset();
        LoadedSamples().Clear();
    }

    // Opens a file as File > Open does, and scales the graph to it.
    void Open(const std::string& path) {
        ASSERT_TRUE(parts.files->Commands().LoadDataFile(path));
        w->cmdAutoSize_Click();
        QApplication::processEvents();
    }

    TempDir folder;
    std::filesystem::path data;
    WindowOperator messages;
    ProgramParts parts;
    std::unique_ptr<FrmMain> w;
};

// The program's window with all its parts, loaded, in kgf and mm, the graph
// rescaled at each opening and the first curve red: the window of the
// pictures.
struct PictureWindow {
    PictureWindow() : data(folder.path() / "Data"), parts(MakeProgramParts(folder.path(), messages)) {
        LoadedSamples().Clear();
        std::filesystem::create_directories(data);
        w = std::make_unique<FrmMain>(parts.Services(folder.path()));
        parts.AttachTo(*w);
        loaded = w->Load();
        tSettings().Units.Load = 1;
        tSettings().Units.Stress = 5;
        tSettings().Units.Area = 0;
        tSettings().View.AutoScale[1] = -1;
        tSettings().Colors.Curve[0] = static_cast<std::int32_t>(RgbColor(220, 0, 0));
    }
    ~PictureWindow() {
        w.reset();
        LoadedSamples().Clear();
    }

    TempDir folder;
    std::filesystem::path data;
    WindowOperator messages;
    ProgramParts parts;
    std::unique_ptr<FrmMain> w;
    bool loaded = false;
};

}  // namespace qirel
