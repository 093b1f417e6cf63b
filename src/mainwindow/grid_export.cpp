/*
 * Turns the result grid into comma-separated text and writes it to a file. EncodeResultGridCsv
 * reads every cell row by row, trims it, quotes it when needed, converts each finished line to
 * code page 949 and ends it with CR LF. ExportResultGridCsv builds those bytes inside an
 * ExportScope, so the grid stays hidden and the hourglass shows until the file is written, and any
 * exception becomes false.
 */
#include "mainwindow/grid_export.h"

#include <filesystem>

#include "core/codepage.h"
#include "core/fileio.h"
#include "core/fixed_text.h"

namespace qirel {

namespace {

// Quoting doubles each inner quote, so the cell a"b is written as "a""b" and keeps its own column.
void AppendCell(std::string& line, const std::string& cell, bool alwaysQuoted) {
    const bool quoted = alwaysQuoted || cell.find_first_of(",\"\r\n") != std::string::npos;
    if (!quoted) {
        line += cell;
        return;
    }
    line += '"';
    for (char c : cell) {
        if (c == '"') line += '"';
        line += c;
    }
    line += '"';
}

// Restores the grid and the pointer however the export ends.
class ExportScope {
public:
    ExportScope(ResultGridView& grid, FileCommandHost& host) : grid_(grid), host_(host) {
        host_.SetBusy(true);
        grid_.SetVisible(false);
    }
    // The destructor runs both on a normal return and when an exception leaves the export, so the
    // grid and the pointer are always restored.
    ~ExportScope() {
        grid_.SetVisible(true);
        host_.SetBusy(false);
    }
    ExportScope(const ExportScope&) = delete;
    ExportScope& operator=(const ExportScope&) = delete;

private:
    ResultGridView& grid_;
    FileCommandHost& host_;
};

}  // namespace

std::string EncodeResultGridCsv(const ResultGridView& grid) {
    const int rows = grid.Rows();
    const int cols = grid.Cols();
    std::string out;
    for (int r = 0; r < rows; ++r) {
        std::string line;
        for (int c = 0; c < cols; ++c) {
            if (c > 0) line += ',';
            AppendCell(line, TrimBlanks(grid.CellText(r, c)), c == 0);
        }
        // Each line is converted only once it is whole; the commas and quotes added above are
        // ASCII.
        out += ToCp949(line);
        out += "\r\n";
    }
    return out;
}

bool ExportResultGridCsv(const std::string& path, ResultGridView& grid, FileCommandHost& host) {
    ExportScope scope(grid, host);
    try {
        const std::string bytes = EncodeResultGridCsv(grid);
        return WriteFileAtomic(Utf8Path(path), bytes);
    } catch (...) {
        return false;
    }
}

}  // namespace qirel
