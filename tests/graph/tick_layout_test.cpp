// Tick label captions, places and visibility, and the axis captions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/tick_layout.h"

using namespace qirel;

namespace {

// The default setup on a graph of 400 × 300 pixels at (56, 32) pixels in its
// container: load 0..100 on Y axis 0, strength 0..100 on Y axis 1 (hidden),
// displacement 0..100 on X.
TickLabelInput DefaultInput() {
    TickLabelInput in;
    in.graph.left = 840;
    in.graph.top = 480;
    in.graph.scaleWidth = 400;
    in.graph.scaleHeight = 300;
    in.graph.unit = ScaleUnit::Pixels;
    in.x = {100, 0};
    in.xColor = RgbColor(0, 0, 255);
    in.y = {AxisSpan{100, 0}, AxisSpan{100, 0}};
    in.yShown = {true, false};
    in.yColor = {RgbColor(255, 0, 0), RgbColor(0, 128, 0)};
    const UnitNameSet units{"kgf", "mm", "kgf/mm^2", "sec"};
    in.xCaption = AxisCaptionFor(1, units);
    in.yCaption = {AxisCaptionFor(0, units), AxisCaptionFor(2, units)};
    return in;
}

// 100 twips per character.
double Width(std::string_view s) { return 100.0 * static_cast<double>(s.size()); }

}  // namespace

TEST(TickLayout, YLabelsStepUpFromTheBottom) {
    TickLabelInput in = DefaultInput();
    in.graph.unit = ScaleUnit::Twips;  // inner height 4000 twips
    in.graph.scaleWidth = 6000;
    in.graph.scaleHeight = 4000;
    const auto l = ComputeTickLabels(10, 10, in, Width);
    ASSERT_TRUE(l);
    for (int j = 0; j <= 10; ++j) {
        const LabelUpdate& u = l->y[static_cast<std::size_t>(j)];
        EXPECT_EQ(*u.caption, std::to_string(10 * j));
        EXPECT_DOUBLE_EQ(*u.top, 480 - 50 + 4000 - 400 * j) << j;
        EXPECT_FALSE(u.left);  // axis 0 keeps its horizontal place
        EXPECT_TRUE(u.visible);
        EXPECT_EQ(*u.color, RgbColor(255, 0, 0));
    }
    for (int j = 11; j < 20; ++j) EXPECT_FALSE(l->y[static_cast<std::size_t>(j)].visible);
    // The second axis is laid out on the right-hand side but not shown.
    for (int j = 0; j <= 10; ++j) {
        const LabelUpdate& u = l->y[static_cast<std::size_t>(20 + j)];
        EXPECT_FALSE(u.visible);
        EXPECT_EQ(*u.caption, std::to_string(10 * j));
        EXPECT_DOUBLE_EQ(*u.left, 870 + 6000 + 100);
        EXPECT_EQ(*u.color, RgbColor(0, 128, 0));
    }
}

TEST(TickLayout, XLabelsCentredUnderTheirLines) {
    const auto l = ComputeTickLabels(10, 5, DefaultInput(), Width);
    ASSERT_TRUE(l);
    // Pixels become twips at 15 per pixel: width 6000, height 4500.
    for (int i = 0; i <= 5; ++i) {
        const LabelUpdate& u = l->x[static_cast<std::size_t>(i)];
        const std::string want = std::to_string(20 * i);
        EXPECT_EQ(*u.caption, want);
        EXPECT_DOUBLE_EQ(*u.left, 1200.0 * i + 840 - 50.0 * static_cast<double>(want.size())) << i;
        EXPECT_DOUBLE_EQ(*u.top, 430 + 4500 + 200);
        EXPECT_TRUE(u.visible);
    }
    for (int i = 6; i < 20; ++i) EXPECT_FALSE(l->x[static_cast<std::size_t>(i)].visible);
    EXPECT_EQ(l->xUnit, "Displacement [mm]");
    EXPECT_EQ(l->yUnit[0], "Load [kgf]");
    EXPECT_EQ(l->yUnit[1], "Strength [kgf/mm^2]");  // written although the axis is hidden
    EXPECT_EQ(l->xUnitColor, RgbColor(0, 0, 255));
    EXPECT_EQ(*l->widthUnit, "mm");
}

TEST(TickLayout, FormatsAndTrimming) {
    struct Case {
        AxisSpan x;
        int lines;
        std::vector<std::string> want;
    } cases[] = {
        {{1, 0}, 10, {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0"}},
        {{100, 0}, 10, {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}},
        {{1, 0}, 4, {"0.00", "0.25", "0.50", "0.75", "1.00"}},
        {{-5, 5}, 2, {"5", "0", "-5"}},                   // a reversed range descends
        {{3e9, 0}, 3, {"0K", "1000000K", "2000000K", "3000000K"}},
        {{7, 7}, 2, {"7", "7", "7"}},                     // an empty range
    };
    for (const auto& c : cases) {
        TickLabelInput in = DefaultInput();
        in.x = c.x;
        const auto l = ComputeTickLabels(10, c.lines, in, Width);
        ASSERT_TRUE(l);
        std::vector<std::string> got;
        for (int i = 0; i <= c.lines; ++i) got.push_back(*l->x[static_cast<std::size_t>(i)].caption);
        EXPECT_EQ(got, c.want);
    }
}

// A load range that a round of unit changes left a hair above 409600 (as
// Graph Setup shows it with one decimal): the labels of 409600.
TEST(TickLayout, NoDigitsBeyondTheRangeAsTheSetupShowsIt) {
    TickLabelInput in = DefaultInput();
    in.y[0] = AxisSpan{409600.0175, 0};
    in.yDecimals = {1, 2};
    in.x = AxisSpan{8.0004, 0};
    in.xDecimals = 2;
    const auto l = ComputeTickLabels(10, 8, in, Width);
    ASSERT_TRUE(l);
    for (int j = 0; j <= 10; ++j) EXPECT_EQ(*l->y[static_cast<std::size_t>(j)].caption, std::to_string(40960 * j));
    for (int i = 0; i <= 8; ++i) EXPECT_EQ(*l->x[static_cast<std::size_t>(i)].caption, std::to_string(i));
}

TEST(TickLayout, CentringUsesTheCaptionsBeforeTrimming) {
    // A step of 0.1004 gets two decimals (capped), so the captions are first
    // written "0.00", "0.10", … "0.40" and then trimmed to one decimal.
    TickLabelInput in = DefaultInput();
    in.x = {0.4016, 0};
    const auto l = ComputeTickLabels(10, 4, in, Width);
    ASSERT_TRUE(l);
    EXPECT_EQ(*l->x[1].caption, "0.1");
    EXPECT_EQ(*l->x[4].caption, "0.4");
    EXPECT_DOUBLE_EQ(*l->x[1].left, 1500 + 840 - 200);  // centred as "0.10"
}

// On a narrow graph the labels of neighbouring lines would run together:
// only some lines show theirs, measured by the caption widths (a space
// between two) and the label height, each label still written and placed
// under its own line.
TEST(TickLayout, LabelsThatWouldTouchShowOnSomeLinesOnly) {
    TickLabelInput in = DefaultInput();
    in.graph.scaleWidth = 60;    // 900 twips: 90 a division
    in.graph.scaleHeight = 100;  // 1500 twips: 150 a division
    in.captionHeight = 200;
    const auto l = ComputeTickLabels(10, 10, in, Width);
    ASSERT_TRUE(l);
    auto visible = [](const auto& labels, int first, int count) {
        std::vector<int> v;
        for (int i = 0; i < count; ++i)
            if (labels[static_cast<std::size_t>(first + i)].visible) v.push_back(i);
        return v;
    };
    // "0" … "100" are 100 to 300 twips wide: every fourth line from the
    // first, and the last in place of line 8.
    EXPECT_EQ(visible(l->x, 0, 20), (std::vector<int>{0, 4, 10}));
    EXPECT_EQ(visible(l->y, 0, 20), (std::vector<int>{0, 2, 4, 6, 8, 10}));
    EXPECT_TRUE(visible(l->y, 20, 20).empty());  // the hidden second axis
    for (int i = 0; i <= 10; ++i) {
        const std::string want = std::to_string(10 * i);
        EXPECT_EQ(*l->x[static_cast<std::size_t>(i)].caption, want);
        EXPECT_DOUBLE_EQ(*l->x[static_cast<std::size_t>(i)].left, 90.0 * i + 840 - 50.0 * static_cast<double>(want.size()));
        EXPECT_EQ(*l->y[static_cast<std::size_t>(i)].caption, want);
        EXPECT_DOUBLE_EQ(*l->y[static_cast<std::size_t>(i)].top, 430 + 1500 - 150 * i);
    }
    // Unmeasured labels are all shown, however close.
    in.captionHeight = 0;
    const auto unmeasured = ComputeTickLabels(10, 10, in, nullptr);
    ASSERT_TRUE(unmeasured);
    EXPECT_EQ(visible(unmeasured->x, 0, 20).size(), 11u);
    EXPECT_EQ(visible(unmeasured->y, 0, 20).size(), 11u);
}

TEST(TickLayout, CountsWithoutLabelsChangeNothing) {
    for (auto [y, x] : {std::pair{0, 10}, {10, 0}, {20, 10}, {10, 20}, {-1, -1}})
        EXPECT_FALSE(ComputeTickLabels(y, x, DefaultInput(), Width)) << y << " × " << x;
    EXPECT_TRUE(ComputeTickLabels(19, 19, DefaultInput(), Width));
    EXPECT_TRUE(ComputeTickLabels(1, 1, DefaultInput(), Width));
}

TEST(AxisCaption, ByQuantity) {
    const UnitNameSet u{"N", "cm", "N/cm", "min"};
    EXPECT_EQ(AxisCaptionFor(0, u).caption, "Load [N]");
    EXPECT_EQ(AxisCaptionFor(1, u).caption, "Displacement [cm]");
    EXPECT_EQ(AxisCaptionFor(2, u).caption, "Strength [N/cm]");
    EXPECT_EQ(AxisCaptionFor(3, u).caption, "Elong [\uFF05]");
    EXPECT_EQ(*AxisCaptionFor(3, u).bareUnit, "\uFF05");
    EXPECT_EQ(AxisCaptionFor(4, u).caption, "Time [min]");
    EXPECT_EQ(AxisCaptionFor(5, u).caption, "");
    EXPECT_FALSE(AxisCaptionFor(-1, u).bareUnit);
}
