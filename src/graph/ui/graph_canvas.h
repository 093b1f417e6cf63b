// The screen graph `graMain`: a widget that shows a persistent drawing kept in
// a backing image. Everything drawn through its surface stays until cleared;
// an overlay (cross-hair, zoom box) can be painted over it on every repaint
// without touching the drawing.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

#include "graph/output_surface.h"

namespace qirel {

class ScreenSurface;

class GraphCanvas : public QWidget {
    Q_OBJECT
public:
    explicit GraphCanvas(QWidget* parent = nullptr);
    ~GraphCanvas() override;

    // The drawing surface of this graph: its scale is the widget's size in
    // pixels, origin top left.
    OutputSurface& Surface();
    // The persistent drawing (device pixels), e.g. to save or inspect it.
    const QImage& Drawing();
    // Painted over the drawing on every repaint, in widget pixels.
    void SetOverlay(std::function<void(QPainter&)> overlay);

    QSize sizeHint() const override { return {600, 400}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ScreenSurface;
    std::unique_ptr<ScreenSurface> surface_;
    std::function<void(QPainter&)> overlay_;
};

}  // namespace qirel
