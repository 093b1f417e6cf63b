// The result-grid export: every cell of the result grid as it stands, one
// line per row, in a comma-separated text file (code page 949, CR LF).
#pragma once

#include <string>

#include "mainwindow/file_services.h"

namespace qirel {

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
