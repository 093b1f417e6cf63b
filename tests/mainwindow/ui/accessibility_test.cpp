// Every control of the main window and of its dialogs can be found by screen
// readers and UI automation: each has an accessible name, its caption or a
// short name set where it is built; a label that shows a value is named by
// the value it shows and described by what it is, so the live load, the
// counters and the messages of the status bar can be read through the
// accessibility tree.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QtWidgets>

#include "fakes.h"
#include "analysis/ui/dlg_yield.h"
#include "analysis/ui/frm_spec.h"
#include "analysis/ui/frm_spec_name.h"
#include "graph/ui/dlg_set_line_color.h"
#include "graph/ui/frm_set_graph.h"
#include "calibration/calibration_lock.h"
#include "calibration/ui/dlg_calibration.h"
#include "calibration/ui/dlg_calibration_ad.h"
#include "calibration/ui/dlg_password_set.h"
#include "core/calibration_records.h"
#include "core/settings_record.h"
#include "core/ui/value_label.h"
#include "machine/live_readings.h"
#include "machine/conditioning.h"
#include "machine/reply_parsers.h"
#include "machine/ui/dlg_break.h"
#include "machine/ui/dlg_limit.h"
#include "machine/ui/dlg_comm.h"
#include "machine/ui/serial_link.h"
#include "mainwindow/ui/dlg_in_data_sub.h"
#include "mainwindow/ui/graph_dialogs.h"
#include "report/ui/dlg_prn_user.h"
#include "report/ui/dlg_surrounding.h"
#include "report/ui/preview_window.h"
#include "tools/ui/dlg_data_search.h"
#include "tools/ui/dlg_textview.h"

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
    {
        DlgInDataSub titles(*w);
        const auto unnamed = Unnamed(&titles);
        EXPECT_TRUE(unnamed.empty()) << ::testing::PrintToString(unnamed);
    }
    {
        SerialLink link(rig.dir.path(), w->Live());
        dlgComm comm(link, w->OperatorPrompts(), w.get());
        const auto unnamed = Unnamed(&comm);
        EXPECT_TRUE(unnamed.empty()) << ::testing::PrintToString(unnamed);
    }
    for (int language : {1, 0}) {
        tSettings().Language = static_cast<std::int16_t>(language);
        dlgBreak breaks(rig.dir.path(), w.get());
        EXPECT_TRUE(Unnamed(&breaks).empty()) << ::testing::PrintToString(Unnamed(&breaks));
        dlgLimit limits(rig.dir.path(), w.get());
        EXPECT_TRUE(Unnamed(&limits).empty()) << ::testing::PrintToString(Unnamed(&limits));
        FrmSpec spec(rig.dir.path(), rig.messages, w->Lot(), w.get());
        EXPECT_TRUE(Unnamed(&spec).empty()) << ::testing::PrintToString(Unnamed(&spec));
        FrmSpecName names(rig.dir.path(), rig.messages, w->Lot(), w.get());
        EXPECT_TRUE(Unnamed(&names).empty()) << ::testing::PrintToString(Unnamed(&names));
        DlgYield yield(rig.dir.path(), rig.messages, w->Screen(), w->Lot(), w.get());
        EXPECT_TRUE(Unnamed(&yield).empty()) << ::testing::PrintToString(Unnamed(&yield));
        dlgDataSearch tracer(rig.messages, rig.dir.path(), w->Screen(), w->Lot(), w->GraphArea().ForTests().graMain, {}, w.get());
        EXPECT_TRUE(Unnamed(&tracer).empty()) << language << ": " << ::testing::PrintToString(Unnamed(&tracer));
        dlgTextview text(rig.messages, rig.dir.path(), w.get());
        const auto unnamed = Unnamed(&text);
        EXPECT_TRUE(unnamed.empty()) << language << ": " << ::testing::PrintToString(unnamed);
        MainGraphSetupHost graphHost(*w, rig.curves, rig.results);
        FrmSetGraph graph(rig.dir.path(), graphHost, w->Screen().keptRanges, w.get());
        EXPECT_TRUE(Unnamed(&graph).empty()) << language << ": " << ::testing::PrintToString(Unnamed(&graph));
        dlgSetLineColor colors(rig.dir.path(), {}, w.get());
        EXPECT_TRUE(Unnamed(&colors).empty()) << language << ": " << ::testing::PrintToString(Unnamed(&colors));
        struct NoHost : MachineSettingsHost {
            void SelectLoadRange(int) override {}
            bool SaveCalibration() override { return true; }
            bool SaveSettings() override { return true; }
            void RefreshMainWindow() override {}
            void ResumePolling() override {}
        } host;
        for (bool unlocked : {false, true}) {
            CalibrationLockState lock{unlocked};
            DlgCalibration machine(rig.dir.path(), rig.messages, lock, host, w.get());
            EXPECT_TRUE(Unnamed(&machine).empty()) << ::testing::PrintToString(Unnamed(&machine));
            DlgCalibrationAD ad(rig.dir.path(), rig.messages, lock, w->Live().aRawValue, w.get());
            EXPECT_TRUE(Unnamed(&ad).empty()) << ::testing::PrintToString(Unnamed(&ad));
        }
        DlgPasswordSet password(rig.dir.path(), rig.messages, w.get());
        EXPECT_TRUE(Unnamed(&password).empty()) << ::testing::PrintToString(Unnamed(&password));
        DlgPrnUser print(rig.dir.path(), rig.messages, w.get());
        EXPECT_TRUE(Unnamed(&print).empty()) << ::testing::PrintToString(Unnamed(&print));
        DlgSurrounding folders(rig.dir.path(), rig.messages, w.get());
        EXPECT_TRUE(Unnamed(&folders).empty()) << ::testing::PrintToString(Unnamed(&folders));
        FrmPreview preview(rig.dir.path(), rig.messages, ReportParts{&w->Screen(), nullptr, &w->Lot()}, w.get());
        EXPECT_TRUE(Unnamed(&preview).empty()) << ::testing::PrintToString(Unnamed(&preview));
    }
    tSettings().Language = 1;
}

}  // namespace
}  // namespace qirel
