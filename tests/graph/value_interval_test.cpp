// The inner end of a value interval found from a guess, at any distance
// between the guess and the member: always a value of the interval, after a
// bounded number of tests.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "graph/value_interval.h"

using namespace qirel;

namespace {

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kLow = std::numeric_limits<double>::min();
constexpr double kAny = std::numeric_limits<double>::quiet_NaN();

TEST(InnerIntervalEnd, EndsWithAValueOfTheIntervalAtAnyDistance) {
    const struct {
        double member, guess, low, high;  // the interval [low, high]
        double want;  // NaN: any value of the interval
    } cases[] = {
        // The guess across the whole range of doubles from the member (keys
        // more than 2^63 apart), the interval near the member only: none of
        // the doubling strides reaches it, and the member is the answer.
        {-kMax, kMax, -kMax, -1e300, -kMax},
        {kMax, -kMax, 1e300, kMax, kMax},
        // The same distance with a wide interval: the longest stride that
        // stays short of the member lands in it.
        {-kMax, kMax, -kMax, 0, -kLow},
        {kMax, -kMax, 0, kMax, kLow},
        // Near distances as before: the guess itself, or a step from it.
        {0, 10, -1, 20, 10},
        {0, 10, -1, 5, kAny},
        {1, 1, 0, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.member) + " from " + std::to_string(c.guess));
        int tests = 0;
        const auto in = [&](double v) {
            ++tests;
            return v >= c.low && v <= c.high;
        };
        const double end = InnerIntervalEnd(in, c.member, c.guess);
        EXPECT_TRUE(end >= c.low && end <= c.high) << end;
        if (!std::isnan(c.want)) {
            EXPECT_EQ(end, c.want);
        }
        EXPECT_LE(tests, 66);
    }
}

}  // namespace
