#include "analysis/point_access.h"

#include <algorithm>

#include "analysis/loaded_slot.h"
#include "core/data_info.h"
#include "core/loaded_samples.h"

namespace qirel {

bool IsAnalysableSlot(int slot) {
    if (slot < 0 || slot >= nSampleCount) return false;
    const auto s = static_cast<std::size_t>(slot);
    return s < aSampleInfo.size() && s < aSampleResult.size() && s < aSampleCurve.size() &&
           s < aPeelPeaks.size();
}

SamplePoints::SamplePoints(int slot) : slot_(slot), usable_(GetUsablePointCount(slot)) {
    if (slot < 0 || slot >= nSampleCount || static_cast<std::size_t>(slot) >= aSampleCurve.size()) {
        return;
    }
    // The points GetSamplePoint reads: those of the shown curve within its count.
    const SampleCurve& curve = aSampleCurve[slot];
    recorded_ = static_cast<std::int32_t>(
        std::min<std::size_t>(curve.Shown.size(), static_cast<std::size_t>(std::max(curve.Count, 0))));
}

CurvePoint SamplePoints::At(std::int32_t i) const { return GetSamplePoint(slot_, i); }

}  // namespace qirel
