// The keyboard alone reaches every control of the main window and of every
// dialog it opens: Tab from the first control goes through every control that
// can take the focus (on each page of every tab panel) and comes back to the
// first, leaving every control it enters; Shift+Tab walks the same round
// backwards.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QObject>
#include <QPalette>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "every_dialog.h"
#include "fakes.h"
#include "analysis/lot_results.h"
#include "core/calibration_records.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "mainwindow/commands.h"
#include "graph/ui/range_editor_qt.h"
#include "mainwindow/ui/frm_main_panel.h"
#include "mainwindow/ui/graph_dialogs.h"
#include "mainwindow/ui/graph_view.h"
#include "mainwindow/ui/program_look.h"
#include "mainwindow/ui/program_parts.h"
#include "graph/output_surface.h"
#include "graph/ui/dlg_set_line_color.h"
#include "report/preview.h"
#include "report/ui/preview_window.h"
#include "support/wait_for.h"
#include "support/when_shown.h"

namespace qirel {
namespace {

QString Id(const QWidget* w) {
    if (!w) return "nothing";
    QString id = w->objectName();
    if (id.isEmpty()) {
        id = QString::fromLatin1(w->metaObject()->className());
        if (w->parentWidget()) id += " in " + Id(w->parentWidget());
    }
    return id;
}

// The control a widget belongs to: the parts Qt builds inside its own widgets
// (a spin box's line edit, a table's viewport) stand for their owner.
QWidget* Owner(QWidget* w) {
    QWidget* owner = w;
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractScrollArea*>(p))
            owner = p;
    return owner;
}

// The option buttons of one group, of which Tab reaches one (the chosen one)
// and the arrow keys the others: the group, or none for any other control.
const QObject* OptionGroup(const QWidget* w) {
    const auto* option = qobject_cast<const QRadioButton*>(w);
    if (!option) return nullptr;
    if (option->group() && option->group()->exclusive()) return option->group();
    return option->autoExclusive() ? option->parentWidget() : nullptr;
}

// The controls of `window` an operator can reach with Tab as it shows now.
std::vector<QWidget*> Reachable(QWidget* window) {
    std::vector<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || w->focusProxy()) continue;
        if (!w->isEnabled() || !w->isVisible() || w->window() != window) continue;
        if (Owner(w) != w) continue;
        out.push_back(w);
    }
    return out;
}

// The round of Tab (or Shift+Tab) from `first`: the controls in the order
// the focus reached them, and what went wrong on the way.
struct Round {
    std::vector<QWidget*> order;
    std::vector<std::string> faults;
};

Round Walk(QWidget* window, QWidget* first, bool back) {
    Round r;
    first->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (QApplication::focusWidget() != first) {
        r.faults.push_back("the focus does not go to " + Id(first).toStdString());
        return r;
    }
    r.order.push_back(first);
    const int limit = 4 * static_cast<int>(window->findChildren<QWidget*>().size()) + 10;
    for (int step = 0; step < limit; ++step) {
        QWidget* at = QApplication::focusWidget();
        if (back)
            QTest::keyClick(at, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(at, Qt::Key_Tab);
        QApplication::processEvents();
        QWidget* next = QApplication::focusWidget();
        if (next == at) {
            r.faults.push_back(Id(at).toStdString() + " keeps the focus");
            return r;
        }
        if (!next || next->window() != window) {
            r.faults.push_back("from " + Id(at).toStdString() + " the focus goes out of the window to " +
                               Id(next).toStdString());
            return r;
        }
        if (next == first) return r;
        const bool again = std::find(r.order.begin(), r.order.end(), next) != r.order.end();
        // A control that goes when it is left (the password box) ends the
        // round where the walk comes back to where it went on from.
        if (again && (!first->isVisible() || !first->isEnabled())) return r;
        if (again) {
            r.faults.push_back("the walk goes round from " + Id(next).toStdString() + " and never back to " +
                               Id(first).toStdString());
            return r;
        }
        r.order.push_back(next);
    }
    r.faults.push_back("no round after " + std::to_string(limit) + " steps");
    return r;
}

// Walks `window` as it shows now, forwards and then backwards, and tells
// every fault: a control that keeps the focus, one that Tab never reaches.
std::vector<std::string> WalkFaults(QWidget* window) {
    std::vector<std::string> faults;
    for (bool back : {false, true}) {
        const std::string way = back ? "Shift+Tab: " : "Tab: ";
        const std::vector<QWidget*> reachable = Reachable(window);
        const auto canReach = [&reachable](QWidget* w) {
            return std::find(reachable.begin(), reachable.end(), w) != reachable.end();
        };
        // A window whose every command is in its menus (the preview) has no
        // control to walk.
        if (reachable.empty() && window->findChild<QMenuBar*>()) return {};
        if (reachable.empty()) return {"no control takes the focus"};
        // The walk starts where the window has the focus, or at the first
        // control of its focus chain.
        QWidget* first = window->focusWidget() && canReach(Owner(window->focusWidget()))
                             ? Owner(window->focusWidget())
                             : nullptr;
        for (QWidget* w = window->nextInFocusChain(); w && w != window && !first; w = w->nextInFocusChain())
            if (canReach(w)) first = w;
        if (!first) return {"no control of the focus chain can be reached"};

        const Round r = Walk(window, first, back);
        for (const std::string& f : r.faults) faults.push_back(way + f);
        std::set<const QObject*> reached;
        for (QWidget* w : r.order) {
            reached.insert(Owner(w));
            if (const QObject* group = OptionGroup(w)) reached.insert(group);
        }
        for (QWidget* w : reachable) {
            const QObject* group = OptionGroup(w);
            if (!reached.count(w) && !(group && reached.count(group)))
                faults.push_back(way + Id(w).toStdString() + " is never reached");
        }
    }
    return faults;
}

// Walks `window` with each page of each of its tab panels shown in turn.
std::vector<std::string> WalkEveryPage(QWidget* window) {
    std::vector<std::string> faults;
    const auto note = [&faults](const std::string& where, const std::vector<std::string>& found) {
        for (const std::string& f : found) faults.push_back(where + f);
    };
    note("", WalkFaults(window));
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisible()) continue;
        const int shown = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            if (page == shown || !tabs->isTabVisible(page) || !tabs->isTabEnabled(page)) continue;
            tabs->setCurrentIndex(page);
            QApplication::processEvents();
            note(Id(tabs).toStdString() + " page " + std::to_string(page) + ": ", WalkFaults(window));
        }
        tabs->setCurrentIndex(shown);
    }
    return faults;
}

void ShowActive(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
}

// Rows in the result grid, so that it has cells to move between.
void FillResultGrid(ResultGridModel& g) {
    g.Hide();
    g.SetRows(7);
    g.SetCols(3);
    g.SetFixed(2, 1);
    g.SetText(0, 1, "Max Load");
    g.SetText(0, 2, "Elong");
    for (int r = 2; r < 7; ++r) {
        g.SetText(r, 0, "S" + std::to_string(r));
        g.SetText(r, 1, "10");
        g.SetText(r, 2, "1.5");
    }
    g.Show();
}

TEST(KeyboardWalk, TabReachesEveryControlOfTheMainWindowAndLeavesEach) {
    struct Case {
        const char* what;
        int kind;
        std::function<void(FrmMain&)> then;
    };
    const std::vector<Case> cases = {
        {"a tension test", 0, [](FrmMain&) {}},
        {"a step test, with its page", 6, [](FrmMain&) {}},
        // The axis range editor goes when it is left.
        {"the range editor open", 0,
         [](FrmMain& w) {
             QTest::mouseClick(w.GraphArea().ForTests().lblX[0], Qt::RightButton);
             EXPECT_TRUE(w.Graph().RangeEditor().txtMaster[0]->isVisible());
         }},
    };
    for (const Case& c : cases) {
        WindowRig rig;
        auto w = rig.Make();
        ASSERT_TRUE(w->Load());
        tSettings().TestKind = static_cast<std::int16_t>(c.kind);
        w->ShowConditionTabForKind();
        FillResultGrid(w->Lot().grid);
        ShowActive(w.get());
        w->Activate();
        QApplication::processEvents();
        c.then(*w);
        QApplication::processEvents();
        const auto faults = WalkEveryPage(w.get());
        EXPECT_TRUE(faults.empty()) << c.what << ":\n" << ::testing::PrintToString(faults);
    }
    tSettings().TestKind = 0;
}

TEST(KeyboardWalk, TabReachesEveryControlOfEveryDialogAndLeavesEach) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    EveryDialog dialogs(rig, *w);
    for (const auto& [name, dialog] : dialogs.All()) {
        ShowActive(dialog);
        const auto faults = WalkEveryPage(dialog);
        EXPECT_TRUE(faults.empty()) << name << ":\n" << ::testing::PrintToString(faults);
        dialog->hide();
    }
}

// ---- What the walk alone does not show ----

// The window with the program's own titles and line colour dialogs, the
// other services recording.
std::unique_ptr<FrmMain> WindowWithDialogs(WindowRig& rig, DialogTable& table) {
    MainWindowServices s;
    s.folder = rig.dir.path();
    s.prompts = &rig.messages;
    s.link = &rig.link;
    s.curves = &rig.curves;
    s.results = &rig.results;
    s.reports = &rig.reports;
    s.files = &rig.files;
    s.dialogs = &table;
    return std::make_unique<FrmMain>(s);
}

QTabWidget* ConditionTabs(FrmMain& w) { return w.Conditions().ForTests().sstInfo; }
QTabWidget* ResultTabs(FrmMain& w) { return w.ResultArea().ForTests().sstResult; }

TEST(KeyboardWalk, NoHiddenPageOfTheWindowIsEverChosen) {
    struct Case {
        const char* what;
        int kind;
        QTabWidget* (*tabs)(FrmMain&);
        int from;
        std::function<void(FrmMain&, QTabWidget*)> act;
        int to;
    };
    const auto onStrip = [](int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [key, m](FrmMain&, QTabWidget* t) {
            t->tabBar()->setFocus();
            QTest::keyClick(t->tabBar(), static_cast<Qt::Key>(key), m);
        };
    };
    // Ctrl+Tab where the operator types: in a box of the page shown.
    const auto inBox = [](QWidget* (*box)(FrmMain&), int key, Qt::KeyboardModifiers m) {
        return [box, key, m](FrmMain& w, QTabWidget*) {
            box(w)->setFocus();
            QTest::keyClick(box(w), static_cast<Qt::Key>(key), m);
        };
    };
    const auto speed = [](FrmMain& w) -> QWidget* { return w.Conditions().ForTests().txtBuff[1]; };
    const auto elongation = [](FrmMain& w) -> QWidget* { return w.Conditions().ForTests().txtAnaBuff[0]; };
    const std::vector<Case> cases = {
        {"tension: Right from Method passes over Step Test", 0, ConditionTabs, 0, onStrip(Qt::Key_Right), 2},
        {"tension: Left from Info passes over Step Test", 0, ConditionTabs, 2, onStrip(Qt::Key_Left), 0},
        {"tension: Ctrl+Tab in the speed box", 0, ConditionTabs, 0, inBox(speed, Qt::Key_Tab, Qt::ControlModifier), 2},
        {"step test: Left from Step Test stays", 6, ConditionTabs, 1, onStrip(Qt::Key_Left), 1},
        {"step test: Ctrl+Shift+Tab from Step Test goes round past Method", 6, ConditionTabs, 1,
         onStrip(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier), 6},
        {"results: Right from Analysis Condition stays", 0, ResultTabs, 1, onStrip(Qt::Key_Right), 1},
        {"results: Ctrl+Tab in an elongation box goes round past the history", 0, ResultTabs, 1,
         inBox(elongation, Qt::Key_Tab, Qt::ControlModifier), 0},
    };
    for (const Case& c : cases) {
        WindowRig rig;
        auto w = rig.Make();
        ASSERT_TRUE(w->Load());
        tSettings().TestKind = static_cast<std::int16_t>(c.kind);
        w->ShowConditionTabForKind();
        ShowActive(w.get());
        QTabWidget* tabs = c.tabs(*w);
        tabs->setCurrentIndex(c.from);
        c.act(*w, tabs);
        EXPECT_EQ(tabs->currentIndex(), c.to) << c.what;
        EXPECT_TRUE(tabs->isTabVisible(tabs->currentIndex())) << c.what;
    }
    tSettings().TestKind = 0;
}

TEST(KeyboardWalk, TheMethodPageGoesAlongItsRows) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    ShowActive(w.get());
    const auto& c = w->Conditions().ForTests();
    ConditionTabs(*w)->setCurrentIndex(0);
    const std::vector<QWidget*> rows = {c.chkStartLoad, c.txtBuff[0], c.txtBuff[1], c.chkBoundDisp, c.txtBuff[2],
                                        c.txtBuff[3],   c.chkBoundLoad, c.txtBuff[4], c.txtBuff[5]};
    rows[0]->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> walked = {QApplication::focusWidget()};
    while (walked.size() < rows.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(walked, rows);
}

TEST(KeyboardWalk, AClickOnASwitchsCaptionTicksIt) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    ShowActive(w.get());
    const auto& c = w->Conditions().ForTests();
    struct Case {
        int page;
        QLabel* caption;
        QCheckBox* box;
        std::function<bool()> stored;  // what the switch stores, as ticked
        const char* name;              // the switch's own name, kept
    };
    tSettings().TestKind = 6;
    w->ShowConditionTabForKind();
    const std::vector<Case> cases = {
        {0, c.lblTsTitle[0], c.chkStartLoad, [] { return tSettings().TestCond.StartLoadOn == -1; }, "Start load on"},
        {0, c.lblTsTitle[2], c.chkBoundDisp, [] { return tSettings().TestCond.DispTargetOn == -1; },
         "Displacement target on"},
        {0, c.lblTsTitle[3], c.chkBoundLoad, [] { return tSettings().TestCond.LoadTargetOn == -1; }, "Load target on"},
        {1, c.lblStepTitle[5], c.chkHold0[1], [] { return tTestControl().StepOn[1] == -1; }, "Step 2"},
        {6, c.lblFlter[0], c.chkFilter[0], [] { return tMachineSetup().FilterOn[0] == -1; }, "Load filter"},
        {6, c.lblFlter[1], c.chkFilter[1], [] { return tMachineSetup().FilterOn[1] == -1; }, "Displacement filter"},
    };
    for (const Case& k : cases) {
        tSettings().TestKind = static_cast<std::int16_t>(k.page == 1 ? 6 : 0);
        w->ShowConditionTabForKind();
        ConditionTabs(*w)->setCurrentIndex(k.page);
        QApplication::processEvents();
        const bool before = k.box->isChecked();
        ASSERT_EQ(k.stored(), before) << k.name;
        QTest::mouseClick(k.caption, Qt::LeftButton);
        EXPECT_NE(k.box->isChecked(), before) << k.name;
        EXPECT_EQ(k.stored(), !before) << k.name;
        EXPECT_TRUE(k.box->hasFocus()) << k.name;
        EXPECT_EQ(k.box->accessibleName().toStdString(), k.name);
        EXPECT_EQ(k.caption->buddy(), k.box) << k.name;
    }
    tSettings().TestKind = 0;
}

TEST(KeyboardWalk, TheResultMarksHaveAMenuItemInStepWithTheToolbarKey) {
    for (int stored : {0, -1}) {
        WindowRig rig;
        auto w = rig.Make();
        // The state the settings file keeps.
        SetSettingsDefaults(rig.dir.path());
        tSettings().ShowPoints = static_cast<std::int16_t>(stored);
        ASSERT_TRUE(SaveSettings(rig.dir.path()));
        ASSERT_TRUE(w->Load());
        ShowActive(w.get());
        QAction* key = w->tlbButton[7];
        QAction* item = w->menuItems.at(std::string(MenuItemOf(Command::PointView)));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(w->mnuSetup->actions().contains(item));
        EXPECT_TRUE(item->isCheckable());
        EXPECT_EQ(item->isChecked(), stored == -1);
        EXPECT_EQ(key->isChecked(), stored == -1);
        EXPECT_EQ(item->text().toStdString(), "Analysis Point View");

        // The menu item turns the marks over, and the key shows it; the key
        // turns them back, and the item shows that.
        rig.log.calls.clear();
        item->trigger();
        EXPECT_EQ(key->isChecked(), stored != -1);
        EXPECT_EQ(tSettings().ShowPoints, stored == -1 ? 0 : -1);
        EXPECT_EQ(rig.log.Count("RedrawGrid"), 1);
        EXPECT_EQ(rig.log.Count("DrawAllCurves(0)"), 1);
        key->trigger();
        EXPECT_EQ(item->isChecked(), stored == -1);
        EXPECT_EQ(tSettings().ShowPoints, stored);
        EXPECT_EQ(rig.log.Count("RedrawGrid"), 2);

        // A test disables both.
        w->EnableCommandsForTest(true);
        EXPECT_FALSE(w->mnuSetup->menuAction()->isEnabled());
        EXPECT_FALSE(w->tlb->isEnabled());
        w->EnableCommandsForTest(false);
    }
    tSettings().ShowPoints = 0;
}

// Closes every dialog as it shows, after `meanwhile` (what the program may
// do to the window while the dialog shows).
class CloseEachDialog : public QObject {
public:
    explicit CloseEachDialog(std::function<void()> meanwhile) : meanwhile_(std::move(meanwhile)) {
        qApp->installEventFilter(this);
    }
    ~CloseEachDialog() override { qApp->removeEventFilter(this); }
    int Shown() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* d = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && d && d->isWindow()) {
            ++shown_;
            QPointer<QDialog> dialog(d);
            QTimer::singleShot(0, d, [this, dialog] {
                if (meanwhile_) meanwhile_();
                if (dialog) dialog->reject();
            });
        }
        return false;
    }

private:
    std::function<void()> meanwhile_;
    int shown_ = 0;
};

// After every menu command and every dialog the focus comes back to the
// control that had it; when that control was disabled meanwhile (the window
// system then moves the focus on, here onto Clear, Start or a jog key), the
// focus lands on the next control that starts, moves and clears nothing.
TEST(KeyboardWalk, AfterACommandTheFocusComesBackAndNeverLandsOnClearStartOrAJogKey) {
    WindowRig rig;
    auto table = MakeProgramDialogs();
    AddGraphDialogs(*table, rig.curves, rig.results);
    auto w = WindowWithDialogs(rig, *table);
    ASSERT_TRUE(w->Load());
    ShowActive(w.get());
    const auto& t = w->TestColumn().ForTests();
    const auto& g = w->GraphArea().ForTests();
    const std::set<QWidget*> noLanding = {g.cmdClear,       t.cmdTestStart, t.cmdUpFast,   t.cmdDownFast, t.cmdUp0,
                                          t.cmdDown0,       t.cmdLoadTare,  t.cmdDispTare, g.cmdReturn};
    // The control before `w` in the Tab order.
    const auto before = [](QWidget* next) {
        QWidget* p = next->previousInFocusChain();
        while (p != next && (!p->isVisible() || !p->isEnabled() || !(p->focusPolicy() & Qt::TabFocus)))
            p = p->previousInFocusChain();
        return p;
    };
    for (QWidget* next : {g.cmdClear, t.cmdTestStart, t.cmdUpFast}) {
        QWidget* had = before(next);
        ASSERT_NE(had, next);
        for (const auto& [name, action] : w->menuItems) {
            if (name == "mnuExit" || !action->isVisible() || !action->isEnabled() || name.rfind("mnuDrag", 0) == 0)
                continue;
            for (bool disabled : {false, true}) {
                SCOPED_TRACE(name + (disabled ? ", the control disabled meanwhile" : "") + ", focus on " +
                             Id(had).toStdString());
                QApplication::setActiveWindow(w.get());
                had->setFocus(Qt::TabFocusReason);
                ASSERT_EQ(w->focusWidget(), had);
                CloseEachDialog closer([&] {
                    if (disabled) had->setEnabled(false);
                });
                action->trigger();
                QApplication::processEvents();
                if (disabled && closer.Shown() == 0) continue;
                QWidget* now = w->focusWidget();
                if (!disabled) EXPECT_EQ(now, had);
                else EXPECT_TRUE(now && now != had && now->isEnabled() && !noLanding.count(now)) << Id(now).toStdString();
                had->setEnabled(true);
            }
        }
    }
}

// Presses `key` where the focus is.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* at = QApplication::focusWidget();
    ASSERT_NE(at, nullptr);
    QTest::keyClick(at, key, modifiers);
}

// Tab until `target` has the focus; false when a round of the window never
// reaches it.
bool TabTo(QWidget* target) {
    for (int i = 0; i < 200 && QApplication::focusWidget() != target; ++i) {
        if (!QApplication::focusWidget()) return false;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return QApplication::focusWidget() == target;
}

// The pixels of `w` in the colour of its palette's highlight, as shown now.
int HighlightPixels(QWidget* w) {
    const QImage img = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb mark = w->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == mark;
    return n;
}

// The preview by the keyboard alone: Tab reaches each of its keys and its
// page picture, each showing the focus; Enter and Space press a key (a zoom
// step), the arrows, Home and End move the pages, and Esc closes it.
TEST(KeyboardWalk, ThePreviewByTheKeyboardAlone) {
    WindowRig rig;
    auto table = MakeProgramDialogs();
    AddReportWindows(*table, nullptr);
    auto w = WindowWithDialogs(rig, *table);
    ASSERT_TRUE(w->Load());
    ShowActive(w.get());
    tSettings().Print.PreviewZoom = 1.0;
    bool walked = false;
    WhenShown<FrmPreview>([&](FrmPreview* p) {
        QApplication::setActiveWindow(p);
        QApplication::processEvents();
        std::unique_ptr<QStyle> style(MakeProgramStyle());
        // The focus shows once the keyboard has moved it.
        Press(Qt::Key_Tab);
        for (QToolButton* key : p->keys) {
            SCOPED_TRACE(key->objectName().toStdString());
            key->setStyle(style.get());
            ASSERT_TRUE(TabTo(key));
            EXPECT_GT(HighlightPixels(key), 2 * key->width());  // the focus shows
            key->setStyle(nullptr);
        }
        // Enter presses a key, and Space.
        ASSERT_TRUE(TabTo(p->keys[2]));
        Press(Qt::Key_Return);
        EXPECT_TRUE(test::WaitFor([] { return tSettings().Print.PreviewZoom == kPreviewZoomSteps[2]; }));
        ASSERT_TRUE(TabTo(p->keys[3]));
        Press(Qt::Key_Space);
        EXPECT_EQ(tSettings().Print.PreviewZoom, kPreviewZoomSteps[3]);
        // The pages at 2.5x are larger than the window: the keys move them.
        ASSERT_TRUE(TabTo(p->picPrint));
        EXPECT_GT(HighlightPixels(p->picPrint), 100);
        const QPoint start = p->picPrint->pos();
        Press(Qt::Key_Right);
        Press(Qt::Key_Down);
        EXPECT_LT(p->picPrint->x(), start.x());
        EXPECT_LT(p->picPrint->y(), start.y());
        Press(Qt::Key_End);
        EXPECT_EQ(p->picPrint->x(), p->view->width() - p->picPrint->width());
        EXPECT_EQ(p->picPrint->y(), p->view->height() - p->picPrint->height());
        Press(Qt::Key_Home);
        EXPECT_EQ(p->picPrint->pos(), QPoint(0, 0));
        // Esc closes it.
        Press(Qt::Key_Escape);
        walked = !p->isVisible();
        if (p->isVisible()) p->reject();
    });
    w->menuItems.at("mnuPreview")->trigger();
    EXPECT_TRUE(walked);
    tSettings().Print.PreviewZoom = 1.0;
}

// LINE COLOR by the keyboard alone: Tab reaches every colour swatch, each
// showing the focus; Space opens the colour chooser, a colour typed there
// and Enter takes it; Tab to Ok and Enter stores it.
TEST(KeyboardWalk, LineColourByTheKeyboardAlone) {
    WindowRig rig;
    auto table = MakeProgramDialogs();
    AddGraphDialogs(*table, rig.curves, rig.results);
    auto w = WindowWithDialogs(rig, *table);
    ASSERT_TRUE(w->Load());
    ShowActive(w.get());
    bool stored = false;
    WhenShown<dlgSetLineColor>([&](dlgSetLineColor* d) {
        QApplication::setActiveWindow(d);
        QApplication::processEvents();
        std::vector<QAbstractButton*> swatches(d->lblFile.begin(), d->lblFile.end());
        swatches.insert(swatches.end(), d->lblYield.begin(), d->lblYield.end());
        ASSERT_EQ(swatches.size(), 42u);
        for (QAbstractButton* swatch : swatches) {
            SCOPED_TRACE(swatch->objectName().toStdString());
            ASSERT_TRUE(TabTo(swatch));
            EXPECT_GT(HighlightPixels(swatch), 2 * swatch->width());
        }
        // File 4's displacement (entry 13): the chooser by Space, a colour
        // typed into its HTML box.
        QAbstractButton* swatch = d->lblFile[13];
        ASSERT_TRUE(TabTo(swatch));
        bool chosen = false;
        WhenShown<QColorDialog>([&](QColorDialog* chooser) {
            QApplication::setActiveWindow(chooser);
            QApplication::processEvents();
            QLineEdit* html = nullptr;
            for (QLineEdit* e : chooser->findChildren<QLineEdit*>())
                if (e->text().startsWith('#')) html = e;
            ASSERT_NE(html, nullptr);
            ASSERT_TRUE(TabTo(html));
            Press(Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(html, "#12ab34");
            Press(Qt::Key_Return);
            chosen = !chooser->isVisible();
            if (chooser->isVisible()) chooser->reject();
        });
        Press(Qt::Key_Space);
        EXPECT_TRUE(chosen);
        QApplication::setActiveWindow(d);
        QApplication::processEvents();
        EXPECT_EQ(swatch->palette().color(QPalette::WindowText), QColor(0x12, 0xab, 0x34));
        // Tab to Ok, Enter.
        ASSERT_TRUE(TabTo(d->cmdOk));
        Press(Qt::Key_Return);
        stored = test::WaitFor([d] { return !d->isVisible(); }, 5000);
        if (d->isVisible()) d->reject();
    });
    w->menuItems.at("mnuLineColor")->trigger();
    EXPECT_TRUE(stored);
    EXPECT_EQ(static_cast<std::uint32_t>(tSettings().Colors.Curve[13]), RgbColor(0x12, 0xab, 0x34));
    const SettingsRecord kept = tSettings();
    SetSettingsDefaults(rig.dir.path());
    ASSERT_EQ(LoadSettings(rig.dir.path()), SettingsLoad::Loaded);
    EXPECT_EQ(tSettings().Colors.Curve[13], kept.Colors.Curve[13]);
}

// The focus on a check box or option button without a caption shows as a
// frame round its box, in the program's style.
TEST(KeyboardWalk, TheFocusOfACaptionlessSwitchShows) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    ShowActive(w.get());
    std::unique_ptr<QStyle> style(MakeProgramStyle());
    // The focus shows once the keyboard has moved it in the window.
    w->setAttribute(Qt::WA_KeyboardFocusChange);
    int captionless = 0;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!(qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) || !b->text().isEmpty()) continue;
        if (!b->isVisible() || !b->isEnabled()) continue;
        ++captionless;
        SCOPED_TRACE(Id(b).toStdString());
        b->setStyle(style.get());
        w->Conditions().ForTests().sstInfo->setFocus(Qt::OtherFocusReason);
        const int unfocused = HighlightPixels(b);
        b->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(b->hasFocus());
        // Two pixels round a box of 13: some 100 pixels of the highlight.
        EXPECT_GE(HighlightPixels(b) - unfocused, 80);
        b->setStyle(nullptr);
    }
    EXPECT_GT(captionless, 3);
}

// What Esc does in a dialog whose boxes have the focus when it opens, and
// that a second press of its command while it shows opens no other.
TEST(KeyboardWalk, EscClosesTheTitlesAndColourDialogsAndOneOfEachShows) {
    struct Case {
        const char* item;    // the menu item that opens it
        const char* second;  // a second way to it while it shows
        const char* dialog;
    };
    const std::vector<Case> cases = {
        {"mnuDataTitle", "mnuDataTitle", "dlgInDataSub"},
        {"mnuLineColor", "tlb(8)", "dlgSetLineColor"},
    };
    for (const Case& c : cases) {
        WindowRig rig;
        auto table = MakeProgramDialogs();
        AddGraphDialogs(*table, rig.curves, rig.results);
        auto w = WindowWithDialogs(rig, *table);
        ASSERT_TRUE(w->Load());
        ShowActive(w.get());
        const auto shownOfItsKind = [&c] {
            int n = 0;
            for (QWidget* t : QApplication::topLevelWidgets()) n += t->isVisible() && t->objectName() == c.dialog;
            return n;
        };
        QAction* second = qobject_cast<QAction*>(w->Control(c.second)) ? qobject_cast<QAction*>(w->Control(c.second))
                                                                       : w->menuItems.at(c.second);
        struct Seen {
            int shown = 0;
            int afterSecond = 0;
            bool editKept = false;    // the first Esc after an edit put the text back, the dialog stayed
            bool closedByEsc = false;
        } seen;
        WhenShown<QDialog>([&](QDialog* d) {
            seen.shown = shownOfItsKind();
            // A second press while it shows (an accessibility tool's): no
            // second dialog (one that came would be closed once counted).
            QTimer::singleShot(0, [&] {
                seen.afterSecond = shownOfItsKind();
                for (QWidget* t : QApplication::topLevelWidgets())
                    if (t != d && t->isVisible() && t->objectName() == c.dialog) qobject_cast<QDialog*>(t)->reject();
            });
            second->trigger();
            QApplication::processEvents();
            auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (!box) box = d->findChild<QLineEdit*>();
            box->setFocus(Qt::TabFocusReason);
            const QString was = box->text();
            QTest::keyClicks(box, "7");
            QTest::keyClick(box, Qt::Key_Escape);
            seen.editKept = d->isVisible() && box->text() == was;
            QTest::keyClick(box, Qt::Key_Escape);
            seen.closedByEsc = !d->isVisible();
            if (d->isVisible()) d->reject();
        });
        QWidget* had = w->Conditions().ForTests().txtBuff[1];
        had->setFocus();
        w->menuItems.at(c.item)->trigger();
        EXPECT_EQ(seen.shown, 1) << c.dialog;
        EXPECT_EQ(seen.afterSecond, 1) << c.dialog;
        EXPECT_TRUE(seen.editKept) << c.dialog;
        EXPECT_TRUE(seen.closedByEsc) << c.dialog;
        EXPECT_EQ(shownOfItsKind(), 0) << c.dialog;
        EXPECT_EQ(w->focusWidget(), had) << c.dialog;
        // Closed, it opens again.
        const ShownDialog again = DialogShownBy([&] { second->trigger(); });
        EXPECT_EQ(again.name.toStdString(), c.dialog);
    }
}

}  // namespace
}  // namespace qirel
