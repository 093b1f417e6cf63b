// Statistics over the loaded samples: the check-point averages of a sample,
// then the average (arithmetic mean, or the weighted "KS Average") and the
// sample standard deviation of each of the 35 result items over the samples
// in slots 0 up to a slot, and the difference between their largest and
// smallest value. The results live in the records of a LotStatistics that
// the statistic rows of the result grid read.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/data_info.h"
#include "core/result_record.h"

namespace qirel {

inline constexpr int kStatisticItems = 35;  // result items 0..34
inline constexpr int kCheckPoints = 5;

// The 35 result-item values of a sample's records, by item: 0..5 width,
// thickness, diameter, wall, area, gauge length; 6 speed; 7..11 load,
// displacement, strength, elongation and time of the yield point, 12..16 of
// the maximum, 17..21 of the break; 22 reduction of area; 23 bending
// strength; 24 modulus; 25 Young's modulus; 26..29 interval maximum, minimum,
// average and area; 30, 31 check-point averages of load and strength;
// 32..34 strengths at the report elongations.
using ItemValues = std::array<double, kStatisticItems>;

// Both averages over the samples the last calculation covered, and the
// deviation around each, whichever of them the KS switch chose then: a
// statistic row shows the statistic its caption names even when the switches
// changed after the calculation. With one sample both averages are its own
// values and both deviations 0.
struct LotAverages {
    ItemValues mean{};
    ItemValues ks{};
    ItemValues deviationFromMean{};
    ItemValues deviationFromKs{};
};

// The statistics of the loaded samples as the last calculation left them.
struct LotStatistics {
    // Average and standard deviation over the loaded samples. Each field that
    // holds a sample's value holds the statistic of that value.
    DataInfoRecord tDataInfoAvg;
    ResultRecord tResultAvg;
    DataInfoRecord tDataInfoStd;
    ResultRecord tResultStd;
    // The largest less the smallest value over the loaded samples (0 with one
    // sample), for the "Differance" row.
    DataInfoRecord tDataInfoRange;
    ResultRecord tResultRange;
    // Both averages and the deviation around each.
    LotAverages averages;
};

ItemValues GetStatisticValues(const DataInfoRecord& info, const ResultRecord& result);
// Stores the 35 values into those fields; every other field keeps its value.
void SetStatisticValues(DataInfoRecord& info, ResultRecord& result, const ItemValues& values);

// The check-point averages of loaded-sample `slot` into `result`: the mean
// load and strength of the switched-on check points of the slot's shown curve
// (a check index outside the curve is left out); 0 and 0 without any.
void ComputeCheckAverages(int slot, ResultRecord& result);

// Folds slot `slot` into `stats`: its check-point averages, then the
// average, deviation and range over slots 0..slot. `info` and `result` are
// the slot's own records. A negative slot, or one beyond the loaded set,
// changes nothing. With one sample the average is a copy of it and every
// deviation and range 0.
void ComputeLotStatistics(LotStatistics& stats, int slot, DataInfoRecord& info, ResultRecord& result);

// The KS averages over slots 0..lastSlot (lastSlot >= 1) into the average
// records of `stats`.
void ComputeLotKsAverages(LotStatistics& stats, int lastSlot);

// The KS average of values[0 .. count - 1]. The values are reordered in
// place: the largest ones (up to six, as many as can carry a weight) first,
// in descending order. The weights, largest value first: 2 values 0.9, 0.1;
// 3 values 0.7, 0.2, 0.1; 4 or 5 values 0.5, 0.3, 0.1, 0.1; 6 or more
// values 0 on the largest, then 0.5, 0.3, 0.1, 0.1. One value is its own
// average; none gives 0.
double ComputeKsAverage(int count, std::span<double> values);

// Sets width, thickness, diameter, wall, area, gauge length and speed to 0.
void ClearSpecimenValues(DataInfoRecord& info);

// Clears the results of a test about to run: the five point fields at every
// ResultPoint, the elastic slope and intercept, the moduli, the check points
// and their averages, the strengths at the report elongations, the zero
// shift and zero index and the interval statistics to 0, and Reserved to
// blanks. Every other field keeps its value.
void ClearResultRecord(ResultRecord& result);

}  // namespace qirel
