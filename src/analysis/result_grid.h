// The result grid: the shown result items of the current test kind as
// columns, one row per loaded sample and the statistic rows below them, as
// texts with their colours. The main window shows it through a view of its
// own; the report's result table, the result-grid export and the ERP line
// read it here. The grid, its shown items and the statistics it shows belong
// to a LotResults (analysis/lot_results.h).
//
// Layout (rows and columns from 0):
//   row 0 the item titles, row 1 their units (the two fixed rows);
//   rows 2 and 3 the two spec texts of each item ("Spec" in column 0);
//   row slot + 4 the sample of that slot, its label in column 0;
//   below the last sample the statistic rows that are switched on, in the
//   order "Average", "KS Average", "Differance", "Stand.Devi.", each with
//   the statistic its caption names (the arithmetic mean, the KS average,
//   the largest less the smallest value, the deviation around the average
//   the KS switch chooses), whatever the switches were when the statistics
//   were computed;
//   column 0 the row captions (the fixed column), column c the item
//   aShownItems[c - 1] of the lot results.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/result_grid_model.h"
#include "core/data_file.h"

namespace qirel {

inline constexpr int kGridFixedRows = 2;
inline constexpr int kGridFixedCols = 1;
inline constexpr int kGridSpecRow = 2;      // rows 2 and 3: the spec texts
inline constexpr int kGridFirstSampleRow = 4;

// ---- The program's result grid `grdResult` ----

class LotResults;

// The statistic rows and the switches of tSettings().ResultRows that show them.
enum class StatisticRow { Average, KsAverage, Differance, StdDev };
// Those switched on, in their order from the top.
std::vector<StatisticRow> ShownStatisticRows();
// The caption of a statistic row, the same in both languages.
std::string_view StatisticCaption(StatisticRow row);

// Lays the grid of `lot` out afresh for the current test kind: the shown items (by
// ascending order value, ties in item order, order values 35 and above never
// shown) with their titles, units and spec texts, "Spec", and the captions of
// the statistic rows switched on; no sample row. Every column 1500 twips, the
// font by the language (10 Korean, 9 English).
void BuildResultGrid(LotResults& lot);

// The values of the sample row of `slot`, column by column, each with its
// item's number format: what FillResultRow shows (the ERP line of a tested
// sample carries them). Empty for a slot that is not loaded.
std::vector<ErpValue> ResultRowValues(const LotResults& lot, int slot);

// Writes the sample row of `slot` (row slot + 4) and the statistic rows below
// it, with the statistics of `lot`; the rows below them are dropped, so callers fill the slots in
// ascending order. A slot that is not loaded writes nothing.
void FillResultRow(LotResults& lot, int slot);

// Writes the label of `slot` into column 0 of its row, in the slot's
// load-curve colour (slots 0..9) or black (slot 10 and up), and widens column
// 0 to 110 twips per byte of the label plus 200 when it needs more.
void SetResultRowLabel(ResultGridModel& grid, int slot);
// The same with the slot's label given (SampleLabel of the slot).
void SetResultRowLabel(ResultGridModel& grid, int slot, const std::string& label);

// The label of a loaded sample: its file name without the folder and without
// an extension "dat", "lot" or "mtd", after as many of its folders as tell it
// apart from loaded samples of the same name (SampleLabel); "" for a slot
// that is not loaded.
std::string GetSampleLabel(int slot);

// Removes every sample row and leaves the statistic rows with their captions
// and empty values under the spec rows.
void ClearResultRows(ResultGridModel& grid);

// The font by the language, the item titles of row 0 and their units of
// row 1 (whose spelling follows the language).
void SetResultGridNames(LotResults& lot);

// Lays the grid out again and writes every loaded sample's row and label with
// the results and statistics as they stand (nothing is computed again).
void RefillResultGrid(LotResults& lot);

// The cell routines of the other parts of the program (column first, as they
// name a cell). Outside the grid: "", black, nothing.
std::string GetResultCellText(const ResultGridModel& grid, std::int32_t col, std::int32_t row);
GridColor GetResultCellColor(const ResultGridModel& grid, std::int32_t col, std::int32_t row);
void SetResultCellText(ResultGridModel& grid, std::int32_t col, std::int32_t row, std::string_view text);
void SetResultCell(ResultGridModel& grid, std::int32_t col, std::int32_t row, std::string_view text, GridColor color);

}  // namespace qirel
