// Where the axis ranges of the graph setups came from. The conversion
// tables' opposite entries are no exact reciprocals (1 kgf = 9.806614 N, but
// 1 N = 0.101972 kgf), so a value converted from unit to unit drifts: 409600 gf
// taken to N, to kgf and back to gf would be 409600.0175. A range value that
// nothing has set since the last change of units is therefore converted from
// the value and the units it was set in, and a round trip of units gives it
// back exactly. Kept in memory only: after a restart each stored value is
// where it came from.
#pragma once

#include <array>

#include "core/settings_record.h"

namespace qirel {

struct RangeOrigin {
    bool known = false;
    double value = 0;                  // the value as it was set ...
    SettingsRecord::UnitsGroup units;  // ... in these display units
    double made = 0;                   // what the last change of units made of it
};

// Where `stored`, a range value now in `units`, came from: `kept` while the
// value is still what the last change of units made of it, else itself.
inline RangeOrigin OriginOf(const RangeOrigin& kept, double stored, const SettingsRecord::UnitsGroup& units) {
    if (kept.known && kept.made == stored) return kept;
    return RangeOrigin{true, stored, units, 0};
}

// Per place of a graph setup's AxisRange.
using GraphRangeOrigins = std::array<RangeOrigin, 12>;
// Per test kind place.
using AxisRangeOrigins = std::array<GraphRangeOrigins, kTestKindPlaces>;

}  // namespace qirel
