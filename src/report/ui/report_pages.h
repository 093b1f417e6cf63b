// The report on the Qt surfaces: a page drawn on any page surface (preview
// page, printer, picture), the whole report sent to a printer or a PDF file
// as one document, the Print command's printer dialog, and the logo.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "graph/ui/painter_surface.h"
#include "report/report.h"

class QPrinter;
class QWidget;

namespace qirel {

// Page `pageIndex` (0 … ReportPageCount() − 1) of the report on `page`: the
// surface is drawn on as surface `code` (kPrinterSurface or kPreviewSurface;
// the preview matches its font sizes to the printer of `parts`) with a scale
// of 2400 × 3300 page units over its whole area, is cleared (a page picture
// turns white) and the page is drawn in the page box 150 units inside.
// Failures are told through `prompts` (DrawReportPage).
// `layout`: what ReportLayoutOn gave for the same page and surface (none:
// it is worked out for the page).
void MakeReportPage(const ReportParts& parts, PainterSurface& page, std::int16_t code, int pageIndex,
                    Prompts* prompts, const ReportLayout* layout = nullptr);
// The report's layout on `page` as surface `code`, set up as MakeReportPage
// sets it up (nothing is drawn); none where the printer cannot be set up.
std::optional<ReportLayout> ReportLayoutOn(const ReportParts& parts, PainterSurface& page, std::int16_t code);

// Draws every page of the report on `printer` as one document (one print
// job, a new sheet for each page), in the orientation of the print settings.
// False, after the printer error was shown (its history line with the
// reason the printer gave, where it gave one), when the printer cannot be used.
// `pages` (when given) is set to the number of pages drawn.
bool PrintReport(const ReportParts& parts, QPrinter& printer, Prompts* prompts, int* pages = nullptr);

// The report as a PDF file at `path` (the fonts embedded); false when the
// file cannot be written. `pages` (when given) is set to its page count.
bool WriteReportPdf(const ReportParts& parts, const QString& path, Prompts* prompts, int* pages = nullptr);

// The Print command: the printer dialog and, when the operator prints, the
// report. A PDF file counts as a printer: with no print queue the dialog
// opens with the PDF output chosen and a file proposed (ReportPdfName); the
// printer error is shown only where neither a queue nor the PDF output can
// be used (the PDF printer is not usable, or the file cannot be written).
class ReportPrinting {
public:
    // Whether any print queue is installed; the system's answer by default.
    std::function<bool()> printersAvailable;
    // Lets the operator choose the printer (or the PDF file); true to print.
    // The printer dialog over `parent` by default.
    std::function<bool(QPrinter&, QWidget* parent)> choosePrinter;

    // `programFolder`: where the proposed PDF goes with no sample loaded;
    // `prompts`: where the printer error and the report's failures are told
    // (nullptr: the message history only); `parts`: what the report's pages
    // take of the program.
    ReportPrinting(std::filesystem::path programFolder, Prompts* prompts, ReportParts parts = {});
    void Print(QWidget* parent);

private:
    std::filesystem::path folder_;
    Prompts* prompts_;
    ReportParts parts_;
};

// The header's logo read with Qt's picture readers straight from its file
// (a regular file of at most kMaxLogoBytes, whose picture claims at most
// kMaxLogoPixels) and painted on a painter surface. The picture of the last
// file measured is kept, or why it gave none: that file is read again only
// when it changed (another file, size or time) since.
class QtLogoPainter : public LogoPainter {
public:
    LogoMeasure Measure(const std::string& path) override;
    // Paints the picture the last Measure read, where that was of `path`
    // and gave one (otherwise nothing).
    void Paint(OutputSurface& surface, const std::string& path, double x, double y, double width, double height,
               bool blackAndWhite) override;

private:
    // Which file, and as it was.
    struct FileStamp {
        std::uint64_t device = 0, inode = 0;
        std::int64_t size = 0, seconds = 0, nanoseconds = 0;
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };
    // The file last measured: its picture (none where it gave none) and
    // what Measure found.
    struct Kept {
        std::string path;
        FileStamp stamp;
        QImage image;
        LogoMeasure measure;
    };
    std::optional<Kept> kept_;
};

}  // namespace qirel
