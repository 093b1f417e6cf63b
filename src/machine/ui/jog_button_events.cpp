#include "machine/ui/jog_button_events.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>

namespace qirel {

JogButtonEvents::JogButtonEvents(QAbstractButton* button, std::function<void()> press, std::function<void()> release)
    : QObject(button), press_(std::move(press)), release_(std::move(release)) {
    button->installEventFilter(this);
}

bool JogButtonEvents::eventFilter(QObject* watched, QEvent* event) {
    const auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button) return false;
    if (!button->isEnabled()) {
        // Disabled while held: its release would never come.
        if (event->type() == QEvent::EnabledChange && Held()) {
            keyHeld_ = mouseHeld_ = false;
            if (release_) release_();
        }
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            mouseHeld_ = true;
            if (press_) press_();
            break;
        case QEvent::MouseButtonRelease:
            mouseHeld_ = false;
            if (release_) release_();
            break;
        case QEvent::KeyPress: {
            const auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) break;
            keyHeld_ = true;
            if (press_) press_();
            break;
        }
        case QEvent::KeyRelease: {
            const auto* k = static_cast<QKeyEvent*>(event);
            if (k->isAutoRepeat() || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) break;
            keyHeld_ = false;
            if (release_) release_();
            break;
        }
        case QEvent::FocusOut:
            if (keyHeld_) {
                keyHeld_ = false;
                if (release_) release_();
            }
            break;
        default:
            break;
    }
    return false;
}

}  // namespace qirel
