// The live maximum and the break of a running test. Every recorded reading
// passes two checks, in this order: TrackMaximum keeps the maximum-load point
// of the test, DetectBreak keeps the break point and says whether this
// reading shows the specimen's break. Three tests, each set per test kind in
// the break group of the settings, are evaluated on every call and none
// stops the others:
//   load step   the absolute load changed by at least LoadDrop between two
//               successive readings (a rise counts as well as a fall);
//   load fall   the load fell below the maximum by at least DropRatio of the
//               maximum, once a previous reading has reached ArmLoad (armed
//               for the rest of the test);
//   disp jump   the displacement changed by at least DispJump between two
//               successive readings, tested only beyond 3 display length
//               units.
// The load tests run only once both the previous load and the maximum are
// not 0. The break point is always the reading before the current one.
#pragma once

#include <array>
#include <cstdint>

#include "core/settings_record.h"

namespace qirel {

struct DataInfoRecord;
struct ResultRecord;

// The break settings of one test kind.
struct BreakRule {
    bool loadOn = false;
    double loadDrop = 0;
    double dropRatio = 0;
    double armLoad = 0;
    bool dispOn = false;
    double dispJump = 0;
};
// The rule of test kind `kind`; a kind outside 0..9 never breaks.
BreakRule BreakRuleOf(const SettingsRecord& settings, int kind);

// Displacements whose absolute value is at most this (display length unit)
// are not tested for a jump.
inline constexpr double kDispJumpFloor = 3.0;

// Two successive readings of the load and the displacement, and the time of
// the earlier one.
struct BreakReadings {
    double prevLoad = 0;
    double curLoad = 0;
    double prevDisp = 0;
    double curDisp = 0;
    double prevTime = 0;
};

// The maximum point (point 1 of `result`) becomes this reading when its load
// is greater than the recorded maximum (signed; of two equal maxima the
// earlier one is kept).
void TrackMaximum(ResultRecord& result, const DataInfoRecord& info, double load, double displacement, double time);

// Which test found the break: of several in one reading, the first in the
// order above (load step, load fall, displacement jump). kNoBreak (0, so that
// the answer reads as false) when none did.
enum BreakCheck : int { kNoBreak = 0, kLoadStepBreak = 1, kLoadFallBreak = 2, kDispJumpBreak = 3 };

// The three tests on the readings, with the maximum already updated for the
// current one; `armed` is the fall test's arming, kept across calls. The
// previous reading becomes the break point (point 2 of `result`) in every
// call. The test that found a break, or kNoBreak.
BreakCheck DetectBreak(const BreakRule& rule, const BreakReadings& r, ResultRecord& result, const DataInfoRecord& info,
                       bool& armed);

// ---- On the running test ----

class LiveReadings;

// TrackMaximum and DetectBreak of the running test: tResult() and tDataInfo(),
// the load reading tSettings().LoadChannel and the displacement reading
// tSettings().DispSource + 1 of the live aCurValue / aPrevValue, dCurTime /
// dPrevTime, the break rule of the current test kind, and the live
// bBreakArmed (set once the fall-from-maximum test is armed; cleared by the
// test start).
void TrackMaximum(const LiveReadings& live);
BreakCheck DetectBreak(LiveReadings& live);

}  // namespace qirel
