// The values that a mapping which keeps their order sends into one range
// (a pixel column, the rows of a picture, a column of page units): one
// interval of values, found by testing the exact mapping at its ends. A
// curve writer works such an interval out once and then takes a point into
// it by comparing its value with the ends, without mapping it.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qirel {

// Finite doubles in their order as whole numbers: consecutive doubles get
// consecutive keys (-0 just below +0).
constexpr std::int64_t OrderedValueKey(double v) {
    const auto bits = std::bit_cast<std::int64_t>(v);
    return bits >= 0 ? bits : -(bits & std::numeric_limits<std::int64_t>::max()) - 1;
}
constexpr double ValueOfOrderedKey(std::int64_t key) {
    return std::bit_cast<double>(key >= 0 ? key : (-(key + 1)) | std::numeric_limits<std::int64_t>::min());
}

// The end of an interval of finite values on which `in` holds, seen from
// `member` (in it): the lowest value when `down`, else the highest. `guess`,
// near that end, only shortens the search: from it the search steps out
// doubling its stride, then halves the step it overshot.
template <class In>
double IntervalEnd(const In& in, double member, double guess, bool down) {
    constexpr std::int64_t lowestKey = OrderedValueKey(-std::numeric_limits<double>::max());
    constexpr std::int64_t highestKey = OrderedValueKey(std::numeric_limits<double>::max());
    const std::int64_t m = OrderedValueKey(member);
    // Keys counted from the member outwards: d(k) = m ∓ k.
    const std::uint64_t room = down ? static_cast<std::uint64_t>(m) - static_cast<std::uint64_t>(lowestKey)
                                    : static_cast<std::uint64_t>(highestKey) - static_cast<std::uint64_t>(m);
    const auto at = [&](std::uint64_t k) {
        return ValueOfOrderedKey(down ? static_cast<std::int64_t>(static_cast<std::uint64_t>(m) - k)
                                      : static_cast<std::int64_t>(static_cast<std::uint64_t>(m) + k));
    };
    std::uint64_t g = 0;
    if (std::isfinite(guess)) {
        const std::int64_t kg = OrderedValueKey(guess);
        if (down && kg < m) g = static_cast<std::uint64_t>(m) - static_cast<std::uint64_t>(kg);
        if (!down && kg > m) g = static_cast<std::uint64_t>(kg) - static_cast<std::uint64_t>(m);
        g = std::min(g, room);
    }
    // Find a step `yes` inside and a step `no` beyond (no > yes).
    std::uint64_t yes = 0, no = 0;
    if (in(at(g))) {
        yes = g;
        for (std::uint64_t stride = 1;; stride *= 2) {
            if (room - yes <= stride) {
                if (in(at(room))) return at(room);
                no = room;
                break;
            }
            if (!in(at(yes + stride))) {
                no = yes + stride;
                break;
            }
            yes += stride;
        }
    } else {
        no = g;
        for (std::uint64_t stride = 1;; stride *= 2) {
            if (no - yes <= stride || no <= stride) break;  // the member side is near
            if (in(at(no - stride))) {
                yes = no - stride;
                break;
            }
            no -= stride;
        }
    }
    while (no - yes > 1) {
        const std::uint64_t mid = yes + (no - yes) / 2;
        (in(at(mid)) ? yes : no) = mid;
    }
    return at(yes);
}

// A value of that interval, between `member` and near `guess`: `guess`
// itself when it is in the interval, else the first value in it found
// stepping from `guess` towards `member` by strides that double (`member`
// when none is). Every value between the one returned and `member` is in the
// interval: an inner end, found with a few tests when `guess` lies within a
// few steps of the true end, for a writer that sends the values beyond it
// the exact way.
template <class In>
double InnerIntervalEnd(const In& in, double member, double guess) {
    if (!std::isfinite(guess)) return member;
    const std::int64_t m = OrderedValueKey(member), g = OrderedValueKey(guess);
    if (g == m) return member;
    if (in(guess)) return guess;
    const bool up = g < m;  // the steps go up from a guess below the member
    const std::uint64_t distance = up ? static_cast<std::uint64_t>(m) - static_cast<std::uint64_t>(g)
                                      : static_cast<std::uint64_t>(g) - static_cast<std::uint64_t>(m);
    for (std::uint64_t stride = 1; stride < distance; stride *= 2) {
        const double v = ValueOfOrderedKey(up ? static_cast<std::int64_t>(static_cast<std::uint64_t>(g) + stride)
                                              : static_cast<std::int64_t>(static_cast<std::uint64_t>(g) - stride));
        if (in(v)) return v;
        // The next stride would reach the member or pass it (and, beyond
        // 2^63 keys apart, wrap to 0 and never end).
        if (stride >= distance - stride) break;
    }
    return member;
}

}  // namespace qirel
