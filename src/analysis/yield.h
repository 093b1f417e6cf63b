// Yield detection of a loaded sample: the elastic line and the yield point.
#pragma once

#include "core/result_record.h"

namespace qirel {

struct DataInfoRecord;

// Finds the elastic line and the yield index of loaded-sample `slot` and
// stores them in `result` (the slot's own ResultRecord); `info` is the slot's
// DataInfoRecord. lower, upper and maxRatio are the band fractions of the
// maximum load, offset the yield offset in display length units. Reads the
// points through GetSamplePoint and GetUsablePointCount; reports nothing.
void DetectYield(int slot, ResultRecord& result, const DataInfoRecord& info, double lower, double upper,
                 double maxRatio, double offset);

}  // namespace qirel
