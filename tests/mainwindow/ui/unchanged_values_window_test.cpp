// What the operator did not change stays as it was stored, through the
// program's window: a size typed for a sample opened under the focus, the
// setup dialogs' Ok with no edit, the graph ranges through changes of units,
// and the axis ranges kept for one test kind at the exit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <vector>

#include "analysis/ui/dlg_yield.h"
#include "core/data_file.h"
#include "core/fileio.h"
#include "core/settings.h"
#include "core/units.h"
#include "graph/ui/frm_set_graph.h"
#include "machine/ui/dlg_break.h"
#include "machine/ui/dlg_limit.h"
#include "mainwindow/ui/frm_main_panel.h"
#include "mainwindow/ui/graph_dialogs.h"
#include "mainwindow/ui/program_window.h"
#include "mainwindow/ui/tension_samples.h"
#include "support/dialog_typing.h"
#include "support/when_shown.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;

class UnchangedValues : public ProgramWindowTest {
protected:
    void AddDialogs(DialogTable& table) override {
        AddBreakAndLimitDialogs(table);
        AddYieldDialog(table);
        AddGraphDialogs(table, *parts.curves, *parts.results);
    }

    // Types `text` over the box's text and commits it with Enter; the box
    // keeps the focus.
    static void TypeAndEnter(QLineEdit* box, const char* text) {
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    }

    // Clear, answering Yes to the offer of the edited information to the
    // file; whether the offer was made.
    bool ClearOffersTheEdit() {
        bool offered = false;
        WhenShown<QMessageBox>([&offered](QMessageBox* box) {
            offered = true;
            box->button(QMessageBox::Yes)->click();
        });
        w->RunCommand(Command::Clear);
        // The window active again, as once the question is gone.
        QApplication::setActiveWindow(w.get());
        QApplication::processEvents();
        return offered;
    }

    static double StoredWidth(const fs::path& file) {
        DataInfoRecord info;
        ResultRecord result;
        std::vector<CurvePoint> points;
        const auto bytes = ReadWholeFile(file);
        EXPECT_TRUE(bytes && DecodeDataFile(*bytes, info, result, points));
        return info.Width;
    }
};

// Sample A gets a width typed and is saved by Clear; sample B is opened with
// the focus still in the width box, and the same width typed for it is a
// change of B's: Clear asks, and B is saved with it.
TEST_F(UnchangedValues, TheSameSizeTypedForTheNextOpenedSampleIsSaved) {
    const fs::path a = data / "A.dat", b = data / "B.dat";
    WriteTensionSample(a, 300, 1, 1);
    WriteTensionSample(b, 300, 1, 2, [](DataInfoRecord& i) { i.Width = 10.1; });
    const auto& p = w->Conditions().ForTests();
    p.sstInfo->setCurrentIndex(4);
    QLineEdit* width = p.txtValue[0];

    Open(a.string());
    width->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    TypeAndEnter(width, "12.5");
    EXPECT_TRUE(ClearOffersTheEdit());
    EXPECT_EQ(StoredWidth(a), 12.5);

    Open(b.string());
    ASSERT_EQ(QApplication::focusWidget(), width) << "the box kept the focus";
    EXPECT_EQ(width->text(), "10.10");
    TypeAndEnter(width, "12.5");
    EXPECT_TRUE(ClearOffersTheEdit());
    EXPECT_EQ(StoredWidth(b), 12.5);
}

// Each setup dialog's Ok stores only what the operator changed: values the
// boxes show rounded keep their precision (the limits in inches among them).
TEST_F(UnchangedValues, SetupDialogsOkStoresOnlyWhatWasChanged) {
    const double inch = ChangeLengthUnit(1, LengthUnit::mm, LengthUnit::in);  // 1 mm
    struct Case {
        const char* what;
        Command command;
        std::function<void()> store;                 // the values before
        std::function<void(QDialog*)> act;           // what the operator does, Ok last
        std::function<std::vector<double>()> values;  // what must not change
    };
    const Case cases[] = {
        {"limits in inches, nothing edited", Command::Limit,
         [&] {
             tSettings().Units.Length = LengthUnit::in;
             LimitSetup& l = tSettings().Limit[0];
             l.DispMax = inch;
             l.DispMin = -inch;
             l.LoadMax[0] = 123.456789;
             l.Enable = {1, 0, -1, 0};
         },
         [](QDialog* d) { QTest::mouseClick(static_cast<dlgLimit*>(d)->cmdOk, Qt::LeftButton); },
         [] {
             const LimitSetup& l = tSettings().Limit[0];
             return std::vector<double>{l.DispMax, l.DispMin, l.LoadMax[0], l.LoadMin[0],
                                        double(l.Enable[0]), double(l.Enable[2])};
         }},
        {"limits in inches, the load maximum edited", Command::Limit, [] {},
         [](QDialog* d) {
             auto* l = static_cast<dlgLimit*>(d);
             TypeOver(l->txtLimit[0], "500");
             QTest::mouseClick(l->cmdOk, Qt::LeftButton);
         },
         [] {
             const LimitSetup& l = tSettings().Limit[0];
             return std::vector<double>{l.DispMax, l.DispMin, l.LoadMin[0], double(l.Enable[2])};
         }},
        {"break detection", Command::Break,
         [] {
             auto& b = tSettings().Break;
             b.LoadDrop[0] = 12.345678;
             b.DropRatio[0] = 0.1234567;
             b.ArmLoad[0] = 7.777777;
             b.DispJump[0] = 0.1234567;
         },
         [](QDialog* d) { QTest::mouseClick(static_cast<dlgBreak*>(d)->cmdOk, Qt::LeftButton); },
         [] {
             const auto& b = tSettings().Break;
             return std::vector<double>{b.LoadDrop[0], b.DropRatio[0], b.ArmLoad[0], b.DispJump[0]};
         }},
        {"yield detection, only the lines switched", Command::Yield,
         [] {
             auto& y = tSettings().Yield;
             y.MaxRatio = 0.8123456;
             y.Offset = 0.0012345;
         },
         [](QDialog* d) {
             auto* y = static_cast<DlgYield*>(d);
             y->chkYieldLine->click();
             QTest::mouseClick(y->cmdOk, Qt::LeftButton);
         },
         [] { return std::vector<double>{tSettings().Yield.MaxRatio, tSettings().Yield.Offset}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.store();
        const std::vector<double> before = c.values();
        WhenShown<QDialog>(c.act);
        w->RunCommand(c.command);
        EXPECT_EQ(c.values(), before);
    }
    EXPECT_EQ(tSettings().Limit[0].LoadMax[0], 500) << "the edited box is stored as typed";
}

// Changes of the display length unit convert the graph ranges as stored, not
// as their boxes round them, and from where they were set: 100 mm come back
// as exactly 100 mm (the unit table's own round trip would not give it), and
// the boxes show 100.00 again.
TEST_F(UnchangedValues, GraphRangesSurviveUnitRoundTrips) {
    GraphSetup& g = CurrentGraph();
    tSettings().Units.Length = LengthUnit::mm;
    g.AxisRange[2] = 0;
    g.AxisRange[3] = 100;
    g.Decimals[1] = 2;
    for (const std::int16_t unit : {LengthUnit::in, LengthUnit::mm, LengthUnit::in, LengthUnit::mm}) {
        SCOPED_TRACE(unit);
        const double expected = ChangeLengthUnit(100, LengthUnit::mm, unit);
        WhenShown<FrmSetGraph>([unit](FrmSetGraph* d) {
            d->cboDispUnit->setCurrentIndex(unit);
            QTest::mouseClick(d->cmdOk, Qt::LeftButton);
        });
        w->RunCommand(Command::Graph);
        ASSERT_EQ(tSettings().Units.Length, unit);
        EXPECT_EQ(g.AxisRange[3], expected);
    }
    EXPECT_EQ(g.AxisRange[3], 100);
    EXPECT_NE(ChangeLengthUnit(ChangeLengthUnit(100, LengthUnit::mm, LengthUnit::in), LengthUnit::in, LengthUnit::mm), 100);
    QString shown;
    WhenShown<FrmSetGraph>([&shown](FrmSetGraph* d) {
        shown = d->txtBuff[3]->text();
        d->reject();
    });
    w->RunCommand(Command::Graph);
    EXPECT_EQ(shown, "100.00");
}

// The ranges kept while tension samples are loaded go back into tension's
// graph setup at the exit, whichever kind was chosen since; the other
// kinds' setups keep their own.
TEST_F(UnchangedValues, RangesKeptForOneKindGoBackOnlyIntoIt) {
    ASSERT_EQ(tSettings().TestKind, 0);
    ASSERT_EQ(tSettings().View.AutoScale[1], -1);
    tSettings().Graph[0].AxisRange[1] = 3000;
    const auto tension = tSettings().Graph[0].AxisRange;
    const auto compression = tSettings().Graph[1].AxisRange;
    const auto bending = tSettings().Graph[3].AxisRange;
    const fs::path a = data / "A.dat", b = data / "B.dat";
    WriteTensionSample(a, 300, 1, 1);
    WriteTensionSample(b, 300, 1.1, 2);
    Open(a.string());
    Open(b.string());
    ASSERT_NE(tSettings().Graph[0].AxisRange, tension) << "rescaled to the samples";

    w->TestColumn().ForTests().cboSetKind->setCurrentIndex(1);  // Compression
    w->TestColumn().ForTests().cboSetKind->setCurrentIndex(3);  // Bending(3point)
    ASSERT_EQ(tSettings().TestKind, 3);
    ASSERT_TRUE(w->close());

    ASSERT_EQ(LoadSettings(folder.path()), SettingsLoad::Loaded);
    EXPECT_EQ(tSettings().Graph[0].AxisRange, tension);
    EXPECT_EQ(tSettings().Graph[1].AxisRange, compression);
    EXPECT_EQ(tSettings().Graph[3].AxisRange, bending);
}

}  // namespace
}  // namespace qirel
