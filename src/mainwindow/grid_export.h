// The result-grid export: every cell of the result grid as it stands, one
// line per row, in a comma-separated text file (code page 949, CR LF).
#pragma once

#include <string>

#include "analysis/result_grid.h"
#include "mainwindow/file_services.h"

namespace qirel {

// A result grid model (the program's: that of its lot results) as the file
// commands read it. Hiding it holds back its repaints until it is shown again.
class ModelResultGrid : public ResultGridView {
public:
    explicit ModelResultGrid(ResultGridModel& model) : model_(model) {}
    int Rows() const override { return model_.Rows(); }
    int Cols() const override { return model_.Cols(); }
    std::string CellText(int row, int col) const override { return model_.Text(row, col); }
    int CurrentRow() const override { return model_.CurrentRow(); }
    void SetVisible(bool visible) override {
        if (visible) model_.Show();
        else model_.Hide();
    }

private:
    ResultGridModel& model_;
};

// The bytes of the export: for each row 0..Rows()-1 its cells 0..Cols()-1,
// each without surrounding blanks, joined by ","; CR LF after each row. The
// cell of column 0 (row caption or sample label) is always enclosed in double
// quotes, the others bare; a cell holding a comma, a double quote or a line
// break is enclosed in double quotes with each of its double quotes doubled,
// so that it keeps its own column.
std::string EncodeResultGridCsv(const ResultGridView& grid);

// Writes the export to `path` (replacing its content only once the whole file
// is written). The grid is hidden and the hourglass shown while the file is
// written, and both are restored on every path. False when the file could not
// be written.
bool ExportResultGridCsv(const std::string& path, ResultGridView& grid, FileCommandHost& host);

}  // namespace qirel
