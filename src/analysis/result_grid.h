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

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qirel {

inline constexpr int kShownItemPlaces = 35;  // result items 0..34
inline constexpr int kGridFixedRows = 2;
inline constexpr int kGridFixedCols = 1;
inline constexpr int kGridSpecRow = 2;      // rows 2 and 3: the spec texts
inline constexpr int kGridFirstSampleRow = 4;
inline constexpr int kGridColumnWidth = 1500;  // twips, every column when laid out

// A colour of the records: red + 256 × green + 65536 × blue.
using GridColor = std::uint32_t;
inline constexpr GridColor kGridBlack = 0;

// The cells of a grid with their colours, the fixed rows and columns, the
// column widths (twips), the font size, and the current cell. Reading
// outside the grid gives "" and black; writing outside changes nothing.
//
// Hide() and Show() bracket a run of changes: the listener hears of them once,
// at the outermost Show(). A change outside such a run is told at once.
class ResultGridModel {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        // Anything may have changed: the shape, texts, colours, widths, font.
        virtual void GridChanged() = 0;
        // Only the text or colour of one cell changed.
        virtual void CellChanged(int row, int col) = 0;
    };

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    bool Contains(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }

    // The row count; cells of new rows are empty and black, rows beyond are
    // dropped.
    void SetRows(int rows);
    // The column count; every cell becomes empty and black and every new
    // column gets the standard width.
    void SetCols(int cols);
    // Every cell empty and black; the shape stays.
    void Clear();

    int FixedRows() const { return fixedRows_; }
    int FixedCols() const { return fixedCols_; }
    void SetFixed(int rows, int cols);

    const std::string& Text(int row, int col) const;
    GridColor Color(int row, int col) const;
    // The text only; the cell keeps its colour.
    void SetText(int row, int col, std::string_view text);
    // The colour, then the text.
    void SetCell(int row, int col, std::string_view text, GridColor color);

    // Width of a column in twips (0 outside the grid).
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);

    double FontSize() const { return fontSize_; }
    void SetFontSize(double points);

    // The current cell (-1, -1 when none): the view moves it, the cell
    // routines leave it where it is.
    int CurrentRow() const { return currentRow_; }
    int CurrentCol() const { return currentCol_; }
    void SetCurrent(int row, int col);

    void Hide();
    void Show();
    bool Visible() const { return hidden_ == 0; }

    // One listener (the window's view); nullptr for none. Not owned.
    void SetListener(Listener* listener) { listener_ = listener; }
    Listener* GetListener() const { return listener_; }

private:
    std::size_t At(int row, int col) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col);
    }
    void Changed();
    void CellTouched(int row, int col);

    int rows_ = 0;
    int cols_ = 0;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    std::vector<std::string> text_;
    std::vector<GridColor> color_;
    std::vector<int> widths_;
    double fontSize_ = 9;
    int currentRow_ = -1;
    int currentCol_ = -1;
    int hidden_ = 0;
    bool pending_ = false;
    Listener* listener_ = nullptr;
};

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

// Writes the sample row of `slot` (row slot + 4) and the statistic rows below
// it, with the statistics of `lot`; the rows below them are dropped, so callers fill the slots in
// ascending order. A slot that is not loaded writes nothing.
void FillResultRow(LotResults& lot, int slot);

// Writes the label of `slot` into column 0 of its row, in the slot's
// load-curve colour (slots 0..9) or black (slot 10 and up), and widens column
// 0 to 110 twips per byte of the label plus 200 when it needs more.
void SetResultRowLabel(ResultGridModel& grid, int slot);

// The label of a loaded sample: its file name without the folder and without
// an extension "dat", "lot" or "mtd"; "" for a slot that is not loaded.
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
