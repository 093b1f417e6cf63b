// The test report: its pages composed on any page surface (printer, preview
// page, picture, recording surface) in page units, 2400 across and 3300 down
// on every page, portrait and landscape alike.
//
// The report is drawn page by page: ReportPageCount() tells how many pages
// the report has with the samples and settings as they stand, and
// DrawReportPage() draws one of them into a page box on the canvas it is
// given. The Qt side (report/ui/report_pages.h) sets a surface up as a page
// and sends the pages to the printer or a PDF file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/prompts.h"
#include "graph/output_surface.h"
#include "report/report_canvas.h"

namespace qirel {

// Below this height (page units) the graph of page 1 gets a page of its own.
inline constexpr std::int32_t kMinReportGraphHeight = 800;
// Page 2 holds one graph per sample for this many samples at most.
inline constexpr int kDivisionGraphCells = 10;

// A canvas on `page` as surface `kind` (the printer of the parts' screen for
// the fonts), with the default page.
ReportCanvas MakeReportCanvas(const ReportParts& parts, OutputSurface* page, std::int16_t kind);

// Reads the scale of the canvas' page surface into its page and returns the
// page box 150 units inside it. -1 when the printer is the canvas' surface
// and it cannot be used (no surface object, or it fails); on the other
// surfaces a missing or failing surface gives the default page (left and top
// 0, width 2400, height 3300). 0 otherwise.
std::int16_t SetupPage(ReportCanvas& c, PageBox& box);

// What a page of the report holds.
enum class ReportPageKind {
    Main,       // header, test information, result table and (when it fits) the graph
    Table,      // the result table going on from the page before, its heading rows again,
                // and the graph below it when it fits
    Graph,      // the graph when the result table left too little room for it
    Division,   // one graph per sample
};

// One page of the report as laid out.
struct ReportPage {
    ReportPageKind kind = ReportPageKind::Main;
    bool table = false;           // a piece of the result table stands on it
    int firstRow = 0;             // … from this body row (samples, then statistics)
    int rowCount = 0;             // … this many of them
    std::int32_t tableTop = 0, tableBottom = 0;
    bool graph = false;           // the graph stands on it
    PageBox graphBox;
};

// Where the parts of the report stand for a page box (worked out without
// drawing: every height depends only on the settings and the records). A
// result table longer than the room below the test information goes on at
// the top of the next page, with its heading rows again, and so on until
// its statistic rows; the graph follows the table's last piece when at
// least kMinReportGraphHeight is left below it, otherwise it gets a page of
// its own.
struct ReportLayout {
    std::int32_t headerBottom = 0;  // the header line
    std::int32_t infoBottom = 0;    // bottom of the test information block
    bool table = false;
    std::int32_t tableBottom = 0;   // bottom rule of the result table's last piece (when shown)
    bool graph = false;             // the graph is drawn at all
    bool graphOwnPage = false;      // … on a page of its own
    PageBox graphBox;               // its box
    std::vector<ReportPage> pages;
};
ReportLayout ComputeReportLayout(const ReportParts& parts, const PageBox& box);

// The number of pages of the report as things stand.
int ReportPageCount(const ReportParts& parts);

// Draws page `pageIndex` (0-based) of the report into `box` on the canvas.
// A failure of the header or the test information skips that step
// silently; any other failure is shown with its description through
// `prompts` (nullptr: the message history only) and drawing goes on with the
// next step.
void DrawReportPage(const ReportCanvas& c, int pageIndex, const PageBox& box, Prompts* prompts);

// Shows a failure of the report with the critical icon through `prompts`
// (nullptr: nowhere), and writes it to the message history.
void ReportFailure(Prompts* prompts, const std::string& description);
// The printer error: "PRINT ERROR !!!" / "프린터 오류입니다." by the language,
// in the message history and through `prompts` (nullptr: nowhere).
void ShowPrinterError(Prompts* prompts);

// The file proposed for the report where the printer is a PDF file: beside
// the first loaded sample, its extension (whatever its length) ".pdf"; with
// no sample loaded "Sample.pdf" in the program folder.
std::string ReportPdfName(int sampleCount, std::string_view firstSamplePath, const std::filesystem::path& programFolder);

// ---- The logo of the header ----

// Reads and paints the report logo; the Qt side makes one.
class LogoPainter {
public:
    virtual ~LogoPainter() = default;
    // The picture's natural width and height in any unit; false when the file
    // cannot be read as a picture.
    virtual bool Measure(const std::string& path, double& width, double& height) = 0;
    // Paints the picture stretched into the rectangle (page units) on
    // `surface`; grey tones only with `blackAndWhite`.
    virtual void Paint(OutputSurface& surface, const std::string& path, double x, double y, double width,
                       double height, bool blackAndWhite) = 0;
};

}  // namespace qirel
