// Every result item shown in the grid, in item order, for every test kind.
#pragma once

#include <cstddef>
#include <cstdint>

#include "analysis/lot_results.h"
#include "core/settings.h"

namespace qirel::test {

inline void ShowEveryItem() {
    for (SpecTable& spec : tSettings().Spec) {
        spec.Show.fill(0);
        for (int i = 0; i < kShownItemPlaces; ++i) {
            spec.Show[static_cast<std::size_t>(i)] = 1;
            spec.Order[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
        }
    }
}

}  // namespace qirel::test
