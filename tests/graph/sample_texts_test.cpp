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

}  // namespace
}  // namespace qirel
