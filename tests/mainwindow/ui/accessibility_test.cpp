// Every control of the main window and of its dialogs can be found by screen
// readers and UI automation: each has an accessible name, its caption or a
// short name set where it is built.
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
#include "machine/ui/dlg_break.h"
#include "machine/ui/dlg_limit.h"
#include "machine/ui/dlg_comm.h"
#include "machine/ui/serial_link.h"
#include "mainwindow/ui/dlg_in_data_sub.h"
#include "mainwindow/ui/graph_dialogs.h"
#include "report/ui/dlg_prn_user.h"
#include "report/ui/dlg_surrounding.h"
#include "report/ui/preview_window.h"
#include "tools/ui/dlg_textview.h"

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

std::vector<std::string> Unnamed(QWidget* root) {
    std::vector<std::string> out;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : all) {
        if (!IsControl(w)) continue;
        const bool named = NeedsOwnName(w) ? !w->accessibleName().trimmed().isEmpty() : !NameOf(w).isEmpty();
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
        tSettings.Language = static_cast<std::int16_t>(language);
        w->FormLanguage();
        const auto unnamed = Unnamed(w.get());
        std::string list;
        for (const auto& u : unnamed) list += u + " ";
        EXPECT_TRUE(unnamed.empty()) << "language " << language << ": " << list;
        // Two examples by name: an icon-only button and a value label.
        EXPECT_EQ(NameOf(w->cmdUpFast), "Jog up fast");
        EXPECT_EQ(NameOf(w->lblMonit[0]), "Live load");
    }
    tSettings.Language = 1;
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
        SerialLink link(rig.dir.path());
        dlgComm comm(link, w.get());
        const auto unnamed = Unnamed(&comm);
        EXPECT_TRUE(unnamed.empty()) << ::testing::PrintToString(unnamed);
    }
    for (int language : {1, 0}) {
        tSettings.Language = static_cast<std::int16_t>(language);
        dlgBreak breaks(rig.dir.path(), w.get());
        EXPECT_TRUE(Unnamed(&breaks).empty()) << ::testing::PrintToString(Unnamed(&breaks));
        dlgLimit limits(rig.dir.path(), w.get());
        EXPECT_TRUE(Unnamed(&limits).empty()) << ::testing::PrintToString(Unnamed(&limits));
        FrmSpec spec(rig.dir.path(), rig.messages, w.get());
        EXPECT_TRUE(Unnamed(&spec).empty()) << ::testing::PrintToString(Unnamed(&spec));
        FrmSpecName names(rig.dir.path(), rig.messages, w.get());
        EXPECT_TRUE(Unnamed(&names).empty()) << ::testing::PrintToString(Unnamed(&names));
        DlgYield yield(rig.dir.path(), rig.messages, w.get());
        EXPECT_TRUE(Unnamed(&yield).empty()) << ::testing::PrintToString(Unnamed(&yield));
        dlgTextview text(rig.messages, rig.dir.path(), w.get());
        const auto unnamed = Unnamed(&text);
        EXPECT_TRUE(unnamed.empty()) << language << ": " << ::testing::PrintToString(unnamed);
        MainGraphSetupHost graphHost(*w, rig.curves, rig.results);
        FrmSetGraph graph(rig.dir.path(), graphHost, w.get());
        EXPECT_TRUE(Unnamed(&graph).empty()) << language << ": " << ::testing::PrintToString(Unnamed(&graph));
        dlgSetLineColor colors(rig.dir.path(), {}, w.get());
        EXPECT_TRUE(Unnamed(&colors).empty()) << language << ": " << ::testing::PrintToString(Unnamed(&colors));
        struct NoHost : MachineSettingsHost {
            void SelectLoadRange(int) override {}
            bool SaveCalibration() override { return true; }
            bool SaveSettings() override { return true; }
            void RefreshMainWindow() override {}
        } host;
        for (bool unlocked : {false, true}) {
            bCalibrationUnlocked = unlocked;
            DlgCalibration machine(rig.dir.path(), rig.messages, host, w.get());
            EXPECT_TRUE(Unnamed(&machine).empty()) << ::testing::PrintToString(Unnamed(&machine));
            DlgCalibrationAD ad(rig.dir.path(), rig.messages, w.get());
            EXPECT_TRUE(Unnamed(&ad).empty()) << ::testing::PrintToString(Unnamed(&ad));
        }
        bCalibrationUnlocked = false;
        DlgPasswordSet password(rig.dir.path(), rig.messages, w.get());
        EXPECT_TRUE(Unnamed(&password).empty()) << ::testing::PrintToString(Unnamed(&password));
        DlgPrnUser print(rig.dir.path(), rig.messages, w.get());
        EXPECT_TRUE(Unnamed(&print).empty()) << ::testing::PrintToString(Unnamed(&print));
        DlgSurrounding folders(rig.dir.path(), rig.messages, w.get());
        EXPECT_TRUE(Unnamed(&folders).empty()) << ::testing::PrintToString(Unnamed(&folders));
        FrmPreview preview(rig.dir.path(), rig.messages, w.get());
        EXPECT_TRUE(Unnamed(&preview).empty()) << ::testing::PrintToString(Unnamed(&preview));
    }
    tSettings.Language = 1;
}

}  // namespace
}  // namespace qirel
