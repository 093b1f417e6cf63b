// The screen graph with its tick labels as the main window shows it: the
// default axes are laid out, their labels sit on their grid lines without
// overlapping (on a narrow graph only some lines have one), and pictures of
// the result are written for a look by eye (build/graph-default.png,
// build/graph-two-axes.png, build/graph-narrow.png).
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QWidget>
#include <array>
#include <cmath>
#include <vector>

#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "graph/axis_labels.h"
#include "graph/grid.h"
#include "graph/ui/screen_graph.h"
#include "support/temp_dir.h"

using namespace qirel;

namespace {

// The graph corner of the main window at its start-up size: graMain at
// (840, 480) twips, 8760 × 7080 twips, with the tick labels around it.
class GraphPanel : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsDefaults(dir.path());
        frame.setFont(QFont(QStringLiteral("NanumGothic"), 9));
        frame.resize(56 + 584 + 70, 32 + 472 + 50);
        frame.setAutoFillBackground(true);
        graMain = new GraphCanvas(&frame);
        graMain->setFrameShape(QFrame::Box);  // inside: 584 × 472 pixels
        graMain->setGeometry(56, 32, 586, 474);
        labels = CreateTickLabels(&frame);
        // The window's own layout: the left Y labels right-aligned in the
        // margin, the captions above the graph and under it.
        for (QLabel* l : labels.lblY) l->setAlignment(Qt::AlignRight | Qt::AlignTop);
        for (int j = 0; j < 20; ++j) labels.lblY[static_cast<std::size_t>(j)]->setGeometry(2, 0, 50, 14);
        for (int j = 20; j < 40; ++j) labels.lblY[static_cast<std::size_t>(j)]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        labels.lblYunit[0]->move(56, 16);
        binding = BindScreenGraph(screen, graMain, labels, &frame);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }
    void TearDown() override { binding.reset(); }

    void PlaceCaptions() {
        QLabel* x = labels.lblXunit;
        x->move(graMain->x() + (graMain->width() - x->width()) / 2, graMain->y() + graMain->height() + 20);
        QLabel* y1 = labels.lblYunit[1];
        y1->move(graMain->x() + graMain->width() - y1->width(), 16);
        y1->setVisible(CurrentGraph().YAxisShown[1] == -1);
    }

    void Save(const char* name) {
        const QString path = QStringLiteral(QIREL_BUILD_DIR "/") + QString::fromLatin1(name);
        EXPECT_TRUE(frame.grab().save(path, "PNG")) << name;
    }

    // Every visible tick label of a group, in index order.
    static std::vector<QLabel*> Visible(const QLabel* const* first, int count) {
        std::vector<QLabel*> out;
        for (int i = 0; i < count; ++i)
            if (first[i]->isVisible()) out.push_back(const_cast<QLabel*>(first[i]));
        return out;
    }

    void ExpectAlignedAndApart(int xLines, int yLines, bool secondAxis) {
        const int w = graMain->contentsRect().width(), h = graMain->contentsRect().height();
        const QPoint inside = graMain->pos() + graMain->contentsRect().topLeft();
        const auto xs = Visible(labels.lblX.data(), 20);
        ASSERT_EQ(static_cast<int>(xs.size()), xLines + 1);
        for (int i = 0; i <= xLines; ++i) {
            const QRect r = xs[static_cast<std::size_t>(i)]->geometry();
            const double line = inside.x() + std::round(1.0 * w * i / xLines);
            EXPECT_NEAR(r.center().x(), line, 2.0) << "X label " << i << " " << xs[i]->text().toStdString();
            EXPECT_GT(r.top(), graMain->geometry().bottom());  // under the graph
            if (i > 0) {
                EXPECT_LT(xs[static_cast<std::size_t>(i - 1)]->geometry().right(), r.left()) << i;
            }
        }
        for (int axis = 0; axis < (secondAxis ? 2 : 1); ++axis) {
            const auto ys = Visible(labels.lblY.data() + 20 * axis, 20);
            ASSERT_EQ(static_cast<int>(ys.size()), yLines + 1);
            for (int j = 0; j <= yLines; ++j) {
                const QRect r = ys[static_cast<std::size_t>(j)]->geometry();
                const double line = inside.y() + h - std::round(1.0 * h * j / yLines);
                // The line runs through the label, a little above its middle.
                EXPECT_LE(r.top(), line) << "Y label " << j;
                EXPECT_GE(r.bottom(), line) << "Y label " << j;
                EXPECT_NEAR(r.center().y(), line, r.height() / 2.0);
                if (axis == 0) {
                    EXPECT_LT(r.right(), graMain->x());
                } else {
                    EXPECT_GT(r.left(), graMain->geometry().right());
                }
                if (j > 0) {
                    EXPECT_GT(ys[static_cast<std::size_t>(j - 1)]->geometry().top(), r.bottom()) << j;
                }
            }
        }
        if (!secondAxis) {
            for (int j = 20; j < 40; ++j) EXPECT_FALSE(labels.lblY[static_cast<std::size_t>(j)]->isVisible());
        }
    }

    TempDir dir;
    QWidget frame;
    GraphCanvas* graMain = nullptr;
    TickLabelControls labels;
    GraphScreen screen;
    std::unique_ptr<ScreenGraphBinding> binding;
};

}  // namespace

TEST_F(GraphPanel, DefaultAxes) {
    RedrawAxes(screen);
    PlaceCaptions();
    QTest::qWait(10);
    EXPECT_EQ(labels.lblX[0]->text(), QStringLiteral("0"));
    EXPECT_EQ(labels.lblX[10]->text(), QStringLiteral("100"));
    EXPECT_EQ(labels.lblY[5]->text(), QStringLiteral("50"));
    EXPECT_EQ(labels.lblXunit->text(), QStringLiteral("Displacement [mm]"));
    EXPECT_EQ(labels.lblYunit[0]->text(), QStringLiteral("Load [gf]"));
    ExpectAlignedAndApart(10, 10, false);

    // The grid is on the picture: grey major lines where the labels point.
    const QImage& img = graMain->Drawing();
    const qreal dpr = img.devicePixelRatio();
    const int x5 = static_cast<int>(std::lround(584 * 5 / 10.0 * dpr));
    EXPECT_EQ(img.pixel(x5, static_cast<int>(100 * dpr)), qRgb(192, 192, 192));
    Save("graph-default.png");
}

TEST_F(GraphPanel, TwoAxesWithZeroAndSectionLines) {
    GraphSetup& g = CurrentGraph();
    g.YAxisShown[1] = -1;
    g.YQuantity[1] = 2;                        // strength on the right
    g.AxisRange[2] = -20, g.AxisRange[3] = 80;  // displacement -20 .. 80
    g.AxisRange[0] = -40, g.AxisRange[1] = 80;  // load -40 .. 80
    g.AxisRange[4] = 0, g.AxisRange[5] = 0.36;  // strength 0 .. 0.36
    g.InsertLinesY = 1;
    tSettings().Section.On = -1;
    tSettings().Section.From = 10;
    tSettings().Section.To = 40;
    for (int i = 0; i < 40; ++i) tSettings().Colors.Curve[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(RgbColor(0, 0, 160));
    for (int i = 0; i < 10; ++i) tSettings().Colors.Curve[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(RgbColor(200, 0, 0));
    RedrawAxes(screen);
    PlaceCaptions();
    QTest::qWait(10);
    EXPECT_EQ(g.XLines, 10);
    EXPECT_EQ(g.YLines, 12);
    EXPECT_EQ(labels.lblX[1]->text(), QStringLiteral("-10"));
    EXPECT_EQ(labels.lblY[20 + 1]->text(), QStringLiteral("0.03"));
    EXPECT_EQ(labels.lblY[20 + 12]->text(), QStringLiteral("0.36"));
    ExpectAlignedAndApart(10, 12, true);
    // Label colours follow the curve colours of slot 0.
    EXPECT_EQ(labels.lblY[0]->palette().color(QPalette::WindowText), QColor(200, 0, 0));
    EXPECT_EQ(labels.lblX[0]->palette().color(QPalette::WindowText), QColor(0, 0, 160));
    Save("graph-two-axes.png");
}

// A narrow, low graph: the labels of neighbouring lines would run together,
// so only some lines show theirs (the first and the last among them), each
// on its own line and clear of the next.
TEST_F(GraphPanel, SmallGraphLabelsSomeLinesOnly) {
    graMain->setGeometry(56, 32, 152, 122);  // inside: 150 × 120 pixels, 15 × 12 a division
    QTest::qWait(10);
    RedrawAxes(screen);
    PlaceCaptions();
    QTest::qWait(10);
    const int w = graMain->contentsRect().width(), h = graMain->contentsRect().height();
    const QPoint inside = graMain->pos() + graMain->contentsRect().topLeft();
    auto check = [&](const std::array<QLabel*, 40>* y, const std::array<QLabel*, 20>* x) {
        std::vector<int> shown;
        const QLabel* before = nullptr;
        for (int i = 0; i <= 10; ++i) {
            const QLabel* l = x ? (*x)[static_cast<std::size_t>(i)] : (*y)[static_cast<std::size_t>(i)];
            EXPECT_EQ(l->text(), QString::number(10 * i));  // every line keeps its caption
            if (!l->isVisible()) continue;
            shown.push_back(i);
            const QRect r = l->geometry();
            if (x) {
                EXPECT_NEAR(r.center().x(), inside.x() + std::round(1.0 * w * i / 10), 2.0) << i;
                if (before) {
                    EXPECT_LT(before->geometry().right() + 1, r.left()) << i;
                }
            } else {
                const double line = inside.y() + h - std::round(1.0 * h * i / 10);
                EXPECT_LE(r.top(), line) << i;
                EXPECT_GE(r.bottom(), line) << i;
                if (before) {
                    EXPECT_GT(before->geometry().top(), r.bottom()) << i;
                }
            }
            before = l;
        }
        EXPECT_GE(shown.size(), 2u);
        EXPECT_LT(shown.size(), 11u);
        EXPECT_EQ(shown.empty() ? -1 : shown.front(), 0);
        EXPECT_EQ(shown.empty() ? -1 : shown.back(), 10);
    };
    {
        SCOPED_TRACE("X");
        check(nullptr, &labels.lblX);
    }
    {
        SCOPED_TRACE("Y");
        check(&labels.lblY, nullptr);
    }
    Save("graph-narrow.png");
}
