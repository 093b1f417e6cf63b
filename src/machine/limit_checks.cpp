/*
 * Turns each live reading into per-check counts that trip and clear with hysteresis, and tells a
 * LimitHost what to do when a check trips. CheckLimits updates aLimitCount and aLimitTripped on
 * every call. HoldingCheck and ShowLimitAlarm only read aLimitTripped, so they reflect the state
 * left by the last CheckLimits call. The records are read through the pointers in LimitSources,
 * which must stay valid while the object is used.
 */
#include "machine/limit_checks.h"



namespace qirel {

namespace {

// Indexed by check number, so check i trips with kTripCodes[i]: load max 1, load min -1,
// displacement max 2, displacement min -2.
constexpr std::int16_t kTripCodes[kLimitCheckCount] = {kLoadMaxTrip, kLoadMinTrip, kDispMaxTrip, kDispMinTrip};

// Row 0 is Korean and row 1 English, with columns in check order; LimitMessage picks the row by
// language.
constexpr std::string_view kMessages[2][kLimitCheckCount] = {
    {"입력하중값이 최대하중 LIMIT값보다 큽니다.", "입력하중값이 최소하중 LIMIT값보다 작습니다.",
     "입력변위값이 최대변위 LIMIT값보다 큽니다.", "입력변위값이 최소변위 LIMIT값보다 작습니다."},
    {"LOAD MAX. LIMIT", "LOAD MIN. LIMIT", "DISP MAX. LIMIT", "DISP MIN. LIMIT"},
};

}  // namespace

std::string_view LimitMessage(int check, int language) {
    if (language < 0 || language > 1 || check < 0 || check >= kLimitCheckCount) return {};
    return kMessages[language][check];
}

LimitSources ProgramLimitSources(const std::array<double, 3>& values) {
    return {&tSettings(), &tRangeOutput(), &values};
}

LimitChecks::LimitChecks(LimitSources sources, LimitHost& host) : src_(sources), host_(host) {}

std::int16_t LimitChecks::CheckLimits(std::int16_t nTestState) {
    const SettingsRecord& s = *src_.settings;
    const int kind = s.TestKind;
    // A test kind outside the settings' limit table checks nothing and leaves every count
    // unchanged.
    if (kind < 0 || kind >= kTestKindPlaces) return kNoLimitTrip;
    const int range = src_.ranges->LoadRange;
    const bool rangeKnown = range >= 0 && range <= 3;
    const LimitSetup& limit = s.Limit[static_cast<std::size_t>(kind)];
    const double load = (*src_.values)[0];
    const double disp = (*src_.values)[1];

    std::int16_t answer = kNoLimitTrip;
    for (int i = 0; i < kLimitCheckCount; ++i) {
        const bool loadCheck = i == kLoadMaxCheck || i == kLoadMinCheck;
        // Without a known load range the load checks leave their counts.
        if (loadCheck && !rangeKnown) continue;
        // The displacement checks do not use the load range; 0 only keeps the index in bounds.
        const std::size_t r = static_cast<std::size_t>(rangeKnown ? range : 0);
        bool beyond = false;
        switch (i) {
            // A reading equal to the limit already counts as beyond it.
            case kLoadMaxCheck: beyond = load >= limit.LoadMax[r]; break;
            case kLoadMinCheck: beyond = load <= limit.LoadMin[r]; break;
            case kDispMaxCheck: beyond = disp >= limit.DispMax; break;
            default: beyond = disp <= limit.DispMin; break;
        }
        std::int32_t& count = aLimitCount[static_cast<std::size_t>(i)];
        std::int16_t& tripped = aLimitTripped[static_cast<std::size_t>(i)];
        if (limit.Enable[static_cast<std::size_t>(i)] != 0 && beyond) {
            // A displacement beyond its limit while no test runs changes nothing.
            if (!loadCheck && nTestState == 0) continue;
            // Example: counts 1 to 3 change nothing visible. The fourth reading beyond the limit
            // brings the count to 4, trips the check and runs the stop and the message once. Later
            // readings climb to 8 at most and do not repeat them.
            ++count;
            if (count > 3) {
                tripped = -1;
                if (count > kLimitCountMax) count = kLimitCountMax;
                // Later checks in the loop overwrite this value, so with load max and displacement
                // max both tripped the answer is 2.
                answer = kTripCodes[i];
                if (count == kLimitTripCount) {
                    host_.Moving_Cancel();
                    host_.MotorControl(0, 0);
                    const std::string_view message = LimitMessage(i, s.Language);
                    if (!message.empty()) host_.SetStatusMessage(message);
                }
            }
        } else {
            // From 8, eight readings inside the limit bring the count back to 0 and clear the
            // trip. A count already at 0 steps to -1 and is set back to 0.
            --count;
            if (count <= 0) {
                count = 0;
                tripped = 0;
            }
            // Any step down to 2 empties the status text, including a step from 3 when no trip
            // happened.
            if (count == kLimitMessageClearCount) host_.SetStatusMessage({});
        }
    }
    return answer;
}

int LimitChecks::HoldingCheck(int course, bool withDisplacement) const {
    for (int i = 0; i < kLimitCheckCount; ++i) {
        if (aLimitTripped[static_cast<std::size_t>(i)] != -1) continue;
        if ((i == kDispMaxCheck || i == kDispMinCheck) && !withDisplacement) continue;
        const bool maximum = i == kLoadMaxCheck || i == kDispMaxCheck;
        // Course 0 is held by any tripped check considered here, course 1 only by a maximum, and
        // -1 only by a minimum.
        if (course == 0 || (maximum ? course > 0 : course < 0)) return i;
    }
    return -1;
}

void LimitChecks::ShowLimitAlarm() {
    host_.ShowLimitColors(0, aLimitTripped[kLoadMaxCheck] == -1 || aLimitTripped[kLoadMinCheck] == -1);
    host_.ShowLimitColors(1, aLimitTripped[kDispMaxCheck] == -1 || aLimitTripped[kDispMinCheck] == -1);
}

}  // namespace qirel
