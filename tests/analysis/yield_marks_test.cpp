// The yield construction lines and the point marks of a sample on the
// recording surfaces: the elastic line, the offset line, the reduced-slope
// line and its parallel of the linear-then-plastic curve, records that draw no
// lines, the marks' circles, colours and texts on each surface, and the marks
// a page drops outside its graph area.
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "analysis/yield.h"
#include "analysis/yield_marks.h"
#include "core/numfmt.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "core/test_kinds.h"
#include "curves.h"
#include "graph/graph_setup.h"
#include "graph/output_surface.h"
#include "graph/recording_surface.h"
#include "graph/stored_curves.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

using K = RecordingSurface::Kind;
using testing::CurveFromLoads;

// The two colours of the lines (no curve colour).
constexpr std::uint32_t kElasticColor = 0x123456;
constexpr std::uint32_t kYieldColor = 0x654321;

// A line between data points, as expected on the screen (X displacement
// 0..200 over 1000 pixels, Y load 0..2000 over 500) or on a page (the same
// inside the graph area from (100, 200)).
struct WorldLine {
    double x0, y0, x1, y1;
    std::uint32_t color;
};

class YieldMarks : public testing::LoadedSamplesTest {
protected:
    void SetUp() override {
        LoadedSamplesTest::SetUp();
        SetSettingsDefaults(dir.path());
        tSettings().TailCut = 1;
        tSettings().Colors.YieldLine = {static_cast<std::int32_t>(kElasticColor), static_cast<std::int32_t>(kYieldColor)};
        SetRange(kQuantityDisp, 0, 200);
        SetRange(kQuantityLoad, 0, 2000);
    }
    // The screen, or the page drawn on as `code` with its plot area.
    DrawTarget On(std::int16_t code) {
        if (code == kScreenSurface) return ScreenTarget(&screen);
        return DrawTarget{&page, code, PlotArea{100, 200, 1100, 700}};
    }
    static void SetRange(int entry, double min, double max) {
        CurrentGraph().AxisRange[static_cast<std::size_t>(2 * entry)] = min;
        CurrentGraph().AxisRange[static_cast<std::size_t>(2 * entry + 1)] = max;
    }

    // The linear-then-plastic curve of a 10 mm² specimen with a gauge length
    // of 1000 (offset 2), its yield detected by `method`.
    int AddPlasticSample(int method) {
        tSettings().Yield.Method = static_cast<std::int16_t>(method);
        const int slot = AddLinearThenPlasticSample();
        LoadedSample& s = LoadedSamples()[slot];
        const YieldSettings y = CurrentYieldSettings();
        DetectYield(s, y, YieldOffset(s, y));
        return slot;
    }

    RecordingSurface& SurfaceOf(std::int16_t code) { return code == kScreenSurface ? screen : page; }

    // The lines drawn on `code` equal `want` to within half a unit (the
    // surfaces draw whole units).
    void ExpectLines(std::int16_t code, const std::vector<WorldLine>& want) {
        const double left = code == kScreenSurface ? 0 : 100, top = code == kScreenSurface ? 0 : 200;
        const auto lines = SurfaceOf(code).Drawn(K::Line);
        ASSERT_EQ(lines.size(), want.size()) << "surface " << code;
        for (std::size_t i = 0; i < want.size(); ++i) {
            const WorldLine& w = want[i];
            EXPECT_NEAR(lines[i].x0, left + 5 * w.x0, 0.5) << "line " << i << " surface " << code;
            EXPECT_NEAR(lines[i].y0, top + (2000 - w.y0) / 4, 0.5) << "line " << i << " surface " << code;
            EXPECT_NEAR(lines[i].x1, left + 5 * w.x1, 0.5) << "line " << i << " surface " << code;
            EXPECT_NEAR(lines[i].y1, top + (2000 - w.y1) / 4, 0.5) << "line " << i << " surface " << code;
            EXPECT_EQ(lines[i].color, w.color) << "line " << i << " surface " << code;
        }
    }

    TempDir dir;
    RecordingSurface screen{1000, 500};
    RecordingSurface page{2400, 3300, ScaleUnit::User};
    std::int16_t selected = kScreenSurface;  // the surface the marks are drawn on
};

// ---------------------------------------------------------------------------
// Construction lines

TEST_F(YieldMarks, TheOffsetMethodDrawsTheElasticLineAndTheOffsetLineToTheYield) {
    const int slot = AddPlasticSample(0);
    const ResultRecord& r = aSampleResult(slot);
    ASSERT_EQ(r.ElasticFrom, 11);
    ASSERT_EQ(r.ElasticTo, 44);
    ASSERT_EQ(r.YieldIndex, 103);
    // The offset line starts where the elastic line starts (load 0), 2.7 to
    // the right of it: parallel to it through the yield point (103, 1003).
    const std::vector<WorldLine> want = {{0, 0, 44, 440, kElasticColor}, {2.7, 0, 103, 1003, kYieldColor}};
    for (std::int16_t code : {kScreenSurface, kPrinterSurface, kPreviewSurface, kPictureSurface}) {
        SurfaceOf(code).Forget();
        DrawYieldLines(slot, On(code), r);
        ExpectLines(code, want);
    }
}

TEST_F(YieldMarks, TheReducedSlopeMethodDrawsTheReducedLineAndItsParallelThroughTheYield) {
    const int slot = AddPlasticSample(1);
    const ResultRecord& r = aSampleResult(slot);
    ASSERT_EQ(r.YieldIndex, 100);
    ASSERT_NEAR(r.ReducedSlope, 20.0 / 3, 1e-12);
    // The reduced line from the elastic line's zero-load point to 1.5 times
    // the window's end, at its load; its parallel ends in the yield point.
    DrawYieldLines(slot, On(kScreenSurface), r);
    ExpectLines(kScreenSurface, {{0, 0, 44, 440, kElasticColor},
                                 {0, 0, 66, 440, kYieldColor},
                                 {0, 1000 - 2000.0 / 3, 100, 1000, kYieldColor}});
}

TEST_F(YieldMarks, RecordsThatDrawFewerLines) {
    const int slot = AddPlasticSample(0);
    const ResultRecord detected = aSampleResult(slot);
    const struct {
        const char* what;
        void (*change)(ResultRecord&);
        int method;
        std::size_t lines;
    } cases[] = {
        {"yield set by hand", [](ResultRecord& r) { r.YieldMode = kYieldSetByHand; }, 0, 0},
        {"window ends on one point", [](ResultRecord& r) { r.ElasticTo = r.ElasticFrom; }, 0, 0},
        {"window end outside the curve", [](ResultRecord& r) { r.ElasticTo = 5000; }, 0, 0},
        {"negative window end", [](ResultRecord& r) { r.ElasticFrom = -1; }, 0, 0},
        {"zero elastic slope", [](ResultRecord& r) { r.ElasticSlope = 0; }, 0, 1},
        {"yield index outside the curve", [](ResultRecord& r) { r.YieldIndex = 201; }, 0, 1},
        {"no such method", [](ResultRecord&) {}, 7, 1},
        {"elastic line kept by hand", [](ResultRecord& r) { r.YieldMode = kYieldElasticKept; }, 0, 2},
    };
    for (const auto& c : cases) {
        ResultRecord r = detected;
        c.change(r);
        tSettings().Yield.Method = static_cast<std::int16_t>(c.method);
        screen.Forget();
        DrawYieldLines(slot, On(kScreenSurface), r);
        EXPECT_EQ(screen.Drawn(K::Line).size(), c.lines) << c.what;
    }
    // A surface code outside 0..3 and a slot outside the set draw nothing.
    screen.Forget();
    DrawYieldLines(slot, On(4), detected);
    DrawYieldLines(3, On(kScreenSurface), detected);
    EXPECT_TRUE(screen.Drawn().empty());
}

TEST_F(YieldMarks, WindowEndsAtTheSameHeightDrawNoLines) {
    // Two ends of the same load (a flat stretch): no lines at all.
    std::vector<CurvePoint> pts = CurveFromLoads({0, 10, 20, 20, 30});
    const int slot = AddSample(pts);
    ResultRecord r;
    r.ElasticFrom = 2;
    r.ElasticTo = 3;
    r.ElasticSlope = 1;
    DrawYieldLines(slot, On(kScreenSurface), r);
    EXPECT_TRUE(screen.Drawn().empty());
}

// ---------------------------------------------------------------------------
// Marks

TEST_F(YieldMarks, YieldMaximumAndBreakCirclesOfEachSurface) {
    ResultRecord r;
    r.Disp = {20, 100, 180, 0, 0};
    r.Load = {400, 1200, 800, 0, 0};
    const struct {
        std::int16_t code;
        K kind;
        float radius;
        double left, top;
    } cases[] = {
        {kScreenSurface, K::Circle, 3, 0, 0},
        {kPrinterSurface, K::Arc, 10, 100, 200},
        {kPreviewSurface, K::Circle, 8, 100, 200},
        {kPictureSurface, K::Circle, 12, 100, 200},
    };
    for (const auto& c : cases) {
        selected = c.code;
        RecordingSurface& s = SurfaceOf(c.code);
        s.Forget();
        DrawResultMarks(-1, On(selected), 0, r);
        const auto marks = s.Drawn(c.kind);
        ASSERT_EQ(marks.size(), 3u) << c.code;
        EXPECT_EQ(s.Drawn().size(), 3u) << "circles only, no text";
        const std::uint32_t colors[] = {PaletteColor(10), PaletteColor(2), PaletteColor(5)};
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(marks[k].x0, c.left + 5 * r.Disp[k]) << c.code;
            EXPECT_FLOAT_EQ(marks[k].y0, c.top + (2000 - r.Load[k]) / 4) << c.code;
            EXPECT_FLOAT_EQ(marks[k].x1, c.radius) << c.code;
            EXPECT_EQ(marks[k].color, colors[k]) << c.code;
        }
        if (c.kind == K::Arc) {
            EXPECT_DOUBLE_EQ(marks[0].from, 0);
            EXPECT_DOUBLE_EQ(marks[0].to, 1.96 * std::numbers::pi);
        }
    }
}

TEST_F(YieldMarks, CheckPointsCarryTheirCoordinatesInTheGraphsDecimals) {
    std::vector<CurvePoint> pts = CurveFromLoads({0, 1, 2, 3, 4, 5});
    pts[4].Disp = 12.345;
    pts[4].Load = 4.06;
    const int slot = AddSample(pts);
    ResultRecord r;
    r.CheckOn[1] = -1;
    r.CheckIndex[1] = 4;
    r.CheckIndex[2] = 5;  // not on: not drawn

    tSettings().Colors.Curve[static_cast<std::size_t>(slot)] = 0x00A000;  // the slot's load curve
    for (std::int16_t code : {kScreenSurface, kPictureSurface}) {
        selected = code;
        RecordingSurface& s = SurfaceOf(code);
        s.Forget();
        DrawResultMarks(slot, On(selected), 0, r);
        const auto circles = s.Drawn(K::Circle);
        const auto texts = s.Drawn(K::Text);
        ASSERT_EQ(circles.size(), 4u);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(circles[3].color, PaletteColor(3));
        // Displacement in 2 decimals, load in 1 (the defaults of the setup).
        EXPECT_EQ(texts[0].text, "(12.35,4.1)");
        // On paper in the colour of the sample's curve.
        EXPECT_EQ(texts[0].color, code == kScreenSurface ? PaletteColor(3) : 0x00A000u);
        // Beside the circle, 5 units right and down on the screen, 10 on a
        // page, in whole units.
        const double offset = code == kScreenSurface ? 5 : 10;
        const double left = code == kScreenSurface ? 0 : 100, top = code == kScreenSurface ? 0 : 200;
        EXPECT_FLOAT_EQ(texts[0].x0, static_cast<float>(RoundHalfEven(left + 5 * 12.345 + offset)));
        EXPECT_FLOAT_EQ(texts[0].y0, static_cast<float>(RoundHalfEven(top + (2000 - 4.06) / 4 + offset)));
        EXPECT_EQ(s.ForeColor(), kBlack);
    }
}

TEST_F(YieldMarks, ACheckPointOutsideTheCurveEndsTheMarkingOfTheSample) {
    const int slot = AddSample(CurveFromLoads({0, 1, 2, 3}));
    ResultRecord r;
    r.CheckOn = {-1, -1, -1, 0, 0};
    r.CheckIndex = {1, 4, 2, 0, 0};  // the second names no point
    DrawResultMarks(slot, On(selected), 0, r);
    EXPECT_EQ(screen.Drawn(K::Circle).size(), 4u);  // yield, maximum, break, the first check point
    EXPECT_EQ(screen.Drawn(K::Text).size(), 1u);

    // Without a sample there is no curve for a check point either.
    screen.Forget();
    r.CheckIndex = {1, 2, 3, 0, 0};
    DrawResultMarks(-1, On(selected), 0, r);
    EXPECT_EQ(screen.Drawn(K::Circle).size(), 3u);
}

TEST_F(YieldMarks, APageDropsAMarkOutsideItsGraphAreaWithItsTextTheScreenDoesNot) {
    std::vector<CurvePoint> pts = CurveFromLoads({0, 1, 2});
    pts[1].Disp = 250;  // beyond the X range
    pts[1].Load = 100;
    const int slot = AddSample(pts);
    ResultRecord r;
    r.Disp = {20, -10, 180, 0, 0};  // the maximum left of the range
    r.Load = {400, 1200, 2500, 0, 0};  // the break above it
    r.CheckOn[0] = -1;
    r.CheckIndex[0] = 1;

    for (std::int16_t code : {kPrinterSurface, kPreviewSurface, kPictureSurface}) {
        selected = code;
        page.Forget();
        DrawResultMarks(slot, On(selected), 0, r);
        EXPECT_EQ(page.Drawn().size(), 1u) << code;  // the yield mark alone
        EXPECT_TRUE(page.Drawn(K::Text).empty()) << code;
    }
    selected = kScreenSurface;
    DrawResultMarks(slot, On(selected), 0, r);
    EXPECT_EQ(screen.Drawn(K::Circle).size(), 4u);
    EXPECT_EQ(screen.Drawn(K::Text).size(), 1u);
    EXPECT_FLOAT_EQ(screen.Drawn(K::Circle)[3].x0, 1250);  // drawn where it falls
}

TEST_F(YieldMarks, PeaksOnlyOnPeelSamplesEachItsOwn) {
    tSettings().TestKind = kPeel;  // the peel graph, with the same ranges
    SetRange(kQuantityDisp, 0, 200);
    SetRange(kQuantityLoad, 0, 2000);
    auto peel = [this](std::int16_t kind, std::int16_t count) {
        DataInfoRecord info;
        info.TestKind = kind;
        const int slot = AddSample(CurveFromLoads({0, 1, 2}), info);
        PeelPeakSet& p = LoadedSamples()[slot].Peaks;
        for (int i = 0; i < 5; ++i)
            p.Peaks[static_cast<std::size_t>(i)] = {100.0 * (slot + 1) + i, 10.0 * i, 0, 0, 0};
        p.Count = count;
        return slot;
    };
    const int a = peel(kPeel, 2);
    const int b = peel(kPeel, 3);      // the fourth and fifth records are open or empty
    const int c = peel(kTension, 5);   // not a peel sample
    const int d = peel(kPeel, 99);     // a count beyond the records reads all twenty
    const struct {
        int slot;
        std::size_t peaks;
        double firstLoad;
    } cases[] = {{a, 2, 100}, {b, 3, 200}, {c, 0, 0}, {d, 20, 400}};
    for (const auto& k : cases) {
        screen.Forget();
        DrawResultMarks(k.slot, On(selected), 0, ResultRecord{});
        const auto circles = screen.Drawn(K::Circle);
        ASSERT_EQ(circles.size(), 3 + k.peaks) << k.slot;
        if (k.peaks == 0) continue;
        EXPECT_EQ(circles[3].color, PaletteColor(1));
        EXPECT_FLOAT_EQ(circles[3].y0, (2000 - k.firstLoad) / 4) << k.slot;
        EXPECT_FLOAT_EQ(circles[4].x0, 5 * 10.0) << k.slot;
    }
}

TEST_F(YieldMarks, WithTimeOnXTheMarksStandAtTheRecordsTimes) {
    GraphSetup& g = CurrentGraph();
    g.XQuantity = kQuantityTime;
    SetRange(5, 0, 100);  // time 0..100 over 1000 pixels
    g.Decimals[4] = 1;
    std::vector<CurvePoint> pts = CurveFromLoads({0, 1, 2, 3});
    pts[2].Time = 12.34;
    pts[2].Load = 50;
    const int slot = AddSample(pts);
    ResultRecord r;
    r.Time = {10, 40, 90, 0, 0};
    r.Load = {400, 1200, 800, 0, 0};
    r.Disp = {1, 2, 3, 0, 0};
    r.CheckOn[0] = -1;
    r.CheckIndex[0] = 2;
    DrawResultMarks(slot, On(selected), 0, r);
    const auto circles = screen.Drawn(K::Circle);
    ASSERT_EQ(circles.size(), 4u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(circles[k].x0, 10 * r.Time[k]);
        EXPECT_FLOAT_EQ(circles[k].y0, (2000 - r.Load[k]) / 4);
    }
    EXPECT_EQ(screen.Drawn(K::Text)[0].text, "(12.3,50.0)");
}

TEST_F(YieldMarks, AFailingSurfaceEndsTheMarkingSilently) {
    const int slot = AddPlasticSample(0);
    selected = kPrinterSurface;
    page.SetFailing(true);
    EXPECT_NO_THROW(DrawResultMarks(slot, On(selected), 0, aSampleResult(slot)));
    EXPECT_NO_THROW(DrawYieldLines(slot, On(kPrinterSurface), aSampleResult(slot)));
    page.SetFailing(false);
    EXPECT_TRUE(page.Drawn().empty());
}

// ---------------------------------------------------------------------------
// With the curves

TEST_F(YieldMarks, TheCurvesCarryTheLinesAndMarksTheSettingsShow) {
    ResultMarksOverlay overlay;
    const int slot = AddPlasticSample(0);
    auto yieldLines = [this] {
        std::size_t n = 0;
        for (const auto& l : screen.Drawn(K::Line)) n += l.color == kElasticColor || l.color == kYieldColor;
        return n;
    };
    const struct {
        std::int16_t lines, points;
        std::size_t yieldLines, circles;
    } cases[] = {{0, 0, 0, 0}, {-1, 0, 2, 0}, {0, -1, 0, 3}, {-1, -1, 2, 3}};
    for (const auto& c : cases) {
        tSettings().Yield.ShowLines = c.lines;
        tSettings().ShowPoints = c.points;
        screen.Forget();
        DrawAllCurves(On(kScreenSurface), &overlay);
        EXPECT_EQ(yieldLines(), c.yieldLines) << c.lines << " " << c.points;
        EXPECT_EQ(screen.Drawn(K::Circle).size(), c.circles) << c.lines << " " << c.points;
    }
    // A hand-set yield: the marks alone.
    aSampleResult(slot).YieldMode = kYieldSetByHand;
    screen.Forget();
    DrawAllCurves(On(kScreenSurface), &overlay);
    EXPECT_EQ(yieldLines(), 0u);
    EXPECT_EQ(screen.Drawn(K::Circle).size(), 3u);
}

}  // namespace
}  // namespace qirel
