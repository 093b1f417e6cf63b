#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "graph/ticks.h"

using namespace qirel;

TEST(ChooseLineCount, RangesGiveTheirCounts) {
    struct Case {
        double a, b;
        int want;
    } cases[] = {
        {0, 100, 10}, {0, 60, 12},     {0, 80, 8},     {0, 7, 7},       {0, 45, 9},       {0, 35, 7},
        {0, 110, 11}, {0, 120, 12},    {0, 300, 12},   {0, 130, 10},    {0, 0.12, 12},    {0, 0.07, 7},
        {0, 0.06, 6}, {0, 0.05, 10},   {0, 0.0005, 10}, {0, 0, 0},      {0, 1e9, 10},
        {100, 0, 10},  // either order
        {-50, 50, 10}, {0, 0.09, 9},  // below 13 hundredths: the hundredths themselves
    };
    for (const auto& c : cases) EXPECT_EQ(ChooseLineCount(c.a, c.b), c.want) << c.a << ".." << c.b;
}

TEST(FindLineCount, BoundsAndDivisorSearch) {
    EXPECT_EQ(FindLineCount(21474836), 10);   // the bound itself is searched: no divisor fits
    EXPECT_EQ(FindLineCount(21474836.5), 10);  // beyond the bound
    EXPECT_EQ(FindLineCount(-1e12), 10);
    EXPECT_EQ(FindLineCount(0.12), 12);        // 12 hundredths
    EXPECT_EQ(FindLineCount(0.125), 12);       // 12.5 hundredths round to 12 (half to even)
    EXPECT_EQ(FindLineCount(9), 9);            // 900 = 9 × 100
    EXPECT_EQ(FindLineCount(1.3), 10);         // 130: 13 × 10 only, no count of 7..12
    // A prime number of hundredths finds nothing and ends on the trial limit.
    EXPECT_EQ(FindLineCount(100.03), 10);
}

TEST(GetTickFormat, SpansAndDivisions) {
    struct Case {
        double span;
        int lines;
        const char* format;
    } cases[] = {
        {100, 10, "#0"},    {1, 4, "#0.00"},        {12.5, 10, "#0.00"},      {5, 10, "#0.0"},
        {0.05, 10, "#0.000"}, {0.0005, 10, "#0.00000"}, {1000, 7, "#0.00"},  // step 142.857…: capped at two
        {1, 10, "#0.0"},    {60, 12, "#0"},         {3, 0, "#0"},             // no divisions: the span is the step
        {0.000001, 1, "#0.000000"},
    };
    for (const auto& c : cases) {
        const TickFormat f = GetTickFormat(c.span, static_cast<std::int16_t>(c.lines));
        EXPECT_EQ(f.format, c.format) << c.span << " / " << c.lines;
        EXPECT_EQ(f.scale, 1);
        EXPECT_EQ(f.suffix, "");
    }
}

// The decimals the graph setup shows a range with bound those of its ticks:
// digits that only a hair below the range as shown gives are not written.
TEST(AxisTickFormat, NoDecimalsBeyondWhatTheRangeAsShownNeeds) {
    struct Case {
        double min, max;
        int lines, decimals;
        const char* format;
    } cases[] = {
        {0, 409600.0175, 10, 1, "#0.0"},      // shown 409600.0: steps of 40960.0
        {0, 409600.0175, 10, -1, "#0.0000"},  // no decimals set: the step's own
        {0, 4016.8691, 10, 1, "#0.00"},       // shown 4016.9: steps of 401.69
        {0, 1, 10, 0, "#0.0"},                // the steps need more than the range
        {0, 1, 4, 0, "#0.00"},
        {0, 12.5, 10, 2, "#0.00"},
        {0, 0.37, 10, 0, "#0.000"},           // shown as 0 to 0: the step's own
        {-0.3, 100.3, 10, 0, "#0"},           // shown -0 to 100
        {0, 3e9, 3, 1, "#0"},                 // thousands
    };
    for (const auto& c : cases) {
        const TickFormat f = AxisTickFormat(c.min, c.max, static_cast<std::int16_t>(c.lines), c.decimals);
        EXPECT_EQ(f.format, c.format) << c.min << " … " << c.max << " / " << c.lines << ", " << c.decimals;
    }
}

TEST(GetTickFormat, LargeSpansCountInThousands) {
    const TickFormat f = GetTickFormat(1e9, 10);
    EXPECT_EQ(f.format, "#0");
    EXPECT_EQ(f.scale, 1000);
    EXPECT_EQ(f.suffix, "K");
    EXPECT_EQ(FormatTickValue(1.25e7, f), "12500K");
    EXPECT_EQ(GetTickFormat(9999999, 10).suffix, "");  // the limit itself is not scaled
}

TEST(GetTickFormat, SpansBeyondAnyTestAreWrittenAsPowersOfTen) {
    // The axes of a damaged or foreign file's absurd values: short labels
    // that tell the ticks apart, nothing trimmed from their exponents.
    struct Case {
        double min, max;
        int lines;
        std::vector<std::string> captions;
    } cases[] = {
        {0, 1e300, 10, {"0", "1E+299", "2E+299", "3E+299", "4E+299", "5E+299", "6E+299", "7E+299", "8E+299",
                        "9E+299", "1E+300"}},
        {-1e222, 1e222, 4, {"-1E+222", "-5E+221", "0", "5E+221", "1E+222"}},
        {0, 1.2e13, 8, {"0", "1.5E+12", "3E+12", "4.5E+12", "6E+12", "7.5E+12", "9E+12", "1.05E+13", "1.2E+13"}},
        {0, 3.33e20, 3, {"0", "1.11E+20", "2.22E+20", "3.33E+20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        const TickFormat f = GetTickFormat(c.max - c.min, static_cast<std::int16_t>(c.lines));
        EXPECT_TRUE(f.powerOfTen);
        std::vector<std::string> captions;
        for (int j = 0; j <= c.lines; ++j) captions.push_back(FormatTickValue(TickValue(c.min, c.max, j, c.lines), f));
        TrimTrailingZeros(captions);
        EXPECT_EQ(captions, c.captions);
    }
    EXPECT_FALSE(GetTickFormat(9.99e11, 10).powerOfTen);  // thousands still fit
    EXPECT_TRUE(GetTickFormat(std::numeric_limits<double>::infinity(), 10).powerOfTen);
    EXPECT_EQ(FormatTickValue(-2.5e15, GetTickFormat(1e16, 10)), "-2.5E+15");
}

TEST(TrimTrailingZeros, Groups) {
    using V = std::vector<std::string>;
    struct Case {
        V in, want;
    } cases[] = {
        {{"0.50", "1.00", "1.50"}, {"0.5", "1.0", "1.5"}},
        {{"0.0", "10.0", "20.0"}, {"0", "10", "20"}},
        {{"0.0", "0.1", "1.0"}, {"0.0", "0.1", "1.0"}},          // 0.1 ends in 1
        {{"0", "10", "100"}, {"0", "10", "100"}},               // no point in the first
        {{"0.000000", "1.000000"}, {"0.00", "1.00"}},           // at most four characters go
        {{"0.00", "5K"}, {"0.00", "5K"}},                       // a caption ending in another character
        {{"1.0", ""}, {"1.0", ""}},                             // an empty caption ends the trimming
    };
    for (auto& c : cases) {
        V v = c.in;
        TrimTrailingZeros(v);
        EXPECT_EQ(v, c.want);
    }
}

TEST(TickValue, DividesTheRange) {
    EXPECT_DOUBLE_EQ(TickValue(0, 100, 3, 10), 30);
    EXPECT_DOUBLE_EQ(TickValue(-10, 10, 0, 4), -10);
    EXPECT_DOUBLE_EQ(TickValue(100, 0, 1, 4), 75);  // a reversed range descends
    EXPECT_EQ(FormatTickValue(TickValue(0, 1, 3, 10), GetTickFormat(1, 10)), "0.3");
}

// Labels of the given widths centred on lines `spacing` apart (from 0, or
// running down from 0 with a negative spacing); the lines that get a label.
TEST(LabelledLines, EverySecondOrThirdLineWhereLabelsWouldTouch) {
    struct Case {
        const char* what;
        std::vector<double> widths;
        double spacing, gap;
        std::vector<int> want;
    } cases[] = {
        {"clear of each other", std::vector<double>(11, 4), 10, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"a space apart exactly", std::vector<double>(11, 9), 10, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"closer than a space", std::vector<double>(11, 9), 10, 2, {0, 2, 4, 6, 8, 10}},
        {"overlapping", std::vector<double>(11, 12), 10, 1, {0, 2, 4, 6, 8, 10}},
        {"the last in place of the one before", std::vector<double>(11, 25), 10, 1, {0, 3, 6, 10}},
        {"the last beside the one before", {12, 12, 12, 12, 12, 2}, 10, 1, {0, 2, 4, 5}},
        {"running down the page", std::vector<double>(11, 12), -10, 1, {0, 2, 4, 6, 8, 10}},
        {"the first alone", {30, 30, 30}, 10, 1, {0}},
        {"one line", {50}, 10, 1, {0}},
        {"no caption at all", std::vector<double>(11, 0), 10, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const auto& c : cases) {
        std::vector<LabelExtent> labels;
        for (std::size_t i = 0; i < c.widths.size(); ++i) {
            const double at = c.spacing * static_cast<double>(i);
            labels.push_back({at - c.widths[i] / 2, at + c.widths[i] / 2});
        }
        const std::vector<bool> shown = LabelledLines(labels, c.gap);
        std::vector<int> got;
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i]) got.push_back(static_cast<int>(i));
        EXPECT_EQ(shown.size(), c.widths.size()) << c.what;
        EXPECT_EQ(got, c.want) << c.what;
    }
    EXPECT_TRUE(LabelledLines({}, 1).empty());
}
