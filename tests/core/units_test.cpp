/*
 * Checks the unit conversions against their tables written out again by hand: each force, length
 * and area code to each other code gives exactly the stored factor times the value, and round
 * trips and detours through a third unit stay within the tables' rounding. Codes outside a table
 * leave a value as it is, except time, which gives 0. Time converts by fixed operations, stress
 * combines a force part with an area or length part, and name lookups give an empty string outside
 * their ranges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/units.h"

using namespace qirel;

namespace {

// The conversion tables written out again, apart from the code,
// row = from, column = to.
const double kForce[7][7] = {
    {1, 0.001, 0.000001, 0.009806614, 0.000009806614, 0.002204615, 0.000002204615},
    {1000, 1, 0.001, 9.806614, 0.009806614, 2.204615, 0.002204615},
    {1000000, 1000, 1, 9806.614, 9.806614, 2204.615, 2.204615},
    {101.972, 0.101972, 0.000101972, 1, 0.001, 0.224809, 0.000224809},
    {101972, 101.972, 0.101972, 1000, 1, 224.809, 0.224809},
    {453.5939, 0.4535939, 0.0004535939, 4.44822, 0.00444822, 1, 0.001},
    {453593.9, 453.5939, 0.4535939, 4448.22, 4.44822, 1000, 1},
};
// The per-length stress codes use this same order: column 3 is ft and column 4 is in, as kgf/ft
// and lbf/in below bear out.
const double kLength[6][6] = {
    {1, 0.1, 0.001, 0.00328084, 0.03937008, 1000},
    {10, 1, 0.01, 0.0328084, 0.3937008, 10000},
    {1000, 100, 1, 3.28084, 39.37008, 1000000},
    {304.8, 30.48, 0.3048, 1, 12, 304800},
    {25.4, 2.54, 0.0254, 0.08333334, 1, 25400},
    {0.001, 0.0001, 0.000001, 0.00000328084, 0.00003937008, 1},
};
// Five codes only: the table stops before the sixth length, so there is no square micrometre.
const double kArea[5][5] = {
    {1, 0.01, 0.000001, 0.00001076391, 0.001550003},
    {100, 1, 0.0001, 0.001076391, 0.1550003},
    {1000000, 10000, 1, 10.76391, 1550.003},
    {92903.05, 929.0305, 0.09290305, 1, 144},
    {645.16, 6.4516, 0.00064516, 0.006944444, 1},
};

// The tolerance is relative to b, so a b of zero would pass only an exact match; every b used here
// is nonzero.
bool Near(double a, double b, double rel) { return std::fabs(a - b) <= rel * std::fabs(b); }

}  // namespace

TEST(Units, EveryForceCodeToEveryOther) {
    for (int f = 0; f < 7; ++f) {
        for (int t = 0; t < 7; ++t) {
            SCOPED_TRACE("force " + std::to_string(f) + " -> " + std::to_string(t));
            // Exact equality: the conversion must read this very entry and not compute it, for
            // example as the inverse of kForce[t][f].
            EXPECT_EQ(ChangeForceUnit(1, f, t), kForce[f][t]);
            // Also exact: one multiplication by the entry, with no further rounding step.
            EXPECT_EQ(ChangeForceUnit(2.5, f, t), 2.5 * kForce[f][t]);
            // There and back comes home within the tables' seven digits.
            EXPECT_TRUE(Near(ChangeForceUnit(ChangeForceUnit(3.7, f, t), t, f), 3.7, 2e-6));
            // Going through any third unit agrees with going directly.
            for (int v = 0; v < 7; ++v) {
                // Products of two rounded entries miss the direct entry slightly: kgf to N and
                // back gives 1.0000000428, well inside 2e-6.
                EXPECT_TRUE(Near(ChangeForceUnit(ChangeForceUnit(1, f, v), v, t), kForce[f][t], 2e-6))
                    << "via " << v;
            }
        }
    }
}

TEST(Units, EveryLengthCodeToEveryOther) {
    for (int f = 0; f < 6; ++f) {
        for (int t = 0; t < 6; ++t) {
            SCOPED_TRACE("length " + std::to_string(f) + " -> " + std::to_string(t));
            EXPECT_EQ(ChangeLengthUnit(1, f, t), kLength[f][t]);
            EXPECT_TRUE(Near(ChangeLengthUnit(ChangeLengthUnit(3.7, f, t), t, f), 3.7, 2e-7));
            for (int v = 0; v < 6; ++v) {
                EXPECT_TRUE(Near(ChangeLengthUnit(ChangeLengthUnit(1, f, v), v, t), kLength[f][t], 2e-7))
                    << "via " << v;
            }
        }
    }
}

TEST(Units, EveryAreaCodeToEveryOther) {
    for (int f = 0; f < 5; ++f) {
        for (int t = 0; t < 5; ++t) {
            SCOPED_TRACE("area " + std::to_string(f) + " -> " + std::to_string(t));
            EXPECT_EQ(ChangeAreaUnit(1, f, t), kArea[f][t]);
            EXPECT_TRUE(Near(ChangeAreaUnit(ChangeAreaUnit(3.7, f, t), t, f), 3.7, 2e-7));
            // An area factor is the square of the length factor.
            EXPECT_TRUE(Near(kArea[f][t], kLength[f][t] * kLength[f][t], 1e-6));
        }
    }
}

TEST(Units, ExactValuesThatStoredFilesDependOn) {
    // Stored files rely on these factors, so a change to any of these table entries shows here.
    EXPECT_EQ(ChangeForceUnit(1, 1, 3), 9.806614);
    EXPECT_DOUBLE_EQ(ChangeForceUnit(100, 3, 1), 10.1972);
    // The round trip multiplies the two stored factors, 9.806614 × 0.101972, and so does not come
    // back to exactly 1; this last bit is pinned.
    EXPECT_EQ(ChangeForceUnit(ChangeForceUnit(1, 1, 3), 3, 1), 1.0000000428079998);
    EXPECT_EQ(ChangeLengthUnit(1, 4, 3), 0.08333334);
    EXPECT_EQ(ChangeAreaUnit(1, 3, 0), 92903.05);
}

TEST(Units, CodesOutsideTheTablesLeaveTheValue) {
    struct Case {
        int from, to;
    } cases[] = {{7, 0}, {0, 7}, {0, -1}, {-1, 0}, {32767, 3}, {-32768, -32768}};
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        EXPECT_EQ(ChangeForceUnit(5, c.from, c.to), 5);
        EXPECT_EQ(ChangeLengthUnit(5, c.from, c.to), 5);
        EXPECT_EQ(ChangeAreaUnit(5, c.from, c.to), 5);
        // Time differs here: a code outside its table gives 0, not the value.
        EXPECT_EQ(ChangeTimeUnit(5, c.from, c.to), 0);
    }
    EXPECT_EQ(ChangeLengthUnit(5, 6, 0), 5);  // um is 5, 6 is past the table
    EXPECT_EQ(ChangeAreaUnit(5, 5, 0), 5);    // no um²
}

// The codes as the cases use them: 0 seconds, 1 minutes, 2 hours, 3 milliseconds, 4 days. For
// example, 720 minutes is 720 × 60000 ms, or 0.5 of 86400000 ms.
TEST(Units, TimeByFixedOperations) {
    struct Case {
        double x;
        int from, to;
        double expected;
    } cases[] = {
        {90, 0, 1, 1.5},       {2, 2, 0, 7200},     {1, 1, 3, 60000},    {1, 2, 3, 3600000},
        {1, 4, 3, 86400000},   {86400, 0, 4, 1},    {1, 4, 2, 24},       {720, 1, 4, 0.5},
        {3600000, 3, 2, 1},    {60000, 3, 1, 1},    {7.25, 3, 3, 7.25},  {1, 4, 1, 1440},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        EXPECT_DOUBLE_EQ(ChangeTimeUnit(c.x, c.from, c.to), c.expected);
    }
    for (int f = 0; f < 5; ++f) {
        for (int t = 0; t < 5; ++t) {
            EXPECT_DOUBLE_EQ(ChangeTimeUnit(ChangeTimeUnit(3.7, f, t), t, f), 3.7) << f << "->" << t;
        }
    }
}

// A stress code is five times its force index plus its area index, as 36 = 7 × 5 + 1 and lbf/in²
// 29 = 5 × 5 + 4 bear out. ksi, code 35, converts although its force part 7 lies outside the force
// table.
TEST(Units, Stress) {
    EXPECT_EQ(ChangeStressUnit(12.34, 15, 15), 12.34);
    EXPECT_EQ(ChangeStressUnit(1, 35, 15), 6.894754789509579);  // ksi -> MPa
    EXPECT_EQ(ChangeStressUnit(1, 15, 29), 145.03778379783782); // MPa -> psi
    // Only the force part is used: mm² to mm² is 1, so the exact kgf to N entry comes through.
    EXPECT_EQ(ChangeStressUnit(1, 5, 15), 9.806614);            // kgf/mm² -> MPa
    EXPECT_EQ(ChangeStressUnit(1, 35, 35), 1);
    EXPECT_DOUBLE_EQ(ChangeStressUnit(1000, 29, 35), 1);        // psi -> ksi
    EXPECT_DOUBLE_EQ(ChangeStressUnit(1, 15, 17), 1e6);         // MPa -> Pa
    EXPECT_DOUBLE_EQ(ChangeStressUnit(1, 22, 17), 1000);        // kPa -> Pa
    // A part outside its table counts as factor 1: code 36 is force 7 (none),
    // area 1 (cm²), so 36 -> 0 is only the area part cm² -> mm² inverted.
    EXPECT_DOUBLE_EQ(ChangeStressUnit(1, 36, 0), 1 / 100.0);
    EXPECT_DOUBLE_EQ(ChangeStressUnit(1, -3, 3), 1 / 1.0);  // force 0 -> 0, area -3 outside
}

// With a last argument of 1, the second part of a code is a length, and the factor divides by it:
// kgf/mm to kgf/ft is 1 / kLength[0][3].
TEST(Units, StressPerLengthUsesTheLengthFactor) {
    // Tear and peel: 5 kgf/mm, 6 kgf/cm, 8 kgf/ft, 15 N/mm, 16 N/cm, 29 lbf/in.
    EXPECT_DOUBLE_EQ(ChangeStressUnit(1, 5, 6, 1), 10);      // 1 kgf/mm = 10 kgf/cm
    EXPECT_DOUBLE_EQ(ChangeStressUnit(1, 15, 16, 1), 10);    // 1 N/mm = 10 N/cm
    EXPECT_EQ(ChangeStressUnit(2, 5, 15, 1), 2 * 9.806614);  // force part only: exact
    EXPECT_DOUBLE_EQ(ChangeStressUnit(1, 29, 15, 1), 4.44822 / 25.4);  // lbf/in -> N/mm
    EXPECT_DOUBLE_EQ(ChangeStressUnit(1, 5, 8, 1), 1 / 0.00328084);    // kgf/mm -> kgf/ft
    EXPECT_EQ(ChangeStressUnit(7, 35, 5, 1), 7);   // 35 has no meaning per length
    EXPECT_EQ(ChangeStressUnit(7, 5, -1, 1), 7);
}

// Arguments are code, long form (-1 asks for it), per length and language. Language 0 writes ²,
// language 1 writes ^2, and any other language gets neither the area name nor the alias.
TEST(Units, StressUnitNames) {
    struct Case {
        int code, longForm, perLength, language;
        const char* expected;
    } cases[] = {
        {15, 0, 0, 0, "MPa"},
        {15, 0, 0, 1, "MPa"},
        {15, -1, 0, 0, "N/mm²  (MPa)"},
        {15, -1, 0, 1, "N/mm^2  (MPa)"},
        {5, 0, 0, 0, "kgf/mm²"},
        {5, -1, 0, 0, "kgf/mm²"},
        {5, 1, 0, 1, "kgf/mm^2"},  // any value but -1 is the short form
        {17, 0, 0, 1, "Pa"},
        {17, -1, 0, 0, "N/m²  (Pa)"},
        {22, 0, 0, 0, "kPa"},
        {22, -1, 0, 1, "kN/m^2  (kPa)"},
        {29, 0, 0, 1, "psi"},
        {29, -1, 0, 0, "lbf/in²  (psi)"},
        {20, 0, 0, 1, "kN/mm^2"},  // no alias of its own
        {34, -1, 0, 1, "klbf/in^2"},
        {0, 0, 0, 1, "gf/mm^2"},
        {35, -1, 0, 0, "ksi  (1000 psi)"},
        {35, 0, 0, 1, "ksi"},
        {36, 0, 0, 0, ""},
        {-1, 0, 0, 0, ""},
        {15, 0, 0, 2, "N/"},  // unknown language: no area name and no alias
        {8, 0, 1, 0, "kgf/ft"},
        {5, -1, 1, 1, "kgf/mm"},
        {34, 0, 1, 1, "klbf/in"},
        {15, 0, 1, 0, "N/mm"},  // per length: no MPa
        {35, 0, 1, 0, ""},
        {35, -1, 1, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetStressUnitName(c.code, c.longForm, c.perLength, c.language), c.expected)
            << c.code << " long " << c.longForm << " perLength " << c.perLength << " lang "
            << c.language;
    }
}

// Each lookup gives an empty string for a code outside its table, and the area name, like the
// stress names, also depends on the language.
TEST(Units, NameLookupsAreRangeChecked) {
    EXPECT_EQ(ForceUnitName(6), "klbf");
    EXPECT_EQ(ForceUnitName(7), "");
    EXPECT_EQ(LengthUnitName(5), "um");
    EXPECT_EQ(LengthUnitName(-1), "");
    EXPECT_EQ(TimeUnitName(2), "hour");
    EXPECT_EQ(TimeUnitName(3), "");  // msec has no name
    EXPECT_EQ(AreaUnitName(4, 0), "in²");
    EXPECT_EQ(AreaUnitName(4, 1), "in^2");
    EXPECT_EQ(AreaUnitName(5, 1), "");
    EXPECT_EQ(AreaUnitName(0, 3), "");
}
