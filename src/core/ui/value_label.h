// Labels that show a value (a live reading, a counter, a file name, a tick of
// an axis, a message of the status bar) as screen readers and UI automation
// see them: the value shown is the label's accessible name, and what the
// value is ("Live load in kgf") is its accessible description.
//
// The accessible name of a value label is read from its text whenever it is
// asked for, so it follows every setText from whatever code. While an
// assistive tool listens, a change of the text is announced to it at most
// kAnnouncementsPerSecond times a second, with the text shown at that moment:
// a live value that changes with every reading (hundreds a second with a
// noisy load) would otherwise keep a screen reader from saying anything else.
// While none listens, setting the text costs no more than on any other label.
#pragma once

#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace qirel {

// How often a value label tells an assistive tool of its changes, at most.
inline constexpr int kAnnouncementsPerSecond = 4;

// Makes `label` a value label described as `what`; called again, only the
// description changes (e.g. with the unit). Its text is shown as plain text,
// so what the name says is what the label shows.
void MarkValueLabel(QLabel* label, const QString& what);

// Whether `widget` is a label marked by MarkValueLabel.
bool IsValueLabel(const QWidget* widget);

// A listener in place of an assistive tool, for tests (the platforms they
// run on have none): while one is set, the value labels announce their
// changes as to a listening tool, and each announcement reaches it too.
// Empty: none.
void ListenToValueLabels(std::function<void(const QLabel*)> listener);

}  // namespace qirel
