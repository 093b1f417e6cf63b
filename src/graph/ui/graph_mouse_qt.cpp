/*
 * Connects a GraphCanvas to GraphMouse. An event filter on the canvas turns Qt mouse events into
 * GraphMouse calls in the graph's own scale, and GraphMouse answers through the GraphMouseWindow
 * overrides here. The cross point and the rubber-band figure are kept as optional state and drawn
 * by the overlay installed in the constructor. Showing, moving or hiding either one only
 * invalidates the strips or rectangle it covers, so the canvas repaints its backing drawing there
 * and the overlay draws over it. Window actions go to optional hooks, and each is skipped when
 * unset. QPointers let the controls outlive the canvas and its labels.
 */
#include "graph/ui/graph_mouse_qt.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace qirel {

// NoButton and any extra button map to 0, which GraphMouse receives unchanged.
int MouseButtonCode(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return kLeftButton;
        case Qt::RightButton: return kRightButton;
        case Qt::MiddleButton: return kMiddleButton;
        default: return 0;
    }
}

GraphMouseControls::GraphMouseControls(GraphScreen& screen, GraphCanvas* graMain, QLabel* lblPointX,
                                       std::array<QLabel*, 2> lblPointY, GraphMouseHooks hooks)
    : graMain_(graMain), graph_(graMain), lblPointX_(lblPointX), hooks_(std::move(hooks)), mouse_(*this, screen) {
    for (std::size_t i = 0; i < 2; ++i) lblPointY_[i] = lblPointY[i];
    // With tracking on, MouseMove arrives without a button held, so the cross-hair follows the
    // bare pointer.
    graMain->setMouseTracking(true);
    graMain->installEventFilter(this);
    // The read-out never comes between the pointer and the graph.
    for (QLabel* l : {lblPointX, lblPointY[0], lblPointY[1]})
        if (l) l->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The overlay captures this; the destructor clears the overlay so the canvas never calls into
    // destroyed controls.
    graMain->SetOverlay([this](QPainter& p) { Paint(p); });
}

GraphMouseControls::~GraphMouseControls() {
    // A null QPointer means the canvas is already destroyed, and its overlay and event filter went
    // with it.
    if (graMain_) {
        graMain_->removeEventFilter(this);
        graMain_->SetOverlay({});
    }
}

bool GraphMouseControls::eventFilter(QObject* watched, QEvent* event) {
    // A graph in the middle of its destruction is a GraphCanvas no longer.
    if (watched != graph_ || !qobject_cast<GraphCanvas*>(watched)) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            // Widget positions are shifted by the frame's contents offset, so GraphMouse sees 0,0
            // at the contents' top-left corner.
            const QPointF at = graMain_->ToScale(e->position());
            if (event->type() == QEvent::MouseMove) mouse_.Move(at.x(), at.y());
            else if (event->type() == QEvent::MouseButtonPress) mouse_.Press(MouseButtonCode(e->button()), at.x(), at.y());
            else mouse_.Release(MouseButtonCode(e->button()), at.x(), at.y());
            // Consumed, so the canvas itself never handles these mouse events.
            return true;
        }
        case QEvent::MouseButtonDblClick:
            // Qt delivers the second press of a double click as this event. It is consumed without
            // reaching GraphMouse, while the release that follows it still does.
            return true;
        case QEvent::Leave:
            mouse_.Leave();
            // Returns false so the canvas still gets its own leave handling.
            return false;
        default:
            return false;
    }
}

bool GraphMouseControls::TestRunning() const { return hooks_.testRunning && hooks_.testRunning(); }

void GraphMouseControls::RepaintCross(QPointF at) {
    // Each line is a thin strip: only the two strips are painted again.
    const int x = static_cast<int>(std::floor(at.x()));
    const int y = static_cast<int>(std::floor(at.y()));
    const OutputSurface& s = graMain_->Surface();
    const int w = static_cast<int>(s.ScaleWidth()), h = static_cast<int>(s.ScaleHeight());
    // Height and width plus one reach the end pixels that Paint's lines are drawn to, at
    // ScaleHeight and ScaleWidth.
    Repaint(QRect(x - 1, 0, 3, h + 1));
    Repaint(QRect(0, y - 1, w + 1, 3));
}

QRect GraphMouseControls::FigureArea(const Figure& f) const {
    // normalized accepts a drag in any direction, and the 2-pixel margin covers a pen stroked
    // along the rectangle's edges.
    return QRect(f.a, f.b).normalized().adjusted(-2, -2, 2, 2);
}

void GraphMouseControls::Repaint(const QRect& scaleRect) {
    if (!graMain_) return;
    // update takes widget coordinates, so the scale rectangle is shifted past the frame. Several
    // updates before the next paint merge into one repaint.
    graMain_->update(scaleRect.translated(graMain_->contentsRect().topLeft()));
}

void GraphMouseControls::ShowCrossLines(double x, double y) {
    if (!graMain_) return;
    // The old position is invalidated first, so the backing drawing wipes the previous lines when
    // the repaint runs.
    if (cross_) RepaintCross(*cross_);
    cross_ = QPointF(x, y);
    RepaintCross(*cross_);
}

void GraphMouseControls::HideCrossLines() {
    if (!cross_ || !graMain_) return;
    RepaintCross(*cross_);
    // update only schedules painting, so by the time Paint runs cross_ is empty and the strips
    // show only the drawing.
    cross_.reset();
}

double GraphMouseControls::CaptionWidth(std::string_view caption) const {
    // With the canvas gone, the default font measures the caption, so GraphMouse still gets a
    // width.
    const QFontMetricsF fm(graMain_ ? graMain_->font() : QFont());
    return fm.horizontalAdvance(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void GraphMouseControls::ShowReadout(const Readout& r) {
    if (!graMain_) return;
    const QPoint origin = graMain_->contentsRect().topLeft();
    QLabel* labels[3] = {lblPointX_, lblPointY_[0], lblPointY_[1]};
    for (std::size_t i = 0; i < 3; ++i) {
        QLabel* l = labels[i];
        if (!l) continue;
        // Index 0 of captions and tops is the X label; 1 and 2 are the two Y labels.
        l->setText(QString::fromStdString(r.captions[i]));
        // The label is fitted to its new caption, then moved so that its top-left corner sits at
        // the readout's position in the graph's scale, shifted into widget coordinates.
        l->adjustSize();
        l->move(origin + QPoint(static_cast<int>(std::lround(r.left)), static_cast<int>(std::lround(r.tops[i]))));
    }
    if (lblPointX_) lblPointX_->show();
    if (lblPointY_[0]) lblPointY_[0]->show();
    // Only the second Y label follows the readout's flag; the other two are always shown here.
    if (lblPointY_[1]) lblPointY_[1]->setVisible(r.secondShown);
}

void GraphMouseControls::HideReadout() {
    for (QLabel* l : {lblPointX_.data(), lblPointY_[0].data(), lblPointY_[1].data()})
        if (l) l->hide();
}

void GraphMouseControls::ShowDragFigure(bool line, int x0, int y0, int x1, int y1) {
    if (figure_) Repaint(FigureArea(*figure_));
    figure_ = Figure{line, QPoint(x0, y0), QPoint(x1, y1)};
    Repaint(FigureArea(*figure_));
}

void GraphMouseControls::HideDragFigure() {
    if (!figure_) return;
    Repaint(FigureArea(*figure_));
    figure_.reset();
}

void GraphMouseControls::OpenGraphSetup() {
    if (hooks_.openGraphSetup) hooks_.openGraphSetup();
}

void GraphMouseControls::UntickReYield() {
    if (hooks_.untickReYield) hooks_.untickReYield();
}

void GraphMouseControls::RecalcAllResults() {
    if (hooks_.recalcAllResults) hooks_.recalcAllResults();
}

void GraphMouseControls::ReportResultNotWritten(const std::string& file) {
    if (hooks_.reportResultNotWritten) hooks_.reportResultNotWritten(file);
}

void GraphMouseControls::Paint(QPainter& p) const {
    if (!graMain_) return;
    const OutputSurface& s = graMain_->Surface();
    if (cross_) {
        p.setPen(QPen(Qt::black, 1));
        const QPointF c = *cross_;
        p.drawLine(QPointF(c.x(), s.ScaleTop()), QPointF(c.x(), s.ScaleHeight()));
        p.drawLine(QPointF(s.ScaleLeft(), c.y()), QPointF(s.ScaleWidth(), c.y()));
    }
    if (figure_) {
        // Dotted, each pixel under the figure inverted: the graph shows
        // through it on any colour.
        p.save();
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QPen pen(Qt::white, 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        if (figure_->line) p.drawLine(figure_->a, figure_->b);
        else p.drawRect(QRect(figure_->a, figure_->b).normalized());
        p.restore();
    }
}

}  // namespace qirel
