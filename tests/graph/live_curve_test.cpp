// The live curve on a recording screen: the rescale decision, the live
// strength and elongation, one rebuild per reading whatever the number of
// axes it rescales, colours and widths.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "graph/axis_labels.h"
#include "graph/graph_setup.h"
#include "graph/graph_screen.h"
#include "graph/live_curve.h"
#include "graph/recording_surface.h"

using namespace qirel;

namespace {

using K = RecordingSurface::Kind;

TEST(RescaleLiveRange, Table) {
    struct Case {
        const char* name;
        std::vector<double> values;  // successive readings
        double max, min;
        bool fallback;
        double maxAfter;
        bool changedLast;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"at the maximum", {100}, 100, 0, true, 100, false},
        {"just beyond", {100.5}, 100, 0, true, 200, true},
        {"doubles once per reading", {450, 450, 450}, 100, 0, true, 800, true},
        {"doubles once per reading, not yet enough", {450, 450}, 100, 0, true, 400, true},
        {"range 0..0 stays", {5}, 0, 0, true, 0, false},
        {"maximum 0 becomes |min|", {1}, 0, -50, true, 50, true},
        {"time has no fallback", {1}, 0, -50, false, 0, false},
        {"time 60.1 s", {60.1}, 60, 0, false, 120, true},
        {"below the range", {-500}, 100, 0, true, 100, false},
        {"not a number", {nan}, 100, 0, true, 100, false},
    };
    for (const Case& c : cases) {
        double max = c.max;
        bool changed = false;
        for (double v : c.values) changed = RescaleLiveRange(v, max, c.min, c.fallback);
        EXPECT_EQ(max, c.maxAfter) << c.name;
        EXPECT_EQ(changed, c.changedLast) << c.name;
    }
}

TEST(LiveStrength, BySizeOfTheKind) {
    const LiveSpecimen tear{4, 7, 2, 30, 50};
    EXPECT_EQ(LiveStrength(10, tear), 5);
    const LiveSpecimen peel{5, 4, 2, 30, 50};
    EXPECT_EQ(LiveStrength(10, peel), 2.5);
    const LiveSpecimen tension{0, 4, 2, 20, 50};
    EXPECT_EQ(LiveStrength(10, tension), 0.5);
    const LiveSpecimen noThickness{4, 7, 0, 30, 50};
    EXPECT_EQ(LiveStrength(10, noThickness), 0);
    // Elongation and time of a point.
    tSettings() = SettingsRecord{};
    const CurvePoint p = LivePoint({10, 5, 120}, tension, 1);  // time in minutes
    EXPECT_EQ(p.Elong, 10);
    EXPECT_EQ(p.Time, 2);
    const CurvePoint q = LivePoint({10, 5, 120}, {0, 4, 2, 20, 0}, 0);
    EXPECT_EQ(q.Elong, 0);
    EXPECT_EQ(q.Time, 120);
}

// The screen graph as a recording surface, 1000 × 500 pixels, with the
// default setup: X displacement 0..100, Y axis 0 load 0..100.
class LiveCurveTest : public ::testing::Test {
protected:
    void SetUp() override {
        tSettings() = SettingsRecord{};
        // Slot 0's curve colours, told apart from the grid's.
        for (int q = 0; q < 4; ++q) tSettings().Colors.Curve[static_cast<std::size_t>(10 * q)] = 0x0100 + q;
        graph.surface = &screen;
        specimen = {0, 10, 2, 20, 50};
    }
    // The lines of the curve on axis quantity q (slot 0).
    std::vector<RecordingSurface::Primitive> Curve(int q) const {
        std::vector<RecordingSurface::Primitive> out;
        for (const auto& p : screen.Drawn(K::Line))
            if (p.color == static_cast<std::uint32_t>(0x0100 + q)) out.push_back(p);
        return out;
    }
    void TearDown() override { tSettings() = SettingsRecord{}; }
    GraphSetup& G() { return CurrentGraph(); }

    // Draws readings one after another as the test run does: each segment
    // from the previous reading, then the reading is recorded.
    void Feed(const std::vector<LiveReading>& readings, int slot = 0) {
        for (const LiveReading& r : readings) {
            if (has_) DrawLiveSegment(graph, prev_, r, recorded, slot, specimen);
            recorded.push_back({r.load, r.disp, 0, 0, r.time});
            prev_ = r;
            has_ = true;
        }
    }

    RecordingSurface screen{1000, 500};
    GraphScreen graph;
    std::vector<CurvePoint> recorded;
    LiveSpecimen specimen;
    LiveReading prev_;
    bool has_ = false;
};

TEST_F(LiveCurveTest, WithoutRescaleSegmentsAreClippedAndRangesStay) {
    Feed({{0, 0, 0}, {50, 50, 1}, {150, 120, 2}});
    const auto lines = screen.Drawn(K::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].x1, 500);
    EXPECT_FLOAT_EQ(lines[0].y1, 250);
    // Clipped at the graph's right and top edges.
    EXPECT_LE(lines[1].x1, 1000);
    EXPECT_GE(lines[1].y1, 0);
    EXPECT_EQ(G().AxisRange[3], 100);
    EXPECT_EQ(G().AxisRange[1], 100);
    EXPECT_TRUE(screen.Drawn(K::Clear).empty());
}

TEST_F(LiveCurveTest, BothAxesRescaledInOneReadingRebuildOnceAndKeepTheirSegments) {
    tSettings().View.AutoScale[0] = -1;
    G().YAxisShown[1] = -1;
    G().YQuantity[1] = kQuantityStrength;  // load / area 20
    Feed({{0, 0, 0}, {40, 10, 1}, {80, 20, 2}});
    screen.Forget();
    // Displacement 150 (X), load 180 (Y0) and strength 9 (Y1 stays): X and
    // Y axis 0 rescale in the same reading.
    Feed({{180, 150, 3}});
    EXPECT_EQ(G().AxisRange[3], 200);  // displacement
    EXPECT_EQ(G().AxisRange[1], 200);  // load
    EXPECT_EQ(G().AxisRange[5], 100);  // strength
    EXPECT_EQ(screen.Drawn(K::Clear).size(), 1u);
    // After the rebuild the recorded past on both axes (two segments each),
    // then this reading's segment on axis 0 and on axis 1, drawn last.
    ASSERT_EQ(Curve(kQuantityLoad).size(), 3u);
    ASSERT_EQ(Curve(kQuantityStrength).size(), 3u);
    const auto lines = screen.Drawn(K::Line);
    const auto& y0 = lines[lines.size() - 2];
    const auto& y1 = lines[lines.size() - 1];
    EXPECT_EQ(y0.color, 0x0100u);
    EXPECT_EQ(y1.color, 0x0102u);
    EXPECT_FLOAT_EQ(y0.x0, 20.0f / 200 * 1000);
    EXPECT_FLOAT_EQ(y0.x1, 150.0f / 200 * 1000);
    EXPECT_FLOAT_EQ(y0.y1, 500 - 180.0f / 200 * 500);
    EXPECT_FLOAT_EQ(y1.y0, 500 - 4.0f / 100 * 500);
    EXPECT_FLOAT_EQ(y1.y1, 500 - 9.0f / 100 * 500);
}

TEST_F(LiveCurveTest, TheRebuiltPastCoincidesWithTheLiveCurveAtTheNewScale) {
    // Strength on Y0 and elongation on X: both derived from the recorded
    // load and displacement.
    G().XQuantity = kQuantityElong;
    G().YQuantity[0] = kQuantityStrength;
    const std::vector<LiveReading> past{{0, 0, 0}, {200, 10, 1}, {600, 20, 2}, {1000, 30, 3}};
    const LiveReading beyond{1200, 80, 4};  // elongation 160 %: X rescales

    // The live curve drawn straight at the final scale (0..200 %)...
    G().AxisRange[7] = 200;
    Feed(past);
    const auto want = Curve(kQuantityStrength);
    ASSERT_EQ(want.size(), 3u);

    // ...and the same readings live at 0..100 % with a rescale on the last.
    screen.Forget();
    recorded.clear();
    has_ = false;
    G().AxisRange[7] = 100;
    tSettings().View.AutoScale[0] = -1;
    Feed(past);
    screen.Forget();
    Feed({beyond});
    EXPECT_EQ(G().AxisRange[7], 200);
    const auto curve = Curve(kQuantityStrength);
    ASSERT_EQ(curve.size(), 4u);
    for (std::size_t i = 0; i < want.size(); ++i) {
        const auto& a = curve[i];
        EXPECT_FLOAT_EQ(a.x0, want[i].x0) << i;
        EXPECT_FLOAT_EQ(a.y0, want[i].y0) << i;
        EXPECT_FLOAT_EQ(a.x1, want[i].x1) << i;
        EXPECT_FLOAT_EQ(a.y1, want[i].y1) << i;
    }
}

TEST_F(LiveCurveTest, ColoursOfTheSlotAndTheScreenWidth) {
    for (int s = 0; s < 10; ++s) tSettings().Colors.Curve[static_cast<std::size_t>(s)] = 0x10 + s;
    tSettings().Colors.LineWidth[0] = 3;
    Feed({{0, 0, 0}, {10, 10, 1}}, 4);
    Feed({{20, 20, 2}}, 12);
    const auto lines = screen.Drawn(K::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].color, 0x14u);
    EXPECT_EQ(lines[0].width, 3);
    EXPECT_EQ(lines[1].color, 0u);  // from slot 10 on: black
    EXPECT_EQ(screen.LineWidth(), 1);
}

// The live curve in its slot's default colour carries its slot's marks, as
// a stored curve does: drawn a segment at a time they stand where they stand
// on the curve drawn again in one go; a new test's curve starts them afresh;
// a slot without a mark, or a colour of the operator's own, draws none.
TEST_F(LiveCurveTest, TheLiveCurveCarriesItsSlotsMarks) {
    for (std::size_t s = 0; s < 10; ++s) tSettings().Colors.Curve[s] = kDefaultCurveColors[s];
    // A climb across the graph in 60 readings.
    std::vector<LiveReading> readings;
    for (int i = 0; i <= 60; ++i) readings.push_back({1.5 * i, 1.6 * i, 0.1 * i});
    auto marks = [&] {
        // All but the segments, the lines from one reading's point to the next.
        std::vector<RecordingSurface::Primitive> marksOnly;
        for (const auto& p : screen.Drawn()) {
            if (p.kind == K::Clear) continue;
            bool segment = false;
            if (p.kind == K::Line)
                for (std::size_t i = 0; i + 1 < readings.size() && !segment; ++i) {
                    const float x0 = static_cast<float>(readings[i].disp * 10), x1 = static_cast<float>(readings[i + 1].disp * 10);
                    segment = std::abs(p.x0 - x0) < 1e-3 && std::abs(p.x1 - x1) < 1e-3;
                }
            if (!segment) marksOnly.push_back(p);
        }
        return marksOnly;
    };
    struct Case {
        int slot;
        bool marked;
    } const cases[] = {{3, true}, {6, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        screen.Forget();
        recorded.clear();
        has_ = false;
        Feed(readings, c.slot);
        const auto live = marks();
        EXPECT_EQ(!live.empty(), c.marked);
        if (!c.marked) continue;
        // The same readings as one curve drawn again.
        screen.Forget();
        RedrawLiveCurve(&screen, recorded, c.slot, specimen);
        const auto whole = marks();
        ASSERT_EQ(live.size(), whole.size());
        for (std::size_t i = 0; i < live.size(); ++i) {
            EXPECT_NEAR(live[i].x0, whole[i].x0, 0.01) << i;
            EXPECT_NEAR(live[i].y0, whole[i].y0, 0.01) << i;
            EXPECT_EQ(live[i].color, whole[i].color) << i;
        }
        // A new test's curve: its marks as the first one's.
        screen.Forget();
        recorded.clear();
        has_ = false;
        Feed(readings, c.slot);
        const auto again = marks();
        ASSERT_EQ(again.size(), live.size());
        for (std::size_t i = 0; i < live.size(); ++i) EXPECT_NEAR(again[i].x0, live[i].x0, 0.01) << i;
    }
    // A colour of the operator's own keeps a plain line.
    tSettings().Colors.Curve[3] = 0x123456;
    screen.Forget();
    recorded.clear();
    has_ = false;
    Feed(readings, 3);
    EXPECT_TRUE(marks().empty());
}

}  // namespace
