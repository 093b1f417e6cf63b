/*
 * Computes the statistics of each result item over the loaded samples. GetStatisticValues and
 * SetStatisticValues share one item-to-field map, so reading 35 values from a sample's records and
 * writing 35 statistics into the lot records use the same item order. ComputeLotStatistics first
 * refreshes the slot's check-point averages, then collects the items of slots 0..slot. It computes
 * both averages and the deviation around each, and writes the pair chosen by the KS switch, plus
 * the ranges, into the records of the LotStatistics. Non-finite inputs and results become 0 along
 * the way.
 */
#include "analysis/lot_statistics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/finite.h"
#include "core/loaded_samples.h"
#include "core/settings_record.h"

namespace qirel {

namespace {

// Calls f(item, field) for the field of each of the 35 items, in item order.
template <class Info, class Result, class F>
void ForEachItemField(Info& info, Result& result, F f) {
    f(0, info.Width);
    f(1, info.Thickness);
    f(2, info.Diameter);
    f(3, info.Wall);
    f(4, info.Area);
    f(5, info.GaugeLength);
    f(6, info.Speed);
    // 7..21: the five point values of the yield (0), maximum (1) and break (2).
    for (int point = 0; point < 3; ++point) {
        // For point 1 (the maximum) this gives items 12 to 16, and for point 2 (the break) items
        // 17 to 21.
        f(7 + 5 * point, result.Load[point]);
        f(8 + 5 * point, result.Disp[point]);
        f(9 + 5 * point, result.Strength[point]);
        f(10 + 5 * point, result.Elong[point]);
        f(11 + 5 * point, result.Time[point]);
    }
    f(22, result.ReductionOfArea);
    f(23, result.BendingStrength);
    f(24, result.Modulus);
    f(25, result.YoungModulus);
    f(26, result.IntervalMax);
    f(27, result.IntervalMin);
    f(28, result.IntervalAvg);
    f(29, result.IntervalArea);
    f(30, result.CheckAvgLoad);
    f(31, result.CheckAvgStrength);
    f(32, result.StrengthAtElong[0]);
    f(33, result.StrengthAtElong[1]);
    f(34, result.StrengthAtElong[2]);
}

// The values of slots 0 .. count - 1.
std::vector<ItemValues> CollectValues(int count) {
    std::vector<ItemValues> rows;
    rows.reserve(static_cast<std::size_t>(count));
    // Each row already has every non-finite field turned to 0 by GetStatisticValues.
    for (int s = 0; s < count; ++s) rows.push_back(GetStatisticValues(aSampleInfo(s), aSampleResult(s)));
    return rows;
}

// NaN after every number, so that a foreign value cannot break the order.
bool ComesBefore(double a, double b) { return !std::isnan(a) && (std::isnan(b) || a > b); }

// The arithmetic mean of each item over `rows`.
ItemValues MeanOf(const std::vector<ItemValues>& rows) {
    ItemValues averages{};
    const auto count = static_cast<double>(rows.size());
    for (int item = 0; item < kStatisticItems; ++item) {
        double sum = 0;
        for (const ItemValues& row : rows) sum += row[item];
        // An empty list divides 0 by 0, and FiniteOrZero turns that NaN into 0.
        averages[item] = FiniteOrZero(sum / count);
    }
    return averages;
}

// The KS average of each item over `rows` (at least one).
ItemValues KsAveragesOf(const std::vector<ItemValues>& rows) {
    const int count = static_cast<int>(rows.size());
    ItemValues averages{};
    std::vector<double> column(rows.size());
    for (int item = 0; item < kStatisticItems; ++item) {
        // The column is refilled for each item because ComputeKsAverage reorders it in place; the
        // rows themselves are not changed.
        for (int s = 0; s < count; ++s) column[s] = rows[s][item];
        averages[item] = FiniteOrZero(ComputeKsAverage(count, column));
    }
    return averages;
}

// The sample standard deviation of each item over `rows` (at least two)
// around `averages`.
ItemValues DeviationsAround(const std::vector<ItemValues>& rows, const ItemValues& averages) {
    ItemValues deviations{};
    const auto count = static_cast<double>(rows.size());
    for (int item = 0; item < kStatisticItems; ++item) {
        double squares = 0;
        for (const ItemValues& row : rows) {
            const double d = row[item] - averages[item];
            squares += d * d;
        }
        // This divides by count - 1. For 2 and 4 around 3 it gives sqrt(2 / 1), about 1.414; a
        // single row divides 0 by 0, which becomes 0.
        deviations[item] = FiniteOrZero(std::sqrt(squares / (count - 1)));
    }
    return deviations;
}

}  // namespace

ItemValues GetStatisticValues(const DataInfoRecord& info, const ResultRecord& result) {
    ItemValues v{};
    // A field that is no finite number (a damaged or foreign file) counts as 0.
    ForEachItemField(info, result, [&v](int item, double field) { v[item] = FiniteOrZero(field); });
    return v;
}

void SetStatisticValues(DataInfoRecord& info, ResultRecord& result, const ItemValues& values) {
    // The lambda takes the field by reference, so the map writes straight into the records.
    ForEachItemField(info, result, [&values](int item, double& field) { field = values[item]; });
}

void ComputeCheckAverages(int slot, ResultRecord& result) {
    // These are zeroed first, so a slot that is not loaded, or one with no usable check point,
    // leaves 0 and 0.
    result.CheckAvgLoad = 0;
    result.CheckAvgStrength = 0;
    const LoadedSample* sample = LoadedSamples().Find(slot);
    if (!sample) return;
    const PointArray& shown = sample->Curve.Shown;
    double load = 0;
    double strength = 0;
    int count = 0;
    for (int d = 0; d < kCheckPoints; ++d) {
        // Only entries whose CheckOn is -1 count.
        if (result.CheckOn[d] != -1) continue;
        const std::int32_t index = result.CheckIndex[d];
        // An index outside the shown curve is skipped and does not add to the count.
        if (index < 0 || static_cast<std::size_t>(index) >= shown.size()) continue;
        load += shown[index].Load;
        strength += shown[index].Strength;
        ++count;
    }
    if (count == 0) return;
    // Two usable points with loads 100 and 120 give a load average of 110.
    result.CheckAvgLoad = FiniteOrZero(load / count);
    result.CheckAvgStrength = FiniteOrZero(strength / count);
}

double ComputeKsAverage(int count, std::span<double> values) {
    // The count is clamped to the span, so the weights below never read past it.
    if (count > static_cast<int>(values.size())) count = static_cast<int>(values.size());
    if (count <= 0) return 0;
    // Only the largest values carry a weight: they are put first, in
    // descending order (ties keep no particular order, their values being
    // equal); the rest follow in no particular order.
    const int weighed = std::min(count, 6);
    // Only the first `weighed` positions end up sorted. For {3, 9, 1, 7, 5} with count 5 they
    // become 9, 7, 5, 3, 1, and the weights give 0.5*9 + 0.3*7 + 0.1*5 + 0.1*3 = 7.4.
    std::partial_sort(values.begin(), values.begin() + weighed, values.begin() + count, ComesBefore);
    if (count == 1) return values[0];

    static constexpr double kTwo[] = {0.9, 0.1};
    static constexpr double kThree[] = {0.7, 0.2, 0.1};
    static constexpr double kFour[] = {0.5, 0.3, 0.1, 0.1};
    std::span<const double> weights = kFour;
    // With six or more values the weights read values[1..4], all inside the sorted six. For {10,
    // 8, 6, 4, 2, 1} the result is 0.5*8 + 0.3*6 + 0.1*4 + 0.1*2 = 6.4.
    int first = 0;  // the largest value is dropped from 6 values on
    if (count == 2) weights = kTwo;
    else if (count == 3) weights = kThree;
    else if (count >= 6) first = 1;

    double sum = 0;
    for (std::size_t k = 0; k < weights.size(); ++k) sum += weights[k] * values[first + k];
    return sum;
}

void ComputeLotKsAverages(LotStatistics& stats, int lastSlot) {
    // This returns with nothing changed for fewer than two slots or an unloaded last slot. Only
    // the average records are written.
    if (lastSlot < 1 || !LoadedSamples().Has(lastSlot)) return;
    SetStatisticValues(stats.tDataInfoAvg, stats.tResultAvg, KsAveragesOf(CollectValues(lastSlot + 1)));
}

void ComputeLotStatistics(LotStatistics& stats, int slot, DataInfoRecord& info, ResultRecord& result) {
    // A slot that is not loaded leaves every record unchanged.
    if (!LoadedSamples().Has(slot)) return;

    // The sample's own check-point averages enter the statistics below.
    ComputeCheckAverages(slot, result);

    const ItemValues zero{};
    // With one sample, the average records are whole copies of sample 0's records. The
    // standard-deviation records are cleared, and the range records are zeroed only in the 35 item
    // fields.
    if (slot == 0) {
        stats.tDataInfoAvg = aSampleInfo(0);
        stats.tResultAvg = aSampleResult(0);
        ClearSpecimenValues(stats.tDataInfoStd);
        ClearResultRecord(stats.tResultStd);
        SetStatisticValues(stats.tDataInfoStd, stats.tResultStd, zero);
        SetStatisticValues(stats.tDataInfoRange, stats.tResultRange, zero);
        const ItemValues own = GetStatisticValues(stats.tDataInfoAvg, stats.tResultAvg);
        stats.averages = LotAverages{own, own, zero, zero};
        return;
    }

    const int count = slot + 1;
    // Clearing, then zeroing the items, leaves the fields that the clear does not cover (such as
    // reduction of area) at 0 before the chosen average is stored.
    ClearSpecimenValues(stats.tDataInfoAvg);
    ClearResultRecord(stats.tResultAvg);
    SetStatisticValues(stats.tDataInfoAvg, stats.tResultAvg, zero);

    // Both averages and the spread around each; the records keep the pair
    // the KS switch chooses.
    const std::vector<ItemValues> rows = CollectValues(count);
    LotAverages a;
    a.mean = MeanOf(rows);
    a.ks = KsAveragesOf(rows);
    a.deviationFromMean = DeviationsAround(rows, a.mean);
    a.deviationFromKs = DeviationsAround(rows, a.ks);
    // A non-zero KsAverage setting selects the KS average and the deviation around it.
    const bool ks = tSettings().ResultRows.KsAverage != 0;
    SetStatisticValues(stats.tDataInfoAvg, stats.tResultAvg, ks ? a.ks : a.mean);
    SetStatisticValues(stats.tDataInfoStd, stats.tResultStd, ks ? a.deviationFromKs : a.deviationFromMean);
    // All four sets are kept whatever the switch, so a statistic row can show the one its caption
    // names.
    stats.averages = a;

    ItemValues ranges{};
    for (int item = 0; item < kStatisticItems; ++item) {
        // The low and high values start from row 0, so the range always covers real values: 5, 9
        // and 7 give 4.
        double lo = rows[0][item];
        double hi = lo;
        for (const ItemValues& row : rows) {
            lo = std::min(lo, row[item]);
            hi = std::max(hi, row[item]);
        }
        // A range that overflows, or that involves an infinite value, is stored as 0.
        ranges[item] = FiniteOrZero(hi - lo);
    }
    SetStatisticValues(stats.tDataInfoRange, stats.tResultRange, ranges);
}

void ClearSpecimenValues(DataInfoRecord& info) {
    info.Width = 0;
    info.Thickness = 0;
    info.Diameter = 0;
    info.Wall = 0;
    info.Area = 0;
    info.GaugeLength = 0;
    info.Speed = 0;
}

void ClearResultRecord(ResultRecord& result) {
    result.Load.fill(0);
    result.Disp.fill(0);
    result.Strength.fill(0);
    result.Elong.fill(0);
    result.Time.fill(0);
    result.ElasticSlope = 0;
    result.ElasticIntercept = 0;
    result.Modulus = 0;
    result.YoungModulus = 0;
    result.CheckOn.fill(0);
    result.CheckIndex.fill(0);
    result.CheckAvgLoad = 0;
    result.CheckAvgStrength = 0;
    result.StrengthAtElong.fill(0);
    result.ZeroShift = 0;
    result.ZeroIndex = 0;
    result.IntervalMax = 0;
    result.IntervalMin = 0;
    result.IntervalAvg = 0;
    result.IntervalArea = 0;
    result.Reserved.assign("");
}

}  // namespace qirel
