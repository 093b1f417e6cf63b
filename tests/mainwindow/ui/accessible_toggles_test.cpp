// Every check box and option button acts on the change of its state, however
// the change was made: a click, the keyboard, or the toggle an assistive tool
// asks for through the accessibility interface (which changes the state
// without any click). Each change acts once.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fakes.h"
#include "analysis/ui/dlg_yield.h"
#include "analysis/ui/frm_spec.h"
#include "analysis/ui/frm_spec_name.h"
#include "calibration/calibration_lock.h"
#include "calibration/ui/dlg_calibration.h"
#include "calibration/ui/dlg_calibration_ad.h"
#include "calibration/ui/dlg_password_set.h"
#include "core/calibration_records.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "graph/ui/frm_set_graph.h"
#include "machine/live_readings.h"
#include "machine/ui/dlg_break.h"
#include "machine/ui/dlg_limit.h"
#include "mainwindow/ui/graph_dialogs.h"
#include "report/ui/dlg_prn_user.h"
#include "report/ui/dlg_surrounding.h"
#include "tools/ui/dlg_data_search.h"
#include "tools/ui/dlg_textview.h"

namespace qirel {
namespace {

// The toggle an assistive tool asks for.
void ToggleAsAssistiveTool(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(iface, nullptr);
    QAccessibleActionInterface* actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()))
        << w->objectName().toStdString();
    actions->doAction(QAccessibleActionInterface::toggleAction());
    QApplication::processEvents();
}

TEST(AccessibleToggles, EditResultMarksAndYieldSlopeDisplayAnswerAnAssistiveTool) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    const SettingsRecord saved = tSettings();

    // The curve tracer's Edit opens the load and displacement boxes for
    // typing, and closes them again.
    {
        dlgDataSearch tracer(rig.messages, rig.dir.path(), w->Screen(), w->Lot(), w->GraphArea().ForTests().graMain, {}, w.get());
        ASSERT_TRUE(tracer.txtMonit[0]->isReadOnly());
        ToggleAsAssistiveTool(tracer.chkUpdate);
        EXPECT_TRUE(tracer.chkUpdate->isChecked());
        EXPECT_FALSE(tracer.txtMonit[0]->isReadOnly());
        EXPECT_FALSE(tracer.txtMonit[1]->isReadOnly());
        EXPECT_TRUE(tracer.txtMonit[2]->isReadOnly());
        ToggleAsAssistiveTool(tracer.chkUpdate);
        EXPECT_TRUE(tracer.txtMonit[0]->isReadOnly());
        EXPECT_TRUE(tracer.txtMonit[1]->isReadOnly());
    }

    // The result marks of the toolbar: shown and the graph drawn once, then
    // hidden and drawn once.
    QWidget* marks = w->tlb->widgetForAction(w->tlbButton[7]);
    ASSERT_NE(marks, nullptr);
    ASSERT_EQ(tSettings().ShowPoints, 0);
    const std::vector<std::string> redraw{"RedrawGrid", "DrawAllCurves(0)"};
    rig.log.calls.clear();
    ToggleAsAssistiveTool(marks);
    EXPECT_TRUE(w->tlbButton[7]->isChecked());
    EXPECT_EQ(tSettings().ShowPoints, -1);
    EXPECT_EQ(rig.log.calls, redraw);
    rig.log.calls.clear();
    ToggleAsAssistiveTool(marks);
    EXPECT_EQ(tSettings().ShowPoints, 0);
    EXPECT_EQ(rig.log.calls, redraw);

    // The yield dialog's slope display is a change: Adapt stores it.
    {
        DlgYield yield(rig.dir.path(), rig.messages, w->Screen(), w->Lot(), w.get());
        const bool shown = yield.chkYieldLine->isChecked();
        ASSERT_FALSE(yield.cmdAdapt->isEnabled());
        ToggleAsAssistiveTool(yield.chkYieldLine);
        ASSERT_TRUE(yield.cmdAdapt->isEnabled());
        yield.cmdAdapt->click();
        EXPECT_EQ(tSettings().Yield.ShowLines, shown ? 0 : -1);
        SetSettingsDefaults(rig.dir.path());
        ASSERT_EQ(LoadSettings(rig.dir.path()), SettingsLoad::Loaded);
        EXPECT_EQ(tSettings().Yield.ShowLines, shown ? 0 : -1);
    }
    tSettings() = saved;
}

// The program's records a handler may change, kept apart for each of two
// windows that run side by side.
struct WindowRecords {
    SettingsRecord settings = tSettings();
    MachineSetupRecord setup = tMachineSetup();
    RangeOutputRecord ranges = tRangeOutput();
    std::array<LinearisationTable, 3> tables = aLinearisation();
    TestControlRecord control = tTestControl();
    DataInfoRecord info = tDataInfo();

    void Take() { *this = WindowRecords(); }
    void Put() const {
        tSettings() = settings;
        tMachineSetup() = setup;
        tRangeOutput() = ranges;
        aLinearisation() = tables;
        tTestControl() = control;
        tDataInfo() = info;
    }
};

// The bytes that differ between two forms of the same record or file, with
// their new values (the records of two program folders differ in the
// folders' paths, so what each change does is compared, not the records).
std::vector<std::pair<std::size_t, int>> Changes(const std::string& before, const std::string& after) {
    std::vector<std::pair<std::size_t, int>> out;
    if (before == after) return out;
    for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        const int was = i < before.size() ? static_cast<unsigned char>(before[i]) : -1;
        const int now = i < after.size() ? static_cast<unsigned char>(after[i]) : -1;
        if (was != now) out.emplace_back(i, now);
    }
    return out;
}

std::string Text(const Bytes& b) { return std::string(reinterpret_cast<const char*>(b.data()), b.size()); }

// Everything of the records a change can touch, as bytes.
std::string Encoded(const WindowRecords& r) {
    std::string out = Text(EncodeSettings(r.settings));
    out += Text(CalibrationFileBytes(r.setup, r.ranges, r.tables, r.control));
    out += Text(r.info.toBytes());
    return out;
}

// What an operator sees of a window: each widget's state and text, the
// program folder's path written as "<folder>".
std::vector<std::string> Looks(QWidget* root, const std::filesystem::path& folder) {
    std::vector<std::string> out;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : all) {
        std::string line = w->objectName().toStdString() + ":" + w->metaObject()->className();
        line += w->isEnabled() ? " on" : " off";
        line += w->isVisibleTo(root) ? " shown" : " hidden";
        if (auto* e = qobject_cast<QLineEdit*>(w)) line += " [" + e->text().toStdString() + "]" + (e->isReadOnly() ? " ro" : "");
        if (auto* l = qobject_cast<QLabel*>(w)) line += " [" + l->text().toStdString() + "]";
        if (auto* b = qobject_cast<QAbstractButton*>(w)) line += " [" + b->text().toStdString() + "]" + (b->isChecked() ? " x" : "");
        if (auto* c = qobject_cast<QComboBox*>(w)) line += " #" + std::to_string(c->currentIndex()) + "/" + std::to_string(c->count());
        if (auto* s = qobject_cast<QSlider*>(w)) line += " =" + std::to_string(s->value());
        const std::string path = folder.string();
        for (auto at = line.find(path); at != std::string::npos; at = line.find(path))
            line.replace(at, path.size(), "<folder>");
        out.push_back(std::move(line));
    }
    return out;
}

// The machine settings dialog's window: every store succeeds, the load
// range chosen is logged.
struct MachineHost : MachineSettingsHost {
    explicit MachineHost(CallLog& l) : log(l) {}
    void SelectLoadRange(int range) override { log.Add("SelectLoadRange(" + std::to_string(range) + ")"); }
    bool SaveCalibration() override { return true; }
    bool SaveSettings() override { return true; }
    void RefreshMainWindow() override { log.Add("RefreshMainWindow"); }
    void ResumePolling() override {}
    CallLog& log;
};

// The first line where two looks differ ("" when they are the same).
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return "toggled: " + a[i] + "\nclicked: " + b[i];
    return a.size() == b.size() ? std::string() : "a different count of widgets";
}

// One of the two windows: its program folder, services and records.
struct Side {
    WindowRig rig;
    std::unique_ptr<FrmMain> main;
    std::unique_ptr<MainGraphSetupHost> graphHost;
    MachineHost machineHost{rig.log};
    // The calibration dialogs' switches are reachable once unlocked.
    CalibrationLockState calibrationLock{true};
    WindowRecords records;

    explicit Side(const WindowRecords& start) {
        start.Put();
        main = rig.Make();
        EXPECT_TRUE(main->Load());
        // Shown and activated as the operator finds it (the toolbar lays
        // out its keys when shown).
        main->show();
        main->Activate();
        QApplication::processEvents();
        graphHost = std::make_unique<MainGraphSetupHost>(*main, rig.curves, rig.results);
        records.Take();
    }
    std::string Files() const {
        std::string out;
        for (const char* name : {kSettingsFileName, kCalibrationFileName}) {
            const auto bytes = ReadWholeFile(rig.dir.path() / name);
            out += bytes ? Text(*bytes) : std::string("none");
        }
        return out;
    }
};

bool IsSwitch(QAbstractButton* b) {
    return qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b) || b->isCheckable();
}

// Whether the operator can reach `b`: enabled, and hidden by nothing but
// another page being the current one of its tabs.
bool Reachable(QAbstractButton* b, QWidget* root) {
    if (!b->isEnabled()) return false;
    for (QWidget* p = b; p && p != root; p = p->parentWidget())
        if (p->isHidden() && !qobject_cast<QStackedWidget*>(p->parentWidget())) return false;
    return true;
}

// Brings the page `b` lies on forward, as the operator chooses a page before
// he acts on its controls (an assistive tool acts only on what shows).
void ShowPageOf(QWidget* b) {
    for (QWidget* p = b; p && p->parentWidget(); p = p->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget());
        if (!stack || stack->currentWidget() == p) continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) tabs->setCurrentWidget(p);
        else stack->setCurrentWidget(p);
    }
    QApplication::processEvents();
}

// Each reachable switch of the window `make` builds, toggled through the
// accessibility interface on one side and clicked on the other: the windows
// look the same, the records and the files are the same, and the services
// were called the same after each.
void ActsTheSameHoweverToggled(Side& a, Side& b, const std::string& what,
                               const std::function<std::unique_ptr<QWidget>(Side&)>& make) {
    a.records.Put();
    const std::unique_ptr<QWidget> made = make(a);
    a.records.Take();
    b.records.Put();
    const std::unique_ptr<QWidget> other = make(b);
    b.records.Take();
    QWidget* wa = made ? made.get() : a.main.get();
    QWidget* wb = other ? other.get() : b.main.get();

    QList<QAbstractButton*> sa = wa->findChildren<QAbstractButton*>();
    QList<QAbstractButton*> sb = wb->findChildren<QAbstractButton*>();
    ASSERT_EQ(sa.size(), sb.size()) << what;
    int switches = 0;
    // The records and files as each side last left them.
    std::string records[2] = {Encoded(a.records), Encoded(b.records)};
    std::string files[2] = {a.Files(), b.Files()};
    for (qsizetype k = 0; k < sa.size(); ++k) {
        if (!IsSwitch(sa[k]) || !Reachable(sa[k], wa)) continue;
        const std::string name = what + " " + sa[k]->objectName().toStdString() + " (" +
                                 sa[k]->metaObject()->className() + " " + std::to_string(k) + ")";
        a.records.Put();
        ShowPageOf(sa[k]);
        a.rig.log.calls.clear();
        a.rig.messages.shown.clear();
        a.rig.messages.asked.clear();
        ToggleAsAssistiveTool(sa[k]);
        a.records.Take();

        b.records.Put();
        ShowPageOf(sb[k]);
        b.rig.log.calls.clear();
        b.rig.messages.shown.clear();
        b.rig.messages.asked.clear();
        sb[k]->click();
        QApplication::processEvents();
        b.records.Take();

        ASSERT_EQ(sa[k]->isChecked(), sb[k]->isChecked()) << name;
        EXPECT_EQ(FirstDifference(Looks(wa, a.rig.dir.path()), Looks(wb, b.rig.dir.path())), "") << name;
        EXPECT_EQ(a.rig.log.calls, b.rig.log.calls) << name;
        EXPECT_EQ(a.rig.messages.shown.size(), b.rig.messages.shown.size()) << name;
        EXPECT_EQ(a.rig.messages.asked.size(), b.rig.messages.asked.size()) << name;
        std::string recordsNow[2] = {Encoded(a.records), Encoded(b.records)};
        std::string filesNow[2] = {a.Files(), b.Files()};
        EXPECT_TRUE(Changes(records[0], recordsNow[0]) == Changes(records[1], recordsNow[1])) << name;
        EXPECT_TRUE(Changes(files[0], filesNow[0]) == Changes(files[1], filesNow[1])) << name;
        for (int side : {0, 1}) {
            records[side] = std::move(recordsNow[side]);
            files[side] = std::move(filesNow[side]);
        }
        if (::testing::Test::HasFailure()) return;
        ++switches;
    }
    EXPECT_GT(switches, 0) << what;
}

TEST(AccessibleToggles, EverySwitchOfEveryWindowActsTheSameHoweverItIsToggled) {
    const WindowRecords start;
    {
        Side a(start), b(start);
        // The test date shows the clock of each window's start.
        qobject_cast<QLineEdit*>(b.main->Control("txtDataBuff", 0))
            ->setText(qobject_cast<QLineEdit*>(a.main->Control("txtDataBuff", 0))->text());
        using Make = std::function<std::unique_ptr<QWidget>(Side&)>;
        const std::vector<std::pair<std::string, Make>> windows = {
            {"main window", [](Side&) { return std::unique_ptr<QWidget>(); }},
            {"break", [](Side& s) { return std::make_unique<dlgBreak>(s.rig.dir.path(), s.main.get()); }},
            {"limits", [](Side& s) { return std::make_unique<dlgLimit>(s.rig.dir.path(), s.main.get()); }},
            {"result items",
             [](Side& s) { return std::make_unique<FrmSpec>(s.rig.dir.path(), s.rig.messages, s.main->Lot(), s.main.get()); }},
            {"item names",
             [](Side& s) { return std::make_unique<FrmSpecName>(s.rig.dir.path(), s.rig.messages, s.main->Lot(), s.main.get()); }},
            {"yield", [](Side& s) { return std::make_unique<DlgYield>(s.rig.dir.path(), s.rig.messages, s.main->Screen(), s.main->Lot(), s.main.get()); }},
            {"curve tracer",
             [](Side& s) {
                 return std::make_unique<dlgDataSearch>(s.rig.messages, s.rig.dir.path(), s.main->Screen(), s.main->Lot(),
                                                        s.main->GraphArea().ForTests().graMain,
                                                        std::function<void()>{}, s.main.get());
             }},
            {"text conversion",
             [](Side& s) { return std::make_unique<dlgTextview>(s.rig.messages, s.rig.dir.path(), s.main.get()); }},
            {"graph setup",
             [](Side& s) {
                 return std::make_unique<FrmSetGraph>(s.rig.dir.path(), *s.graphHost, s.main->Screen().keptRanges,
                                                      s.main.get());
             }},
            {"machine settings",
             [](Side& s) {
                 return std::make_unique<DlgCalibration>(s.rig.dir.path(), s.rig.messages, s.calibrationLock,
                                                         s.machineHost, s.main.get());
             }},
            {"calibration A/D",
             [](Side& s) {
                 return std::make_unique<DlgCalibrationAD>(s.rig.dir.path(), s.rig.messages, s.calibrationLock,
                                                           s.main->Live().aRawValue, s.main.get());
             }},
            {"print settings",
             [](Side& s) { return std::make_unique<DlgPrnUser>(s.rig.dir.path(), s.rig.messages, s.main.get()); }},
            {"folders",
             [](Side& s) {
                 return std::make_unique<DlgSurrounding>(s.rig.dir.path(), s.rig.messages, s.main.get());
             }},
        };
        for (const auto& [what, make] : windows) {
            ActsTheSameHoweverToggled(a, b, what, make);
            if (::testing::Test::HasFailure()) break;
        }
    }
    start.Put();
}

}  // namespace
}  // namespace qirel
