#include "report/ui/report_pages.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "core/busy_pointer.h"
#include "core/fileio.h"
#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "graph/output_surface.h"

namespace qirel {

void MakeReportPage(const ReportParts& parts, PainterSurface& page, std::int16_t code, int pageIndex,
                    Prompts* prompts) {
    page.SetScale(0, 0, kReportPageWidth, kReportPageHeight);
    ReportCanvas canvas = MakeReportCanvas(parts, &page, code);
    page.Clear();
    PageBox box;
    if (SetupPage(canvas, box) != 0) return;
    DrawReportPage(canvas, pageIndex, box, prompts);
}

bool PrintReport(const ReportParts& parts, QPrinter& printer, Prompts* prompts) {
    // Line widths are printer dots: at 600 dots per inch the frame (5) and
    // the grid lines (2) read on paper as they are meant to.
    printer.setResolution(600);
    printer.setPageOrientation(tSettings().Print.Landscape != 0 ? QPageLayout::Landscape : QPageLayout::Portrait);
    BusyPointer busy;
    PrinterSurface surface(printer);
    const int pages = ReportPageCount(parts);
    try {
        for (int i = 0; i < pages; ++i) {
            if (i > 0) surface.NewPage();
            MakeReportPage(parts, surface, kPrinterSurface, i, prompts);
        }
        surface.EndDocument();
    } catch (const SurfaceError&) {
        surface.EndDocument();
        ShowPrinterError(prompts);
        return false;
    }
    return true;
}

bool WriteReportPdf(const ReportParts& parts, const QString& path, Prompts* prompts) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setCreator("Qirel");
    if (!PrintReport(parts, printer, prompts)) return false;
    const QFileInfo written(path);
    return written.exists() && written.size() > 0;
}

ReportPrinting::ReportPrinting(std::filesystem::path programFolder, Prompts* prompts, ReportParts parts)
    : folder_(std::move(programFolder)), prompts_(prompts), parts_(parts) {
    printersAvailable = [] { return !QPrinterInfo::availablePrinters().isEmpty(); };
    choosePrinter = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
        return dialog.exec() == QDialog::Accepted;
    };
}

void ReportPrinting::Print(QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(tSettings().Print.Landscape != 0 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!printersAvailable()) {
        // No print queue: the printer is a PDF file, the dialog opens with
        // it chosen and its name proposed.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setCreator("Qirel");
        const std::string name =
            ReportPdfName(nSampleCount(), nSampleCount() > 0 ? aSampleFile(0) : std::string(), folder_);
        printer.setOutputFileName(QString::fromStdString(name));
        printer.setDocName(QFileInfo(printer.outputFileName()).completeBaseName());
        if (!printer.isValid()) {
            ShowPrinterError(prompts_);
            return;
        }
    }
    if (!choosePrinter(printer, parent)) return;
    PrintReport(parts_, printer, prompts_);
}

// ---- Logo ----

const QImage* QtLogoPainter::Load(const std::string& path) {
    if (auto it = images_.find(path); it != images_.end()) return it->second.isNull() ? nullptr : &it->second;
    // Read through the program's reader, which takes only a regular file and
    // never waits on a pipe; the picture's format is told from its bytes.
    QImage image;
    const std::u8string u8(path.begin(), path.end());
    if (const auto bytes = ReadWholeFile(std::filesystem::path(u8))) {
        QByteArray data(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        image = reader.read();
    }
    const QImage& kept = images_[path] = image;
    return kept.isNull() ? nullptr : &kept;
}

bool QtLogoPainter::Measure(const std::string& path, double& width, double& height) {
    images_.erase(path);  // the file may have changed since the last report
    const QImage* image = Load(path);
    if (!image) return false;
    width = image->width();
    height = image->height();
    return true;
}

void QtLogoPainter::Paint(OutputSurface& page, const std::string& path, double x, double y, double width,
                          double height, bool blackAndWhite) {
    const QImage* image = Load(path);
    auto* surface = dynamic_cast<PainterSurface*>(&page);
    if (!image || !surface) return;
    const QImage shown = blackAndWhite ? image->convertToFormat(QImage::Format_Grayscale8) : *image;
    surface->Picture(shown, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + width),
                     static_cast<float>(y + height));
}

}  // namespace qirel
