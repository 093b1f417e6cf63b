// The yield on the main window, with the program's own parts: "Re" and a
// drag or a click on the graph choose the yield of the one loaded sample and
// write its result record into a copy of a data file (nothing else in the
// file changes; a text export's file not at all); the yield setup opens from
// its command; and, with QIREL_SCREENSHOT_DIR set, pictures of a tension
// sample with its yield lines and marks and of the dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "core/data_file.h"
#include "core/fileio.h"
#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "graph/graph_setup.h"
#include "graph/output_surface.h"
#include "mainwindow/ui/fakes.h"
#include "mainwindow/ui/program_look.h"
#include "mainwindow/ui/program_parts.h"
#include "mainwindow/ui/program_window.h"
#include "mainwindow/ui/tension_samples.h"
#include "support/result_record_file.h"
#include "support/screenshots.h"
#include "support/temp_dir.h"
#include "support/when_shown.h"

using namespace qirel;

namespace {

namespace fs = std::filesystem;

class YieldOnTheWindow : public ProgramWindowTest {
protected:
    void AddDialogs(DialogTable& table) override { AddYieldDialog(table); }

    // The graph position of a data point (X quantity, Y axis 0), in the
    // graph widget's coordinates.
    QPoint At(double x, double y) const {
        return w->GraphArea().ForTests().graMain->contentsRect().topLeft() +
               QPoint(static_cast<int>(std::lround(WorldToPixelX(w->Screen().Target(), x))),
                      static_cast<int>(std::lround(WorldToPixelY(w->Screen().Target(), 0, y))));
    }
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(w->GraphArea().ForTests().graMain, Qt::LeftButton, {}, from);
        QTest::mouseMove(w->GraphArea().ForTests().graMain, to);
        QTest::mouseRelease(w->GraphArea().ForTests().graMain, Qt::LeftButton, {}, to);
        QApplication::processEvents();
    }
    static ResultRecord FileResult(const std::string& path) { return ResultRecordOfFile(path); }
};

TEST_F(YieldOnTheWindow, ReIsEnabledWithTheProgramsRoutinesAndArmsOnlyWithOneSample) {
    EXPECT_TRUE(w->GraphArea().ForTests().chkReYield->isEnabled());
    w->GraphArea().ForTests().chkReYield->click();
    EXPECT_FALSE(w->GraphArea().ForTests().chkReYield->isChecked());  // nothing loaded
}

TEST_F(YieldOnTheWindow, DragAndClickChooseTheYieldAndOnlyTheResultRecordChangesInTheFile) {
    const fs::path path = data / "copy.dat";
    WriteTensionSample(path, 3000, 1.0, 7);
    Open(path.string());
    ASSERT_EQ(nSampleCount(), 1);
    const Bytes original = *ReadWholeFile(path);
    const ResultRecord automatic = aSampleResult(0);

    // A drag along the straight start of the curve: its ends become the window.
    w->GraphArea().ForTests().chkReYield->click();
    ASSERT_TRUE(w->GraphArea().ForTests().chkReYield->isChecked());
    Drag(At(0.1, 87), At(0.4, 349));
    EXPECT_FALSE(w->GraphArea().ForTests().chkReYield->isChecked());
    const ResultRecord& r = aSampleResult(0);
    EXPECT_EQ(r.YieldMode, kYieldElasticKept);
    EXPECT_NEAR(GetSamplePoint(0, r.ElasticFrom).Disp, 0.1, 0.05);
    EXPECT_NEAR(GetSamplePoint(0, r.ElasticTo).Disp, 0.4, 0.05);
    EXPECT_NE(r.ElasticFrom, automatic.ElasticFrom);
    ResultRecord stored = FileResult(path.string());
    EXPECT_EQ(stored.YieldMode, kYieldElasticKept);
    EXPECT_EQ(stored.ElasticFrom, r.ElasticFrom);
    EXPECT_EQ(stored.ElasticTo, r.ElasticTo);
    EXPECT_EQ(stored.YieldIndex, r.YieldIndex);
    ExpectOnlyTheResultRecordChanged(original, *ReadWholeFile(path));

    // A click at 300 kgf on the rising part: the point nearest in load.
    w->GraphArea().ForTests().chkReYield->click();
    const QPoint click = At(0.35, 300);
    QTest::mouseClick(w->GraphArea().ForTests().graMain, Qt::LeftButton, {}, click);
    QApplication::processEvents();
    EXPECT_EQ(r.YieldMode, kYieldSetByHand);
    EXPECT_NEAR(r.Load[kResultYield], 300, 5);
    EXPECT_EQ(r.Load[kResultYield], GetSamplePoint(0, r.YieldIndex).Load);
    stored = FileResult(path.string());
    EXPECT_EQ(stored.YieldMode, kYieldSetByHand);
    EXPECT_EQ(stored.YieldIndex, r.YieldIndex);
    ExpectOnlyTheResultRecordChanged(original, *ReadWholeFile(path));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(YieldOnTheWindow, ATextExportKeepsItsFileByteForByte) {
    std::string text = "Tension\r\nLoad,Disp,Time\r\nkgf,mm,sec\r\n";
    for (int i = 0; i <= 100; ++i)
        text += std::to_string(i <= 60 ? 10.0 * i : 600.0 + (i - 60)) + "," + std::to_string(0.01 * i) + "," +
                std::to_string(0.1 * i) + "\r\n";
    const fs::path path = data / "export.csv";
    ASSERT_TRUE(WriteFileAtomic(path, std::string_view(text)));
    Open(path.string());
    ASSERT_EQ(LoadedSamples()[0].Format, kFormatText);
    const Bytes original = *ReadWholeFile(path);

    w->GraphArea().ForTests().chkReYield->click();
    Drag(At(0.1, 100), At(0.4, 400));
    EXPECT_EQ(aSampleResult(0).YieldMode, kYieldElasticKept);
    w->GraphArea().ForTests().chkReYield->click();
    QTest::mouseClick(w->GraphArea().ForTests().graMain, Qt::LeftButton, {}, At(0.3, 300));
    QApplication::processEvents();
    EXPECT_EQ(aSampleResult(0).YieldMode, kYieldSetByHand);
    EXPECT_EQ(*ReadWholeFile(path), original);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(YieldOnTheWindow, TheYieldSetupOpensFromItsCommandOverTheWindow) {
    const ShownDialog shown = DialogShownBy([&] { w->RunCommand(Command::Yield); });
    EXPECT_EQ(shown.name.toStdString(), "dlgYield");
    EXPECT_EQ(shown.parent, w.get());
}

// ---------------------------------------------------------------------------
// Pictures

TEST(Screenshots, TensionSampleWithYieldLinesAndMarks) {
    const QString dir = ScreenshotDir();
    if (dir.isEmpty()) GTEST_SKIP() << "QIREL_SCREENSHOT_DIR not set";
    ApplyProgramLook(*qApp);
    PictureWindow picture;
    ASSERT_TRUE(picture.loaded);
    FrmMain& w = *picture.w;
    ProgramParts& parts = picture.parts;
    const fs::path path = picture.data / "Noname_001.dat";
    WriteTensionSample(path, 3000, 1.0, 11);
    tSettings().Print.CurveLabels = -1;
    tSettings().Yield.ShowLines = -1;
    for (const int language : {1, 0}) {
        tSettings().Language = static_cast<std::int16_t>(language);
        SetLanguageUnitNames();
        w.FormLanguage();
        if (language == 1) {
            w.show();
            QApplication::setActiveWindow(&w);
            QApplication::processEvents();
            // The point marks by their toolbar key.
            ASSERT_TRUE(w.tlbButton[7]->isCheckable());
            w.tlbButton[7]->trigger();
            ASSERT_EQ(tSettings().ShowPoints, -1);
            ASSERT_TRUE(parts.files->Commands().LoadDataFile(path.string()));
            // A check point, as the curve tracer sets one, with its coordinates.
            aSampleResult(0).CheckOn[0] = -1;
            aSampleResult(0).CheckIndex[0] = 2400;
        }
        w.cmdAutoSize_Click();
        const QString suffix = language == 1 ? "_en" : "_ko";
        Save(&w, dir, "yield_lines_and_marks" + suffix);
        Save(w.fraMain, dir, "yield_lines_and_marks_graph" + suffix);
        SaveModal(dir, "dlg_yield" + suffix, [&] { w.RunCommand(Command::Yield); });
    }
    // Zoomed into the start: the elastic line, the offset line and the yield mark.
    GraphSetup& g = CurrentGraph();
    g.AxisRange[0] = 0;  // load
    g.AxisRange[1] = 600;
    g.AxisRange[2] = 0;  // displacement
    g.AxisRange[3] = 2;
    parts.curves->RedrawAxes();
    parts.curves->DrawAllCurves(kScreenSurface);
    Save(w.fraMain, dir, "yield_lines_zoomed_ko");

    // The elastic range dragged by hand over the start of the curve: the
    // lines follow the chosen window; then a yield point clicked by hand:
    // its mark alone.
    auto at = [&w](double x, double y) {
        return w.GraphArea().ForTests().graMain->contentsRect().topLeft() +
               QPoint(static_cast<int>(std::lround(WorldToPixelX(w.Screen().Target(), x))),
                      static_cast<int>(std::lround(WorldToPixelY(w.Screen().Target(), 0, y))));
    };
    w.GraphArea().ForTests().chkReYield->click();
    QTest::mousePress(w.GraphArea().ForTests().graMain, Qt::LeftButton, {}, at(0.05, 150));
    QTest::mouseMove(w.GraphArea().ForTests().graMain, at(0.3, 60));
    Save(w.fraMain, dir, "yield_range_being_dragged_ko");
    QTest::mouseRelease(w.GraphArea().ForTests().graMain, Qt::LeftButton, {}, at(0.3, 60));
    Save(w.fraMain, dir, "yield_range_by_hand_ko");
    w.GraphArea().ForTests().chkReYield->click();
    QTest::mouseClick(w.GraphArea().ForTests().graMain, Qt::LeftButton, {}, at(0.5, 430));
    Save(w.fraMain, dir, "yield_point_by_hand_ko");
    LoadedSamples().Clear();
}

}  // namespace
