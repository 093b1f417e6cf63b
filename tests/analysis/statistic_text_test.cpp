// The statistic rows of the result grid at the resolution of their columns:
// equal samples give a deviation and a difference of the column's 0 and an
// average that reads as each sample does, however the sums round; a real
// deviation, however small, keeps its significant digits.
#include "analysis/statistic_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/lot_results.h"
#include "analysis/recalc.h"
#include "analysis/result_grid.h"
#include "core/numfmt.h"
#include "core/result_items.h"
#include "core/sample_test_support.h"
#include "core/settings_defaults.h"
#include "curves.h"

using namespace qirel;
using namespace qirel::sampletest;

namespace {

// The items the grid shows here, in this order from column 1.
constexpr int kWidth = 0, kThickness = 1, kArea = 4, kGauge = 5, kPeakLoad = 12, kPeakStrength = 14;
const std::vector<int> kColumns{kWidth, kThickness, kArea, kGauge, kPeakLoad, kPeakStrength};

// A specimen's sizes and peak load.
struct Specimen {
    double width, thickness, area, gauge, peak;
};

class StatisticTextTest : public SampleTest {
protected:
    LotResults lot;

    void SetUp() override {
        SampleTest::SetUp();
        SetSettingsDefaults(dir.path());
        DisplayKgfMm();
        tSettings().Language = 1;
        tSettings().ResultRows = {1, 0, 1, 1};  // Average, Differance, Stand.Devi.
        auto& spec = tSettings().Spec[0];
        for (std::size_t item = 0; item < spec.Show.size(); ++item) {
            spec.Show[item] = 0;
            spec.Order[item] = 99;
        }
        for (std::size_t c = 0; c < kColumns.size(); ++c) {
            spec.Show[static_cast<std::size_t>(kColumns[c])] = 1;
            spec.Order[static_cast<std::size_t>(kColumns[c])] = static_cast<std::int16_t>(c);
        }
    }
    void TearDown() override {
        lot.grid.SetListener(nullptr);
        SampleTest::TearDown();
    }

    // Loads the specimens and fills the grid as a recalculation does.
    void Load(const std::vector<Specimen>& specimens) {
        LoadedSamples().Clear();
        for (const Specimen& s : specimens) {
            const int slot = LoadedSamples().Add("/data/S.dat");
            LoadedSample& sample = LoadedSamples()[slot];
            sample.Info.Width = s.width;
            sample.Info.Thickness = s.thickness;
            sample.Info.Area = s.area;
            sample.Info.GaugeLength = s.gauge;
            const auto pts = qirel::testing::CurveFromLoads({0, s.peak / 2, s.peak, s.peak / 3}, s.area, s.gauge);
            sample.Curve.Shown.assign(pts.begin(), pts.end());
            sample.Curve.Count = static_cast<std::int32_t>(pts.size());
            sample.Result.MaxIndex = 2;
            sample.Result.BreakIndex = 3;
        }
        BuildResultGrid(lot);
        RecalcAllResults(lot);
    }

    // The text of column `item` in the row captioned `caption`.
    std::string Statistic(const std::string& caption, int item) const {
        const int col = Column(item);
        for (int r = kGridFirstSampleRow; r < lot.grid.Rows(); ++r)
            if (lot.grid.Text(r, 0) == caption) return lot.grid.Text(r, col);
        ADD_FAILURE() << "no row " << caption;
        return {};
    }
    std::string SampleText(int slot, int item) const { return lot.grid.Text(kGridFirstSampleRow + slot, Column(item)); }

    int Column(int item) const {
        for (int c = 1; c <= lot.nShownItems; ++c)
            if (lot.aShownItems[static_cast<std::size_t>(c - 1)] == item) return c;
        ADD_FAILURE() << "item " << item << " not shown";
        return 0;
    }
};

TEST_F(StatisticTextTest, EqualSamplesReadAsTheirValueWithNoDeviation) {
    struct Units {
        const char* name;
        std::int16_t area;
        Specimen specimen;
    } const units[] = {
        // A 10 × 2 mm strip in cm².
        {"10 x 2 mm, cm2", AreaUnit::cm2, {10, 2, 0.2, 50, 123.4}},
        {"12.7 x 1.1 mm, cm2", AreaUnit::cm2, {12.7, 1.1, 0.1397, 25.4, 987.65}},
        {"5 mm round, cm2", AreaUnit::cm2, {5, 0, 0.19635, 20, 0.3}},
        {"0.7 x 0.3 mm, mm2", AreaUnit::mm2, {0.7, 0.3, 0.21, 80.3, 1.1}},
        {"25.1 x 3.3 mm, mm2", AreaUnit::mm2, {25.1, 3.3, 82.83, 120.7, 4567.8}},
        {"a tiny area, cm2", AreaUnit::cm2, {1.1, 0.3, 0.0033, 10.1, 0.7}},
    };
    for (const Units& u : units) {
        tSettings().Units.Area = u.area;
        for (const int count : {2, 3, 5, 10, 30}) {
            SCOPED_TRACE(std::string(u.name) + ", " + std::to_string(count) + " samples");
            Load(std::vector<Specimen>(static_cast<std::size_t>(count), u.specimen));
            for (const int item : kColumns) {
                SCOPED_TRACE(GetItemTitle(item));
                const std::string zero = ItemValueText(0, item);
                EXPECT_EQ(Statistic("Stand.Devi.", item), zero);
                EXPECT_EQ(Statistic("Differance", item), zero);
                EXPECT_EQ(Statistic("Average", item), SampleText(0, item));
            }
        }
    }
    // As the column writes a 0 area and a 0 load: no power of ten, no digits
    // beyond the column's.
    tSettings().Units.Area = AreaUnit::cm2;
    Load(std::vector<Specimen>(3, units[0].specimen));
    EXPECT_EQ(SampleText(0, kArea), "0.20");
    EXPECT_EQ(Statistic("Stand.Devi.", kArea), "0.00");
    EXPECT_EQ(Statistic("Stand.Devi.", kPeakLoad), FormatNumber(0, GetItemFormat(kPeakLoad)));
}

TEST_F(StatisticTextTest, RealSmallDeviationsKeepTheirSignificantDigits) {
    tSettings().Units.Area = AreaUnit::cm2;
    const Specimen base{10, 2, 0.2, 50, 123.4};
    auto with = [&](double area) {
        Specimen s = base;
        s.area = area;
        return s;
    };
    struct Case {
        const char* name;
        std::vector<Specimen> specimens;
        std::string deviation, difference;
    } const cases[] = {
        {"one area in a thousandth", {with(0.2), with(0.201), with(0.2)}, "0.000577", "0.001"},
        // The samples read alike ("0.20"), their deviation is real.
        {"one area in a ten thousandth", {with(0.2), with(0.2001), with(0.2)}, "0.0000577", "0.0001"},
        {"one of thirty a hundredth apart",
         [&] {
             std::vector<Specimen> s(29, with(0.2));
             s.push_back(with(0.21));
             return s;
         }(),
         "0.00183", "0.01"},
        {"two small areas", {with(0.0033), with(0.0034)}, "0.0000707", "0.0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.specimens);
        EXPECT_EQ(Statistic("Stand.Devi.", kArea), c.deviation);
        EXPECT_EQ(Statistic("Differance", kArea), c.difference);
    }
}

TEST(StatisticResidue, OnlyTheResidueOfARoundValueGoes) {
    struct Case {
        double value, scale;
        int decimals;
        double shown;
    } const cases[] = {
        {3.3993498887763e-17, 0.2, 2, 0},
        {8.46901928112555e-17, 0.2, 2, 0},
        {0.20000000000000004, 0.2, 2, 0.2},
        {0.19999999999999998, 0.2, 2, 0.2},
        {3.552713678800501e-15, 20, 2, 0},
        {123.40000000000002, 123.4, 2, 123.4},
        // Real differences, however small against the digit, stay.
        {0.0000577, 0.2, 2, 0.0000577},
        {0.2001, 0.2, 2, 0.2001},
        {1e-9, 0.2, 2, 1e-9},
        // However large the values, what reaches half the least digit is
        // no residue.
        {0.004, 1e8, 2, 0.004},
        {0.001, 1e8, 2, 0},
        // A value that is no finite number, or no digit to round to, stays.
        {1e-17, 0.2, -1, 1e-17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatSignificant(c.value));
        EXPECT_EQ(WithoutResidue(c.value, c.scale, c.decimals), c.shown);
    }
}

TEST(StatisticResidue, ShownDecimals) {
    const std::pair<std::string, int> cases[] = {{"0.20", 2}, {"12", 0}, {"0.0025", 4}, {"1E-12", -1}, {"", -1}};
    for (const auto& [text, decimals] : cases) EXPECT_EQ(ShownDecimals(text), decimals) << text;
}

}  // namespace
