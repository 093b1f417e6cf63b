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
#include <set>
#include <string>
#include <vector>

#include "core/loaded_samples.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "graph/axis_labels.h"
#include "graph/drawing.h"
#include "graph/graph_setup.h"
#include "graph/grid.h"
#include "graph/stored_curves.h"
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

namespace {

// Passes everything on to the screen graph's own surface and keeps where
// each text went, in the font size it was written in.
class TextSpy : public OutputSurface {
public:
    struct Written {
        std::string text;
        TextBox box;
    };
    explicit TextSpy(OutputSurface& real) : real_(real) {}
    double ScaleLeft() const override { return real_.ScaleLeft(); }
    double ScaleTop() const override { return real_.ScaleTop(); }
    double ScaleWidth() const override { return real_.ScaleWidth(); }
    double ScaleHeight() const override { return real_.ScaleHeight(); }
    ScaleUnit Unit() const override { return real_.Unit(); }
    bool ScaleIsDevicePixels() const override { return real_.ScaleIsDevicePixels(); }
    double LegendRoom() const override { return real_.LegendRoom(); }
    void SetLegendRoom(double units) override { real_.SetLegendRoom(units); }
    void Clear() override {
        written.clear();
        real_.Clear();
    }
    void Line(float x0, float y0, float x1, float y1, std::uint32_t color) override { real_.Line(x0, y0, x1, y1, color); }
    void Polyline(const float* xy, std::size_t count, std::uint32_t color) override { real_.Polyline(xy, count, color); }
    void Box(float x0, float y0, float x1, float y1, std::uint32_t color) override { real_.Box(x0, y0, x1, y1, color); }
    void Circle(float x, float y, float r, std::uint32_t color) override { real_.Circle(x, y, r, color); }
    void Arc(float x, float y, float r, double from, double to, std::uint32_t color) override {
        real_.Arc(x, y, r, from, to, color);
    }
    void Text(float x, float y, std::string_view utf8) override {
        written.push_back({std::string(utf8), {x, y, x + real_.TextWidth(utf8), y + real_.TextHeight(utf8)}});
        real_.Text(x, y, utf8);
    }
    double TextWidth(std::string_view utf8) override { return real_.TextWidth(utf8); }
    double TextHeight(std::string_view utf8) override { return real_.TextHeight(utf8); }
    double FontSize() const override { return real_.FontSize(); }
    void SetFontSize(double points) override { real_.SetFontSize(points); }
    std::uint32_t ForeColor() const override { return real_.ForeColor(); }
    void SetForeColor(std::uint32_t color) override { real_.SetForeColor(color); }
    int LineWidth() const override { return real_.LineWidth(); }
    void SetLineWidth(int width) override { real_.SetLineWidth(width); }
    int LineStyle() const override { return real_.LineStyle(); }
    void SetLineStyle(int style) override { real_.SetLineStyle(style); }

    std::vector<Written> written;

private:
    OutputSurface& real_;
};

void AddStraightSample(const std::string& file, double scale) {
    const int slot = LoadedSamples().Add(file);
    SampleCurve& c = aSampleCurve(slot);
    for (int i = 0; i < 6; ++i) c.Shown.push_back({10.0 * i, scale * i, 2.0 * i, 3.0 * i, 100.0 + i});
    c.Count = static_cast<std::int32_t>(c.Shown.size());
    for (int q = 0; q < 5; ++q) {
        c.Min[static_cast<std::size_t>(q)] = c.Shown.front().value(q);
        c.Max[static_cast<std::size_t>(q)] = c.Shown.back().value(q);
    }
}

bool Apart(const TextBox& a, const TextBox& b) {
    return a.right <= b.left + 1e-3 || b.right <= a.left + 1e-3 || a.bottom <= b.top + 1e-3 || b.bottom <= a.top + 1e-3;
}

}  // namespace

// Thirty samples with names of sixty characters and the curve labels on: the
// curves are named by their numbers and their legend stands right of the
// plot, which narrows for it: the legend lines stand clear of each other and
// of the plot, inside the graph; the tick labels and the grid follow the
// narrowed plot, and a pixel at its right edge reads the axis maximum. With
// the labels off again the plot takes the whole graph back.
TEST_F(GraphPanel, TheLegendOfNumberedCurvesStandsBesideTheScreenPlot) {
    LoadedSamples().Clear();
    TextSpy spy(graMain->Surface());
    screen.surface = &spy;
    tSettings().Print.CurveLabels = -1;
    GraphSetup& g = CurrentGraph();
    g.AxisRange[0] = 0, g.AxisRange[1] = 60;  // load 0 .. 60
    g.AxisRange[2] = 0, g.AxisRange[3] = 60;  // displacement 0 .. 60
    for (int s = 0; s < 30; ++s) {
        const std::string n = std::to_string(s + 1);
        AddStraightSample("AL6061T6SHEET2MMROLLINGDIRECTION0DEGBATCH20240506SPECIMEN" + std::string(3 - n.size(), '0') +
                              n + ".dat",
                          1.0 - 0.01 * s);
    }
    struct Case {
        const char* name;
        bool secondAxis;
        int width;  // the graph's, with its frame
    } const cases[] = {{"one Y axis", false, 586}, {"two Y axes", true, 586}, {"a wider graph", true, 700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.resize(56 + c.width + 70, frame.height());
        graMain->setGeometry(56, 32, c.width, 474);
        g.YAxisShown[1] = c.secondAxis ? -1 : 0;
        g.YQuantity[1] = 2;
        RedrawAxes(screen);
        DrawAllCurves(screen);
        PlaceCaptions();
        QTest::qWait(10);

        const double whole = graMain->contentsRect().width();
        const double plotRight = spy.ScaleWidth();
        ASSERT_GT(spy.LegendRoom(), 0);
        EXPECT_EQ(plotRight + spy.LegendRoom(), whole);
        EXPECT_GE(plotRight, 0.5 * whole);

        // The legend lines right of the plot, inside the graph, apart.
        std::vector<TextBox> legend, others;
        std::set<int> numbered, told;
        for (const TextSpy::Written& t : spy.written) {
            const std::size_t colon = t.text.find(": ");
            if (colon == std::string::npos) {
                others.push_back(t.box);
                if (t.text.find_first_not_of("0123456789") == std::string::npos) numbered.insert(std::stoi(t.text));
                EXPECT_LE(t.box.right, plotRight) << t.text;
                continue;
            }
            told.insert(std::stoi(t.text.substr(0, colon)));
            EXPECT_GT(t.box.left, plotRight + 2) << t.text;
            EXPECT_LE(t.box.right, whole) << t.text;
            EXPECT_GE(t.box.top, 0) << t.text;
            EXPECT_LE(t.box.bottom, spy.ScaleHeight()) << t.text;
            for (const TextBox& b : legend) EXPECT_TRUE(Apart(b, t.box)) << t.text;
            legend.push_back(t.box);
        }
        EXPECT_FALSE(numbered.empty());
        EXPECT_EQ(numbered, told) << "a legend line for every number";

        // Left of the legend, beyond the plot's end, the picture stays white:
        // no grid line or curve runs into the room.
        const QImage& img = graMain->Drawing();
        const qreal dpr = img.devicePixelRatio();
        double legendLeft = whole;
        for (const TextBox& b : legend) legendLeft = std::min(legendLeft, b.left);
        for (int x = static_cast<int>(plotRight) + 1; x < static_cast<int>(legendLeft) - 1; ++x)
            for (int y = 0; y < static_cast<int>(spy.ScaleHeight()); y += 3)
                ASSERT_EQ(img.pixel(static_cast<int>(x * dpr), static_cast<int>(y * dpr)), qRgb(255, 255, 255))
                    << x << ", " << y;

        // The last X tick label under the plot's right edge; the second Y
        // axis' labels right of it and left of the legend.
        const int inside = graMain->x() + graMain->contentsRect().left();
        const auto xs = Visible(labels.lblX.data(), 20);
        ASSERT_FALSE(xs.empty());
        EXPECT_NEAR(xs.back()->geometry().center().x(), inside + plotRight, 2.0);
        if (c.secondAxis) {
            for (QLabel* l : Visible(labels.lblY.data() + 20, 20)) {
                EXPECT_GT(l->geometry().left(), inside + plotRight);
                EXPECT_LE(l->x() + l->sizeHint().width(), inside + legendLeft) << l->text().toStdString();
            }
        }

        // A pixel at the plot's right edge reads the axis maximum; its left
        // edge the minimum.
        EXPECT_DOUBLE_EQ(PixelToWorldX(&spy, plotRight - 1), 60.0);
        EXPECT_DOUBLE_EQ(PixelToWorldX(&spy, 0), 0.0);
        Save(c.width != 586 ? "graph-legend-wider.png" : c.secondAxis ? "graph-legend-two-axes.png" : "graph-legend.png");
    }

    // The labels off: no legend, the plot the whole graph again.
    tSettings().Print.CurveLabels = 0;
    DrawAllCurves(screen);
    EXPECT_EQ(spy.LegendRoom(), 0);
    EXPECT_EQ(spy.ScaleWidth(), graMain->contentsRect().width());
    LoadedSamples().Clear();
    screen.surface = &graMain->Surface();
}
