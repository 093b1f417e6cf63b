/*
 * Tests the number writers and readers: pattern formatting and fixed decimals with halves rounded
 * away from zero on the decimal value, a result with no minus sign when every digit rounds to 0,
 * and fast writers that either match FormatFixed or write nothing. They also cover the
 * leading-number parser, half-even rounding with its 16-bit clamp, and a large seeded sweep
 * showing that AppendFixed writes exactly what FormatFixed writes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/numfmt.h"

using namespace qirel;

// Halves go away from zero (2.5 gives 3, -2.5 gives -3). 1.005 and 2.675 still round up although
// their doubles lie just below the half, so rounding follows the decimal reading. Each 0 before
// the point sets a minimum width: 7 with "#00" gives "07", but 1234 is never cut short.
TEST(FormatNumber, PatternsAndRounding) {
    struct Case {
        double v;
        const char* pattern;
        const char* want;
    } cases[] = {
        {0.125, "#0.00", "0.13"},      {2.5, "#0", "3"},           {3.5, "#0", "4"},
        {-2.5, "#0", "-3"},            {1.005, "#0.00", "1.01"},   {-0.001, "#0.00", "0.00"},
        {0.0, "#0.00", "0.00"},        {-0.0, "#0.0", "0.0"},      {0.5, "#0", "1"},
        {-0.5, "#0", "-1"},            {0.4, "#0", "0"},           {12345.678, "#0", "12346"},
        {1234567.891, "#0.000", "1234567.891"}, {0.00049, "#0.000", "0.000"},
        {0.0005, "#0.000", "0.001"},   {9.995, "#0.00", "10.00"},  {99999.5, "#0", "100000"},
        {1e-20, "#0.00000", "0.00000"}, {123.456, "#0.0000", "123.4560"},
        {7.0, "#00", "07"},            {7.0, "#000", "007"},       {1234.0, "#00", "1234"},
        {5.0, "00000", "00005"},       {100.0, "00000", "00100"},  {0.1 + 0.2, "#0.00000", "0.30000"},
        {1e20, "#0", "100000000000000000000"}, {2.675, "#0.00", "2.68"}, {1.45, "#0.0", "1.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.v, c.pattern), c.want) << c.v << " " << c.pattern;
}

// A value whose digits all round to 0 reads as zero, without a minus sign
// (a load at rest whose noise dips below 0), by every way the program writes
// numbers; a value that rounds to a digit keeps its sign.
TEST(FormatNumber, AValueRoundingToZeroHasNoSign) {
    struct Case {
        double v;
        int decimals;
        const char* want;
    } cases[] = {
        {-0.04, 1, "0.0"},        {-0.049999, 1, "0.0"},   {-0.05, 1, "-0.1"},     {-0.0, 1, "0.0"},
        {-0.4, 0, "0"},           {-0.5, 0, "-1"},         {-0.00049, 3, "0.000"}, {-0.0005, 3, "-0.001"},
        {-1e-20, 5, "0.00000"},   {-1e-300, 2, "0.00"},    {-5e-324, 0, "0"},      {-0.004999999999999, 2, "0.00"},
        {-0.0049999999999999999, 2, "-0.01"},                 {-0.03, 2, "-0.03"},    {0.04, 1, "0.0"},
        {-0.0000001, 6, "0.000000"}, {-0.0000005, 6, "-0.000001"}, {-0.000000001, 8, "0.00000000"},
    };
    // Each case goes through four writers that must agree: FormatFixed, FormatNumber with the
    // matching pattern, AppendFixed, and the fast writers.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFixed(c.v, c.decimals), c.want) << c.v << " with " << c.decimals;
        // Builds the same pattern DecimalsPattern gives: 0 decimals is "#0", and 3 is "#0.000".
        const std::string pattern =
            c.decimals == 0 ? "#0" : "#0." + std::string(static_cast<std::size_t>(c.decimals), '0');
        EXPECT_EQ(FormatNumber(c.v, pattern), c.want) << c.v << " with " << pattern;
        std::string appended;
        AppendFixed(appended, c.v, c.decimals);
        EXPECT_EQ(appended, c.want) << c.v << " with " << c.decimals;
        char buf[kFixedFastBytes];
        // Turns the end pointer a fast writer returns into the text it wrote. A null pointer reads
        // as "none", meaning the value was left to FormatFixed.
        const auto written = [&buf](const char* end) { return end ? std::string(static_cast<const char*>(buf), end) : "none"; };
        // The fast ways write nothing for a value they leave to FormatFixed.
        const std::string fast = written(WriteFixedFast(buf, c.v, c.decimals));
        EXPECT_TRUE(fast == "none" || fast == c.want) << c.v << " with " << c.decimals << ": " << fast;
        // Maps the runtime decimals onto a template instance. Any count without a case here, such
        // as 8, returns null and reads as "none", which the check accepts.
        const auto fastOf = [&]() -> const char* {
            switch (c.decimals) {
                case 0: return WriteFixedFastOf<0>(buf, c.v);
                case 1: return WriteFixedFastOf<1>(buf, c.v);
                case 2: return WriteFixedFastOf<2>(buf, c.v);
                case 3: return WriteFixedFastOf<3>(buf, c.v);
                case 5: return WriteFixedFastOf<5>(buf, c.v);
                case 6: return WriteFixedFastOf<6>(buf, c.v);
                default: return nullptr;
            }
        };
        const std::string fastOfD = written(fastOf());
        EXPECT_TRUE(fastOfD == "none" || fastOfD == c.want) << c.v << " with " << c.decimals << ": " << fastOfD;
    }
    // Patterns with more integer digits.
    EXPECT_EQ(FormatNumber(-0.001, "#00"), "00");
    EXPECT_EQ(FormatNumber(-0.4, "00000"), "00000");
    EXPECT_EQ(FormatNumber(-0.6, "#000"), "-001");
}

// A NaN or infinite value is written as zero with the requested decimals.
TEST(FormatNumber, NotFiniteShowsZero) {
    EXPECT_EQ(FormatFixed(std::nan(""), 2), "0.00");
    EXPECT_EQ(FormatFixed(INFINITY, 0), "0");
}

// Decimals below 0 give "#0", and above 5 they are held to five, so 9 gives "#0.00000".
TEST(FormatFixed, DecimalsPatterns) {
    EXPECT_EQ(DecimalsPattern(0), "#0");
    EXPECT_EQ(DecimalsPattern(3), "#0.000");
    EXPECT_EQ(DecimalsPattern(5), "#0.00000");
    EXPECT_EQ(DecimalsPattern(9), "#0.00000");
    EXPECT_EQ(DecimalsPattern(-1), "#0");
    EXPECT_EQ(FormatFixed(1.23456, 4), "1.2346");
}

// Leading blanks are skipped and blanks inside a number are dropped ("1 2 3" gives 123, "- 3"
// gives -3). Reading stops at a second point or a comma ("1.2.3" gives 1.2, "12,5" gives 12). D is
// taken as an exponent ("4D2" gives 400), a bare "e" is ignored ("3e" gives 3), and an overflow
// such as "1e999", a hex prefix or a doubled sign read 0.
TEST(ParseLeadingNumber, Table) {
    struct Case {
        const char* text;
        double want;
    } cases[] = {
        {"", 0},          {"abc", 0},      {"12.5", 12.5},     {"  12.5mm", 12.5},  {"1 2 3", 123},
        {"-4.25", -4.25}, {"+7", 7},       {"- 3", -3},        {"1.2.3", 1.2},      {".5", 0.5},
        {"-", 0},         {".", 0},        {"1e3", 1000},      {"2.5E-1x", 0.25},   {"3e", 3},
        {"4D2", 400},     {"12,5", 12},    {"0x10", 0},        {"\t 9", 9},         {"1e999", 0},
        {"--1", 0},       {"7 . 5", 7.5},  {"00012", 12},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ParseLeadingNumber(c.text), c.want) << '"' << c.text << '"';
}

TEST(RoundHalfEven, Table) {
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(2.4999), 2);
    EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
    EXPECT_EQ(RoundHalfEven16(1e9), 32767);
    EXPECT_EQ(RoundHalfEven16(-1e9), -32768);
    EXPECT_EQ(RoundHalfEven16(19.5), 20);
}

TEST(RoundDecimalHalfAway, MatchesTheFormat) {
    EXPECT_DOUBLE_EQ(RoundDecimalHalfAway(1.005, 2), 1.01);
    EXPECT_DOUBLE_EQ(RoundDecimalHalfAway(-1.005, 2), -1.01);
}

TEST(AppendFixed, WritesWhatFormatFixedWrites) {
    // The table of FormatNumber, the edges of the fast path (halves, values
    // on either side of one, large and tiny values, signs, not finite), then
    // a sweep over magnitudes and decimals.
    std::vector<double> values = {0.125,  2.5,     3.5,      -2.5,     1.005,      -0.001,    0.0,       -0.0,
                                  0.5,    -0.5,    0.4,      12345.678, 1234567.891, 0.00049, 0.0005,   9.995,
                                  99999.5, 1e-20,  123.456,  1e20,     2.675,      1.45,      0.1 + 0.2, 1e15,
                                  4e15,   -9.5e14, 1e300,    -1e-300,  5e-324,     std::nan(""), INFINITY, -INFINITY,
                                  0.045,  1.0005,  1234.5665, 0.99999999999999994, 999999999.99999};
    std::uint64_t state = 12345;
    // A 64-bit linear congruential step with a fixed seed, so every run sweeps the same values.
    // The shift keeps the top 53 bits, and dividing by 2^53 gives [0, 1).
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 11;
    };
    for (int i = 0; i < 200000; ++i) {
        const double mantissa = static_cast<double>(next()) / 9007199254740992.0;  // [0, 1)
        // Powers of ten from -12 to 11, so the sweep spans tiny values through ones beyond a
        // billion.
        const int exponent = static_cast<int>(next() % 24) - 12;
        double v = mantissa * std::pow(10.0, exponent) * (next() % 2 ? 1 : -1);
        // Every fourth value a decimal with few digits, often a half.
        if (i % 4 == 0) v = static_cast<double>(static_cast<std::int64_t>(next() % 2000000) - 1000000) / 2000.0;
        values.push_back(v);
    }
    for (double v : values) {
        for (int d = 0; d <= 9; ++d) {
            // The "x" prefix checks that AppendFixed appends to the string rather than replacing
            // its contents.
            std::string out = "x";
            AppendFixed(out, v, d);
            ASSERT_EQ(out, "x" + FormatFixed(v, d)) << v << " with " << d << " decimals";
        }
    }
}
