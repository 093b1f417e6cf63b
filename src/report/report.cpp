#include "report/report.h"

#include <exception>
#include <set>

#include "analysis/result_grid.h"
#include "core/data_info.h"
#include "core/history.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/save_path.h"
#include "core/settings_record.h"
#include "core/support_func.h"
#include "graph/drawing.h"
#include "graph/output_surface.h"
#include "graph/stored_curves.h"
#include "report/report_parts.h"

namespace qirel {

std::int32_t nPageLeft = 0, nPageTop = 0, nPageWidth = kReportPageWidth, nPageHeight = kReportPageHeight;

namespace {

Prompts* gPrompts = nullptr;
LogoPainter* gLogo = nullptr;

bool Korean() { return tSettings().Language == 0; }

void SetPage(double left, double top, double width, double height) {
    nPageLeft = RoundHalfEven32(left);
    nPageTop = RoundHalfEven32(top);
    nPageWidth = RoundHalfEven32(width);
    nPageHeight = RoundHalfEven32(height);
}

// Runs one step of the composition; a failure is shown and the next step runs.
template <class F>
void ReportStep(F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        ReportFailure(e.what());
    } catch (...) {
        ReportFailure(Korean() ? "알 수 없는 오류" : "Unknown error");
    }
}

}  // namespace

std::int16_t SetupPage(PageBox& box) {
    const bool printer = nSurface == kPrinterSurface;
    bool failed = false;
    try {
        const OutputSurface* s = CurrentSurface();
        if (!s) throw SurfaceError("no page surface");
        SetPage(s->ScaleLeft(), s->ScaleTop(), s->ScaleWidth(), s->ScaleHeight());
    } catch (...) {
        failed = true;
    }
    if (failed) {
        if (printer) return -1;
        SetPage(0, 0, kReportPageWidth, kReportPageHeight);
    }
    box = {nPageLeft + kReportPageMargin, nPageTop + kReportPageMargin, nPageWidth - kReportPageMargin,
           nPageHeight - kReportPageMargin};
    return 0;
}

ReportLayout ComputeReportLayout(const PageBox& box) {
    constexpr std::int32_t kRow = 60;  // a row of the result table
    ReportLayout l;
    l.headerBottom = box.top + ReportHeaderHeight();
    const TestInfoRows rows = CountTestInfoRows(tDataInfo());
    l.infoBottom = l.headerBottom + (rows.data + rows.remark) * 70;
    std::int32_t y = l.infoBottom;
    ReportPage page;
    l.table = tSettings().Print.HideResult == 0;
    if (l.table) {
        const int head = ResultTableHeadRows(), body = ResultTableBodyRows();
        std::int32_t top = y + 10;
        int placed = 0;
        for (;;) {
            // The body rows that fit below the heading rows; on a page of its
            // own the table takes at least one, so that it always ends.
            const int room = (box.bottom - top) / kRow - head;
            const int least = page.kind == ReportPageKind::Main ? 0 : 1;
            const int count = std::min(body - placed, std::max(room, least));
            page.table = true;
            page.firstRow = placed;
            page.rowCount = count;
            page.tableTop = top;
            page.tableBottom = top + kRow * (head + count);
            placed += count;
            if (placed >= body) break;
            l.pages.push_back(page);
            page = ReportPage{};
            page.kind = ReportPageKind::Table;
            top = box.top;
        }
        y = page.tableBottom;
        l.tableBottom = y;
    }
    l.graph = tSettings().Print.HideGraph == 0;
    if (l.graph) {
        PageBox graphBox{box.left + 300, y + 200, box.right - 200, box.bottom - 200};
        // A table that leaves too little room moves the graph onto a page of
        // its own, where it stands as on the graph picture.
        if (graphBox.bottom - graphBox.top < kMinReportGraphHeight) {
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
    l.pages.push_back(page);
    if (nSampleCount() >= 2 && tSettings().Print.DivisionGraph != 0) {
        ReportPage division;
        division.kind = ReportPageKind::Division;
        l.pages.push_back(division);
    }
    return l;
}

int ReportPageCount() {
    const PageBox box{kReportPageMargin, kReportPageMargin, kReportPageWidth - kReportPageMargin,
                      kReportPageHeight - kReportPageMargin};
    return static_cast<int>(ComputeReportLayout(box).pages.size());
}

void DrawReportPage(int pageIndex, const PageBox& box) {
    const ReportLayout layout = ComputeReportLayout(box);
    if (pageIndex < 0 || pageIndex >= static_cast<int>(layout.pages.size())) return;
    const int pages = static_cast<int>(layout.pages.size());
    const ReportPage& page = layout.pages[static_cast<std::size_t>(pageIndex)];
    const std::int16_t surface = nSurface;
    const bool printer = surface == kPrinterSurface;
    const TextBox frame{static_cast<double>(box.left), static_cast<double>(box.top), static_cast<double>(box.right),
                        static_cast<double>(box.bottom)};
    auto table = [&] {
        if (page.table)
            ReportStep([&] {
                DrawResultTable(box.left, page.tableTop, box.right, box.bottom, -1, page.firstRow, page.rowCount);
            });
    };
    auto graph = [&] {
        if (!page.graph) return;
        const PageBox& g = page.graphBox;
        ReportStep([&] { DrawReportGraph(g.left, g.top, g.right, g.bottom, frame); });
        ReportStep([&] { DrawAllCurves(surface); });
    };
    switch (page.kind) {
        case ReportPageKind::Main: {
            OutputSurface* s = CurrentSurface();
            if (s && printer) SkipFailure([&] { s->SetLineWidth(2); });
            // The header and the test information skip their own failures.
            SkipFailure([&] { DrawReportHeader(box.left, box.top, box.right, box.bottom); });
            SkipFailure([&] { if (pages > 1) DrawPageNumber(1, pages, box.right, box.top); });
            SkipFailure([&] { DrawTestInfo(tDataInfo(), box.left, layout.headerBottom, box.right); });
            table();
            graph();
            break;
        }
        case ReportPageKind::Table:
        case ReportPageKind::Graph:
            ReportStep([&] {
                if (printer) CurrentSurface()->SetLineWidth(5);
                DrawBox(box.left, box.top, box.right, box.bottom, kBlack);
                if (printer) CurrentSurface()->SetLineWidth(2);
            });
            ReportStep([&] { ReportFont(8); });
            table();
            graph();
            nSurface = surface;
            ReportStep([&] {
                DrawCompanyText(box.right, box.bottom);
                DrawPageNumber(pageIndex + 1, pages, box.right, box.top);
            });
            break;
        case ReportPageKind::Division:
            ReportStep([&] { DrawDivisionGraphs(box.left, box.top, box.right, box.bottom, pageIndex + 1, pages); });
            break;
    }
    nSurface = surface;
    if (OutputSurface* s = CurrentSurface(); s && printer) SkipFailure([&] { s->SetLineWidth(1); });
}

void AttachReportPrompts(Prompts* prompts) { gPrompts = prompts; }
Prompts* AttachedReportPrompts() { return gPrompts; }

void ReportFailure(const std::string& description) {
    WriteHistory(description);
    if (gPrompts) gPrompts->Show(description, Korean() ? "인쇄오류" : "PRINT", PromptIcon::Critical);
}

void ShowPrinterError() {
    if (tSettings().Language == 0) {
        WriteHistory("프린터 오류입니다.");
        if (gPrompts) gPrompts->Show("프린터 오류입니다.", "인쇄오류", PromptIcon::Critical);
    } else if (tSettings().Language == 1) {
        WriteHistory("PRINT ERROR !!!");
        if (gPrompts) gPrompts->Show("PRINT ERROR !!!", "PRINT", PromptIcon::Critical);
    }
}

std::string ReportPdfName(int sampleCount, std::string_view firstSamplePath, const std::filesystem::path& programFolder) {
    if (sampleCount <= 0) {
        const std::u8string name = (programFolder / "Sample.pdf").u8string();
        return std::string(name.begin(), name.end());
    }
    return WithExtension(firstSamplePath, ".pdf");
}

void AttachLogoPainter(LogoPainter* painter) { gLogo = painter; }
LogoPainter* AttachedLogoPainter() { return gLogo; }

}  // namespace qirel
