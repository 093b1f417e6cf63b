// Every control of the main window and of its dialogs can be found by screen
// readers and UI automation: each has an accessible name, its caption or a
// short name set where it is built; a label that shows a value is named by
// the value it shows and described by what it is, so the live load, the
// counters and the messages of the status bar can be read through the
// accessibility tree. A combo box is named by its chosen item, as Qt names
// it, and tells what it is for by the caption it is labelled by (its buddy
// label) or by its description.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QWidget>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "every_dialog.h"
#include "fakes.h"
#include "core/calibration_records.h"
#include "core/settings_record.h"
#include "core/test_kinds.h"
#include "core/ui/value_label.h"
#include "machine/live_readings.h"
#include "machine/conditioning.h"
#include "machine/reply_parsers.h"

namespace {

// The step test's passes-done label, found by its name.
QLabel* BCurCounter(qirel::FrmMain& w) { return qobject_cast<QLabel*>(w.Control("lblBCurCounter")); }

}  // namespace

namespace qirel {
namespace {

// The widgets an operator works with or reads a value from.
bool IsControl(const QWidget* w) {
    // Frames group controls; they are not controls themselves.
    if (qobject_cast<const QTabBar*>(w) || qobject_cast<const QScrollBar*>(w) || qobject_cast<const QMenu*>(w) ||
        qobject_cast<const QGroupBox*>(w))
        return false;
    // The parts Qt builds inside its own widgets (the line edit of a combo
    // box, the viewport of a table, a tool bar's extension button) are
    // named through their owner.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractScrollArea*>(p) ||
            qobject_cast<const QSpinBox*>(p))
            return false;
    if (w->objectName().startsWith("qt_")) return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTabWidget*>(w) || qobject_cast<const QLabel*>(w);
}

QString NameOf(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

QString DescriptionOf(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Description) : QString();
}

// A label whose text is a number (or nothing yet) shows a value, and a
// button captioned with symbols only ("▲▲", "...") says nothing by its
// caption: both need a name of their own.
bool NeedsOwnName(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        bool number = false;
        l->text().trimmed().toDouble(&number);
        return number || l->text().trimmed().isEmpty();
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        const QString t = b->text();
        return std::none_of(t.begin(), t.end(), [](QChar c) { return c.isLetter(); });
    }
    return false;
}

// A value label is named by exactly what it shows and says what it is.
bool ValueLabelReads(QWidget* w) {
    const auto* l = qobject_cast<QLabel*>(w);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return l && iface && iface->text(QAccessible::Name) == l->text() &&
           !iface->text(QAccessible::Description).trimmed().isEmpty();
}

std::vector<std::string> Unnamed(QWidget* root) {
    std::vector<std::string> out;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : all) {
        if (!IsControl(w)) continue;
        const bool named = IsValueLabel(w)     ? ValueLabelReads(w)
                           : NeedsOwnName(w) ? !w->accessibleName().trimmed().isEmpty()
                                             : !NameOf(w).isEmpty();
        if (!named) {
            QString id = w->objectName();
            if (id.isEmpty()) id = QString::fromLatin1(w->metaObject()->className()) + " in " +
                                   (w->parentWidget() ? w->parentWidget()->objectName() : QString());
            out.push_back(id.toStdString());
        }
    }
    return out;
}

TEST(Accessibility, EveryControlOfTheMainWindowHasAName) {
    for (int language : {1, 0}) {
        WindowRig rig;
        auto w = rig.Make();
        ASSERT_TRUE(w->Load());
        tSettings().Language = static_cast<std::int16_t>(language);
        w->FormLanguage();
        const auto unnamed = Unnamed(w.get());
        std::string list;
        for (const auto& u : unnamed) list += u + " ";
        EXPECT_TRUE(unnamed.empty()) << "language " << language << ": " << list;
        // Two examples: an icon-only button by its name, a value label by
        // its value and what it is.
        EXPECT_EQ(NameOf(w->TestColumn().ForTests().cmdUpFast), "Jog up fast");
        EXPECT_EQ(NameOf(w->TestColumn().ForTests().lblMonit[0]), w->TestColumn().ForTests().lblMonit[0]->text().trimmed());
        EXPECT_EQ(DescriptionOf(w->TestColumn().ForTests().lblMonit[0]), "Live load in " + w->TestColumn().ForTests().lblMonitUnit[0]->text());
        // The elastic slope under the live values: a caption beside it says
        // what it is, as its description does.
        const auto& column = w->TestColumn().ForTests();
        EXPECT_EQ(column.lblElasticTitle->text().toStdString(), language == 0 ? "탄성기울기:" : "Elastic Slope:");
        EXPECT_EQ(NameOf(column.lblElastic), column.lblElastic->text().trimmed());
        EXPECT_EQ(DescriptionOf(column.lblElastic), "Elastic slope in " + column.lblElasticUnit->text());
    }
    tSettings().Language = 1;
}

// Every interface of the accessibility tree under `iface`, by the object it
// stands for.
void Walk(QAccessibleInterface* iface, std::map<QObject*, QAccessibleInterface*>& seen) {
    if (!iface || !iface->object() || seen.count(iface->object())) return;
    seen[iface->object()] = iface;
    for (int i = 0; i < iface->childCount(); ++i) Walk(iface->child(i), seen);
}

TEST(Accessibility, TheMainWindowsValuesAreReadThroughItsAccessibilityTree) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    w->show();
    ASSERT_NE(rig.link.labels, nullptr);

    // A frame whose load field reads 12.34 (its last digit is the count of
    // decimals), taken by the program's conditioning and shown as it comes
    // (the indicator's unit, no averaging).
    const SettingsRecord savedSettings = tSettings();
    const MachineSetupRecord savedSetup = tMachineSetup();
    tSettings().Units.Load = tSettings().IndUnits.Load;
    tMachineSetup().FilterOn.fill(0);
    w->Live().conditioner.Reset();
    ASSERT_TRUE(w->Live().conditioner.TakeStreamed(Change232Buff_T4("D0 +0012342 +0005003 -0001251"), rig.link.labels));
    ASSERT_EQ(w->TestColumn().ForTests().lblMonit[0]->text(), "12.34 ");
    // A limit's message and the step counters as the test run shows them.
    w->SetStatusPanel(2, "LOAD MAX. LIMIT");
    BCurCounter(*w)->setText("3");

    std::map<QObject*, QAccessibleInterface*> tree;
    Walk(QAccessible::queryAccessibleInterface(w.get()), tree);

    // The live load found by what it is, read by its name.
    QString load;
    for (const auto& [object, iface] : tree)
        if (iface->text(QAccessible::Description).startsWith("Live load in ")) load = iface->text(QAccessible::Name);
    EXPECT_EQ(load, "12.34 ");

    // Each value label of the window is in the tree, named by what it shows.
    const std::vector<std::string> values = {
        "lblMonit(0)",      "lblMonit(1)",    "lblMonit(2)",     "lblPointX",       "lblPointY(0)",
        "lblPointY(1)",     "lblBCurCounter", "lblStepCounter",  "lblStepSetCounter", "stbInfoPanel(1)",
        "stbInfoPanel(2)",  "stbInfoPanel(3)", "lblFileName",    "lblCross",        "lblElastic",
        "lblX(0)",          "lblX(19)",       "lblY(0)",         "lblY(39)",        "lblXunit",
        "lblYunit(0)",      "lblYunit(1)",    "lblElasticUnit",  "lblMonitUnit(0)",
    };
    for (const std::string& name : values) {
        auto* label = w->findChild<QLabel*>(QString::fromStdString(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_TRUE(IsValueLabel(label)) << name;
        ASSERT_TRUE(tree.count(label)) << name << " is not in the accessibility tree";
        QAccessibleInterface* iface = tree.at(label);
        EXPECT_EQ(iface->text(QAccessible::Name), label->text()) << name;
        EXPECT_FALSE(iface->text(QAccessible::Description).isEmpty()) << name;
    }
    EXPECT_EQ(tree.at(w->findChild<QLabel*>("stbInfoPanel(2)"))->text(QAccessible::Name), "LOAD MAX. LIMIT");
    EXPECT_EQ(tree.at(BCurCounter(*w))->text(QAccessible::Name), "3");
    EXPECT_EQ(tree.at(BCurCounter(*w))->text(QAccessible::Description), "Passes done");

    // Every value label anywhere in the window is reached the same way.
    for (QLabel* label : w->findChildren<QLabel*>()) {
        if (!IsValueLabel(label)) continue;
        ASSERT_TRUE(tree.count(label)) << label->objectName().toStdString();
        EXPECT_EQ(tree.at(label)->text(QAccessible::Name), label->text()) << label->objectName().toStdString();
    }

    // A change of the load unit says so in the description.
    tSettings().Units.Load = tSettings().IndUnits.Load == 0 ? 1 : 0;
    w->ShowUnitCaptions();
    EXPECT_EQ(DescriptionOf(w->TestColumn().ForTests().lblMonit[0]), "Live load in " + w->TestColumn().ForTests().lblMonitUnit[0]->text());

    tSettings() = savedSettings;
    tMachineSetup() = savedSetup;
    w->Live().conditioner.Reset();
}

TEST(Accessibility, EveryControlOfTheDialogsHasAName) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    for (int language : {1, 0}) {
        tSettings().Language = static_cast<std::int16_t>(language);
        EveryDialog dialogs(rig, *w);
        for (const auto& [name, dialog] : dialogs.All())
            EXPECT_TRUE(Unnamed(dialog).empty())
                << name << ", language " << language << ": " << ::testing::PrintToString(Unnamed(dialog));
    }
    tSettings().Language = 1;
}

// ---- Controls a screen reader can tell apart ----

// A control as the accessibility layer shows it: its name, the window (or
// menu) it shows in, what it is for, and the page of every stack of pages
// (a tab widget's) it is on.
struct ShownControl {
    QObject* object = nullptr;
    QString name;
    QObject* scope = nullptr;
    QString purpose;
    std::vector<std::pair<const QWidget*, int>> pages;
};

// Which object each control is for, as the window's own tables say it: the
// command it runs. A control not in them is for itself.
using Purposes = std::map<const QObject*, QString>;

QString PurposeOf(const Purposes& purposes, const QObject* object) {
    const auto it = purposes.find(object);
    return it != purposes.end() ? it->second : QStringLiteral("control %1").arg(quintptr(object), 0, 16);
}

// The main window's commands by the controls that run them: the menu
// items, the toolbar keys and the command buttons.
Purposes MainWindowPurposes(const FrmMain& w) {
    Purposes out;
    const auto command = [](Command c) { return QStringLiteral("command ") + QString::fromUtf8(CommandName(c)); };
    for (const MenuEntry& e : MainMenuTree())
        if (e.command != Command::None) out[w.Control(e.name)] = command(e.command);
    for (const ToolbarButton& b : MainToolbar()) {
        if (b.command == Command::None) continue;
        auto* action = qobject_cast<QAction*>(w.Control("tlb", b.position));
        if (action && w.tlb) out[w.tlb->widgetForAction(action)] = command(b.command);
    }
    for (const CommandButton& b : MainCommandButtons()) out[w.Control(b.name, b.index)] = command(b.command);
    return out;
}

// Whether `w` shows when `root` does and each stack of pages above it shows
// the page it is on; the pages are noted.
bool Shows(const QWidget* w, const QWidget* root, std::vector<std::pair<const QWidget*, int>>& pages) {
    for (const QWidget* at = w; at && at != root; at = at->parentWidget()) {
        const auto* stack = qobject_cast<const QStackedWidget*>(at->parentWidget());
        if (stack && stack->indexOf(const_cast<QWidget*>(at)) >= 0)
            pages.emplace_back(stack, stack->indexOf(const_cast<QWidget*>(at)));
        else if (at->isHidden())
            return false;
        if (at->isWindow() && at != w) return false;
    }
    return true;
}

// Whether two controls can show at once: not on two pages of one stack.
bool ShowTogether(const ShownControl& a, const ShownControl& b) {
    for (const auto& [stack, page] : a.pages)
        for (const auto& [otherStack, otherPage] : b.pages)
            if (stack == otherStack && page != otherPage) return false;
    return true;
}

// The controls of `root` an operator can work with, read through the
// accessibility tree: every widget a control (labels aside: a caption says
// what is next to it, a value label what it shows) and every menu item, each
// with the window or menu it shows in.
std::vector<ShownControl> ShownControls(QWidget* root, const Purposes& purposes) {
    std::map<QObject*, QAccessibleInterface*> tree;
    Walk(QAccessible::queryAccessibleInterface(root), tree);
    std::vector<ShownControl> out;
    for (const auto& [object, iface] : tree) {
        ShownControl c;
        c.object = object;
        c.name = iface->text(QAccessible::Name).trimmed();
        c.purpose = PurposeOf(purposes, object);
        if (auto* action = qobject_cast<QAction*>(object)) {
            QAccessibleInterface* menu = iface->parent();
            if (action->isSeparator() || !action->isVisible() || !menu) continue;
            c.scope = menu->object();
        } else if (auto* w = qobject_cast<QWidget*>(object)) {
            if (!IsControl(w) || qobject_cast<QLabel*>(w) || !Shows(w, root, c.pages)) continue;
            c.scope = w->window();
        } else {
            continue;
        }
        out.push_back(std::move(c));
    }
    return out;
}

QString Id(const QObject* o) {
    QString id = o->objectName();
    if (id.isEmpty()) {
        id = QString::fromLatin1(o->metaObject()->className());
        if (const auto* w = qobject_cast<const QWidget*>(o); w && w->parentWidget())
            id += " in " + w->parentWidget()->objectName();
    }
    return id;
}

// The names two controls of one window or menu share while they can show
// at once and do different things: "Time: optKind(0), optItem(0)". Combo
// boxes are named by their items (two can show "mm") and told apart by
// their purposes instead (ComboBoxFaults).
std::vector<std::string> SharedNames(const std::vector<ShownControl>& controls) {
    std::map<std::pair<QObject*, QString>, std::vector<const ShownControl*>> byName;
    for (const ShownControl& c : controls)
        if (!c.name.isEmpty() && !qobject_cast<QComboBox*>(c.object)) byName[{c.scope, c.name}].push_back(&c);
    std::vector<std::string> out;
    for (const auto& [key, group] : byName) {
        QStringList clash;
        for (const ShownControl* a : group)
            for (const ShownControl* b : group)
                if (a != b && a->purpose != b->purpose && ShowTogether(*a, *b)) {
                    clash << Id(a->object);
                    break;
                }
        if (!clash.isEmpty()) out.push_back((key.second + ": " + clash.join(", ")).toStdString());
    }
    return out;
}

// The boxes named by the text they show rather than by what they are for.
std::vector<std::string> NamedByValue(const std::vector<ShownControl>& controls) {
    std::vector<std::string> out;
    for (const ShownControl& c : controls) {
        auto* w = qobject_cast<QWidget*>(c.object);
        if (!w || c.name.isEmpty()) continue;
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractSpinBox*>(w)) continue;
        const QString shown = QAccessible::queryAccessibleInterface(w)->text(QAccessible::Value).trimmed();
        if (shown == c.name) out.push_back((Id(w) + " named " + c.name).toStdString());
    }
    return out;
}

// The captions a combo box is labelled by: the labels whose buddy it is (a
// frame's title, which Qt also gives as a label, is not its own caption).
QStringList Captions(QAccessibleInterface* iface) {
    QStringList out;
    for (const auto& [label, relation] : iface->relations(QAccessible::Label))
        if (label && qobject_cast<QLabel*>(label->object())) out << label->text(QAccessible::Name).trimmed();
    return out;
}

// What a combo box is for, as a screen reader tells it: its caption, or
// without one its description.
QString PurposeOfList(QAccessibleInterface* iface) {
    const QStringList captions = Captions(iface);
    if (!captions.isEmpty()) return captions.join(" / ");
    return iface->text(QAccessible::Description).trimmed();
}

// The showing combo boxes of a window that are not named by their chosen
// item, that tell no purpose (no caption and no description), or that share
// a purpose with another one that shows with them.
std::vector<std::string> ComboBoxFaults(const std::vector<ShownControl>& controls) {
    std::vector<std::string> out;
    std::vector<std::pair<const ShownControl*, QString>> lists;
    for (const ShownControl& c : controls) {
        auto* combo = qobject_cast<QComboBox*>(c.object);
        if (!combo) continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(combo);
        // Without a chosen item Qt reads the caption instead.
        if (!combo->currentText().isEmpty() && iface->text(QAccessible::Name) != combo->currentText())
            out.push_back((Id(combo) + " named " + iface->text(QAccessible::Name) + ", showing " + combo->currentText())
                              .toStdString());
        const QString purpose = PurposeOfList(iface);
        if (purpose.isEmpty() || Captions(iface).contains(QString()))
            out.push_back((Id(combo) + " tells no purpose").toStdString());
        else
            lists.emplace_back(&c, purpose);
    }
    for (std::size_t i = 0; i < lists.size(); ++i)
        for (std::size_t k = i + 1; k < lists.size(); ++k)
            if (lists[i].second == lists[k].second && lists[i].first->scope == lists[k].first->scope &&
                ShowTogether(*lists[i].first, *lists[k].first))
                out.push_back((Id(lists[i].first->object) + " and " + Id(lists[k].first->object) + " both for " +
                               lists[i].second)
                                  .toStdString());
    return out;
}

// No two controls share a name, none is named by the value it shows, and
// every combo box reads as its chosen item with its purpose beside it.
void ExpectToldApart(const std::vector<ShownControl>& controls, const std::string& where) {
    EXPECT_TRUE(SharedNames(controls).empty()) << where << ": " << ::testing::PrintToString(SharedNames(controls));
    EXPECT_TRUE(NamedByValue(controls).empty()) << where << ": " << ::testing::PrintToString(NamedByValue(controls));
    EXPECT_TRUE(ComboBoxFaults(controls).empty()) << where << ": " << ::testing::PrintToString(ComboBoxFaults(controls));
}

// The number of showing combo boxes among the controls.
int ComboBoxCount(const std::vector<ShownControl>& controls) {
    return static_cast<int>(std::count_if(controls.begin(), controls.end(),
                                          [](const ShownControl& c) { return qobject_cast<QComboBox*>(c.object); }));
}

TEST(Accessibility, TheMainWindowsControlsAreToldApartByName) {
    for (int language : {1, 0}) {
        WindowRig rig;
        auto w = rig.Make();
        ASSERT_TRUE(w->Load());
        tSettings().Language = static_cast<std::int16_t>(language);
        w->FormLanguage();
        // Shown, so that the toolbar lays out (and shows) its keys.
        w->show();
        const auto controls = ShownControls(w.get(), MainWindowPurposes(*w));
        ExpectToldApart(controls, "language " + std::to_string(language));
        EXPECT_EQ(ComboBoxCount(controls), 3) << "language " << language;

        // The walk reaches the menus' items, and the two controls named
        // "Clear" (the toolbar's key and the button under the graph) run one
        // command.
        const auto walked = [&controls](const QObject* o) {
            return std::any_of(controls.begin(), controls.end(), [o](const ShownControl& c) { return c.object == o; });
        };
        EXPECT_TRUE(walked(w->menuItems.at("mnuOpen")));
        EXPECT_TRUE(walked(w->menuItems.at("mnuCalibration")));
        std::vector<QString> clear;
        for (const ShownControl& c : controls)
            if (c.name == "Clear") clear.push_back(c.purpose);
        EXPECT_EQ(clear, std::vector<QString>(2, "command Clear"));
    }
    tSettings().Language = 1;
}

TEST(Accessibility, TheDialogsControlsAreToldApartByName) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    for (int language : {1, 0}) {
        tSettings().Language = static_cast<std::int16_t>(language);
        EveryDialog dialogs(rig, *w);
        std::set<std::string> withLists;
        for (const auto& [name, dialog] : dialogs.All()) {
            dialog->show();
            const auto controls = ShownControls(dialog, {});
            ExpectToldApart(controls, std::string(name) + ", language " + std::to_string(language));
            if (ComboBoxCount(controls) > 0) withLists.insert(name);
        }
        // The walk reaches the lists of every dialog that has some.
        for (const char* name : {"dlgComm", "frmSetGraph", "dlgCalibration (locked)", "dlgCalibration (unlocked)",
                                 "frmSpec", "dlgPrnUser", "dlgTextview", "dlgDataSearch"})
            EXPECT_TRUE(withLists.count(name)) << name << ", language " << language;
    }
    tSettings().Language = 1;
}

// A combo box found by the item it shows, as UI automation finds it: the
// test kind list reads "Tension", is labelled by its caption, and reads the
// item chosen through it, which the window takes as the test kind.
TEST(Accessibility, AComboBoxIsFoundByItsItemAndReadsTheItemChosen) {
    for (int language : {1, 0}) {
        WindowRig rig;
        auto w = rig.Make();
        ASSERT_TRUE(w->Load());
        tSettings().Language = static_cast<std::int16_t>(language);
        w->FormLanguage();
        w->show();
        const QString tension = QString::fromStdString(GetTestKindName(0, language));
        const QString compression = QString::fromStdString(GetTestKindName(1, language));
        w->TestColumn().SelectTestKind(0);
        std::map<QObject*, QAccessibleInterface*> tree;
        Walk(QAccessible::queryAccessibleInterface(w.get()), tree);
        QAccessibleInterface* kind = nullptr;
        for (const auto& [object, iface] : tree)
            if (iface->role() == QAccessible::ComboBox && iface->text(QAccessible::Name) == tension) kind = iface;
        ASSERT_NE(kind, nullptr) << "language " << language;
        EXPECT_EQ(kind->object(), w->TestColumn().ForTests().cboSetKind);
        EXPECT_EQ(Captions(kind).join(", ").toStdString(), language == 0 ? "시험종류:" : "Test Mode:");

        auto* combo = qobject_cast<QComboBox*>(kind->object());
        combo->setCurrentIndex(combo->findText(compression));
        EXPECT_EQ(kind->text(QAccessible::Name).toStdString(), compression.toStdString());
        EXPECT_EQ(tSettings().TestKind, 1);
    }
    tSettings().Language = 1;
    tSettings().TestKind = 0;
}

}  // namespace
}  // namespace qirel
