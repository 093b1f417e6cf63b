#include "report/ui/report_pages.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/busy_pointer.h"
#include "core/fileio.h"
#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "graph/output_surface.h"

namespace qirel {

void MakeReportPage(const ReportParts& parts, PainterSurface& page, std::int16_t code, int pageIndex,
                    Prompts* prompts, const ReportLayout* layout) {
    page.SetScale(0, 0, kReportPageWidth, kReportPageHeight);
    ReportCanvas canvas = MakeReportCanvas(parts, &page, code);
    page.Clear();
    PageBox box;
    if (SetupPage(canvas, box) != 0) return;
    DrawReportPage(canvas, pageIndex, box, prompts, layout);
}

std::optional<ReportLayout> ReportLayoutOn(const ReportParts& parts, PainterSurface& page, std::int16_t code) {
    page.SetScale(0, 0, kReportPageWidth, kReportPageHeight);
    ReportCanvas canvas = MakeReportCanvas(parts, &page, code);
    PageBox box;
    if (SetupPage(canvas, box) != 0) return std::nullopt;
    return ComputeReportLayout(canvas, box);
}

bool PrintReport(const ReportParts& parts, QPrinter& printer, Prompts* prompts, int* pageCount) {
    // Line widths are printer dots: at 600 dots per inch the frame (5) and
    // the grid lines (2) read on paper as they are meant to.
    printer.setResolution(600);
    printer.setPageOrientation(tSettings().Print.Landscape != 0 ? QPageLayout::Landscape : QPageLayout::Portrait);
    BusyPointer busy;
    PrinterSurface surface(printer);
    try {
        const std::optional<ReportLayout> layout = ReportLayoutOn(parts, surface, kPrinterSurface);
        if (!layout) {
            // The page cannot be set up on the printer, for no reason known here.
            surface.EndDocument();
            ShowPrinterError(prompts);
            return false;
        }
        const int pages = static_cast<int>(layout->pages.size());
        if (pageCount) *pageCount = pages;
        for (int i = 0; i < pages; ++i) {
            if (i > 0) surface.NewPage();
            MakeReportPage(parts, surface, kPrinterSurface, i, prompts, &*layout);
        }
        surface.EndDocument();
    } catch (const SurfaceError& e) {
        surface.EndDocument();
        ShowPrinterError(prompts, e.what());
        return false;
    }
    return true;
}

bool WriteReportPdf(const ReportParts& parts, const QString& path, Prompts* prompts, int* pages) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setCreator("Qirel");
    if (!PrintReport(parts, printer, prompts, pages)) return false;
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

LogoMeasure QtLogoPainter::Measure(const std::string& path) {
    LogoMeasure m;
    auto refuse = [&](LogoFault fault, std::string reason = {}) {
        kept_.reset();
        m.fault = fault;
        m.systemReason = std::move(reason);
        return m;
    };
    // Opened without waiting (a pipe would wait for its writer), then read
    // only as a regular file of a bounded size, and by the picture reader
    // straight from the file: nothing beyond what the reader asks for is read.
    const int fd = ::open(Utf8Path(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int e = errno;
        switch (e) {
            case ENOENT:
            case ENOTDIR: return refuse(LogoFault::Missing);
            case ELOOP: return refuse(LogoFault::LinkLoop);
            case EISDIR: return refuse(LogoFault::Folder);
            default: return refuse(LogoFault::Unreadable, std::strerror(e));
        }
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(LogoFault::Unreadable, file.errorString().toStdString());
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) return refuse(LogoFault::Unreadable, std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return refuse(LogoFault::Folder);
    if (!S_ISREG(st.st_mode)) return refuse(LogoFault::NotRegular);
    if (st.st_size > kMaxLogoBytes) return refuse(LogoFault::TooLarge);
    // The same file as last time, unchanged: what it gave then.
    const FileStamp stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    if (kept_ && kept_->path == path && kept_->stamp == stamp) return kept_->measure;
    // What the reader makes of it is kept, a failure too: a file that
    // cannot be decoded is not decoded again for every page drawn.
    auto keep = [&](LogoFault fault, QImage image = {}) {
        m.fault = fault;
        if (fault == LogoFault::None) {
            m.width = image.width();
            m.height = image.height();
        }
        kept_ = Kept{path, stamp, std::move(image), m};
        return m;
    };

    QImageReader reader(&file);
    reader.setAutoTransform(true);
    if (!reader.canRead()) return keep(LogoFault::NotPicture);
    // The size the picture claims, before a pixel is decoded.
    const QSize claimed = reader.size();
    auto tooMany = [](QSize size) {
        return static_cast<std::int64_t>(size.width()) * static_cast<std::int64_t>(size.height()) > kMaxLogoPixels;
    };
    if (claimed.isValid() && tooMany(claimed)) return keep(LogoFault::TooLarge);
    QImage image = reader.read();
    if (image.isNull()) return keep(LogoFault::NotPicture);
    if (tooMany(image.size())) return keep(LogoFault::TooLarge);
    return keep(LogoFault::None, std::move(image));
}

void QtLogoPainter::Paint(OutputSurface& page, const std::string& path, double x, double y, double width,
                          double height, bool blackAndWhite) {
    auto* surface = dynamic_cast<PainterSurface*>(&page);
    if (!kept_ || kept_->path != path || kept_->image.isNull() || !surface) return;
    const QImage& image = kept_->image;
    const QImage shown = blackAndWhite ? image.convertToFormat(QImage::Format_Grayscale8) : image;
    surface->Picture(shown, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + width),
                     static_cast<float>(y + height));
}

}  // namespace qirel
