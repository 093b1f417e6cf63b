// The watch on the program's own event loop, on a scripted clock: the
// wake-ups of the watch (seconds since the one before) and the loop's beats.
// The loop held up for the silence watch's wait in timely wake-ups is found,
// and found again at each wake-up until it beats; a beat, the watch off, or
// a wake-up that came late (the process itself went without the processor)
// starts the count again. The time the event thread waited for a processor
// (a busy computer) is not counted.
#include <gtest/gtest.h>

#include <vector>

#include "machine/loop_watch.h"

namespace qirel {
namespace {

struct Wake {
    double sinceLast;
    bool on;
    unsigned beats;
    double waited = 0.0;  // the event thread's wait for a processor
};

TEST(LoopWatch, FoundOnlyAfterTheLimitInTimelyWakeUpsWithoutABeat) {
    // Every wake-up 0.125 s after the one before (exact in binary); the
    // first only starts the count.
    const auto timely = [](int n, unsigned beats = 7) { return std::vector<Wake>(static_cast<std::size_t>(n), {0.125, true, beats}); };
    const auto join = [](std::vector<Wake> a, const std::vector<Wake>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* name;
        std::vector<Wake> wakes;
        std::vector<bool> found;  // after each wake-up
    };
    const std::vector<bool> never(12, false);
    const Case cases[] = {
        {"held up: found at 1 s of wake-ups, and again until it beats", timely(11),
         {false, false, false, false, false, false, false, false, true, true, true}},
        {"just short of the limit", timely(8), std::vector<bool>(8, false)},
        {"a beat starts the count again",
         join(join(timely(6), {{0.125, true, 8}}), timely(4, 8)), std::vector<bool>(11, false)},
        {"off: nothing", std::vector<Wake>(12, {0.125, false, 7}), never},
        {"turned on: counted from then", join({{0.125, false, 7}}, timely(9)),
         {false, false, false, false, false, false, false, false, false, true}},
        {"a late wake-up (the process stood still) starts the count again",
         join(join(timely(6), {{0.5, true, 7}}), timely(5)), std::vector<bool>(12, false)},
        {"a wake-up just in time counts", join(timely(4), {{0.25, true, 7}, {0.25, true, 7}, {0.25, true, 7}}),
         {false, false, false, false, false, false, true}},
        {"a clock that went back starts the count again", join(join(timely(6), {{-0.5, true, 7}}), timely(4)),
         std::vector<bool>(11, false)},
        {"an event thread given no processor is not held up",
         std::vector<Wake>(12, {0.125, true, 7, 0.125}), never},
        {"only the time it was not waiting counts",
         std::vector<Wake>(17, {0.125, true, 7, 0.0625}),
         {false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.wakes.size(), c.found.size());
        LoopWatch watch;
        for (std::size_t i = 0; i < c.wakes.size(); ++i)
            EXPECT_EQ(watch.Wake(c.wakes[i].sinceLast, c.wakes[i].waited, c.wakes[i].on, c.wakes[i].beats), c.found[i]) << i;
    }
}

}  // namespace
}  // namespace qirel
