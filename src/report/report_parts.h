// The parts of the report pages, each drawn on the canvas it is given in
// page units: header, test information block, result table, the graph box and
// the page of one graph per sample.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_info.h"
#include "graph/drawing.h"
#include "report/report_canvas.h"

namespace qirel {

class Prompts;

// Sets the font of the canvas' surface to `points` (matched to the
// printer's letters on the preview page and the picture).
void ReportFont(const ReportCanvas& c, double points);

// ---- Header ----

// The header band's height: 200 with the approval box, 150 without.
std::int32_t ReportHeaderHeight();
// The approval box's column edges x(0) … x(n + 1) for the page's right edge.
std::vector<std::int32_t> ApprovalEdges(std::int32_t right);
// The title: the own title, or the test kind of the first sample (or the
// current kind) followed by " 성적서" / " Test Reporter".
std::string ReportTitle();
// The top of a line of text above the frame whose top is `top`: top - 45,
// or higher where the text would come nearer than 6 units to the frame.
std::int32_t TopAboveFrame(const ReportCanvas& c, std::int32_t top, std::string_view text);
// The page number above the frame ("Page: 1 of 2"), right-aligned at
// right - 20, its top at TopAboveFrame.
void DrawPageNumber(const ReportCanvas& c, int page, int pages, std::int32_t right, std::int32_t top);
// The company text below the frame in 15 points, ending at `right`, top at
// bottom + 20; the font is 8 points again afterwards.
void DrawCompanyText(const ReportCanvas& c, std::int32_t right, std::int32_t bottom);
// Frame, header band, approval box, logo, title and company text; returns
// the header line's y. Leaves the font at 8 points. Each failing step is
// skipped without a message; a logo that cannot be read is told once
// through `prompts` (ReportFailure).
std::int32_t DrawReportHeader(const ReportCanvas& c, std::int32_t left, std::int32_t top, std::int32_t right,
                              std::int32_t bottom, Prompts* prompts);

// ---- Test information ----

// The number of data rows and remark rows of the block for a record.
struct TestInfoRows {
    int data = 0;
    int remark = 0;
};
TestInfoRows CountTestInfoRows(const DataInfoRecord& info);
// The remark split into its lines: at each line end, whether CR LF, LF or
// CR; each line cleaned (NUL characters as blanks, blanks trimmed), and
// the empty lines at its end left out.
std::vector<std::string> RemarkLines(const std::string& cleanedRemark);
// The remark as printed between `left` and `right` in its area from `top` to
// `bottom`: its lines, each wrapped at the width, in the block's size (8
// points) or, where they take more lines than the area holds 1.3 line
// heights apart, the largest smaller size down to 6 points at which they
// fit; where even 6 points is not enough, the last line the area holds ends
// with "…". Each line's top.
struct RemarkPrint {
    double points = 8;
    std::vector<std::string> lines;
    std::vector<std::int32_t> tops;
};
RemarkPrint LayOutRemark(const ReportCanvas& c, const DataInfoRecord& info, std::int32_t left, std::int32_t right,
                         std::int32_t top, std::int32_t bottom);
// Where the block's lines stand for a record, below the header line `y`
// between `left` and `right` (measured in the block's 8 points). The title
// columns are as wide as the widest title needs where the values keep the
// room they need beside them; otherwise the titles give room back to the
// values, down to a share of the half by what both need, and wrap. A row
// is 70 high, or higher where a title or a value needs more lines (texts
// wrap between words, a word wider than its column across lines, before
// they are made smaller, to 6 points at the least).
struct TestInfoLayout {
    std::array<std::int32_t, 7> x{};   // the column edges x0 … x6
    std::vector<std::int32_t> rows;    // the row lines: data row i from rows[i] to rows[i + 1]
    std::int32_t remarkTop = 0;        // the remark area: from the last row line …
    std::int32_t bottom = 0;           // … to the block's bottom
    TestInfoRows counts;
};
TestInfoLayout LayOutTestInfo(const ReportCanvas& c, const DataInfoRecord& info, std::int32_t left, std::int32_t y,
                              std::int32_t right);
// Draws the block below the header line `y`; returns its bottom's y.
// `layout`: what LayOutTestInfo gave for the same record, canvas and place
// (none: it is worked out here).
std::int32_t DrawTestInfo(const ReportCanvas& c, const DataInfoRecord& info, std::int32_t left, std::int32_t y, std::int32_t right,
                          const TestInfoLayout* layout = nullptr);

// ---- Result table ----

struct ResultTableLayout;

// The number of table rows below the top rule: the table's bottom is at
// top + 60 × this (one band).
int ResultTableRuleCount(const ReportParts& parts);
// Of these, the heading rows (column titles, item codes, units and the two
// spec rows when any spec text is set), which every page and every band of
// the table repeats, and the body rows (one per sample, then the statistic
// rows).
int ResultTableHeadRows(const ReportParts& parts);
int ResultTableBodyRows(const ReportParts& parts);
// The table's sizes and bands for the page's width from `left` to `right`,
// measured on the canvas' surface (its font size is the same afterwards).
// Every body row counts, so that the pieces of a table on several pages
// line up.
ResultTableLayout LayOutResultTable(const ReportCanvas& c, std::int32_t left, std::int32_t right);
// Draws band `band` of the table from `top` down: its heading rows, then
// `rowCount` body rows from body row `firstRow` (all from there with -1);
// returns its bottom rule's y. Leaves the font at 8 points. A band whose
// bottom rule would fall just above `frameBottom` (the page frame's bottom
// line, closer than a third of a row) ends on the frame instead: its last
// row reaches down to it and the frame's line is its bottom rule, with no
// second line just above it.
std::int32_t DrawResultTableBand(const ReportCanvas& c, const ResultTableLayout& layout, int band, std::int32_t top,
                                 int firstRow = 0, int rowCount = -1,
                                 std::optional<std::int32_t> frameBottom = std::nullopt);
// The whole table from `top` down, laid out for `left` to `right`: every
// band with all its rows, each a row's height below the one before; returns
// the last band's bottom rule. `bottom` and `mode` do not limit it.
std::int32_t DrawResultTable(const ReportCanvas& c, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                             std::int16_t mode);

// ---- Graphs ----

// The framed graph box (the plot area of `c`'s target, which the curves map into), with
// the tick texts, axis titles, grid and section lines; the texts stay inside
// `area` (the page frame, or the cell of the division page) and clear of the
// boxes in `keepClear` (DrawGraphBox).
void DrawReportGraph(const ReportCanvas& c, const TextBox& area, std::span<const TextBox> keepClear = {});

// Rows, columns and graph insets of a page of one graph per sample for n
// samples (2 to 10; one sample as two).
struct DivisionLayout {
    int rows = 0, cols = 0;
    std::int32_t insetAcross = 0, insetDown = 0;
};
DivisionLayout DivisionLayoutFor(int samples);
// The cell of sample slot k inside the box.
struct CellBox {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};
CellBox DivisionCell(const DivisionLayout& layout, int slot, std::int32_t left, std::int32_t top, std::int32_t right,
                     std::int32_t bottom);
// A page of one framed graph per sample, for `count` loaded samples from
// slot `first` (at most kDivisionGraphCells; -1: as many as there are, up
// to that), the company text and the page number `page` of `pages`.
void DrawDivisionGraphs(const ReportCanvas& c, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, int page = 2,
                        int pages = 2, int first = 0, int count = -1);

}  // namespace qirel
