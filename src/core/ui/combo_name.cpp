#include "core/ui/combo_name.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace qirel {

namespace {

// A combo box as the accessibility layer sees it: named as any widget is
// (its accessible name, else its buddy label's caption), its shown item as
// its value, its list (and line edit) as its children, and an action that
// opens and closes the list.
class ComboBoxInterface : public QAccessibleWidget {
public:
    explicit ComboBoxInterface(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Combo()->isEditable() ? Combo()->lineEdit()->text() : Combo()->currentText();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return Combo()->isEditable() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(Combo()->view());
        if (index == 1 && Combo()->isEditable()) return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        if (child->object() == Combo()->view()) return 0;
        if (Combo()->isEditable() && child->object() == Combo()->lineEdit()) return 1;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        if (!Combo()->isEditable()) return nullptr;
        const QLineEdit* edit = Combo()->lineEdit();
        return QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(x, y) ? child(1) : nullptr;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) return QAccessibleWidget::doAction(action);
        if (Combo()->view()->isVisible())
            Combo()->hidePopup();
        else
            Combo()->showPopup();
    }

private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* ComboBoxFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QComboBox") && object && object->isWidgetType())
        return new ComboBoxInterface(static_cast<QComboBox*>(object));
    return nullptr;
}

// Qt keeps its interface factories for the whole process; this one is
// installed on first use and kept to the end of the program, and answers
// for every combo box asked about after it.
void InstallComboBoxFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(ComboBoxFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace

void NameComboBox(QComboBox* combo, const QString& name) {
    if (!combo) return;
    InstallComboBoxFactory();
    if (combo->accessibleName() != name) combo->setAccessibleName(name);
    // An interface made for the combo box before the factory was there
    // goes; the next query makes one of ours.
    if (QAccessibleInterface* before = QAccessible::queryAccessibleInterface(combo);
        before && !dynamic_cast<ComboBoxInterface*>(before))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(before));
}

}  // namespace qirel
