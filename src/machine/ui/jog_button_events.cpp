#include "machine/ui/jog_button_events.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>

namespace qirel {

namespace {
bool MovesFocus(int key) { return key == Qt::Key_Tab || key == Qt::Key_Backtab; }
}  // namespace

JogButtonEvents::JogButtonEvents(QAbstractButton* button, std::function<void()> press, std::function<void()> release)
    : QObject(button), press_(std::move(press)), release_(std::move(release)) {
    keyRelease_.setSingleShot(true);
    keyRelease_.setInterval(kRepeatWaitMs);
    connect(&keyRelease_, &QTimer::timeout, this, [this] { KeyReleaseNow(); });
    button->installEventFilter(this);
}

void JogButtonEvents::Press() {
    if (press_) press_();
}

void JogButtonEvents::Release() {
    if (release_) release_();
}

void JogButtonEvents::KeyReleaseNow() {
    keyRelease_.stop();
    if (!keyHeld_) return;
    keyHeld_ = false;
    Release();
}

bool JogButtonEvents::eventFilter(QObject* watched, QEvent* event) {
    const auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button) return false;
    if (!button->isEnabled()) {
        // Disabled while held: its release would never come.
        if (event->type() == QEvent::EnabledChange && Held()) {
            keyRelease_.stop();
            keyHeld_ = mouseHeld_ = false;
            Release();
        }
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            mouseHeld_ = true;
            Press();
            break;
        case QEvent::MouseButtonRelease:
            mouseHeld_ = false;
            Release();
            break;
        case QEvent::KeyPress: {
            const auto* k = static_cast<QKeyEvent*>(event);
            if (MovesFocus(k->key())) break;
            if (keyRelease_.isActive()) {
                if (k->key() == releasedKey_ && k->timestamp() == releasedAt_) {
                    keyRelease_.stop();  // the release was the first half of a repetition
                } else {
                    KeyReleaseNow();
                }
            }
            keyHeld_ = true;
            Press();
            break;
        }
        case QEvent::KeyRelease: {
            const auto* k = static_cast<QKeyEvent*>(event);
            if (k->isAutoRepeat() || MovesFocus(k->key()) || !keyHeld_) break;
            releasedKey_ = k->key();
            releasedAt_ = k->timestamp();
            keyRelease_.start();
            break;
        }
        case QEvent::FocusOut:
            KeyReleaseNow();
            break;
        default:
            break;
    }
    return false;
}

}  // namespace qirel
