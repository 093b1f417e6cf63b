// The graph setup and line colour dialogs over the program's main window:
// their commands open them, Apply reaches the window (unit captions, the
// loaded sample, the result points), OK of the colours recolours the labels;
// and pictures of both dialogs in English and Korean, written only when
// QIREL_SCREENSHOT_DIR names a folder (run under Xvfb, e.g.
// xvfb-run -a -s "-screen 0 1600x1200x24" with QT_QPA_PLATFORM=xcb).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>

#include "core/data_file.h"
#include "core/loaded_samples.h"
#include "core/result_items.h"
#include "core/settings.h"
#include "graph/graph_setup.h"
#include "graph/output_surface.h"
#include "graph/recording_surface.h"
#include "graph/stored_curves.h"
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
        parts.curves = std::make_unique<GraphCurveDisplay>(*parts.screen);
        parts.results = std::make_unique<AnalysisResults>(*parts.lot);
        parts.files = std::make_unique<QtFileCommands>(*parts.lot);
        parts.marks = std::make_unique<ResultMarksOverlay>();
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
        QWidget* had = w.TestColumn().ForTests().cboSetKind;
        had->setFocus();
        w.RunCommand(c.command);
        EXPECT_EQ(shown.toStdString(), c.dialog);
        EXPECT_EQ(parent, &w);
        EXPECT_EQ(w.focusWidget(), had) << "the focus comes back to the control that had it";
    }
    // The right button on the graph opens the graph setup too.
    QString shown;
    WhenShown<QDialog>([&](QDialog* d) {
        shown = d->objectName();
        d->reject();
    });
    QTest::mouseClick(w.GraphArea().ForTests().graMain, Qt::RightButton, {}, w.GraphArea().ForTests().graMain->contentsRect().center());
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

    EXPECT_EQ(w.TestColumn().ForTests().lblMonitUnit[0]->text(), "N");
    EXPECT_EQ(w.TestColumn().ForTests().lblMonitUnit[1]->text(), "mm");
    EXPECT_EQ(w.TestColumn().ForTests().lblElasticUnit->text(), "MPa");
    EXPECT_TRUE(w.GraphArea().ForTests().lblYunit[1]->isVisibleTo(&w));
    EXPECT_EQ(w.GraphArea().ForTests().lblYunit[0]->text(), "Load [N]");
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

// A change of the load unit alone (gf to N): the load's labels read N, and
// every strength unit, the one under the live values too, stays gf/mm² as
// the setup, the result grid and the graph have it, in either language.
TEST(GraphDialogsOverTheWindow, ALoadUnitChangeLeavesTheStrengthUnitOnEveryLabel) {
    for (int language : {1, 0}) {
        ProgramWindow p;
        FrmMain& w = *p.w;
        tSettings().Units.Load = 0;    // gf
        tSettings().Units.Stress = 0;  // gf/mm²
        tSettings().Units.Area = 0;
        tSettings().Language = static_cast<std::int16_t>(language);
        SetLanguageUnitNames();
        w.FormLanguage();
        const std::string strength = language == 0 ? "gf/mm²" : "gf/mm^2";
        EXPECT_EQ(w.TestColumn().ForTests().lblElasticUnit->text().toStdString(), strength);

        WhenShown<FrmSetGraph>([](FrmSetGraph* d) {
            d->optY[2]->click();  // strength on the Y axis
            d->cboLoadUnit->setCurrentIndex(3);
            QTest::mouseClick(d->cmdOk, Qt::LeftButton);
        });
        w.RunCommand(Command::Graph);

        EXPECT_EQ(tSettings().Units.Load, 3);
        EXPECT_EQ(tSettings().Units.Stress, 0);
        const auto& column = w.TestColumn().ForTests();
        EXPECT_EQ(column.lblMonitUnit[0]->text(), "N");
        EXPECT_EQ(column.lblElasticUnit->text().toStdString(), strength) << "language " << language;
        EXPECT_EQ(GetItemUnit(9), strength);  // the result grid's yield strength
        const std::string axis = w.GraphArea().ForTests().lblYunit[0]->text().toStdString();
        EXPECT_NE(axis.find(strength), std::string::npos) << axis;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(column.lblElastic)->text(QAccessible::Description).toStdString(),
                  "Elastic slope in " + strength);
    }
    tSettings().Language = 1;
    SetLanguageUnitNames();
}

// The distance of pixel (x, y) from the straight line through (x0, y0) and
// (x1, y1).
double OffLine(double x, double y, double x0, double y0, double x1, double y1) {
    return std::fabs((x1 - x0) * (y - y0) - (y1 - y0) * (x - x0)) / std::hypot(x1 - x0, y1 - y0);
}

// The yield lines of slot 0 as `surface` shows them lie on its shown points:
// the elastic line on the line through the window's ends, the offset line
// parallel to it and ending at the yield point.
void ExpectYieldLinesOnTheCurve(const RecordingSurface& r, const DrawTarget& target) {
    const ResultRecord& res = aSampleResult(0);
    auto pixel = [&target](const CurvePoint& p) {
        double x = WorldToPixelX(target, p.Disp), y = WorldToPixelY(target, 0, p.Load);
        if (target.IsPage()) {
            x += target.plot.left;
            y += target.plot.top;
        }
        return std::pair{x, y};
    };
    const auto [xF, yF] = pixel(GetSamplePoint(0, res.ElasticFrom));
    const auto [xT, yT] = pixel(GetSamplePoint(0, res.ElasticTo));
    const auto [xY, yY] = pixel(GetSamplePoint(0, res.YieldIndex));
    std::vector<RecordingSurface::Primitive> elastic, offset;
    for (const auto& l : r.Drawn(RecordingSurface::Kind::Line)) {
        if (l.color == static_cast<std::uint32_t>(tSettings().Colors.YieldLine[0])) elastic.push_back(l);
        if (l.color == static_cast<std::uint32_t>(tSettings().Colors.YieldLine[1])) offset.push_back(l);
    }
    ASSERT_EQ(elastic.size(), 1u);
    ASSERT_EQ(offset.size(), 1u);
    const auto& e = elastic[0];
    EXPECT_LT(OffLine(e.x0, e.y0, xF, yF, xT, yT), 1.0);
    EXPECT_LT(OffLine(e.x1, e.y1, xF, yF, xT, yT), 1.0);
    const auto& o = offset[0];
    EXPECT_NEAR(o.x1, xY, 1.0);
    EXPECT_NEAR(o.y1, yY, 1.0);
    // Parallel: the offset line's start lies as far from the elastic line as
    // its end.
    EXPECT_NEAR(OffLine(o.x0, o.y0, xF, yF, xT, yT), OffLine(o.x1, o.y1, xF, yF, xT, yT), 1.0);
}

TEST(GraphDialogsOverTheWindow, YieldLinesFollowTheShownPointsAfterAUnitChange) {
    ProgramWindow p;
    FrmMain& w = *p.w;
    tSettings().Units.Load = 1;  // kgf and mm, as the sample
    tSettings().Units.Length = 0;
    tSettings().Units.Stress = 5;
    tSettings().Units.Area = 0;
    tSettings().View.AutoScale[1] = -1;  // Auto Size scales the graph to the sample
    tSettings().Yield.ShowLines = -1;
    tSettings().Yield.Method = 0;
    tSettings().Colors.YieldLine = {static_cast<std::int32_t>(RgbColor(1, 2, 3)),
                                  static_cast<std::int32_t>(RgbColor(4, 5, 6))};
    // A toe, then a straight rise whose line does not pass through 0, then a
    // slow plastic rise.
    const fs::path path = p.folder.path() / "toe.dat";
    DataInfoRecord info;
    info.LoadUnit = 1;
    info.LengthUnit = 0;
    info.StressUnit = 5;
    info.AreaUnit = 0;
    info.Area = 20;
    info.GaugeLength = 50;
    std::vector<CurvePoint> pts;
    for (int i = 0; i <= 500; ++i) {
        const double d = 0.02 * i;
        const double load = d < 0.4 ? 50 * d : d < 2 ? 250 * d - 80 : 420 + 10 * (d - 2);
        pts.push_back({load, d, 0, 0, 0.1 * i});
    }
    FillSegmentIndex(info, static_cast<std::int32_t>(pts.size()));
    ASSERT_TRUE(WriteDataFile(path.string(), info, ResultRecord{}, pts));
    ASSERT_TRUE(p.parts.files->Commands().LoadDataFile(path.string()));
    w.cmdAutoSize_Click();
    ASSERT_NE(aSampleResult(0).ElasticSlope, 0);
    ASSERT_NE(aSampleResult(0).ElasticIntercept, 0);

    // As loaded; kgf to N and mm to cm; then back to kgf with cm kept.
    for (const auto& units : {std::pair{1, 0}, std::pair{3, 1}, std::pair{1, 1}}) {
        const int load = units.first, length = units.second;
        SCOPED_TRACE(load);
        WhenShown<FrmSetGraph>([load, length](FrmSetGraph* d) {
            d->cboLoadUnit->setCurrentIndex(load);
            d->cboDispUnit->setCurrentIndex(length);
            QTest::mouseClick(d->cmdOk, Qt::LeftButton);
        });
        w.RunCommand(Command::Graph);
        ASSERT_EQ(tSettings().Units.Load, load);
        ASSERT_EQ(tSettings().Units.Length, length);

        // The record's elastic line passes through the shown window ends.
        const ResultRecord& res = aSampleResult(0);
        for (const std::int32_t end : {res.ElasticFrom, res.ElasticTo}) {
            const CurvePoint q = GetSamplePoint(0, end);
            EXPECT_NEAR(res.ElasticSlope * q.Disp + res.ElasticIntercept, q.Load, 1e-6 * std::fabs(q.Load));
        }

        // On the screen graph.
        RecordingSurface screen(6000, 4000);
        const DrawTarget onScreen = ScreenTarget(&screen);
        DrawAllCurves(onScreen, p.parts.marks.get());
        ExpectYieldLinesOnTheCurve(screen, onScreen);

        // On a page of the report (the picture surface draws the same way).
        RecordingSurface page(20000, 28000, ScaleUnit::Twips);
        const DrawTarget onPage{&page, kPictureSurface, PlotArea{1000, 1000, 19000, 14000}};
        DrawAllCurves(onPage, p.parts.marks.get());
        ExpectYieldLinesOnTheCurve(page, onPage);
    }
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
    EXPECT_EQ(TextColor(w.TestColumn().ForTests().lblMonit[0]), QColor(0, 0, 255));
    EXPECT_EQ(TextColor(w.TestColumn().ForTests().lblMonit[1]), QColor(255, 0, 0));
    EXPECT_EQ(TextColor(w.TestColumn().ForTests().lblMonit[2]), QColor(255, 0, 0));
    EXPECT_EQ(TextColor(w.GraphArea().ForTests().lblPointY[0]), QColor(0, 0, 255));
    EXPECT_EQ(TextColor(w.GraphArea().ForTests().lblY[3]), QColor(0, 0, 255));
    EXPECT_EQ(TextColor(w.GraphArea().ForTests().lblPointX), QColor(0, 0, 0));
    EXPECT_EQ(TextColor(w.GraphArea().ForTests().lblXunit), QColor(0, 0, 0));
    EXPECT_EQ(TextColor(w.GraphArea().ForTests().lblX[0]), QColor(0, 0, 0));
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
