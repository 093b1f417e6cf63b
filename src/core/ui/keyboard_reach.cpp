/*
 * Event filters that widen what the keyboard and mouse reach in Qt widgets. A click on a label
 * works its check box, and tab pages are switched past hidden and disabled pages. Enter presses
 * the focused button in dialogs, and the arrow keys move among grouped buttons that show and are
 * enabled. The per-widget filters are parented to the widget they watch, so each is freed with it.
 * The two application-wide filters go on qApp once, through a function-local static.
 */
#include "core/ui/keyboard_reach.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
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

// Lets a label act as part of its button: left-button presses, releases and double clicks on it
// are consumed, and a release inside the label focuses and clicks the button.
class CaptionClick : public QObject {
public:
    // Owned by the caption, so the filter is deleted along with the label.
    CaptionClick(QLabel* caption, QAbstractButton* box) : QObject(caption), box_(box) {
        caption->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease &&
            event->type() != QEvent::MouseButtonDblClick)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // If the button is gone (the QPointer is null) or disabled, or another mouse button is
        // used, the event reaches the label unchanged.
        if (mouse->button() != Qt::LeftButton || !box_ || !box_->isEnabled()) return false;
        // The release over the caption clicks, as a check box's own text does.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint())) {
            box_->setFocus(Qt::MouseFocusReason);
            box_->click();
        }
        // Every left-button event that gets this far is consumed, the press and double click as
        // well, even a release dragged off the label.
        return true;
    }

private:
    QPointer<QAbstractButton> box_;
};

// The page `step` pages on from `from` that shows and is enabled; -1 when
// there is none (without `round`, none beyond either end).
int NextShownPage(const QTabWidget* tabs, int from, int step, bool round) {
    const int count = tabs->count();
    // With no pages the loop never runs, so the modulo below never divides by zero.
    for (int i = 1; i <= count; ++i) {
        int page = from + step * i;
        if (round) page = (page % count + count) % count;
        else if (page < 0 || page >= count) return -1;
        // Coming round to the start page means every other page was refused. For example, with 4
        // pages, from 3, step 1 and round: pages 0, 1 and 2 are tried, then 3 ends the search with
        // -1.
        if (page == from) return -1;
        if (tabs->isTabVisible(page) && tabs->isTabEnabled(page)) return page;
    }
    return -1;
}

// Replaces the tab bar's arrow-key and wheel paging, and the tab widget's Ctrl paging keys, with
// steps that pass over hidden and disabled pages.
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
                // In a right-to-left bar, Left moves forward: comparing the key against the
                // direction picks the step.
                const bool back = (key == Qt::Key_Left) != bar_->isRightToLeft();
                // Arrow keys stop at either end instead of wrapping round.
                Go(back ? -1 : 1, false);
                return true;
            }
            if (event->type() == QEvent::Wheel) {
                // Wheel paging happens only where the style allows it; otherwise the bar handles
                // the event itself.
                if (!bar_->style()->styleHint(QStyle::SH_TabBar_AllowWheelScrolling, nullptr, bar_))
                    return false;
                const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
                // Whichever axis of the wheel delta is larger counts, so horizontal scrolling
                // pages too.
                wheel_ += std::abs(delta.y()) >= std::abs(delta.x()) ? delta.y() : delta.x();
                // One page a notch; a fine wheel's small steps add up to one.
                while (std::abs(wheel_) >= 120) {
                    const int step = wheel_ > 0 ? -1 : 1;
                    // For example, a sum of 240 makes two backward steps and ends at 0; three fine
                    // steps of 40 page once. A remainder below 120 is kept for the next event.
                    wheel_ += 120 * step;
                    Go(step, false);
                }
                // The event is consumed even when no whole notch has added up yet.
                return true;
            }
            return false;
        }
        if (watched != tabs_ || event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Ctrl combinations page; any other key goes on to the tab widget.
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
        // The search starts at the current page; with no page ahead, nothing changes.
        const int page = NextShownPage(tabs_, tabs_->currentIndex(), step, round);
        if (page >= 0) tabs_->setCurrentIndex(page);
    }

    QTabWidget* tabs_;
    QTabBar* bar_;  // the panel's own strip, which it keeps
    // Wheel angle gathered but not yet spent on a page, in Qt's eighths of a degree; 120 is one
    // notch.
    int wheel_ = 0;
};

}  // namespace

void CaptionClicks(QLabel* caption, QAbstractButton* box) {
    if (!caption || !box) return;
    // The buddy lets the label's mnemonic focus the box; the filter makes clicks on the label
    // click it.
    caption->setBuddy(box);
    new CaptionClick(caption, box);
}

void ShownPagesOnly(QTabWidget* tabs) {
    // The filter is owned by the tab widget; a null widget is ignored.
    if (tabs) new ShownPages(tabs);
}

namespace {

// Application-wide: Enter or Return, without Ctrl, Alt or Meta, on the focused and enabled button
// of a dialog clicks that button where Qt would not.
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
        // The filter sees events for every object, so only a key that reaches the focus widget
        // itself is acted on.
        if (!button || button != QApplication::focusWidget() || !button->isEnabled() ||
            !qobject_cast<QDialog*>(button->window()))
            return false;
        if (auto* push = qobject_cast<QPushButton*>(button)) {
            // Qt's own: a default button, or one pressed by Enter as it has the focus.
            if (push->autoDefault() || push->isDefault()) return false;
        } else if (!qobject_cast<QToolButton*>(button)) {
            // Other kinds of button, such as check boxes, keep Qt's own handling.
            return false;
        }
        // A held key is still consumed, but it clicks only once, on the first press.
        if (!k->isAutoRepeat()) button->animateClick();
        return true;
    }
};

}  // namespace

void EnterPressesTheFocusedButton() {
    // The static makes the install run once per process, however often this is called.
    static const bool installed = [] {
        qApp->installEventFilter(new EnterPresses(qApp));
        return true;
    }();
    (void)installed;
}

namespace {

// The buttons that go with `button` as Qt's own arrow keys take them: its
// group's, or the auto-exclusive buttons under its parent that have no group.
QList<QAbstractButton*> ButtonsWith(QAbstractButton* button) {
    // A group's buttons are taken as a whole, whatever their parents.
    if (QButtonGroup* group = button->group()) return group->buttons();
    QList<QAbstractButton*> out;
    QWidget* parent = button->parentWidget();
    if (!parent) return out;
    // findChildren searches all descendants, not only direct children; the button itself is among
    // them and is skipped later.
    for (QAbstractButton* b : parent->findChildren<QAbstractButton*>())
        if (b->autoExclusive() && !b->group()) out.push_back(b);
    return out;
}

// The button an arrow key goes to from `from` among `buttons` (Qt's choice:
// the nearest in the key's direction, those in line with it first), taking
// only those that show in the window and are enabled; none: nullptr.
QAbstractButton* ArrowTarget(QAbstractButton* from, const QList<QAbstractButton*>& buttons, int key) {
    // Rectangles are in global coordinates, so buttons under different parents can be compared.
    const QRect target = from->rect().translated(from->mapToGlobal(QPoint(0, 0)));
    const QPoint goal = target.center();
    QAbstractButton* best = nullptr;
    long long bestScore = -1;
    for (QAbstractButton* b : buttons) {
        if (b == from || b->window() != from->window() || !b->isEnabled() || !b->isVisibleTo(b->window())) continue;
        // From a button that is not auto-exclusive, only buttons that take Tab focus can be
        // reached.
        if (!from->autoExclusive() && (b->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
        const QRect r = b->rect().translated(b->mapToGlobal(QPoint(0, 0)));
        const QPoint p = r.center();
        const long long dx = std::abs(p.x() - goal.x());
        const long long dy = std::abs(p.y() - goal.y());
        long long score;
        const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
        // A button that shares columns with the start (for Up or Down) or rows (for Left or Right)
        // ranks by its distance along the key, with the sideways offset breaking ties. For
        // example, dy 30 and dx 5 score 30*65536+5. Any other button scores 2^30 plus its squared
        // distance.
        if (vertical && r.x() < target.right() && target.x() < r.right()) score = (dy << 16) + dx;
        else if (!vertical && r.y() < target.bottom() && target.y() < r.bottom()) score = (dx << 16) + dy;
        else score = (1LL << 30) + dy * dy + dx * dx;
        // A worse score is skipped; an equal one goes on, so a later button with the same score
        // replaces the best.
        if (best && score > bestScore) continue;
        bool ahead = false;
        switch (key) {
            case Qt::Key_Up: ahead = p.y() < goal.y(); break;
            case Qt::Key_Down: ahead = p.y() > goal.y(); break;
            case Qt::Key_Left: ahead = p.x() < goal.x(); break;
            case Qt::Key_Right: ahead = p.x() > goal.x(); break;
            default: break;
        }
        // Only buttons ahead in the key's direction count; when none is ahead, the result stays
        // null.
        if (ahead) {
            best = b;
            bestScore = score;
        }
    }
    return best;
}

// Application-wide: arrow keys on a focused button that is auto-exclusive or grouped go to
// ArrowTarget's choice instead of Qt's, passing over hidden and disabled buttons.
class ShownButtonArrows : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Left && key != Qt::Key_Right) return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || button != QApplication::focusWidget() || (!button->autoExclusive() && !button->group()))
            return false;
        QAbstractButton* to = ArrowTarget(button, ButtonsWith(button), key);
        // With no target the key is still consumed, so the focus stays on the button.
        if (!to) return true;
        const bool exclusive = button->group() ? button->group()->exclusive() : button->autoExclusive();
        // As in a radio group, moving from a checked button of an exclusive set checks the button
        // it moves to.
        if (exclusive && button->isChecked() && to->isCheckable()) to->click();
        // The focus reason follows the direction: Up and Left count as moving backward.
        to->setFocus(key == Qt::Key_Up || key == Qt::Key_Left ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }
};

}  // namespace

void ArrowsAmongShownButtons() {
    // The static makes the install run once per process.
    static const bool installed = [] {
        qApp->installEventFilter(new ShownButtonArrows(qApp));
        return true;
    }();
    (void)installed;
}

}  // namespace qirel
