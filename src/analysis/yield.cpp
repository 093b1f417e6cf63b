#include "analysis/yield.h"

#include "analysis/point_access.h"
#include "analysis/yield_search.h"
#include "core/settings.h"

namespace qirel {

// The method and the reduced-slope factor come from the settings; the band
// and the offset from the caller. The yield slot of `result` then holds the
// point at its YieldIndex (see yield_search.h).
void DetectYield(int slot, ResultRecord& result, const DataInfoRecord&, double lower, double upper,
                 double maxRatio, double offset) {
    YieldConditions conditions;
    conditions.lower = lower;
    conditions.upper = upper;
    conditions.max = maxRatio;
    conditions.offset = offset;
    conditions.method = tSettings.Yield.Method;
    conditions.slopeFactor = tSettings.Yield.SlopeFactor;
    DetectYield(SamplePoints(slot), result, conditions);
}

}  // namespace qirel
