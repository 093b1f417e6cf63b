// The QPainter surfaces: page units over the picture or the printable area
// with separate x and y scales, real font sizes, pen widths in device pixels,
// persistent screen drawing, bitmap and PDF output.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPrinter>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "core/fileio.h"
#include "graph/drawing.h"
#include "graph/ui/graph_canvas.h"
#include "graph/ui/painter_surface.h"
#include "support/temp_dir.h"

using namespace qirel;

namespace {

bool IsDark(QRgb c) { return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100; }
bool IsWhite(QRgb c) { return c == qRgb(255, 255, 255); }

// Rows around y that are dark at column x.
int DarkRunAt(const QImage& img, int x, int yFrom, int yTo) {
    int n = 0;
    for (int y = yFrom; y <= yTo; ++y)
        if (IsDark(img.pixel(x, y))) ++n;
    return n;
}

}  // namespace

TEST(ImagePageSurface, PageUnitsSpanThePictureInBothDirections) {
    ImagePageSurface s(QSize(660, 480));  // the graph picture: landscape pixels, portrait units
    EXPECT_EQ(s.ScaleWidth(), 2400);
    EXPECT_EQ(s.ScaleHeight(), 3300);
    s.Line(1200, 0, 1200, 3300, kBlack);   // the vertical middle
    s.Line(0, 1650, 2400, 1650, kBlack);   // the horizontal middle
    const QImage& img = s.Image();
    EXPECT_TRUE(IsDark(img.pixel(330, 100)));
    EXPECT_TRUE(IsDark(img.pixel(100, 240)));
    EXPECT_TRUE(IsWhite(img.pixel(100, 100)));
    // x is stretched 660 / 2400, y 480 / 3300: one unit is wider than high.
    s.Clear();
    s.Line(0, 330, 2400, 330, kBlack);  // 330 units down = 48 pixels
    EXPECT_TRUE(IsDark(s.Image().pixel(10, 48)));
    EXPECT_TRUE(IsWhite(s.Image().pixel(10, 100)));
}

TEST(ImagePageSurface, PenWidthInPixelsAndFontInPoints) {
    ImagePageSurface s(QSize(600, 825));  // a quarter pixel per unit both ways
    s.SetLineWidth(3);
    s.Line(0, 1000, 2400, 1000, kBlack);
    EXPECT_EQ(DarkRunAt(s.Image(), 300, 240, 260), 3);  // 3 pixels, not 3 units
    s.SetLineWidth(1);
    s.SetLineStyle(kDot);
    s.Line(0, 2000, 2400, 2000, kBlack);
    int dark = 0;
    for (int x = 0; x < 100; ++x) dark += IsDark(s.Image().pixel(x, 500)) ? 1 : 0;
    EXPECT_GT(dark, 10);
    EXPECT_LT(dark, 90);  // dotted

    // A font of 12 points on a 96-dpi picture: its "A" measured in units is
    // its width in pixels times 4.
    s.SetFontSize(12);
    QFont f = s.Font();
    QImage probe(10, 10, QImage::Format_RGB32);
    probe.setDotsPerMeterX(3780);
    probe.setDotsPerMeterY(3780);
    const QFontMetricsF fm(f, &probe);
    EXPECT_NEAR(s.TextWidth("A"), fm.horizontalAdvance(QStringLiteral("A")) * 4, 1e-6);
    EXPECT_NEAR(s.TextHeight("A"), fm.height() * 4, 1e-6);
    EXPECT_DOUBLE_EQ(s.FontSize(), 12);
}

TEST(ImagePageSurface, CirclesStayRoundWithTheirRadiusAlongXAndArcsStayOpen) {
    ImagePageSurface s(QSize(660, 480));  // x 0.275 pixels per unit, y 0.145
    s.Circle(1200, 1650, 200, kBlack);   // 55 pixels around (330, 240)
    const QImage& img = s.Image();
    EXPECT_TRUE(IsDark(img.pixel(330 + 55, 240)) || IsDark(img.pixel(330 + 54, 240)));
    EXPECT_TRUE(IsDark(img.pixel(330, 240 - 55)) || IsDark(img.pixel(330, 240 - 54)));
    EXPECT_TRUE(IsWhite(img.pixel(330, 240)));  // not filled
    EXPECT_TRUE(IsWhite(img.pixel(330, 240 - 75)));

    // An open arc from 0 to 1.96 pi: the gap lies just below the right-hand
    // end (the angles run counter-clockwise, y downward on the picture).
    s.Clear();
    s.Arc(1200, 1650, 400, 0, 1.96 * std::numbers::pi, kBlack);  // 110 pixels
    const QImage& arc = s.Image();
    EXPECT_TRUE(IsDark(arc.pixel(330, 240 - 110)) || IsDark(arc.pixel(330, 240 - 109)));  // top
    EXPECT_TRUE(IsDark(arc.pixel(330, 240 + 110)) || IsDark(arc.pixel(330, 240 + 109)));  // bottom
    int gap = 0;
    for (int dy = 1; dy <= 4; ++dy) gap += IsWhite(arc.pixel(330 + 110, 240 + dy)) && IsWhite(arc.pixel(330 + 109, 240 + dy));
    EXPECT_EQ(gap, 4);
}

TEST(ImagePageSurface, TextInTheForeColourAtItsTopLeft) {
    ImagePageSurface s(QSize(600, 825));
    s.SetFontSize(20);
    s.SetForeColor(RgbColor(255, 0, 0));
    s.Text(400, 400, "\xED\x95\x9C W");  // Hangul and Latin
    const QImage& img = s.Image();
    int red = 0, above = 0;
    for (int y = 0; y < 825; ++y)
        for (int x = 0; x < 600; ++x) {
            const QRgb c = img.pixel(x, y);
            if (qRed(c) > 200 && qGreen(c) < 80) {
                ++red;
                if (y < 100 || x < 100) ++above;
            }
        }
    EXPECT_GT(red, 20);
    EXPECT_EQ(above, 0);  // nothing above or left of the position
}

TEST(ImagePageSurface, SavesAWindowsBitmap) {
    TempDir dir;
    ImagePageSurface s;
    s.Box(100, 100, 2300, 3200, kBlack);
    const QString path = QString::fromStdString((dir.path() / "Sample.bmp").string());
    ASSERT_TRUE(s.SaveBitmap(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(2), QByteArray("BM"));
    f.close();
    QImage back(path);
    EXPECT_EQ(back.size(), QSize(660, 480));
    EXPECT_FALSE(s.SaveBitmap(QString::fromStdString((dir.path() / "no" / "such" / "x.bmp").string())));
    EXPECT_NE(LastFileError().find("No such file"), std::string::npos) << LastFileError();
}

TEST(ImagePageSurface, ABitmapReplacedKeepsItsPermissionsAndLeavesNoOtherFile) {
    TempDir dir;
    const std::filesystem::path file = dir.path() / "Sample.bmp";
    { std::ofstream(file) << "old"; }
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ImagePageSurface s;
    s.Box(100, 100, 2300, 3200, kBlack);
    ASSERT_TRUE(s.SaveBitmap(QString::fromStdString(file.string())));
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(QImage(QString::fromStdString(file.string())).size(), QSize(660, 480));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST(ImagePageSurface, ResizeKeepingTheUnitSize) {
    ImagePageSurface s(QSize(600, 825));
    s.Resize(QSize(1200, 825), true);  // twice as wide: page 2 beside page 1
    EXPECT_DOUBLE_EQ(s.ScaleWidth(), 4800);
    EXPECT_DOUBLE_EQ(s.ScaleHeight(), 3300);
    s.Line(3600, 0, 3600, 3300, kBlack);
    EXPECT_TRUE(IsDark(s.Image().pixel(900, 400)));
    s.Resize(QSize(300, 300));
    EXPECT_DOUBLE_EQ(s.ScaleWidth(), 4800);  // the scale spans the new picture
}

TEST(PrinterSurface, PageUnitsOverThePrintableAreaToPdf) {
    TempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = QString::fromStdString((dir.path() / "report.pdf").string());
    printer.setOutputFileName(path);
    {
        PrinterSurface s(printer);
        const QRectF area = printer.pageRect(QPrinter::DevicePixel);
        s.SetFontSize(10);
        // The font keeps its size on the printer: 10 points at the printer's
        // resolution, measured in units of the page's width.
        const QFontMetricsF fm(s.Font(), &printer);
        EXPECT_NEAR(s.TextWidth("A"), fm.horizontalAdvance(QStringLiteral("A")) * 2400 / area.width(), 1e-9);
        EXPECT_NEAR(s.TextHeight("A"), fm.height() * 3300 / area.height(), 1e-9);
        s.SetLineWidth(2);
        s.Box(150, 150, 2250, 3150, kBlack);
        s.Text(300, 300, "PRINT");
        s.NewPage();
        s.Line(0, 0, 2400, 3300, kBlack);
        s.EndDocument();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(pdf.count("/Type /Page") - pdf.count("/Type /Pages"), 2);  // two pages
}

TEST(PrinterSurface, PreviewFontMatchedToThePrinter) {
    // A page of about 8 inches across on paper, 472 pixels across on the
    // preview (about 5 inches at 96 per inch): the preview's font is about
    // two thirds of the printer's.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    PrinterSurface paper(printer);
    ImagePageSurface preview(QSize(472, 649));
    preview.SetFontSize(9);
    const double size = MatchFontSizeWith(12, &paper, &preview, 1);
    const double ratio = 472.0 / printer.pageRect(QPrinter::Inch).width() / 96;
    EXPECT_NEAR(size, 12 * ratio, 0.75 + 12 * ratio * 0.15) << "ratio " << ratio;
    EXPECT_DOUBLE_EQ(preview.FontSize(), 9);
}

TEST(PrinterSurface, ABrokenPrinterFailsToTheCaller) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/nonexistent-folder/x/report.pdf"));
    PrinterSurface s(printer);
    EXPECT_THROW(s.Line(0, 0, 10, 10, kBlack), SurfaceError);
}

TEST(GraphCanvas, DrawingPersistsAndFollowsTheSize) {
    GraphCanvas g;
    g.resize(300, 200);
    OutputSurface& s = g.Surface();
    EXPECT_EQ(s.ScaleWidth(), 300);
    EXPECT_EQ(s.ScaleHeight(), 200);
    EXPECT_EQ(s.Unit(), ScaleUnit::Pixels);
    s.Clear();
    s.Line(0, 100, 300, 100, RgbColor(0, 0, 255));
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    g.repaint();  // a repaint shows the drawing and keeps it
    EXPECT_EQ(g.Drawing().pixel(150, 100), qRgb(0, 0, 255));
    const QImage shot = g.grab().toImage();
    EXPECT_EQ(shot.pixel(150, 100), qRgb(0, 0, 255));

    int overlays = 0;
    g.SetOverlay([&](QPainter& p) {
        ++overlays;
        p.fillRect(QRect(0, 0, 10, 10), Qt::red);
    });
    g.repaint();
    EXPECT_GT(overlays, 0);
    EXPECT_TRUE(IsWhite(g.Drawing().pixel(5, 5)));  // the overlay leaves the drawing alone

    g.resize(500, 400);
    EXPECT_EQ(s.ScaleWidth(), 500);
    s.Clear();
    s.Line(0, 350, 500, 350, kBlack);
    EXPECT_EQ(g.Drawing().width(), static_cast<int>(500 * g.devicePixelRatioF()));
    EXPECT_TRUE(IsDark(g.Drawing().pixel(static_cast<int>(450 * g.devicePixelRatioF()),
                                         static_cast<int>(350 * g.devicePixelRatioF()))));

    // With a frame the scale is the inside; positions are counted from it.
    g.setFrameShape(QFrame::Box);
    g.setLineWidth(2);
    EXPECT_EQ(s.ScaleWidth(), 496);
    EXPECT_EQ(g.ToScale(QPointF(2, 12)), QPointF(0, 10));
    s.Clear();
    s.Line(0, 0, 496, 0, RgbColor(255, 0, 0));
    g.repaint();
    const QImage framed = g.grab().toImage();
    EXPECT_EQ(framed.pixel(100, 2), qRgb(255, 0, 0));
    EXPECT_NE(framed.pixel(100, 0), qRgb(255, 0, 0));  // the frame
}

TEST(GraphCanvas, PrimitivesReachTheScreenTheyAreGiven) {
    GraphCanvas g;
    g.resize(200, 100);
    const DrawTarget screen = ScreenTarget(&g.Surface());
    g.Surface().Clear();
    DrawBox(screen, 10, 10, 190, 90, RgbColor(255, 0, 0));
    PrintAtColor(screen, 20, 20, "Hi", RgbColor(0, 128, 0));
    EXPECT_EQ(g.Drawing().pixel(100, 10), qRgb(255, 0, 0));
    EXPECT_EQ(g.Surface().ForeColor(), kBlack);
    EXPECT_GT(MeasureTextWidth(screen, "Hi"), 5);
}
