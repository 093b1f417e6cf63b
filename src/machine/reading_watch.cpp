/*
 * Keeps the recent reading times, the first poll left unanswered and the start of the watch, and
 * Due judges a silence from them. Found marks the silence, and the next Reading ends it.
 */
#include "machine/reading_watch.h"

#include <algorithm>

namespace qirel {

bool ReadingWatch::Reading(double t) {
    // A gap that would have counted as a silence says nothing of the rate.
    if (!times_.empty() && t - times_.back() > Wait()) times_.clear();
    times_.push_back(t);
    while (times_.size() > kMissedReplies + 1) times_.pop_front();
    unanswered_ = -1;
    const bool ended = silent_;
    silent_ = false;
    return ended;
}

void ReadingWatch::Polled(double t) {
    // Only the first poll after a reading is kept; later polls do not move the start of the
    // unanswered time.
    if (unanswered_ < 0) unanswered_ = t;
}

bool ReadingWatch::Due(bool watching, double now, Answers answers) {
    if (!watching) {
        watching_ = false;
        return false;
    }
    if (!watching_) {
        watching_ = true;
        since_ = now;
    }
    if (silent_) return false;
    if (answers == Answers::ToPolls) {
        if (unanswered_ < 0) return false;
        // The max with since_ keeps a poll sent before the watch began from counting time before
        // the start.
        return now - std::max(since_, unanswered_) >= Wait();
    }
    const double from = times_.empty() ? since_ : std::max(since_, times_.back());
    return now - from >= Wait();
}

double ReadingWatch::Wait() const {
    // With ten or fewer times the wait is 1 s. With eleven readings spread over 2.5 s, the wait is
    // 2.5 s.
    if (times_.size() <= kMissedReplies) return kShortestWaitSeconds;
    return std::max(kShortestWaitSeconds, times_.back() - times_.front());
}

}  // namespace qirel
