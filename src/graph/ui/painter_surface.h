// Drawing surfaces over QPainter: a scale of their own (pixels on the screen,
// page units on paper and page pictures) mapped onto the device area with
// separate x and y factors. Fonts keep their real point size on the device
// and pens their width in device pixels, whatever the scale.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "graph/output_surface.h"

class QPrinter;

namespace qirel {

// 0x00BBGGRR to QColor.
inline QColor ToQColor(std::uint32_t c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
// Line style 0..4 to a pen style; any other value draws solid.
Qt::PenStyle ToPenStyle(int style);

// The page scale of the report surfaces.
inline constexpr double kPageUnitsWide = 2400;
inline constexpr double kPageUnitsHigh = 3300;
inline constexpr double kPageMargin = 150;

class PainterSurface : public OutputSurface {
public:
    ~PainterSurface() override;

    // The scale: (left, top) is the device area's top-left corner and
    // width × height units span the whole device area.
    void SetScale(double left, double top, double width, double height);
    // The font family (the size comes from SetFontSize).
    void SetFontFamily(const QString& family);
    const QFont& Font() const { return font_; }

    double ScaleLeft() const override { return left_; }
    double ScaleTop() const override { return top_; }
    double ScaleWidth() const override { return width_; }
    double ScaleHeight() const override { return height_; }
    ScaleUnit Unit() const override { return ScaleUnit::User; }
    double UnitAspect() const override { return sy_ != 0 ? sx_ / sy_ : 1.0; }

    void Clear() override;
    void Line(float x0, float y0, float x1, float y1, std::uint32_t color) override;
    // A solid line through the points is one path (on paper one stroke
    // whose segments are joined, not a move and a line for each); any other
    // style is drawn segment by segment, its dashes starting anew on each.
    void Polyline(const float* xy, std::size_t count, std::uint32_t color) override;
    void Box(float x0, float y0, float x1, float y1, std::uint32_t color) override;
    void Circle(float x, float y, float radius, std::uint32_t color) override;
    void Arc(float x, float y, float radius, double from, double to, std::uint32_t color) override;
    void Text(float x, float y, std::string_view utf8) override;
    double TextWidth(std::string_view utf8) override;
    double TextHeight(std::string_view utf8) override;

    double FontSize() const override { return font_.pointSizeF(); }
    void SetFontSize(double points) override;
    std::uint32_t ForeColor() const override { return foreColor_; }
    void SetForeColor(std::uint32_t color) override { foreColor_ = color; }
    int LineWidth() const override { return lineWidth_; }
    void SetLineWidth(int width) override;
    int LineStyle() const override { return lineStyle_; }
    void SetLineStyle(int style) override;

    // A picture stretched into the rectangle with corners (x0, y0), (x1, y1).
    void Picture(const QImage& image, float x0, float y0, float x1, float y1);

    // Ends the painter (flushes the drawing); the next operation begins it again.
    void EndPainting();

protected:
    PainterSurface();
    // The device drawn on; nullptr: nothing to draw on (the operations then
    // do nothing and measure 0).
    virtual QPaintDevice* Device() = 0;
    // The area of the device the scale spans, in the painter's coordinates.
    virtual QRectF DeviceArea() = 0;
    // Called after drawing, with the touched device rectangle.
    virtual void Drawn(const QRectF&) {}
    // Fills the whole device with the background.
    virtual void FillBackground(QPainter& p);
    // Throws SurfaceError when the painter cannot begin.
    QPainter& Painter();
    // Lines in one pen are collected and painted together (one path for a
    // document; drawn before anything else and before the painter ends).
    void SetBatchLines(bool on) { batchLines_ = on; }
    void FlushLines();
    // Recomputes the unit-to-device factors (after the device area changed).
    void UpdateFactors();

    double ToDeviceX(double x) const { return ox_ + (x - left_) * sx_; }
    double ToDeviceY(double y) const { return oy_ + (y - top_) * sy_; }

    double left_ = 0, top_ = 0, width_ = kPageUnitsWide, height_ = kPageUnitsHigh;

private:
    void UsePen(std::uint32_t color);

    double sx_ = 1, sy_ = 1, ox_ = 0, oy_ = 0;
    std::unique_ptr<QPainter> painter_;
    QFont font_;
    std::uint32_t foreColor_ = kBlack;
    int lineWidth_ = 1;
    int lineStyle_ = kSolid;
    // The pen the painter holds, to skip setting an equal one again.
    std::optional<std::uint32_t> penColor_;
    bool penDirty_ = true;
    bool batchLines_ = false;
    std::vector<QLineF> pendingLines_;
    std::vector<QPointF> polyline_;
};

// A page picture in memory (the preview page and the off-screen picture):
// page units over the whole image, 96 pixels per inch for its fonts.
class ImagePageSurface : public PainterSurface {
public:
    explicit ImagePageSurface(QSize pixels = QSize(660, 480));
    ~ImagePageSurface() override;

    // A new size in pixels; the picture is cleared. With keepUnitSize the
    // units keep their size in pixels (the scale width and height follow the
    // picture), otherwise the scale keeps spanning the whole picture.
    void Resize(QSize pixels, bool keepUnitSize = false);
    const QImage& Image();
    // Writes the picture as a Windows bitmap, replacing a file of that name
    // only once the new one is complete (core/fileio); false when it cannot
    // be written, the reason then in LastFileError().
    [[nodiscard]] bool SaveBitmap(const QString& path);

protected:
    QPaintDevice* Device() override { return &image_; }
    QRectF DeviceArea() override { return QRectF(QPointF(0, 0), QSizeF(image_.size())); }

private:
    QImage image_;
};

// The printer, current page: page units over the printable area.
class PrinterSurface : public PainterSurface {
public:
    explicit PrinterSurface(QPrinter& printer);
    ~PrinterSurface() override;

    QPrinter& Printer() { return printer_; }
    // Starts a new page of the current document.
    void NewPage();
    // Ends the current document (it goes to the printer or the PDF file).
    void EndDocument();

protected:
    QPaintDevice* Device() override;
    QRectF DeviceArea() override;
    void FillBackground(QPainter&) override {}

private:
    QPrinter& printer_;
};

// The system printer as font matching measures it: the default printer, or,
// with none installed, PDF output at the default page size, looked up only
// when something is first measured, with a page-unit surface over it.
class SystemPrinterMeasurer : public FontMeasurer {
public:
    SystemPrinterMeasurer();
    ~SystemPrinterMeasurer() override;
    double FontSize() const override;
    void SetFontSize(double points) override;
    double TextWidth(std::string_view utf8) override;

private:
    PrinterSurface& Surface() const;
    mutable std::unique_ptr<QPrinter> printer_;
    mutable std::unique_ptr<PrinterSurface> surface_;
};

}  // namespace qirel
