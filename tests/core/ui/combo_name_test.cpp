// A combo box as screen readers read it: by what it is for (its name, or its
// buddy label's caption), with the item it shows as its value, whichever
// item that is and whenever its interface was first asked for.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "core/ui/combo_name.h"

using namespace qirel;

namespace {

QString TextOf(QWidget* w, QAccessible::Text t) { return QAccessible::queryAccessibleInterface(w)->text(t); }

TEST(ComboBoxName, IsWhatTheComboBoxIsForAndTheShownItemItsValue) {
    QWidget window;
    auto* sign = new QComboBox(&window);
    sign->addItems({"+", "-"});
    // Asked for before it is named: the interface made then gives way.
    ASSERT_NE(QAccessible::queryAccessibleInterface(sign), nullptr);
    NameComboBox(sign, "Load sign, Tension");

    auto* caption = new QLabel("Port:", &window);
    auto* port = new QComboBox(&window);
    port->addItems({"COM1", "COM2"});
    caption->setBuddy(port);
    NameComboBox(port);

    for (int item : {0, 1}) {
        sign->setCurrentIndex(item);
        port->setCurrentIndex(item);
        EXPECT_EQ(TextOf(sign, QAccessible::Name), "Load sign, Tension");
        EXPECT_EQ(TextOf(sign, QAccessible::Value), sign->itemText(item));
        EXPECT_EQ(TextOf(port, QAccessible::Name), "Port:");
        EXPECT_EQ(TextOf(port, QAccessible::Value), port->itemText(item));
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sign)->role(), QAccessible::ComboBox);
}

TEST(ComboBoxName, ItsListIsReachedAndOpenedThroughTheInterface) {
    QWidget window;
    auto* combo = new QComboBox(&window);
    combo->addItems({"mm", "cm", "in"});
    NameComboBox(combo, "Length unit");
    window.show();

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(combo);
    ASSERT_EQ(iface->childCount(), 1);
    ASSERT_NE(iface->child(0), nullptr);
    EXPECT_EQ(iface->child(0)->object(), static_cast<QObject*>(combo->view()));
    EXPECT_EQ(iface->indexOfChild(iface->child(0)), 0);

    QAccessibleActionInterface* actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(combo->view()->isVisible());
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_FALSE(combo->view()->isVisible());

    // An editable combo box adds its line edit, whose text is the value.
    combo->setEditable(true);
    combo->setEditText("ft");
    ASSERT_EQ(iface->childCount(), 2);
    EXPECT_EQ(iface->child(1)->object(), static_cast<QObject*>(combo->lineEdit()));
    EXPECT_EQ(iface->text(QAccessible::Name), "Length unit");
    EXPECT_EQ(iface->text(QAccessible::Value), "ft");
}

}  // namespace
