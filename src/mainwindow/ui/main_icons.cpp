/*
 * Paints the toolbar and button-row icons at run time: MainIcon fills a transparent 32 by 32
 * pixmap and Draw paints the drawing for the control's exact name. Most drawings combine shared
 * pieces (axes, a rising curve, a folder, a page, a cross) with extra marks in red or blue. A name
 * with no branch gives a blank, fully transparent icon.
 */
#include "mainwindow/ui/main_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace qirel {

namespace {

// Side of the square pixmap in pixels; every coordinate below assumes it.
constexpr int kSize = 32;

// Y axis from (6,4) down to (6,26) and X axis on to (28,26), so the origin sits at the lower left.
void Axes(QPainter& p) {
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(6, 4, 6, 26);
    p.drawLine(6, 26, 28, 26);
}

// Starts at the axes' origin (6,26), climbs steeply and flattens to end at (26,8); no brush, or
// the area under the path would fill.
void Curve(QPainter& p, const QColor& color = QColor(0, 0, 200)) {
    QPainterPath path(QPointF(6, 26));
    path.cubicTo(QPointF(10, 10), QPointF(16, 8), QPointF(26, 8));
    p.setPen(QPen(color, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// A folder with its tab at the upper left, x 3 to 14, and its body from y 12 to 27.
void Folder(QPainter& p) {
    p.setPen(QPen(QColor(120, 90, 0), 1.5));
    p.setBrush(QColor(250, 210, 80));
    QPolygonF f;
    f << QPointF(3, 9) << QPointF(12, 9) << QPointF(14, 12) << QPointF(29, 12) << QPointF(29, 27)
      << QPointF(3, 27);
    p.drawPolygon(f);
}

void Page(QPainter& p) {
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(7, 3, 18, 26);
}

// Two diagonals through c, each reaching r out on both axes; e.g. c (22,20) with r 5 spans x 17 to
// 27 and y 15 to 25.
void Cross(QPainter& p, QPointF c, double r, const QColor& color) {
    p.setPen(QPen(color, 3));
    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
}

// The painter keeps the last pen and brush, so each branch sets what it needs after the shared
// helpers.
void Draw(QPainter& p, std::string_view name) {
    if (name == "btnFileOpen") {
        Folder(p);
    } else if (name == "btnFileClose") {
        Folder(p);
        Cross(p, {22, 20}, 5, Qt::red);
    } else if (name == "btnGraph") {
        Axes(p);
        Curve(p);
    } else if (name == "btnSetLimit") {
        Axes(p);
        Curve(p);
        // A dashed red limit line at y 6, just above the curve's end at y 8.
        p.setPen(QPen(Qt::red, 2, Qt::DashLine));
        p.drawLine(6, 6, 29, 6);
    } else if (name == "btnYield") {
        Axes(p);
        Curve(p);
        p.setPen(QPen(Qt::red, 1.5));
        // A red line rising across the curve, with a filled dot near y 13 on it.
        p.drawLine(8, 26, 16, 8);
        p.setBrush(Qt::red);
        p.drawEllipse(QPointF(13.5, 13), 2.5, 2.5);
    } else if (name == "btnBreak") {
        Axes(p);
        Curve(p);
        Cross(p, {26, 13}, 3, Qt::red);
    } else if (name == "btnPointView") {
        Axes(p);
        Curve(p);
        p.setPen(QPen(Qt::red, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(11, 15), 2.5, 2.5);
        p.drawRect(QRectF(16, 6, 5, 5));
        p.drawEllipse(QPointF(26, 8), 2.5, 2.5);
    } else if (name == "btnSetColor") {
        const QColor colors[] = {Qt::red, QColor(0, 160, 0), Qt::blue};
        // Red, green and blue bars at y 9, 16 and 23, 7 apart.
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(colors[i], 3));
            p.drawLine(5, 9 + 7 * i, 27, 9 + 7 * i);
        }
    } else if (name == "btnPrint") {
        // Paper on top, a grey body, then paper below, drawn in that order so each overlaps the
        // last.
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(Qt::white);
        p.drawRect(9, 3, 14, 10);
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(4, 12, 24, 11);
        p.setBrush(Qt::white);
        p.drawRect(9, 19, 14, 9);
    } else if (name == "btnPreview") {
        Page(p);
        p.setPen(QPen(QColor(40, 40, 40), 2.5));
        p.setBrush(QColor(210, 230, 255));
        // A magnifier over the page: a lens of radius 6 at (15,15) and a handle to (27,27).
        p.drawEllipse(QPointF(15, 15), 6, 6);
        p.drawLine(19, 19, 27, 27);
    } else if (name == "btnTextView") {
        Page(p);
        p.setPen(QPen(Qt::black, 1.5));
        for (int i = 0; i < 5; ++i) p.drawLine(10, 8 + 4 * i, 22, 8 + 4 * i);
    } else if (name == "btnEdit") {
        Axes(p);
        Curve(p);
        p.setPen(QPen(Qt::red, 1, Qt::DashLine));
        p.drawLine(16, 4, 16, 26);
        p.drawLine(6, 11, 29, 11);
    } else if (name == "cmdClear") {
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(Qt::white);
        p.drawRect(4, 4, 24, 24);
        Cross(p, {16, 16}, 7, Qt::red);
    } else if (name == "cmdAutoSize") {
        // Four diagonal strokes run out to the corners, each ending in a right-angle head at its
        // corner, so the arrows point outward.
        p.setPen(QPen(Qt::black, 2.5));
        p.drawLine(5, 5, 13, 13);
        p.drawLine(27, 5, 19, 13);
        p.drawLine(5, 27, 13, 19);
        p.drawLine(27, 27, 19, 19);
        p.drawLine(5, 5, 11, 5);
        p.drawLine(5, 5, 5, 11);
        p.drawLine(27, 5, 21, 5);
        p.drawLine(27, 5, 27, 11);
        p.drawLine(5, 27, 11, 27);
        p.drawLine(5, 27, 5, 21);
        p.drawLine(27, 27, 21, 27);
        p.drawLine(27, 27, 27, 21);
    } else if (name == "chkCross") {
        p.setPen(QPen(Qt::black, 2.5));
        p.drawLine(16, 3, 16, 29);
        p.drawLine(3, 16, 29, 16);
    } else if (name == "chkWidth") {
        // Two black bounds at x 7 and 25 with a blue double-headed arrow between them.
        p.setPen(QPen(Qt::black, 2.5));
        p.drawLine(7, 4, 7, 28);
        p.drawLine(25, 4, 25, 28);
        p.setPen(QPen(Qt::blue, 2));
        p.drawLine(9, 16, 23, 16);
        p.drawLine(9, 16, 13, 12);
        p.drawLine(9, 16, 13, 20);
        p.drawLine(23, 16, 19, 12);
        p.drawLine(23, 16, 19, 20);
    } else if (name == "chkReYield") {
        Axes(p);
        Curve(p);
        p.setPen(QPen(Qt::red, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12, 14), 4, 4);
    } else if (name == "cmdSavePicture") {
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(QColor(80, 110, 200));
        p.drawRect(5, 5, 22, 22);
        p.setBrush(Qt::white);
        p.drawRect(10, 5, 12, 8);
    } else if (name == "chkGraphTry") {
        // Axes with the Y axis drawn over in red.
        Axes(p);
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(6, 26, 6, 4);
    }
}

}  // namespace

QIcon MainIcon(std::string_view name) {
    QPixmap pix(kSize, kSize);
    // A new QPixmap's contents are undefined, so it is cleared to transparent first.
    pix.fill(Qt::transparent);
    {
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        Draw(p, name);
    }
    return QIcon(pix);
}

}  // namespace qirel
