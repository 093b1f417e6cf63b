// report: the files loaded as analyze loads them, the result grid and the
// graph's tick texts laid out as the main window lays them out after an
// open, and the report the Print command would print written as PDF.
#include <QApplication>
#include <QFont>
#include <QStringList>

#include <cstdlib>

#include "analysis/recalc.h"
#include "analysis/lot_results.h"
#include "analysis/result_grid.h"
#include "analysis/yield_marks.h"
#include "core/settings_record.h"
#include "graph/axis_labels.h"
#include "graph/graph_screen.h"
#include "graph/graph_setup.h"
#include "graph/stored_curves.h"
#include "inspect/commands.h"
#include "report/report.h"
#include "report/ui/report_pages.h"

namespace qirel::inspect {

namespace fs = std::filesystem;

namespace {

// The report's messages (an unreadable logo, a failing step) on standard error.
class ErrorPrompts : public Prompts {
public:
    void Show(std::string_view text, std::string_view, PromptIcon) override { PrintMessage(std::string(text)); }
    bool Ask(std::string_view, std::string_view) override { return false; }
    bool AskWarned(std::string_view, std::string_view) override { return false; }
    bool AskRetry(std::string_view text, std::string_view, PromptIcon) override {
        PrintMessage(std::string(text));
        return false;
    }
    FileDialogResult OpenFiles(const FileDialogRequest&) override { return {}; }
    FileDialogResult SaveFile(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> ChooseFolder(std::string_view, std::string_view) override { return std::nullopt; }
};

}  // namespace

int RunReport(const std::vector<fs::path>& files, const fs::path& pdf, const std::optional<fs::path>& home) {
    std::vector<std::string> problems;
    LotResults lot;
    LoadFiles(lot, files, home, problems);

    // The window's state after an open: the grid laid out and filled, the
    // ranges taken from the samples when automatic, the tick texts.
    BuildResultGrid(lot);
    RecalcAllResults(lot);
    if (tSettings().View.AutoScale[1] == -1) AutoScaleLoaded();
    const GraphSetup& g = CurrentGraph();
    GraphScreen screen;  // no picture: the tick texts alone
    LayoutTickLabels(screen, g.YLines, g.XLines);

    // Drawing needs a GUI application; without a display it draws off screen.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "qirel-inspect";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    // The program's faces: DejaVu Sans for Latin text, NanumGothic for Hangul.
    QFont font = QApplication::font();
    font.setFamilies(QStringList{"DejaVu Sans", "NanumGothic"});
    QApplication::setFont(font);

    ErrorPrompts prompts;
    ResultMarksOverlay marks;
    screen.overlay = &marks;
    QtLogoPainter logo;
    ReportLogo headerLogo{&logo, {}};

    const ReportParts parts{&screen, &headerLogo, &lot};
    int pages = 0;
    const bool written = WriteReportPdf(parts, QString::fromStdString(pdf.string()), &prompts, &pages);
    if (!written) throw CommandError(kExitBadFile, pdf.string() + ": the report could not be written");
    PrintMessage(pdf.string() + ": " + std::to_string(pages) + " page(s) written");
    for (const auto& p : problems) PrintMessage(p);
    return problems.empty() ? kExitOk : kExitBadFile;
}

}  // namespace qirel::inspect
