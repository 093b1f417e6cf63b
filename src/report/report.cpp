/*
 * Lays out and draws the report's pages on a page surface, and reports the failures met while
 * doing so. SetupPage reads the surface's scale into the canvas' PageFrame, and ReportPageCount
 * works from that frame, so SetupPage has to run first. ComputeReportLayout cuts the result table
 * into pieces across pages, places the graph after the table or on a page of its own, and appends
 * the pages of one graph per sample. DrawReportPage takes that layout, or works it out again, and
 * draws one page by its kind. Each drawing step runs on its own, so a step that fails does not
 * stop the ones after it.
 */
#include "report/report.h"

#include <algorithm>
#include <exception>
#include <set>

#include "analysis/result_grid.h"
#include "core/data_info.h"
#include "core/history.h"
#include "core/language.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/save_path.h"
#include "core/settings_record.h"
#include "core/support_func.h"
#include "graph/drawing.h"
#include "graph/graph_screen.h"
#include "graph/output_surface.h"
#include "graph/stored_curves.h"
#include "report/report_parts.h"

namespace qirel {

namespace {

constexpr LanguageText kUnknownError{"알 수 없는 오류", "Unknown error"};
constexpr LanguageText kPrintTitle{"인쇄오류", "PRINT"};
constexpr LanguageText kPrinterError{"프린터 오류입니다.", "PRINT ERROR !!!"};

// Each value is rounded half to even, so 2400.5 gives 2400 and 2401.5 gives 2402.
void SetPage(PageFrame& page, double left, double top, double width, double height) {
    page.left = RoundHalfEven32(left);
    page.top = RoundHalfEven32(top);
    page.width = RoundHalfEven32(width);
    page.height = RoundHalfEven32(height);
}

// Runs one step of the composition; a failure is shown and the next step runs.
template <class F>
void ReportStep(Prompts* prompts, F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        ReportFailure(prompts, e.what());
    } catch (...) {
        // Catches throws that are not std::exception and shows them with a text in the language of
        // the settings.
        ReportFailure(prompts, std::string(kUnknownError.In(tSettings().Language)));
    }
}

}  // namespace

ReportCanvas MakeReportCanvas(const ReportParts& parts, OutputSurface* page, std::int16_t kind) {
    ReportCanvas c;
    // The plot area starts empty here; each graph gives a copy of the canvas its own plot area.
    c.target = DrawTarget{page, kind, {}, parts.screen ? parts.screen->printer : nullptr};
    c.parts = parts;
    return c;
}

std::int16_t SetupPage(ReportCanvas& c, PageBox& box) {
    const bool printer = c.target.IsPrinter();
    bool failed = false;
    // Any throw from the surface's scale reads is caught, so a surface that fails counts the same
    // as a missing one.
    try {
        const OutputSurface* s = c.target.Surface();
        if (!s) throw SurfaceError("no page surface");
        SetPage(c.page, s->ScaleLeft(), s->ScaleTop(), s->ScaleWidth(), s->ScaleHeight());
    } catch (...) {
        failed = true;
    }
    if (failed) {
        // On the printer, c.page and box are left as they were.
        if (printer) return -1;
        SetPage(c.page, 0, 0, kReportPageWidth, kReportPageHeight);
    }
    // On the default page (0, 0, 2400, 3300) this gives the box 150, 150, 2250, 3150.
    box = PageBoxOf(c.page);
    return 0;
}

PageBox PageBoxOf(const PageFrame& p) {
    return {p.left + kReportPageMargin, p.top + kReportPageMargin, p.width - kReportPageMargin,
            p.height - kReportPageMargin};
}

ReportLayout ComputeReportLayout(const ReportCanvas& c, const PageBox& box) {
    constexpr std::int32_t kRow = 60;  // a row of the result table
    const ReportParts& parts = c.parts;
    ReportLayout l;
    l.headerBottom = box.top + ReportHeaderHeight();
    l.info = LayOutTestInfo(c, tDataInfo(), box.left, l.headerBottom, box.right);
    l.infoBottom = l.info.bottom;
    std::int32_t y = l.infoBottom;
    ReportPage page;
    // A HideResult of zero means the table is shown.
    l.table = tSettings().Print.HideResult == 0;
    if (l.table) {
        l.tableLayout = LayOutResultTable(c, box.left, box.right);
        const int head = ResultTableHeadRows(parts), body = ResultTableBodyRows(parts);
        // The loop runs at least one band, so the heading rows are laid out even when the table
        // has no bands.
        const int bands = std::max<int>(1, static_cast<int>(l.tableLayout.bands.size()));
        std::int32_t top = y + 10;
        bool fresh = false;  // the page holds nothing yet
        // Closes the current page and opens a Table page whose first piece starts at the box's
        // top.
        auto nextPage = [&] {
            l.pages.push_back(page);
            page = ReportPage{};
            page.kind = ReportPageKind::Table;
            top = box.top;
            fresh = true;
        };
        const ResultTableLayout& table = l.tableLayout;
        for (int band = 0; band < bands; ++band) {
            if (band > 0) top += kTableBandGap;
            int placed = 0;
            for (;;) {
                // The body rows that fit below the heading rows (a row
                // whose label takes two lines is two rows high). A band's
                // first piece on page 1 may be its heading alone; any other
                // piece starts on the next page unless its heading and one
                // row fit, and on a page of its own it takes at least one,
                // so that the table always ends.
                const int room = (box.bottom - top) / kRow - head;
                // The room is counted in whole rows: with box.bottom 3150, top 1000 and 3 heading
                // rows, 2150 / 60 gives 35 rows, which leaves 32 single-span body rows.
                int count = 0, taken = 0;
                while (placed + count < body && taken + table.Span(placed + count) <= room)
                    taken += table.Span(placed + count++);
                // Only the first piece of the first band on page 1 may be drawn as its heading
                // alone.
                const bool first = band == 0 && placed == 0 && page.kind == ReportPageKind::Main;
                if (!first && !fresh && count == 0 && placed < body) {
                    nextPage();
                    continue;
                }
                // On a fresh page the next row is taken even when it overflows, so every pass
                // places at least one row and the loop ends.
                if (count == 0 && fresh && placed < body) taken = table.Span(placed + count++);
                ReportTablePiece piece;
                piece.band = band;
                piece.firstRow = placed;
                piece.rowCount = count;
                piece.top = top;
                // With 3 heading rows and 5 rows taken, the piece is 480 units high.
                piece.bottom = top + kRow * (head + taken);
                page.table.push_back(piece);
                fresh = false;
                placed += count;
                top = piece.bottom;
                // With no body rows, placed (0) already equals body, so the band ends after its
                // heading piece.
                if (placed >= body) break;
                nextPage();
            }
        }
        y = top;
        l.tableBottom = y;
    }
    l.graph = tSettings().Print.HideGraph == 0;
    if (l.graph) {
        // The graph box is inset 300 on the left and 200 on each other side, and starts 200 below
        // the table or the test information.
        PageBox graphBox{box.left + 300, y + 200, box.right - 200, box.bottom - 200};
        // A table that leaves too little room moves the graph onto a page of
        // its own, where it stands as on the graph picture.
        if (graphBox.bottom - graphBox.top < kMinReportGraphHeight) {
            // The page with the table pieces is closed first, so the graph's page follows it.
            l.graphOwnPage = true;
            l.pages.push_back(page);
            page = ReportPage{};
            page.kind = ReportPageKind::Graph;
            graphBox = {box.left + 300, box.top + 200, box.right - 200, box.bottom - 200};
        }
        page.graph = true;
        page.graphBox = graphBox;
        l.graphBox = graphBox;
    }
    // The last page is always pushed, so the report has at least one page even when both the table
    // and the graph are hidden.
    l.pages.push_back(page);
    const int samples = nSampleCount();
    if (samples >= 2 && tSettings().Print.DivisionGraph != 0) {
        // Every sample its graph: on as few pages as hold them, as many on
        // each as the samples shared out evenly give (the earlier pages one
        // more where they do not share out).
        const int pages = (samples + kDivisionGraphCells - 1) / kDivisionGraphCells;
        int first = 0;
        for (int k = 0; k < pages; ++k) {
            ReportPage division;
            division.kind = ReportPageKind::Division;
            division.firstSample = first;
            division.samples = samples / pages + (k < samples % pages ? 1 : 0);
            first += division.samples;
            l.pages.push_back(division);
        }
    }
    return l;
}

int ReportPageCount(const ReportCanvas& c) {
    // The whole layout is worked out again on each call, from the page that SetupPage read.
    return static_cast<int>(ComputeReportLayout(c, PageBoxOf(c.page)).pages.size());
}

void DrawReportPage(const ReportCanvas& c, int pageIndex, const PageBox& box, Prompts* prompts,
                    const ReportLayout* given) {
    // A layout is worked out only when none is given; the unused one stays empty.
    const ReportLayout worked = given ? ReportLayout{} : ComputeReportLayout(c, box);
    const ReportLayout& layout = given ? *given : worked;
    // An index outside the pages draws nothing.
    if (pageIndex < 0 || pageIndex >= static_cast<int>(layout.pages.size())) return;
    const int pages = static_cast<int>(layout.pages.size());
    const ReportPage& page = layout.pages[static_cast<std::size_t>(pageIndex)];
    const bool printer = c.target.IsPrinter();
    OutputSurface* s = c.target.Surface();
    const TextBox frame{static_cast<double>(box.left), static_cast<double>(box.top), static_cast<double>(box.right),
                        static_cast<double>(box.bottom)};
    auto table = [&] {
        for (const ReportTablePiece& piece : page.table)
            ReportStep(prompts, [&] {
                DrawResultTableBand(c, layout.tableLayout, piece.band, piece.top, piece.firstRow, piece.rowCount,
                                    box.bottom);
            });
    };
    auto graph = [&] {
        if (!page.graph) return;
        const PageBox& g = page.graphBox;
        ReportCanvas graph = c;
        // The copy's plot area is set, so the canvas the caller gave keeps its own.
        graph.target.plot = {g.left, g.top, g.right, g.bottom};
        // Narrower where the curves' legend goes beside it.
        ReportStep(prompts, [&] {
            const TickLabelState none;
            graph.target = WithLegendRoom(graph.target, c.parts.screen ? c.parts.screen->tickLabels : none, frame,
                                          c.parts.screen ? c.parts.screen->overlay : nullptr);
        });
        ReportStep(prompts, [&] { DrawReportGraph(graph, frame); });
        ReportStep(prompts, [&] { DrawAllCurves(graph.target, c.parts.screen ? c.parts.screen->overlay : nullptr); });
    };
    switch (page.kind) {
        case ReportPageKind::Main: {
            if (s && printer) SkipFailure([&] { s->SetLineWidth(2); });
            // The header and the test information skip their own failures.
            SkipFailure([&] { DrawReportHeader(c, box.left, box.top, box.right, box.bottom, prompts); });
            // A page number is drawn on page 1 only when the report has more than one page.
            SkipFailure([&] { if (pages > 1) DrawPageNumber(c, 1, pages, box.right, box.top); });
            SkipFailure([&] { DrawTestInfo(c, tDataInfo(), box.left, layout.headerBottom, box.right, &layout.info); });
            table();
            graph();
            break;
        }
        case ReportPageKind::Table:
        case ReportPageKind::Graph:
            ReportStep(prompts, [&] {
                // The frame is drawn at width 5 on the printer, and the width goes back to 2 for
                // the table's lines.
                if (printer) s->SetLineWidth(5);
                DrawBox(c.target, box.left, box.top, box.right, box.bottom, kBlack);
                if (printer) s->SetLineWidth(2);
            });
            // Sets the 8-point font before the table of a follow-on page is drawn.
            ReportStep(prompts, [&] { ReportFont(c, 8); });
            table();
            graph();
            ReportStep(prompts, [&] {
                DrawCompanyText(c, box.right, box.bottom);
                DrawPageNumber(c, pageIndex + 1, pages, box.right, box.top);
            });
            break;
        case ReportPageKind::Division:
            ReportStep(prompts,
                       [&] {
                           DrawDivisionGraphs(c, box.left, box.top, box.right, box.bottom, pageIndex + 1, pages,
                                              page.firstSample, page.samples);
                       });
            break;
    }
    // After any page kind, the printer's line width is put back to 1.
    if (s && printer) SkipFailure([&] { s->SetLineWidth(1); });
}

void ReportFailure(Prompts* prompts, const std::string& description) {
    WriteHistory(description);
    // The history always gets the description; a prompt is shown only when prompts is given.
    if (prompts) prompts->Show(description, kPrintTitle.In(tSettings().Language), PromptIcon::Critical);
}

void ShowPrinterError(Prompts* prompts, std::string_view reason) {
    const auto error = kPrinterError.Exactly(tSettings().Language);
    // Where the language has no exact text, neither the history nor a prompt gets anything.
    if (!error) return;
    std::string line(*error);
    // The reason goes only into the history line; the prompt shows the bare error text.
    if (!reason.empty()) line += " (" + std::string(reason) + ")";
    WriteHistory(line);
    if (prompts) prompts->Show(std::string(*error), kPrintTitle.In(tSettings().Language), PromptIcon::Critical);
}

std::string ReportPdfName(int sampleCount, std::string_view firstSamplePath, const std::filesystem::path& programFolder) {
    if (sampleCount <= 0) {
        // A count of zero or below means no sample is loaded; the UTF-8 bytes of the path are
        // copied into the returned string.
        const std::u8string name = (programFolder / "Sample.pdf").u8string();
        return std::string(name.begin(), name.end());
    }
    // The first sample's extension is replaced by ".pdf".
    return WithExtension(firstSamplePath, ".pdf");
}

}  // namespace qirel
