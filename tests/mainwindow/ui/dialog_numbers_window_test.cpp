// The number the operator types into a dialog is the number stored, through
// the program's window: each dialog's boxes re-format what is typed when it
// is left (or still open at Ok), and Ok stores what was typed, not that
// text; Ok without an edit leaves the files as they were; the A/D editor
// keeps what was typed for each channel while the other is looked at; the
// axis range editor's edit is applied before Open reads the ranges; the print
// setup refuses a column count it cannot keep.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/ui/dlg_yield.h"
#include "calibration/calibration_lock.h"
#include "calibration/ui/dlg_calibration.h"
#include "calibration/ui/dlg_calibration_ad.h"
#include "core/box_entry.h"
#include "core/calibration_records.h"
#include "core/fileio.h"
#include "core/numfmt.h"
#include "core/settings.h"
#include "graph/graph_setup.h"
#include "graph/grid.h"
#include "graph/stored_curves.h"
#include "graph/ui/frm_set_graph.h"
#include "machine/ui/dlg_break.h"
#include "machine/ui/dlg_limit.h"
#include "mainwindow/ui/graph_dialogs.h"
#include "mainwindow/ui/program_window.h"
#include "mainwindow/ui/tension_samples.h"
#include "report/print_settings.h"
#include "report/ui/dlg_prn_user.h"
#include "support/dialog_typing.h"
#include "support/when_shown.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;

class DialogNumbers : public ProgramWindowTest {
protected:
    void AddDialogs(DialogTable& table) override {
        AddBreakAndLimitDialogs(table);
        AddYieldDialog(table);
        AddGraphDialogs(table, *parts.curves, *parts.results);
        AddCalibrationDialogs(table, lock);
        AddReportWindows(table);
    }
    void SetUp() override {
        ProgramWindowTest::SetUp();
        lock.unlocked = true;
    }
    void TearDown() override {
        lock.unlocked = false;
        ProgramWindowTest::TearDown();
    }

    // Opens the dialog of `command` and acts in it.
    template <typename D>
    void InDialog(Command command, const std::function<void(D*)>& act) {
        WhenShown<D>(act);
        w->RunCommand(command);
    }
    // The bytes of the settings and calibration files.
    std::vector<std::optional<Bytes>> Files() const {
        return {ReadWholeFile(folder.path() / kSettingsFileName), ReadWholeFile(folder.path() / kCalibrationFileName)};
    }

    CalibrationLockState lock;
};

// Each dialog's number box: a number with more decimals than the box shows,
// typed and left by Tab (or still open when Ok is pressed), is stored as
// typed; the box shows it in its own format.
TEST_F(DialogNumbers, OkStoresTheNumberTypedNotTheTextShown) {
    struct Case {
        const char* what;
        Command command;
        // Types `typed` into the box as the case says and presses Ok; returns
        // what the box showed once left (empty when it was not left).
        std::function<QString(QDialog*, const QString& typed)> act;
        const char* typed;
        const char* shown;
        std::function<double()> stored;
        double expected;
    };
    // Typed into `box` and left by Tab, or left open, then Ok.
    const auto typeThenOk = [](QLineEdit* box, QPushButton* ok, const QString& typed, bool leave) {
        QDialog* d = qobject_cast<QDialog*>(box->window());
        QString shown;
        if (leave) {
            TypeAndLeave(*d, box, typed);
            shown = box->text();
        } else {
            Focus(*d, box);
            box->selectAll();
            QTest::keyClicks(box, typed);
        }
        QTest::mouseClick(ok, Qt::LeftButton);
        return shown;
    };
    const auto limit = [typeThenOk](int box, bool leave = true) {
        return [typeThenOk, box, leave](QDialog* d, const QString& t) {
            auto* l = static_cast<dlgLimit*>(d);
            return typeThenOk(l->txtLimit[static_cast<std::size_t>(box)], l->cmdOk, t, leave);
        };
    };
    const auto calibration = [typeThenOk](std::function<QLineEdit*(DlgCalibration*)> box, bool leave = true) {
        return [typeThenOk, box, leave](QDialog* d, const QString& t) {
            auto* c = static_cast<DlgCalibration*>(d);
            return typeThenOk(box(c), c->cmdOk, t, leave);
        };
    };
    const Case cases[] = {
        {"Limits, load maximum", Command::Limit, limit(0), "100.25", "100.3",
         [] { return tSettings().Limit[0].LoadMax[0]; }, 100.25},
        {"Limits, displacement maximum", Command::Limit, limit(2), "12.345", "12.35",
         [] { return tSettings().Limit[0].DispMax; }, 12.345},
        {"Limits, an edit not left at Ok", Command::Limit, limit(2, false), "11.23456", "",
         [] { return tSettings().Limit[0].DispMax; }, 11.23456},
        {"Break, load drop", Command::Break,
         [typeThenOk](QDialog* d, const QString& t) {
             auto* b = static_cast<dlgBreak*>(d);
             if (!b->chkBrk[0]->isChecked()) b->chkBrk[0]->click();
             return typeThenOk(b->txtBrk[kBoxLoadDrop], b->cmdOk, t, true);
         },
         "100.25", "100.3", [] { return tSettings().Break.LoadDrop[0]; }, 100.25},
        {"Yield, offset", Command::Yield,
         [typeThenOk](QDialog* d, const QString& t) {
             auto* y = static_cast<DlgYield*>(d);
             return typeThenOk(y->txtBuff[3], y->cmdOk, t, true);
         },
         "0.125", "0.13", [] { return tSettings().Yield.Offset; }, 0.00125},
        {"Graph setup, load maximum", Command::Graph,
         [typeThenOk](QDialog* d, const QString& t) {
             auto* g = static_cast<FrmSetGraph*>(d);
             return typeThenOk(g->txtBuff[1], g->cmdOk, t, true);
         },
         "500.25", "500.3", [] { return tSettings().Graph[0].AxisRange[1]; }, 500.25},
        {"Calibration, zero value", Command::Calibration,
         calibration([](DlgCalibration* c) { return c->txtDA[kZeroValueBox]; }), "3.23456", "3.2",
         [] { return tRangeOutput().SpeedOut[0].ZeroValue; }, 3.23456},
        {"Calibration, return max speed", Command::Calibration,
         calibration([](DlgCalibration* c) { return c->txtDA[4]; }), "6.23456", "6.2",
         [] { return tMachineSetup().ReturnMaxSpeed; }, 6.23456},
        {"Calibration, max load of range 1", Command::Calibration,
         calibration([](DlgCalibration* c) { return c->txtBuff[0]; }), "8.23456", "8.23",
         [] { return tRangeOutput().MaxLoad[0]; }, 8.23456},
        {"Calibration, an edit not left at Ok", Command::Calibration,
         calibration([](DlgCalibration* c) { return c->txtBuff[0]; }, false), "11.23456", "",
         [] { return tRangeOutput().MaxLoad[0]; }, 11.23456},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString shown;
        InDialog<QDialog>(c.command, [&](QDialog* d) { shown = c.act(d, c.typed); });
        EXPECT_EQ(shown.toStdString(), c.shown);
        EXPECT_EQ(c.stored(), c.expected);
        // And what the files hold: the program's records read back.
        SettingsRecord kept = tSettings();
        ASSERT_EQ(LoadSettings(folder.path()), SettingsLoad::Loaded);
        if (c.command == Command::Calibration) {
            ASSERT_TRUE(LoadCalibration(folder.path()));
        }
        EXPECT_EQ(c.stored(), c.expected) << "in the file";
        tSettings() = kept;
    }
    EXPECT_TRUE(messages.shown.empty());
}

// Ok in each dialog without an edit (the stored values with more decimals
// than the boxes show) leaves the settings and calibration files as they
// were, byte for byte.
TEST_F(DialogNumbers, OkWithoutAnEditLeavesTheFilesAsTheyWere) {
    tSettings().Limit[0].LoadMax[0] = 123.456789;
    tSettings().Limit[0].DispMax = 0.0393700787;
    tSettings().Break.LoadDrop[0] = 12.345678;
    tSettings().Yield.Offset = 0.0012345;
    tSettings().Graph[0].AxisRange[1] = 409600.0175;
    tSettings().Print.ApprovalCount = 3;
    tRangeOutput().SpeedOut[0].ZeroValue = 3.14159265;
    tMachineSetup().ReturnMaxSpeed = 100.04;
    tRangeOutput().MaxLoad[0] = 8.23456;
    // The print setup's opening writes the NUL bytes of its stored titles as
    // blanks, as it always has: the titles as an earlier opening left them.
    ReadPrintSettings(tSettings());
    ASSERT_TRUE(SaveSettings(folder.path()));
    ASSERT_TRUE(SaveCalibration(folder.path()));
    const auto before = Files();
    const auto ok = [](QDialog* d) {
        // Every box passed by the focus, then Ok.
        for (QLineEdit* box : d->findChildren<QLineEdit*>()) {
            if (!box->isEnabled() || !box->isVisibleTo(d)) continue;
            Focus(*d, box);
            QTest::keyClick(box, Qt::Key_Tab);
        }
        auto* button = d->findChild<QPushButton*>("cmdOk");
        if (!button) {
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->text() == "Ok") button = b;
        }
        ASSERT_NE(button, nullptr) << d->windowTitle().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    };
    for (const Command c : {Command::Limit, Command::Break, Command::Yield, Command::Graph, Command::Calibration,
                            Command::CalibrationAD, Command::PrintSet}) {
        SCOPED_TRACE(static_cast<int>(c));
        InDialog<QDialog>(c, ok);
        EXPECT_EQ(Files(), before);
    }
}

// Options > Multi A/D Calibration: a true value typed on the LOAD tab stays
// while DISP is looked at, shows again on LOAD, and Ok stores it; Cancel
// stores nothing of it.
TEST_F(DialogNumbers, TheAdEditorKeepsWhatWasTypedForEachChannel) {
    const LinearisationTable load = aLinearisation()[0];
    const auto calibrationFile = ReadWholeFile(folder.path() / kCalibrationFileName);
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "Ok" : "Cancel");
        QString shownBack, shownOnDisp;
        InDialog<DlgCalibrationAD>(Command::CalibrationAD, [&](DlgCalibrationAD* d) {
            TypeAndLeave(*d, d->txtAD[3], "4.4");
            QTest::mouseClick(d->sstADch, Qt::LeftButton, {}, d->sstADch->tabRect(1).center());
            shownOnDisp = d->txtAD[3]->text();
            QTest::mouseClick(d->sstADch, Qt::LeftButton, {}, d->sstADch->tabRect(0).center());
            shownBack = d->txtAD[3]->text();
            QTest::mouseClick(ok ? d->cmdOk : d->cmdCancel, Qt::LeftButton);
        });
        EXPECT_EQ(shownOnDisp, "200.00") << "the displacement channel's own table";
        EXPECT_EQ(shownBack, "4.40");
        if (ok) {
            EXPECT_EQ(aLinearisation()[0].TrueValue[1], 4.4);
            EXPECT_EQ(aLinearisation()[1], LinearisationTable::Defaults());
        } else {
            EXPECT_EQ(aLinearisation()[0], load);
            EXPECT_EQ(ReadWholeFile(folder.path() / kCalibrationFileName), calibrationFile);
        }
    }
}

// Options > Multi A/D Calibration with one channel refused: LOAD's input of
// point 1 made that of point 0, DISP's true value of point 1 typed; Ok
// stores DISP (in the file too) and shows LOAD with its reason. Retry goes
// back to LOAD's box with its edit kept, and once mended Ok stores it;
// Cancel closes with LOAD as it was.
TEST_F(DialogNumbers, TheAdEditorStoresTheValidChannelAndShowsTheRefusedOne) {
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "Retry" : "Cancel");
        aLinearisation()[0] = LinearisationTable::Defaults();
        aLinearisation()[1] = LinearisationTable::Defaults();
        const LinearisationTable load = aLinearisation()[0];
        messages.asked.clear();
        messages.answers = {retry};
        bool open = false, focused = false;
        int tab = -1;
        QString kept;
        InDialog<DlgCalibrationAD>(Command::CalibrationAD, [&](DlgCalibrationAD* d) {
            TypeAndLeave(*d, d->txtAD[2], d->txtAD[0]->text());
            QTest::mouseClick(d->sstADch, Qt::LeftButton, {}, d->sstADch->tabRect(1).center());
            TypeAndLeave(*d, d->txtAD[3], "166.66666");
            QTest::mouseClick(d->cmdOk, Qt::LeftButton);
            open = d->isVisible();
            tab = d->sstADch->currentIndex();
            focused = QApplication::focusWidget() == d->txtAD[2];
            kept = d->txtAD[2]->text();
            if (!open) return;
            TypeAndLeave(*d, d->txtAD[2], "10.5");
            QTest::mouseClick(d->cmdOk, Qt::LeftButton);
        });
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].text, "Input Error\r\n\r\nLOAD: the input of point 1 (0) must lie above that of point 0 (0).");
        EXPECT_EQ(tab, 0) << "the refused channel is shown";
        EXPECT_EQ(aLinearisation()[1].TrueValue[1], 166.66666) << "the valid channel is stored";
        EXPECT_EQ(open, retry);
        if (retry) {
            EXPECT_TRUE(focused) << "back at the refused box";
            EXPECT_EQ(kept, "0.00") << "with its edit";
            EXPECT_EQ(aLinearisation()[0].InputValue[1], 10.5);
        } else {
            EXPECT_EQ(aLinearisation()[0], load);
        }
        const auto stored = aLinearisation();
        ASSERT_TRUE(LoadCalibration(folder.path()));
        EXPECT_EQ(aLinearisation(), stored) << "the file holds what is in force";
    }
}

// Print Setup: a column count too large to keep is refused with the usual
// message, and the count stays as it was.
TEST_F(DialogNumbers, PrintSetupRefusesACountItCannotKeep) {
    tSettings().Print.ApprovalCount = 4;
    QString shown;
    InDialog<DlgPrnUser>(Command::PrintSet, [&](DlgPrnUser* d) {
        if (!d->chkDecision->isChecked()) d->chkDecision->click();
        TypeAndLeave(*d, d->txtBuff[1], "1e400");
        shown = d->txtBuff[1]->text();
        QTest::mouseClick(d->cmdOk, Qt::LeftButton);
    });
    EXPECT_EQ(shown, "4");
    EXPECT_EQ(tSettings().Print.ApprovalCount, 4);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, NumberTooLargeText("1e400", tSettings().Language));
}

// The axis range editor: a pair typed and left by Tab, without Enter, is
// kept when a click closes the editor, and shows when it opens again; a pair
// whose width is beyond the numbers is refused with the message.
TEST_F(DialogNumbers, TheRangeEditorKeepsAPairLeftByTab) {
    tSettings().View.AutoScale = {0, 0};
    auto* fraMaster = qobject_cast<QGroupBox*>(w->Control("fraMaster"));
    auto* max = qobject_cast<QLineEdit*>(w->Control("txtMaster", 0));
    auto* min = qobject_cast<QLineEdit*>(w->Control("txtMaster", 1));
    ASSERT_TRUE(fraMaster && max && min);
    qirel::RedrawAxes(w->Screen());
    QLabel* label = w->GraphArea().ForTests().lblY[2];
    const auto typeAndTab = [](QLineEdit* box, const char* text) {
        box->setFocus();
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
    };
    QTest::mouseClick(label, Qt::RightButton);
    ASSERT_TRUE(fraMaster->isVisible());
    typeAndTab(max, "777.125");
    typeAndTab(min, "-5");
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_FALSE(fraMaster->isVisible());
    EXPECT_EQ(CurrentGraph().AxisRange[1], 777.125);
    EXPECT_EQ(CurrentGraph().AxisRange[0], -5);
    QTest::mouseClick(w->GraphArea().ForTests().lblY[2], Qt::RightButton);
    ASSERT_TRUE(fraMaster->isVisible());
    EXPECT_EQ(max->text().toStdString(), FormatNumber(777.125, GraphDecimalsFormat(CurrentGraph(), 0)));
    EXPECT_TRUE(messages.shown.empty());

    typeAndTab(max, "1e308");
    typeAndTab(min, "-1e308");
    min->setFocus();
    QTest::keyClick(min, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, RangeTooWideText("-1e308", "1e308", tSettings().Language));
    EXPECT_EQ(CurrentGraph().AxisRange[1], 777.125);
}

// The axis range editor, its edit not applied by Enter: File > Open (with no
// rescale at the opening) reads the range the operator typed.
TEST_F(DialogNumbers, TheRangeEditorsEditIsAppliedBeforeOpen) {
    tSettings().View.AutoScale = {0, 0};
    const fs::path a = data / "A.dat";
    WriteTensionSample(a, 300, 1, 1);
    auto* fraMaster = qobject_cast<QGroupBox*>(w->Control("fraMaster"));
    auto* max = qobject_cast<QLineEdit*>(w->Control("txtMaster", 0));
    ASSERT_TRUE(fraMaster && max);
    qirel::RedrawAxes(w->Screen());
    QTest::mouseClick(w->GraphArea().ForTests().lblY[2], Qt::RightButton);
    ASSERT_TRUE(fraMaster->isVisible());
    max->setFocus();
    QApplication::processEvents();
    max->selectAll();
    QTest::keyClicks(max, "777.125");

    WhenShown<QFileDialog>([&a](QFileDialog* d) {
        d->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(a.string()));
        QMetaObject::invokeMethod(d, "accept");
    });
    w->RunCommand(Command::Open);
    QApplication::processEvents();
    EXPECT_FALSE(fraMaster->isVisible());
    EXPECT_EQ(CurrentGraph().AxisRange[1], 777.125);
    EXPECT_EQ(nSampleCount(), 1);
}

}  // namespace
}  // namespace qirel
