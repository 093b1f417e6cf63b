// What the main window's panels build their controls with.
#pragma once

#include <QColor>
#include <QGridLayout>
#include <QPalette>
#include <QWidget>

#include "mainwindow/layout.h"

namespace qirel {

// The height of an input box.
inline constexpr int kBoxHeight = 20;

inline QGridLayout* TightGrid(QWidget* parent, int margin = 4, int spacing = 2) {
    auto* g = new QGridLayout(parent);
    g->setContentsMargins(margin, margin, margin, margin);
    g->setHorizontalSpacing(spacing + 2);
    g->setVerticalSpacing(spacing);
    return g;
}

// Places a control at a rectangle in twips.
inline void SetTwips(QWidget* w, const TwipRect& r) {
    w->setGeometry(TwipsToPixels(r.left), TwipsToPixels(r.top), TwipsToPixels(r.width), TwipsToPixels(r.height));
}

// The colour of a label's or a button's text.
inline void SetTextColor(QWidget* w, const QColor& color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::ButtonText, color);
    w->setPalette(pal);
}

// A rectangle of the layout inside a page of the result panel: the pages'
// tops are measured from the tab strip's design height of 480 twips.
inline TwipRect InResultPage(TwipRect r) {
    r.left -= 60;
    r.top -= 420;
    return r;
}

}  // namespace qirel
