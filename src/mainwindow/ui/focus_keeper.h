// Where the keyboard's focus goes in the main window when the operator did
// not send it there himself. After a menu command, a dialog, a question or
// another window, the focus comes back to the control that had it. When that
// control can no longer take it (it was disabled or hidden meanwhile, as Stop
// is at the end of a test), or the window system offers a control of its own
// choice, the focus never lands on a control that starts, moves or clears
// something (Clear, Start, the jog keys, the return, the tares): it goes to
// the next control in the Tab order that does none of these. The operator's
// own moves (Tab, a click, a mnemonic) go wherever he sends them.
#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

class QWidget;

namespace qirel {

class FocusKeeper : public QObject {
public:
    // Keeps the focus of `window`; `noLanding`: the controls the focus lands
    // on only where the operator sends it.
    FocusKeeper(QWidget& window, std::vector<QWidget*> noLanding);
    ~FocusKeeper() override;

    // The control the focus comes back to.
    QWidget* Kept() const { return kept_; }
    // After a command that `had` had the focus before: the focus back to it,
    // or landed on the next control that starts, moves and clears nothing.
    void Return(QWidget* had);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Usable(const QWidget* w) const;
    bool NoLanding(const QWidget* w) const;
    // The focus to the first control after `from` in the Tab order that can
    // take it and is no control of noLanding.
    void Land(QWidget* from);
    // The focus back to the control that had it, or landed as Land does.
    void Restore();

    QWidget& window_;
    std::vector<QPointer<QWidget>> noLanding_;
    QPointer<QWidget> kept_;
};

}  // namespace qirel
