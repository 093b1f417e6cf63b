/*
 * Carries out OutputSurface's drawing calls with a QPainter. PainterSurface maps coordinates from
 * the scale set by SetScale to the device area using an offset and a factor per axis. It opens its
 * painter lazily on the first drawing call and caches the pen, so a run of same-coloured lines
 * does not rebuild it. When batching is on, lines are queued and drawn in one drawLines call,
 * flushed before any other kind of drawing, on a pen change and when painting ends.
 * ImagePageSurface paints on a white 96-dpi QImage and saves it as BMP through WriteFileAtomic.
 * PrinterSurface paints on a QPrinter with batching on, and SystemPrinterMeasurer builds one on
 * first use for text measurement.
 */
#include "graph/ui/painter_surface.h"

#include <QBuffer>
#include <QByteArray>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <span>
#include <string>

#include "core/fileio.h"

namespace qirel {

// Any number not listed here, including the solid style, draws solid.
Qt::PenStyle ToPenStyle(int style) {
    switch (style) {
        case kDash: return Qt::DashLine;
        case kDot: return Qt::DotLine;
        case kDashDot: return Qt::DashDotLine;
        case kDashDotDot: return Qt::DashDotDotLine;
        default: return Qt::SolidLine;
    }
}

namespace {
QString ToQString(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
}  // namespace

PainterSurface::PainterSurface() : font_(QGuiApplication::font()) { font_.setPointSizeF(9); }

PainterSurface::~PainterSurface() = default;

void PainterSurface::SetScale(double left, double top, double width, double height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    UpdateFactors();
}

// The factors turn scale units into device pixels. For example, a 660-pixel-wide area over width_
// 2400 gives sx_ = 0.275. A zero width or height leaves its factor at 1 rather than dividing by
// zero.
void PainterSurface::UpdateFactors() {
    const QRectF area = DeviceArea();
    ox_ = area.left();
    oy_ = area.top();
    sx_ = width_ != 0 ? area.width() / width_ : 1.0;
    sy_ = height_ != 0 ? area.height() / height_ : 1.0;
}

void PainterSurface::SetFontFamily(const QString& family) {
    font_.setFamily(family);
    if (painter_) painter_->setFont(font_);
}

void PainterSurface::SetFontSize(double points) {
    // The negated test also catches NaN, which becomes 1 point, like zero or a negative size.
    if (!(points > 0)) points = 1;  // a font has a positive size
    font_.setPointSizeF(points);
    if (painter_) painter_->setFont(font_);
}

void PainterSurface::SetLineWidth(int width) {
    lineWidth_ = width;
    // Marking the pen dirty makes the next drawing call rebuild it, even in the same colour.
    penDirty_ = true;
}

void PainterSurface::SetLineStyle(int style) {
    lineStyle_ = style;
    penDirty_ = true;
}

void PainterSurface::FlushLines() {
    // Lines are only queued after Painter has opened a painter; with none there is nothing to draw
    // them with.
    if (pendingLines_.empty() || !painter_) return;
    painter_->drawLines(pendingLines_.data(), static_cast<int>(pendingLines_.size()));
    pendingLines_.clear();
}

void PainterSurface::EndPainting() {
    if (painter_) {
        FlushLines();
        // The next drawing call opens a fresh painter through Painter.
        painter_->end();
        painter_.reset();
    }
}

QPainter& PainterSurface::Painter() {
    if (painter_) return *painter_;
    QPaintDevice* device = Device();
    // SurfaceError reaches the caller of the drawing method, and nothing is drawn.
    if (!device) throw SurfaceError("no drawing surface");
    auto p = std::make_unique<QPainter>();
    if (!p->begin(device)) throw SurfaceError("the drawing surface cannot be painted on");
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setRenderHint(QPainter::TextAntialiasing, true);
    p->setBrush(Qt::NoBrush);
    p->setFont(font_);
    painter_ = std::move(p);
    // A new painter starts with its own default pen, so the cached colour is forgotten and the
    // next UsePen sets the pen.
    penColor_.reset();
    penDirty_ = true;
    return *painter_;
}

void PainterSurface::UsePen(std::uint32_t color) {
    // The rebuild is skipped only when the painter already holds this colour with the current
    // width and style.
    if (!penDirty_ && penColor_ == color) return;
    QPen pen(ToQColor(color));
    // A width of 0 or less is still drawn one pixel wide.
    pen.setWidth(lineWidth_ < 1 ? 1 : lineWidth_);
    pen.setStyle(ToPenStyle(lineStyle_));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_->setPen(pen);
    penColor_ = color;
    penDirty_ = false;
}

void PainterSurface::FillBackground(QPainter& p) {
    p.save();
    p.resetTransform();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // With the transform reset and Source composition, plain white replaces every device pixel,
    // whatever lies beneath and whatever scale the painter carries.
    p.fillRect(QRect(QPoint(0, 0), QSize(p.device()->width(), p.device()->height())), Qt::white);
    p.restore();
}

void PainterSurface::Clear() {
    QPainter& p = Painter();
    FlushLines();
    FillBackground(p);
    Drawn(DeviceArea());
}

void PainterSurface::Line(float x0, float y0, float x1, float y1, std::uint32_t color) {
    QPainter& p = Painter();
    // A pen change flushes first, so queued lines are drawn in the colour they were queued with.
    if (batchLines_ && (penDirty_ || penColor_ != color)) FlushLines();
    UsePen(color);
    const QPointF a(ToDeviceX(x0), ToDeviceY(y0));
    const QPointF b(ToDeviceX(x1), ToDeviceY(y1));
    if (batchLines_) pendingLines_.emplace_back(a, b);
    else p.drawLine(a, b);
    // The area grows by the line width plus one on each side, covering the pen's thickness around
    // the ideal line.
    Drawn(QRectF(a, b).normalized().adjusted(-lineWidth_ - 1, -lineWidth_ - 1, lineWidth_ + 1, lineWidth_ + 1));
}

void PainterSurface::Polyline(const float* xy, std::size_t count, std::uint32_t color) {
    // Only solid polylines with at least two points are drawn here as one path; dashed ones and
    // shorter input use OutputSurface's own Polyline.
    if (lineStyle_ != kSolid || count < 2) {
        OutputSurface::Polyline(xy, count, color);
        return;
    }
    QPainter& p = Painter();
    FlushLines();
    UsePen(color);
    polyline_.resize(count);
    // xy holds count x,y pairs, which is 2 × count floats. The bounds start at the first point and
    // become the area reported to Drawn.
    double left = ToDeviceX(xy[0]), right = left, top = ToDeviceY(xy[1]), bottom = top;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = ToDeviceX(xy[2 * i]), y = ToDeviceY(xy[2 * i + 1]);
        polyline_[i] = QPointF(x, y);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // Bevelled joins: where two pieces meet at an angle the path fills only
    // the small corner between their outer edges, the least a join can add
    // to what the pieces drawn apart would cover.
    QPen pen = p.pen();
    pen.setJoinStyle(Qt::BevelJoin);
    p.setPen(pen);
    // The painter's pen now differs from the cached one, so the next UsePen rebuilds it with the
    // miter join.
    penDirty_ = true;
    p.drawPolyline(polyline_.data(), static_cast<int>(count));
    Drawn(QRectF(QPointF(left, top), QPointF(right, bottom))
              .adjusted(-lineWidth_ - 1, -lineWidth_ - 1, lineWidth_ + 1, lineWidth_ + 1));
}

void PainterSurface::Box(float x0, float y0, float x1, float y1, std::uint32_t color) {
    QPainter& p = Painter();
    FlushLines();
    UsePen(color);
    const QRectF r = QRectF(QPointF(ToDeviceX(x0), ToDeviceY(y0)), QPointF(ToDeviceX(x1), ToDeviceY(y1))).normalized();
    p.drawRect(r);
    Drawn(r.adjusted(-lineWidth_ - 1, -lineWidth_ - 1, lineWidth_ + 1, lineWidth_ + 1));
}

namespace {
// Qt's angles are sixteenths of a degree.
int SixteenthsOfDegree(double radians) { return static_cast<int>(std::lround(radians * 180.0 / std::numbers::pi * 16.0)); }
}  // namespace

void PainterSurface::Circle(float x, float y, float radius, std::uint32_t color) {
    QPainter& p = Painter();
    FlushLines();
    UsePen(color);
    const QPointF c(ToDeviceX(x), ToDeviceY(y));
    // The radius is scaled by sx_ alone, so the circle stays round where sx_ and sy_ differ; abs
    // keeps a negative radius or factor drawable.
    const double r = std::abs(radius * sx_);
    p.drawEllipse(c, r, r);
    Drawn(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r)
              .adjusted(-lineWidth_ - 1, -lineWidth_ - 1, lineWidth_ + 1, lineWidth_ + 1));
}

void PainterSurface::Arc(float x, float y, float radius, double from, double to, std::uint32_t color) {
    QPainter& p = Painter();
    FlushLines();
    UsePen(color);
    const QPointF c(ToDeviceX(x), ToDeviceY(y));
    const double r = std::abs(radius * sx_);
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // Qt takes a start angle and a span, both measured anticlockwise. For example, from 0 to π/2
    // gives a start of 0 and a span of 1440 sixteenths.
    p.drawArc(box, SixteenthsOfDegree(from), SixteenthsOfDegree(to - from));
    Drawn(box.adjusted(-lineWidth_ - 1, -lineWidth_ - 1, lineWidth_ + 1, lineWidth_ + 1));
}

void PainterSurface::Picture(const QImage& image, float x0, float y0, float x1, float y1) {
    QPainter& p = Painter();
    FlushLines();
    const QRectF r = QRectF(QPointF(ToDeviceX(x0), ToDeviceY(y0)), QPointF(ToDeviceX(x1), ToDeviceY(y1))).normalized();
    p.drawImage(r, image);
    // No pen is used here, so a one-pixel margin is enough.
    Drawn(r.adjusted(-1, -1, 1, 1));
}

void PainterSurface::Text(float x, float y, std::string_view utf8) {
    const QString s = ToQString(utf8);
    QPainter& p = Painter();
    FlushLines();
    // The metrics are taken for the painter's device, so text sizes follow that device's
    // resolution.
    const QFontMetricsF fm(font_, p.device());
    // Text is drawn in foreColor_, not the line colour; penDirty_ makes the next line rebuild its
    // own pen.
    p.setPen(QPen(ToQColor(foreColor_)));
    penDirty_ = true;
    const QPointF at(ToDeviceX(x), ToDeviceY(y));
    // y gives the top of the text, and the baseline lies one ascent lower.
    p.drawText(QPointF(at.x(), at.y() + fm.ascent()), s);
    Drawn(QRectF(at, QSizeF(fm.horizontalAdvance(s) + 2, fm.height() + 2)));
}

double PainterSurface::TextWidth(std::string_view utf8) {
    QPaintDevice* device = Device();
    if (!device) return 0;
    const QFontMetricsF fm(font_, device);
    // Device pixels divided by sx_ give scale units. For example, 110 pixels at sx_ 0.275 is 400
    // units. With no device, or with sx_ at 0, the width is 0.
    return sx_ != 0 ? fm.horizontalAdvance(ToQString(utf8)) / sx_ : 0.0;
}

double PainterSurface::TextHeight(std::string_view) {
    QPaintDevice* device = Device();
    if (!device) return 0;
    const QFontMetricsF fm(font_, device);
    return sy_ != 0 ? fm.height() / sy_ : 0.0;
}

// ---- Page pictures ----

namespace {
constexpr int kDotsPerMeter96 = 3780;  // 96 pixels per inch

QImage MakePageImage(QSize pixels) {
    // expandedTo keeps the image at least 1×1, so an empty or negative size still gives a
    // paintable image.
    QImage img(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.setDotsPerMeterX(kDotsPerMeter96);
    img.setDotsPerMeterY(kDotsPerMeter96);
    img.fill(Qt::white);
    return img;
}
}  // namespace

ImagePageSurface::ImagePageSurface(QSize pixels) : image_(MakePageImage(pixels)) { UpdateFactors(); }

// The painter draws on image_, so painting must end before the image is destroyed.
ImagePageSurface::~ImagePageSurface() { EndPainting(); }

void ImagePageSurface::Resize(QSize pixels, bool keepUnitSize) {
    // The painter is still on the old image, so it ends before that image is replaced.
    EndPainting();
    const QSizeF old = QSizeF(image_.size());
    image_ = MakePageImage(pixels);
    // With keepUnitSize, the scale grows with the image so each unit keeps its size in pixels. For
    // example, going from 660 to 1320 pixels wide doubles width_; left_ and top_ stay as they
    // were.
    if (keepUnitSize && old.width() > 0 && old.height() > 0) {
        width_ = width_ * image_.width() / old.width();
        height_ = height_ * image_.height() / old.height();
    }
    UpdateFactors();
}

const QImage& ImagePageSurface::Image() {
    // Ending the painting flushes queued lines into image_ before the image is handed out.
    EndPainting();
    return image_;
}

bool ImagePageSurface::SaveBitmap(const QString& path) {
    EndPainting();
    // The bitmap is made in memory and put in place as every other file is:
    // whole or not at all, the old file's permissions kept.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // If encoding fails, false is returned before any file is touched.
    if (!buffer.open(QIODevice::WriteOnly) || !image_.save(&buffer, "BMP")) return false;
    buffer.close();
    const std::string name = path.toStdString();
    return WriteFileAtomic(Utf8Path(name),
                           std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                         static_cast<std::size_t>(bytes.size())));
}

// ---- Printer ----

PrinterSurface::PrinterSurface(QPrinter& printer) : printer_(printer) {
    UpdateFactors();
    // Printer output queues lines and draws them in batched drawLines calls.
    SetBatchLines(true);
}

PrinterSurface::~PrinterSurface() { EndPainting(); }

QPaintDevice* PrinterSurface::Device() { return &printer_; }

QRectF PrinterSurface::DeviceArea() {
    const QRectF page = printer_.pageRect(QPrinter::DevicePixel);
    return QRectF(QPointF(0, 0), page.size());
}

void PrinterSurface::NewPage() {
    // Painter makes sure a painter exists before newPage, and the flush puts queued lines on the
    // page they were drawn for.
    Painter();
    FlushLines();
    if (!printer_.newPage()) throw SurfaceError("the printer cannot start a new page");
}

// Ending the painter on a QPrinter finishes the print job.
void PrinterSurface::EndDocument() { EndPainting(); }

SystemPrinterMeasurer::SystemPrinterMeasurer() = default;

SystemPrinterMeasurer::~SystemPrinterMeasurer() {
    // The surface paints on the printer: it goes first.
    surface_.reset();
    printer_.reset();
}

PrinterSurface& SystemPrinterMeasurer::Surface() const {
    if (!surface_) {
        // Surface is const but creates the printer and the surface on first use, so both members
        // must be mutable.
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // With no printer installed the printer writes PDF; the output file
        // is chosen by whoever prints.
        if (QPrinterInfo::availablePrinters().isEmpty()) printer_->setOutputFormat(QPrinter::PdfFormat);
        surface_ = std::make_unique<PrinterSurface>(*printer_);
    }
    return *surface_;
}

// Each of these calls builds the printer on first use, so text can be measured before anything is
// printed.
double SystemPrinterMeasurer::FontSize() const { return Surface().FontSize(); }
void SystemPrinterMeasurer::SetFontSize(double points) { Surface().SetFontSize(points); }
double SystemPrinterMeasurer::TextWidth(std::string_view utf8) { return Surface().TextWidth(utf8); }

}  // namespace qirel
