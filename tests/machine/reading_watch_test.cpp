// The watch on the indicator's readings, on a scripted clock: when a silence
// is due (1 s, or as long as the last ten readings took), from when it is
// counted (for an indicator that answers polls, from the first unanswered
// poll), and that it is found once and ended by the next reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/reading_watch.h"

namespace qirel {
namespace {

struct WatchCase {
    const char* name;
    std::vector<double> readings;  // the times of the readings before the look
    bool watching;
    double watchFrom;              // the first look with `watching` (the start of the watch)
    double look;                   // the look in question
    bool due;
};

TEST(ReadingWatch, WhenASilenceIsDue) {
    // 32 readings a second, or one every quarter of a second (times that are
    // exact in binary).
    std::vector<double> fast, slow;
    for (int i = 0; i <= 20; ++i) fast.push_back(i / 32.0);  // the last at 0.625
    for (int i = 0; i <= 12; ++i) slow.push_back(i * 0.25);  // the last at 3
    const WatchCase cases[] = {
        {"fast readings: just under 1 s after the last", fast, true, 0.625, 1.624, false},
        {"fast readings: at 1 s", fast, true, 0.625, 1.625, true},
        {"not watched", fast, false, 0.625, 30, false},
        // The last ten readings took 2.5 s: the wait is 2.5 s.
        {"slow readings: 1 s is not enough", slow, true, 3, 4, false},
        {"slow readings: just under as long as ten took", slow, true, 3, 5.49, false},
        {"slow readings: as long as ten took", slow, true, 3, 5.5, true},
        // Counted from the start of the watch when the last reading is older.
        {"watch started late", fast, true, 10, 10.9, false},
        {"watch started late, 1 s on", fast, true, 10, 11, true},
        {"no reading ever", {}, true, 2, 3, true},
    };
    for (const WatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReadingWatch w;
        for (double t : c.readings) w.Reading(t);
        EXPECT_FALSE(w.Due(c.watching, c.watchFrom, Answers::OnItsOwn));
        EXPECT_EQ(w.Due(c.watching, c.look, Answers::OnItsOwn), c.due);
    }
}

TEST(ReadingWatch, FoundOnceEndedByTheNextReadingAndAGapSaysNothingOfTheRate) {
    ReadingWatch w;
    for (int i = 0; i <= 10; ++i) w.Reading(i / 32.0);
    EXPECT_FALSE(w.Due(true, 0.3125, Answers::OnItsOwn));  // the watch starts with the last reading
    EXPECT_FALSE(w.Due(true, 1.3, Answers::OnItsOwn));
    EXPECT_TRUE(w.Due(true, 1.3125, Answers::OnItsOwn));
    w.Found();
    EXPECT_TRUE(w.Silent());
    EXPECT_FALSE(w.Due(true, 5, Answers::OnItsOwn));  // found: not again
    // The readings come back after a 15 s gap: the silence ends, and the
    // wait is 1 s again, not the gap.
    EXPECT_TRUE(w.Reading(15.25));
    EXPECT_FALSE(w.Silent());
    EXPECT_FALSE(w.Reading(15.5));
    EXPECT_EQ(w.Wait(), ReadingWatch::kShortestWaitSeconds);
    EXPECT_FALSE(w.Due(true, 16.49, Answers::OnItsOwn));
    EXPECT_TRUE(w.Due(true, 16.5, Answers::OnItsOwn));
    // A watch that ends and starts again counts from its new start.
    EXPECT_FALSE(w.Due(false, 20, Answers::OnItsOwn));
    EXPECT_FALSE(w.Due(true, 20, Answers::OnItsOwn));
    EXPECT_FALSE(w.Due(true, 20.99, Answers::OnItsOwn));
    EXPECT_TRUE(w.Due(true, 21, Answers::OnItsOwn));
}

// An indicator that answers polls: only a poll left unanswered for the wait
// makes a silence. A program held up so long that it sent no poll (a busy
// computer) finds none, however long since the last reading.
TEST(ReadingWatch, APolledIndicatorIsSilentOnlyWhenAPollGoesUnanswered) {
    struct PollCase {
        const char* name;
        std::vector<double> polls;  // after the last reading, at 0.5
        double look;
        bool due;
    };
    const PollCase cases[] = {
        {"no poll since the last reading", {}, 30, false},
        {"a poll, answered by nothing for just under 1 s", {2}, 2.99, false},
        {"a poll, answered by nothing for 1 s", {2}, 3, true},
        {"polled again: counted from the first", {2, 2.5, 2.75}, 3, true},
        {"a poll before the watch started counts from its start", {0.75}, 1.99, false},
    };
    for (const PollCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReadingWatch w;
        w.Reading(0.5);
        EXPECT_FALSE(w.Due(true, 1, Answers::ToPolls));  // the watch starts
        for (double t : c.polls) w.Polled(t);
        EXPECT_EQ(w.Due(true, c.look, Answers::ToPolls), c.due);
    }
    // The reply to the poll ends the count; the next poll starts it again.
    ReadingWatch w;
    EXPECT_FALSE(w.Due(true, 0, Answers::ToPolls));
    w.Polled(1);
    w.Reading(1.25);
    EXPECT_FALSE(w.Due(true, 5, Answers::ToPolls));
    w.Polled(6);
    EXPECT_FALSE(w.Due(true, 6.99, Answers::ToPolls));
    EXPECT_TRUE(w.Due(true, 7, Answers::ToPolls));
}

}  // namespace
}  // namespace qirel
