// The report on Qt's surfaces: a page on a page picture as the preview uses
// it, and the whole report as one PDF document in either orientation, with
// the fonts embedded.
#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPrinter>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "analysis/lot_results.h"
#include "analysis/result_grid.h"
#include "core/loaded_samples.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "graph/output_surface.h"
#include "graph/ui/painter_surface.h"
#include "report/report.h"
#include "report/ui/report_pages.h"
#include "support/claiming_bmp.h"
#include "support/screenshots.h"
#include "support/temp_dir.h"

using namespace qirel;
namespace fs = std::filesystem;

namespace {

std::string Output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput().toStdString();
}

class ReportPages : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsDefaults(dir.path());
        tSettings().Language = 0;
        tSettings().CompanyText.assign("큐이렐 시험소");
        LoadedSamples().Clear();
        BuildResultGrid(lot);
        // The program's faces (its look sets them at start).
        QFont font = QGuiApplication::font();
        font.setFamilies({"DejaVu Sans", "NanumGothic"});
        QGuiApplication::setFont(font);
    }
    void TearDown() override { LoadedSamples().Clear(); }
    TempDir dir;
    // The results whose grid the report's table copies.
    LotResults lot;
};

TEST_F(ReportPages, APageOnAPagePictureTakesThePageUnitsOverTheWholePicture) {
    ImagePageSurface picture(QSize(480, 660));
    MakeReportPage(ReportParts{nullptr, nullptr, &lot}, picture, kPreviewSurface, 0, nullptr);
    EXPECT_EQ(picture.ScaleWidth(), 2400);
    EXPECT_EQ(picture.ScaleHeight(), 3300);
    const QImage& image = picture.Image();
    // The frame 150 units inside: at x = 30 pixels (150 of 2400 over 480),
    // and nothing drawn in the margin left of it.
    auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    int frameRows = 0, marginRows = 0;
    for (int y = 100; y < 600; ++y) {
        frameRows += dark(30, y) || dark(29, y) || dark(31, y) ? 1 : 0;
        marginRows += dark(10, y) ? 1 : 0;
    }
    EXPECT_GT(frameRows, 450);
    EXPECT_EQ(marginRows, 0);
}

TEST_F(ReportPages, TheReportIsOneDocumentInEitherOrientationWithItsFontsEmbedded) {
    for (int i = 0; i < 3; ++i) LoadedSamples().Add((dir.path() / ("R" + std::to_string(i) + ".dat")).string());
    tSettings().Print.DivisionGraph = 1;
    for (int landscape : {0, 1}) {
        SCOPED_TRACE(landscape);
        tSettings().Print.Landscape = static_cast<std::int16_t>(landscape);
        const QString pdf = QString::fromStdString((dir.path() / ("r" + std::to_string(landscape) + ".pdf")).string());
        ASSERT_TRUE(WriteReportPdf(ReportParts{nullptr, nullptr, &lot}, pdf, nullptr));
        const std::string info = Output("pdfinfo", {pdf});
        ASSERT_FALSE(info.empty()) << "pdfinfo (poppler-utils) is needed";
        EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
        const auto size = info.find("Page size:");
        ASSERT_NE(size, std::string::npos);
        double w = 0, h = 0;
        ASSERT_EQ(std::sscanf(info.c_str() + size, "Page size: %lf x %lf", &w, &h), 2);
        EXPECT_EQ(w > h, landscape == 1) << w << " x " << h;
        const std::string fonts = Output("pdffonts", {pdf});
        EXPECT_NE(fonts.find("Nanum"), std::string::npos) << fonts;  // the Hangul face, embedded
        const std::string text = Output("pdftotext", {"-layout", pdf, "-"});
        EXPECT_NE(text.find("인장시험 성적서"), std::string::npos);
        EXPECT_NE(text.find("큐이렐 시험소"), std::string::npos);
    }
}

TEST_F(ReportPages, APdfThatCannotBeWrittenIsAFailure) {
    EXPECT_FALSE(WriteReportPdf(ReportParts{nullptr, nullptr, &lot},
                                QString::fromStdString((dir.path() / "no" / "such" / "r.pdf").string()), nullptr));
}

// Where no print queue is installed, Print opens the system's printer dialog
// with the PDF output chosen and the file proposed beside the first sample;
// accepting it writes the whole report there.
TEST_F(ReportPages, WithNoPrintQueueThePrinterDialogOffersAPdfFileAndTheReportGoesThere) {
    for (int i = 0; i < 2; ++i) LoadedSamples().Add((dir.path() / ("T0" + std::to_string(i + 1) + ".dat")).string());
    tSettings().Print.DivisionGraph = 1;
    const QString proposed = QString::fromStdString((dir.path() / "T01.pdf").string());
    ReportPrinting printing(dir.path(), nullptr, ReportParts{nullptr, nullptr, &lot});
    printing.printersAvailable = [] { return false; };
    QString printerShown, fileShown;
    bool seen = false;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog || seen) return;
        seen = true;
        for (const QComboBox* box : dialog->findChildren<QComboBox*>())
            if (box->currentText().contains("PDF")) printerShown = box->currentText();
        for (const QLineEdit* edit : dialog->findChildren<QLineEdit*>())
            if (edit->text().endsWith(".pdf")) fileShown = edit->text();
        if (const QString shots = ScreenshotDir(); !shots.isEmpty()) dialog->grab().save(shots + "/print_no_queue.png");
        QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
    });
    answering.start(10);
    printing.Print(nullptr);
    answering.stop();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(printerShown.isEmpty());  // the PDF output, chosen
    EXPECT_EQ(fileShown, proposed);
    const std::string info = Output("pdfinfo", {proposed});
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
}

TEST(ReportPdfName, BesideTheFirstSampleOrInTheProgramFolder) {
    EXPECT_EQ(ReportPdfName(2, "/data/lot/T01.dat", "/home/q"), "/data/lot/T01.pdf");
    EXPECT_EQ(ReportPdfName(1, "/data/a.b/T01", "/home/q"), "/data/a.b/T01.pdf");
    EXPECT_EQ(ReportPdfName(0, "", "/home/q"), "/home/q/Sample.pdf");
}

// Text keeps its real point size whatever the scale: on two pages whose
// units differ in shape (portrait and landscape over the same picture) the
// same text covers the same pixels.
TEST_F(ReportPages, TextIsNeverStretchedByTheScale) {
    auto inkBox = [](ImagePageSurface& page) {
        page.Clear();
        page.SetFontSize(12);
        page.Text(100, 100, "WWW Hg");
        const QImage& image = page.Image();
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
        return box.size();
    };
    ImagePageSurface tall(QSize(600, 600)), wide(QSize(600, 600));
    tall.SetScale(0, 0, 2400, 3300);
    wide.SetScale(0, 0, 3300, 2400);
    const QSize a = inkBox(tall), b = inkBox(wide);
    EXPECT_GT(a.width(), 20);
    EXPECT_EQ(a, b);
}

// The logo is read by Qt's picture readers straight from its file: its
// natural size, or the reason it cannot be used; a picture too large is
// refused from the size its file has or its header claims, before its pixels
// are read. An unchanged file is not read again; a changed one is.
TEST_F(ReportPages, TheLogoIsMeasuredFromThePictureOrRefusedWithItsReason) {
    const fs::path good = dir.path() / "Company.png";
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(good.string())));
    const fs::path text = dir.path() / "Company.bmp";
    std::ofstream(text) << "not a picture";
    const fs::path fifo = dir.path() / "pipe.bmp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path loop = dir.path() / "loop.bmp";
    fs::create_symlink(dir.path() / "loop2.bmp", loop);
    fs::create_symlink(loop, dir.path() / "loop2.bmp");
    // Headers alone: 30 million pixels (more than a logo may have), and
    // 900 million (more than the reader itself takes on).
    const fs::path claims = dir.path() / "claims.bmp";
    ASSERT_TRUE(qirel::testing::WriteClaimingBmp(claims, 6000, 5000, false));
    const fs::path absurd = dir.path() / "absurd.bmp";
    ASSERT_TRUE(qirel::testing::WriteClaimingBmp(absurd, 30000, 30000, false));
    const fs::path huge = dir.path() / "huge.bmp";  // 2.7 GB, a hole
    ASSERT_TRUE(qirel::testing::WriteClaimingBmp(huge, 30000, 30000, true));
    const fs::path locked = dir.path() / "locked.png";
    ASSERT_TRUE(image.save(QString::fromStdString(locked.string())));
    fs::permissions(locked, fs::perms::none);
    const bool root = ::geteuid() == 0;  // reads every file whatever its permissions

    const struct {
        fs::path path;
        LogoFault fault;
    } cases[] = {
        {good, LogoFault::None},
        {text, LogoFault::NotPicture},
        {dir.path() / "none.bmp", LogoFault::Missing},
        {dir.path(), LogoFault::Folder},
        {fifo, LogoFault::NotRegular},
        {loop, LogoFault::LinkLoop},
        {claims, LogoFault::TooLarge},
        {absurd, LogoFault::NotPicture},
        {huge, LogoFault::TooLarge},
        {locked, root ? LogoFault::None : LogoFault::Unreadable},
    };
    QtLogoPainter logo;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        const LogoMeasure m = logo.Measure(c.path.string());
        EXPECT_EQ(m.fault, c.fault);
        if (c.fault == LogoFault::None) {
            EXPECT_EQ(m.width, 120);
            EXPECT_EQ(m.height, 40);
        }
        if (c.fault == LogoFault::Unreadable) {
            EXPECT_EQ(m.systemReason, std::strerror(EACCES));
        }
    }
    fs::permissions(locked, fs::perms::owner_all);

    // Painted on a page picture in page units: red where the logo stands.
    ImagePageSurface page(QSize(480, 660));
    page.SetScale(0, 0, 2400, 3300);
    page.Clear();
    ASSERT_EQ(logo.Measure(good.string()).fault, LogoFault::None);
    logo.Paint(page, good.string(), 200, 200, 600, 200, false);
    EXPECT_EQ(page.Image().pixelColor(80, 60), QColor(Qt::red));  // (400, 300) in page units
    logo.Paint(page, good.string(), 200, 200, 600, 200, true);
    const QColor grey = page.Image().pixelColor(80, 60);
    EXPECT_EQ(grey.red(), grey.green());

    // Another picture under the same name is read; a file that turned into
    // a folder is refused and paints nothing.
    QImage wider(300, 40, QImage::Format_RGB32);
    wider.fill(Qt::blue);
    ASSERT_TRUE(wider.save(QString::fromStdString(good.string())));
    EXPECT_EQ(logo.Measure(good.string()).width, 300);
    fs::remove(good);
    fs::create_directory(good);
    EXPECT_EQ(logo.Measure(good.string()).fault, LogoFault::Folder);
    page.Clear();
    logo.Paint(page, good.string(), 200, 200, 600, 200, false);
    EXPECT_EQ(page.Image().pixelColor(80, 60), QColor(Qt::white));
}

// What a file that is no picture gave is kept like a picture: while the file
// stays as it was (the same file, size and time) it is not decoded again,
// and it paints nothing; once it changes it is read again.
TEST_F(ReportPages, ALogoThatIsNoPictureIsNotDecodedAgainWhileUnchanged) {
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    QByteArray spoilt = png;
    spoilt.replace(0, 4, "XXXX");  // the PNG signature gone, the size the same
    const fs::path path = dir.path() / "Company.png";
    auto write = [&](const QByteArray& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);  // the same file, rewritten
        out.write(bytes.constData(), bytes.size());
    };
    write(spoilt);
    QtLogoPainter logo;
    ASSERT_EQ(logo.Measure(path.string()).fault, LogoFault::NotPicture);
    const fs::file_time_type written = fs::last_write_time(path);

    // The picture put in with the size and the time it had: what it gave
    // before still stands, and nothing is painted.
    write(png);
    fs::last_write_time(path, written);
    EXPECT_EQ(logo.Measure(path.string()).fault, LogoFault::NotPicture);
    ImagePageSurface page(QSize(480, 660));
    page.SetScale(0, 0, 2400, 3300);
    page.Clear();
    logo.Paint(page, path.string(), 200, 200, 600, 200, false);
    EXPECT_EQ(page.Image().pixelColor(80, 60), QColor(Qt::white));

    // A new time: read again.
    fs::last_write_time(path, written + std::chrono::seconds(1));
    const LogoMeasure m = logo.Measure(path.string());
    EXPECT_EQ(m.fault, LogoFault::None);
    EXPECT_EQ(m.width, 120);
    logo.Paint(page, path.string(), 200, 200, 600, 200, false);
    EXPECT_EQ(page.Image().pixelColor(80, 60), QColor(Qt::red));
}

}  // namespace
