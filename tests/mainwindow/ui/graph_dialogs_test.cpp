// The graph setup and line colour dialogs over the program's main window:
// their commands open them, Apply reaches the window (unit captions, the
// loaded sample, the result points), OK of the colours recolours the labels;
// and pictures of both dialogs in English and Korean, written only when
// QIREL_SCREENSHOT_DIR names a folder (run under Xvfb, e.g.
// xvfb-run -a -s "-screen 0 1600x1200x24" with QT_QPA_PLATFORM=xcb).
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/data_file.h"
#include "core/loaded_samples.h"
#include "core/settings.h"
#include "graph/output_surface.h"
#include "graph/ui/dlg_set_line_color.h"
#include "graph/ui/frm_set_graph.h"
#include "mainwindow/ui/fakes.h"
#include "mainwindow/ui/graph_dialogs.h"
#include "mainwindow/ui/program_look.h"
#include "mainwindow/ui/program_parts.h"
#include "support/screenshots.h"
#include "support/when_shown.h"

using namespace qirel;

namespace {

namespace fs = std::filesystem;

// The main window with the program's curve display, results, file commands
// and dialogs (no serial link).
struct ProgramWindow {
    TempDir folder;
    WindowOperator messages;
    ProgramParts parts;
    std::unique_ptr<FrmMain> w;

    ProgramWindow() {
        LoadedSamples().Clear();
        parts.curves = std::make_unique<GraphCurveDisplay>();
        parts.results = std::make_unique<AnalysisResults>();
        parts.files = std::make_unique<QtFileCommands>();
        auto table = MakeProgramDialogs();
        AddGraphDialogs(*table, *parts.curves, *parts.results);
        parts.dialogs = std::move(table);
        MainWindowServices s = parts.Services(folder.path());
        s.prompts = &messages;
        w = std::make_unique<FrmMain>(s);
        parts.AttachTo(*w);
        EXPECT_TRUE(w->Load());
        tSettings().Language = 1;
        SetLanguageUnitNames();
        w->FormLanguage();
        w->resize(1200, 900);
        w->show();
        QApplication::setActiveWindow(w.get());
        QApplication::processEvents();
    }
    ~ProgramWindow() {
        w.reset();
        LoadedSamples().Clear();
    }

    // A tension sample in kgf and mm, loaded as the Open command loads it.
    void LoadSample() {
        const fs::path path = folder.path() / "one.dat";
        DataInfoRecord info;
        info.TestKind = 0;
        info.LoadUnit = 1;
        info.LengthUnit = 0;
        info.StressUnit = 5;
        info.AreaUnit = 0;
        info.Width = 10;
        info.Thickness = 2;
        info.Area = 20;
        info.GaugeLength = 50;
        std::vector<CurvePoint> pts;
        for (int i = 0; i <= 100; ++i) {
            const double d = 0.1 * i;
            pts.push_back({d < 2 ? 250 * d : 500 + 10 * (d - 2), d, 0, 0, 0.6 * i});
        }
        FillSegmentIndex(info, static_cast<std::int32_t>(pts.size()));
        ASSERT_TRUE(WriteDataFile(path.string(), info, ResultRecord{}, pts));
        ASSERT_TRUE(parts.files->Commands().LoadDataFile(path.string()));
    }
};

QColor TextColor(const QLabel* l) { return l->palette().color(QPalette::WindowText); }

TEST(GraphDialogsOverTheWindow, TheirCommandsOpenThemOverTheWindow) {
    ProgramWindow p;
    FrmMain& w = *p.w;
    for (const char* item : {"mnuGraph", "mnuLineColor"}) EXPECT_TRUE(w.menuItems[item]->isEnabled()) << item;
    struct Case {
        Command command;
        const char* dialog;
    };
    for (const Case& c : {Case{Command::Graph, "frmSetGraph"}, Case{Command::LineColor, "dlgSetLineColor"}}) {
        QString shown;
        QWidget* parent = nullptr;
        WhenShown<QDialog>([&](QDialog* d) {
            shown = d->objectName();
            parent = d->parentWidget();
            d->reject();
        });
        w.RunCommand(c.command);
        EXPECT_EQ(shown.toStdString(), c.dialog);
        EXPECT_EQ(parent, &w);
        EXPECT_EQ(w.focusWidget(), w.cmdClear) << "the focus goes back to Clear";
    }
    // The right button on the graph opens the graph setup too.
    QString shown;
    WhenShown<QDialog>([&](QDialog* d) {
        shown = d->objectName();
        d->reject();
    });
    QTest::mouseClick(w.graMain, Qt::RightButton, {}, w.graMain->contentsRect().center());
    EXPECT_EQ(shown, "frmSetGraph");
}

TEST(GraphDialogsOverTheWindow, ApplyShowsTheLoadedSampleAndTheWindowInTheNewUnits) {
    ProgramWindow p;
    FrmMain& w = *p.w;
    tSettings().Units.Load = 1;  // kgf, as the sample
    tSettings().Units.Stress = 5;
    tSettings().Units.Area = 0;
    p.LoadSample();
    ASSERT_EQ(nSampleCount(), 1);
    const std::vector<CurvePoint> stored = aSampleCurve(0).StoredPoints();

    WhenShown<FrmSetGraph>([](FrmSetGraph* d) {
        d->cboLoadUnit->setCurrentIndex(3);   // N
        d->cboStreUnit->setCurrentIndex(15);  // N/mm²
        d->chkY1->click();
        QTest::mouseClick(d->cmdOk, Qt::LeftButton);
    });
    w.RunCommand(Command::Graph);

    EXPECT_EQ(w.lblMonitUnit[0]->text(), "N");
    EXPECT_EQ(w.lblMonitUnit[1]->text(), "mm");
    EXPECT_EQ(w.lblElasticUnit->text(), QString::fromUtf8("N/mm²"));
    EXPECT_TRUE(w.lblYunit[1]->isVisibleTo(&w));
    EXPECT_EQ(w.lblYunit[0]->text(), "Load [N]");
    const LoadedSample& x = LoadedSamples()[0];
    EXPECT_DOUBLE_EQ(x.Curve.Shown[50].Load, stored[50].Load * 9.806614);
    EXPECT_NEAR(x.Curve.Shown[50].Strength, stored[50].Load * 9.806614 / 20, 1e-9);
    // The result points come again from the curve, in the new units.
    const CurvePoint atYield = GetSamplePoint(0, x.Result.YieldIndex);
    EXPECT_DOUBLE_EQ(x.Result.Load[kResultYield], atYield.Load);
    EXPECT_DOUBLE_EQ(x.Result.Strength[kResultYield], atYield.Strength);
    EXPECT_NEAR(x.Result.Load[kResultMax], x.Curve.Max[kQuantityLoad], 1e-9);
    EXPECT_TRUE(fs::exists(p.folder.path() / kSettingsFileName));
}

TEST(GraphDialogsOverTheWindow, OkOfTheColoursRecoloursTheGraphLabels) {
    ProgramWindow p;
    FrmMain& w = *p.w;
    tSettings().Graph[0].XQuantity = 4;  // time: no curve colour
    tSettings().Graph[0].YQuantity[0] = 0;
    WhenShown<dlgSetLineColor>([](dlgSetLineColor* d) {
        // The operator's choice for slot 0: load blue, displacement red.
        for (auto [label, color] : {std::pair{0, QColor(0, 0, 255)}, std::pair{1, QColor(255, 0, 0)}}) {
            QPalette pal = d->lblFile[static_cast<std::size_t>(label)]->palette();
            pal.setColor(QPalette::WindowText, color);
            d->lblFile[static_cast<std::size_t>(label)]->setPalette(pal);
        }
        QTest::mouseClick(d->cmdOk, Qt::LeftButton);
    });
    w.RunCommand(Command::LineColor);
    EXPECT_EQ(tSettings().Colors.Curve[10], static_cast<std::int32_t>(RgbColor(255, 0, 0)));
    EXPECT_EQ(TextColor(w.lblMonit[0]), QColor(0, 0, 255));
    EXPECT_EQ(TextColor(w.lblMonit[1]), QColor(255, 0, 0));
    EXPECT_EQ(TextColor(w.lblMonit[2]), QColor(255, 0, 0));
    EXPECT_EQ(TextColor(w.lblPointY[0]), QColor(0, 0, 255));
    EXPECT_EQ(TextColor(w.lblY[3]), QColor(0, 0, 255));
    EXPECT_EQ(TextColor(w.lblPointX), QColor(0, 0, 0));
    EXPECT_EQ(TextColor(w.lblXunit), QColor(0, 0, 0));
    EXPECT_EQ(TextColor(w.lblX[0]), QColor(0, 0, 0));
}

}  // namespace

TEST(Screenshots, GraphSetupAndLineColourDialogsInEnglishAndKorean) {
    const QString dir = ScreenshotDir();
    if (dir.isEmpty()) GTEST_SKIP() << "QIREL_SCREENSHOT_DIR not set";
    ApplyProgramLook(*qApp);
    ProgramWindow p;
    FrmMain& w = *p.w;
    tSettings().Units.Load = 1;
    tSettings().Units.Stress = 5;
    tSettings().Graph[0].YAxisShown[1] = -1;
    tSettings().Graph[0].YQuantity[1] = 2;
    tSettings().Graph[0].InsertLinesX = 1;
    const std::uint32_t colors[] = {RgbColor(220, 0, 0),   RgbColor(0, 0, 220),   RgbColor(0, 150, 0),
                                    RgbColor(200, 0, 200), RgbColor(0, 150, 150), RgbColor(160, 110, 0)};
    for (int e = 0; e < 40; ++e)
        tSettings().Colors.Curve[static_cast<std::size_t>(e)] =
            static_cast<std::int32_t>(colors[static_cast<std::size_t>((e % 10 + e / 10) % 6)]);
    for (int language : {1, 0}) {
        tSettings().Language = static_cast<std::int16_t>(language);
        SetLanguageUnitNames();
        ApplyQtLanguage(language);
        w.FormLanguage();
        const QString tag = language == 0 ? "ko" : "en";
        SaveModal(dir, "frmSetGraph_" + tag, [&] { w.RunCommand(Command::Graph); });
        SaveModal(dir, "dlgSetLineColor_" + tag, [&] { w.RunCommand(Command::LineColor); });
    }
    ApplyQtLanguage(1);
    tSettings().Language = 1;
}
