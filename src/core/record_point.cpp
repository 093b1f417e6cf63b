/*
 * Keeps one result point: RecordPoint stores its load, displacement and time, then has
 * RestatePoint derive strength and elongation from those stored values, so a later restate
 * computes them exactly as the first record did.
 */
#include "core/record_point.h"

#include "core/data_info.h"
#include "core/strength.h"

namespace qirel {

void RecordPoint(ResultRecord& result, const DataInfoRecord& info, int point, double load, double displacement,
                 double time) {
    if (point < kResultYield || point > kResultUnused) return;
    const auto i = static_cast<std::size_t>(point);
    result.Load[i] = load;
    result.Disp[i] = displacement;
    result.Time[i] = time;
    RestatePoint(result, info, point);
}

void RestatePoint(ResultRecord& result, const DataInfoRecord& info, int point) {
    if (point < kResultYield || point > kResultUnused) return;
    const auto i = static_cast<std::size_t>(point);
    // Strength uses the load already stored in the record, so after RecordPoint it is the load
    // just given.
    result.Strength[i] = ComputeStrength(result.Load[i], info, info.StressUnit);
    result.Elong[i] = ComputePercent(result.Disp[i], info.GaugeLength);
}

}  // namespace qirel
