// The screen graph `graMain`: a widget that shows a persistent drawing kept in
// a backing image. Everything drawn through its surface stays until cleared;
// an overlay (cross-hair, zoom box) can be painted over it on every repaint
// without touching the drawing. The drawing fills the frame's contents; a
// frame (setFrameShape) is drawn around it.
#pragma once

#include <QFrame>
#include <QImage>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "graph/output_surface.h"

namespace qirel {

class ScreenSurface;

class GraphCanvas : public QFrame {
    Q_OBJECT
public:
    explicit GraphCanvas(QWidget* parent = nullptr);
    ~GraphCanvas() override;

    // The drawing surface of this graph: its scale is the size of the
    // contents in pixels, origin at their top-left corner, less the room
    // right of it that a legend beside the plot takes (OutputSurface::
    // LegendRoom); a line then ends the plot on its right.
    OutputSurface& Surface();
    // The persistent drawing (device pixels), e.g. to save or inspect it.
    const QImage& Drawing();
    // A widget position in the graph's own scale (pixels from the contents'
    // top-left corner), as mouse events on the graph are reported.
    QPointF ToScale(QPointF widgetPos) const { return widgetPos - QPointF(contentsRect().topLeft()); }
    // Painted over the drawing on every repaint, in the graph's own scale.
    void SetOverlay(std::function<void(QPainter&)> overlay);
    // A further overlay, painted after the first, kept under its owner until
    // the owner sets an empty one (e.g. the curve tracer's cross lines).
    void SetOwnedOverlay(const void* owner, std::function<void(QPainter&)> overlay);

    QSize sizeHint() const override { return {600, 400}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class ScreenSurface;
    std::unique_ptr<ScreenSurface> surface_;
    std::function<void(QPainter&)> overlay_;
    std::vector<std::pair<const void*, std::function<void(QPainter&)>>> owned_;
};

}  // namespace qirel
