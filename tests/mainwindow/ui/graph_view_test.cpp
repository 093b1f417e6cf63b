// The graph of the main window under the mouse and the keyboard (offscreen):
// the cross-hair read-out, a drag that zooms, the right click, the axis range
// editor on the tick labels, the view option buttons and the graph picture.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/data_file.h"
#include "core/fileio.h"
#include "core/history.h"
#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "graph/graph_mouse.h"
#include "graph/graph_setup.h"
#include "graph/grid.h"
#include "graph/stored_curves.h"
#include "mainwindow/ui/fakes.h"
#include "mainwindow/ui/graph_view.h"

using namespace qirel;

namespace {

namespace fs = std::filesystem;

// A ManualYield whose hand selections both answer false; installing it as the screen's manualYield
// gives the re-yield check box something to switch on.
struct AnyYield : ManualYield {
    bool SelectElasticRangeByHand(const std::string&, int, double, double, double, double) override { return false; }
    bool SetYieldPointByHand(const std::string&, int, double, double) override { return false; }
};

// Each test gets a new window from WindowRig, shown at 1200 × 900 with language 1. The sample set
// is global and is emptied on both sides of every test.
class GraphUnderMouse : public ::testing::Test {
protected:
    // Samples are cleared before Make so the window starts with none. processEvents lays out and
    // shows the graph before any mouse event reaches it. SetLanguageUnitNames follows the language
    // change so unit captions such as " mm" match it.
    void SetUp() override {
        LoadedSamples().Clear();
        w = rig.Make();
        ASSERT_TRUE(w->Load());
        w->resize(1200, 900);
        w->show();
        QApplication::processEvents();
        tSettings().Language = 1;
        SetLanguageUnitNames();
    }
    void TearDown() override { LoadedSamples().Clear(); }
    // A sample data file in the program folder, loaded as the only sample.
    std::string LoadOne(const std::string& name = "one.dat") {
        // The file goes in the rig's program folder, so a picture written beside it lands there
        // too.
        const std::string path = (rig.dir.path() / name).string();
        DataInfoRecord info;
        info.LoadUnit = 1;
        std::vector<CurvePoint> pts;
        // The 50 points run from load 0, displacement 0 to load 98, displacement 49; the first
        // field is the load and the second the displacement.
        for (int i = 0; i < 50; ++i) pts.push_back({2.0 * i, 1.0 * i, 0, 0, 0.1 * i});
        EXPECT_TRUE(WriteDataFile(path, info, ResultRecord{}, pts));
        // The slot's curve is filled by hand with the written points and their count, so the graph
        // has the points of this sample to draw.
        const int slot = LoadedSamples().Add(path, kFormatBinary);
        aSampleCurve(slot).Shown.assign(pts.begin(), pts.end());
        aSampleCurve(slot).Count = static_cast<std::int32_t>(pts.size());
        // This keeps the rig's file record in step with the global sample count, which is 1 after
        // the first call and 2 after the second.
        rig.files.samples = nSampleCount();
        return path;
    }
    // This turns a point in graph coordinates into a widget point by adding the contents rect's
    // top-left. Fractions are cut off, so At(99.7, 0) has x 99.
    QPoint At(double x, double y) const { return w->GraphArea().ForTests().graMain->contentsRect().topLeft() + QPoint(int(x), int(y)); }
    // AxisRange holds min/max pairs, so entry e's maximum is at 2e+1. Entry 1 is index 3, the
    // displacement axis; entry 0 is indices 0 and 1.
    double Max(int entry) { return CurrentGraph().AxisRange[static_cast<std::size_t>(2 * entry + 1)]; }

    WindowRig rig;
    std::unique_ptr<FrmMain> w;
};

TEST_F(GraphUnderMouse, TheCrossHairFollowsThePointerAndLeavesWithIt) {
    // -1 switches the cross-hair on.
    tSettings().View.CrossHair = -1;
    // Two moves: a move to where the pointer already is reports nothing.
    QTest::mouseMove(w->GraphArea().ForTests().graMain, At(90, 70));
    QTest::mouseMove(w->GraphArea().ForTests().graMain, At(100, 80));
    QApplication::processEvents();
    EXPECT_TRUE(w->Graph().Mouse().CrossLinesShown());
    EXPECT_TRUE(w->GraphArea().ForTests().lblPointX->isVisible());
    EXPECT_TRUE(w->GraphArea().ForTests().lblPointY[0]->isVisible());
    // Only the first Y read-out appears; the second stays hidden.
    EXPECT_FALSE(w->GraphArea().ForTests().lblPointY[1]->isVisible());
    EXPECT_TRUE(w->GraphArea().ForTests().lblPointX->text().endsWith(" mm"));
    // The X read-out sits 12 px right of and 10 px below the pointer, here at (112, 90).
    EXPECT_EQ(w->GraphArea().ForTests().lblPointX->pos(), At(100 + 12, 80 + 10));

    // A Leave event sent straight to the graph hides the lines and the read-out together.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w->GraphArea().ForTests().graMain, &leave);
    EXPECT_FALSE(w->Graph().Mouse().CrossLinesShown());
    EXPECT_FALSE(w->GraphArea().ForTests().lblPointX->isVisible());
}

TEST_F(GraphUnderMouse, ADragZoomsAndARightClickOpensTheGraphSetup) {
    LoadOne();
    CurrentGraph().AxisRange[3] = 100;  // displacement 0..100
    // A drag from x 0 to (width-1)/2 covers half the plot. With displacement 0..100, the new
    // maximum comes out near 50, and the 0.2 tolerance allows for pixel rounding.
    const int width = static_cast<int>(w->GraphArea().ForTests().graMain->Surface().ScaleWidth());
    QTest::mousePress(w->GraphArea().ForTests().graMain, Qt::LeftButton, {}, At(0, 10));
    QTest::mouseMove(w->GraphArea().ForTests().graMain, At((width - 1) / 2.0, 60));
    EXPECT_TRUE(w->Graph().Mouse().DragFigureShown());
    QTest::mouseRelease(w->GraphArea().ForTests().graMain, Qt::LeftButton, {}, At((width - 1) / 2.0, 60));
    EXPECT_FALSE(w->Graph().Mouse().DragFigureShown());
    EXPECT_NEAR(Max(1), 50, 0.2);

    // The first right click opens the graph setup once. With testState 1 the second click opens
    // nothing more, so the count stays 1.
    QTest::mouseClick(w->GraphArea().ForTests().graMain, Qt::RightButton, {}, At(50, 50));
    EXPECT_EQ(rig.log.Count("frmSetGraph"), 1);
    rig.link.testState = 1;  // not during a test
    QTest::mouseClick(w->GraphArea().ForTests().graMain, Qt::RightButton, {}, At(50, 50));
    EXPECT_EQ(rig.log.Count("frmSetGraph"), 1);
}

TEST_F(GraphUnderMouse, AfterAZoomTheCrossHairReadsTheNewRanges) {
    LoadOne();
    tSettings().View.CrossHair = -1;
    // The axes are redrawn so the pixel-to-value mapping uses the 0..100 range before the drag.
    CurrentGraph().AxisRange[2] = 0;  // displacement 0..100
    CurrentGraph().AxisRange[3] = 100;
    qirel::RedrawAxes(w->Screen());
    // This earlier move shows the cross-hair before the press.
    QTest::mouseMove(w->GraphArea().ForTests().graMain, At(90, 40));
    QTest::mousePress(w->GraphArea().ForTests().graMain, Qt::LeftButton, {}, At(100, 50));
    QTest::mouseMove(w->GraphArea().ForTests().graMain, At(300, 250));
    // Released a little beyond the last move: the lines stand where the
    // pointer is, and the read-out gives the values there in the new ranges.
    QTest::mouseRelease(w->GraphArea().ForTests().graMain, Qt::LeftButton, {}, At(310, 262));
    QApplication::processEvents();
    // A box from x 100 to 310 on a 0..100 axis leaves a maximum well under 60.
    const double xMax = CurrentGraph().AxisRange[3];
    ASSERT_LT(xMax, 60);  // zoomed in
    EXPECT_TRUE(w->Graph().Mouse().CrossLinesShown());
    EXPECT_EQ(w->Graph().Mouse().CrossPoint(), QPointF(310, 262));
    const GraphSetup& g = CurrentGraph();
    // The expected captions come from the same caption function fed with pixel (310, 262) in the
    // zoomed ranges. This proves the read-out was recomputed after the zoom, not kept from before
    // it.
    EXPECT_EQ(w->GraphArea().ForTests().lblPointX->text().toStdString(), *ReadoutCaption(g.XQuantity, PixelToWorldX(w->Screen().surface, 310), true, g, false));
    EXPECT_EQ(w->GraphArea().ForTests().lblPointY[0]->text().toStdString(), *ReadoutCaption(g.YQuantity[0], PixelToWorldY(w->Screen().surface, 0, 262), false, g, false));
    EXPECT_EQ(w->GraphArea().ForTests().lblPointX->pos(), At(310 + 12, 262 + 10));
}

TEST_F(GraphUnderMouse, TheRangeEditorOpensOnATickLabelAndStoresOnEnter) {
    qirel::RedrawAxes(w->Screen());  // the labels of the real graph (the window's curve service is a fake)
    // A tick label in the middle of the Y axis.
    QLabel* tick = w->GraphArea().ForTests().lblY[2];
    ASSERT_TRUE(tick->isVisible());
    auto* fraMaster = qobject_cast<QGroupBox*>(w->Control("fraMaster"));
    auto* max = qobject_cast<QLineEdit*>(w->Control("txtMaster", 0));
    auto* min = qobject_cast<QLineEdit*>(w->Control("txtMaster", 1));
    ASSERT_TRUE(fraMaster && max && min);

    // The right click opens fraMaster at the label's bottom-right corner, titled with the Y axis
    // unit. The maximum box shows 100 with one decimal.
    QTest::mouseClick(tick, Qt::RightButton);
    EXPECT_TRUE(fraMaster->isVisible());
    EXPECT_EQ(fraMaster->title(), w->GraphArea().ForTests().lblYunit[0]->text());
    EXPECT_EQ(fraMaster->pos(), QPoint(tick->x() + tick->width(), tick->y() + tick->height()));
    EXPECT_EQ(max->text(), "100.0");

    max->setFocus();
    QApplication::processEvents();
    max->selectAll();
    QTest::keyClicks(max, "20");
    // Key_Down moves from the maximum box to the minimum box, and Return stores the range.
    QTest::keyClick(max, Qt::Key_Down);  // to the minimum
    min->selectAll();
    QTest::keyClicks(min, "80");
    QTest::keyClick(min, Qt::Key_Return);
    EXPECT_FALSE(fraMaster->isVisible());
    // The typed maximum 20 and minimum 80 are stored as 20..80.
    EXPECT_EQ(CurrentGraph().AxisRange[0], 20);  // in order
    EXPECT_EQ(CurrentGraph().AxisRange[1], 80);
    EXPECT_EQ(w->GraphArea().ForTests().lblY[0]->text(), "20");  // the axes were laid out again

    // The first Escape on an X tick label restores the box, and the second closes the editor. The
    // X maximum keeps its 100.
    QTest::mouseClick(w->GraphArea().ForTests().lblX[1], Qt::RightButton);
    EXPECT_TRUE(fraMaster->isVisible());
    max->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(max, "9");
    QTest::keyClick(max, Qt::Key_Escape);  // undoes the typing
    EXPECT_TRUE(fraMaster->isVisible());
    QTest::keyClick(max, Qt::Key_Escape);  // closes
    EXPECT_FALSE(fraMaster->isVisible());
    EXPECT_EQ(Max(1), 100);
}

// Max 1e308 and min -1e308 give a range no number spans: it is refused as a
// bad range, and the editor shows the range in force again.
TEST_F(GraphUnderMouse, TheRangeEditorRefusesARangeBeyondNumbers) {
    qirel::RedrawAxes(w->Screen());
    QLabel* tick = w->GraphArea().ForTests().lblY[2];
    auto* fraMaster = qobject_cast<QGroupBox*>(w->Control("fraMaster"));
    auto* max = qobject_cast<QLineEdit*>(w->Control("txtMaster", 0));
    auto* min = qobject_cast<QLineEdit*>(w->Control("txtMaster", 1));
    ASSERT_TRUE(fraMaster && max && min);
    const auto before = CurrentGraph().AxisRange;
    const QString tickText = tick->text();

    QTest::mouseClick(tick, Qt::RightButton);
    max->setFocus();
    QApplication::processEvents();
    max->selectAll();
    QTest::keyClicks(max, "1e308");
    QTest::keyClick(max, Qt::Key_Down);
    min->selectAll();
    QTest::keyClicks(min, "-1e308");
    QTest::keyClick(min, Qt::Key_Return);
    // Return here keeps the editor open and puts back the range in force, 100.0 and 0.0. Nothing
    // is stored and the axis is not laid out again.
    EXPECT_TRUE(fraMaster->isVisible());
    EXPECT_EQ(max->text(), "100.0");
    EXPECT_EQ(min->text(), "0.0");
    EXPECT_EQ(CurrentGraph().AxisRange, before);
    EXPECT_EQ(tick->text(), tickText) << "the axis keeps its labels";
}

TEST_F(GraphUnderMouse, ManualYieldNeedsExactlyOneSample) {
    AnyYield yield;
    w->Screen().manualYield = &yield;
    // With no sample loaded, checking the box is undone at once and ReYield stays false.
    w->GraphArea().ForTests().chkReYield->setChecked(true);  // nothing loaded
    EXPECT_FALSE(w->GraphArea().ForTests().chkReYield->isChecked());
    EXPECT_FALSE(w->Graph().Mouse().Mouse().ReYield());
    LoadOne();
    w->GraphArea().ForTests().chkReYield->setChecked(true);
    // With exactly one sample the box stays checked and ReYield turns on. With a second sample it
    // is refused again.
    EXPECT_TRUE(w->Graph().Mouse().Mouse().ReYield());
    w->GraphArea().ForTests().chkReYield->setChecked(false);
    LoadOne("two.dat");
    w->GraphArea().ForTests().chkReYield->setChecked(true);
    EXPECT_FALSE(w->GraphArea().ForTests().chkReYield->isChecked());
    EXPECT_FALSE(w->Graph().Mouse().Mouse().ReYield());
}

TEST_F(GraphUnderMouse, AutoSizeWithNothingLoadedDoesNothing) {
    // The log is emptied so only calls made by the button are counted. With nothing loaded there
    // are none; with one sample there is one axis redraw and one drawing of all curves.
    rig.log.calls.clear();
    w->GraphArea().ForTests().cmdAutoSize->click();
    EXPECT_TRUE(rig.log.calls.empty());
    LoadOne();
    w->GraphArea().ForTests().cmdAutoSize->click();
    EXPECT_EQ(rig.log.Count("RedrawAxes"), 1);
    EXPECT_EQ(rig.log.Count("DrawAllCurves(0)"), 1);
}

TEST_F(GraphUnderMouse, ThePictureIsWrittenBesideTheLoadedSample) {
    const std::string data = LoadOne("Noname_001.dat");
    const fs::path bmp = rig.dir.path() / "Noname_001.bmp";
    // An existing file at the picture's path; one scripted Yes answers the window's prompt.
    ASSERT_TRUE(WriteFileAtomic(bmp, std::string_view("an older picture")));
    rig.messages.answers = {ScriptedPrompts::Yes};
    w->GraphArea().ForTests().cmdSavePicture->click();
    QImage picture;
    ASSERT_TRUE(picture.load(QString::fromStdString(bmp.string()), "BMP"));
    // The picture is named after the data file (Noname_001.dat gives Noname_001.bmp). It is 660 ×
    // 480 and equals the window's picture after a format conversion, so the older text was
    // replaced.
    EXPECT_EQ(picture.size(), QSize(660, 480));
    EXPECT_TRUE(w->Graph().Picture() == picture.convertToFormat(w->Graph().Picture().format()));
    // The data file is untouched, and only the picture beside it was added.
    EXPECT_TRUE(fs::exists(data));

    // A folder that does not exist: reported, and the program goes on.
    sHistory().clear();
    // Pointing the sample at a folder that does not exist makes the write fail. The failure
    // appears in status panel 2 and in the history.
    LoadedSamples()[0].File = (rig.dir.path() / "gone" / "x.dat").string();
    rig.messages.answers = {ScriptedPrompts::Yes};
    w->GraphArea().ForTests().cmdSavePicture->click();
    EXPECT_TRUE(w->StatusPanel(2).startsWith("Cannot save the graph picture: "));
    EXPECT_NE(sHistory().find("Cannot save the graph picture"), std::string::npos);
}

}  // namespace
