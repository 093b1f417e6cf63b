// Yield detection of a loaded sample: the elastic line and the yield point,
// with the conditions the settings give.
#pragma once

#include "analysis/yield_search.h"
#include "core/loaded_samples.h"
#include "core/result_record.h"

namespace qirel {

struct DataInfoRecord;

// What the yield detection of a loaded sample takes from the settings.
struct YieldSettings {
    double lower = 0.1;  // band of the elastic search, fractions of the maximum load
    double upper = 0.4;
    double max = 0.9;
    int method = kYieldByOffset;
    double slopeFactor = 0.5;
    double offsetRatio = 0;        // the offset is this fraction of ...
    bool offsetOfGauge = false;    // ... the gauge length, or else of the break displacement
    int tailCut = 1;               // points left out at the end of every curve
};
// Those of tSettings().Yield and tSettings().TailCut.
YieldSettings CurrentYieldSettings();

// The offset of the sample's offset line: the ratio times its gauge length
// (display units), or times the displacement of its break point.
double YieldOffset(const LoadedSample& sample, const YieldSettings& y);

// Finds the elastic line and the yield index of a loaded sample and stores
// them in its results (see yield_search.h), with the band and method of `y`
// and the offset given.
void DetectYield(LoadedSample& sample, const YieldSettings& y, double offset);

// The same for loaded-sample `slot`, storing into `result` (the slot's own
// ResultRecord); `info` is the slot's DataInfoRecord. lower, upper and
// maxRatio are the band fractions of the maximum load, offset the yield offset
// in display length units; the method and points left out come from the
// settings. Reports nothing.
void DetectYield(int slot, ResultRecord& result, const DataInfoRecord& info, double lower, double upper,
                 double maxRatio, double offset);

}  // namespace qirel
