/*
 * Takes each assembled reply frame and records it in tFrameHandover by its first character. It
 * then parses the frame by the indicator's comm type into the live conditioner and, when a test
 * run is registered, hands the reading on to it. The labels and the test run are reached through
 * global pointers that SetLiveLabels and SetTestRun set; a null pointer means none.
 */
#include "machine/reading_dispatch.h"

#include "machine/comm_link.h"
#include "machine/conditioning.h"
#include "machine/reply_parsers.h"
#include "machine/test_run.h"

namespace qirel {

FrameHandover tFrameHandover;

namespace {
LiveLabels* gLiveLabels = nullptr;
TestRun* gTestRun = nullptr;
}

void SetLiveLabels(LiveLabels* labels) { gLiveLabels = labels; }

void SetTestRun(TestRun* run) { gTestRun = run; }

void ShowReadingsStopped() {
    if (gLiveLabels) gLiveLabels->ShowNotLive();
}

void Change232Buff_Main(std::string& rs232Buff, std::int32_t& rs232Cnt) {
    // The stopwatch is read before parsing, and only when both a test run and a stopwatch service
    // exist; otherwise t is 0.
    const double t = gTestRun && gLinkServices.Stopwatch ? gLinkServices.Stopwatch() : 0.0;
    FrameHandover& h = tFrameHandover;
    // Count includes every frame, even an empty one or one with an unknown first character.
    ++h.Count;
    if (!rs232Buff.empty()) {
        switch (rs232Buff.front()) {
            case 'L':
                h.LastL = rs232Buff;
                ++h.CountL;
                break;
            case 'S':
                h.LastS = rs232Buff;
                ++h.CountS;
                break;
            case 'D':
                h.LastD = rs232Buff;
                ++h.CountD;
                break;
            default:
                break;
        }
    }
    // When there is no CommType service, frames are parsed as polled frames.
    const std::int16_t commType = gLinkServices.CommType ? gLinkServices.CommType() : std::int16_t{kIndicatorPolled};
    // When the conditioner does not take the reading, handling stops here: the test run is not
    // called and bReplyReceived is not set.
    if (!Conditioner::Live().Take(Change232Buff_T5(rs232Buff, commType), gLiveLabels)) return;
    if (gTestRun) {
        try {
            gTestRun->OnReading(t);
        } catch (...) {
            // A failure in the test run's pass ends the handling of this frame.
            return;
        }
    }
    // This is set only after the reading was taken and any test run pass finished without
    // throwing.
    bReplyReceived = true;
}

}  // namespace qirel
