// Every way in obeys the same rules: a mouse click, a key, and the actions
// and interfaces an assistive tool uses (press, set text, set a value, choose
// a page), on the controls that show and on those that do not.
// - The return (Re) sends nothing while a test runs, the first of a run and
//   the next, pressed by the mouse, Space or its accessibility action, even
//   when the button were enabled; once the test is over it returns.
// - The hidden graph picture key does nothing while a test runs.
// - The arrow keys on a size-source option never reach the option of the
//   page that does not show.
// - A disabled slider, a page that does not show and a read-only box take
//   nothing from an assistive tool.
// - Text an assistive tool sets into a box is an edit like a typed one: the
//   program takes it (or refuses it as a typed one is refused).
// - Print Setup's Cancel and Esc write no file.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/calibration_records.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/settings.h"
#include "core/settings_record.h"
#include "machine/test_run.h"
#include "machine/ui/dlg_limit.h"
#include "mainwindow/commands.h"
#include "mainwindow/panel_conditions.h"
#include "mainwindow/panel_geometry.h"
#include "mainwindow/ui/frm_main_panel.h"
#include "mainwindow/ui/program_window.h"
#include "mainwindow/ui/sim_window.h"
#include "mainwindow/ui/test_column_panel.h"
#include "report/ui/dlg_prn_user.h"
#include "support/when_shown.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;
using test::OrdersFrom;
using test::SimWindow;
using test::WaitFor;

bool HasOrder(const std::vector<std::string>& orders, const std::string& order) {
    return std::find(orders.begin(), orders.end(), order) != orders.end();
}

// The press an assistive tool gives a button.
void AccessiblePress(QWidget* button) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->actionInterface(), nullptr);
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// `button` pressed every way: the mouse, Space with the focus on it, its
// accessibility action. Returns how many clicks it gave (an accessibility
// press clicks a moment later: waited for).
int PressEveryWay(QPushButton* button) {
    int clicks = 0;
    const QMetaObject::Connection counted = QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    QTest::mouseClick(button, Qt::LeftButton);
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    AccessiblePress(button);
    // A press that was taken shows the button down until its click.
    WaitFor([&] { return !button->isDown(); });
    QObject::disconnect(counted);
    return clicks;
}

// While a test runs, Re pressed every way, as it shows (disabled) and as if
// it were enabled (the mouse and Space then click it; its accessibility
// action asks the rule first and does not): no click reaches the indicator.
void PressReturnDuringTheTest(QPushButton* re) {
    EXPECT_FALSE(re->isEnabled());
    EXPECT_EQ(PressEveryWay(re), 0);
    re->setEnabled(true);
    EXPECT_EQ(PressEveryWay(re), 2);
    re->setEnabled(false);
}

// Stop, and the end of the test with its save declined; the indicator then
// has every order the program queued before the stop.
void StopTheTest(SimWindow& w, std::size_t from) {
    QTest::mouseClick(w.window->TestColumn().ForTests().cmdTestStop, Qt::LeftButton);
    ASSERT_GE(w.WaitForTheEnd(), 0);
    ASSERT_TRUE(WaitFor([&] { return HasOrder(OrdersFrom(w, from), "SC00000"); }));
}

TEST(EveryWayIn, ReturnSendsNothingDuringTheFirstOrALaterTest) {
    // A specimen that does not break: the tests end by Stop.
    SimWindow w({"--noise", "0", "--break", "1e6"}, 0, [] { tSettings().TestCond.AutoReturn = 0; });
    w.answerer.SetAnswer(QMessageBox::No);
    auto* re = qobject_cast<QPushButton*>(w.window->Control("cmdReturn"));
    ASSERT_NE(re, nullptr);
    for (int test = 0; test < 2; ++test) {
        SCOPED_TRACE(test == 0 ? "the first test" : "a later test");
        const std::size_t from = w.Commands().size();
        ASSERT_TRUE(w.Start());
        PressReturnDuringTheTest(re);
        StopTheTest(w, from);
        EXPECT_FALSE(HasOrder(OrdersFrom(w, from), "SU")) << testing::PrintToString(OrdersFrom(w, from));
    }
    // With no test running Re returns, as the operator expects.
    const std::size_t from = w.Commands().size();
    ASSERT_TRUE(re->isEnabled());
    QTest::mouseClick(re, Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return HasOrder(OrdersFrom(w, from), "SU"); }));
}

// Whether a picture file lies anywhere under `folder`.
bool AnyPicture(const fs::path& folder) {
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
        if (e.path().extension() == ".bmp" || e.path().extension() == ".BMP") return true;
    return false;
}

bool Asked(const SimWindow& w, const QString& text) {
    const auto& seen = w.answerer.Seen();
    return std::any_of(seen.begin(), seen.end(), [&](const auto& b) { return b.text.contains(text); });
}

TEST(EveryWayIn, TheGraphPictureKeyDoesNothingDuringATest) {
    SimWindow w({"--noise", "0", "--break", "1e6"}, 0, [] { tSettings().TestCond.AutoReturn = 0; });
    w.answerer.SetAnswer(QMessageBox::Yes);
    auto* key = qobject_cast<QPushButton*>(w.window->Control("cmdSavePicture"));
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(key->isHidden());
    const std::size_t from = w.Commands().size();
    ASSERT_TRUE(w.Start());
    AccessiblePress(key);
    key->click();  // however its click comes
    QApplication::processEvents();
    EXPECT_FALSE(Asked(w, "SAVE this graph"));
    EXPECT_FALSE(AnyPicture(w.dir.path()));
    w.answerer.SetAnswer(QMessageBox::No);
    StopTheTest(w, from);
    EXPECT_FALSE(Asked(w, "SAVE this graph"));
    EXPECT_FALSE(AnyPicture(w.dir.path()));
    // Once the test is over, its click asks as it always did.
    key->click();
    EXPECT_TRUE(Asked(w, "SAVE this graph"));
}

// The panel's pages.
constexpr int kSizesPage = 4, kLotSizesPage = 5;

class EveryWayInWindow : public ProgramWindowTest {
protected:
    void AddDialogs(DialogTable& table) override {
        AddReportWindows(table);
        AddBreakAndLimitDialogs(table);
    }
    const ConditionPanel::Widgets& Panel() const { return w->Conditions().ForTests(); }
    void Page(int page) {
        Panel().sstInfo->setCurrentIndex(page);
        QApplication::processEvents();
    }
    std::optional<std::vector<char>> File(const char* name) const {
        const auto bytes = ReadWholeFile(folder.path() / name);
        if (!bytes) return std::nullopt;
        return std::vector<char>(bytes->begin(), bytes->end());
    }
};

TEST_F(EveryWayInWindow, ArrowKeysOnASizeSourceOptionNeverReachTheHiddenPage) {
    const int keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right};
    for (int page : {kSizesPage, kLotSizesPage}) {
        const int shown = page - kSizesPage;
        QRadioButton* option = Panel().optGeometry[static_cast<std::size_t>(shown)];
        QRadioButton* hidden = Panel().optGeometry[static_cast<std::size_t>(1 - shown)];
        Page(page);
        option->setFocus(Qt::TabFocusReason);
        QTest::keyClick(option, Qt::Key_Space);
        ASSERT_TRUE(option->isChecked());
        ASSERT_EQ(tSettings().LotGeometry.Mode, shown);
        for (int key : keys) {
            const std::unique_ptr<char[]> keyName(QTest::toString(Qt::Key(key)));
            SCOPED_TRACE("page " + std::to_string(page) + ", key " + keyName.get());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            EXPECT_TRUE(option->isChecked());
            EXPECT_FALSE(hidden->isChecked());
            EXPECT_EQ(QApplication::focusWidget(), option);
            EXPECT_EQ(tSettings().LotGeometry.Mode, shown);
            EXPECT_EQ(Panel().sstInfo->currentIndex(), page);
        }
    }
}

TEST_F(EveryWayInWindow, PagesThatDoNotShowAreNeverChosenByAnAssistiveTool) {
    int hiddenTabs = 0;
    for (QTabBar* bar : w->findChildren<QTabBar*>()) {
        QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(bar);
        ASSERT_NE(strip, nullptr);
        ASSERT_EQ(strip->childCount(), bar->count());
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->isTabVisible(i) && bar->isTabEnabled(i)) continue;
            ++hiddenTabs;
            const int current = bar->currentIndex();
            QAccessibleInterface* tab = strip->child(i);
            ASSERT_NE(tab, nullptr);
            EXPECT_TRUE(tab->state().invisible || tab->state().disabled);
            tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            EXPECT_EQ(bar->currentIndex(), current) << bar->objectName().toStdString() << " tab " << i;
        }
        // A page that shows is chosen as ever.
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i) || !bar->isTabEnabled(i) || i == bar->currentIndex() || !bar->isEnabled()) continue;
            strip->child(i)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            EXPECT_EQ(bar->currentIndex(), i);
            break;
        }
    }
    // The step page (the kind is tension) and the result panel's history page.
    EXPECT_GE(hiddenTabs, 2);
}

TEST_F(EveryWayInWindow, ADisabledSliderTakesNoValueFromAnAssistiveTool) {
    QSlider* slider = w->TestColumn().ForTests().sliMControl;
    ASSERT_NE(slider, nullptr);
    ASSERT_FALSE(slider->isEnabled());
    const int before = slider->value();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(slider);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->valueInterface(), nullptr);
    a->valueInterface()->setCurrentValue(before + 5);
    EXPECT_EQ(slider->value(), before);
}

// Text set the way an assistive tool sets it ("set text contents").
void SetTextContents(QLineEdit* box, const QString& text) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->editableTextInterface(), nullptr);
    ASSERT_NE(a->textInterface(), nullptr);
    a->editableTextInterface()->replaceText(0, a->textInterface()->characterCount(), text);
}

TEST_F(EveryWayInWindow, TextSetByAnAssistiveToolIsTakenAsTyped) {
    struct Case {
        const char* what;
        std::function<QLineEdit*(const ConditionPanel::Widgets&)> box;
        int page;
        const char* text;
        std::function<double()> stored;
        double expected;
    };
    const Case cases[] = {
        {"test speed", [](const auto& p) { return p.txtBuff[kTestSpeedBox]; }, 0, "77",
         [] { return tMachineSetup().TestSpeed; }, 77},
        {"start load", [](const auto& p) { return p.txtBuff[0]; }, 0, "12",
         [] { return tSettings().TestCond.StartLoad; }, 12},
        {"specimen width", [](const auto& p) { return p.txtValue[kSizeWidth]; }, kSizesPage, "20",
         [] { return tDataInfo().Width; }, 20},
    };
    Panel().optGeometry[0]->click();
    Panel().optSample[0]->click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page(c.page);
        QLineEdit* box = c.box(Panel());
        SetTextContents(box, c.text);
        EXPECT_EQ(box->text(), c.text);
        // What Start and every other reader of the boxes runs first.
        w->CommitTypedEdits();
        EXPECT_EQ(c.stored(), c.expected);
    }
    // Stored in the files as a typed value is.
    SettingsRecord s;
    const auto setCh = ReadWholeFile(folder.path() / kSettingsFileName);
    ASSERT_TRUE(setCh && DecodeSettings(*setCh, s));
    EXPECT_EQ(s.TestCond.StartLoad, 12);
}

TEST_F(EveryWayInWindow, TextSetByAnAssistiveToolIsRefusedAsATypedOneIs) {
    Page(0);
    QLineEdit* box = Panel().txtBuff[kTestSpeedBox];
    const double before = tMachineSetup().TestSpeed;
    messages.shown.clear();
    SetTextContents(box, "1e999");
    w->CommitTypedEdits();
    EXPECT_EQ(tMachineSetup().TestSpeed, before);
    EXPECT_FALSE(messages.shown.empty());
    // A box that is read only takes nothing.
    box->setReadOnly(true);
    const QString shown = box->text();
    SetTextContents(box, "55");
    EXPECT_EQ(box->text(), shown);
    box->setReadOnly(false);
}

// What an assistive tool can change of the main window: the page of each tab
// strip, the selection of each grid, the text of each box, each slider's
// value, where the focus is, and whether a list shows.
struct WindowState {
    std::vector<int> pages;
    std::vector<QModelIndexList> selections;
    std::vector<QString> texts;
    std::vector<int> values;
    QWidget* focus = nullptr;
    QWidget* popup = nullptr;
    bool operator==(const WindowState&) const = default;
};

WindowState StateOf(QWidget* window) {
    WindowState s;
    for (QTabBar* b : window->findChildren<QTabBar*>()) s.pages.push_back(b->currentIndex());
    for (QTableView* t : window->findChildren<QTableView*>())
        s.selections.push_back(t->selectionModel() ? t->selectionModel()->selectedIndexes() : QModelIndexList());
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) s.texts.push_back(e->text());
    for (QSlider* l : window->findChildren<QSlider*>()) s.values.push_back(l->value());
    s.focus = QApplication::focusWidget();
    s.popup = QApplication::activePopupWidget();
    return s;
}

TEST_F(EveryWayInWindow, BehindAnOpenDialogNoAssistiveActionChangesTheWindow) {
    // Pages chosen that are not the first, so that a switch would show.
    Page(kSizesPage);
    QDialog dialog(w.get());
    dialog.setObjectName("dlgHalfTyped");
    auto* box = new QLineEdit(&dialog);
    box->setAccessibleName("Half typed");
    (new QVBoxLayout(&dialog))->addWidget(box);
    bool acted = false;
    WhenShown<QDialog>([&](QDialog* d) {
        if (d != &dialog) return;
        box->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(box, "95");
        QApplication::processEvents();
        const WindowState before = StateOf(w.get());
        std::vector<std::string> tried;
        std::string tookFocus;  // the first action after which the box lost the focus
        std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* at, int depth) {
            if (!at || depth > 40) return;
            if (QAccessibleActionInterface* act = at->actionInterface())
                for (const QString& name : act->actionNames()) {
                    act->doAction(name);
                    tried.push_back(name.toStdString());
                    QApplication::processEvents();
                    if (tookFocus.empty() && QApplication::focusWidget() != box)
                        tookFocus = name.toStdString() + " of " + at->text(QAccessible::Name).toStdString() + " (" +
                                    (at->object() ? at->object()->metaObject()->className() : "?") + ")";
                }
            if (QAccessibleEditableTextInterface* edit = at->editableTextInterface())
                edit->replaceText(0, at->textInterface() ? at->textInterface()->characterCount() : 0, "7");
            if (QAccessibleValueInterface* value = at->valueInterface())
                value->setCurrentValue(value->currentValue().toInt() + 1);
            if (QAccessibleTableInterface* table = at->tableInterface()) {
                table->selectRow(0);
                table->selectColumn(0);
            }
            for (int i = 0; i < at->childCount(); ++i) walk(at->child(i), depth + 1);
        };
        walk(QAccessible::queryAccessibleInterface(w.get()), 0);
        QApplication::processEvents();
        WindowState after = StateOf(w.get());
        EXPECT_FALSE(tried.empty());
        EXPECT_TRUE(after.pages == before.pages);
        EXPECT_TRUE(after.selections == before.selections);
        EXPECT_TRUE(after.texts == before.texts);
        EXPECT_TRUE(after.values == before.values);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), box) << tookFocus;
        EXPECT_EQ(box->text(), "95");
        acted = true;
        d->reject();
    });
    dialog.exec();
    EXPECT_TRUE(acted);
}

// The Cancel button of a dialog: by its name, else by its caption.
QPushButton* CancelOf(QDialog* d) {
    if (auto* b = d->findChild<QPushButton*>("cmdCancel")) return b;
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text().remove('&').compare("Cancel", Qt::CaseInsensitive) == 0) return b;
    return nullptr;
}

TEST_F(EveryWayInWindow, CancelAndEscWriteNoFile) {
    const Command commands[] = {Command::PrintSet, Command::Surrounding, Command::Limit, Command::Break};
    for (const Command command : commands) {
        for (const bool esc : {false, true}) {
            SCOPED_TRACE(std::string(CommandName(command)) + (esc ? ", Esc" : ", Cancel"));
            std::map<std::string, std::optional<std::vector<char>>> files;
            for (const char* name : {kSettingsFileName, kCalibrationFileName, kDataInfoFileName})
                files[name] = File(name);
            ASSERT_TRUE(files[kSettingsFileName] && files[kCalibrationFileName]);
            bool shown = false;
            WhenShown<QDialog>([&shown, esc](QDialog* d) {
                shown = true;
                QPushButton* cancel = CancelOf(d);
                if (esc || !cancel) QTest::keyClick(d, Qt::Key_Escape);
                else cancel->click();
                if (d->isVisible()) {
                    ADD_FAILURE() << "the dialog stays open";
                    d->reject();
                }
            });
            w->OperatorCommand(command);
            EXPECT_TRUE(shown);
            for (const auto& [name, bytes] : files) EXPECT_EQ(File(name.c_str()), bytes) << name;
        }
    }
}

TEST_F(EveryWayInWindow, TextSetByAnAssistiveToolInADialogIsStoredByItsOk) {
    const int kind = tSettings().TestKind;
    const int range = tRangeOutput().LoadRange;
    WhenShown<dlgLimit>([](dlgLimit* d) {
        SetTextContents(d->txtLimit[0], "345");
        d->cmdOk->click();
    });
    w->OperatorCommand(Command::Limit);
    EXPECT_DOUBLE_EQ(tSettings().Limit[static_cast<std::size_t>(kind)].LoadMax[static_cast<std::size_t>(range)], 345);
    SettingsRecord s;
    const auto setCh = ReadWholeFile(folder.path() / kSettingsFileName);
    ASSERT_TRUE(setCh && DecodeSettings(*setCh, s));
    EXPECT_DOUBLE_EQ(s.Limit[static_cast<std::size_t>(kind)].LoadMax[static_cast<std::size_t>(range)], 345);
}

}  // namespace
}  // namespace qirel
