/*
 * Keeps the grid's texts and colours row-major in two flat vectors, the cell at row r, column c at
 * index r × column count + c. Shape, width and font changes report through Changed() as a
 * whole-grid change, single-cell writes through CellTouched() as one cell. While Hide() is in
 * force both only mark a change as pending, and the outermost Show() sends a single GridChanged.
 */
#include "analysis/result_grid_model.h"

#include <algorithm>

namespace qirel {

void ResultGridModel::SetRows(int rows) {
    rows = std::max(rows, 0);
    // An unchanged count returns early, so the listener hears nothing.
    if (rows == rows_) return;
    const std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols_);
    // Row-major storage lets a resize keep every remaining row in place: 3 rows × 2 columns is 6
    // cells, and growing to 5 rows appends 4 empty black cells.
    text_.resize(cells);
    color_.resize(cells, kGridBlack);
    rows_ = rows;
    Changed();
}

void ResultGridModel::SetCols(int cols) {
    cols = std::max(cols, 0);
    cols_ = cols;
    // A new column count would shift every row's cells, so all cells are reset instead of resized.
    text_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), std::string());
    color_.assign(text_.size(), kGridBlack);
    // Existing columns keep their widths; only added ones get the standard width.
    widths_.resize(static_cast<std::size_t>(cols_), kGridColumnWidth);
    Changed();
}

void ResultGridModel::Clear() {
    std::fill(text_.begin(), text_.end(), std::string());
    std::fill(color_.begin(), color_.end(), kGridBlack);
    Changed();
}

void ResultGridModel::SetFixed(int rows, int cols) {
    fixedRows_ = std::max(rows, 0);
    fixedCols_ = std::max(cols, 0);
    Changed();
}

const std::string& ResultGridModel::Text(int row, int col) const {
    static const std::string kNone;
    // A static empty string keeps the returned reference valid for cells outside the grid.
    return Contains(row, col) ? text_[At(row, col)] : kNone;
}

GridColor ResultGridModel::Color(int row, int col) const {
    return Contains(row, col) ? color_[At(row, col)] : kGridBlack;
}

void ResultGridModel::SetText(int row, int col, std::string_view text) {
    if (!Contains(row, col)) return;
    text_[At(row, col)].assign(text);
    CellTouched(row, col);
}

void ResultGridModel::SetCell(int row, int col, std::string_view text, GridColor color) {
    if (!Contains(row, col)) return;
    color_[At(row, col)] = color;
    text_[At(row, col)].assign(text);
    CellTouched(row, col);
}

int ResultGridModel::ColWidth(int col) const {
    return col >= 0 && col < cols_ ? widths_[static_cast<std::size_t>(col)] : 0;
}

void ResultGridModel::SetColWidth(int col, int twips) {
    if (col < 0 || col >= cols_) return;
    widths_[static_cast<std::size_t>(col)] = std::max(twips, 0);
    Changed();
}

void ResultGridModel::SetFontSize(double points) {
    fontSize_ = points;
    Changed();
}

void ResultGridModel::SetCurrent(int row, int col) {
    currentRow_ = row;
    currentCol_ = col;
}

void ResultGridModel::Hide() { ++hidden_; }

void ResultGridModel::Show() {
    // Extra Show() calls leave the count at 0 instead of going negative.
    if (hidden_ == 0) return;
    if (--hidden_ == 0 && pending_) {
        pending_ = false;
        // GridChanged, not CellChanged, because the pending flag may stand for several changes of
        // any kind.
        if (listener_) listener_->GridChanged();
    }
}

void ResultGridModel::Changed() {
    if (hidden_ > 0) {
        pending_ = true;
    } else if (listener_) {
        listener_->GridChanged();
    }
}

void ResultGridModel::CellTouched(int row, int col) {
    if (hidden_ > 0) {
        pending_ = true;
    } else if (listener_) {
        listener_->CellChanged(row, col);
    }
}

// ---------------------------------------------------------------------------
// The program's grid

}  // namespace qirel
