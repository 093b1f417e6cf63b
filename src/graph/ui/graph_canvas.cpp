#include "graph/ui/graph_canvas.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "graph/ui/painter_surface.h"

namespace qirel {

// The surface of the screen graph: the pixels of the frame's contents over a
// backing image of that size (in device pixels on a high-density screen).
class ScreenSurface : public PainterSurface {
public:
    explicit ScreenSurface(GraphCanvas& w) : widget_(w) {
        SetFontFamily(w.font().family());
        SetFontSize(w.font().pointSizeF() > 0 ? w.font().pointSizeF() : 9);
        FrameChanged();
    }
    ~ScreenSurface() override { EndPainting(); }

    // The widget's size less the frame; the frame's width is kept from the
    // last frame change (asking the widget for its contents is slow).
    double ScaleWidth() const override { return std::max(0, InnerWidth() - legend_); }
    double ScaleHeight() const override { return std::max(0, widget_.height() - frame_.top() - frame_.bottom()); }
    void FrameChanged() {
        const QRect c = widget_.contentsRect();
        frame_ = QMargins(c.left(), c.top(), widget_.width() - c.right() - 1, widget_.height() - c.bottom() - 1);
        Sync();
    }
    // The contents' width: the scale and the legend's room right of it.
    int InnerWidth() const { return std::max(0, widget_.width() - frame_.left() - frame_.right()); }
    // No more than the contents: the scale and the room make up their width.
    double LegendRoom() const override { return std::min(legend_, InnerWidth()); }
    // Whole pixels, less than the contents' width; the drawing is kept.
    void SetLegendRoom(double units) override {
        const int room = units > 0 ? static_cast<int>(std::lround(units)) : 0;
        if (room == legend_) return;
        legend_ = room;
        Sync();
        widget_.update();
    }
    ScaleUnit Unit() const override { return ScaleUnit::Pixels; }
    // The drawing is one image pixel per scale unit unless the screen is of
    // a high density.
    bool ScaleIsDevicePixels() const override { return image_.devicePixelRatio() == 1.0; }

    void Clear() override {
        Sync();
        PainterSurface::Clear();
        // The legend's room right of the scale too.
        if (legend_ > 0) Drawn(QRectF(0, 0, InnerWidth(), ScaleHeight()));
    }

    // Makes the backing image match the contents; a new image is white.
    void Sync() {
        const qreal dpr = widget_.devicePixelRatioF();
        // The image holds the legend's room as well; the scale stops short of it.
        const QSize size(InnerWidth(), static_cast<int>(ScaleHeight()));
        const int scaleWidth = static_cast<int>(ScaleWidth());
        const QSize want(std::max(1, static_cast<int>(std::lround(size.width() * dpr))),
                         std::max(1, static_cast<int>(std::lround(size.height() * dpr))));
        if (image_.size() == want && image_.devicePixelRatio() == dpr && imageWidth_ == size.width() &&
            height_ == size.height()) {
            // Only the legend's room changed: the same image, a new scale.
            if (width_ != scaleWidth) {
                EndPainting();
                SetScale(0, 0, scaleWidth, size.height());
            }
            return;
        }
        EndPainting();
        QImage next(want, QImage::Format_RGB32);
        next.setDevicePixelRatio(dpr);
        next.setDotsPerMeterX(static_cast<int>(std::lround(widget_.logicalDpiX() / 0.0254)));
        next.setDotsPerMeterY(static_cast<int>(std::lround(widget_.logicalDpiY() / 0.0254)));
        next.fill(Qt::white);
        image_ = std::move(next);
        imageWidth_ = size.width();
        SetScale(0, 0, scaleWidth, size.height());
        widget_.update();
    }

    const QImage& Image() {
        EndPainting();
        return image_;
    }

protected:
    QPaintDevice* Device() override {
        Sync();
        return &image_;
    }
    QRectF DeviceArea() override { return QRectF(0, 0, ScaleWidth(), ScaleHeight()); }
    // Everything drawn since the last update was asked for is gathered into
    // one widget area; the update is asked once per turn of the event loop,
    // for that area only.
    void Drawn(const QRectF& device) override {
        // The painter works in the widget's pixels over the image; the
        // contents start inside the frame.
        const QRectF inWidget = device.translated(frame_.left(), frame_.top());
        dirty_ = dirty_.united(inWidget.toAlignedRect().adjusted(-1, -1, 1, 1));
        if (updatePending_) return;
        updatePending_ = true;
        QMetaObject::invokeMethod(
            &widget_,
            [this] {
                updatePending_ = false;
                widget_.update(dirty_);
                dirty_ = QRect();
            },
            Qt::QueuedConnection);
    }

private:
    GraphCanvas& widget_;
    QMargins frame_;
    QImage image_;
    int legend_ = 0;       // the legend's room right of the scale, pixels
    int imageWidth_ = -1;  // the image's width in pixels as last made
    QRect dirty_;
    bool updatePending_ = false;
};

GraphCanvas::GraphCanvas(QWidget* parent) : QFrame(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_ = std::make_unique<ScreenSurface>(*this);
}

GraphCanvas::~GraphCanvas() = default;

OutputSurface& GraphCanvas::Surface() { return *surface_; }

const QImage& GraphCanvas::Drawing() { return surface_->Image(); }

void GraphCanvas::SetOverlay(std::function<void(QPainter&)> overlay) {
    overlay_ = std::move(overlay);
    update();
}

void GraphCanvas::SetOwnedOverlay(const void* owner, std::function<void(QPainter&)> overlay) {
    std::erase_if(owned_, [owner](const auto& o) { return o.first == owner; });
    if (overlay) owned_.emplace_back(owner, std::move(overlay));
    update();
}

void GraphCanvas::paintEvent(QPaintEvent* event) {
    const QImage& img = surface_->Image();
    QPainter p(this);
    const QRect contents = contentsRect();
    if (frameWidth() > 0) {
        p.fillRect(rect(), palette().window());
        drawFrame(&p);
    }
    // Only the parts asked for: the cross-hair's two thin strips are far
    // less than their bounding rectangle.
    const qreal dpr = img.devicePixelRatio();
    for (const QRect& part : event->region()) {
        const QRect r = part.intersected(contents);
        if (r.isEmpty()) continue;
        const QPointF from = QPointF(r.topLeft() - contents.topLeft()) * dpr;
        p.drawImage(QRectF(r), img, QRectF(from, QSizeF(r.size()) * dpr));
    }
    // Where a legend stands beside the plot, a line ends the plot on its right.
    if (surface_->LegendRoom() > 0) {
        const int x = contents.left() + static_cast<int>(surface_->ScaleWidth());
        p.setPen(palette().color(QPalette::WindowText));
        p.drawLine(x, contents.top(), x, contents.bottom());
    }
    if (overlay_ || !owned_.empty()) {
        p.setClipRect(contents);
        p.translate(contents.topLeft());
        if (overlay_) overlay_(p);
        for (const auto& o : owned_) {
            p.save();
            o.second(p);
            p.restore();
        }
    }
}

void GraphCanvas::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    surface_->Sync();
}

bool GraphCanvas::event(QEvent* event) {
    const bool done = QFrame::event(event);
    // A new frame or margin changes the contents' size.
    if (event->type() == QEvent::ContentsRectChange || event->type() == QEvent::StyleChange) surface_->FrameChanged();
    return done;
}

}  // namespace qirel
