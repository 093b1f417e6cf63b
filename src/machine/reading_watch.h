// The watch on the indicator's readings while the crosshead is meant to move
// (a test runs, or a jog moves it): an indicator that stops answering, or a
// cable pulled behind an adapter whose port stays open, leaves the limits,
// the break detection and the targets blind, as they all act on readings.
//
// The watch waits 1 s, or as long as the last ten readings took when that is
// longer (a slow indicator, or a slow poll rate, is not taken for a silent
// one), counted from the last reading or from the start of the watch,
// whichever is later. An indicator that answers polls is silent only once a
// poll has gone unanswered for that long, counted from the first poll after
// the last reading: a program that was itself held up (a busy computer) and
// sent no poll has heard no silence. The silence is found once; the next
// reading ends it.
#pragma once

#include <cstddef>
#include <deque>

namespace qirel {

// How the indicator sends its readings.
enum class Answers {
    OnItsOwn,  // it streams them
    ToPolls,   // one reply to each poll
};

class ReadingWatch {
public:
    // The shortest wait, and the number of readings whose time may make it longer.
    static constexpr double kShortestWaitSeconds = 1.0;
    static constexpr std::size_t kMissedReplies = 10;

    // A reading came at `t` (stopwatch seconds). True when it ends a silence
    // that was found.
    bool Reading(double t);
    // A poll left at `t`.
    void Polled(double t);
    // Whether the readings are watched now (`watching`) and have been silent
    // for Wait() at `now`; a silence already found, or no watch, answers false.
    bool Due(bool watching, double now, Answers answers);
    // The silence was acted on: Silent() until the next reading.
    void Found() { silent_ = true; }
    bool Silent() const { return silent_; }
    // The wait in seconds at the readings' present rate.
    double Wait() const;

private:
    std::deque<double> times_;  // the last readings, at most kMissedReplies + 1
    bool watching_ = false;
    double since_ = 0;          // the start of the watch
    bool silent_ = false;
    double unanswered_ = -1;    // the first poll since the last reading (-1: none)
};

}  // namespace qirel
