// Stored curves: the rounded axis ends, the automatic ranges from the loaded
// samples, and one sample's curve on the recording surface of each output
// surface (points drawn, colours, widths, labels, what is drawn with it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <set>
#include <stdexcept>
#include <tuple>
#include <string>
#include <vector>

#include "core/busy_pointer.h"
#include "core/loaded_samples.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "graph/curve_marks.h"
#include "graph/graph_setup.h"
#include "graph/mapping.h"
#include "graph/page_curve.h"
#include "graph/recording_surface.h"
#include "graph/sample_texts.h"
#include "graph/stored_curves.h"
#include "support/temp_dir.h"

using namespace qirel;

namespace {

using K = RecordingSurface::Kind;

TEST(NiceMaximum, RoundsUpToARoundAxisEnd) {
    const struct {
        double x, want;
    } cases[] = {
        {0, 0.001},   {0.0005, 0.001}, {0.0042, 0.006}, {0.05, 0.06}, {0.08, 0.1},  {0.0834, 0.2},
        {0.5, 0.6},   {0.8, 1},        {0.84, 0.9},     {1, 1.5},     {1.5, 2},     {8, 9},
        {9.35, 15},   {13, 15},        {13.01, 20},     {50, 60},     {100, 150},   {650, 700},
        {-20, 0.001},  // negative maxima end at the smallest step
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(GetNiceMaximum(c.x), c.want) << c.x;
    // Beyond the double range the argument comes back unchanged.
    EXPECT_EQ(GetNiceMaximum(1.6e308), 1.6e308);
}

TEST(NiceRange, StartsOrEndsAtZeroOrIsSymmetric) {
    const struct {
        double min, max, lower, upper;
    } cases[] = {
        {0, 0, 0, 0.001},    {-3, 100, 0, 150},    {-5, 100, -150, 150}, {-100, 3, -150, 0},
        {-100, 5, -150, 150}, {-5, 0, -6, 0},      {2, 8, 0, 9},         {-8, 8, -9, 9},
        // Absurd values (of a damaged or foreign file): the ends stop short
        // of the double range, and the span stays a number.
        {0, 1e308, 0, 1e300}, {-1.7e308, 1.7e308, -1e300, 1e300}, {-1e308, 0, -1e300, 0},
        {0, std::numeric_limits<double>::infinity(), 0, 1e300},
    };
    for (const auto& c : cases) {
        double lower = 99, upper = 99;
        GetNiceRange(c.min, c.max, lower, upper);
        EXPECT_DOUBLE_EQ(lower, c.lower) << c.min << " " << c.max;
        EXPECT_DOUBLE_EQ(upper, c.upper) << c.min << " " << c.max;
    }
}

// A sample of the given points in the loaded set; its extremes are taken
// from them as a reader takes them.
int AddSample(const std::string& file, const std::vector<CurvePoint>& points) {
    const int slot = LoadedSamples().Add(file);
    SampleCurve& c = aSampleCurve(slot);
    c.Shown.assign(points.begin(), points.end());
    c.Count = static_cast<std::int32_t>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (int q = 0; q < 5; ++q) {
            const auto k = static_cast<std::size_t>(q);
            if (i == 0 || points[i].value(q) > c.Max[k]) c.Max[k] = points[i].value(q);
            if (i == 0 || points[i].value(q) < c.Min[k]) c.Min[k] = points[i].value(q);
        }
    }
    return slot;
}

// A straight curve of n points: load 10 i, displacement i, strength 2 i,
// elongation 3 i, time 100 + i.
std::vector<CurvePoint> Line(int n) {
    std::vector<CurvePoint> pts;
    for (int i = 0; i < n; ++i) pts.push_back({10.0 * i, 1.0 * i, 2.0 * i, 3.0 * i, 100.0 + i});
    return pts;
}

class StoredCurves : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsDefaults(dir.path());
        LoadedSamples().Clear();
        screen.SetScale(0, 0, 1000, 500);
        GraphSetup& g = CurrentGraph();
        g.AxisRange[0] = 0;  // load 0..100
        g.AxisRange[1] = 100;
        g.AxisRange[2] = 0;  // displacement 0..10
        g.AxisRange[3] = 10;
        g.AxisRange[4] = 0;  // strength 0..50
        g.AxisRange[5] = 50;
        for (int s = 0; s < 10; ++s) {
            tSettings().Colors.Curve[static_cast<std::size_t>(s)] = 0x100 + s;       // load colours
            tSettings().Colors.Curve[static_cast<std::size_t>(20 + s)] = 0x200 + s;  // strength colours
        }
    }
    void TearDown() override {
        SetBusyPointer({});
        LoadedSamples().Clear();
    }
    // The screen, or the page surface `code` with its plot area.
    DrawTarget On(std::int16_t code) {
        if (code == kScreenSurface) return ScreenTarget(&screen);
        return DrawTarget{&page, code, PlotArea{100, 200, 1100, 700}};
    }

    TempDir dir;
    RecordingSurface screen{1000, 500};
    RecordingSurface page{2400, 3300, ScaleUnit::User};
};

TEST_F(StoredCurves, AutomaticRangesFromTheLoadedSamples) {
    GraphSetup& g = CurrentGraph();
    g.AxisRange[8] = 7;  // entry 4 is no quantity's: left alone
    g.AxisRange[9] = 8;

    AutoScaleLoaded();  // nothing loaded: every written range 0 .. 0.001
    for (int entry : {0, 1, 2, 3, 5}) {
        EXPECT_EQ(g.AxisRange[static_cast<std::size_t>(2 * entry)], 0) << entry;
        EXPECT_DOUBLE_EQ(g.AxisRange[static_cast<std::size_t>(2 * entry + 1)], 0.001) << entry;
    }

    std::vector<CurvePoint> a = Line(5);
    a[1].Load = -3;  // load -3 .. 100 starts at 0
    a[4] = {100, 8, 30, 60, 130};
    AddSample("a.dat", a);
    AutoScaleLoaded();
    EXPECT_EQ(g.AxisRange[0], 0);
    EXPECT_EQ(g.AxisRange[1], 150);
    EXPECT_EQ(g.AxisRange[3], 9);    // displacement 0 .. 8
    EXPECT_EQ(g.AxisRange[5], 40);   // strength 0 .. 30
    EXPECT_EQ(g.AxisRange[7], 70);   // elongation 0 .. 60
    EXPECT_EQ(g.AxisRange[10], 0);   // time from 0 over the longest span, 100 .. 130
    EXPECT_EQ(g.AxisRange[11], 40);

    std::vector<CurvePoint> b = Line(5);
    b[2].Load = -10;  // with -10 the load range becomes symmetric
    b[3].Time = 200;  // a longer span
    AddSample("b.dat", b);
    AutoScaleLoaded();
    EXPECT_EQ(g.AxisRange[0], -150);
    EXPECT_EQ(g.AxisRange[1], 150);
    EXPECT_EQ(g.AxisRange[11], 150);  // span 100
    EXPECT_EQ(g.AxisRange[8], 7);
    EXPECT_EQ(g.AxisRange[9], 8);
}

TEST_F(StoredCurves, ExtremesOfASlotOutsideTheSetLeaveTheOutputs) {
    AddSample("a.dat", Line(3));
    double v[10];
    for (double& x : v) x = 42;
    GetCurveExtremes(5, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
    for (double x : v) EXPECT_EQ(x, 42);
    GetCurveExtremes(0, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
    EXPECT_EQ(v[0], 20);  // load maximum
    EXPECT_EQ(v[4], 2);   // time span 100 .. 102
    EXPECT_EQ(v[5], 0);   // time minimum
}

TEST_F(StoredCurves, TheCurveRunsFromTheZeroPointToTheTailCut) {
    const struct {
        std::int32_t zero, tailCut;
        std::size_t segments;
        float firstX, lastX;  // screen x of the first segment's start and the last one's end
    } cases[] = {
        {0, 1, 4, 0, 400},    // 6 points, the last one left out
        {0, 0, 5, 0, 500},    // the break point shown
        {2, 1, 2, 200, 400},  // points before the zero point are not drawn
        {4, 1, 0, 0, 0},      // the zero point is the last to draw: no segment
    };
    for (const auto& c : cases) {
        LoadedSamples().Clear();
        AddSample("a.dat", Line(6));
        aSampleResult(0).ZeroIndex = c.zero;
        tSettings().TailCut = c.tailCut;
        screen.Forget();
        DrawStoredCurve(On(kScreenSurface), 0);
        const auto lines = screen.Drawn(K::Line);
        ASSERT_EQ(lines.size(), c.segments) << c.zero << " " << c.tailCut;
        if (lines.empty()) continue;
        EXPECT_EQ(lines.front().x0, c.firstX);
        EXPECT_EQ(lines.back().x1, c.lastX);
        EXPECT_EQ(lines.front().color, 0x100u);
    }
}

TEST_F(StoredCurves, ASampleWithoutPointsDrawsNothingNotEvenItsLabel) {
    tSettings().Print.CurveLabels = -1;
    AddSample("empty.dat", {});
    DrawStoredCurve(On(kScreenSurface), 0);
    EXPECT_TRUE(screen.Drawn().empty());
}

TEST_F(StoredCurves, TwoAxesGiveTwoCurvesAxisZeroFirstAtEveryStep) {
    GraphSetup& g = CurrentGraph();
    g.YQuantity[1] = kQuantityStrength;
    g.YAxisShown[1] = -1;
    AddSample("a.dat", Line(4));
    AddSample("b.dat", Line(4));
    DrawStoredCurve(On(kScreenSurface), 1);
    const auto lines = screen.Drawn(K::Line);
    ASSERT_EQ(lines.size(), 4u);  // 2 steps × 2 axes (tail cut 1)
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].color, i % 2 == 0 ? 0x101u : 0x201u) << i;  // slot 1's load, then strength colour
    // Strength 2 i on 0..50 maps on the second axis's own range.
    EXPECT_EQ(lines[1].y1, 500 - 500 * 2 / 50.0);
}

TEST_F(StoredCurves, SlotTenAndLaterAreBlackLabelToo) {
    tSettings().Print.CurveLabels = -1;
    for (int s = 0; s < 11; ++s) AddSample("C:/Data/S" + std::to_string(s) + ".DAT", Line(3));
    DrawStoredCurve(On(kScreenSurface), 10);
    DrawStoredCurve(On(kScreenSurface), 9);
    const auto lines = screen.Drawn(K::Line);
    const auto texts = screen.Drawn(K::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(lines.front().color, kBlack);
    EXPECT_EQ(texts[0].color, kBlack);
    EXPECT_EQ(texts[0].text, "S10");  // folder and ".dat" (any case) left out
    EXPECT_EQ(lines.back().color, 0x109u);
    EXPECT_EQ(texts[1].color, 0x109u);
    EXPECT_EQ(screen.ForeColor(), kBlack);  // the coloured text leaves black behind
}

TEST_F(StoredCurves, LabelsStandBesideTheLastPointDrawn) {
    tSettings().Print.CurveLabels = -1;
    AddSample("a.dat", Line(4));  // last point drawn: displacement 2, load 20
    DrawStoredCurve(On(kScreenSurface), 0);
    auto texts = screen.Drawn(K::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].x0, 200 + 10);  // below and right of it
    EXPECT_EQ(texts[0].y0, 400 + 10);

    DrawStoredCurve(On(kPreviewSurface), 0);  // plot 1000 × 500 at (100, 200)
    texts = page.Drawn(K::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].x0, 200 + 100 + 30);  // right of it and above
    EXPECT_EQ(texts[0].y0, 400 + 200 - 10);

    // No segment, no label.
    aSampleResult(0).ZeroIndex = 2;
    page.Forget();
    DrawStoredCurve(On(kPictureSurface), 0);
    EXPECT_TRUE(page.Drawn().empty());
}

// On a page a label stays inside the plot area (4 units clear of its
// frame): beside the curve's last point inside the area, moved in where it
// would stand out, left out when no point of the curve is inside.
TEST_F(StoredCurves, APageLabelStaysInsideItsGraph) {
    tSettings().Print.CurveLabels = -1;
    tSettings().TailCut = 0;
    const TextBox inside{104, 204, 1096, 696};
    const struct {
        const char* name;
        std::vector<CurvePoint> points;
        bool labelled;
        float x, y;  // where the label stands
    } cases[] = {
        // Out at the top right corner at displacement 10, on to 14: the label
        // by the corner, moved in under the frame's top and left of its right.
        {"beyond both ranges", Line(15), true, 1096 - 9, 204},
        // Out at the top, back in at (6, 50), out again: by that point.
        {"out, in and out again",
         {{0, 0, 0, 0, 0}, {20, 2, 0, 0, 0}, {150, 4, 0, 0, 0}, {50, 6, 0, 0, 0}, {150, 8, 0, 0, 0}, {160, 9, 0, 0, 0}},
         true, 700 + 30, 450 - 10},
        {"never inside", [] { auto p = Line(5); for (auto& q : p) q.Load += 200; return p; }(), false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedSamples().Clear();
        page.Forget();
        AddSample("a.dat", c.points);
        DrawStoredCurve(On(kPrinterSurface), 0);
        const auto texts = page.Drawn(K::Text);
        ASSERT_EQ(texts.size(), c.labelled ? 1u : 0u);
        if (!c.labelled) continue;
        EXPECT_EQ(texts[0].x0, c.x);
        EXPECT_EQ(texts[0].y0, c.y);
        EXPECT_GE(texts[0].x0, inside.left);
        EXPECT_LE(texts[0].x0 + 9, inside.right);  // "a": 9 wide, 18 high
        EXPECT_GE(texts[0].y0, inside.top);
        EXPECT_LE(texts[0].y0 + 18, inside.bottom);
    }
}

// Samples ending at one point: the first label stands beside it, each later
// one at the nearest place free of those before it, in its sample's colour,
// tied to the point by a line in that colour where it stands further off;
// every label is printed over every curve. In a graph too low for them to
// stand one above another they stand side by side.
TEST_F(StoredCurves, PageLabelsOfCurvesEndingTogetherStandApartTiedToTheirCurves) {
    tSettings().Print.CurveLabels = -1;
    for (int s = 0; s < 5; ++s) AddSample("s" + std::to_string(s) + ".dat", Line(4));  // last drawn point (2, 20)
    for (const PlotArea plot : {PlotArea{100, 200, 1100, 700}, PlotArea{100, 200, 1100, 250}}) {
        SCOPED_TRACE(plot.bottom);
        page.Forget();
        DrawTarget target = On(kPrinterSurface);
        target.plot = plot;
        DrawAllCurves(target, nullptr);
        const double anchorX = 100 + 200, anchorY = plot.top + plot.Height() * 0.8;  // (2, 20) in the plot
        const auto drawn = page.Drawn();
        std::size_t lastCurve = 0;
        for (std::size_t k = 0; k < drawn.size(); ++k)
            if (drawn[k].kind != K::Text && drawn[k].color == 0x100u + 4) lastCurve = k;
        std::vector<TextBox> boxes;
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            const auto& t = drawn[k];
            if (t.kind != K::Text) continue;
            EXPECT_GT(k, lastCurve) << t.text << " over the curves";
            const int slot = t.text[1] - '0';
            EXPECT_EQ(t.color, 0x100u + static_cast<unsigned>(slot));
            const TextBox box{t.x0, t.y0, t.x0 + 18, t.y0 + 18};  // two letters of 9, 18 high
            EXPECT_GE(box.left, plot.left + 4);
            EXPECT_LE(box.right, plot.right - 4);
            EXPECT_GE(box.top, plot.top + 4);
            EXPECT_LE(box.bottom, plot.bottom - 4);
            EXPECT_TRUE(ClearOf(box, boxes)) << t.text;
            boxes.push_back(box);
            // The first beside the point; any further off tied to it.
            const double distance = DistanceToBox(anchorX, anchorY, box);
            if (slot == 0) {
                EXPECT_EQ(t.x0, anchorX + 30);
                EXPECT_EQ(t.y0, std::min(anchorY - 10, plot.bottom - 4.0 - 18));
            } else if (distance > 30 + 9 + 1) {
                bool tied = false;
                for (const auto& l : page.Drawn(K::Line))
                    tied |= l.color == t.color && l.x0 == static_cast<float>(anchorX) && l.y0 == static_cast<float>(anchorY) &&
                            std::abs(DistanceToBox(l.x1, l.y1, box)) < 1e-3;
                EXPECT_TRUE(tied) << t.text;
            }
        }
        EXPECT_EQ(boxes.size(), 5u);
    }
}

TEST_F(StoredCurves, EachSurfaceItsCurveWidthPutBackAfterwards) {
    tSettings().Colors.LineWidth[0] = 3;
    tSettings().Colors.PrintWidth[0] = 7;
    AddSample("a.dat", Line(3));
    const struct {
        std::int16_t surface;
        RecordingSurface* object;
        int width;
    } cases[] = {{kScreenSurface, &screen, 3},
                 {kPrinterSurface, &page, 7},
                 {kPreviewSurface, &page, 3},
                 {kPictureSurface, &page, 3}};
    for (const auto& c : cases) {
        c.object->Forget();
        c.object->SetLineWidth(2);
        DrawStoredCurve(On(c.surface), 0);
        const auto lines = c.object->Drawn(K::Line);
        ASSERT_FALSE(lines.empty()) << c.surface;
        for (const auto& l : lines) EXPECT_EQ(l.width, c.width) << c.surface;
        EXPECT_EQ(c.object->LineWidth(), 2) << c.surface;
    }
}

TEST_F(StoredCurves, PageCurvesMapIntoThePlotAreaAndClipToIt) {
    std::vector<CurvePoint> pts = Line(3);
    pts.push_back({200, 3, 0, 0, 0});  // far above the load range
    pts.push_back({0, 4, 0, 0, 0});
    AddSample("a.dat", pts);
    DrawStoredCurve(On(kPrinterSurface), 0);
    const auto lines = page.Drawn(K::Line);
    // The first two pieces lie on one straight line: one line on the page.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].x0, 100);  // (0, 0) at the plot's bottom left
    EXPECT_EQ(lines[0].y0, 700);
    EXPECT_EQ(lines[0].x1, 300);  // (2, 20)
    EXPECT_EQ(lines[0].y1, 600);
    EXPECT_EQ(lines[1].y1, 200);  // cut at the plot's top
}

TEST_F(StoredCurves, AFailingSurfaceSkipsStepsAndGoesOn) {
    tSettings().Print.CurveLabels = -1;
    AddSample("a.dat", Line(5));
    screen.SetFailing(true);
    EXPECT_NO_THROW(DrawStoredCurve(On(kScreenSurface), 0));
}

// What is drawn with each curve, and in which order.
class RecordingOverlay : public CurveOverlay {
public:
    explicit RecordingOverlay(std::vector<std::string>& log) : log_(log) {}
    void DrawYieldLines(int slot, const DrawTarget& target, const ResultRecord&) override {
        log_.push_back("lines " + std::to_string(slot) + " on " + std::to_string(target.kind));
        if (fail) throw std::runtime_error("overlay");
    }
    void DrawResultMarks(int slot, const DrawTarget& target, std::int16_t axis, const ResultRecord&) override {
        log_.push_back("marks " + std::to_string(slot) + " axis " + std::to_string(axis) + " on " +
                       std::to_string(target.kind));
    }
    bool fail = false;

private:
    std::vector<std::string>& log_;
};

struct CountingBusy {
    int on = 0, off = 0;
};

TEST_F(StoredCurves, AllCurvesDrawOnTheirTargetWithLinesAndMarksPerSample) {
    std::vector<std::string> log;
    RecordingOverlay overlay(log);
    CountingBusy busy;
    SetBusyPointer([&busy](bool b) { (b ? busy.on : busy.off)++; });
    AddSample("a.dat", Line(3));
    AddSample("b.dat", Line(3));

    DrawAllCurves(On(kScreenSurface), &overlay);
    EXPECT_EQ(screen.Drawn(K::Line).size(), 2u);  // one segment each (tail cut 1)
    EXPECT_TRUE(page.Drawn().empty());
    EXPECT_TRUE(log.empty());  // both switches off

    tSettings().Yield.ShowLines = -1;
    tSettings().ShowPoints = -1;
    DrawAllCurves(On(kPictureSurface), &overlay);
    EXPECT_EQ(log, (std::vector<std::string>{"lines 0 on 3", "marks 0 axis 0 on 3", "lines 1 on 3",
                                             "marks 1 axis 0 on 3"}));
    EXPECT_EQ(busy.on, 2);
    EXPECT_EQ(busy.off, 2);

    // A failure goes to the caller; the pointer is normal again all the same.
    overlay.fail = true;
    EXPECT_THROW(DrawAllCurves(On(kScreenSurface), &overlay), std::runtime_error);
    EXPECT_EQ(busy.on, 3);
    EXPECT_EQ(busy.off, 3);
}

TEST_F(StoredCurves, ColumnRunsBecomeOneLineOnADevicePixelScreen) {
    // 1,000 points climbing inside one pixel column, then one step right.
    std::vector<CurvePoint> pts;
    for (int i = 0; i < 1000; ++i) pts.push_back({50 + 0.01 * i, 1.0 + 0.000004 * i, 0, 0, 0});
    pts.push_back({60, 2, 0, 0, 0});
    pts.push_back({60, 2, 0, 0, 0});
    AddSample("a.dat", pts);
    screen.SetDevicePixels(true);
    DrawStoredCurve(On(kScreenSurface), 0);
    const auto lines = screen.Drawn(K::Line);
    // One vertical line at x 100 from the highest to the lowest row; the
    // first points stay on row 250 (zero-length pieces there), so that row's
    // pixel is drawn as its own point; then the step to the next point.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].x0, 100);
    EXPECT_EQ(lines[0].x1, 100);
    EXPECT_EQ(lines[0].y0, 200);
    EXPECT_EQ(lines[0].y1, 250);
    EXPECT_EQ(lines[1].y0, 250);
    EXPECT_EQ(lines[1].y1, 250);
    EXPECT_EQ(lines[2].x1, 200);
}

// The lines of a drawing on whole units cut into their shortest pieces
// between whole points (a vertical line of 3 units is three pieces), each
// with its ends in order: two drawings with the same pieces cover the same
// ground, however their lines are joined or split. Lines of no length cover
// nothing and are left out.
std::set<std::tuple<float, float, float, float>> Ground(const std::vector<RecordingSurface::Primitive>& lines) {
    std::set<std::tuple<float, float, float, float>> pieces;
    for (const auto& l : lines) {
        const int dx = static_cast<int>(l.x1 - l.x0), dy = static_cast<int>(l.y1 - l.y0);
        const int n = std::gcd(std::abs(dx), std::abs(dy));
        for (int k = 0; k < n; ++k) {
            const float ax = l.x0 + static_cast<float>(k * dx / n), ay = l.y0 + static_cast<float>(k * dy / n);
            const float bx = ax + static_cast<float>(dx / n), by = ay + static_cast<float>(dy / n);
            pieces.insert(std::make_tuple(std::min(ax, bx), ax < bx ? ay : (ax > bx ? by : std::min(ay, by)),
                                          std::max(ax, bx), ax < bx ? by : (ax > bx ? ay : std::max(ay, by))));
        }
    }
    return pieces;
}

// Curves on a page: a steep climb of thousands of points in a few unit
// columns, a noisy plateau, a spike out of the top and back; and a walk whose
// every value lands a ten-millionth of a unit before or after a half unit
// (where one column or row ends and the next begins) or an edge of the plot
// area, a few points in each column, now and then not a number or far off the
// page.
std::vector<CurvePoint> ClimbPlateauSpike() {
    std::vector<CurvePoint> pts;
    std::uint32_t seed = 7;
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
    };
    for (int i = 0; i < 3000; ++i) pts.push_back({0.03 * i + noise(), 0.000103 * i, 0, 0, 0});  // up to 90
    for (int i = 0; i < 6000; ++i) pts.push_back({90 + 2 * noise(), 0.31 + 0.0010137 * i, 0, 0, 0});
    pts.push_back({150, 6.4, 0, 0, 0});  // out at the top
    for (int i = 0; i < 3000; ++i) pts.push_back({80 - 0.02 * i + noise(), 6.5 + 0.0010137 * i, 0, 0, 0});
    return pts;
}
std::vector<CurvePoint> WalkOnEdges(const PlotArea& plot, const AxisSpan& xs, const AxisSpan& ys) {
    std::vector<CurvePoint> pts;
    std::uint32_t seed = 11;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    double X = plot.left + 3, Y = (plot.top + plot.bottom) / 2.0;
    for (int i = 0; i < 20000; ++i) {
        // Mostly a few points per column, now and then a step across.
        X = std::clamp(X + (next() % 8 == 0 ? static_cast<int>(next() % 7) - 2 : 0), plot.left - 4.0, plot.right + 4.0);
        Y = std::clamp(Y + static_cast<int>(next() % 5) - 2, plot.top - 4.0, plot.bottom + 4.0);
        const double px = X + (next() % 2 ? 0.5 : 0) + (next() % 2 ? 1e-7 : -1e-7);
        const double py = Y + (next() % 2 ? 0.5 : 0) + (next() % 2 ? 1e-7 : -1e-7);
        const double x = xs.min + (px - plot.left) / plot.Width() * (xs.max - xs.min);
        double y = ys.max - (py - plot.top) / plot.Height() * (ys.max - ys.min);
        if (next() % 40 == 0) y = std::numeric_limits<double>::quiet_NaN();
        if (next() % 500 == 0) y = 1e300;
        for (unsigned k = next() % 3; k < 3; ++k) pts.push_back({y, x, 0, 0, 0});
    }
    return pts;
}

// The pieces of a curve on the page, each drawn on its own.
std::vector<RecordingSurface::Primitive> EveryPiece(const std::vector<CurvePoint>& pts, const PlotArea& plot,
                                                    const AxisSpan& xs, const AxisSpan& ys) {
    RecordingSurface pieces{2400, 3300, ScaleUnit::User};
    for (std::size_t i = 1; i < pts.size(); ++i)
        DrawPageSegmentWith(pieces, plot, xs, ys, pts[i - 1].Disp, pts[i - 1].Load, pts[i].Disp, pts[i].Load, 0x100);
    return pieces.Drawn(K::Line);
}

// Without a tolerance, the page writer draws one connected line for each
// stretch of a curve inside the plot area (not a move and a line per piece)
// that covers exactly what its pieces drawn one by one cover, whether the
// points come one by one or as an array (the points of a column held by
// comparing their values): on rising and falling axes alike.
TEST_F(StoredCurves, APageCurveIsOneConnectedLineCoveringWhatItsPiecesCover) {
    const PlotArea plot = On(kPrinterSurface).plot;
    for (const bool edges : {false, true}) {
        for (const bool falling : {false, true}) {
            CurrentGraph().AxisRange[0] = falling ? 100 : 0;
            CurrentGraph().AxisRange[1] = falling ? 0 : 100;
            const AxisSpan xs = XSpan(), ys = YSpan(0);
            const std::vector<CurvePoint> pts = edges ? WalkOnEdges(plot, xs, ys) : ClimbPlateauSpike();
            const auto want = Ground(EveryPiece(pts, plot, xs, ys));
            for (const bool array : {false, true}) {
                SCOPED_TRACE(::testing::Message() << "edges " << edges << " falling " << falling << " array " << array);
                page.Forget();
                {
                    PageCurveWriter writer(page, plot, xs, ys, 0x100);
                    writer.Start(pts[0].Disp, pts[0].Load);
                    if (array) {
                        writer.Feed(pts.data(), 1, static_cast<std::int64_t>(pts.size()) - 1, &CurvePoint::Disp,
                                    &CurvePoint::Load, 0.0, 0.0);
                    } else {
                        for (std::size_t i = 1; i < pts.size(); ++i) writer.To(pts[i].Disp, pts[i].Load);
                    }
                }
                const auto lines = page.Drawn(K::Line);
                EXPECT_EQ(Ground(lines), want);
                EXPECT_LT(lines.size() * 3, pts.size());
                for (std::size_t i = 1; i < lines.size(); ++i) {
                    if (lines[i].path != lines[i - 1].path) continue;
                    EXPECT_EQ(lines[i].x0, lines[i - 1].x1) << i;
                    EXPECT_EQ(lines[i].y0, lines[i - 1].y1) << i;
                }
                if (!edges) {
                    // Two connected lines, before and after the spike.
                    ASSERT_FALSE(lines.empty());
                    EXPECT_EQ(lines.front().path, 1);
                    EXPECT_EQ(lines.back().path, 2);
                }
            }
        }
    }
}

// The distance from (x, y) to the piece from (ax, ay) to (bx, by).
double DistanceToPiece(double x, double y, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(x - ax - t * dx, y - ay - t * dy);
}

// A stored curve on a page is that line thinned: each stretch runs through
// some of its points and passes every other one within a unit, with fewer
// lines (the noise of this curve, a few units high, stays).
TEST_F(StoredCurves, APageCurveIsThinnedToWithinAUnitOfItsPoints) {
    AddSample("a.dat", ClimbPlateauSpike());
    tSettings().TailCut = 0;
    const PlotArea plot = On(kPrinterSurface).plot;
    RecordingSurface exact{2400, 3300, ScaleUnit::User};
    {
        const PointArray& pts = aSampleCurve(0).Shown;
        PageCurveWriter writer(exact, plot, XSpan(), YSpan(0), 0x100);
        writer.Start(pts[0].Disp, pts[0].Load);
        for (std::size_t i = 1; i < pts.size(); ++i) writer.To(pts[i].Disp, pts[i].Load);
    }
    DrawStoredCurve(On(kPrinterSurface), 0);
    const auto thin = page.Drawn(K::Line), full = exact.Drawn(K::Line);
    ASSERT_FALSE(thin.empty());
    EXPECT_LT(thin.size() * 3, full.size() * 2);
    for (int path = 1; path <= 2; ++path) {
        SCOPED_TRACE(path);
        std::vector<RecordingSurface::Primitive> a, b;
        for (const auto& l : thin)
            if (l.path == path) a.push_back(l);
        for (const auto& l : full)
            if (l.path == path) b.push_back(l);
        ASSERT_FALSE(a.empty());
        // The same ends, and every corner of the thinned line one of the line's.
        EXPECT_EQ(a.front().x0, b.front().x0);
        EXPECT_EQ(a.front().y0, b.front().y0);
        EXPECT_EQ(a.back().x1, b.back().x1);
        EXPECT_EQ(a.back().y1, b.back().y1);
        std::set<std::pair<float, float>> corners;
        for (const auto& l : b) corners.insert({l.x1, l.y1});
        for (const auto& l : a) EXPECT_TRUE(corners.count({l.x1, l.y1})) << l.x1 << " " << l.y1;
        // Every point of the line within a unit of the thinned line.
        for (const auto& l : b) {
            double nearest = std::numeric_limits<double>::infinity();
            for (const auto& t : a) nearest = std::min(nearest, DistanceToPiece(l.x1, l.y1, t.x0, t.y0, t.x1, t.y1));
            EXPECT_LE(nearest, kPageCurveTolerance) << l.x1 << " " << l.y1;
        }
    }
}

TEST(ThinPolyline, DropsThePointsWithinTheToleranceOfTheLineThatPassesThem) {
    struct Case {
        const char* what;
        std::vector<float> path;
        double tolerance;
        std::vector<float> left;
    } cases[] = {
        {"a climb by steps of one unit becomes one line",
         {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4}, 1, {0, 0, 4, 4}},
        {"a bump of one unit is passed over", {0, 5, 10, 5, 11, 4, 12, 5, 20, 5}, 1, {0, 5, 20, 5}},
        {"a bump of two units stays", {0, 5, 10, 5, 11, 3, 12, 5, 20, 5}, 1, {0, 5, 10, 5, 11, 3, 12, 5, 20, 5}},
        {"a column's run up and back keeps its ends", {5, 10, 5, 0, 5, 20, 5, 10}, 1, {5, 10, 5, 0, 5, 20, 5, 10}},
        {"a point behind the start is not passed by the line ahead", {0, 0, -2, 0, 10, 0}, 1, {0, 0, -2, 0, 10, 0}},
        {"no tolerance leaves every point", {0, 0, 0, 1, 1, 1}, 0, {0, 0, 0, 1, 1, 1}},
        {"two points stay two", {0, 0, 3, 3}, 1, {0, 0, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> path = c.path;
        const std::size_t n = ThinPolyline(path.data(), path.size() / 2, c.tolerance);
        path.resize(2 * n);
        EXPECT_EQ(path, c.left);
    }
    // A long straight climb by unit steps: a handful of pieces, however far it goes.
    std::vector<float> stairs;
    for (int i = 0; i < 5000; ++i) {
        stairs.insert(stairs.end(), {static_cast<float>(i), static_cast<float>(i)});
        stairs.insert(stairs.end(), {static_cast<float>(i), static_cast<float>(i + 1)});
    }
    EXPECT_LT(ThinPolyline(stairs.data(), stairs.size() / 2, 1), 60u);
}

// On a page, the pieces of a curve that stand in one whole-unit column are
// one vertical line over the rows they cover together (the same drawing);
// pieces that change column are drawn as they are, and those leaving the
// plot area are still clipped.
TEST_F(StoredCurves, PageCurvesDrawOneLinePerUnitColumn) {
    std::vector<CurvePoint> pts;
    // Up and down inside the column of x 300 (displacement 2 of 0..10 over
    // 1000 units), between loads 10 and 40 (rows 650 and 500).
    for (int i = 0; i < 400; ++i) pts.push_back({i % 2 ? 40.0 : 10.0 + 0.01 * i, 2.0 + 0.0000001 * i, 0, 0, 0});
    pts.push_back({50, 5, 0, 0, 0});   // one step right
    pts.push_back({150, 6, 0, 0, 0});  // out at the top
    AddSample("a.dat", pts);
    tSettings().TailCut = 0;
    DrawStoredCurve(On(kPrinterSurface), 0);
    const auto lines = page.Drawn(K::Line);
    // The curve starts in the column: its line, the step right, the piece
    // clipped at the top.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].x0, 300);
    EXPECT_EQ(lines[0].x1, 300);
    EXPECT_EQ(std::min(lines[0].y0, lines[0].y1), 500);
    EXPECT_EQ(std::max(lines[0].y0, lines[0].y1), 650);
    EXPECT_EQ(lines[1].x1, 600);
    EXPECT_EQ(lines[2].y1, 200);
}

}  // namespace

namespace {

// Many curves ending close together, each labelled with a name of sixty
// characters told apart by its last three: on the screen and on a page no
// label stands on another or on a legend line; each curve is named, by its
// whole label, by its label cut short by "…" with its telling end kept, or by
// its number with a legend line saying whose it is.
TEST_F(StoredCurves, LongLabelsOfManyCurvesNeverStandOnEachOther) {
    tSettings().Print.CurveLabels = -1;
    auto name = [](int s) {
        const std::string n = std::to_string(s + 1);
        return "AL6061T6SHEET2MMROLLINGDIRECTION0DEGBATCH20240506SPECIMEN" + std::string(3 - n.size(), '0') + n;
    };
    struct Case {
        const char* name;
        std::int16_t surface;
        int samples;
    } const cases[] = {{"screen, 3", kScreenSurface, 3},    {"screen, 24", kScreenSurface, 24},
                       {"screen, 60", kScreenSurface, 60},  {"page, 3", kPrinterSurface, 3},
                       {"page, 24", kPrinterSurface, 24},   {"page, 60", kPrinterSurface, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedSamples().Clear();
        screen.Forget();
        page.Forget();
        for (int s = 0; s < c.samples; ++s) {
            std::vector<CurvePoint> pts = Line(6);
            for (CurvePoint& p : pts) p.Load *= 1 - 0.01 * s;
            AddSample(name(s) + ".dat", pts);
        }
        DrawAllCurves(On(c.surface), nullptr);
        RecordingSurface& drawnOn = c.surface == kScreenSurface ? screen : page;
        std::vector<TextBox> boxes;
        std::set<int> named, numbered, legends;
        for (const auto& t : drawnOn.Drawn(K::Text)) {
            drawnOn.SetFontSize(t.fontSize);
            const TextBox box{t.x0, t.y0, t.x0 + drawnOn.TextWidth(t.text), t.y0 + drawnOn.TextHeight(t.text)};
            EXPECT_TRUE(ClearOf(box, boxes)) << t.text;
            boxes.push_back(box);
            const std::size_t colon = t.text.find(": ");
            const std::string label = colon == std::string::npos ? t.text : t.text.substr(colon + 2);
            int sample = -1;
            if (label.find_first_not_of("0123456789") == std::string::npos) {
                numbered.insert(std::stoi(label) - 1);
                continue;
            }
            for (int s = 0; s < c.samples && sample < 0; ++s) {
                const std::string whole = name(s), cut = "\xE2\x80\xA6";
                const std::size_t at = label.find(cut);
                const bool shortened = at != std::string::npos &&
                                       whole.rfind(label.substr(0, at), 0) == 0 &&
                                       whole.size() >= label.size() - at - 3 &&
                                       whole.compare(whole.size() - (label.size() - at - 3), std::string::npos,
                                                     label.substr(at + 3)) == 0 &&
                                       label.size() - at - 3 >= 2;
                if (label == whole || shortened) sample = s;
            }
            ASSERT_GE(sample, 0) << "whose label: " << t.text;
            if (colon == std::string::npos) named.insert(sample);
            else {
                EXPECT_EQ(t.text.substr(0, colon), std::to_string(sample + 1));
                legends.insert(sample);
            }
        }
        EXPECT_EQ(numbered, legends) << "a legend line for every number";
        for (int s = 0; s < c.samples; ++s)
            EXPECT_TRUE(named.contains(s) != numbered.contains(s)) << "sample " << s + 1 << " named once";
    }
}

// Whether the line from (x0, y0) to (x1, y1) passes through the inside of
// `box` (its edge and half a unit inside it do not count).
bool Crosses(const RecordingSurface::Primitive& l, const TextBox& box) {
    const TextBox inner{box.left + 0.5, box.top + 0.5, box.right - 0.5, box.bottom - 0.5};
    for (int k = 0; k <= 200; ++k) {
        const double x = l.x0 + (l.x1 - l.x0) * k / 200.0, y = l.y0 + (l.y1 - l.y0) * k / 200.0;
        if (x > inner.left && x < inner.right && y > inner.top && y < inner.bottom) return true;
    }
    return false;
}

// Where the labels of a page graph cannot all stand by their names, the
// curves are named by their numbers and the legend stands beside the graph:
// the plot area gives up room on its right, the legend lines stand in that
// room inside the frame, in columns clear of each other and of every line;
// no line tying a text to its point crosses a text. Where the names fit,
// the graph keeps its width and has no legend.
TEST_F(StoredCurves, TheLegendOfNumberedCurvesStandsBesideThePageGraph) {
    tSettings().Print.CurveLabels = -1;
    auto name = [](int s) {
        const std::string n = std::to_string(s + 1);
        return "AL6061T6SHEET2MMROLLINGDIRECTION0DEGBATCH20240506SPECIMEN" + std::string(3 - n.size(), '0') + n;
    };
    const TextBox frame{50, 100, 1500, 800};
    const TickLabelState ticks;
    struct Case {
        int samples;
        bool legend;
    } const cases[] = {{2, false}, {24, true}, {60, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples);
        LoadedSamples().Clear();
        page.Forget();
        for (int s = 0; s < c.samples; ++s) {
            std::vector<CurvePoint> pts = Line(6);
            for (CurvePoint& p : pts) p.Load *= 1 - 0.01 * s;
            AddSample(name(s) + ".dat", pts);
        }
        const DrawTarget whole = On(kPrinterSurface);
        const DrawTarget t = WithLegendRoom(whole, ticks, frame, nullptr);
        if (!c.legend) {
            EXPECT_EQ(t.plot, whole.plot);
            EXPECT_EQ(t.legend.Width(), 0);
        } else {
            ASSERT_GT(t.legend.Width(), 0);
            EXPECT_LT(t.plot.right, whole.plot.right);
            EXPECT_GE(t.plot.Width(), 0.5 * whole.plot.Width());
            EXPECT_GT(t.legend.left, t.plot.right);
            EXPECT_LE(t.legend.right, frame.right - kLineClear);
            EXPECT_EQ(t.legend.top, t.plot.top);
            EXPECT_EQ(t.legend.bottom, t.plot.bottom);
        }
        DrawAllCurves(t, nullptr);
        const TextBox inPlot = PlotTextArea(t.plot);
        const TextBox room{double(t.legend.left), double(t.legend.top), double(t.legend.right), double(t.legend.bottom)};
        std::vector<TextBox> boxes;
        std::set<int> numbered, legends;
        for (const auto& text : page.Drawn(K::Text)) {
            page.SetFontSize(text.fontSize);
            const TextBox box{text.x0, text.y0, text.x0 + page.TextWidth(text.text), text.y0 + page.TextHeight(text.text)};
            EXPECT_TRUE(ClearOf(box, boxes)) << text.text;
            boxes.push_back(box);
            const std::size_t colon = text.text.find(": ");
            const TextBox& inside = colon == std::string::npos ? inPlot : room;
            EXPECT_TRUE(box.left >= inside.left - 1e-3 && box.right <= inside.right + 1e-3 &&
                        box.top >= inside.top - 1e-3 && box.bottom <= inside.bottom + 1e-3)
                << text.text;
            if (colon != std::string::npos) legends.insert(std::stoi(text.text.substr(0, colon)));
            else if (text.text.find_first_not_of("0123456789") == std::string::npos)
                numbered.insert(std::stoi(text.text));
        }
        EXPECT_EQ(numbered, legends) << "a legend line for every number";
        EXPECT_EQ(!numbered.empty(), c.legend);
        // The lines that tie texts (ending on a text's edge) cross no text,
        // and no line at all crosses the legend.
        auto onEdge = [&](double x, double y) {
            for (const TextBox& b : boxes)
                if (DistanceToBox(x, y, b) < 0.05 && !(x > b.left + 0.05 && x < b.right - 0.05 && y > b.top + 0.05 &&
                                                       y < b.bottom - 0.05))
                    return true;
            return false;
        };
        for (const auto& line : page.Drawn(K::Line)) {
            const bool tie = onEdge(line.x0, line.y0) || onEdge(line.x1, line.y1);
            for (std::size_t b = 0; b < boxes.size(); ++b) {
                const bool legendLine = c.legend && boxes[b].left >= room.left - 1e-3;
                if (tie || legendLine) {
                    EXPECT_FALSE(Crosses(line, boxes[b])) << b;
                }
            }
        }
    }
}

}  // namespace

// Ten curves in the default colours, printed grey: every two of them differ
// in grey by a quarter of the scale or more, or carry different marks.
TEST(CurveMarks, TheTenDefaultCurvesDifferInGreyOrMark) {
    for (int a = 0; a < 10; ++a) {
        for (int b = a + 1; b < 10; ++b) {
            const auto ca = static_cast<std::uint32_t>(kDefaultCurveColors[static_cast<std::size_t>(a)]);
            const auto cb = static_cast<std::uint32_t>(kDefaultCurveColors[static_cast<std::size_t>(b)]);
            const bool grey = std::abs(GreyOf(ca) - GreyOf(cb)) >= 64;
            EXPECT_TRUE(grey || CurveMarkOf(a, ca) != CurveMarkOf(b, cb)) << a << " " << b;
        }
    }
    // The dark ones (grey under 60) each carry a mark but one.
    int unmarkedDark = 0;
    for (int s = 0; s < 10; ++s) {
        const auto c = static_cast<std::uint32_t>(kDefaultCurveColors[static_cast<std::size_t>(s)]);
        if (GreyOf(c) < 60 && CurveMarkOf(s, c) == CurveMark::None) ++unmarkedDark;
    }
    EXPECT_EQ(unmarkedDark, 1);
    // A colour of the operator's own: a plain line, whatever the slot.
    for (int s = 0; s < 10; ++s) EXPECT_EQ(CurveMarkOf(s, RgbColor(1, 2, 3)), CurveMark::None) << s;
    EXPECT_EQ(CurveMarkOf(10, kBlack), CurveMark::None);
    EXPECT_EQ(CurveMarkOf(-1, kBlack), CurveMark::None);
}

// The same curve in each slot, in the default colours, on the screen and on
// a page: a slot with a mark draws it along the curve inside the graph, in
// the curve's colour; a slot without one, or in a colour of its own, draws
// the curve alone.
TEST_F(StoredCurves, CurvesInTheirDefaultColoursCarryTheirSlotsMarks) {
    SetSettingsDefaults(dir.path());
    tSettings().TailCut = 0;
    std::vector<CurvePoint> pts;
    for (int i = 0; i <= 100; ++i) pts.push_back({1.0 * i, 0.1 * i, 0.5 * i, 0.3 * i, 100.0 + i});
    for (int s = 0; s < 10; ++s) AddSample("s" + std::to_string(s) + ".dat", pts);
    for (const std::int16_t code : {kScreenSurface, kPrinterSurface}) {
        const DrawTarget t = On(code);
        RecordingSurface& out = code == kScreenSurface ? screen : page;
        for (std::int16_t s = 0; s < 10; ++s) {
            const auto color = static_cast<std::uint32_t>(kDefaultCurveColors[static_cast<std::size_t>(s)]);
            const CurveMark mark = CurveMarkOf(s, color);
            // Alone: the curve's own lines and the marks.
            out.Forget();
            DrawStoredCurve(t, s);
            std::size_t loose = 0, boxes = 0, circles = 0;
            double left = out.ScaleLeft(), top = out.ScaleTop(), right = left + out.ScaleWidth(),
                   bottom = top + out.ScaleHeight();
            if (code != kScreenSurface) left = 100, top = 200, right = 1100, bottom = 700;
            for (const auto& p : out.Drawn()) {
                if (p.color != color) continue;
                if (p.kind == K::Box) ++boxes;
                if (p.kind == K::Circle) ++circles;
                if (p.kind == K::Line && p.path == 0) ++loose;
                if (p.kind == K::Box || p.kind == K::Circle || (p.kind == K::Line && p.path == 0 && code != kScreenSurface)) {
                    EXPECT_GE(p.x0, left - 20) << s;
                    EXPECT_LE(p.x0, right + 20) << s;
                    EXPECT_GE(p.y0, top - 20) << s;
                    EXPECT_LE(p.y0, bottom + 20) << s;
                }
            }
            if (code != kScreenSurface) {
                // On paper the curve is one connected line: every loose line is a mark's.
                EXPECT_EQ(loose > 0, mark != CurveMark::None && mark != CurveMark::Square && mark != CurveMark::Circle)
                    << s;
            }
            EXPECT_EQ(boxes > 0, mark == CurveMark::Square) << code << " " << s;
            EXPECT_EQ(circles > 0, mark == CurveMark::Circle) << code << " " << s;
        }
        // A colour of the operator's own draws no mark.
        tSettings().Colors.Curve[2] = 0x123456;
        out.Forget();
        DrawStoredCurve(t, 2);
        EXPECT_TRUE(out.Drawn(K::Box).empty()) << code;
        tSettings().Colors.Curve[2] = kDefaultCurveColors[2];
    }
}
