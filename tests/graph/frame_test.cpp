// The graph on the current test kind's setup: mapping, curve points, kept
// ranges, the redraw entry points with their labels, curve colours and axis
// captions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "graph/axis_labels.h"
#include "graph/drawing.h"
#include "graph/graph_screen.h"
#include "graph/graph_picture.h"
#include "graph/graph_setup.h"
#include "graph/grid.h"
#include "graph/recording_surface.h"
#include "support/temp_dir.h"

using namespace qirel;

namespace {

using K = RecordingSurface::Kind;

class FakePanel : public TickLabelPanel {
public:
    GraphPlacement Placement() const override {
        GraphPlacement p;
        p.left = 840;
        p.top = 480;
        return p;
    }
    double CaptionWidth(std::string_view s) const override { return 100.0 * static_cast<double>(s.size()); }
    double CaptionHeight() const override { return 200; }
    void Apply(const TickLabelLayout& l) override {
        applied = l;
        ++applyCount;
    }
    void SetWidthUnit(const std::string& t) override { widthUnit = t; }

    std::optional<TickLabelLayout> applied;
    int applyCount = 0;
    std::string widthUnit;
};

class Frame : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsDefaults(dir.path());
        gs.surface = &screen;
        gs.labels = &panel;
    }
    GraphSetup& graph() { return CurrentGraph(); }
    void SetRange(int entry, double min, double max) {
        graph().AxisRange[static_cast<std::size_t>(2 * entry)] = min;
        graph().AxisRange[static_cast<std::size_t>(2 * entry + 1)] = max;
    }
    std::vector<RecordingSurface::Primitive> Coloured(std::uint32_t c) const {
        std::vector<RecordingSurface::Primitive> out;
        for (const auto& p : screen.Drawn(K::Line))
            if (p.color == c) out.push_back(p);
        return out;
    }

    TempDir dir;
    RecordingSurface screen{6000, 4000, ScaleUnit::Twips};
    RecordingSurface page{2400, 3300, ScaleUnit::User};
    FakePanel panel;
    GraphScreen gs;
};

}  // namespace

TEST_F(Frame, MappingOnTheDefaultSetup) {
    // X displacement 0..100, Y load 0..100 on a screen of 6000 × 4000 units.
    EXPECT_DOUBLE_EQ(WorldToPixelX(gs.Target(), 25), 1500);
    EXPECT_DOUBLE_EQ(WorldToPixelY(gs.Target(), 0, 25), 3000);
    EXPECT_DOUBLE_EQ(WorldToPixelY(gs.Target(), 0, 100), 0);
    EXPECT_DOUBLE_EQ(WorldToPixelX(gs.Target(), 150), 9000);  // not clamped
    EXPECT_DOUBLE_EQ(WorldToPixelY(gs.Target(), 1, 50), 2000);  // axis 1: displacement 0..100

    graph().XQuantity = kQuantityTime;  // time keeps its range in entry 5 (0..60)
    SetRange(4, 0, 1000);
    EXPECT_DOUBLE_EQ(WorldToPixelX(gs.Target(), 30), 3000);

    graph().XQuantity = kQuantityDisp;
    SetRange(1, 0, 0);  // an empty range maps everything to 1
    EXPECT_DOUBLE_EQ(WorldToPixelX(gs.Target(), 37), 1.0);
    EXPECT_DOUBLE_EQ(PixelToWorldX(&screen, 500), 0);

    graph().XQuantity = 7;  // an unknown quantity reads as 0..0
    EXPECT_DOUBLE_EQ(WorldToPixelX(gs.Target(), 50), 1.0);
    graph().YQuantity[0] = 4;  // time is no Y quantity
    EXPECT_DOUBLE_EQ(WorldToPixelY(gs.Target(), 0, 50), 1.0);
    EXPECT_DOUBLE_EQ(WorldToPixelY(gs.Target(), 9, 50), 1.0);  // no such axis
}

TEST_F(Frame, MappingFollowsTheTarget) {
    const PlotArea plot{450, 500, 2050, 2950};
    struct Case {
        std::int16_t surface;
        double x, y;
    } cases[] = {{kScreenSurface, 1500, 3000}, {kPrinterSurface, 400, 1837.5}, {kPreviewSurface, 400, 1837.5},
                 {kPictureSurface, 400, 1837.5}, {5, 0, 0}};
    for (const auto& c : cases) {
        const DrawTarget t = c.surface == kScreenSurface ? gs.Target() : DrawTarget{&page, c.surface, plot};
        EXPECT_DOUBLE_EQ(WorldToPixelX(t, 25), c.x) << c.surface;
        EXPECT_DOUBLE_EQ(WorldToPixelY(t, 0, 25), c.y) << c.surface;
    }
}

TEST_F(Frame, PixelToWorldAtTheLastPosition) {
    // Twips: the position 15 units short of the inner width is the maximum.
    EXPECT_DOUBLE_EQ(PixelToWorldX(&screen, 6000 - 15), 100);
    EXPECT_DOUBLE_EQ(PixelToWorldY(&screen, 0, 4000 - 15), 0);
    EXPECT_DOUBLE_EQ(PixelToWorldX(&screen, 0), 0);
    // Pixels: the last pixel is the maximum.
    screen.SetScale(0, 0, 601, 401);
    screen.SetUnit(ScaleUnit::Pixels);
    EXPECT_DOUBLE_EQ(PixelToWorldX(&screen, 600), 100);
    EXPECT_DOUBLE_EQ(PixelToWorldY(&screen, 0, 400), 0);
    EXPECT_DOUBLE_EQ(PixelToWorldY(&screen, 0, 100), 75);
    // A picture one pixel wide: the extent is 0.
    screen.SetScale(0, 0, 1, 1);
    EXPECT_DOUBLE_EQ(PixelToWorldX(&screen, 0), 1.0);
}

TEST_F(Frame, CurvePointsByQuantity) {
    const CurvePoint p{10, 20, 30, 40, 50};
    double x = -1, y = -1;
    GetPointXY(0, x, y, p);
    EXPECT_EQ(x, 20);  // displacement
    EXPECT_EQ(y, 10);  // load
    GetPointXY(1, x, y, p);
    EXPECT_EQ(y, 20);
    graph().XQuantity = kQuantityTime;
    graph().YQuantity[0] = kQuantityElong;
    GetPointXY(0, x, y, p);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 40);
    graph().XQuantity = 9;
    graph().YQuantity[0] = kQuantityTime;
    GetPointXY(0, x, y, p);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(Frame, ScreenSegmentsMapByTheScreen) {
    DrawScreenSegment(screen, 0, 0, 0, 50, 50, kBlack);
    const auto lines = screen.Drawn(K::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FLOAT_EQ(lines[0].x1, 3000);
    EXPECT_FLOAT_EQ(lines[0].y1, 2000);
}

TEST_F(Frame, PageSegmentsDrawOnPageSurfacesOnly) {
    DrawPageSegment(DrawTarget{&page, kPrinterSurface, {100, 200, 1100, 1200}}, 0, 0, 0, 100, 100, kBlack);
    ASSERT_EQ(page.Drawn(K::Line).size(), 1u);
    EXPECT_FLOAT_EQ(page.Drawn(K::Line)[0].y0, 1200);
    DrawPageSegment(gs.Target().WithPlot({100, 200, 1100, 1200}), 0, 0, 0, 100, 100, kBlack);
    EXPECT_TRUE(screen.Drawn().empty());
}

TEST_F(Frame, KeptRangesComeBackOnlyWithRescaleAtOpen) {
    SetRange(0, -5, 500);
    SetRange(5, 0, 120);
    KeepAxisRanges(gs.keptRanges);
    SetRange(0, 0, 1);
    SetRange(5, 0, 2);
    RestoreAxisRanges(gs.keptRanges);  // rescale at file open off: nothing changes
    EXPECT_EQ(graph().AxisRange[1], 1);
    tSettings().View.AutoScale[1] = -1;
    RestoreAxisRanges(gs.keptRanges);
    EXPECT_EQ(graph().AxisRange[0], -5);
    EXPECT_EQ(graph().AxisRange[1], 500);
    EXPECT_EQ(graph().AxisRange[11], 120);
}

TEST_F(Frame, KeptRangesGoBackIntoTheKindTheyWereKeptFor) {
    tSettings().View.AutoScale[1] = -1;
    const auto tensionBefore = tSettings().Graph[0].AxisRange;
    const auto bendingBefore = tSettings().Graph[3].AxisRange;
    RestoreAxisRanges(gs.keptRanges);  // none kept yet: nothing changes
    EXPECT_EQ(tSettings().Graph[0].AxisRange, tensionBefore);

    tSettings().TestKind = 0;  // tension
    SetRange(0, 0, 409600.0175);
    KeepAxisRanges(gs.keptRanges);
    SetRange(0, 0, 7);  // fitted to the loaded samples
    tSettings().TestKind = 3;  // then the operator chose bending
    RestoreAxisRanges(gs.keptRanges);
    EXPECT_EQ(tSettings().Graph[0].AxisRange[1], 409600.0175);
    EXPECT_EQ(tSettings().Graph[3].AxisRange, bendingBefore) << "another kind's setup is left alone";
}

TEST_F(Frame, RedrawAxesOnTheDefaultSetup) {
    tSettings().Section.On = -1;
    tSettings().Section.From = 20;
    tSettings().Section.To = 40;
    RedrawAxes(gs);
    ASSERT_FALSE(screen.Drawn().empty());
    EXPECT_EQ(screen.Drawn().front().kind, K::Clear);
    EXPECT_EQ(Coloured(RgbColor(192, 192, 192)).size(), 38u);
    const auto section = Coloured(RgbColor(0, 128, 128));  // no zero lines for 0..100
    ASSERT_EQ(section.size(), 2u);
    EXPECT_FLOAT_EQ(section[0].x0, 1200);  // by the screen's width, not the plot area's
    EXPECT_FLOAT_EQ(section[1].x0, 2400);
    EXPECT_EQ(section[0].width, 2);
    EXPECT_EQ(screen.LineWidth(), 1);
    ASSERT_TRUE(panel.applied);
    EXPECT_EQ(*panel.applied->y[10].caption, "100");
    EXPECT_EQ(panel.applied->xUnit, "Displacement [mm]");
    EXPECT_EQ(panel.applied->yUnit[0], "Load [gf]");
    EXPECT_EQ(*panel.applied->widthUnit, "mm");
    EXPECT_EQ(gs.tickLabels.x[10], "100");
    EXPECT_TRUE(gs.tickLabels.xVisible[10]);
    EXPECT_FALSE(gs.tickLabels.xVisible[11]);
}

TEST_F(Frame, RedrawAxesStoresTheCountsInUse) {
    struct Case {
        std::int32_t fixedX, storedX;
        double xMax, yMax;
        std::int32_t wantX, wantY;
    } cases[] = {
        {-1, 7, 100, 60, 7, 12},   // a fixed count survives
        {0, 7, 80, 45, 8, 9},      // an automatic count replaces the stored one
        {0, 3, 0, 0, 1, 1},        // an empty range: 0 divisions become 1
    };
    for (const auto& c : cases) {
        graph().XLinesFixed = c.fixedX;
        graph().XLines = c.storedX;
        SetRange(1, 0, c.xMax);
        SetRange(0, 0, c.yMax);
        RedrawAxes(gs);
        EXPECT_EQ(graph().XLines, c.wantX);
        EXPECT_EQ(graph().YLines, c.wantY);
        EXPECT_EQ(Coloured(RgbColor(192, 192, 192)).size(),
                  static_cast<std::size_t>(2 * (c.wantX + c.wantY) - 2));
    }
    graph().XQuantity = kQuantityTime;  // time's count from its own range (0..60)
    graph().XLinesFixed = 0;
    RedrawAxes(gs);
    EXPECT_EQ(graph().XLines, 12);
}

TEST_F(Frame, FixedCountsWithoutLabelsDrawNoGrid) {
    graph().YLinesFixed = 1;
    graph().YLines = 25;  // from a damaged settings file
    panel.applyCount = 0;
    RedrawAxes(gs);
    EXPECT_EQ(panel.applyCount, 0);
    EXPECT_TRUE(Coloured(RgbColor(192, 192, 192)).empty());
    EXPECT_EQ(graph().YLines, 25);
}

TEST_F(Frame, RedrawGridUsesTheStoredCounts) {
    graph().XLines = 4;
    graph().YLines = 5;
    tSettings().View.NoGrid = 0;
    SetRange(1, -50, 50);
    SetRange(0, -10, 10);
    RedrawGrid(gs);
    EXPECT_EQ(panel.applyCount, 0);  // no label layout
    EXPECT_EQ(Coloured(RgbColor(192, 192, 192)).size(), 4u + 5u + 3u + 4u);
    const auto zero = Coloured(RgbColor(0, 128, 128));
    ASSERT_EQ(zero.size(), 2u);
    EXPECT_FLOAT_EQ(zero[0].x0, 3000);
    EXPECT_FLOAT_EQ(zero[1].y0, 2000);

    tSettings().View.NoGrid = 1;  // no grid and no zero lines, but the section lines
    tSettings().Section.On = -1;
    tSettings().Section.From = 0;
    tSettings().Section.To = 25;
    RedrawGrid(gs);
    const auto lines = screen.Drawn(K::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].x0, 3000);
    EXPECT_FLOAT_EQ(lines[1].x0, 4500);
}

TEST_F(Frame, SectionLinesOnAPageSurface) {
    const PlotArea plot{450, 500, 2050, 2950};
    tSettings().Section.On = -1;
    tSettings().Section.From = 50;
    tSettings().Section.To = 100;
    DrawSectionLines(DrawTarget{&page, kPrinterSurface, plot}, 0);
    const auto lines = page.Drawn(K::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].x0, 1250);
    EXPECT_FLOAT_EQ(lines[1].x0, 2050);
    EXPECT_EQ(lines[0].width, 3);
    EXPECT_EQ(page.LineWidth(), 2);
    DrawSectionLines(DrawTarget{&page, 7, plot}, 0);  // no such surface
    EXPECT_EQ(page.Drawn(K::Line).size(), 2u);
}

TEST_F(Frame, CurveColours) {
    for (int i = 0; i < 40; ++i) tSettings().Colors.Curve[static_cast<std::size_t>(i)] = 1000 + i;
    EXPECT_EQ(GetCurveColor(0, 0), 1000u);
    EXPECT_EQ(GetCurveColor(3, 2), 1023u);  // quantity × 10 + slot
    EXPECT_EQ(GetCurveColor(9, 3), 1039u);
    EXPECT_EQ(GetCurveColor(0, kQuantityTime), kBlack);
    EXPECT_EQ(GetCurveColor(0, 5), 0u);
    EXPECT_EQ(GetCurveColor(10, 0), 0u);  // no such slot
    EXPECT_EQ(GetCurveColor(-1, 1), 0u);
}

TEST_F(Frame, AxisCaptionsInTheDisplayUnits) {
    tSettings().Units.Load = 1;    // kgf
    tSettings().Units.Length = 1;  // cm
    tSettings().Units.Time = 1;    // min
    tSettings().Units.Stress = 5;  // kgf/mm²
    tSettings().Language = 1;
    EXPECT_EQ(GetAxisCaption(0, 0, &panel), "Load [kgf]");
    EXPECT_EQ(GetAxisCaption(4, 0, &panel), "Time [min]");
    EXPECT_EQ(GetAxisCaption(2, 0, &panel), "Strength [kgf/mm^2]");
    EXPECT_EQ(panel.widthUnit, "");  // only forX = -1 writes the width unit
    EXPECT_EQ(GetAxisCaption(3, -1, &panel), "Elong [\uFF05]");
    EXPECT_EQ(panel.widthUnit, "\uFF05");
    EXPECT_EQ(GetAxisCaption(1, -1, &panel), "Displacement [cm]");
    EXPECT_EQ(panel.widthUnit, "cm");
    EXPECT_EQ(GetAxisCaption(6, -1, &panel), "");
    EXPECT_EQ(panel.widthUnit, "cm");  // left as it is
    tSettings().TestKind = 5;            // peel: force per width
    EXPECT_EQ(GetAxisCaption(2, 0, &panel), "Strength [kgf/mm]");

    // With samples loaded, the first sample's test kind decides.
    const int slot = LoadedSamples().Add("tension.dat");
    ASSERT_EQ(slot, 0);
    aSampleInfo(0).TestKind = 0;
    EXPECT_EQ(GetAxisCaption(2, 0, &panel), "Strength [kgf/mm^2]");
    aSampleInfo(0).TestKind = 4;  // tear
    tSettings().TestKind = 0;
    EXPECT_EQ(GetAxisCaption(2, 0, &panel), "Strength [kgf/mm]");
    LoadedSamples().Clear();
}

TEST_F(Frame, MatchFontSizeOnThePageSurfaces) {
    RecordingSurface printer(2400, 3300, ScaleUnit::User);
    printer.SetTextMetrics(2, 2);  // "A" 2 units per point
    page.SetTextMetrics(1, 1);     // "A" 1 unit per point
    EXPECT_DOUBLE_EQ(MatchFontSize(DrawTarget{&page, kPreviewSurface, {}, &printer}, 10),
                     20.25);  // 20.25 (20.25 wide) is nearer 20 than 19.5
    EXPECT_DOUBLE_EQ(MatchFontSize(DrawTarget{&screen, kScreenSurface, {}, &printer}, 10), 10);
    // No printer: 10 × 0.66 × the preview zoom.
    tSettings().Print.PreviewZoom = 1.5;
    EXPECT_DOUBLE_EQ(MatchFontSize(DrawTarget{&page, kPictureSurface, {}, nullptr}, 10), 9.9);
}

TEST_F(Frame, GraphSetupReadFromTheSettingsImage) {
    // Distinct ranges in every entry of a stored setup: the time axis takes
    // entry 5, never the unused entry 4.
    SettingsRecord s = tSettings();
    for (int i = 0; i < 12; ++i) s.Graph[2].AxisRange[static_cast<std::size_t>(i)] = 10.0 * (i + 1);
    s.Graph[2].XQuantity = kQuantityTime;
    s.Graph[2].YQuantity[0] = kQuantityElong;
    const Bytes image = EncodeSettings(s);
    ASSERT_TRUE(DecodeSettings(image, tSettings()));
    tSettings().TestKind = 2;
    EXPECT_EQ(XSpan().min, 110);
    EXPECT_EQ(XSpan().max, 120);
    EXPECT_EQ(YSpan(0).min, 70);
    EXPECT_EQ(YSpan(0).max, 80);
    EXPECT_EQ(YSpan(1).min, 30);  // axis 1: displacement, entry 1
}

// Where an inserted grid line falls on a major line the two stand exactly
// on one another, on the screen graph and on a page's graph box (where the
// major line alone is drawn there): no line is ever drawn a unit or so beside
// another, for boxes of any size and every split of the divisions.
TEST_F(Frame, InsertedLinesOnMajorLinesCoincide) {
    const struct {
        std::int32_t yLines, xLines, insertX, insertY;
    } splits[] = {{10, 10, 1, 1}, {7, 9, 2, 4}, {19, 3, 5, 5}, {13, 11, 3, 2}, {3, 17, 4, 1}};
    const PlotArea boxes[] = {{450, 690, 2050, 2950}, {453, 517, 2041, 2998}, {611, 1913, 1187, 2437}};
    // The places of the lines across (by y) or down (by x) inside the box,
    // solid or not.
    struct Placed {
        double at;
        bool solid;
    };
    auto lines = [](const RecordingSurface& s, bool across, double from, double to, double lo, double hi) {
        std::vector<Placed> out;
        for (const auto& p : s.Drawn(K::Line)) {
            const bool isAcross = p.y0 == p.y1 && std::min(p.x0, p.x1) == from && std::max(p.x0, p.x1) == to;
            const bool isDown = p.x0 == p.x1 && std::min(p.y0, p.y1) == from && std::max(p.y0, p.y1) == to;
            const double at = across ? p.y0 : p.x0;
            if ((across ? isAcross : isDown) && at > lo && at < hi) out.push_back({at, p.style == kSolid});
        }
        return out;
    };
    // Every solid line has (on the screen) or has not (on the page) an
    // inserted line on its very place, and no line stands within a few
    // units of another.
    auto check = [](std::vector<Placed> placed, bool insertedUnderMajor, double spacing, const char* what) {
        std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.at < b.at; });
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (placed[i].solid) {
                const auto same = std::count_if(placed.begin(), placed.end(),
                                                [&](const Placed& p) { return !p.solid && p.at == placed[i].at; });
                EXPECT_EQ(same, insertedUnderMajor ? 1 : 0) << what << " at " << placed[i].at;
            }
            if (i > 0 && placed[i].at != placed[i - 1].at) {
                EXPECT_GE(placed[i].at - placed[i - 1].at, std::floor(spacing) - 1) << what << " at " << placed[i].at;
            }
        }
    };
    for (const auto& split : splits)
        for (const PlotArea& box : boxes) {
            SCOPED_TRACE(std::to_string(split.yLines) + " x " + std::to_string(split.xLines) + " in " +
                         std::to_string(box.Width()) + " x " + std::to_string(box.Height()));
            GraphSetup& g = graph();
            g.InsertLinesX = split.insertX;
            g.InsertLinesY = split.insertY;
            g.YLines = split.yLines;
            g.XLines = split.xLines;
            const double h = box.Height(), w = box.Width();
            const double partsY = split.yLines * (split.insertX + 1), partsX = split.xLines * (split.insertY + 1);

            RecordingSurface pictured(w, h);
            DrawGrid(pictured, split.yLines, split.xLines);
            check(lines(pictured, true, 0, w, 0, h + 1), true, h / partsY, "screen across");
            check(lines(pictured, false, 0, h, 0, w + 1), true, w / partsX, "screen down");

            page.Forget();
            const DrawTarget target{&page, kPrinterSurface, box};
            DrawGraphBox(target, TickLabelState{});
            const auto across = lines(page, true, box.left, box.right, box.top, box.bottom);
            const auto down = lines(page, false, box.top, box.bottom, box.left, box.right);
            EXPECT_EQ(across.size(), static_cast<std::size_t>(partsY) - 1);
            EXPECT_EQ(down.size(), static_cast<std::size_t>(partsX) - 1);
            check(across, false, h / partsY, "page across");
            check(down, false, w / partsX, "page down");
        }
}
