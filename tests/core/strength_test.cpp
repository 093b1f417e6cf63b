#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/data_info.h"
#include "core/settings_record.h"
#include "core/strength.h"

using namespace qirel;

namespace {

struct StrengthCase {
    const char* name;
    int kind;           // current test kind
    int loadUnit;       // the record's load unit
    int lengthUnit;     // display length unit
    int areaUnit;       // display area unit
    int stressUnit;
    double width, thickness, area, gauge;
    double load;
    double expected;
};

class StrengthTest : public ::testing::Test {
protected:
    void SetUp() override { tSettings() = SettingsRecord{}; }
    void TearDown() override { tSettings() = SettingsRecord{}; }
};

}  // namespace

TEST_F(StrengthTest, FormulaByTestKindAndUnits) {
    // Stress codes: 5 kgf/mm2, 6 kgf/cm2, 15 N/mm2 (MPa), 35 ksi; per length 5 kgf/mm, 6 kgf/cm.
    const StrengthCase cases[] = {
        {"tension per area", 0, 1, 0, 0, 5, 0, 0, 20, 0, 100, 5},
        {"compression per area", 1, 1, 0, 0, 5, 0, 0, 20, 0, 100, 5},
        {"step test per area", 6, 1, 0, 0, 5, 0, 0, 20, 0, 100, 5},
        {"area 0 gives 0", 0, 1, 0, 0, 5, 0, 0, 0, 0, 100, 0},
        // Display area cm2 (1), stress per mm2: 0.2 cm2 = 20 mm2.
        {"area converted to the stress area", 0, 1, 0, 1, 5, 0, 0, 0.2, 0, 100, 5},
        // kgf load in N/mm2: 100 kgf = 980.6614 N over 10 mm2.
        {"load converted to the stress force", 0, 1, 0, 0, 15, 0, 0, 10, 0, 100, 98.06614},
        {"tension in ksi", 0, 5, 0, 4, 35, 0, 0, 1, 0, 1000, 1.0},
        // 4-point: F L / (b h^2) = 100 * 50 / (10 * 4)
        {"4-point bending", 2, 1, 0, 0, 5, 10, 2, 0, 50, 100, 125},
        // 3-point: 3 F L / (2 b h^2) = 3 * 100 * 50 / (2 * 10 * 4)
        {"3-point bending", 3, 1, 0, 0, 5, 10, 2, 0, 50, 100, 187.5},
        {"bending without thickness", 2, 1, 0, 0, 5, 10, 0, 0, 50, 100, 0},
        {"bending without width", 3, 1, 0, 0, 5, 0, 2, 0, 50, 100, 0},
        {"tear per thickness", 4, 1, 0, 0, 5, 10, 4, 0, 0, 100, 25},
        // Display length mm, stress per cm: thickness 4 mm = 0.4 cm.
        {"tear per thickness in cm", 4, 1, 0, 0, 6, 10, 4, 0, 0, 100, 250},
        {"peel per width", 5, 1, 0, 0, 5, 10, 4, 0, 0, 100, 10},
        {"tear in ksi", 4, 5, 0, 4, 35, 1, 1, 1, 0, 1000, 0},
        {"peel in ksi", 5, 5, 0, 4, 35, 1, 1, 1, 0, 1000, 0},
        {"peel without width", 5, 1, 0, 0, 5, 0, 4, 0, 0, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tSettings().TestKind = static_cast<std::int16_t>(c.kind);
        tSettings().Units.Length = static_cast<std::int16_t>(c.lengthUnit);
        tSettings().Units.Area = static_cast<std::int16_t>(c.areaUnit);
        DataInfoRecord info;
        info.LoadUnit = static_cast<std::int16_t>(c.loadUnit);
        info.Width = c.width;
        info.Thickness = c.thickness;
        info.Area = c.area;
        info.GaugeLength = c.gauge;
        const double s = ComputeStrength(c.load, info, static_cast<std::int16_t>(c.stressUnit));
        EXPECT_NEAR(s, c.expected, 1e-9 * (1 + std::abs(c.expected)));
        // The prepared form, given the kind and units, gives the same bits.
        EXPECT_EQ(StrengthFormula(info, static_cast<std::int16_t>(c.stressUnit), c.kind, c.lengthUnit, c.areaUnit)(c.load),
                  s);
    }
}

TEST_F(StrengthTest, UsesTheCurrentKindNotTheRecordsKind) {
    DataInfoRecord info;
    info.TestKind = 4;  // tear, but the current kind is tension
    info.LoadUnit = 1;
    info.Thickness = 4;
    info.Area = 20;
    tSettings().TestKind = 0;
    tSettings().Units.Area = 0;
    EXPECT_DOUBLE_EQ(ComputeStrength(100, info, 5), 5);
}

TEST_F(StrengthTest, OutOfRangeCodesDoNotFail) {
    DataInfoRecord info;
    info.LoadUnit = 99;
    info.Area = 2;
    tSettings().TestKind = 42;  // any other kind: per area
    tSettings().Units.Area = -3;
    EXPECT_DOUBLE_EQ(ComputeStrength(10, info, -7), 5);
    EXPECT_DOUBLE_EQ(ComputeStrength(10, info, 500), 5);
}

TEST(Percent, GuardsAZeroBase) {
    EXPECT_EQ(ComputePercent(2, 10), 20);
    EXPECT_EQ(ComputePercent(12 - 10, 10), 20);
    EXPECT_EQ(ComputePercent(5, 0), 0);
    EXPECT_EQ(ComputePercent(-1, 4), -25);
}

// Sizes a formula divides by that are 0, or whose product comes out 0, give
// a strength of 0; no size or load gives a value that is not a number.
TEST_F(StrengthTest, DegenerateSizesGiveZeroOrAFiniteValue) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Size {
        const char* name;
        double value;
        bool zero;  // the strength must be 0
    };
    const Size sizes[] = {
        {"zero", 0.0, true},         {"negative zero", -0.0, true}, {"smallest", 4.9e-324, false},
        {"tiny", 1e-170, false},     {"not a number", nan, true},   {"infinite", inf, true},
        {"huge", 1e300, false},
    };
    const double loads[] = {100, -100, 1e308, -1e308, 0, nan, inf};
    for (int kind = 0; kind <= 6; ++kind) {
        tSettings().TestKind = static_cast<std::int16_t>(kind);
        for (const Size& size : sizes) {
            for (int which = 0; which < 3; ++which) {
                // The size under test in one place, ordinary sizes elsewhere.
                DataInfoRecord info;
                info.LoadUnit = 1;
                info.Width = which == 0 ? size.value : 10;
                info.Thickness = which == 1 ? size.value : 2;
                info.Area = which == 2 ? size.value : 20;
                info.GaugeLength = 50;
                const bool used = kind == 2 || kind == 3 ? which < 2
                                  : kind == 4             ? which == 1
                                  : kind == 5             ? which == 0
                                                          : which == 2;
                for (std::int16_t unit : {std::int16_t{5}, std::int16_t{35}}) {
                    const StrengthFormula formula(info, unit, kind, tSettings().Units.Length, tSettings().Units.Area);
                    for (double load : loads) {
                        SCOPED_TRACE(::testing::Message() << "kind " << kind << " " << size.name << " in place "
                                                        << which << " unit " << unit << " load " << load);
                        const double s = ComputeStrength(load, info, unit);
                        EXPECT_TRUE(std::isfinite(s)) << s;
                        if (used && size.zero) {
                            EXPECT_EQ(s, 0.0);
                        }
                        EXPECT_EQ(formula(load), s);
                        // Two loads at once: each lane as the single form.
                        using Pair = double __attribute__((vector_size(16)));
                        const Pair pair = formula(Pair{load, 100.0});
                        EXPECT_EQ(pair[0], s);
                        EXPECT_EQ(pair[1], formula(100.0));
                    }
                }
            }
        }
    }
}

TEST(Percent, NeverGivesAValueThatIsNotANumber) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(ComputePercent(1, 4.9e-324), 0);  // beyond the largest double
    EXPECT_EQ(ComputePercent(1e300, 1e-300), 0);
    EXPECT_EQ(ComputePercent(nan, 10), 0);
    EXPECT_EQ(ComputePercent(5, nan), 0);
    EXPECT_EQ(ComputePercent(inf, 10), 0);
    EXPECT_EQ(ComputePercent(5, inf), 0);
    EXPECT_EQ(ComputePercent(-0.0, 0.0), 0);
    EXPECT_DOUBLE_EQ(ComputePercent(1e-300, 1e-300), 100);
    using Pair = double __attribute__((vector_size(16)));
    const Pair lanes = ComputePercent(Pair{1, nan}, 4.9e-324);
    EXPECT_EQ(lanes[0], 0);
    EXPECT_EQ(lanes[1], 0);
    const Pair whole = ComputePercent(Pair{2, -inf}, 10);
    EXPECT_EQ(whole[0], 20);
    EXPECT_EQ(whole[1], 0);
}
