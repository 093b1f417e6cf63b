// Pictures of the graph with the lot of a tension test loaded, for looking
// at: written only when QIREL_SCREENSHOT_DIR names a folder (run under Xvfb,
// e.g. xvfb-run -a -s "-screen 0 1600x1200x24" with QT_QPA_PLATFORM=xcb).
// The five samples are written with the program's own data-file writer and
// opened through the program's file commands.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/data_file.h"
#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "graph/ui/graph_canvas.h"
#include "mainwindow/ui/fakes.h"
#include "mainwindow/ui/graph_view.h"
#include "mainwindow/ui/program_look.h"
#include "mainwindow/ui/program_parts.h"
#include "mainwindow/ui/tension_samples.h"
#include "support/screenshots.h"

using namespace qirel;

namespace {

namespace fs = std::filesystem;

}  // namespace

TEST(Screenshots, FiveTensionSamplesOnTheGraph) {
    const QString dir = qEnvironmentVariable("QIREL_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "QIREL_SCREENSHOT_DIR not set";
    ApplyProgramLook(*qApp);
    LoadedSamples().Clear();

    TempDir folder;
    const fs::path data = folder.path() / "Data";
    fs::create_directories(data);
    const double scales[] = {1.0, 0.97, 1.03, 0.99, 1.015};
    std::vector<std::string> files;
    for (int s = 0; s < 5; ++s) {
        const fs::path p = data / ("Noname_00" + std::to_string(s + 1) + ".dat");
        WriteTensionSample(p, 3000, scales[s], 11u + static_cast<unsigned>(s));
        files.push_back(p.string());
    }

    WindowOperator messages;
    ProgramParts parts;
    parts.curves = std::make_unique<GraphCurveDisplay>(*parts.screen);
    parts.results = std::make_unique<AnalysisResults>(*parts.lot);
    parts.files = std::make_unique<QtFileCommands>(*parts.lot);
    parts.marks = std::make_unique<ResultMarksOverlay>();
    parts.handYield = std::make_unique<HandYieldSelection>();
    parts.dialogs = MakeProgramDialogs();
    MainWindowServices s = parts.Services(folder.path());
    s.prompts = &messages;
    FrmMain w(s);
    parts.AttachTo(w);
    ASSERT_TRUE(w.Load());
    tSettings().Language = 1;
    tSettings().Units.Load = 1;    // kgf
    tSettings().Units.Stress = 5;  // kgf/mm²
    tSettings().Units.Area = 0;    // mm²
    SetLanguageUnitNames();
    w.FormLanguage();
    // The operator's line colours for the first five slots, and the labels.
    const std::uint32_t colors[] = {RgbColor(220, 0, 0), RgbColor(0, 0, 220), RgbColor(0, 150, 0),
                                    RgbColor(200, 0, 200), RgbColor(0, 150, 150)};
    for (int i = 0; i < 5; ++i) tSettings().Colors.Curve[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(colors[i]);
    tSettings().Print.CurveLabels = -1;
    tSettings().View.AutoScale[1] = -1;
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();

    // As Open does for several files: each joins the set, then Auto Size.
    for (const std::string& f : files) ASSERT_TRUE(parts.files->Commands().LoadDataFile(f));
    w.cmdAutoSize_Click();
    ASSERT_EQ(nSampleCount(), 5);
    Save(&w, dir, "graph_five_samples_en");

    // The cross-hair read-out over the curves.
    const QPoint origin = w.GraphArea().ForTests().graMain->contentsRect().topLeft();
    QTest::mouseMove(w.GraphArea().ForTests().graMain, origin + QPoint(200, 120));
    QTest::mouseMove(w.GraphArea().ForTests().graMain, origin + QPoint(260, 140));
    Save(w.fraMain, dir, "graph_crosshair_en");

    // A zoom box being dragged.
    QTest::mousePress(w.GraphArea().ForTests().graMain, Qt::LeftButton, {}, origin + QPoint(40, 40));
    QTest::mouseMove(w.GraphArea().ForTests().graMain, origin + QPoint(180, 200));
    Save(w.fraMain, dir, "graph_zoom_box_en");
    QTest::mouseRelease(w.GraphArea().ForTests().graMain, Qt::LeftButton, {}, origin + QPoint(180, 200));
    Save(w.fraMain, dir, "graph_zoomed_en");
    w.cmdAutoSize_Click();

    // The axis range editor on a Y tick label.
    QTest::mouseClick(w.GraphArea().ForTests().lblY[4], Qt::RightButton);
    Save(w.fraMain, dir, "graph_range_editor_en");
    QTest::keyClick(qobject_cast<QLineEdit*>(w.Control("txtMaster", 0)), Qt::Key_Escape);

    // The graph picture, as the picture button writes it.
    messages.answers = {ScriptedPrompts::Yes};
    w.GraphArea().ForTests().cmdSavePicture->click();
    QImage picture;
    ASSERT_TRUE(picture.load(QString::fromStdString((data / "Noname_001.bmp").string()), "BMP"));
    ASSERT_TRUE(picture.save(dir + "/graph_picture.png"));
    LoadedSamples().Clear();
}

// Thirty samples with names of sixty characters and the curve labels on: the
// curves named by their numbers, their legend right of the narrowed plot.
TEST(Screenshots, ThirtyLongNamedSamplesWithTheirLegendBesideTheGraph) {
    const QString dir = qEnvironmentVariable("QIREL_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "QIREL_SCREENSHOT_DIR not set";
    ApplyProgramLook(*qApp);
    LoadedSamples().Clear();

    TempDir folder;
    const fs::path data = folder.path() / "Data";
    fs::create_directories(data);
    std::vector<std::string> files;
    for (int s = 0; s < 30; ++s) {
        const std::string n = std::to_string(s + 1);
        const fs::path p =
            data / ("AL6061T6SHEET2MMROLLINGDIRECTION0DEGBATCH20240506SPECIMEN" + std::string(3 - n.size(), '0') + n + ".dat");
        WriteTensionSample(p, 3000, 0.85 + 0.01 * s, 11u + static_cast<unsigned>(s));
        files.push_back(p.string());
    }

    WindowOperator messages;
    ProgramParts parts;
    parts.curves = std::make_unique<GraphCurveDisplay>(*parts.screen);
    parts.results = std::make_unique<AnalysisResults>(*parts.lot);
    parts.files = std::make_unique<QtFileCommands>(*parts.lot);
    parts.marks = std::make_unique<ResultMarksOverlay>();
    parts.handYield = std::make_unique<HandYieldSelection>();
    parts.dialogs = MakeProgramDialogs();
    MainWindowServices s = parts.Services(folder.path());
    s.prompts = &messages;
    FrmMain w(s);
    parts.AttachTo(w);
    ASSERT_TRUE(w.Load());
    tSettings().Language = 1;
    tSettings().Units.Load = 1;    // kgf
    tSettings().Units.Stress = 5;  // kgf/mm²
    tSettings().Units.Area = 0;    // mm²
    w.FormLanguage();
    tSettings().Print.CurveLabels = -1;
    tSettings().View.AutoScale[1] = -1;
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();

    for (const std::string& f : files) ASSERT_TRUE(parts.files->Commands().LoadDataFile(f));
    w.cmdAutoSize_Click();
    ASSERT_EQ(nSampleCount(), 30);
    EXPECT_GT(w.GraphArea().ForTests().graMain->Surface().LegendRoom(), 0);
    Save(&w, dir, "graph_thirty_long_names_en");
    LoadedSamples().Clear();
}
