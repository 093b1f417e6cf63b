#include "machine/ui/jog_button_events.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace qirel {

namespace {

// The keys that press a button (with or without Ctrl, Alt or Meta).
bool IsButtonKey(int key) { return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter; }

// A menu, a combo box's list: a window that takes the mouse and the keys
// while it shows (tool tips do not).
bool IsPopup(QObject* o) {
    const auto* w = qobject_cast<QWidget*>(o);
    return w && w->isWindow() && w->windowType() == Qt::Popup;
}

// The widget a key event goes to first, as the application delivers it;
// the same event reaches other widgets only when that one passes it on.
QWidget* FirstKeyReceiver() {
    if (QWidget* grabber = QWidget::keyboardGrabber()) return grabber;
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* focus = QApplication::focusWidget()) return focus;
    return QApplication::activeWindow();
}

bool IsKeyEvent(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

}  // namespace

// Watches the application's events while a jog's key or mouse button is
// down: what happens to the button's window or elsewhere that takes the
// release away, the key's own events elsewhere, and the release itself.
// (The buttons' own events go through JogButtonEvents::eventFilter.)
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
    bool eventFilter(QObject* watched, QEvent* event) override { return owner_.WatchedEvent(watched, event); }

private:
    JogButtonEvents& owner_;
    bool watching_ = false;
};

bool JogButtonEvents::IsPressKey(const QKeyEvent& key) {
    return IsButtonKey(key.key()) && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

JogButtonEvents::JogButtonEvents(std::vector<QAbstractButton*> buttons, std::function<void(int)> press,
                                 std::function<void(int)> release)
    : QObject(buttons.empty() ? nullptr : buttons.front()),
      watch_(new HoldWatch(*this)),
      press_(std::move(press)),
      release_(std::move(release)) {
    keyRelease_.setSingleShot(true);
    keyRelease_.setInterval(kRepeatWaitMs);
    connect(&keyRelease_, &QTimer::timeout, this, [this] { KeyReleaseNow(); });
    for (QAbstractButton* b : buttons) {
        buttons_.emplace_back(b);
        if (b) b->installEventFilter(this);
    }
}

JogButtonEvents::~JogButtonEvents() {
    for (const QPointer<QAbstractButton>& b : buttons_)
        if (b) b->removeEventFilter(this);
}

int JogButtonEvents::IndexOf(QObject* o) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (o && buttons_[i] == o) return static_cast<int>(i);
    return -1;
}

QWidget* JogButtonEvents::HolderWindow() const {
    if (holder_ < 0 || !buttons_[static_cast<std::size_t>(holder_)]) return nullptr;
    return buttons_[static_cast<std::size_t>(holder_)]->window();
}

void JogButtonEvents::Start(int index, Input input, int key, Qt::MouseButton mouseButton) {
    holder_ = index;
    input_ = input;
    key_ = key;
    mouseButton_ = mouseButton;
    moving_ = true;
    watch_->Watch(true);
    if (press_) press_(index);
}

void JogButtonEvents::EndHold() {
    if (!moving_) return;
    moving_ = false;
    if (release_) release_(holder_);
}

void JogButtonEvents::Stopped() { moving_ = false; }

void JogButtonEvents::Finish() {
    keyRelease_.stop();
    const bool wasMoving = moving_;
    const int index = holder_;
    moving_ = false;
    input_ = Input::None;
    holder_ = -1;
    key_ = 0;
    mouseButton_ = Qt::NoButton;
    watch_->Watch(false);
    if (wasMoving && release_) release_(index);
}

void JogButtonEvents::KeyReleaseNow() {
    keyRelease_.stop();
    if (input_ == Input::Key) Finish();
}

bool JogButtonEvents::eventFilter(QObject* watched, QEvent* event) {
    const int index = IndexOf(watched);
    return index >= 0 && ButtonEvent(index, event);
}

bool JogButtonEvents::ButtonEvent(int index, QEvent* event) {
    QAbstractButton* button = buttons_[static_cast<std::size_t>(index)];
    if (!button->isEnabled()) {
        // Disabled while held: its release would never come.
        if (event->type() == QEvent::EnabledChange && index == holder_) EndHold();
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The primary button only. One jog at a time, and one press per
            // hold (the second click of a double click comes as a press and
            // a double click).
            if (!Engaged() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                Start(index, Input::Mouse, 0, Qt::LeftButton);
            break;
        case QEvent::MouseButtonRelease:
            if (input_ == Input::Mouse && static_cast<QMouseEvent*>(event)->button() == mouseButton_) Finish();
            break;
        case QEvent::KeyPress: {
            const auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Escape && moving_) {
                // Esc stops the jog in force; its key or button, still down,
                // presses nothing more until it is up again.
                EndHold();
                return true;
            }
            if (input_ == Input::Key && k->key() == key_ && keyRelease_.isActive()) {
                // The release was the first half of a repetition; or it was
                // real, and this is a new press.
                if (k->timestamp() != 0 && k->timestamp() == releasedAt_) {
                    keyRelease_.stop();
                    break;
                }
                KeyReleaseNow();
            }
            // A press marked as a repetition that no release of the key
            // came before: the first press of a key whose release was lost.
            const bool pressedAnew = k->isAutoRepeat() && k->key() == keyOfLostRelease_;
            keyOfLostRelease_ = 0;
            if (!IsPressKey(*k) || Engaged() || (k->isAutoRepeat() && !pressedAnew)) break;
            // The second half of a repetition of a key held since before.
            if (k->timestamp() != 0 && k->key() == lastReleasedKey_ && k->timestamp() == lastReleasedAt_) break;
            Start(index, Input::Key, k->key(), Qt::NoButton);
            break;
        }
        case QEvent::KeyRelease: {
            const auto* k = static_cast<QKeyEvent*>(event);
            keyOfLostRelease_ = 0;
            if (!IsButtonKey(k->key()) || k->isAutoRepeat()) break;
            lastReleasedKey_ = k->key();
            lastReleasedAt_ = k->timestamp();
            if (input_ != Input::Key || k->key() != key_) break;
            releasedAt_ = k->timestamp();
            keyRelease_.start();
            break;
        }
        case QEvent::FocusOut: {
            if (index != holder_) break;
            // The key's release goes where the focus went. The mouse's goes
            // to the button still, unless a popup or another window took it.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (input_ == Input::Key || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
                EndHold();
            break;
        }
        case QEvent::WindowBlocked:
        case QEvent::Hide:
            if (index == holder_) EndHold();
            break;
        default:
            break;
    }
    return false;
}

bool JogButtonEvents::WatchedEvent(QObject* watched, QEvent* event) {
    if (!Engaged()) return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::ApplicationStateChange &&
        static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive) {
        // Another program has the keyboard and the pointer: the release of
        // the jog's key or mouse button goes there and never comes here. The
        // hold is over for good, with the stop when it was still in force,
        // and the next press jogs as usual.
        // The X11 keyboard of Qt takes a key whose last repetition's
        // release went elsewhere for one still repeating: its next press
        // comes marked as a repetition.
        if (input_ == Input::Key) keyOfLostRelease_ = key_;
        Finish();
        return false;
    }
    const bool jogButton = IndexOf(watched) >= 0;
    if (moving_ && !jogButton) {
        const QWidget* window = HolderWindow();
        bool ends = false;
        switch (type) {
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
        if (ends) EndHold();
    }
    if (input_ == Input::Key) return IsKeyEvent(type) && !jogButton && KeyElsewhere(watched, event);
    // The mouse button of an ended hold: its release may have gone where no
    // event shows it (to a window a box blocks), the application still
    // knows the button is up.
    if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == mouseButton_) {
        Finish();
    } else if (!moving_ && !(QGuiApplication::mouseButtons() & mouseButton_)) {
        Finish();
    }
    return false;
}

bool JogButtonEvents::KeyElsewhere(QObject* watched, QEvent* event) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() != key_ || watched != FirstKeyReceiver()) return false;
    const bool repeated = k->timestamp() != 0 && k->timestamp() == releasedAt_;
    switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            if (keyRelease_.isActive() && !repeated) {
                // The key was up: this is a new press, for whatever has the focus.
                KeyReleaseNow();
                return false;
            }
            if (event->type() == QEvent::KeyPress) keyRelease_.stop();
            break;
        case QEvent::KeyRelease:
            if (!k->isAutoRepeat()) {
                releasedAt_ = k->timestamp();
                keyRelease_.start();
            }
            break;
        default:
            return false;
    }
    // The jog's key: neither a shortcut nor a key for anything else.
    event->accept();
    return true;
}

}  // namespace qirel
