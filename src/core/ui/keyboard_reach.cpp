#include "core/ui/keyboard_reach.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWheelEvent>

#include <cstdlib>

namespace qirel {

namespace {

class CaptionClick : public QObject {
public:
    CaptionClick(QLabel* caption, QAbstractButton* box) : QObject(caption), box_(box) {
        caption->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease &&
            event->type() != QEvent::MouseButtonDblClick)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !box_ || !box_->isEnabled()) return false;
        // The release over the caption clicks, as a check box's own text does.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint())) {
            box_->setFocus(Qt::MouseFocusReason);
            box_->click();
        }
        return true;
    }

private:
    QPointer<QAbstractButton> box_;
};

// The page `step` pages on from `from` that shows and is enabled; -1 when
// there is none (without `round`, none beyond either end).
int NextShownPage(const QTabWidget* tabs, int from, int step, bool round) {
    const int count = tabs->count();
    for (int i = 1; i <= count; ++i) {
        int page = from + step * i;
        if (round) page = (page % count + count) % count;
        else if (page < 0 || page >= count) return -1;
        if (page == from) return -1;
        if (tabs->isTabVisible(page) && tabs->isTabEnabled(page)) return page;
    }
    return -1;
}

class ShownPages : public QObject {
public:
    explicit ShownPages(QTabWidget* tabs) : QObject(tabs), tabs_(tabs), bar_(tabs->tabBar()) {
        tabs->installEventFilter(this);
        bar_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == bar_) {
            if (event->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key != Qt::Key_Left && key != Qt::Key_Right) return false;
                const bool back = (key == Qt::Key_Left) != bar_->isRightToLeft();
                Go(back ? -1 : 1, false);
                return true;
            }
            if (event->type() == QEvent::Wheel) {
                if (!bar_->style()->styleHint(QStyle::SH_TabBar_AllowWheelScrolling, nullptr, bar_))
                    return false;
                const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
                wheel_ += std::abs(delta.y()) >= std::abs(delta.x()) ? delta.y() : delta.x();
                // One page a notch; a fine wheel's small steps add up to one.
                while (std::abs(wheel_) >= 120) {
                    const int step = wheel_ > 0 ? -1 : 1;
                    wheel_ += 120 * step;
                    Go(step, false);
                }
                return true;
            }
            return false;
        }
        if (watched != tabs_ || event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & Qt::ControlModifier)) return false;
        const int k = key->key();
        if (k != Qt::Key_Tab && k != Qt::Key_Backtab && k != Qt::Key_PageUp && k != Qt::Key_PageDown) return false;
        const bool back = k == Qt::Key_Backtab || k == Qt::Key_PageUp ||
                          ((k == Qt::Key_Tab) && (key->modifiers() & Qt::ShiftModifier));
        // A held key stops at the last page rather than going round.
        Go(back ? -1 : 1, !key->isAutoRepeat());
        return true;
    }

private:
    void Go(int step, bool round) {
        const int page = NextShownPage(tabs_, tabs_->currentIndex(), step, round);
        if (page >= 0) tabs_->setCurrentIndex(page);
    }

    QTabWidget* tabs_;
    QTabBar* bar_;  // the panel's own strip, which it keeps
    int wheel_ = 0;
};

}  // namespace

void CaptionClicks(QLabel* caption, QAbstractButton* box) {
    if (!caption || !box) return;
    caption->setBuddy(box);
    new CaptionClick(caption, box);
}

void ShownPagesOnly(QTabWidget* tabs) {
    if (tabs) new ShownPages(tabs);
}

namespace {

class EnterPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(event);
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) ||
            (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || button != QApplication::focusWidget() || !button->isEnabled() ||
            !qobject_cast<QDialog*>(button->window()))
            return false;
        if (auto* push = qobject_cast<QPushButton*>(button)) {
            // Qt's own: a default button, or one pressed by Enter as it has the focus.
            if (push->autoDefault() || push->isDefault()) return false;
        } else if (!qobject_cast<QToolButton*>(button)) {
            return false;
        }
        if (!k->isAutoRepeat()) button->animateClick();
        return true;
    }
};

}  // namespace

void EnterPressesTheFocusedButton() {
    static const bool installed = [] {
        qApp->installEventFilter(new EnterPresses(qApp));
        return true;
    }();
    (void)installed;
}

}  // namespace qirel
