// The graphs of the report: the graph box of page 1 (the same frame the
// graph picture has) and the page of one graph per sample.
#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/result_grid.h"
#include "core/codepage.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/settings_record.h"
#include "graph/drawing.h"
#include "graph/graph_picture.h"
#include "graph/graph_screen.h"
#include "graph/output_surface.h"
#include "graph/sample_texts.h"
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

// The label shortened to `width` in the surface's current font by an
// ellipsis in the middle of the part it shares with the other labels (the
// longer of the shared start and the shared end), so that what tells it
// apart stays: the start and the end kept as evenly as they fit. Where even
// that part alone does not fit, the end of the label that fits after the
// ellipsis.
std::string ShortenedInTheMiddle(const DrawTarget& t, const std::vector<std::string>& chars, const SharedEnds& shared,
                                 double width) {
    const std::size_t n = chars.size();
    auto fits = [&](std::size_t head, std::size_t tailFrom) {
        return MeasureTextWidth(t, JoinedCharacters(chars, 0, head) + kEllipsis + JoinedCharacters(chars, tailFrom, n)) <=
               width;
    };
    // The cut lies in [low, high): inside the shared start or the shared end.
    std::size_t low = 0, high = shared.head;
    if (shared.tail > shared.head) low = n - shared.tail, high = n;
    if (low <= high && fits(low, high)) {
        std::size_t head = low, tailFrom = high;
        for (bool grew = true; grew && head < tailFrom;) {
            grew = false;
            if (head < tailFrom && fits(head + 1, tailFrom)) ++head, grew = true;
            if (head < tailFrom && fits(head, tailFrom - 1)) --tailFrom, grew = true;
        }
        if (head >= tailFrom) return JoinedCharacters(chars, 0, n);
        return JoinedCharacters(chars, 0, head) + kEllipsis + JoinedCharacters(chars, tailFrom, n);
    }
    std::size_t tailFrom = n;
    while (tailFrom > 0 && fits(0, tailFrom - 1)) --tailFrom;
    return kEllipsis + JoinedCharacters(chars, tailFrom, n);
}

// Where the sample's label stands in its cell: right-aligned 30 units
// inside the cell's right edge, its top 30 units below the cell's top, and
// higher where it would reach down to the tick texts at the top of the
// graph box; in 8 points with four or more samples, in the 9 of the graph's
// labels with fewer. Beside the axis titles, right of them, where it fits
// there; otherwise above them (across the cell's width) where that room is
// high enough for the least size, `least` (6 points as the surface has
// them: a landscape page is lower in its units). Smaller, to the least size,
// where its room is lower or narrower; what still does not fit loses
// characters in the middle of what it shares with the page's other labels
// (`shared`). `tick`: the height of the tick texts (8 points).
TextPlace PlaceSampleLabel(const ReportCanvas& c, int slot, int samples, const CellBox& cell, const DrawTarget& graph,
                           const SharedEnds& shared, double tick, double least) {
    OutputSurface* s = c.target.Surface();
    if (!s) return {};
    ReportFont(c, samples >= 4 ? 8 : 9);
    const std::string label = GetSampleLabel(slot);
    const GraphBoxTitles titles = GraphBoxTitleRow(graph);
    const double size = s->FontSize();
    s->SetFontSize(least);
    const double leastHeight = MeasureTextHeight(c.target, label);
    s->SetFontSize(size);
    const double bandTop = static_cast<double>(cell.top) + kLineClear;
    const double right = cell.right - 30;
    // Beside the titles, or above them.
    const double besideLeft = std::max<double>(cell.left + 30, titles.right + 1);
    const double besideBottom = graph.plot.top - tick / 2 - kLineClear;
    const bool fitsBeside = MeasureTextWidth(c.target, label) <= right - besideLeft &&
                            MeasureTextHeight(c.target, label) <= besideBottom - bandTop;
    const bool above = !fitsBeside && titles.top - kLineClear - bandTop >= leastHeight;
    const double bandBottom = above ? titles.top - kLineClear : besideBottom;
    const double left = above ? cell.left + 30 : besideLeft;
    // Lower room than the label's height: a smaller size, to the least.
    for (double p = size; p > least && MeasureTextHeight(c.target, label) > bandBottom - bandTop;) {
        p = std::max(least, p - 0.25 * size / 8);
        s->SetFontSize(p);
    }
    std::string text = label;
    {
        const double chosen = s->FontSize();
        s->SetFontSize(std::min(chosen, least));
        if (MeasureTextWidth(c.target, label) > right - left)
            text = ShortenedInTheMiddle(c.target, TextCharacters(label), shared, right - left);
        s->SetFontSize(chosen);
    }
    const double height = MeasureTextHeight(c.target, text);
    const double top = std::max(bandTop, std::min<double>(cell.top + 30, bandBottom - height));
    const TextBox room{left, bandTop, right, std::max(bandBottom, top + height)};
    return PlaceAnchored(c.target, 1, right, top, text, TextFit{room, least});
}

}  // namespace

void DrawDivisionGraphs(const ReportCanvas& c, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, int page,
                        int pages, int first, int count) {
    const std::int16_t surface = c.target.kind;
    DrawBox(c.target, left, top, right, bottom, kBlack);
    const int loaded = nSampleCount();
    first = std::clamp(first, 0, loaded);
    const int n = std::min({count < 0 ? loaded - first : count, loaded - first, kDivisionGraphCells});
    if (n >= 1) {
        const DivisionLayout layout = DivisionLayoutFor(std::max(n, 2));
        // What every cell's label is placed by: the tick texts' height, the
        // least size of the label and what the labels of the page share.
        ReportFont(c, 8);
        const double tick = MeasureTextHeight(c.target, "1");
        const double least = MatchFontSize(c.target, 6);
        std::vector<std::vector<std::string>> labels;
        for (int k = 0; k < n; ++k) labels.push_back(TextCharacters(GetSampleLabel(first + k)));
        const SharedEnds shared = SharedLabelEnds(labels);
        for (int k = 0; k < n; ++k) {
            const int slot = first + k;
            const CellBox cell = DivisionCell(layout, k, left, top, right, bottom);
            // The label goes into the cell's corner, not to the curve's end.
            const std::int16_t curveLabels = tSettings().Print.CurveLabels;
            tSettings().Print.CurveLabels = 0;
            try {
                const TextBox inCell{static_cast<double>(cell.left), static_cast<double>(cell.top),
                                     static_cast<double>(cell.right), static_cast<double>(cell.bottom)};
                DrawBox(c.target, cell.left, cell.top, cell.right, cell.bottom, kBlack);
                ReportCanvas graph = c;
                graph.target.plot = {cell.left + layout.insetAcross + 50, cell.top + layout.insetDown,
                                     cell.right - layout.insetAcross, cell.bottom - layout.insetDown};
                const TextPlace label =
                    PlaceSampleLabel(c, slot, std::max(n, 2), cell, graph.target, shared, tick, least);
                DrawReportGraph(graph, inCell, std::span<const TextBox>(&label.box, 1));
                // The sample's texts (its check points) over its curve, clear
                // of each other and of its label.
                SampleTexts texts;
                texts.KeepClearOfText(label.box);
                DrawLoadedSample(graph.target.WithTexts(&texts), c.parts.screen ? c.parts.screen->overlay : nullptr,
                                 slot);
                texts.Print(graph.target, PlotTextArea(graph.target.plot));
                PrintPlaced(c.target, label);
            } catch (...) {
                tSettings().Print.CurveLabels = curveLabels;
                throw;
            }
            tSettings().Print.CurveLabels = curveLabels;
        }
    }
    if (surface == kPrinterSurface || surface == kPreviewSurface) DrawCompanyText(c, right, bottom);
    ReportFont(c, 8);
    DrawPageNumber(c, page, pages, right, top);
}

}  // namespace qirel
