// A key event as the window system's keys reach the program: to the widget
// with the focus (or to `to`), with its time stamp, the shortcut override
// before a press; a held key's repetitions marked as repeated or not.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace qirel::test {

inline void DeliverKey(QEvent::Type type, int key, quint64 time, bool repeat = false, QWidget* to = nullptr,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (!to) to = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (!to) return;
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    if (type == QEvent::KeyPress) {
        QKeyEvent o(QEvent::ShortcutOverride, key, modifiers, text, repeat);
        o.setTimestamp(time);
        o.ignore();
        QCoreApplication::sendEvent(to, &o);
    }
    QKeyEvent e(type, key, modifiers, text, repeat);
    e.setTimestamp(time);
    QCoreApplication::sendEvent(to, &e);
}

}  // namespace qirel::test
