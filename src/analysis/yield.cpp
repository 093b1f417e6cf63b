/*
 * Connects the settings record to the yield search. CurrentYieldSettings copies tSettings() into a
 * YieldSettings, and ConditionsOf turns that, plus an offset, into the search's YieldConditions.
 * Both DetectYield overloads run the search over the sample's points, less the tail cut. The slot
 * overload looks the sample up and overrides only the band, keeping the method, the slope factor
 * and the tail cut from the settings.
 */
#include "analysis/yield.h"

#include "analysis/point_access.h"
#include "core/settings_record.h"

namespace qirel {

YieldSettings CurrentYieldSettings() {
    const auto& y = tSettings().Yield;
    YieldSettings s;
    s.lower = y.LowerRatio;
    s.upper = y.UpperRatio;
    s.max = y.MaxRatio;
    s.method = y.Method;
    s.slopeFactor = y.SlopeFactor;
    s.offsetRatio = y.Offset;
    // Any nonzero basis means the gauge length.
    s.offsetOfGauge = y.OffsetBasis != 0;
    s.tailCut = tSettings().TailCut;
    return s;
}

double YieldOffset(const LoadedSample& sample, const YieldSettings& y) {
    // A ratio of 0.002 and a gauge length of 50 give an offset of 0.1; otherwise the ratio applies
    // to the displacement at the break index.
    const double base = y.offsetOfGauge ? sample.Info.GaugeLength : SamplePoint(sample, sample.Result.BreakIndex).Disp;
    return y.offsetRatio * base;
}

namespace {

YieldConditions ConditionsOf(const YieldSettings& y, double offset) {
    YieldConditions c;
    c.lower = y.lower;
    c.upper = y.upper;
    c.max = y.max;
    c.offset = offset;
    c.method = y.method;
    c.slopeFactor = y.slopeFactor;
    return c;
}

}  // namespace

void DetectYield(LoadedSample& sample, const YieldSettings& y, double offset) {
    DetectYield(SamplePoints(sample, y.tailCut), sample.Result, ConditionsOf(y, offset));
}

void DetectYield(int slot, ResultRecord& result, const DataInfoRecord&, double lower, double upper,
                 double maxRatio, double offset) {
    const LoadedSample* sample = LoadedSamples().Find(slot);
    // A slot with no loaded sample leaves `result` untouched.
    if (!sample) return;
    YieldSettings y = CurrentYieldSettings();
    y.lower = lower;
    y.upper = upper;
    y.max = maxRatio;
    DetectYield(SamplePoints(*sample, y.tailCut), result, ConditionsOf(y, offset));
}

}  // namespace qirel
