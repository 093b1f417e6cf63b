// The A/D linearisation tables in other display units: the correction of a
// reading given in the new units is the old correction in the new units.
#include <gtest/gtest.h>

#include "core/unit_change.h"
#include "core/units.h"

using namespace qirel;

namespace {

// A two-segment table through (0, 0), (10, 210), (20, 400).
LinearisationTable Table() {
    LinearisationTable t;
    t.Enabled = -1;
    t.SegmentOn = {-1, -1};
    t.InputValue = {0, 10, 20};
    t.TrueValue = {0, 210, 400};
    t.Slope = {21, 19};
    t.Intercept = {0, 20};
    return t;
}

// The true value of a reading in segment s.
double Corrected(const LinearisationTable& t, int s, double x) { return t.Slope[s] * x + t.Intercept[s]; }

TEST(LinearisationUnits, EachTableFollowsTheUnitOfItsChannel) {
    struct Case {
        const char* name;
        SettingsRecord::UnitsGroup to;
        std::array<double, 3> factor;  // load, displacement, extension table
    };
    SettingsRecord::UnitsGroup from;
    from.Load = ForceUnit::kgf;
    from.Length = LengthUnit::mm;
    SettingsRecord::UnitsGroup kgfToN = from, mmToIn = from, areaOnly = from;
    kgfToN.Load = ForceUnit::N;
    mmToIn.Length = LengthUnit::in;
    areaOnly.Area = AreaUnit::cm2;
    areaOnly.Stress = StressUnit::MPa;
    const Case cases[] = {
        {"kgf to N", kgfToN, {9.806614, 1, 1}},
        {"mm to in", mmToIn, {1, 0.03937008, 0.03937008}},
        {"area and stress only", areaOnly, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<LinearisationTable, 3> tables{Table(), Table(), Table()};
        ConvertLinearisationUnits(tables, from, c.to);
        for (std::size_t ch = 0; ch < 3; ++ch) {
            const LinearisationTable& t = tables[ch];
            const double f = c.factor[ch];
            EXPECT_EQ(t.Enabled, -1);
            EXPECT_EQ(t.SegmentOn, Table().SegmentOn);
            EXPECT_EQ(t.Slope, Table().Slope);
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_DOUBLE_EQ(t.InputValue[i], Table().InputValue[i] * f);
                EXPECT_DOUBLE_EQ(t.TrueValue[i], Table().TrueValue[i] * f);
                EXPECT_DOUBLE_EQ(t.Intercept[i], Table().Intercept[i] * f);
            }
            // A reading of 15 old units lies in segment 1 before and after.
            EXPECT_NEAR(Corrected(t, 1, 15 * f), Corrected(Table(), 1, 15) * f, 1e-9);
        }
    }
}

}  // namespace
