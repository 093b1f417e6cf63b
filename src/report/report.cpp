#include "report/report.h"

#include <exception>
#include <set>

#include "analysis/result_grid.h"
#include "core/data_info.h"
#include "core/history.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/settings.h"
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

bool Korean() { return tSettings.Language == 0; }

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
    ReportLayout l;
    l.headerBottom = box.top + ReportHeaderHeight();
    const TestInfoRows rows = CountTestInfoRows(tDataInfo);
    l.infoBottom = l.headerBottom + (rows.data + rows.remark) * 70;
    std::int32_t y = l.infoBottom;
    l.table = tSettings.Print.HideResult == 0;
    if (l.table) {
        l.tableBottom = y + 10 + 60 * ResultTableRuleCount();
        y = l.tableBottom;
    }
    l.pages.push_back(ReportPageKind::Main);
    l.graph = tSettings.Print.HideGraph == 0;
    if (l.graph) {
        l.graphBox = {box.left + 300, y + 200, box.right - 200, box.bottom - 200};
        // A table that leaves too little room (or runs past the page) moves
        // the graph onto a page of its own, where it stands as on the graph
        // picture.
        if (l.graphBox.bottom - l.graphBox.top < kMinReportGraphHeight) {
            l.graphOwnPage = true;
            l.graphBox = {box.left + 300, box.top + 200, box.right - 200, box.bottom - 200};
            l.pages.push_back(ReportPageKind::Graph);
        }
    }
    if (nSampleCount() >= 2 && tSettings.Print.DivisionGraph != 0) l.pages.push_back(ReportPageKind::Division);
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
    const std::int16_t surface = nSurface;
    switch (layout.pages[static_cast<std::size_t>(pageIndex)]) {
        case ReportPageKind::Main: {
            OutputSurface* s = CurrentSurface();
            if (s && surface == kPrinterSurface) SkipFailure([&] { s->SetLineWidth(2); });
            std::int32_t y = box.top + ReportHeaderHeight();
            // The header and the test information skip their own failures.
            SkipFailure([&] { y = DrawReportHeader(box.left, box.top, box.right, box.bottom); });
            SkipFailure([&] { if (pages > 1) DrawPageNumber(1, pages, box.right, box.top); });
            SkipFailure([&] { y = DrawTestInfo(tDataInfo, box.left, y, box.right); });
            if (layout.table) ReportStep([&] { y = DrawResultTable(box.left, y + 10, box.right, box.bottom, -1); });
            if (layout.graph && !layout.graphOwnPage) {
                ReportStep([&] { DrawReportGraph(box.left + 300, y + 200, box.right - 200, box.bottom - 200); });
                ReportStep([&] { DrawAllCurves(surface); });
            }
            break;
        }
        case ReportPageKind::Graph:
            ReportStep([&] {
                if (surface == kPrinterSurface) CurrentSurface()->SetLineWidth(5);
                DrawBox(box.left, box.top, box.right, box.bottom, kBlack);
                if (surface == kPrinterSurface) CurrentSurface()->SetLineWidth(2);
            });
            ReportStep([&] { DrawReportGraph(box.left + 300, box.top + 200, box.right - 200, box.bottom - 200); });
            ReportStep([&] { DrawAllCurves(surface); });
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
    if (OutputSurface* s = CurrentSurface(); s && surface == kPrinterSurface) SkipFailure([&] { s->SetLineWidth(1); });
}

void AttachReportPrompts(Prompts* prompts) { gPrompts = prompts; }
Prompts* AttachedReportPrompts() { return gPrompts; }

void ReportFailure(const std::string& description) {
    WriteHistory(description);
    if (gPrompts) gPrompts->Show(description, Korean() ? "인쇄오류" : "PRINT", PromptIcon::Critical);
}

void ShowPrinterError() {
    if (tSettings.Language == 0) {
        WriteHistory("프린터 오류입니다.");
        if (gPrompts) gPrompts->Show("프린터 오류입니다.", "인쇄오류", PromptIcon::Critical);
    } else if (tSettings.Language == 1) {
        WriteHistory("PRINT ERROR !!!");
        if (gPrompts) gPrompts->Show("PRINT ERROR !!!", "PRINT", PromptIcon::Critical);
    }
}

void AttachLogoPainter(LogoPainter* painter) { gLogo = painter; }
LogoPainter* AttachedLogoPainter() { return gLogo; }

}  // namespace qirel
