// A jog button's presses and releases: the crosshead runs while the button is
// held and stops when it is let go. Any mouse button counts, and any key while
// the button has the focus (Tab and Shift+Tab still move the focus on).
//
// A key held down repeats: every repeated press is one more press, and only
// the real release is a release. The X server reports a held key as pairs of
// a release and a press with the same time stamp, which Qt does not always
// mark as repeated; a key's release therefore takes effect only when no press
// of the same key with the same time stamp follows within kRepeatWaitMs, and
// a release that is part of such a pair is dropped. So the crosshead does not
// stop and start again at each repetition.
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
// the key visibly up. A later release of the same key or mouse button is
// a release as any other.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QAbstractButton;
class QEvent;

namespace qirel {

class JogButtonEvents : public QObject {
    Q_OBJECT

public:
    static constexpr int kRepeatWaitMs = 20;

    // Watches `button` (the filter is a child of it).
    JogButtonEvents(QAbstractButton* button, std::function<void()> press, std::function<void()> release);

    // A key or a mouse button holds the button now.
    bool Held() const { return keyHeld_ || mouseHeld_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class HoldWatch;

    void Press();
    void Release();
    // The hold ends now: released when it was held.
    void EndHold();
    // Starts or stops watching the rest of the program for what ends a hold.
    void WatchHold();
    // The release of the key waiting to be confirmed, now.
    void KeyReleaseNow();

    QAbstractButton* button_;
    HoldWatch* watch_;  // the application's events, while the button is held
    std::function<void()> press_;
    std::function<void()> release_;
    bool keyHeld_ = false;
    bool mouseHeld_ = false;
    QTimer keyRelease_;        // a key's release, waiting for a repeated press
    int releasedKey_ = 0;
    quint64 releasedAt_ = 0;  // time stamp of that release
};

}  // namespace qirel
