/*
 * Lays out and fills a lot's result grid. BuildResultGrid takes the shown items from the current
 * kind's spec table and writes the header, spec and caption cells. FillResultRow writes one
 * sample's values and moves the statistic rows to just below that sample's row. SetResultRowLabel
 * writes the coloured label in column 0 and widens that column when needed. Each writer hides the
 * grid while it writes and shows it when it is done.
 */
#include "analysis/result_grid.h"

#include <algorithm>

#include "analysis/lot_results.h"
#include "analysis/lot_statistics.h"
#include "analysis/statistic_text.h"
#include "core/data_file.h"
#include "core/language.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/result_items.h"
#include "core/settings_record.h"
#include "core/support_func.h"

namespace qirel {

namespace {

// Writes many cells: the grid repaints once, at the end.
class HiddenGrid {
public:
    // The destructor shows the grid again on every way out of the writer's scope.
    explicit HiddenGrid(ResultGridModel& grid) : grid_(grid) { grid_.Hide(); }
    ~HiddenGrid() { grid_.Show(); }
    HiddenGrid(const HiddenGrid&) = delete;
    HiddenGrid& operator=(const HiddenGrid&) = delete;

private:
    ResultGridModel& grid_;
};

constexpr int kHeaderRows = 4;  // titles, units, the two spec rows

// Twips per byte of a sample label, and the margin around it.
constexpr int kLabelTwipsPerByte = 110;
// For example, a 12-byte label needs 110 * 12 + 200 = 1520 twips; column 0 is only ever widened to
// fit, never narrowed.
constexpr int kLabelMargin = 200;

// The font of the grid by the language: 10 points in Korean, 9 in English;
// any other value leaves it.
void SetFontByLanguage(ResultGridModel& grid) {
    if (tSettings().Language == kLanguageKorean) grid.SetFontSize(10);
    else if (tSettings().Language == kLanguageEnglish) grid.SetFontSize(9);
}

// The value cells of a statistic row for one item: the statistic the row's
// caption names, the deviation around the average the KS switch chooses now.
double StatisticValue(const LotStatistics& stats, StatisticRow row, int item) {
    const LotAverages& a = stats.averages;
    const auto i = static_cast<std::size_t>(item);
    // An item outside the statistics arrays yields 0 instead of an index past their end.
    if (item < 0 || item >= kStatisticItems) return 0;
    switch (row) {
        case StatisticRow::Average: return a.mean[i];
        case StatisticRow::KsAverage: return a.ks[i];
        case StatisticRow::Differance: return GetRecordItemValue(stats.tDataInfoRange, stats.tResultRange, item);
        case StatisticRow::StdDev:
            // The KS switch is read when the cell is written, so changing it shows only once the
            // rows are written again.
            return tSettings().ResultRows.KsAverage != 0 ? a.deviationFromKs[i] : a.deviationFromMean[i];
    }
    return 0;
}

// The captions of the statistic rows switched on, in column 0 from `first`
// down, in black.
void WriteStatisticCaptions(ResultGridModel& grid, int first, const std::vector<StatisticRow>& rows) {
    for (std::size_t k = 0; k < rows.size(); ++k)
        grid.SetCell(first + static_cast<int>(k), 0, StatisticCaption(rows[k]), kGridBlack);
}

}  // namespace

std::span<const std::int16_t> LotResults::ShownItems() const {
    // The clamp keeps the span inside aShownItems even when nShownItems holds a count outside
    // 0..kShownItemPlaces.
    const int n = std::clamp<int>(nShownItems, 0, kShownItemPlaces);
    return std::span<const std::int16_t>(aShownItems.data(), static_cast<std::size_t>(n));
}

std::vector<StatisticRow> ShownStatisticRows() {
    std::vector<StatisticRow> rows;
    const auto& r = tSettings().ResultRows;
    if (r.Average != 0) rows.push_back(StatisticRow::Average);
    if (r.KsAverage != 0) rows.push_back(StatisticRow::KsAverage);
    if (r.MaxMin != 0) rows.push_back(StatisticRow::Differance);
    if (r.StdDev != 0) rows.push_back(StatisticRow::StdDev);
    return rows;
}

std::string_view StatisticCaption(StatisticRow row) {
    switch (row) {
        case StatisticRow::Average: return "Average";
        case StatisticRow::KsAverage: return "KS Average";
        case StatisticRow::Differance: return "Differance";
        case StatisticRow::StdDev: return "Stand.Devi.";
    }
    return {};
}

void BuildResultGrid(LotResults& lot) {
    auto& aShownItems = lot.aShownItems;
    auto& nShownItems = lot.nShownItems;
    // Clamping lets an out-of-range kind setting still index the spec tables.
    const int kind = std::clamp<int>(tSettings().TestKind, 0, kTestKindPlaces - 1);
    const SpecTable& spec = tSettings().Spec[static_cast<std::size_t>(kind)];
    nShownItems = 0;
    // Columns follow the order values 0, 1, 2 and so on. For example, items 3 and 1 with orders 0
    // and 1 give columns item 3, item 1. Items sharing an order come in item number order. An item
    // is skipped when it is hidden or its order is outside 0..kShownItemPlaces-1. Each item has
    // one order, so the count never exceeds kShownItemPlaces.
    for (int order = 0; order < kShownItemPlaces; ++order) {
        for (int item = 0; item < kShownItemPlaces; ++item) {
            const auto i = static_cast<std::size_t>(item);
            if (spec.Order[i] == order && spec.Show[i] != 0) aShownItems[static_cast<std::size_t>(nShownItems++)] =
                static_cast<std::int16_t>(item);
        }
    }

    ResultGridModel& grid = lot.grid;
    HiddenGrid hidden(grid);
    const std::vector<StatisticRow> statistics = ShownStatisticRows();
    // No sample rows exist yet, only the header rows and the statistic rows; FillResultRow grows
    // the grid as samples are written.
    grid.SetRows(kHeaderRows + static_cast<int>(statistics.size()));
    grid.SetCols(nShownItems + 1);
    grid.Clear();
    grid.SetFixed(kGridFixedRows, kGridFixedCols);
    SetFontByLanguage(grid);
    for (int c = 0; c <= nShownItems; ++c) grid.SetColWidth(c, kGridColumnWidth);
    grid.SetText(0, 0, " ");
    for (int c = 1; c <= nShownItems; ++c) {
        const int item = aShownItems[static_cast<std::size_t>(c - 1)];
        const auto i = static_cast<std::size_t>(item);
        grid.SetText(0, c, GetItemTitle(item));
        grid.SetText(1, c, GetItemUnit(item));
        grid.SetText(kGridSpecRow, c, spec.SpecA[i].clean());
        grid.SetText(kGridSpecRow + 1, c, spec.SpecB[i].clean());
    }
    grid.SetText(kGridSpecRow, 0, "Spec");
    WriteStatisticCaptions(grid, kGridFirstSampleRow, statistics);
}

// Returns one value per shown item, in column order, and an empty list for a slot without a
// sample.
std::vector<ErpValue> ResultRowValues(const LotResults& lot, int slot) {
    std::vector<ErpValue> values;
    const LoadedSample* sample = LoadedSamples().Find(slot);
    if (!sample) return values;
    for (const std::int16_t item : lot.ShownItems())
        values.push_back({GetItemValue(slot, sample->Info, sample->Result, item), GetItemFormat(item)});
    return values;
}

void FillResultRow(LotResults& lot, int slot) {
    // Checking the slot first keeps the values list from being indexed when it is empty.
    if (!LoadedSamples().Has(slot)) return;
    const std::vector<ErpValue> values = ResultRowValues(lot, slot);
    ResultGridModel& grid = lot.grid;
    HiddenGrid hidden(grid);
    const std::vector<StatisticRow> statistics = ShownStatisticRows();
    const int row = slot + kGridFirstSampleRow;
    // The grid is cut to end right after the statistic rows below this row, so the slots must be
    // filled in ascending order. Filling slot 1 after slot 3 would drop the rows of slots 2 and 3.
    grid.SetRows(row + 1 + static_cast<int>(statistics.size()));
    WriteStatisticCaptions(grid, row + 1, statistics);
    // The check against Cols() stops the loop at a grid laid out with fewer columns than the lot
    // now lists.
    for (int c = 1; c <= lot.nShownItems && c < grid.Cols(); ++c) {
        const ErpValue& v = values[static_cast<std::size_t>(c - 1)];
        const int item = lot.aShownItems[static_cast<std::size_t>(c - 1)];
        // An area shows the digits it needs, as everywhere it is shown.
        grid.SetText(row, c, IsAreaItem(item) ? FormatSectionArea(v.value) : FormatNumber(v.value, v.format));
        // A statistic at the resolution of its column (StatisticText).
        for (std::size_t k = 0; k < statistics.size(); ++k)
            grid.SetText(row + 1 + static_cast<int>(k), c,
                         StatisticText(lot.statistics, item, StatisticValue(lot.statistics, statistics[k], item)));
    }
}

std::string GetSampleLabel(int slot) { return SampleLabel(LoadedSamples(), slot); }

void SetResultRowLabel(ResultGridModel& grid, int slot) {
    if (!LoadedSamples().Has(slot)) return;
    SetResultRowLabel(grid, slot, GetSampleLabel(slot));
}

void SetResultRowLabel(ResultGridModel& grid, int slot, const std::string& label) {
    if (!LoadedSamples().Has(slot)) return;
    // The load-curve colour of the slot's curve; slots from 10 on are black.
    const GridColor color =
        slot < 10 ? static_cast<GridColor>(tSettings().Colors.Curve[static_cast<std::size_t>(slot)]) : kGridBlack;
    HiddenGrid hidden(grid);
    grid.SetCell(slot + kGridFirstSampleRow, 0, label, color);
    const int need = kLabelTwipsPerByte * GetByteLength(label) + kLabelMargin;
    if (grid.ColWidth(0) < need) grid.SetColWidth(0, need);
}

void ClearResultRows(ResultGridModel& grid) {
    HiddenGrid hidden(grid);
    const std::vector<StatisticRow> statistics = ShownStatisticRows();
    // The grid shrinks back to its header and statistic rows. The remaining value cells are
    // blanked and the captions are written again, while column 0 of the header keeps its text.
    grid.SetRows(kHeaderRows + static_cast<int>(statistics.size()));
    for (int r = kGridFirstSampleRow; r < grid.Rows(); ++r)
        for (int c = 1; c < grid.Cols(); ++c) grid.SetCell(r, c, "", kGridBlack);
    WriteStatisticCaptions(grid, kGridFirstSampleRow, statistics);
}

// Rewrites only the font, the titles and the units; values, spec rows and widths stay as they are.
void SetResultGridNames(LotResults& lot) {
    ResultGridModel& grid = lot.grid;
    HiddenGrid hidden(grid);
    SetFontByLanguage(grid);
    for (int c = 1; c <= lot.nShownItems; ++c) {
        const int item = lot.aShownItems[static_cast<std::size_t>(c - 1)];
        grid.SetText(0, c, GetItemTitle(item));
        // Unit names are spelt by the language too (mm² or mm^2).
        grid.SetText(1, c, GetItemUnit(item));
    }
}

// The layout is built again and every row and label is rewritten in ascending slot order, which
// the shrinking in FillResultRow requires.
void RefillResultGrid(LotResults& lot) {
    HiddenGrid hidden(lot.grid);
    BuildResultGrid(lot);
    for (int slot = 0; slot < nSampleCount(); ++slot) {
        FillResultRow(lot, slot);
        SetResultRowLabel(lot.grid, slot);
    }
}

// These helpers take the column before the row, the reverse of the grid's own (row, col) order.
std::string GetResultCellText(const ResultGridModel& grid, std::int32_t col, std::int32_t row) {
    return grid.Text(row, col);
}

GridColor GetResultCellColor(const ResultGridModel& grid, std::int32_t col, std::int32_t row) {
    return grid.Color(row, col);
}

void SetResultCellText(ResultGridModel& grid, std::int32_t col, std::int32_t row, std::string_view text) {
    grid.SetText(row, col, text);
}

void SetResultCell(ResultGridModel& grid, std::int32_t col, std::int32_t row, std::string_view text, GridColor color) {
    grid.SetCell(row, col, text, color);
}

}  // namespace qirel
