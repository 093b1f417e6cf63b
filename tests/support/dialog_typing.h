// An operator at a dialog's text boxes (offscreen tests).
#pragma once

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

namespace qirel {

// Shows the dialog (active) unless it is shown already.
inline void ShowDialog(QDialog& d) {
    if (d.isVisible()) return;
    d.show();
    QApplication::setActiveWindow(&d);
    QApplication::processEvents();
}

// Shows the dialog and puts the focus on one of its boxes.
inline void Focus(QDialog& d, QLineEdit* box) {
    ShowDialog(d);
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// Types over the whole text of a box, as the operator's keys do (the box
// then counts as edited; a text set by code does not).
inline void TypeOver(QLineEdit* box, const QString& text) {
    box->selectAll();
    box->insert(text);
}

// Types into a box (replacing its text) and leaves it by the Tab key.
inline void TypeAndLeave(QDialog& d, QLineEdit* box, const QString& text) {
    Focus(d, box);
    box->selectAll();
    box->insert(text);
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
}

}  // namespace qirel
