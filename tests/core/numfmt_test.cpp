#include <gtest/gtest.h>

#include <cmath>

#include "core/numfmt.h"

using namespace qirel;

TEST(FormatNumber, PatternsAndRounding) {
    struct Case {
        double v;
        const char* pattern;
        const char* want;
    } cases[] = {
        {0.125, "#0.00", "0.13"},      {2.5, "#0", "3"},           {3.5, "#0", "4"},
        {-2.5, "#0", "-3"},            {1.005, "#0.00", "1.01"},   {-0.001, "#0.00", "-0.00"},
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

TEST(FormatNumber, NotFiniteShowsZero) {
    EXPECT_EQ(FormatFixed(std::nan(""), 2), "0.00");
    EXPECT_EQ(FormatFixed(INFINITY, 0), "0");
}

TEST(FormatFixed, DecimalsPatterns) {
    EXPECT_EQ(DecimalsPattern(0), "#0");
    EXPECT_EQ(DecimalsPattern(3), "#0.000");
    EXPECT_EQ(DecimalsPattern(5), "#0.00000");
    EXPECT_EQ(DecimalsPattern(9), "#0.00000");
    EXPECT_EQ(DecimalsPattern(-1), "#0");
    EXPECT_EQ(FormatFixed(1.23456, 4), "1.2346");
}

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
