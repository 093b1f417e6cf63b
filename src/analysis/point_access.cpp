#include "analysis/point_access.h"

#include <algorithm>

namespace qirel {

namespace {
const CurvePoint kNoPoint{};
}  // namespace

SamplePoints::SamplePoints(const LoadedSample& sample, int tailCut) : usable_(UsablePointCount(sample, tailCut)) {
    // The points SamplePoint reads: those of the shown curve within its count.
    const SampleCurve& curve = sample.Curve;
    const auto recorded = static_cast<std::int32_t>(
        std::min<std::size_t>(curve.Shown.size(), static_cast<std::size_t>(std::max(curve.Count, 0))));
    recorded_ = recorded;
    points_ = curve.Shown.data();
    const ResultRecord& res = sample.Result;
    if (res.ZeroShift == -1) {
        if (res.ZeroIndex >= 0 && res.ZeroIndex < recorded) {
            zero_ = curve.Shown[static_cast<std::size_t>(res.ZeroIndex)];
            shifted_ = true;
        } else {
            // A zero point outside the curve: every point reads as zeros.
            points_ = &kNoPoint;
            mask_ = 0;
        }
    }
}

}  // namespace qirel
