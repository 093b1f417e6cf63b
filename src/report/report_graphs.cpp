// The graphs of the report: the graph box of page 1 (the same frame the
// graph picture has) and the page of one graph per sample.
#include <algorithm>
#include <string>

#include "analysis/result_grid.h"
#include "core/language.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/settings_record.h"
#include "graph/drawing.h"
#include "graph/graph_picture.h"
#include "graph/graph_screen.h"
#include "graph/output_surface.h"
#include "graph/stored_curves.h"
#include "report/report.h"
#include "report/report_parts.h"

namespace qirel {

void DrawReportGraph(const ReportCanvas& c, const TextBox& area) {
    const TickLabelState none;
    DrawGraphBox(c.target, c.parts.screen ? c.parts.screen->tickLabels : none, area);
}

DivisionLayout DivisionLayoutFor(int samples) {
    if (samples <= 3) return {std::max(samples, 1), 1, 250, 150};
    if (samples == 4) return {2, 2, 150, 300};
    if (samples <= 6) return {3, 2, 150, 100};
    if (samples <= 8) return {4, 2, 150, 100};
    return {5, 2, 150, 100};
}

CellBox DivisionCell(const DivisionLayout& layout, int slot, std::int32_t left, std::int32_t top, std::int32_t right,
                     std::int32_t bottom) {
    const std::int32_t hh = RoundHalfEven32(static_cast<double>(bottom - top) / layout.rows);
    const int r = slot / layout.cols, c = slot % layout.cols;
    CellBox cell;
    cell.top = top + r * hh;
    cell.bottom = r == layout.rows - 1 ? bottom : top + (r + 1) * hh;
    if (layout.cols == 1) {
        cell.left = left;
        cell.right = right;
    } else {
        const std::int32_t cw = RoundHalfEven32(static_cast<double>(right - left) / 2);
        cell.left = c == 0 ? left : left + cw;
        cell.right = c == 0 ? left + cw : right;
    }
    return cell;
}

void DrawDivisionGraphs(const ReportCanvas& c, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, int page,
                        int pages) {
    const std::int16_t surface = c.target.kind;
    DrawBox(c.target, left, top, right, bottom, kBlack);
    const int loaded = nSampleCount();
    // Ten cells at most (the samples with curve colours of their own); the
    // heading says when more are loaded.
    const int n = std::min(loaded, kDivisionGraphCells);
    if (n >= 2) {
        const DivisionLayout layout = DivisionLayoutFor(n);
        for (int k = 0; k < n; ++k) {
            const CellBox cell = DivisionCell(layout, k, left, top, right, bottom);
            // The label goes into the cell's corner, not to the curve's end.
            const std::int16_t labels = tSettings().Print.CurveLabels;
            tSettings().Print.CurveLabels = 0;
            try {
                const TextBox inCell{static_cast<double>(cell.left), static_cast<double>(cell.top),
                                     static_cast<double>(cell.right), static_cast<double>(cell.bottom)};
                DrawBox(c.target, cell.left, cell.top, cell.right, cell.bottom, kBlack);
                ReportCanvas graph = c;
                graph.target.plot = {cell.left + layout.insetAcross + 50, cell.top + layout.insetDown,
                                     cell.right - layout.insetAcross, cell.bottom - layout.insetDown};
                DrawReportGraph(graph, inCell);
                DrawLoadedSample(graph.target, c.parts.screen ? c.parts.screen->overlay : nullptr, k);
                if (n >= 4) ReportFont(c, 8);
                PrintAnchoredInside(c.target, 1, cell.right - 30, cell.top + 30, GetSampleLabel(k), inCell);
            } catch (...) {
                tSettings().Print.CurveLabels = labels;
                throw;
            }
            tSettings().Print.CurveLabels = labels;
        }
    }
    if (surface == kPrinterSurface || surface == kPreviewSurface) DrawCompanyText(c, right, bottom);
    ReportFont(c, 8);
    DrawPageNumber(c, page, pages, right, top);
    if (loaded > kDivisionGraphCells) {
        // The two languages name the counts in opposite orders.
        const std::string note =
            tSettings().Language == kLanguageKorean
                ? "시료 " + std::to_string(loaded) + "개 중 처음 " + std::to_string(kDivisionGraphCells) + "개"
                : "First " + std::to_string(kDivisionGraphCells) + " of " + std::to_string(loaded) + " samples";
        PrintAnchored(c.target, 0, left + 20, top - 45, note);
    }
}

}  // namespace qirel
