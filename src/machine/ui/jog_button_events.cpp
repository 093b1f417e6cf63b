#include "machine/ui/jog_button_events.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace qirel {

namespace {

bool MovesFocus(int key) { return key == Qt::Key_Tab || key == Qt::Key_Backtab; }

// A menu, a combo box's list: a window that takes the mouse and the keys
// while it shows (tool tips do not).
bool IsPopup(QObject* o) {
    const auto* w = qobject_cast<QWidget*>(o);
    return w && w->isWindow() && w->windowType() == Qt::Popup;
}

}  // namespace

// Watches the application's events while the button is held, for what
// happens to the button's window or elsewhere that takes the release away.
// (The button's own events go through JogButtonEvents::eventFilter.)
class JogButtonEvents::HoldWatch : public QObject {
public:
    explicit HoldWatch(JogButtonEvents& owner) : QObject(&owner), owner_(owner) {}

    void Watch(bool on) {
        if (on == watching_) return;
        watching_ = on;
        if (on) qApp->installEventFilter(this);
        else qApp->removeEventFilter(this);
    }
    ~HoldWatch() override { Watch(false); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == owner_.button_ || !owner_.Held()) return false;
        const QWidget* window = owner_.button_->window();
        bool ends = false;
        switch (event->type()) {
            case QEvent::WindowBlocked:
            case QEvent::WindowDeactivate:
            case QEvent::Hide:
                ends = watched == window;
                break;
            case QEvent::WindowStateChange:
                ends = watched == window && window->isMinimized();
                break;
            case QEvent::Show:
                ends = IsPopup(watched);
                break;
            default:
                break;
        }
        if (ends) owner_.EndHold();
        return false;
    }

private:
    JogButtonEvents& owner_;
    bool watching_ = false;
};

JogButtonEvents::JogButtonEvents(QAbstractButton* button, std::function<void()> press, std::function<void()> release)
    : QObject(button),
      button_(button),
      watch_(new HoldWatch(*this)),
      press_(std::move(press)),
      release_(std::move(release)) {
    keyRelease_.setSingleShot(true);
    keyRelease_.setInterval(kRepeatWaitMs);
    connect(&keyRelease_, &QTimer::timeout, this, [this] { KeyReleaseNow(); });
    button->installEventFilter(this);
}

void JogButtonEvents::Press() {
    WatchHold();
    if (press_) press_();
}

void JogButtonEvents::Release() {
    WatchHold();
    if (release_) release_();
}

void JogButtonEvents::WatchHold() { watch_->Watch(Held()); }

void JogButtonEvents::KeyReleaseNow() {
    keyRelease_.stop();
    if (!keyHeld_) return;
    keyHeld_ = false;
    Release();
}

void JogButtonEvents::EndHold() {
    keyRelease_.stop();
    if (!Held()) return;
    keyHeld_ = mouseHeld_ = false;
    Release();
}

bool JogButtonEvents::eventFilter(QObject* watched, QEvent* event) {
    if (watched != button_) return false;
    if (!button_->isEnabled()) {
        // Disabled while held: its release would never come.
        if (event->type() == QEvent::EnabledChange) EndHold();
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
        case QEvent::FocusOut: {
            // The key's release goes where the focus went. The mouse's goes
            // to the button still, unless a popup or another window took it.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) EndHold();
            else KeyReleaseNow();
            break;
        }
        case QEvent::WindowBlocked:
        case QEvent::Hide:
            EndHold();
            break;
        default:
            break;
    }
    return false;
}

}  // namespace qirel
