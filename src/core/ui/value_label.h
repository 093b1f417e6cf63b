// Labels that show a value (a live reading, a counter, a file name, a tick of
// an axis, a message of the status bar) as screen readers and UI automation
// see them: the value shown is the label's accessible name, and what the
// value is ("Live load in kgf") is its accessible description.
//
// The accessible name of a value label is read from its text whenever it is
// asked for, so it follows every setText from whatever code. While an
// assistive tool listens, every change of the text is announced to it; while
// none does, setting the text costs no more than on any other label (the
// live labels change with every reading).
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace qirel {

// Makes `label` a value label described as `what`; called again, only the
// description changes (e.g. with the unit). Its text is shown as plain text,
// so what the name says is what the label shows.
void MarkValueLabel(QLabel* label, const QString& what);

// Whether `widget` is a label marked by MarkValueLabel.
bool IsValueLabel(const QWidget* widget);

}  // namespace qirel
