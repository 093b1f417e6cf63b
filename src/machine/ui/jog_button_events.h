// The jog buttons' presses and releases: the crosshead runs while a button is
// held and stops when it is let go. Only a deliberate press holds a button:
// the primary mouse button, or Space, Enter or Return while the button has
// the focus (the keys that press every other button), with neither Ctrl,
// Alt nor Meta held. Every other key and mouse button is no press: Shift,
// Ctrl and Alt on their own (the start of Shift+Tab or Alt+F), Tab, the
// arrows, the function keys, letters and digits, Esc, any key with Ctrl,
// Alt or Meta held, the right and middle mouse buttons. They reach the
// button as they reach any other (Tab and Shift+Tab move the focus on);
// none of them moves the crosshead. Esc while a jog is in force stops it,
// as its release does.
//
// One jog at a time, and one press per hold: the key or mouse button that
// pressed a jog button holds it until its own release; while it is down,
// every other press (a key's repetition, another key, another mouse button,
// another jog button) is no press at all. A key held down repeats, and the
// X server reports a held key as pairs of a release and a press with the
// same time stamp, which Qt does not always mark as repeated: a key's
// release therefore takes effect only when no press of the same key with
// the same time stamp follows within kRepeatWaitMs.
//
// A held button is released, at once, when it can no longer see the
// release that would end the hold:
//   - it loses the focus while a key holds it (the key's release would go
//     to another control);
//   - it is disabled or hidden;
//   - a modal box or dialog opens (the window is blocked: the mouse's
//     release goes to the box), a menu or another popup opens (it takes the
//     mouse and the keys), the window loses the activation (another window
//     or program takes the keys or the pointer, as a screen locker does), or
//     the window is hidden or minimized.
// So no box, menu or other program can leave the crosshead running with
// the key visibly up. The program's own stop of the crosshead (a fault, a
// limit, the Stop button) ends the hold too, without a release (Stopped).
//
// A hold that ended so stays over until the key or mouse button that
// pressed it is up again: nothing it does meanwhile moves the crosshead, and
// only a new press after its release starts a new jog. But when another
// program takes the keyboard and the pointer (the application is no longer
// the active one), that release goes to it and never comes here: the hold
// is over for good at once, and the next press jogs as usual.
//
// The key of a jog, from its press until its release, reaches nothing else
// of the program: a box or question that opens meanwhile does not take it
// for an answer, and a box given the focus is not typed into.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

class QAbstractButton;
class QEvent;
class QKeyEvent;
class QWidget;

namespace qirel {

class JogButtonEvents : public QObject {
    Q_OBJECT

public:
    static constexpr int kRepeatWaitMs = 20;

    // Whether a key event is a press of a button: Space, Enter or Return,
    // with neither Ctrl, Alt nor Meta held.
    static bool IsPressKey(const QKeyEvent& key);

    // Watches `buttons` (the filter is a child of the first); `press(i)` and
    // `release(i)` for the button `buttons[i]`.
    JogButtonEvents(std::vector<QAbstractButton*> buttons, std::function<void(int)> press,
                    std::function<void(int)> release);
    ~JogButtonEvents() override;

    // A jog is in force: pressed, and neither released nor ended.
    bool Held() const { return moving_; }
    // The key or mouse button of a jog, ended or not, is still down.
    bool Engaged() const { return input_ != Input::None; }

    // The program has stopped the crosshead while a jog was in force: the
    // hold is over, without a release (its stop went out already).
    void Stopped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Input { None, Key, Mouse };
    class HoldWatch;

    int IndexOf(QObject* o) const;
    bool ButtonEvent(int index, QEvent* event);
    // The watch of the rest of the program, while a jog's input is down.
    bool WatchedEvent(QObject* watched, QEvent* event);
    bool KeyElsewhere(QObject* watched, QEvent* event);

    void Start(int index, Input input, int key, Qt::MouseButton mouseButton);
    // The hold ends now: released (the release order) when it was in force.
    void EndHold();
    // The input that held the jog is up: the hold is over for good, with
    // the release order when it was still in force.
    void Finish();
    // The release of the key waiting to be confirmed, now.
    void KeyReleaseNow();
    QWidget* HolderWindow() const;

    std::vector<QPointer<QAbstractButton>> buttons_;
    HoldWatch* watch_;  // the application's events, while a jog's input is down
    std::function<void(int)> press_;
    std::function<void(int)> release_;
    int holder_ = -1;           // the button pressed
    Input input_ = Input::None;  // what pressed it, while it is down
    int key_ = 0;
    Qt::MouseButton mouseButton_ = Qt::NoButton;
    bool moving_ = false;       // the jog's order is in force
    QTimer keyRelease_;         // the key's release, waiting for a repeated press
    quint64 releasedAt_ = 0;    // time stamp of that release
    // The last key release a jog button saw: the first half of a repetition
    // that may reach it after its hold is over.
    int lastReleasedKey_ = 0;
    quint64 lastReleasedAt_ = 0;
    // The key of a hold that another program took the release of, until a
    // jog button sees the next key event.
    int keyOfLostRelease_ = 0;
};

}  // namespace qirel
