// The texts of the samples on a page graph placed together after the
// curves: clear of each other, of the marks and of the curves where the
// graph has room, inside the graph, in their colours, tied to their points
// by a line where they stand off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/drawing.h"
#include "graph/recording_surface.h"
#include "graph/sample_texts.h"

namespace qirel {
namespace {

using K = RecordingSurface::Kind;

class SampleTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        page.SetFontSize(10);  // a letter 10 wide, a line 20 high
        page.SetTextMetrics(1, 2);
    }
    DrawTarget Target() { return DrawTarget{&page, kPrinterSurface, PlotArea{100, 100, 1100, 600}}; }

    RecordingSurface page{2400, 3300, ScaleUnit::User};
    const TextBox area{104, 104, 1096, 596};
};

TEST_F(SampleTextsTest, TextsAtOnePointStandApartTiedToItWhereTheyStandOff) {
    SampleTexts texts;
    // Five coordinates of three letters each at one mark of radius 10.
    for (int k = 0; k < 5; ++k) texts.Add(Target(), "(" + std::to_string(k) + ")", 500, 300, 510, 310, 0x10u + k, 10);
    const std::vector<SampleTexts::Placed> placed = texts.Place(area);
    ASSERT_EQ(placed.size(), 5u);
    const TextBox mark{490, 290, 510, 310};
    std::vector<TextBox> boxes;
    for (std::size_t k = 0; k < placed.size(); ++k) {
        const SampleTexts::Placed& p = placed[k];
        SCOPED_TRACE(p.text);
        EXPECT_EQ(p.color, 0x10u + k);
        EXPECT_DOUBLE_EQ(p.box.Width(), 30);
        EXPECT_DOUBLE_EQ(p.box.Height(), 20);
        EXPECT_GE(p.box.left, area.left);
        EXPECT_LE(p.box.right, area.right);
        EXPECT_GE(p.box.top, area.top);
        EXPECT_LE(p.box.bottom, area.bottom);
        EXPECT_FALSE(BoxesOverlap(p.box, mark));
        EXPECT_TRUE(ClearOf(p.box, boxes));
        boxes.push_back(p.box);
        // The first where it is best; a line to the point from any that
        // stands further off than half a line beyond that.
        if (k == 0) {
            EXPECT_DOUBLE_EQ(p.box.left, 510);
            EXPECT_DOUBLE_EQ(p.box.top, 310);
        }
        EXPECT_EQ(p.leader, DistanceToBox(500, 300, p.box) > DistanceToBox(500, 300, placed[0].box) + 10);
        EXPECT_LT(DistanceToBox(500, 300, p.box), 60) << "as near as the others leave room";
    }
}

TEST_F(SampleTextsTest, ATextKeepsOffTheCurvesWhereTheGraphHasRoom) {
    SampleTexts texts;
    // A curve right through where the text is best, and on to the right.
    texts.CurveFrom(400, 320);
    texts.CurveTo(1000, 320);
    texts.Add(Target(), "label", 500, 300, 530, 310, 0x123456);
    const auto placed = texts.Place(area);
    ASSERT_EQ(placed.size(), 1u);
    const TextBox& b = placed[0].box;
    EXPECT_TRUE(b.bottom <= 320 || b.top >= 320) << "off the curve: " << b.top << " to " << b.bottom;

    // A graph the curves fill: where it is best all the same.
    SampleTexts full;
    for (double y = 104; y <= 596; y += 3) {
        full.CurveFrom(104, y);
        full.CurveTo(1096, y);
    }
    full.Add(Target(), "label", 500, 300, 530, 310, 0x123456);
    const auto crowded = full.Place(area);
    ASSERT_EQ(crowded.size(), 1u);
    EXPECT_DOUBLE_EQ(crowded[0].box.left, 530);
    EXPECT_DOUBLE_EQ(crowded[0].box.top, 310);
    EXPECT_FALSE(crowded[0].leader);
}

TEST_F(SampleTextsTest, BoxesKeptClearOfAndTheAreaBoundThePlaces) {
    SampleTexts texts;
    // A label beside the graph reaching into it where the text is best;
    // the text out of the area at the right moves in.
    texts.KeepClearOf({500, 290, 700, 340});
    texts.Add(Target(), "abc", 500, 300, 510, 310, kBlack);
    texts.Add(Target(), "edge", 1090, 300, 1100, 310, kBlack);
    texts.Add(Target(), std::string(120, 'w'), 500, 300, 510, 310, kBlack);  // wider than the graph
    const auto placed = texts.Place(area);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_FALSE(BoxesOverlap(placed[0].box, {500, 290, 700, 340}));
    EXPECT_DOUBLE_EQ(placed[1].box.right, area.right);
    EXPECT_EQ(placed[1].text, "edge");
}

TEST_F(SampleTextsTest, PrintingDrawsEachTextInItsColourAndSizeWithItsLine) {
    SampleTexts texts;
    page.SetForeColor(0x00FF00);
    for (int k = 0; k < 4; ++k) texts.Add(Target(), "t" + std::to_string(k), 500, 300, 510, 310, 0x100u + k, 10);
    page.SetFontSize(14);
    texts.Print(Target(), area);
    const auto drawn = page.Drawn(K::Text);
    ASSERT_EQ(drawn.size(), 4u);
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        EXPECT_EQ(drawn[k].color, 0x100u + k);
        EXPECT_EQ(drawn[k].fontSize, 10);  // the size it was added in
    }
    for (const auto& line : page.Drawn(K::Line)) {
        EXPECT_EQ(line.x0, 500);
        EXPECT_EQ(line.y0, 300);
        EXPECT_GE(line.color, 0x100u);
    }
    EXPECT_EQ(page.FontSize(), 14);
    EXPECT_EQ(page.ForeColor(), 0x00FF00u);
    EXPECT_TRUE(texts.Empty());
}

// Twelve curves as one band, each with its coordinates at three points
// close together in the band (and labels on some of them): the texts stand
// clear of each other and of the marks, and off the band where the graph
// has room; no line tying a text to its point crosses another text (it may
// pass the marks of the other points); texts kept clear of stand clear of
// the lines too.
TEST_F(SampleTextsTest, TiesCrossNoTextInABandOfCurves) {
    SampleTexts texts;
    const TextBox kept{700, 104, 1000, 140};  // a label beside the graph reaching into it
    texts.KeepClearOfText(kept);
    for (int c = 0; c < 12; ++c) {
        texts.CurveFrom(104, 500 - c * 3);
        texts.CurveTo(500, 250 - c * 3);
        texts.CurveTo(1000, 300 - c * 3);
    }
    struct Point {
        double x, y;
    };
    std::vector<Point> anchors;
    for (int c = 0; c < 12; ++c) {
        for (const double x : {200.0, 500.0, 800.0}) {
            const double y = x <= 500 ? 500 - (x - 104) * 250 / 396 - c * 3 : 250 + (x - 500) * 50 / 500 - c * 3;
            anchors.push_back({x, y});
            texts.Add(Target(), "(" + std::to_string(c) + "," + std::to_string(static_cast<int>(x)) + ")", x, y, x + 10,
                      y + 10, 0x100u + c, 4);
        }
    }
    const auto placed = texts.Place(area);
    ASSERT_EQ(placed.size(), anchors.size()) << "every text finds a place";
    std::vector<TextBox> boxes{kept};
    for (const auto& p : placed) boxes.push_back(p.box);
    int onBand = 0;
    for (std::size_t k = 0; k < placed.size(); ++k) {
        const auto& p = placed[k];
        SCOPED_TRACE(p.text);
        for (std::size_t b = 0; b < boxes.size(); ++b)
            if (b != k + 1) {
                EXPECT_FALSE(BoxesOverlap(p.box, boxes[b], 1e-6)) << "on another text";
            }
        for (const Point& a : anchors) EXPECT_FALSE(BoxesOverlap(p.box, {a.x - 4, a.y - 4, a.x + 4, a.y + 4}, 1e-6));
        // On a curve of the band: one of its points inside the box.
        bool onCurve = false;
        for (int c = 0; c < 12 && !onCurve; ++c)
            for (double x = 104; x <= 1000 && !onCurve; x += 1) {
                const double y = x <= 500 ? 500 - (x - 104) * 250 / 396 - c * 3 : 250 + (x - 500) * 50 / 500 - c * 3;
                onCurve = x > p.box.left && x < p.box.right && y > p.box.top && y < p.box.bottom;
            }
        onBand += onCurve ? 1 : 0;
        if (!p.leader) continue;
        double x = 0, y = 0;
        DistanceToBox(p.anchorX, p.anchorY, p.box, &x, &y);
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            if (b == k + 1) continue;
            const TextBox inner{boxes[b].left + 0.5, boxes[b].top + 0.5, boxes[b].right - 0.5, boxes[b].bottom - 0.5};
            for (int t = 0; t <= 400; ++t) {
                const double lx = p.anchorX + (x - p.anchorX) * t / 400, ly = p.anchorY + (y - p.anchorY) * t / 400;
                ASSERT_FALSE(lx > inner.left && lx < inner.right && ly > inner.top && ly < inner.bottom)
                    << "its line crosses text " << b;
            }
        }
    }
    EXPECT_EQ(onBand, 0) << "texts on the band";
}

}  // namespace
}  // namespace qirel
