// Grid, zero lines, section lines and clipped segments on a recording surface.
#include <gtest/gtest.h>

#include <vector>

#include "graph/grid.h"
#include "graph/recording_surface.h"

using namespace qirel;

namespace {

using K = RecordingSurface::Kind;
using P = RecordingSurface::Primitive;

// Expected endpoints of one line primitive, compared in drawing order.
struct Seg {
    float x0, y0, x1, y1;
};

// Checks the count with ASSERT first, so the loop never indexes past the end of got; then compares
// the segments pairwise, so the order of drawing matters as much as the coordinates.
void ExpectSegments(const std::vector<P>& got, const std::vector<Seg>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_FLOAT_EQ(got[i].x0, want[i].x0) << what << " #" << i;
        EXPECT_FLOAT_EQ(got[i].y0, want[i].y0) << what << " #" << i;
        EXPECT_FLOAT_EQ(got[i].x1, want[i].x1) << what << " #" << i;
        EXPECT_FLOAT_EQ(got[i].y1, want[i].y1) << what << " #" << i;
    }
}

// Keeps the primitives that pass the filter, in their drawn order, so the index-based checks below
// still follow the drawing sequence.
std::vector<P> Where(const std::vector<P>& ps, bool (*keep)(const P&)) {
    std::vector<P> out;
    for (const auto& p : ps)
        if (keep(p)) out.push_back(p);
    return out;
}

// A zero-length line (x0 == x1 and y0 == y1) fails both tests, so a degenerate primitive counts as
// neither horizontal nor vertical.
bool IsHorizontal(const P& p) { return p.y0 == p.y1 && p.x0 != p.x1; }
bool IsVertical(const P& p) { return p.x0 == p.x1 && p.y0 != p.y1; }

// Both spans run from 100 down to 0, so zero is not strictly inside either range and no zero lines
// appear in tests built on this default.
GridOptions DefaultGrid() {
    GridOptions o;
    o.insertLineStyle = kDot;
    o.x = {100, 0};
    o.y = {100, 0};
    return o;
}

}  // namespace

// On 6000 × 4000 with 10 divisions each way, every column is 600 wide and every row 400 high.
TEST(DrawGrid, DefaultTenByTen) {
    RecordingSurface s(6000, 4000);
    DrawGridOn(s, 10, 10, DefaultGrid());
    const auto lines = s.Drawn(K::Line);
    // 38 = 10 dotted horizontal + 10 dotted vertical + 9 solid horizontal + 9 solid vertical. The
    // dotted sets reach e = 10, the far border at 4000 or 6000; the solid sets stop at the ninth
    // inner line.
    ASSERT_EQ(lines.size(), 38u);
    std::vector<Seg> dottedH, dottedV, solidH, solidV;
    for (int e = 1; e <= 10; ++e) dottedH.push_back({0, 400.0f * e, 6000, 400.0f * e});
    for (int e = 1; e <= 10; ++e) dottedV.push_back({600.0f * e, 0, 600.0f * e, 4000});
    for (int e = 1; e <= 9; ++e) solidH.push_back({0, 400.0f * e, 6000, 400.0f * e});
    for (int e = 1; e <= 9; ++e) solidV.push_back({600.0f * e, 0, 600.0f * e, 4000});
    ExpectSegments({lines.begin(), lines.begin() + 10}, dottedH, "dotted horizontal");
    ExpectSegments({lines.begin() + 10, lines.begin() + 20}, dottedV, "dotted vertical");
    ExpectSegments({lines.begin() + 20, lines.begin() + 29}, solidH, "solid horizontal");
    ExpectSegments({lines.begin() + 29, lines.end()}, solidV, "solid vertical");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The first 20 lines are the dotted insert set and the remaining 18 are solid; every line
        // uses the same grey.
        EXPECT_EQ(lines[i].style, i < 20 ? kDot : kSolid) << i;
        EXPECT_EQ(lines[i].color, RgbColor(192, 192, 192));
    }
    // After drawing, the surface's line style is back to solid.
    EXPECT_EQ(s.LineStyle(), kSolid);
}

// insertLinesX = 1 splits each 400-high row in two, giving 20 dashed horizontals at 200 steps,
// followed by the 9 solid ones at 400 steps.
TEST(DrawGrid, InsertedLinesSplitTheDivisions) {
    RecordingSurface s(6000, 4000);
    GridOptions o = DefaultGrid();
    o.insertLinesX = 1;
    o.insertLineStyle = kDash;
    DrawGridOn(s, 10, 10, o);
    const auto h = Where(s.Drawn(K::Line), IsHorizontal);
    ASSERT_EQ(h.size(), 29u);
    for (int e = 1; e <= 20; ++e) {
        EXPECT_FLOAT_EQ(h[e - 1].y0, 200.0f * e);
        EXPECT_EQ(h[e - 1].style, kDash);
    }
    for (int e = 1; e <= 9; ++e) {
        EXPECT_FLOAT_EQ(h[19 + e].y0, 400.0f * e);
        EXPECT_EQ(h[19 + e].style, kSolid);
    }
    // Positions are rounded half to even: 7 divisions of 1000 with 1 insert.
    RecordingSurface odd(1000, 1000);
    o = DefaultGrid();
    o.insertLinesY = 1;
    // Here one division vertically and seven horizontally; one insert doubles the seven to 14
    // columns of 1000 / 14, plus the 6 inner solid lines.
    DrawGridOn(odd, 1, 7, o);
    const auto v = Where(odd.Drawn(K::Line), IsVertical);
    ASSERT_EQ(v.size(), 14u + 6u);
    EXPECT_FLOAT_EQ(v[0].x0, 71);   // 1000 / 14 = 71.43
    EXPECT_FLOAT_EQ(v[13].x0, 1000);
    EXPECT_FLOAT_EQ(v[14].x0, 143);  // 1000 / 7 = 142.86
}

// Zero lines are told apart by their teal colour. With span {50, -50} over 6000, zero falls at
// 3000; with {10, -10} over 4000, at 2000. The vertical zero line runs from the bottom up and is
// drawn first.
TEST(DrawGrid, ZeroLinesOnlyWhenTheRangeCrossesZero) {
    struct Case {
        AxisSpan x, y;
        std::vector<Seg> want;
    } cases[] = {
        {{50, -50}, {10, -10}, {{3000, 4000, 3000, 0}, {0, 2000, 6000, 2000}}},
        {{100, 0}, {10, -10}, {{0, 2000, 6000, 2000}}},   // 0 is not below 0
        {{50, -50}, {100, 0}, {{3000, 4000, 3000, 0}}},
        {{-10, -50}, {-1, -5}, {}},                       // wholly below zero
        {{100, 0}, {100, 0}, {}},
    };
    for (const auto& c : cases) {
        RecordingSurface s(6000, 4000);
        GridOptions o = DefaultGrid();
        o.x = c.x;
        o.y = c.y;
        DrawGridOn(s, 10, 10, o);
        std::vector<P> zero;
        for (const auto& p : s.Drawn(K::Line))
            if (p.color == RgbColor(0, 128, 128)) zero.push_back(p);
        ExpectSegments(zero, c.want, "zero lines");
    }
}

// A noGrid flag, a zero count, a count of 20 and a negative count each leave the surface with no
// primitives at all, even with spans that cross zero.
TEST(DrawGrid, NothingForNoGridOrCountsWithoutLabels) {
    GridOptions noGrid = DefaultGrid();
    noGrid.noGrid = true;
    noGrid.x = {50, -50};
    noGrid.y = {10, -10};
    struct Case {
        int y, x;
        GridOptions o;
    } cases[] = {{10, 10, noGrid}, {0, 10, DefaultGrid()}, {10, 20, DefaultGrid()}, {-3, 5, DefaultGrid()}};
    for (const auto& c : cases) {
        RecordingSurface s(6000, 4000);
        DrawGridOn(s, c.y, c.x, c.o);
        EXPECT_TRUE(s.Drawn().empty()) << c.y << " × " << c.x;
    }
    // An inserted-line count outside 0..5 (a damaged settings file) draws no
    // inserted lines in that direction; the rest of the grid stands.
    RecordingSurface s(6000, 4000);
    GridOptions o = DefaultGrid();
    o.insertLinesX = 1000000000;
    DrawGridOn(s, 10, 10, o);
    // The 9 solid horizontals remain; the verticals are the 10 dotted plus 9 solid, 19 in all.
    EXPECT_EQ(Where(s.Drawn(K::Line), IsHorizontal).size(), 9u);
    EXPECT_EQ(Where(s.Drawn(K::Line), IsVertical).size(), 19u);
}

// Sections 20 and 40 on a 0..100 axis across 6000 pixels sit at 1200 and 2400, spanning the full
// height.
TEST(DrawSectionLines, ScreenAndPageWidths) {
    SectionOptions o;
    o.on = true;
    o.from = 20;
    o.to = 40;
    o.x = {100, 0};
    o.yEnds = {100, 0};
    o.yMap = {100, 0};

    RecordingSurface screen(6000, 4000);
    DrawSectionLinesOn(ScreenTarget(&screen), o);
    auto lines = screen.Drawn(K::Line);
    ExpectSegments(lines, {{1200, 0, 1200, 4000}, {2400, 0, 2400, 4000}}, "screen");
    for (const auto& l : lines) {
        EXPECT_EQ(l.width, 2);
        EXPECT_EQ(l.color, RgbColor(0, 128, 128));
    }
    EXPECT_EQ(screen.LineWidth(), 1);

    // For the page, 20 % and 40 % of the plot's 1600 width, offset by its left edge of 450, give
    // 770 and 1090.
    const PlotArea plot{450, 500, 2050, 2950};
    struct Case {
        std::int16_t code;
        int during, after;
    } cases[] = {{kPrinterSurface, 3, 2}, {kPreviewSurface, 2, 1}, {kPictureSurface, 2, 1}};
    for (const auto& c : cases) {
        RecordingSurface page(2400, 3300, ScaleUnit::User);
        DrawSectionLinesOn(DrawTarget{&page, c.code, plot}, o);
        lines = page.Drawn(K::Line);
        ExpectSegments(lines, {{770, 500, 770, 2950}, {1090, 500, 1090, 2950}}, "page");
        for (const auto& l : lines) EXPECT_EQ(l.width, c.during);
        EXPECT_EQ(page.LineWidth(), c.after);
    }

    RecordingSurface other(6000, 4000);
    // A surface code outside the three above draws nothing, and so does a section set switched
    // off.
    DrawSectionLinesOn(DrawTarget{&other, 4}, o);
    o.on = false;
    DrawSectionLinesOn(ScreenTarget(&other), o);
    EXPECT_TRUE(other.Drawn().empty());
}

// x maps 0..100 onto 0..6000 (×60) and y onto 4000..0, flipped (×40), so the point (10, 10) lands
// at (600, 3600).
TEST(ClippedSegments, ScreenSegmentsStopAtTheBorder) {
    const AxisSpan x{100, 0}, y{100, 0};
    struct Case {
        double x1, y1, x2, y2;
        std::vector<Seg> want;
    } cases[] = {
        {10, 10, 50, 50, {{600, 3600, 3000, 2000}}},
        {-20, 10, -10, 90, {}},                          // wholly left of the picture
        {50, 150, 60, 120, {}},                          // wholly above
        {50, 50, 150, 50, {{3000, 2000, 6000, 2000}}},   // crosses the right edge
        {50, -50, 50, 50, {{3000, 4000, 3000, 2000}}},   // crosses the bottom edge, order kept
    };
    for (const auto& c : cases) {
        RecordingSurface s(6000, 4000);
        DrawClippedSegment(s, x, y, c.x1, c.y1, c.x2, c.y2, kBlack);
        ExpectSegments(s.Drawn(K::Line), c.want, "screen segment");
    }
}

// Page coordinates map into the plot: (0, 0) lands at (100, 1200) and (100, 100) at (1100, 200);
// the case reaching y = 200 is cut at the plot's top, 200.
TEST(ClippedSegments, PageSegmentsStayInThePlotArea) {
    const PlotArea plot{100, 200, 1100, 1200};
    const AxisSpan x{100, 0}, y{100, 0};
    struct Case {
        double x1, y1, x2, y2;
        std::vector<Seg> want;
    } cases[] = {
        {0, 0, 100, 100, {{100, 1200, 1100, 200}}},
        {-20, 10, -10, 90, {}},
        {50, 50, 50, 200, {{600, 700, 600, 200}}},
    };
    for (const auto& c : cases) {
        RecordingSurface page(2400, 3300, ScaleUnit::User);
        DrawPageSegmentWith(page, plot, x, y, c.x1, c.y1, c.x2, c.y2, kBlack);
        ExpectSegments(page.Drawn(K::Line), c.want, "page segment");
    }
    {
        // Coordinates are rounded half to even: 200.5 → 200, 301.5 → 302.
        RecordingSurface page(2400, 3300, ScaleUnit::User);
        // With spans of 1000, x = 100 + 100.5 gives 200.5 and 100 + 201.5 gives 301.5; y = 500 is
        // midway down, so it lands at 700.
        DrawPageSegmentWith(page, plot, {1000, 0}, {1000, 0}, 100.5, 500, 201.5, 500, kBlack);
        ExpectSegments(page.Drawn(K::Line), {{200, 700, 302, 700}}, "rounded");
    }
    RecordingSurface failing(2400, 3300, ScaleUnit::User);
    // A surface set to fail must not make the segment call throw.
    failing.SetFailing(true);
    EXPECT_NO_THROW(DrawPageSegmentWith(failing, plot, x, y, 0, 0, 100, 100, kBlack));
}
