// Values that are not finite numbers taken as 0, and the percentage that
// every elongation goes through.
#pragma once

#include <cmath>
#include <type_traits>

namespace qirel {

// A value, or 0 where it is not a finite number (for a vector of values, lane
// by lane, each lane as the single form gives it).
template <class T>
T FiniteLanes(T v) {
    if constexpr (std::is_floating_point_v<T>) {
        return std::isfinite(v) ? v : T{0};
    } else {
        // v - v is 0 exactly where v is finite.
        typedef long long Bits __attribute__((vector_size(sizeof(T))));
        const Bits keep = (v - v) == 0;
        return (T)((Bits)v & keep);
    }
}

// 100 * a / b; 0 when b is 0 (nothing is divided then) and when the quotient
// is not a finite number (for a vector a, of each lane).
template <class T>
T ComputePercent(T a, double b) {
    return b == 0 ? T{} : FiniteLanes(a / b * 100);
}
inline double ComputePercent(double a, double b) { return b == 0 ? 0 : FiniteLanes(a / b * 100); }

}  // namespace qirel
