// The step test's sequencer: a programme of up to ten steps, each a move of
// the crosshead at its own speed to a target load or displacement followed by
// a hold, run over a number of passes. The first pass runs every step that is
// on; later passes only the steps that are also marked to repeat. The
// sequencer takes one decision per reading while the test run has it armed
// (Start arms it for the step test; Stop disarms it), so that each change of
// its state acts on the next reading; it switches the recording on, keeps
// the hold points and loads of each step, copies the programme into the
// sample's header at the end of each of the first three passes, and stops the
// test by itself after the last pass.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/calibration_records.h"
#include "machine/indicator_commands.h"

namespace qirel {

class TestRun;

// `StepState`: what the next reading does.
enum StepState : std::int16_t {
    kStepOff = 0,        // nothing
    kStepFind = 1,       // find the first step of the pass
    kStepStartMove = 2,  // start the current step's move
    kStepMove = 3,       // move until the target
    kStepHold = 4,       // hold
};

// The header keeps the programme as run at the end of the first three passes.
inline constexpr int kStepPassSnapshots = 3;

// What the sequencer does outside itself: the motion orders go to its
// command queue and slider.
class StepSequencerHost : public CommandSink, public MotionSlider {
public:
    // Seconds on the stopwatch.
    virtual double Stopwatch() = 0;
    // Clears the screen graph down to its grid (when the recording starts).
    virtual void RedrawGrid() = 0;
    // The step counters: passes done and the step number (1-based), as texts.
    virtual void ShowStepCounters(std::string_view passesDone, std::string_view step) = 0;
};

// Whether step `s` (0..9) of `programme` runs in the pass after `passesDone`
// passes: in the first pass when it is on (-1), in later passes when its on
// and repeat flags combined bit by bit give -1.
bool StepQualifies(const TestControlRecord& programme, int s, std::int32_t passesDone);

class StepSequencer {
public:
    // The sequencer of `run`; its state is the run's (`nStepState`).
    StepSequencer(TestRun& run, StepSequencerHost& host);

    // `GetStepGenerator`: one decision on the present reading, on
    // tTestControl(), tDataInfo() and the live values. A step's speed is in the
    // display length unit per minute and goes to the speed output in mm/min;
    // when the calibration gives no count for it the crosshead is not moved
    // (Start refuses such a programme). A move of speed 0 is the stop. A
    // pass in which no step qualifies ends at once without a motion order.
    void GetStepGenerator();

private:
    void StartRecording();
    void ShowCounters();
    // The pass is over: counted and kept in the header; the next pass, or
    // the end of the programme with the test stopped.
    void EndPass();
    void Order(double speedPerMin);
    // The target of the current step and the reading it is compared with
    // (both 0 for an end method other than displacement or load).
    double Target() const;
    double Reading() const;

    TestRun& run_;
    StepSequencerHost& host_;
};

}  // namespace qirel
