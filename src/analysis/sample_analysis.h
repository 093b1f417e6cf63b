// The characteristic values of one loaded sample, in display units: interval
// statistics over the analysis section, the area under the curve, the
// strengths at the three report elongations, the maximum (the peel average in
// the peel test), the break elongation, the reduction of area, the bending
// strength, the two moduli of the elastic window and the peel peaks.
//
// The yield detection has already set the elastic window, the yield index and
// the yield mode; the maximum and break indexes come from the file reader.
// Every computed field that is not a finite number is stored as 0.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "analysis/point_access.h"
#include "core/data_info.h"
#include "core/result_record.h"

namespace qirel {

inline constexpr int kPeelPeakPlaces = 20;
// The peak search's threshold: this fraction of the sample's maximum load.
inline constexpr double kPeelThresholdRatio = 0.05;

// What the analysis takes from the settings, read once per analysis.
struct AnalysisConditions {
    int kind = 0;        // current test kind: it chooses the formulas
    int lengthUnit = 0;  // display length unit
    int areaUnit = 1;    // display area unit
    std::array<double, 3> elongPoint{100, 200, 300};  // report elongations, %
    double sectionFrom = 0;  // X range of the interval statistics, both ends in
    double sectionTo = 0;
    int xQuantity = kQuantityDisp;  // graph X quantity (0..4)
    int yQuantity = kQuantityLoad;  // quantity of Y axis 0 (0..3; any other reads 0)
    int tailCut = 1;     // points left out at the end of every loaded curve
};

// The conditions of the current settings: tSettings().TestKind, the display
// units, ElongPoint, Section, TailCut and the graph setup of the current kind.
AnalysisConditions CurrentAnalysisConditions();

// Writes IntervalMax/Min/Avg/Area and their indexes, CurveArea,
// StrengthAtElong 0..2, Load(1) and Strength(1), Elong(2), ReductionOfArea,
// BendingStrength, Modulus and YoungModulus. The peel averages are read (the
// maximum of the peel kind), not written.
template <PointAccess P>
void ComputeSampleResults(const P& points, const DataInfoRecord& info, ResultRecord& result,
                          const AnalysisConditions& c);

// The peak search over the loads: a peak opens when the load has risen by at
// least `threshold` above the last valley, follows the rising load, and is
// complete when the load has fallen by more than `threshold` below it. Peak
// records 0 .. count - 1 hold the completed peaks; record `count` may hold a
// peak still open when the curve ended. Stops at 20 completed peaks. Returns
// the number of completed peaks. The records are not cleared first.
template <PointAccess P>
int FindPeelPeaks(const P& points, double threshold, std::span<CurvePoint, kPeelPeakPlaces> peaks);

// Mean load and mean strength of peaks 0 .. count - 1 into PeelAvgLoad and
// PeelAvgStrength; both 0 when count is 0.
void SetPeelAverages(std::span<const CurvePoint, kPeelPeakPlaces> peaks, int count,
                     ResultRecord& result);

// ---- Loaded samples ----

// Analyses a loaded sample in place: the peel peaks first when the kind of
// `c` or the sample's own kind is peel, then the results.
void AnalyzeSample(LoadedSample& sample, const AnalysisConditions& c);
// Clears the sample's peak records, completed-peak count and peel averages,
// and returns the search threshold: 5 % of the load at its MaxIndex.
double ResetPeelPeaks(LoadedSample& sample);
// The peak search of the sample with `threshold`, its count and its averages.
void FindPeelPeaks(LoadedSample& sample, double threshold, int tailCut);

// The same for loaded-sample `slot` with the current settings; a slot that is
// not loaded is left alone (ResetPeelPeaks then gives 0).
void AnalyzeSample(int slot);
// The results of the slot (ComputeSampleResults with the current settings).
void ComputeSampleResults(int slot);
double ResetPeelPeaks(int slot);
void FindPeelPeaks(int slot, double threshold);

}  // namespace qirel
