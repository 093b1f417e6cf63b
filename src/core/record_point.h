// One characteristic point (yield, maximum, break, last) of a sample stored
// in its result record, with the strength and elongation of that point. The
// running test keeps its maximum and break points this way, and the manual
// yield selection its yield point.
#pragma once

#include <cstdint>

#include "core/result_record.h"

namespace qirel {

struct DataInfoRecord;

// Writes point `point` (a ResultPoint, 0..4) of `result`: the load, the
// displacement and the time as given, the strength of the load by the current
// test kind and the specimen of `info` in info's stress unit, and the
// elongation 100 × displacement / gauge length (0 without a gauge length).
// Load and displacement are in the units of `info`, the time in seconds. A
// point outside 0..4 changes nothing.
void RecordPoint(ResultRecord& result, const DataInfoRecord& info, int point, double load, double displacement,
                 double time);

// The strength and elongation of point `point` of `result` again from its
// load and displacement and the specimen of `info`, as RecordPoint computes
// them: a record whose sizes changed after its points were kept (the lot
// row taken at the end of a test) then says what those sizes give. A point
// outside 0..4 changes nothing.
void RestatePoint(ResultRecord& result, const DataInfoRecord& info, int point);

}  // namespace qirel
