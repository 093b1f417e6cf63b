#include "analysis/yield.h"

namespace qirel {

void DetectYield(int, ResultRecord&, const DataInfoRecord&, double, double, double, double) {
    // Filled in by the yield detection.
}

}  // namespace qirel
