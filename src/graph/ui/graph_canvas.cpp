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
    double ScaleWidth() const override { return std::max(0, widget_.width() - frame_.left() - frame_.right()); }
    double ScaleHeight() const override { return std::max(0, widget_.height() - frame_.top() - frame_.bottom()); }
    void FrameChanged() {
        const QRect c = widget_.contentsRect();
        frame_ = QMargins(c.left(), c.top(), widget_.width() - c.right() - 1, widget_.height() - c.bottom() - 1);
        Sync();
    }
    ScaleUnit Unit() const override { return ScaleUnit::Pixels; }
    // The drawing is one image pixel per scale unit unless the screen is of
    // a high density.
    bool ScaleIsDevicePixels() const override { return image_.devicePixelRatio() == 1.0; }

    void Clear() override {
        Sync();
        PainterSurface::Clear();
    }

    // Makes the backing image match the contents; a new image is white.
    void Sync() {
        const qreal dpr = widget_.devicePixelRatioF();
        const QSize size(static_cast<int>(ScaleWidth()), static_cast<int>(ScaleHeight()));
        const QSize want(std::max(1, static_cast<int>(std::lround(size.width() * dpr))),
                         std::max(1, static_cast<int>(std::lround(size.height() * dpr))));
        if (image_.size() == want && image_.devicePixelRatio() == dpr && width_ == size.width() &&
            height_ == size.height())
            return;
        EndPainting();
        QImage next(want, QImage::Format_RGB32);
        next.setDevicePixelRatio(dpr);
        next.setDotsPerMeterX(static_cast<int>(std::lround(widget_.logicalDpiX() / 0.0254)));
        next.setDotsPerMeterY(static_cast<int>(std::lround(widget_.logicalDpiY() / 0.0254)));
        next.fill(Qt::white);
        image_ = std::move(next);
        SetScale(0, 0, size.width(), size.height());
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
    if (overlay_) {
        p.setClipRect(contents);
        p.translate(contents.topLeft());
        overlay_(p);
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
