#include "mainwindow/ui/focus_keeper.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMenuBar>
#include <QWidget>

#include <algorithm>

namespace qirel {

FocusKeeper::FocusKeeper(QWidget& window, std::vector<QWidget*> noLanding) : QObject(&window), window_(window) {
    for (QWidget* w : noLanding)
        if (w) noLanding_.emplace_back(w);
    qApp->installEventFilter(this);
}

FocusKeeper::~FocusKeeper() { qApp->removeEventFilter(this); }

bool FocusKeeper::Usable(const QWidget* w) const {
    return w && w->window() == &window_ && w->isEnabled() && w->isVisible() && !w->focusProxy();
}

bool FocusKeeper::NoLanding(const QWidget* w) const {
    return std::find(noLanding_.begin(), noLanding_.end(), w) != noLanding_.end();
}

void FocusKeeper::Land(QWidget* from) {
    QWidget* start = from && from->window() == &window_ ? from : &window_;
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if (!Usable(w) || NoLanding(w) || !(w->focusPolicy() & Qt::TabFocus) || qobject_cast<QMenuBar*>(w)) continue;
        kept_ = w;
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
    kept_ = nullptr;
    if (QWidget* f = window_.focusWidget(); f && NoLanding(f)) f->clearFocus();
}

void FocusKeeper::Return(QWidget* had) {
    if (had && had->window() == &window_) kept_ = had;
    Restore();
}

void FocusKeeper::Restore() {
    if (kept_ && Usable(kept_)) {
        if (window_.focusWidget() != kept_) kept_->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget* f = window_.focusWidget();
    if (!f || NoLanding(f)) Land(kept_ ? kept_.data() : f);
}

bool FocusKeeper::eventFilter(QObject* watched, QEvent* event) {
    // The dialog, question or file dialog in front has gone.
    if (event->type() == QEvent::WindowUnblocked && watched == &window_) {
        Restore();
        return false;
    }
    if (event->type() != QEvent::FocusIn) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != &window_ || qobject_cast<QMenuBar*>(w)) return false;
    switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason:
            // Back from a menu or another window (a dialog's end has put the
            // focus back already): the control the window kept, unless the
            // window system chose it and it is one the focus does not land on.
            if (kept_ != w && NoLanding(w)) {
                Land(w);
                return true;
            }
            kept_ = w;
            return false;
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
            // The window system moves the focus on from a control that was
            // disabled or hidden while it had it.
            if (kept_ && kept_ != w && !Usable(kept_) && NoLanding(w)) {
                Land(w);
                return true;
            }
            kept_ = w;
            return false;
        default:
            // The operator's click or mnemonic, or the program's own choice.
            kept_ = w;
            return false;
    }
}

}  // namespace qirel
