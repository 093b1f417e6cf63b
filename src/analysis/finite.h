// Computed results are finite numbers: a step whose result overflows or has
// no value (a division of zeros from a foreign file) leaves 0 in the record.
#pragma once

#include <cmath>

namespace qirel {

inline double FiniteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace qirel
