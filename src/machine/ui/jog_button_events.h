// A jog button's presses and releases: the crosshead runs while the button is
// held and stops when it is let go. Any mouse button counts, and any key while
// the button has the focus (Tab and Shift+Tab still move the focus on).
//
// A key held down repeats: every repeated press is one more press, and only
// the real release is a release. The X server reports a held key as pairs of
// release and press; the releases it repeats are ignored, so that the
// crosshead does not stop and start again at each repetition. A button that
// loses the focus while a key holds it is released, so that the key's release
// going to another control cannot leave the crosshead running; the same for a
// button disabled while it is held.
#pragma once

#include <QObject>

#include <functional>

class QAbstractButton;
class QEvent;

namespace qirel {

class JogButtonEvents : public QObject {
    Q_OBJECT

public:
    // Watches `button` (the filter is a child of it).
    JogButtonEvents(QAbstractButton* button, std::function<void()> press, std::function<void()> release);

    // A key or a mouse button holds the button now.
    bool Held() const { return keyHeld_ || mouseHeld_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> press_;
    std::function<void()> release_;
    bool keyHeld_ = false;
    bool mouseHeld_ = false;
};

}  // namespace qirel
