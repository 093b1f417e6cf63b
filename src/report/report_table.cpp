// The result table of page 1: a copy of the result grid as it stands.
#include <algorithm>

#include "analysis/lot_results.h"
#include "analysis/result_grid.h"
#include "core/fixed_text.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/result_items.h"
#include "core/settings_record.h"
#include "core/support_func.h"
#include "graph/drawing.h"
#include "graph/output_surface.h"
#include "report/report_parts.h"

namespace qirel {

namespace {

constexpr std::int32_t kRowHeight = 60;

// The grid the table copies: that of the parts' lot results, or none.
class TableGrid {
public:
    explicit TableGrid(const ReportParts& parts) : results_(parts.results) {}
    int Rows() const { return results_ ? results_->grid.Rows() : 0; }
    int Cols() const { return results_ ? results_->grid.Cols() : 0; }
    GridColor Color(int row, int col) const { return results_ ? results_->grid.Color(row, col) : kGridBlack; }
    std::string Cell(int row, int col) const {
        return results_ ? TrimBlanks(results_->grid.Text(row, col)) : std::string();
    }
    std::span<const std::int16_t> ShownItems() const {
        return results_ ? results_->ShownItems() : std::span<const std::int16_t>();
    }

private:
    const LotResults* results_;
};

// N: the grid's rows + 1, less the statistic rows when at most one sample
// is loaded (the grid rows printed are 4 … N - 2).
int PrintedRowLimit(const TableGrid& grid) {
    int n = grid.Rows() + 1;
    if (nSampleCount() <= 1) {
        const auto& r = tSettings().ResultRows;
        for (std::int16_t on : {r.Average, r.KsAverage, r.MaxMin, r.StdDev}) n -= on != 0 ? 1 : 0;
    }
    return n;
}

// 2 when any item column has a spec text, else 0.
int SpecRows(const TableGrid& grid) {
    for (int c = 1; c < grid.Cols(); ++c)
        if (!grid.Cell(kGridSpecRow, c).empty() || !grid.Cell(kGridSpecRow + 1, c).empty()) return 2;
    return 0;
}

// The rows of the whole table: the heading rows (column titles, item codes,
// units and the spec rows) and the body rows (grid rows 4 … N - 2).
struct TableRows {
    int head = 0, body = 0;
};
TableRows CountRows(const TableGrid& grid) {
    const int N = PrintedRowLimit(grid);
    const int all = std::max(0, N - 2 + SpecRows(grid));
    const int body = std::max(0, N - 5);
    return {all - body, body};
}

}  // namespace

int ResultTableRuleCount(const ReportParts& parts) {
    const TableRows rows = CountRows(TableGrid(parts));
    return rows.head + rows.body;
}
int ResultTableHeadRows(const ReportParts& parts) { return CountRows(TableGrid(parts)).head; }
int ResultTableBodyRows(const ReportParts& parts) { return CountRows(TableGrid(parts)).body; }

std::int32_t DrawResultTable(const ReportCanvas& canvas, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t, std::int16_t,
                             int firstRow, int rowCount) {
    const TableGrid grid(canvas.parts);
    const int C = grid.Cols();
    const int N = PrintedRowLimit(grid);
    const int E = SpecRows(grid);
    const TableRows rows = CountRows(grid);
    firstRow = std::clamp(firstRow, 0, rows.body);
    rowCount = rowCount < 0 ? rows.body - firstRow : std::min(rowCount, rows.body - firstRow);
    const int lastRule = rows.head + rowCount;
    auto rule = [&](int r) { return top + kRowHeight * r; };
    if (C < 1) return rule(lastRule);
    // Every body row counts for the column widths, whichever of them this
    // page holds: the columns line up from page to page.
    const int firstGridRow = kGridFirstSampleRow, lastGridRow = N - 2;

    // Column edges: one more than the grid has columns, every one of them
    // (however many items are shown).
    std::vector<std::int32_t> edge(static_cast<std::size_t>(C) + 1);
    std::int32_t w = RoundHalfEven32(static_cast<double>(right - left) / C);
    for (int i = 0; i <= C; ++i) edge[static_cast<std::size_t>(i)] = left + i * w;
    SkipFailure([&] {
        std::int32_t label = 0;
        for (int g = firstGridRow; g <= lastGridRow; ++g)
            label = std::max(label, RoundHalfEven32(MeasureTextWidth(canvas.target, grid.Cell(g, 0))));
        if (label + 20 > w && C > 1) {
            edge[1] = left + label + 20;
            w = RoundHalfEven32(static_cast<double>(right - edge[1]) / (C - 1));
            for (int i = 2; i <= C; ++i) edge[static_cast<std::size_t>(i)] = edge[1] + (i - 1) * w;
        }
    });
    // The rounded share can put the last edge a unit or two past the right
    // end (the page frame): the table ends there.
    auto at = [&](int i) { return std::min(edge[static_cast<std::size_t>(i)], right); };
    // The cell of column c in table row r: where its text has to stay.
    auto cell = [&](int c, int r) {
        return TextBox{static_cast<double>(at(c)), static_cast<double>(rule(r)), static_cast<double>(at(c + 1)),
                       static_cast<double>(rule(r + 1))};
    };

    SkipFailure([&] {
        for (int r = 0; r <= lastRule; ++r) {
            if (r == 1 || (r == 4 && E != 0)) continue;
            DrawLine(canvas.target, left, rule(r), right, rule(r), kBlack);
        }
    });
    SkipFailure([&] {
        for (int i = 1; i < C; ++i) DrawLine(canvas.target, at(i), rule(0), at(i), rule(lastRule), kBlack);
    });

    std::int32_t v = 0;
    SkipFailure([&] { v = RoundHalfEven32((kRowHeight - MeasureTextHeight(canvas.target, "0")) / 2.0); });
    if (E != 0) {
        SkipFailure([&] {
            DrawLine(canvas.target, at(0), rule(3), at(1), rule(5), kBlack);
            PrintAnchoredInside(canvas.target, 1, at(1) - 10, rule(3) + v, "Spec.", cell(0, 3));
            PrintAnchoredInside(canvas.target, 0, at(0) + 10, rule(4) + v, "No.", cell(0, 4));
        });
    }

    std::int32_t P = 0;
    SkipFailure([&] {
        std::int32_t widest = 0;
        for (int g = firstGridRow; g <= lastGridRow; ++g)
            for (int c = 1; c < C; ++c) widest = std::max(widest, RoundHalfEven32(MeasureTextWidth(canvas.target, grid.Cell(g, c))));
        P = std::max(0, RoundHalfEven32((w - widest) / 2.0));
    });

    SkipFailure([&] {
        for (int c = 0; c < C; ++c) PrintCenteredInside(canvas.target, at(c), at(c + 1), rule(0) + v, grid.Cell(0, c), cell(c, 0));
    });
    SkipFailure([&] {
        const auto items = grid.ShownItems();
        for (int i = 1; i < C; ++i)
            if (static_cast<std::size_t>(i - 1) < items.size())
                PrintCenteredInside(canvas.target, at(i), at(i + 1), rule(1) + v, GetItemCode(items[static_cast<std::size_t>(i - 1)]),
                                    cell(i, 1));
    });
    SkipFailure([&] {
        for (int t = 2; t <= 2 + E; ++t)
            for (int c = 1; c < C; ++c) PrintCenteredInside(canvas.target, at(c), at(c + 1), rule(t) + v, grid.Cell(t - 1, c), cell(c, t));
    });
    SkipFailure([&] {
        for (int b = firstRow; b < firstRow + rowCount; ++b) {
            const int g = firstGridRow + b;
            const int r = rows.head + b - firstRow;
            const std::int32_t y = rule(r) + v;
            PrintCenteredInside(canvas.target, at(0), at(1), y, grid.Cell(g, 0), cell(0, r), grid.Color(g, 0));
            for (int c = 1; c < C; ++c) PrintAnchoredInside(canvas.target, 1, at(c + 1) - P, y, grid.Cell(g, c), cell(c, r));
        }
    });
    return rule(lastRule);
}

}  // namespace qirel
