/*
 * Turns each recorded reading into the running test's maximum-load point and break point, and says
 * which break test fired. BreakRuleOf picks one kind's settings out of the per-kind arrays. The
 * wrappers at the end read the live recording's load and displacement channels and feed the plain
 * functions. The fall test's armed flag lives in the live readings across calls.
 */
#include "machine/break_detection.h"

#include <cmath>

#include "core/data_info.h"
#include "core/record_point.h"
#include "core/recording.h"
#include "machine/conditioning.h"
#include "machine/live_readings.h"

namespace qirel {


BreakRule BreakRuleOf(const SettingsRecord& settings, int kind) {
    // A kind outside the settings' places yields the default rule with both switches off, so
    // DetectBreak never finds a break with it.
    if (kind < 0 || kind >= kTestKindPlaces) return {};
    const auto k = static_cast<std::size_t>(kind);
    const auto& b = settings.Break;
    return {b.LoadOn[k] != 0, b.LoadDrop[k], b.DropRatio[k], b.ArmLoad[k], b.DispOn[k] != 0, b.DispJump[k]};
}

void TrackMaximum(ResultRecord& result, const DataInfoRecord& info, double load, double displacement, double time) {
    if (result.Load[kResultMax] < load) RecordPoint(result, info, kResultMax, load, displacement, time);
}

BreakCheck DetectBreak(const BreakRule& rule, const BreakReadings& r, ResultRecord& result, const DataInfoRecord& info,
                       bool& armed) {
    const double p = std::fabs(r.prevLoad);
    const double c = std::fabs(r.curLoad);
    const double m = std::fabs(result.Load[kResultMax]);
    BreakCheck found = kNoBreak;
    const auto broke = [&found](BreakCheck check) {
        if (found == kNoBreak) found = check;
    };
    if (rule.loadOn && p != 0 && m != 0) {
        if (std::fabs(c - p) >= rule.loadDrop) broke(kLoadStepBreak);
        // Once armed, the flag stays set even if the load later falls back below ArmLoad.
        if (p >= rule.armLoad || armed) {
            armed = true;
            // Example: maximum 1000, current 700 and ratio 0.3 give (1000 - 700) / 1000 = 0.3,
            // which breaks.
            if ((m - c) / m >= rule.dropRatio) broke(kLoadFallBreak);
        }
    }
    if (rule.dispOn && std::fabs(r.curDisp) > kDispJumpFloor && std::fabs(r.curDisp - r.prevDisp) >= rule.dispJump)
        broke(kDispJumpBreak);
    // Recorded whether or not a break was found, so when one is, the point already holds the
    // reading just before it.
    RecordPoint(result, info, kResultBreak, r.prevLoad, r.prevDisp, r.prevTime);
    return found;
}

void TrackMaximum(const LiveReadings& live) {
    const Recording& rec = live.recording;
    TrackMaximum(tResult(), tDataInfo(), rec.aCurValue[RecordedLoadChannel(tSettings())],
                 rec.aCurValue[RecordedDispChannel(tSettings())], rec.dCurTime);
}

BreakCheck DetectBreak(LiveReadings& live) {
    const Recording& rec = live.recording;
    const std::size_t load = RecordedLoadChannel(tSettings());
    const std::size_t disp = RecordedDispChannel(tSettings());
    const BreakReadings r{live.aPrevValue[load], rec.aCurValue[load], live.aPrevValue[disp], rec.aCurValue[disp],
                          rec.dPrevTime};
    return DetectBreak(BreakRuleOf(tSettings(), tSettings().TestKind), r, tResult(), tDataInfo(), live.bBreakArmed);
}

}  // namespace qirel
