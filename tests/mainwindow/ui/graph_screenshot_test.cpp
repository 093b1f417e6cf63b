// Pictures of the graph with the lot of a tension test loaded, for looking
// at: written only when QIREL_SCREENSHOT_DIR names a folder (run under Xvfb,
// e.g. xvfb-run -a -s "-screen 0 1600x1200x24" with QT_QPA_PLATFORM=xcb).
// The five samples are written with the program's own data-file writer and
// opened through the program's file commands.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <random>

#include "core/data_file.h"
#include "core/loaded_samples.h"
#include "core/settings.h"
#include "mainwindow/ui/fakes.h"
#include "mainwindow/ui/graph_view.h"
#include "mainwindow/ui/program_look.h"
#include "mainwindow/ui/program_parts.h"

using namespace qirel;

namespace {

namespace fs = std::filesystem;

// One tension specimen of a lot, in kgf and mm: elastic to the yield, a
// short plateau, hardening to the maximum, necking to the break.
void WriteTensionSample(const fs::path& path, int n, double scale, unsigned seed) {
    DataInfoRecord info;
    info.Signature.assign("VYX Config File V2.50");
    info.TestKind = 0;
    info.LoadUnit = 1;    // kgf
    info.LengthUnit = 0;  // mm
    info.StressUnit = 5;  // kgf/mm²
    info.AreaUnit = 0;    // mm²
    info.Shape = 0;
    info.Width = 10;
    info.Thickness = 2;
    info.Area = 20;
    info.GaugeLength = 50;
    info.Value[0].assign("2019-07-04 10:11:12");
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0, 0.6);
    const double yield = 480 * scale, top = 610 * scale, breakAt = 13.5 * scale;
    std::vector<CurvePoint> pts;
    for (int i = 0; i < n; ++i) {
        const double d = breakAt * i / (n - 1);
        double load;
        if (d < 0.55) load = yield * d / 0.55;
        else if (d < 1.6) load = yield + 6 * std::sin((d - 0.55) * 9);
        else if (d < 0.62 * breakAt) load = yield + (top - yield) * std::sin((d - 1.6) / (0.62 * breakAt - 1.6) * 1.5707963);
        else load = top - (top - 0.78 * yield) * std::pow((d - 0.62 * breakAt) / (0.38 * breakAt), 2.2);
        pts.push_back({load + noise(rng), d, 0, 0, d / 10 * 60});
    }
    pts.push_back({8, breakAt + 0.05, 0, 0, (breakAt + 0.05) / 10 * 60});  // the break
    FillSegmentIndex(info, static_cast<std::int32_t>(pts.size()));
    ASSERT_TRUE(WriteDataFile(path.string(), info, ResultRecord{}, pts));
}

void Save(QWidget* w, const QString& dir, const QString& name) {
    QApplication::processEvents();
    ASSERT_TRUE(w->grab().save(dir + "/" + name + ".png")) << name.toStdString();
}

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
    parts.curves = std::make_unique<GraphCurveDisplay>();
    parts.results = std::make_unique<AnalysisResults>();
    parts.files = std::make_unique<QtFileCommands>();
    parts.dialogs = MakeProgramDialogs();
    MainWindowServices s = parts.Services(folder.path());
    s.prompts = &messages;
    FrmMain w(s);
    parts.AttachTo(w);
    ASSERT_TRUE(w.Load());
    tSettings.Language = 1;
    tSettings.Units.Load = 1;    // kgf
    tSettings.Units.Stress = 5;  // kgf/mm²
    tSettings.Units.Area = 0;    // mm²
    SetLanguageUnitNames();
    w.FormLanguage();
    // The operator's line colours for the first five slots, and the labels.
    const std::uint32_t colors[] = {RgbColor(220, 0, 0), RgbColor(0, 0, 220), RgbColor(0, 150, 0),
                                    RgbColor(200, 0, 200), RgbColor(0, 150, 150)};
    for (int i = 0; i < 5; ++i) tSettings.Colors.Curve[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(colors[i]);
    tSettings.Print.CurveLabels = -1;
    tSettings.View.AutoScale[1] = -1;
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();

    // As Open does for several files: each joins the set, then Auto Size.
    for (const std::string& f : files) ASSERT_TRUE(parts.files->Commands().LoadDataFile(f));
    w.cmdAutoSize_Click();
    ASSERT_EQ(nSampleCount(), 5);
    Save(&w, dir, "graph_five_samples_en");

    // The cross-hair read-out over the curves.
    const QPoint origin = w.graMain->contentsRect().topLeft();
    QTest::mouseMove(w.graMain, origin + QPoint(200, 120));
    QTest::mouseMove(w.graMain, origin + QPoint(260, 140));
    Save(w.fraMain, dir, "graph_crosshair_en");

    // A zoom box being dragged.
    QTest::mousePress(w.graMain, Qt::LeftButton, {}, origin + QPoint(40, 40));
    QTest::mouseMove(w.graMain, origin + QPoint(180, 200));
    Save(w.fraMain, dir, "graph_zoom_box_en");
    QTest::mouseRelease(w.graMain, Qt::LeftButton, {}, origin + QPoint(180, 200));
    Save(w.fraMain, dir, "graph_zoomed_en");
    w.cmdAutoSize_Click();

    // The axis range editor on a Y tick label.
    QTest::mouseClick(w.lblY[4], Qt::RightButton);
    Save(w.fraMain, dir, "graph_range_editor_en");
    QTest::keyClick(qobject_cast<QLineEdit*>(w.Control("txtMaster", 0)), Qt::Key_Escape);

    // The graph picture, as the picture button writes it.
    messages.answers = {ScriptedPrompts::Yes};
    w.cmdSavePicture->click();
    QImage picture;
    ASSERT_TRUE(picture.load(QString::fromStdString((data / "Noname_001.bmp").string()), "BMP"));
    ASSERT_TRUE(picture.save(dir + "/graph_picture.png"));
    LoadedSamples().Clear();
}
