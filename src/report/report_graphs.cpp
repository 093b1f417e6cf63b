// The graphs of the report: the graph box of page 1 (the same frame the
// graph picture has) and the page of one graph per sample.
#include <algorithm>
#include <span>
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

void DrawReportGraph(const ReportCanvas& c, const TextBox& area, std::span<const TextBox> keepClear) {
    const TickLabelState none;
    DrawGraphBox(c.target, c.parts.screen ? c.parts.screen->tickLabels : none, area, keepClear);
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

namespace {

// Where the sample's label stands in its cell: right-aligned 30 units
// inside the cell's right edge, its top 30 units below the cell's top, and
// higher where it would reach down to the tick texts at the top of the
// graph box (a landscape cell has little room above the box); in 8 points
// with four or more samples, in the 9 of the graph's labels with fewer, no
// smaller than `least` (6 points as the surface has them) to fit. `tick`: the
// height of the tick texts (8 points).
TextPlace PlaceSampleLabel(const ReportCanvas& c, int slot, int samples, const CellBox& cell, const PlotArea& plot,
                           double tick, double least) {
    ReportFont(c, samples >= 4 ? 8 : 9);
    const std::string text = GetSampleLabel(slot);
    const double height = MeasureTextHeight(c.target, text);
    const double top = std::max(static_cast<double>(cell.top) + kLineClear,
                                std::min<double>(cell.top + 30, plot.top - tick / 2 - height - kLineClear));
    const TextBox inCell{static_cast<double>(cell.left), static_cast<double>(cell.top), static_cast<double>(cell.right),
                         static_cast<double>(cell.bottom)};
    return PlaceAnchored(c.target, 1, cell.right - 30, top, text, TextFit{inCell, least});
}

}  // namespace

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
        // What every cell's label is placed by: the tick texts' height and
        // the least size of the label.
        ReportFont(c, 8);
        const double tick = MeasureTextHeight(c.target, "1");
        const double least = MatchFontSize(c.target, 6);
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
                const TextPlace label = PlaceSampleLabel(c, k, n, cell, graph.target.plot, tick, least);
                DrawReportGraph(graph, inCell, std::span<const TextBox>(&label.box, 1));
                DrawLoadedSample(graph.target, c.parts.screen ? c.parts.screen->overlay : nullptr, k);
                PrintPlaced(c.target, label);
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
        PrintAnchored(c.target, 0, left + 20, TopAboveFrame(c, top, note), note);
    }
}

}  // namespace qirel
