#include "analysis/statistic_text.h"

#include <algorithm>
#include <cmath>

#include "analysis/lot_statistics.h"
#include "core/numfmt.h"
#include "core/result_items.h"

namespace qirel {

namespace {

// The largest share of a statistic's size that its computation's rounding
// can leave: sums of many doubles lose a few units of 2^-52 per value, far
// less than this over any set the program loads.
constexpr double kResidueShare = 1e-9;

// Decimals beyond these say nothing about the values a grid shows.
constexpr int kMostDecimals = 15;

}  // namespace

std::string ItemValueText(double value, int item) {
    return IsAreaItem(item) ? FormatSectionArea(value) : FormatNumber(value, GetItemFormat(item));
}

double WithoutResidue(double value, double scale, int decimals) {
    if (!std::isfinite(value) || !std::isfinite(scale) || decimals < 0 || decimals > kMostDecimals) return value;
    const double round = RoundDecimalHalfAway(value, decimals);
    const double halfDigit = 0.5 * std::pow(10.0, -decimals);
    const double residue = std::min(kResidueShare * std::max(std::fabs(scale), std::fabs(value)), 0.5 * halfDigit);
    return std::fabs(value - round) <= residue ? round : value;
}

int ShownDecimals(const std::string& text) {
    if (text.empty() || text.find_first_of("Ee") != std::string::npos) return -1;
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return 0;
    return static_cast<int>(text.size() - point - 1);
}

std::string StatisticText(const LotStatistics& stats, int item, double value) {
    if (item < 0 || item >= kStatisticItems) return ItemValueText(value, item);
    // The size of the samples' values: none lies further from 0 than the
    // mean and the spread between the largest and the smallest together.
    const double mean = stats.averages.mean[static_cast<std::size_t>(item)];
    const double range = GetRecordItemValue(stats.tDataInfoRange, stats.tResultRange, item);
    const double scale = std::fabs(mean) + std::fabs(range);
    // The least digit the column shows for values of that size.
    const int decimals = ShownDecimals(ItemValueText(scale, item));
    return ItemValueText(WithoutResidue(value, scale, decimals), item);
}

}  // namespace qirel
