#include "core/ui/behind_dialogs.h"

#include "core/ui/accessible_controls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVariant>

namespace qirel {

namespace {

constexpr const char* kActsBehindDialogs = "qirelActsBehindDialogs";
constexpr const char* kActOf = "qirelOperatorAct";

bool testRuns = false;

// The text of a caption without its mnemonic marks ("&Ok" reads "Ok", "&&"
// reads "&").
QString WithoutMnemonic(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) out += QLatin1Char('&');
            ++i;
            if (i < text.size() && text[i] != QLatin1Char('&')) out += text[i];
            continue;
        }
        out += text[i];
    }
    return out;
}

// The key of a caption's mnemonic with Alt ("&Ok" gives "Alt+O"); empty
// without one.
QString MnemonicKey(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return QKeySequence(Qt::ALT).toString(QKeySequence::NativeText) + text[i + 1].toUpper();
    }
    return {};
}

// A button as assistive tools see it: named, described and stated as Qt's
// own interface of buttons does (the press of a push or tool button, the
// toggle of a check box or option button, the menu of a button that has
// one), with every action refused while the button's window is behind an
// open dialog.
class ButtonInterface : public QAccessibleWidget {
public:
    explicit ButtonInterface(QAbstractButton* button) : QAccessibleWidget(button) {
        addControllingSignal(button->isCheckable() ? QStringLiteral("toggled(bool)") : QStringLiteral("clicked()"));
    }

    QAccessible::Role role() const override {
        const QAbstractButton* b = Button();
        if (const QToolButton* t = Tool()) {
            if (!t->menu()) return t->isCheckable() ? QAccessible::CheckBox : QAccessible::PushButton;
            return t->popupMode() == QToolButton::DelayedPopup ? QAccessible::ButtonDropDown
                                                               : QAccessible::ButtonMenu;
        }
        if (HasMenu()) return QAccessible::ButtonMenu;
        if (b->isCheckable()) return b->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
        return QAccessible::Button;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const QAbstractButton* b = Button();
        s.checkable = b->isCheckable();
        s.checked = b->isChecked();
        s.pressed = b->isDown();
        if (const auto* p = qobject_cast<const QPushButton*>(b)) {
            s.defaultButton = p->isDefault();
            s.hasPopup = p->menu() != nullptr;
        }
        if (const QToolButton* t = Tool()) {
            s.hotTracked = t->autoRaise();
            s.hasPopup = t->menu() != nullptr;
        }
        return s;
    }

    QString text(QAccessible::Text t) const override {
        QString s;
        if (t == QAccessible::Name) {
            s = widget()->accessibleName();
            if (s.isEmpty()) s = WithoutMnemonic(Button()->text());
        } else if (t == QAccessible::Accelerator) {
            const auto* p = qobject_cast<const QPushButton*>(Button());
            if (p && p->isDefault()) s = QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText);
            if (s.isEmpty()) s = MnemonicKey(Button()->text());
        }
        return s.isEmpty() ? QAccessibleWidget::text(t) : s;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) {
            // A button with a menu shows it; a tool button whose menu waits
            // (or has an arrow of its own) is also pressed.
            const QToolButton* t = Tool();
            if (HasMenu()) names << showMenuAction();
            if (!HasMenu() || (t && t->popupMode() != QToolButton::InstantPopup))
                names << (Button()->isCheckable() ? toggleAction() : pressAction());
        }
        names << QAccessibleWidget::actionNames();
        return names;
    }

    void doAction(const QString& name) override {
        if (!AssistiveActionMayRun(widget())) return;
        QAbstractButton* b = Button();
        if (name == showMenuAction() && HasMenu()) {
            if (QToolButton* t = Tool()) {
                t->setDown(true);
                t->showMenu();
            } else if (auto* p = qobject_cast<QPushButton*>(b)) {
                p->showMenu();
            }
        } else if (name == pressAction()) {
            if (Tool()) b->click();
            else b->animateClick();
        } else if (name == toggleAction()) {
            b->toggle();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == pressAction()) return {Button()->shortcut().toString(QKeySequence::NativeText)};
        return {};
    }

private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
    QToolButton* Tool() const { return qobject_cast<QToolButton*>(widget()); }
    bool HasMenu() const {
        if (const QToolButton* t = Tool()) return t->menu() != nullptr;
        const auto* p = qobject_cast<const QPushButton*>(Button());
        return p && p->menu() != nullptr;
    }
};

QAccessibleInterface* ButtonFactory(const QString& className, QObject* object) {
    if (auto* button = qobject_cast<QAbstractButton*>(object)) return new ButtonInterface(button);
    // The boxes, sliders and page tabs (core/ui/accessible_controls.h).
    return AccessibleControl(className, object);
}

// A menu or a list that an assistive tool opens on a window behind an open
// dialog (the menus of its menu bar, the list of a combo box) closes as it
// shows: it would take the keys from the dialog, and a choice in it would
// run behind the dialog.
class PopupsBehindDialogs : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        // A popup of no window (a completer's list) is left alone.
        if (w && w->isWindow() && w->windowType() == Qt::Popup && w->parentWidget() &&
            BehindOpenDialog(w->parentWidget())) {
            // The focus goes back to where it was in the dialog (its box
            // keeps what was typed there).
            const QPointer<QWidget> modal = QApplication::activeModalWidget();
            const QPointer<QWidget> had = modal ? modal->focusWidget() : nullptr;
            QMetaObject::invokeMethod(
                w,
                [w, modal, had] {
                    w->close();
                    if (!modal) return;
                    modal->activateWindow();
                    if (had) had->setFocus(Qt::PopupFocusReason);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

// A selection that no route changes while its view stands behind an open
// dialog; a plain clear (the program's) goes through.
class SelectionBehindDialogs : public QItemSelectionModel {
public:
    SelectionBehindDialogs(QAbstractItemModel* model, QAbstractItemView* view)
        : QItemSelectionModel(model, view), view_(view) {}

    void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
        if (!Refused(command)) QItemSelectionModel::select(index, command);
    }
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override {
        if (!Refused(command)) QItemSelectionModel::select(selection, command);
    }

private:
    bool Refused(QItemSelectionModel::SelectionFlags command) const {
        const bool changes = command & (QItemSelectionModel::Select | QItemSelectionModel::Deselect |
                                        QItemSelectionModel::Toggle);
        return changes && BehindOpenDialog(view_);
    }
    QAbstractItemView* view_;
};

}  // namespace

void KeepSelectionFromBehindDialogs(QAbstractItemView* view) {
    if (!view || !view->model()) return;
    QItemSelectionModel* old = view->selectionModel();
    view->setSelectionModel(new SelectionBehindDialogs(view->model(), view));
    delete old;
}

void KeepPressesFromBehindDialogs() {
    static const bool installed = [] {
        QAccessible::installFactory(ButtonFactory);
        qApp->installEventFilter(new PopupsBehindDialogs(qApp));
        return true;
    }();
    (void)installed;
}

bool BehindOpenDialog(const QObject* object) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !object) return false;
    const QWidget* widget = nullptr;
    for (const QObject* o = object; o && !widget; o = o->parent()) widget = qobject_cast<const QWidget*>(o);
    if (!widget) return false;
    if (widget->property(kActsBehindDialogs).toBool()) return false;
    // The object's window, or the window it was opened over, and so on.
    for (const QWidget* w = widget->window(); w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (w == modal) return false;
    return true;
}

void ActBehindDialogs(QWidget* control) {
    if (control) control->setProperty(kActsBehindDialogs, true);
}

void SetTestRuns(bool runs) { testRuns = runs; }

bool TestRuns() { return testRuns; }

bool MayActNow(OperatorAct act, const QObject* control) {
    return MayAct(act, ActState{.testRuns = testRuns, .behindDialog = BehindOpenDialog(control)});
}

void SetActOf(QWidget* control, OperatorAct act) {
    if (control) control->setProperty(kActOf, static_cast<int>(act));
}

OperatorAct ActOf(const QWidget* control) {
    const QVariant v = control ? control->property(kActOf) : QVariant();
    return v.isValid() ? static_cast<OperatorAct>(v.toInt()) : OperatorAct::Setting;
}

bool ShowsInItsWindow(const QWidget* control) {
    // A window not shown yet (being built) lays nothing out: its controls
    // count as showing until it shows.
    return control && (control->isWindow() || !control->window()->isVisible() || control->isVisible());
}

bool AssistiveActionMayRun(const QWidget* control) {
    return control && control->isEnabled() && ShowsInItsWindow(control) && MayActNow(ActOf(control), control);
}

}  // namespace qirel
