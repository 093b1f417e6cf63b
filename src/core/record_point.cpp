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
    result.Strength[i] = ComputeStrength(load, info, info.StressUnit);
    result.Elong[i] = ComputePercent(displacement, info.GaugeLength);
    result.Time[i] = time;
}

}  // namespace qirel
