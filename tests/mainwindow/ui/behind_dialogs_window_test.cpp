// Nothing behind an open dialog runs. While the save question at the end of a
// test, Save As's file dialog and a setup dialog show, every button, menu
// item, toolbar key and list of the main window is pressed the way an
// assistive tool presses it (its accessibility actions: press, toggle, show
// the menu), and the keys of the window's menus are typed: no command runs,
// no order goes to the indicator, no file or setting changes, no other
// window opens and no control changes its state; the dialog then does what
// it was opened for, on the samples as they were. Stop, while a test runs,
// stops it behind a box all the same.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/fileio.h"
#include "core/history.h"
#include "core/loaded_samples.h"
#include "machine/test_run.h"
#include "mainwindow/ui/sim_window.h"
#include "mainwindow/ui/graph_panel.h"
#include "mainwindow/ui/test_column_panel.h"
#include "support/when_shown.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;
using test::OrdersFrom;
using test::SimWindow;
using test::Stopped;
using test::WaitFor;

// The presses an assistive tool can give: every action of every button,
// menu item (of the menu bar and its menus) and list under `window`'s
// accessibility tree, but the focus.
struct Press {
    QAccessibleInterface* control;
    QString action;
};

std::vector<Press> EveryPressOf(QWidget* window) {
    std::vector<Press> presses;
    std::set<QAccessibleInterface*> seen;
    std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* at, int depth) {
        if (!at || depth > 40 || !seen.insert(at).second) return;
        QObject* o = at->object();
        const bool pressable = qobject_cast<QAbstractButton*>(o) || qobject_cast<QComboBox*>(o) ||
                               qobject_cast<QAction*>(o) || at->role() == QAccessible::MenuItem;
        if (pressable && at->actionInterface())
            for (const QString& a : at->actionInterface()->actionNames())
                if (a != QAccessibleActionInterface::setFocusAction()) presses.push_back({at, a});
        for (int i = 0; i < at->childCount(); ++i) walk(at->child(i), depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(window), 0);
    return presses;
}

// What an operator can see of the window and the program folder: the state
// of every button and list, the loaded samples, every file with its bytes.
struct Seen {
    std::map<std::string, int> controls;
    int samples = 0;
    std::map<std::string, std::vector<std::uint8_t>> files;
    bool operator==(const Seen&) const = default;
};

Seen Look(FrmMain& f, const fs::path& folder) {
    Seen s;
    int n = 0;
    for (QAbstractButton* b : f.findChildren<QAbstractButton*>())
        s.controls[b->objectName().toStdString() + "#" + std::to_string(n++)] = b->isChecked() * 2 + b->isDown();
    for (QComboBox* c : f.findChildren<QComboBox*>()) s.controls[c->objectName().toStdString()] = c->currentIndex();
    for (QAction* a : f.findChildren<QAction*>())
        if (a->isCheckable()) s.controls["action " + a->objectName().toStdString() + a->text().toStdString()] =
                                  a->isChecked();
    s.samples = nSampleCount();
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file() || e.path().filename() == "sim.log") continue;
        // The history is written as the program goes; it is compared below.
        if (e.path().parent_path().filename() == "Message") continue;
        const auto bytes = ReadWholeFile(e.path());
        s.files[fs::relative(e.path(), folder).string()] = bytes ? *bytes : std::vector<std::uint8_t>{};
    }
    return s;
}

// Every window that shows while the window behind a dialog is pressed: a
// menu or list opened on the window behind closes at once, and no other
// window may show; one that does is recorded and closed.
class NoOtherWindow : public QObject {
public:
    explicit NoOtherWindow(QWidget* expected) : expected_(expected) { qApp->installEventFilter(this); }
    ~NoOtherWindow() override { qApp->removeEventFilter(this); }
    // What showed and is still there, or showed and was not a menu or list.
    std::vector<std::string> Faults() const {
        std::vector<std::string> out = shown_;
        for (const QPointer<QWidget>& p : popups_)
            if (p && p->isVisible()) out.push_back(std::string("a menu or list stays open: ") + p->metaObject()->className());
        return out;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* w = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Show || !w || !w->isWindow() || w == expected_ ||
            w->windowType() == Qt::ToolTip || (expected_ && expected_->isAncestorOf(w)))
            return false;
        if (w->windowType() == Qt::Popup) {
            popups_.emplace_back(w);
            return false;
        }
        shown_.push_back(std::string("a window showed: ") + w->metaObject()->className() + " " +
                         w->objectName().toStdString() + " " + w->windowTitle().toStdString());
        QPointer<QWidget> shown(w);
        QTimer::singleShot(0, w, [shown] {
            if (auto* d = qobject_cast<QDialog*>(shown.data())) d->reject();
            else if (shown) shown->close();
        });
        return false;
    }

private:
    QPointer<QWidget> expected_;
    std::vector<std::string> shown_;
    std::vector<QPointer<QWidget>> popups_;
};

// Presses everything of the main window while `dialog` shows in front of it,
// and types the keys of its menus into the dialog; returns what went wrong.
std::vector<std::string> PressBehind(SimWindow& w, QWidget* dialog) {
    std::vector<std::string> faults;
    FrmMain& f = *w.window;
    if (QApplication::activeModalWidget() != dialog) faults.push_back("the dialog is not the modal window");
    const Seen before = Look(f, w.dir.path());
    const std::string history = sHistory();
    const std::size_t from = w.Commands().size();
    NoOtherWindow watch(dialog);
    const std::vector<Press> presses = EveryPressOf(&f);
    if (presses.size() < 100) faults.push_back("only " + std::to_string(presses.size()) + " presses found");
    for (const Press& p : presses) p.control->actionInterface()->doAction(p.action);
    // The menus' keys, typed where the keys go.
    for (Qt::Key k : {Qt::Key_F, Qt::Key_S, Qt::Key_A, Qt::Key_O})
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, k, Qt::AltModifier);
    // A press that got through would have come within this (an animated
    // click takes 100 ms); a busy machine only makes the look shorter.
    test::RunEventsFor(400);
    for (const std::string& fault : watch.Faults()) faults.push_back(fault);
    const Seen after = Look(f, w.dir.path());
    for (const auto& [name, state] : after.controls)
        if (before.controls.count(name) && before.controls.at(name) != state) faults.push_back(name + " changed");
    if (after.samples != before.samples) faults.push_back("the loaded samples changed");
    for (const auto& [name, bytes] : after.files)
        if (!before.files.count(name) || before.files.at(name) != bytes) faults.push_back(name + " was written");
    if (sHistory() != history) faults.push_back("the history grew: " + sHistory().substr(history.size()));
    const auto orders = OrdersFrom(w, from);
    if (!orders.empty()) faults.push_back("orders went out: " + ::testing::PrintToString(orders));
    if (QApplication::activeModalWidget() != dialog) faults.push_back("the dialog is no longer in front");
    return faults;
}

TEST(BehindDialogs, NothingBehindTheSaveQuestionSaveAsOrASetupDialogRuns) {
    // No automatic return after the test: the one order the program sends
    // of itself meanwhile.
    SimWindow w({"--noise", "0"}, 0, [] { tSettings().TestCond.AutoReturn = 0; });
    FrmMain& f = *w.window;
    // A file dialog that comes unasked (a command that ran behind the
    // question would ask for a name) is cancelled: the test goes on to tell.
    bool fileDialogAsked = false;
    QTimer unasked;
    QObject::connect(&unasked, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); d && !fileDialogAsked) d->reject();
    });
    unasked.start(50);

    // The save question at the end of a test; Yes then saves the test.
    std::vector<std::string> faults;
    bool asked = false;
    test::BoxTaker taker("Do you want to SAVE this data?", [&](QMessageBox* box) {
        asked = true;
        faults = PressBehind(w, box);
        box->button(QMessageBox::Yes)->click();
    });
    ASSERT_TRUE(w.Start());
    ASSERT_GT(w.WaitForTheEnd(), 0);
    ASSERT_TRUE(asked);
    EXPECT_TRUE(faults.empty()) << "the save question:\n" << ::testing::PrintToString(faults);
    ASSERT_EQ(nSampleCount(), 1);
    // Stop had the focus, and was disabled as the test ended: the focus went
    // on, but not onto a control that starts, moves or clears something.
    {
        const auto& t = f.TestColumn().ForTests();
        const std::set<QWidget*> noLanding = {f.GraphArea().ForTests().cmdClear, t.cmdTestStart, t.cmdUpFast,
                                              t.cmdDownFast, t.cmdUp0, t.cmdDown0, t.cmdLoadTare, t.cmdDispTare,
                                              f.GraphArea().ForTests().cmdReturn};
        EXPECT_FALSE(noLanding.count(f.focusWidget())) << f.focusWidget()->objectName().toStdString();
    }
    const fs::path saved = w.Data() / "Noname_001.dat";
    const auto savedBytes = ReadWholeFile(saved);
    ASSERT_TRUE(savedBytes.has_value());

    // Save As's file dialog: Clear, Open and every other command pressed
    // behind it run nothing, and Save As then writes the sample loaded.
    const fs::path copy = w.dir.path() / "copy of the test.dat";
    faults.clear();
    asked = false;
    WhenShown<QFileDialog>([&](QFileDialog* d) {
        asked = true;
        faults = PressBehind(w, d);
        QLineEdit* name = d->findChild<QLineEdit*>("fileNameEdit");
        auto* buttons = d->findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_TRUE(name && buttons && buttons->button(QDialogButtonBox::Save));
        // The operator types the name into the dialog in front.
        QApplication::setActiveWindow(d);
        name->setFocus();
        QApplication::processEvents();
        name->clear();
        QTest::keyClicks(name, QString::fromStdString(copy.string()));
        buttons->button(QDialogButtonBox::Save)->click();
        if (d->isVisible()) d->reject();
    });
    ASSERT_TRUE(f.menuItems.at("mnuSaveAs")->isEnabled());
    fileDialogAsked = true;
    f.menuItems.at("mnuSaveAs")->trigger();
    ASSERT_TRUE(asked);
    EXPECT_TRUE(faults.empty()) << "Save As:\n" << ::testing::PrintToString(faults);
    EXPECT_EQ(nSampleCount(), 1);
    const auto copied = ReadWholeFile(copy);
    ASSERT_TRUE(copied.has_value());
    const auto a = test::ReadSample(saved);
    const auto b = test::ReadSample(copy);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->points.size(), b->points.size());
    EXPECT_EQ(ReadWholeFile(saved), savedBytes);

    // A setup dialog.
    fileDialogAsked = false;
    faults.clear();
    asked = false;
    QString title;
    WhenShown<QDialog>([&](QDialog* d) {
        asked = true;
        title = d->windowTitle();
        faults = PressBehind(w, d);
        d->reject();
    });
    f.menuItems.at("mnuLimit")->trigger();
    ASSERT_TRUE(asked);
    EXPECT_TRUE(title.contains("Limit")) << title.toStdString();
    EXPECT_TRUE(faults.empty()) << "Limit Setup:\n" << ::testing::PrintToString(faults);
    EXPECT_EQ(nSampleCount(), 1);
}

// Stop, pressed through its accessibility action while a box shows during a
// test, stops the crosshead and ends the test.
TEST(BehindDialogs, StopStopsATestBehindABox) {
    SimWindow w({"--noise", "0"}, 0);
    FrmMain& f = *w.window;
    QPushButton* stop = f.TestColumn().ForTests().cmdTestStop;
    const std::size_t started = w.Commands().size();
    ASSERT_TRUE(w.Start());
    // The test's motion and its speed have gone out.
    ASSERT_TRUE(WaitFor([&] {
        const auto orders = OrdersFrom(w, started);
        const auto up = std::find(orders.begin(), orders.end(), "SH");
        return up != orders.end() && up + 1 != orders.end();
    }));
    const std::size_t from = w.Commands().size();
    bool stopped = false;
    test::BoxTaker taker("A box during the test", [&](QMessageBox* box) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(stop);
        ASSERT_TRUE(button && button->actionInterface());
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        stopped = WaitFor([&] { return Stopped(w, from); });
        box->button(QMessageBox::Ok)->click();
    });
    QTimer::singleShot(0, &f, [&] { f.OperatorPrompts().Show("A box during the test", "Box", PromptIcon::Information); });
    ASSERT_TRUE(WaitFor([&] { return stopped || w.Run().TestState() == kTestIdle; }));
    EXPECT_TRUE(stopped);
    EXPECT_EQ(OrdersFrom(w, from).front(), "ST");
    EXPECT_GE(w.WaitForTheEnd(), 0);
}

}  // namespace
}  // namespace qirel
