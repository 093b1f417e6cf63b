// The watch on the thread that watches the machine, on a scripted clock:
// the wake-ups of the watch (seconds since the one before), whether it is on
// (the last stop armed) and the thread's beats. A thread gone without a beat
// for the silence watch's wait is found, and found again at each wake-up
// until it beats; a beat, the watch off or a clock that went back starts the
// count again. The count starts when the stop is armed: a stall before it
// counts for nothing. A late wake-up (the process went without a processor)
// counts: the machine was not watched meanwhile.
#include <gtest/gtest.h>

#include <vector>

#include "machine/loop_watch.h"

namespace qirel {
namespace {

struct Wake {
    double sinceLast;
    bool on;
    unsigned beats;
};

TEST(LoopWatch, FoundOnlyAfterTheLimitWithoutABeatWhileTheStopIsArmed) {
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
        {"held up: found at 1 s, and again until it beats", timely(11),
         {false, false, false, false, false, false, false, false, true, true, true}},
        {"just short of the limit", timely(8), std::vector<bool>(8, false)},
        {"a beat starts the count again",
         join(join(timely(6), {{0.125, true, 8}}), timely(4, 8)), std::vector<bool>(11, false)},
        {"off (the stop not armed): nothing", std::vector<Wake>(12, {0.125, false, 7}), never},
        {"a stall of 1.5 s before the stop is armed counts for nothing",
         join(std::vector<Wake>(12, {0.125, false, 7}), join({{0.125, true, 7}, {0.125, true, 8}}, timely(4, 8))),
         std::vector<bool>(18, false)},
        {"armed after a stall: counted from the arming", join(std::vector<Wake>(12, {0.125, false, 7}), timely(9)),
         {false, false, false, false, false, false, false, false, false, false, false, false,
          false, false, false, false, false, false, false, false, true}},
        {"a late wake-up (the process went without a processor) counts",
         join(join(timely(2), {{0.5, true, 7}}), timely(4)), {false, false, false, false, false, true, true}},
        {"one wake-up 1.2 s late after the arming", join(timely(1), {{1.25, true, 7}}), {false, true}},
        {"a clock that went back starts the count again", join(join(timely(6), {{-0.5, true, 7}}), timely(4)),
         std::vector<bool>(11, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.wakes.size(), c.found.size());
        LoopWatch watch;
        for (std::size_t i = 0; i < c.wakes.size(); ++i)
            EXPECT_EQ(watch.Wake(c.wakes[i].sinceLast, c.wakes[i].on, c.wakes[i].beats), c.found[i]) << i;
    }
}

}  // namespace
}  // namespace qirel
