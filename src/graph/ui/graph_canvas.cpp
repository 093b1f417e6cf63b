#include "graph/ui/graph_canvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "graph/ui/painter_surface.h"

namespace qirel {

// The surface of the screen graph: the widget's pixels over a backing image of
// the widget's size (in device pixels on a high-density screen).
class ScreenSurface : public PainterSurface {
public:
    explicit ScreenSurface(GraphCanvas& w) : widget_(w) {
        SetFontFamily(w.font().family());
        SetFontSize(w.font().pointSizeF() > 0 ? w.font().pointSizeF() : 9);
        Sync();
    }
    ~ScreenSurface() override { EndPainting(); }

    double ScaleWidth() const override { return widget_.width(); }
    double ScaleHeight() const override { return widget_.height(); }
    ScaleUnit Unit() const override { return ScaleUnit::Pixels; }

    void Clear() override {
        Sync();
        PainterSurface::Clear();
    }

    // Makes the backing image match the widget; a new image is white.
    void Sync() {
        const qreal dpr = widget_.devicePixelRatioF();
        const QSize want(std::max(1, static_cast<int>(std::lround(widget_.width() * dpr))),
                         std::max(1, static_cast<int>(std::lround(widget_.height() * dpr))));
        if (image_.size() == want && image_.devicePixelRatio() == dpr && width_ == widget_.width() &&
            height_ == widget_.height())
            return;
        EndPainting();
        QImage next(want, QImage::Format_RGB32);
        next.setDevicePixelRatio(dpr);
        next.setDotsPerMeterX(static_cast<int>(std::lround(widget_.logicalDpiX() / 0.0254)));
        next.setDotsPerMeterY(static_cast<int>(std::lround(widget_.logicalDpiY() / 0.0254)));
        next.fill(Qt::white);
        image_ = std::move(next);
        SetScale(0, 0, widget_.width(), widget_.height());
        widget_.update();
    }

    const QImage& Image() {
        EndPainting();
        return image_;
    }

    void PaintDone() { updatePending_ = false; }

protected:
    QPaintDevice* Device() override {
        Sync();
        return &image_;
    }
    QRectF DeviceArea() override { return QRectF(0, 0, widget_.width(), widget_.height()); }
    void Drawn(const QRectF&) override {
        if (!updatePending_) {
            updatePending_ = true;
            widget_.update();
        }
    }

private:
    GraphCanvas& widget_;
    QImage image_;
    bool updatePending_ = false;
};

GraphCanvas::GraphCanvas(QWidget* parent) : QWidget(parent) {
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
    surface_->PaintDone();
    const QImage& img = surface_->Image();
    QPainter p(this);
    const QRect r = event->rect();
    const qreal dpr = img.devicePixelRatio();
    p.drawImage(QRectF(r), img, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
    if (overlay_) overlay_(p);
}

void GraphCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    surface_->Sync();
}

}  // namespace qirel
