// The mouse on the screen graph `graMain` in Qt: its press, move, release and
// leave events drive GraphMouse; the cross-hair lines and the rubber band are
// painted over the graph's drawing (the curves are never redrawn for them);
// the read-out labels are lblPointX and lblPointY(0..1) inside the graph.
#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <array>
#include <functional>
#include <optional>

#include "graph/graph_mouse.h"
#include "graph/ui/graph_canvas.h"

namespace qirel {

// A Qt mouse button as the graph's handlers number it: 1 left, 2 right,
// 4 middle, 0 any other.
int MouseButtonCode(Qt::MouseButton button);

// What the window around the graph does for the mouse.
struct GraphMouseHooks {
    std::function<bool()> testRunning;
    std::function<void()> openGraphSetup;
    std::function<void()> untickReYield;
    std::function<void()> recalcAllResults;
    std::function<void(const std::string& file)> reportResultNotWritten;
};

class GraphMouseControls : public QObject, private GraphMouseWindow {
public:
    // The labels must be children of graMain. The controls may outlive the
    // graph (they then do nothing).
    GraphMouseControls(GraphScreen& screen, GraphCanvas* graMain, QLabel* lblPointX, std::array<QLabel*, 2> lblPointY,
                       GraphMouseHooks hooks);
    ~GraphMouseControls() override;

    GraphMouse& Mouse() { return mouse_; }
    // The figures painted over the drawing now (for tests).
    bool CrossLinesShown() const { return cross_.has_value(); }
    QPointF CrossPoint() const { return cross_.value_or(QPointF()); }
    bool DragFigureShown() const { return figure_.has_value(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Figure {
        bool line;
        QPoint a, b;
    };

    // GraphMouseWindow
    bool TestRunning() const override;
    void ShowCrossLines(double x, double y) override;
    void HideCrossLines() override;
    double CaptionWidth(std::string_view caption) const override;
    void ShowReadout(const Readout& readout) override;
    void HideReadout() override;
    void ShowDragFigure(bool line, int x0, int y0, int x1, int y1) override;
    void HideDragFigure() override;
    void OpenGraphSetup() override;
    void UntickReYield() override;
    void RecalcAllResults() override;
    void ReportResultNotWritten(const std::string& file) override;

    void Paint(QPainter& p) const;
    // Paints again where the cross lines through a point, or a figure, stand.
    void RepaintCross(QPointF at);
    QRect FigureArea(const Figure& f) const;
    void Repaint(const QRect& scaleRect);

    QPointer<GraphCanvas> graMain_;
    const QObject* graph_;  // graMain, as the events name it
    QPointer<QLabel> lblPointX_;
    std::array<QPointer<QLabel>, 2> lblPointY_;
    GraphMouseHooks hooks_;
    GraphMouse mouse_;
    std::optional<QPointF> cross_;
    std::optional<Figure> figure_;
};

}  // namespace qirel
