#include "machine/step_sequencer.h"

#include <algorithm>

#include "core/data_info.h"
#include "core/numfmt.h"
#include "core/recording.h"
#include "core/settings_record.h"
#include "core/units.h"
#include "machine/live_readings.h"
#include "machine/test_run.h"

namespace qirel {

namespace {

// The step being run, as an index (a value outside 0..9 counts as step 0).
std::size_t CurrentStepIndex() { return static_cast<std::size_t>(std::clamp<int>(tTestControl().CurrentStep, 0, kSteps - 1)); }

// The point index stored with a hold or the end of a pass: the latest
// recorded point, 0 while none is recorded.
std::int32_t CurrentPointIndex(const Recording& rec) { return rec.nLiveCount > 0 ? rec.nLiveCount - 1 : 0; }

// The first step from `from` on that runs in the present pass, or -1.
int FindStep(int from) {
    for (int s = from; s < kSteps; ++s)
        if (StepQualifies(tTestControl(), s, tTestControl().PassesDone)) return s;
    return -1;
}

}  // namespace

bool StepQualifies(const TestControlRecord& programme, int s, std::int32_t passesDone) {
    if (s < 0 || s >= kSteps) return false;
    const std::int16_t on = programme.StepOn[static_cast<std::size_t>(s)];
    if (passesDone == 0) return on == -1;
    return static_cast<std::int16_t>(on & programme.StepRepeat[static_cast<std::size_t>(s)]) == -1;
}

StepSequencer::StepSequencer(TestRun& run, StepSequencerHost& host) : run_(run), host_(host) {}

void StepSequencer::StartRecording() {
    Recording& rec = run_.Live().recording;
    if (rec.bRecording) return;
    rec.bRecording = true;
    host_.RedrawGrid();
    rec.dStartTime = host_.Stopwatch();
    rec.dCurTime = 0;
    rec.dPrevTime = 0;
}

void StepSequencer::ShowCounters() {
    host_.ShowStepCounters(FormatNumber(tTestControl().PassesDone, "#0"), FormatNumber(tTestControl().CurrentStep + 1, "#0"));
}

void StepSequencer::Order(double speedPerMin) {
    // No move (a step already at its target) is the stop, whatever the speed
    // calibration gives for the speed 0.
    if (speedPerMin == 0) {
        StopOrder(ProgramCommandSources(), host_, &host_);
        return;
    }
    // The step's speed is in the display length unit per minute; the speed
    // output is calibrated in mm/min.
    const double mmPerMin = ChangeLengthUnit(speedPerMin, tSettings().Units.Length, LengthUnit::mm);
    if (const auto level = GetSpeedOutput(tRangeOutput(), kSpeedControl, mmPerMin))
        MotionOrder(kSpeedControl, *level, mmPerMin, ProgramCommandSources(), host_, &host_);
}

double StepSequencer::Target() const {
    const std::size_t s = CurrentStepIndex();
    switch (tTestControl().StepEndMethod[s]) {
        case 0: return tTestControl().StepDispTarget[s];
        case 1: return tTestControl().StepLoadTarget[s];
        default: return 0;
    }
}

double StepSequencer::Reading() const {
    switch (tTestControl().StepEndMethod[CurrentStepIndex()]) {
        case 0: return run_.Live().recording.aCurValue[RecordedDispChannel(tSettings())];
        case 1: return run_.Live().recording.aCurValue[0];
        default: return 0;
    }
}

void StepSequencer::EndPass() {
    // The header keeps the first three passes; the passes after them run on
    // without a place in it.
    TestControlRecord& c = tTestControl();
    ++c.PassesDone;
    ShowCounters();
    if (c.PassesDone >= 1 && c.PassesDone <= kStepPassSnapshots) {
        const std::size_t slot = static_cast<std::size_t>(c.PassesDone - 1);
        tDataInfo().CycleEnd[slot] = CurrentPointIndex(run_.Live().recording);
        tDataInfo().Cycle[slot] = c;
    }
    if (c.PassesDone < c.Passes) {
        run_.SetStepState(kStepFind);
    } else {
        run_.StepProgrammeDone();
        run_.SetStepState(kStepOff);
        run_.StopTest({TestEndReason::StepProgrammeDone});
    }
}

void StepSequencer::GetStepGenerator() {
    TestControlRecord& c = tTestControl();
    switch (run_.StepState()) {
        case kStepFind: {
            const int s = FindStep(0);
            StartRecording();
            // A pass in which no step qualifies has nothing to run: it is
            // over at once, without a motion order.
            if (s < 0) {
                EndPass();
                break;
            }
            c.CurrentStep = static_cast<std::int16_t>(s);
            ShowCounters();
            run_.SetStepState(kStepStartMove);
            break;
        }
        case kStepStartMove: {
            const double e = Target() - Reading();
            c.Direction = e > 0 ? 1 : e < 0 ? -1 : 0;
            Order(c.Direction * c.StepSpeed[CurrentStepIndex()]);
            run_.SetStepState(kStepMove);
            break;
        }
        case kStepMove: {
            const double target = Target();
            const double value = Reading();
            const bool reached = c.Direction == 1 ? value >= target : c.Direction == -1 ? value <= target : true;
            if (!reached) break;
            const std::size_t s = CurrentStepIndex();
            c.HoldIndex[2 * s] = CurrentPointIndex(run_.Live().recording);
            c.HoldStartTime = host_.Stopwatch();
            c.Direction = 0;
            StopOrder(ProgramCommandSources(), host_, &host_);
            run_.SetStepState(kStepHold);
            c.HoldLoad[s] = run_.Live().recording.aCurValue[0];
            c.HoldDisp[s] = run_.Live().recording.aCurValue[RecordedDispChannel(tSettings())];
            break;
        }
        case kStepHold: {
            const std::size_t s = CurrentStepIndex();
            if (host_.Stopwatch() - c.HoldStartTime < c.StepHoldTime[s]) break;
            c.HoldIndex[2 * s + 1] = CurrentPointIndex(run_.Live().recording);
            const int next = FindStep(static_cast<int>(s) + 1);
            if (next >= 0) c.CurrentStep = static_cast<std::int16_t>(next);
            StartRecording();
            if (next >= 0) {
                ShowCounters();
                run_.SetStepState(kStepStartMove);
                break;
            }
            EndPass();
            break;
        }
        default:
            break;
    }
}

}  // namespace qirel
