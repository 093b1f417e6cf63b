// A change of test kind on the main window with the program's own parts:
// the loaded sample is drawn again on the new kind's axes, so that the
// cross hair on the curve reads the values the sample has.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <optional>
#include <string>

#include "core/data_file.h"
#include "core/sample_test_support.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/settings_record.h"
#include "graph/axis_labels.h"
#include "graph/graph_setup.h"
#include "graph/output_surface.h"
#include "mainwindow/ui/program_window.h"

using namespace qirel;

namespace {

namespace fs = std::filesystem;

class KindChangeOnTheWindow : public ProgramWindowTest {
protected:
    // A tension sample in kgf and mm whose load rises straight to a sharp
    // maximum of 600 kgf at 6 mm and falls to 300 kgf at 8 mm.
    std::string PeakSample() {
        const fs::path path = data / "peak.dat";
        DataInfoRecord info = sampletest::InfoKgfMm();
        std::vector<CurvePoint> pts;
        for (int i = 0; i <= 800; ++i) {
            const double d = i / 100.0;
            pts.push_back({d <= 6 ? 100 * d : 600 - 150 * (d - 6), d, 0, 0, d});
        }
        FillSegmentIndex(info, static_cast<std::int32_t>(pts.size()));
        EXPECT_TRUE(WriteDataFile(path.string(), info, ResultRecord{}, pts));
        return path.string();
    }

    // The topmost pixel of the first curve's colour in the graph's drawing.
    std::optional<QPoint> CurveTop() {
        const std::uint32_t c = GetCurveColor(0, 0);
        const QColor colour(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                            static_cast<int>((c >> 16) & 0xFF));
        const QImage& drawing = w->GraphArea().ForTests().graMain->Drawing();
        for (int y = 0; y < drawing.height(); ++y) {
            int first = -1, last = -1;
            for (int x = 0; x < drawing.width(); ++x)
                if (drawing.pixelColor(x, y) == colour) {
                    if (first < 0) first = x;
                    last = x;
                }
            if (first >= 0) return QPoint((first + last) / 2, y);
        }
        return std::nullopt;
    }

    static double Number(const QLabel* label) { return ParseLeadingNumber(label->text().toStdString()); }
};

TEST_F(KindChangeOnTheWindow, TheCrossHairOnTheCurvesMaximumReadsTheSamplesMaximum) {
    tSettings().ShowPoints = 0;
    tSettings().Yield.ShowLines = 0;
    tSettings().View.CrossHair = -1;
    // The kinds chosen after tension, each with ranges of its own that the
    // curve lies in.
    const struct {
        int kind;
        double loadMax, dispMax;
    } cases[] = {{6, 1000, 20}, {1, 800, 12}, {0, 700, 10}};
    for (const auto& c : cases) {
        GraphSetup& g = tSettings().Graph[static_cast<std::size_t>(c.kind)];
        g.XQuantity = 1;
        g.YQuantity[0] = 0;
        g.AxisRange[0] = 0, g.AxisRange[1] = c.loadMax;
        g.AxisRange[2] = 0, g.AxisRange[3] = c.dispMax;
    }
    tSettings().View.AutoScale[1] = 0;  // the opening keeps the ranges
    Open(PeakSample());
    ASSERT_EQ(tSettings().TestKind, 0);
    const CurvePoint max = aSampleCurve(0).Shown[static_cast<std::size_t>(aSampleResult(0).MaxIndex)];
    ASSERT_DOUBLE_EQ(max.Load, 600);

    const auto& panel = w->GraphArea().ForTests();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        w->TestColumn().ForTests().cboSetKind->setCurrentIndex(c.kind);
        QApplication::processEvents();
        ASSERT_EQ(tSettings().TestKind, c.kind);
        ASSERT_EQ(CurrentGraph().AxisRange[1], c.loadMax);  // the kind's own ranges

        const std::optional<QPoint> top = CurveTop();
        ASSERT_TRUE(top.has_value());
        const QPoint at = panel.graMain->contentsRect().topLeft() + *top;
        QTest::mouseMove(panel.graMain, at + QPoint(1, 0));
        QTest::mouseMove(panel.graMain, at);
        QApplication::processEvents();
        ASSERT_TRUE(panel.lblPointX->isVisible());
        // Within two pixels' worth of the point.
        const OutputSurface* s = w->Screen().surface;
        const double perX = PixelToWorldX(s, 1) - PixelToWorldX(s, 0);
        const double perY = PixelToWorldY(s, 0, 0) - PixelToWorldY(s, 0, 1);
        EXPECT_NEAR(Number(panel.lblPointX), max.Disp, 2 * perX) << panel.lblPointX->text().toStdString();
        EXPECT_NEAR(Number(panel.lblPointY[0]), max.Load, 2 * perY) << panel.lblPointY[0]->text().toStdString();
    }
}

}  // namespace
