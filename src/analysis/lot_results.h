// The lot results: the statistics over the loaded samples, the program's
// result grid `grdResult` and the items of its columns. The program makes
// one (with the main window's parts) and hands it to what computes, shows,
// prints or exports the results; tests make their own.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "analysis/lot_statistics.h"
#include "analysis/result_grid_model.h"

namespace qirel {

inline constexpr int kShownItemPlaces = 35;  // result items 0..34

class LotResults {
public:
    LotResults() = default;
    // The grid's view listens to this object: it is not copied or moved.
    LotResults(const LotResults&) = delete;
    LotResults& operator=(const LotResults&) = delete;

    LotStatistics statistics;
    ResultGridModel grid;
    // The items of the grid's columns in their order (column c shows
    // aShownItems[c - 1]) and their number; set only by BuildResultGrid.
    std::array<std::int16_t, kShownItemPlaces> aShownItems{};
    std::int16_t nShownItems = 0;

    // The shown items as one list.
    std::span<const std::int16_t> ShownItems() const;
};

}  // namespace qirel
