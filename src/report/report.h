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
#include "report/report_parts.h"

namespace qirel {

// Below this height (page units) the graph of page 1 gets a page of its own.
inline constexpr std::int32_t kMinReportGraphHeight = 800;
// A page of one graph per sample holds this many samples at most; more
// samples take as many such pages as they need, shared out evenly.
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
// The page box of a page as SetupPage read it: kReportPageMargin inside it.
PageBox PageBoxOf(const PageFrame& page);

// What a page of the report holds.
enum class ReportPageKind {
    Main,       // header, test information, result table and (when it fits) the graph
    Table,      // the result table going on from the page before, its heading rows again,
                // and the graph below it when it fits
    Graph,      // the graph when the result table left too little room for it
    Division,   // one graph per sample, for some of the samples
};

// The result table as laid out on a surface. Its values and row labels share
// one font size, the largest (up to 8 points) at which every value fits its
// column; its heading texts share another, a column title wrapping to two
// lines before the size goes down. Where even kLeastTablePoints cannot hold
// every column across the page, the item columns go on in further bands,
// each under the one before with the row labels and the heading rows again,
// as many bands as every shown item takes.
inline constexpr double kLeastTablePoints = 6;
// The room between one band and the next (a row's height).
inline constexpr std::int32_t kTableBandGap = 60;
struct ResultTableBand {
    int first = 1;   // grid column of its first item column
    int count = 0;   // how many item columns it holds
    // Its column edges: the table's left end, the label column's right edge,
    // then the right edge of each item column (none beyond the right end).
    std::vector<std::int32_t> edges;
    std::int32_t widestValue = 0;  // of its values, page units at the layout's bodyPoints
};
struct ResultTableLayout {
    double bodyPoints = 8;   // the values and the row labels
    double headPoints = 8;   // the heading texts
    // The title of each grid column on one line, or split in two.
    std::vector<std::vector<std::string>> titleLines;
    bool wrappedTitles = false;
    std::vector<ResultTableBand> bands;
    // The rows each body row takes: 2 where its label does not fit the label
    // column at kLeastTablePoints and goes on in a second line, else 1.
    std::vector<int> bodySpans;
    int Span(int bodyRow) const {
        return bodyRow >= 0 && static_cast<std::size_t>(bodyRow) < bodySpans.size()
                   ? bodySpans[static_cast<std::size_t>(bodyRow)]
                   : 1;
    }
};

// A piece of the result table on a page: the heading rows of band `band`
// and `rowCount` of its body rows from body row `firstRow`.
struct ReportTablePiece {
    int band = 0;
    int firstRow = 0;
    int rowCount = 0;
    std::int32_t top = 0, bottom = 0;
};

// One page of the report as laid out.
struct ReportPage {
    ReportPageKind kind = ReportPageKind::Main;
    std::vector<ReportTablePiece> table;  // the pieces of the result table on it, top down
    bool graph = false;           // the graph stands on it
    PageBox graphBox;
    // A page of one graph per sample: the samples from slot firstSample on.
    int firstSample = 0, samples = 0;
};

// Where the parts of the report stand for a page box on the canvas' surface
// (its text measures decide the result table's bands; every height depends
// only on the settings, the records and those bands). A band of the result
// table longer than the room below the test information goes on at the top
// of the next page, with its heading rows again, and so on until its
// statistic rows; the next band follows a row's height below it, or at the
// top of the next page where its heading and one row do not fit. The graph
// follows the table's last piece when at least kMinReportGraphHeight is left
// below it, otherwise it gets a page of its own.
struct ReportLayout {
    std::int32_t headerBottom = 0;  // the header line
    std::int32_t infoBottom = 0;    // bottom of the test information block
    TestInfoLayout info;            // the block's columns and rows
    bool table = false;
    ResultTableLayout tableLayout;  // (when shown)
    std::int32_t tableBottom = 0;   // bottom rule of the result table's last piece (when shown)
    bool graph = false;             // the graph is drawn at all
    bool graphOwnPage = false;      // … on a page of its own
    PageBox graphBox;               // its box
    std::vector<ReportPage> pages;
};
ReportLayout ComputeReportLayout(const ReportCanvas& c, const PageBox& box);

// The number of pages of the report as things stand, drawn on the canvas'
// surface in the page box of its page (as SetupPage read it).
int ReportPageCount(const ReportCanvas& c);

// Draws page `pageIndex` (0-based) of the report into `box` on the canvas.
// A failure of the header or the test information skips that step
// silently; any other failure is shown with its description through
// `prompts` (nullptr: the message history only) and drawing goes on with the
// next step.
// `layout`: what ComputeReportLayout gave for this canvas and box (none: it
// is worked out here).
void DrawReportPage(const ReportCanvas& c, int pageIndex, const PageBox& box, Prompts* prompts,
                    const ReportLayout* layout = nullptr);

// Shows a failure of the report with the critical icon through `prompts`
// (nullptr: nowhere), and writes it to the message history.
void ReportFailure(Prompts* prompts, const std::string& description);
// The printer error: "PRINT ERROR !!!" / "프린터 오류입니다." by the language,
// through `prompts` (nullptr: nowhere), and in the message history followed
// by " (<reason>)" where the printer gave a reason.
void ShowPrinterError(Prompts* prompts, std::string_view reason = {});

// The file proposed for the report where the printer is a PDF file: beside
// the first loaded sample, its extension (whatever its length) ".pdf"; with
// no sample loaded "Sample.pdf" in the program folder.
std::string ReportPdfName(int sampleCount, std::string_view firstSamplePath, const std::filesystem::path& programFolder);

// ---- The logo of the header ----

// The largest logo file read, and the most pixels its picture may claim
// (5000 × 5000, any uncompressed form of which stays within the bytes):
// such a picture already prints more finely in the header than any printer
// shows it. Larger ones are refused before their pixels are read.
inline constexpr std::int64_t kMaxLogoBytes = 128LL * 1024 * 1024;
inline constexpr std::int64_t kMaxLogoPixels = 25'000'000;

// Why a logo file gives no picture.
enum class LogoFault {
    None,
    Missing,     // no file of that name (the logo was never put there): nothing is said
    Folder,
    NotRegular,  // a pipe, a device, a socket
    LinkLoop,    // its symbolic links form a loop
    TooLarge,    // above kMaxLogoBytes, or claiming more than kMaxLogoPixels
    NotPicture,  // no picture any reader knows, or one that cannot be decoded
    Unreadable,  // the system refused it (its reason in `systemReason`)
};

// What reading a logo file found: the picture's natural width and height in
// any unit, or why there is none.
struct LogoMeasure {
    LogoFault fault = LogoFault::None;
    double width = 0, height = 0;
    std::string systemReason;
};

// The message for a logo that gives no picture, naming its reason, in the
// language of the settings: "Cannot read the logo picture: <path> (<why>)".
// Empty for LogoFault::None and LogoFault::Missing.
std::string LogoFaultMessage(const std::string& path, const LogoMeasure& measure);

// Reads and paints the report logo; the Qt side makes one.
class LogoPainter {
public:
    virtual ~LogoPainter() = default;
    // The picture's natural size, or why it cannot be used.
    virtual LogoMeasure Measure(const std::string& path) = 0;
    // Paints the picture stretched into the rectangle (page units) on
    // `surface`; grey tones only with `blackAndWhite`.
    virtual void Paint(OutputSurface& surface, const std::string& path, double x, double y, double width,
                       double height, bool blackAndWhite) = 0;
};

}  // namespace qirel
