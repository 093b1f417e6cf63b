// The test-condition panel on the main window, driven by focus and key
// events: the input-box convention, the arrows, the information limits, the
// geometry, the files each commit writes, the test speed during a test, and
// the refresh.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <cmath>
#include <functional>
#include <set>

#include "core/calibration_records.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/loaded_samples.h"
#include "core/settings.h"
#include "core/support_func.h"
#include "machine/live_readings.h"
#include "machine/comm_link.h"
#include "mainwindow/panel.h"
#include "mainwindow/panel_geometry.h"
#include "mainwindow/panel_info.h"
#include "mainwindow/ui/fakes.h"
#include "mainwindow/ui/frm_main_panel.h"

using namespace qirel;
namespace fs = std::filesystem;

namespace {

// Indices of the sstInfo condition tabs. The step tab is only used after cboSetKind is set to kind
// 6, so every test sets the kind before calling Page(kStep).
enum Page { kMethod = 0, kStep = 1, kInfo = 2, kRemark = 3, kGeometry = 4, kLot = 5, kFilter = 6 };

// These are the Base and Window palette colours the panel assigns. Grey marks an unused or
// switched-off box, which stays enabled. Light yellow marks the read-only area box. Yellow marks
// the current lot row's sizes and the chosen geometry mode.
const QColor kGrey(224, 224, 224);
const QColor kLightYellow(255, 255, 128);
const QColor kYellow(255, 255, 0);

// Each test builds a fresh main window. LoadedSamples() is shared across tests, so it is cleared
// both before the window is made and after it is gone.
struct PanelRig {
    WindowRig rig;
    std::unique_ptr<FrmMain> w;

    PanelRig() {
        LoadedSamples().Clear();
        w = rig.Make();
        EXPECT_TRUE(w->Load());
        w->show();
        QApplication::setActiveWindow(w.get());
        QApplication::processEvents();
        // Dropping what start-up queued means Queued() later sees only the commands the panel
        // itself queued.
        w->Live().link.ResetLinkState();  // what start-up queued is not the panel's
    }
    ~PanelRig() { LoadedSamples().Clear(); }

    // The folder the window reads its record files from and writes them to.
    const fs::path& folder() const { return rig.dir.path(); }

    // Events are drained after each change so the panel's focus and tab handlers have run before
    // the test checks anything.
    void Page(int page) {
        w->Conditions().ForTests().sstInfo->setCurrentIndex(page);
        QApplication::processEvents();
    }
    void Focus(QWidget* box, Qt::FocusReason reason = Qt::OtherFocusReason) {
        box->setFocus(reason);
        QApplication::processEvents();
    }
    static QWidget* Focused() { return QApplication::focusWidget(); }
    // Keys go to whatever widget holds the focus at that moment, so a run of Key calls follows the
    // focus as the panel moves it.
    static void Key(Qt::Key key) { QTest::keyClick(Focused(), key); }
    // Types over the whole text, one key per character (any script).
    static void Type(const QString& text) {
        // Only a QLineEdit gets its text selected first; in any other widget the keys land at the
        // caret.
        auto* e = qobject_cast<QLineEdit*>(Focused());
        if (e) e->selectAll();
        TypeKeys(text);
    }
    static void TypeKeys(const QString& text) {
        for (QChar c : text) {
            // Each character is sent as text with Key_unknown, so Hangul or any other script
            // reaches the box without a keyboard layout. Focused() is read again for every
            // character.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Focused(), &press);
        }
    }
    // Leaves the box by giving the focus to the Clear button.
    void Leave() { Focus(w->GraphArea().ForTests().cmdClear, Qt::MouseFocusReason); }
    // Focus, type over the whole text, leave.
    void Enter(QLineEdit* box, const QString& text) {
        // This commits through the focus-out path, not through Return.
        Focus(box);
        Type(text);
        Leave();
    }

    // The record files written by `work` (removed first).
    template <typename F>
    std::set<std::string> Writes(F&& work) {
        // The three record files are removed first, so any file present afterwards was written by
        // work. A rewrite with the same content still counts.
        for (const char* f : {kDataInfoFileName, kSettingsFileName, kCalibrationFileName}) fs::remove(folder() / f);
        work();
        std::set<std::string> out;
        for (const char* f : {kDataInfoFileName, kSettingsFileName, kCalibrationFileName})
            if (fs::exists(folder() / f)) out.insert(f);
        return out;
    }
};

using Files = std::set<std::string>;

std::string Str(const QString& s) { return s.toStdString(); }
QColor Base(QWidget* w) { return w->palette().color(QPalette::Base); }

// Draining empties the link's queue, so a second call returns nothing unless something new was
// queued in between.
std::vector<std::string> Queued(CommLink& link) {
    std::vector<std::string> out;
    std::string c;
    while (link.TakeQueuedCommand(c)) out.push_back(c);
    return out;
}

}  // namespace

// ---- The input-box convention ---------------------------------------------------

TEST(PanelWindow, FocusSelectsEnterCommitsAndReformatsEscRestores) {
    // With displacement decimals of 2, a target of 0 is shown as "0.00". Focusing the box selects
    // all of it and records that text as OldText, the text Esc restores and commits compare
    // against.
    PanelRig t;
    QLineEdit* box = t.w->Conditions().ForTests().txtBuff[2];  // target distance, displacement decimals 2
    t.Page(kMethod);
    t.Focus(box);
    EXPECT_EQ(Str(box->text()), "0.00");
    EXPECT_EQ(box->selectedText(), box->text());
    EXPECT_EQ(t.w->Conditions().OldText(), "0.00");

    // Typing "12.5" then Return stores 12.5, reformats the box to "12.50" and makes that the new
    // OldText.
    t.Type("12.5");
    t.Key(Qt::Key_Return);
    EXPECT_EQ(Str(box->text()), "12.50");
    EXPECT_EQ(box->selectedText(), box->text()) << "the committed text is selected again";
    EXPECT_EQ(t.w->Conditions().OldText(), "12.50");
    EXPECT_EQ(tSettings().TestCond.DispTarget, 12.5);
    EXPECT_EQ(t.Focused(), box) << "Enter does not move on";

    // Esc brings back OldText "12.50" and leaves the stored 12.5 untouched.
    t.Type("99");
    t.Key(Qt::Key_Escape);
    EXPECT_EQ(Str(box->text()), "12.50");
    EXPECT_EQ(box->selectedText(), box->text());
    EXPECT_EQ(tSettings().TestCond.DispTarget, 12.5) << "Esc stores nothing";

    // Leaving commits and shows the number in its format.
    t.Type("7");
    // Leaving the box with "7" typed commits just as Return does: it stores 7 and shows "7.00".
    t.Leave();
    EXPECT_EQ(Str(box->text()), "7.00");
    EXPECT_EQ(tSettings().TestCond.DispTarget, 7);

    // A click selects the whole text as well.
    QTest::mouseClick(t.w->Conditions().ForTests().txtBuff[4], Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_EQ(t.Focused(), t.w->Conditions().ForTests().txtBuff[4]);
    EXPECT_EQ(t.w->Conditions().ForTests().txtBuff[4]->selectedText(), t.w->Conditions().ForTests().txtBuff[4]->text());
}

// The focus goes out to another window and comes back. That focus change neither commits "33" nor
// resets OldText, so Esc still restores "0.00".
TEST(PanelWindow, AnotherWindowInBetweenNeitherCommitsNorForgets) {
    PanelRig t;
    t.Page(kMethod);
    QLineEdit* box = t.w->Conditions().ForTests().txtBuff[2];
    t.Focus(box);
    t.Type("33");
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    QApplication::setActiveWindow(t.w.get());
    QApplication::processEvents();
    ASSERT_EQ(t.Focused(), box);
    EXPECT_EQ(tSettings().TestCond.DispTarget, 0) << "no commit on leaving the window";
    t.Key(Qt::Key_Escape);
    EXPECT_EQ(Str(box->text()), "0.00");
}

// The filter page has five boxes. Box 2 is disabled, so Down from 1 skips to 3, and Up from 0
// wraps round to 4. The information page has ten boxes and wraps from 9 to 0.
TEST(PanelWindow, UpAndDownWrapAndPassDisabledBoxes) {
    PanelRig t;
    t.Page(kFilter);
    ASSERT_FALSE(t.w->Conditions().ForTests().txtFilter[2]->isEnabled()) << "no extension channel";
    t.Focus(t.w->Conditions().ForTests().txtFilter[1]);
    t.Key(Qt::Key_Down);
    EXPECT_EQ(t.Focused(), t.w->Conditions().ForTests().txtFilter[3]);
    EXPECT_EQ(t.w->Conditions().ForTests().txtFilter[3]->selectedText(), t.w->Conditions().ForTests().txtFilter[3]->text());
    t.Key(Qt::Key_Up);
    EXPECT_EQ(t.Focused(), t.w->Conditions().ForTests().txtFilter[1]);
    t.Focus(t.w->Conditions().ForTests().txtFilter[0]);
    t.Key(Qt::Key_Up);
    EXPECT_EQ(t.Focused(), t.w->Conditions().ForTests().txtFilter[4]);

    t.Page(kInfo);
    t.Focus(t.w->Conditions().ForTests().txtDataBuff[9]);
    t.Key(Qt::Key_Down);
    EXPECT_EQ(t.Focused(), t.w->Conditions().ForTests().txtDataBuff[0]);
    t.Key(Qt::Key_Up);
    EXPECT_EQ(t.Focused(), t.w->Conditions().ForTests().txtDataBuff[9]);

    // The remark box keeps its arrows for its caret.
    t.Page(kRemark);
    t.Focus(t.w->Conditions().ForTests().txtRemark);
    t.Key(Qt::Key_Up);
    t.Key(Qt::Key_Down);
    EXPECT_EQ(t.Focused(), t.w->Conditions().ForTests().txtRemark);

    // Single sizes of a rod: diameter, area (read-only, still stopped at), gauge length.
    t.Page(kGeometry);
    // optSample[1] selects the rod shape. Its boxes are diameter [2], area [4] and gauge length
    // [5], and Down cycles 2, 4, 5, 2.
    t.w->Conditions().ForTests().optSample[1]->click();
    t.Focus(t.w->Conditions().ForTests().txtValue[2]);
    t.Key(Qt::Key_Down);
    EXPECT_EQ(t.Focused(), t.w->Conditions().ForTests().txtValue[4]);
    t.Key(Qt::Key_Down);
    EXPECT_EQ(t.Focused(), t.w->Conditions().ForTests().txtValue[5]);
    t.Key(Qt::Key_Down);
    EXPECT_EQ(t.Focused(), t.w->Conditions().ForTests().txtValue[2]);
    t.Key(Qt::Key_Left);
    EXPECT_EQ(t.Focused(), t.w->Conditions().ForTests().txtValue[2]) << "no Left or Right outside the tables";

    // Analysis conditions wrap over their seven boxes.
    t.w->ResultArea().ForTests().sstResult->setCurrentIndex(1);
    // The analysis boxes are indexed 0 to 6, so Down from 6 wraps to 0.
    t.Focus(t.w->Conditions().ForTests().txtAnaBuff[6]);
    t.Key(Qt::Key_Down);
    EXPECT_EQ(t.Focused(), t.w->Conditions().ForTests().txtAnaBuff[0]);
}

// Lot cells are indexed 6 * row + column over ten rows. For a rod the used columns are 2, 4 and 5,
// so Right cycles through them and Left runs the other way. Up from row 0 wraps to row 9.
TEST(PanelWindow, LeftAndRightInsideTheLotAndStepTables) {
    PanelRig t;
    t.Page(kLot);
    t.w->Conditions().ForTests().optSampleLot[1]->click();  // rod
    auto lot = [&](int r, int c) { return t.w->Conditions().ForTests().txtValLot[static_cast<std::size_t>(6 * r + c)]; };
    t.Focus(lot(3, 2));
    t.Key(Qt::Key_Right);
    EXPECT_EQ(t.Focused(), lot(3, 4));
    t.Key(Qt::Key_Right);
    EXPECT_EQ(t.Focused(), lot(3, 5));
    t.Key(Qt::Key_Right);
    EXPECT_EQ(t.Focused(), lot(3, 2));
    t.Key(Qt::Key_Left);
    EXPECT_EQ(t.Focused(), lot(3, 5));
    t.Focus(lot(0, 5));
    t.Key(Qt::Key_Up);
    EXPECT_EQ(t.Focused(), lot(9, 5));
    t.Key(Qt::Key_Down);
    EXPECT_EQ(t.Focused(), lot(0, 5));

    // Lot size "3": three rows shown, the arrows pass the hidden ones.
    t.w->TestColumn().ForTests().cboLotFile->setCurrentIndex(2);
    QApplication::processEvents();
    EXPECT_FALSE(lot(2, 5)->isHidden());
    EXPECT_TRUE(lot(3, 5)->isHidden());
    EXPECT_TRUE(t.w->Conditions().ForTests().optDataCur[3]->isHidden());
    t.Focus(lot(0, 5));
    t.Key(Qt::Key_Up);
    EXPECT_EQ(t.Focused(), lot(2, 5));

    // The step table: Up from step 1 to step 10, Right from the hold time to the speed.
    t.w->TestColumn().ForTests().cboSetKind->setCurrentIndex(6);
    t.Page(kStep);
    t.Focus(t.w->Conditions().ForTests().txtHold0[1]);
    t.Key(Qt::Key_Up);
    EXPECT_EQ(t.Focused(), t.w->Conditions().ForTests().txtHold0[37]);
    t.Focus(t.w->Conditions().ForTests().txtHold0[7]);
    t.Key(Qt::Key_Right);
    EXPECT_EQ(t.Focused(), t.w->Conditions().ForTests().txtHold0[4]);
    t.Key(Qt::Key_Left);
    EXPECT_EQ(t.Focused(), t.w->Conditions().ForTests().txtHold0[7]);
}

// ---- Boxes left as the program showed them -------------------------------------------

namespace {

// The record as "Datainfo.cfg" holds it.
DataInfoRecord InfoFile(const fs::path& folder) {
    // The record is read back from disk, so the tests check what was written, not just the memory.
    DataInfoRecord d;
    const auto bytes = ReadWholeFile(folder / kDataInfoFileName);
    EXPECT_TRUE(bytes && d.fromBytes(*bytes));
    return d;
}

}  // namespace

// Sizes typed, then Tab through the yellow area box: the area keeps the
// value of the sizes, not the rounded text the box shows (the Section
// column's two decimals, or three significant digits, cm²).
TEST(PanelWindow, TabThroughTheAreaBoxKeepsTheAreaOfTheTypedSizes) {
    // 2.004 × 3 = 6.012 mm², or 0.06012 cm², shown with three significant digits as "0.0601". 10 ×
    // 5.001 = 50.01 mm², or 0.5001 cm², shown as "0.50". Tabbing through must not parse that shown
    // text back into the area.
    struct Case {
        const char *width, *thickness, *areaShown;
        double area;
    } cases[] = {{"2.004", "3", "0.0601", 2.004 * 3 / 100}, {"10", "5.001", "0.50", 10 * 5.001 / 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.areaShown);
        PanelRig t;
        const auto& p = t.w->Conditions().ForTests();
        t.Page(kGeometry);
        // Rectangle sizes are typed into boxes [0] and [1]. Tab skips the disabled boxes [2] and
        // [3] and lands on the area box [4].
        p.optGeometry[0]->click();  // "Test with these sizes"
        p.optSample[0]->click();
        t.Focus(p.txtValue[0]);
        t.Type(c.width);
        t.Key(Qt::Key_Tab);
        ASSERT_EQ(t.Focused(), p.txtValue[1]);
        t.Type(c.thickness);
        t.Key(Qt::Key_Tab);
        ASSERT_EQ(t.Focused(), p.txtValue[4]) << "the focus lands on the area box";
        EXPECT_EQ(Str(p.txtValue[4]->text()), c.areaShown);
        t.Key(Qt::Key_Tab);
        ASSERT_NE(t.Focused(), p.txtValue[4]);
        EXPECT_EQ(Str(p.txtValue[4]->text()), c.areaShown);
        EXPECT_DOUBLE_EQ(tDataInfo().Area, c.area);
        EXPECT_DOUBLE_EQ(InfoFile(t.folder()).Area, c.area);
    }
}

// Every kind of box of the panel, left with the text the program put in it,
// keeps the value that text rounds; an unchanged speed during a test sends
// nothing.
TEST(PanelWindow, BoxesLeftAsShownKeepTheirUnroundedValues) {
    // Each case puts an unrounded value in, lets the program show its rounded text, then only
    // focuses the box and tabs out. Per the function comment, the stored value must survive
    // unchanged.
    PanelRig t;
    const auto& p = t.w->Conditions().ForTests();
    struct Case {
        const char* what;
        int kind;  // the step test shows the step page, the others the test speed
        int page;  // of the condition tabs; -1: the analysis conditions
        QLineEdit* box;
        std::function<void(double)> set;
        std::function<double()> get;
    };
    const Case cases[] = {
        {"test speed", 0, kMethod, p.txtBuff[1], [](double v) { tMachineSetup().TestSpeed = v; },
         [] { return tMachineSetup().TestSpeed; }},
        {"target load", 0, kMethod, p.txtBuff[4], [](double v) { tSettings().TestCond.LoadTarget = v; },
         [] { return tSettings().TestCond.LoadTarget; }},
        {"step speed", 6, kStep, p.txtHold0[4], [](double v) { tTestControl().StepSpeed[1] = v; },
         [] { return tTestControl().StepSpeed[1]; }},
        {"gauge length", 0, kGeometry, p.txtValue[5], [](double v) { tDataInfo().GaugeLength = v; },
         [] { return tDataInfo().GaugeLength; }},
        {"lot gauge length", 0, kLot, p.txtValLot[5],
         [](double v) { tSettings().LotGeometry.Row[0].GaugeLength = static_cast<float>(v); },
         [] { return static_cast<double>(tSettings().LotGeometry.Row[0].GaugeLength); }},
        {"lot area", 0, kLot, p.txtValLot[4], [](double v) { tSettings().LotGeometry.Row[0].Area = static_cast<float>(v); },
         [] { return static_cast<double>(tSettings().LotGeometry.Row[0].Area); }},
        {"elongation point", 6, -1, p.txtAnaBuff[1], [](double v) { tSettings().ElongPoint[1] = v; },
         [] { return tSettings().ElongPoint[1]; }},
        {"interval start", 6, -1, p.txtAnaBuff[3], [](double v) { tSettings().Section.From = v; },
         [] { return tSettings().Section.From; }},
    };
    // With kShapeOther the lot area cell is a typed value, so its box can take the focus like the
    // others.
    tSettings().LotGeometry.Shape = kShapeOther;  // the lot area is typed
    // With testState 1 a committed speed change would be queued on the link. The check after the
    // loop proves an unchanged speed queues nothing.
    t.rig.link.testState = 1;                     // a test runs at the test speed
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 12.3456789 is rounded through float so the float-backed lot fields hold it exactly and
        // EXPECT_EQ can compare exactly.
        const double value = static_cast<double>(static_cast<float>(12.3456789));
        c.set(value);
        t.w->TestColumn().ForTests().cboSetKind->setCurrentIndex(c.kind);
        t.w->SampleInfoView();
        if (c.page >= 0) t.Page(c.page);
        else t.w->ResultArea().ForTests().sstResult->setCurrentIndex(1);
        const QString shown = c.box->text();
        // This guards that the shown text really is rounded, otherwise the case would prove
        // nothing.
        ASSERT_NE(shown, "12.3456789");
        t.Focus(c.box);
        t.Key(Qt::Key_Tab);
        ASSERT_NE(t.Focused(), c.box);
        EXPECT_EQ(c.get(), value);
        EXPECT_EQ(c.box->text(), shown);
    }
    EXPECT_TRUE(Queued(t.w->Live().link).empty());
    t.rig.link.testState = 0;
}

// The text a box is compared with is the program's latest: a refresh while
// the box keeps the focus (another sample opened) does not leave it the
// text of before, so typing that text again is a change.
TEST(PanelWindow, ARefreshUnderTheFocusGivesTheBoxItsNewText) {
    PanelRig t;
    const auto& p = t.w->Conditions().ForTests();
    t.Page(kGeometry);
    p.optSample[0]->click();
    t.Focus(p.txtValue[0]);
    t.Type("12.5");
    t.Key(Qt::Key_Return);
    ASSERT_EQ(tDataInfo().Width, 12.5);

    // Another sample's information comes in under the focus.
    const int slot = LoadedSamples().Add("/data/Noname_002.dat");
    ASSERT_EQ(slot, 0);
    tDataInfo().Width = 10.1;
    aSampleInfo(0) = tDataInfo();
    // All change flags are cleared, so the flag checked below can only have been set by the edit
    // that follows.
    aInfoChanged().fill(false);
    t.w->SampleInfoView();
    ASSERT_EQ(t.Focused(), p.txtValue[0]);
    // The refresh changes both the text and OldText to "10.10". Typing "12.5" afterwards therefore
    // differs from OldText and is committed again.
    EXPECT_EQ(Str(p.txtValue[0]->text()), "10.10");
    EXPECT_EQ(t.w->Conditions().OldText(), "10.10");

    t.Type("12.5");
    t.Key(Qt::Key_Return);
    EXPECT_EQ(tDataInfo().Width, 12.5);
    EXPECT_TRUE(aInfoChanged()[kInfoWidth]) << "the edit reaches the loaded file at the next save";
    // Esc puts back the program's text, not one of before.
    t.Type("7");
    t.Key(Qt::Key_Escape);
    EXPECT_EQ(Str(p.txtValue[0]->text()), "12.50");
}

// A size whose area a number cannot hold is refused as any bad number: the
// box gets its text back and nothing beyond the range of numbers is stored
// or written.
TEST(PanelWindow, SizesWhoseAreaOverflowsAreRefused) {
    // A width of 1e308 alone is accepted. A thickness of 1e308 would make width × thickness
    // overflow, so it is refused: the box falls back to "0.00", thickness stays 0, and the area in
    // memory and in the file stays finite.
    PanelRig t;
    const auto& p = t.w->Conditions().ForTests();
    t.Page(kGeometry);
    p.optSample[0]->click();
    t.Enter(p.txtValue[0], "1e308");
    EXPECT_EQ(tDataInfo().Width, 1e308);
    t.Enter(p.txtValue[1], "1e308");
    EXPECT_EQ(Str(p.txtValue[1]->text()), "0.00");
    EXPECT_EQ(tDataInfo().Thickness, 0);
    EXPECT_TRUE(std::isfinite(tDataInfo().Area));
    EXPECT_TRUE(std::isfinite(InfoFile(t.folder()).Area));

    // The lot table: a size a single cannot hold.
    t.Page(kLot);
    p.optSampleLot[0]->click();
    // 1e39 is beyond the largest float, so the lot row, which stores singles, refuses it.
    t.Enter(p.txtValLot[0], "1e39");
    EXPECT_EQ(Str(p.txtValLot[0]->text()), "0.00");
    EXPECT_EQ(tSettings().LotGeometry.Row[0].Width, 0);
}

// ---- Sample information -------------------------------------------------------------

TEST(PanelWindow, InformationKeepsItsByteLimits) {
    // maxLength is 49 and the limit counts bytes, with a Hangul syllable taking two. So 30
    // syllables are cut to 24 (48 bytes), because a 25th would make 50. Sixty ASCII 'v' characters
    // are cut to 49.
    PanelRig t;
    t.Page(kInfo);
    QLineEdit* value = t.w->Conditions().ForTests().txtDataBuff[1];
    EXPECT_EQ(value->maxLength(), 49);
    QString hangul30;
    for (int i = 0; i < 30; ++i) hangul30 += QString::fromUtf8("가");
    t.Enter(value, hangul30);
    EXPECT_EQ(value->text(), hangul30.left(24));
    EXPECT_EQ(tDataInfo().Value[1].clean(), Str(hangul30.left(24)));

    t.Enter(t.w->Conditions().ForTests().txtDataBuff[2], QString(60, 'v'));
    EXPECT_EQ(tDataInfo().Value[2].clean(), std::string(49, 'v'));

    // The remark takes as much as its field keeps, 499 bytes (a line break
    // is CR LF there, a Hangul syllable two bytes), and keeps all of it.
    t.Page(kRemark);
    QPlainTextEdit* remark = t.w->Conditions().ForTests().txtRemark;
    t.Focus(remark);
    // 510 characters typed, 499 kept: the box stops at its field's byte limit.
    t.TypeKeys(QString(510, 'r'));
    EXPECT_EQ(remark->toPlainText(), QString(499, 'r'));
    t.Leave();
    EXPECT_EQ(remark->toPlainText(), QString(499, 'r'));
    EXPECT_EQ(tDataInfo().Remark.clean(), std::string(499, 'r'));
    t.Focus(remark);
    remark->selectAll();
    QString lines;
    // Every tenth character is a line break. After 24 groups of nine syllables plus a break (480
    // bytes), nine more syllables make 498. The next break would cost two bytes and pass 499, so
    // typing stops there.
    for (int i = 0; i < 300; ++i) lines += i % 10 == 9 ? QString("\n") : QString::fromUtf8("가");
    t.TypeKeys(lines);
    t.Leave();
    const std::string kept = tDataInfo().Remark.clean();
    EXPECT_EQ(GetByteLength(kept), 498) << "225 syllables and 24 line breaks: one more would pass 499";
    // The file form uses CR LF, and RemarkToBox turns it into the box form, which must equal the
    // box text.
    EXPECT_EQ(RemarkToBox(kept), Str(remark->toPlainText())) << "the box holds what the file keeps";
}

// Return in the remark commits and puts the new line at the end even with the caret at position 3.
// The stored text has no trailing break. Leaving after "second" commits again with CR LF, and that
// later commit is what Esc goes back to.
TEST(PanelWindow, RemarkEnterStoresAndStartsANewLineAtTheEnd) {
    PanelRig t;
    t.Page(kRemark);
    QPlainTextEdit* remark = t.w->Conditions().ForTests().txtRemark;
    t.Focus(remark);
    QTest::keyClicks(remark, "first line");
    QTextCursor c = remark->textCursor();
    c.setPosition(3);
    remark->setTextCursor(c);
    t.Key(Qt::Key_Return);
    EXPECT_EQ(tDataInfo().Remark.clean(), "first line");
    EXPECT_EQ(remark->toPlainText(), "first line\n") << "the new line starts at the end";
    QTest::keyClicks(remark, "second");
    t.Leave();
    EXPECT_EQ(tDataInfo().Remark.clean(), "first line\r\nsecond");
    // Esc puts back the text of the last Enter.
    t.Focus(remark);
    QTest::keyClicks(remark, " more");
    t.Key(Qt::Key_Escape);
    EXPECT_EQ(remark->toPlainText(), "first line\nsecond");
}

// The tooltip is set on a mouse move, and only when the text is wider than the box: "short" gets
// none, 49 'W' characters get their own text.
TEST(PanelWindow, WideInformationShowsItselfAsTooltip) {
    PanelRig t;
    t.Page(kInfo);
    QLineEdit* box = t.w->Conditions().ForTests().txtDataBuff[3];
    auto move = [&] {
        QMouseEvent ev(QEvent::MouseMove, QPointF(4, 4), box->mapToGlobal(QPointF(4, 4)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box, &ev);
    };
    box->setText("short");
    move();
    EXPECT_TRUE(box->toolTip().isEmpty());
    box->setText(QString(49, 'W'));
    move();
    EXPECT_EQ(box->toolTip(), QString(49, 'W'));
}

// ---- Geometry -----------------------------------------------------------------------

TEST(PanelWindow, AreasOfEachShapeInTheDisplayUnit) {
    // The area decimals take effect through SampleInfoView. A 10 × 2 rectangle is 20 mm², shown as
    // 0.20 cm².
    PanelRig t;
    CurrentGraph().Decimals[5] = 2;  // area decimals
    t.w->SampleInfoView();
    t.Page(kGeometry);
    t.w->Conditions().ForTests().optSample[0]->click();
    t.Enter(t.w->Conditions().ForTests().txtValue[0], "10");
    t.Enter(t.w->Conditions().ForTests().txtValue[1], "2");
    EXPECT_EQ(Str(t.w->Conditions().ForTests().txtValue[4]->text()), "0.20");  // 20 mm² in cm²
    EXPECT_DOUBLE_EQ(tDataInfo().Area, 0.2);
    EXPECT_EQ(Str(t.w->Conditions().ForTests().lblTempUnit[4]->text()), "cm^2");

    // Rod and tube: a wall of 0 is the rod's full circle.
    t.w->Conditions().ForTests().optSample[1]->click();
    // Rod of diameter 10: π · 5² = 78.54 mm², shown as "0.785" cm². Tube with wall 1: π · (5² −
    // 4²) = 28.27 mm², shown as "0.283". optSample[2] is the tube, and with wall 0 it equals the
    // rod.
    t.Enter(t.w->Conditions().ForTests().txtValue[2], "10");
    EXPECT_EQ(Str(t.w->Conditions().ForTests().txtValue[4]->text()), "0.785");  // three significant digits
    t.w->Conditions().ForTests().optSample[2]->click();
    EXPECT_EQ(Str(t.w->Conditions().ForTests().txtValue[4]->text()), "0.785");
    t.Enter(t.w->Conditions().ForTests().txtValue[3], "1");
    EXPECT_EQ(Str(t.w->Conditions().ForTests().txtValue[4]->text()), "0.283");

    // States: the tube's unused sizes disabled and grey, the area read-only and light yellow.
    EXPECT_FALSE(t.w->Conditions().ForTests().txtValue[0]->isEnabled());
    EXPECT_EQ(Base(t.w->Conditions().ForTests().txtValue[0]), kGrey);
    EXPECT_TRUE(t.w->Conditions().ForTests().txtValue[3]->isEnabled());
    EXPECT_TRUE(t.w->Conditions().ForTests().txtValue[4]->isReadOnly());
    EXPECT_EQ(Base(t.w->Conditions().ForTests().txtValue[4]), kLightYellow);
    // optSample[3] makes the area a typed value, editable and not yellow. The box rounds 3.333 to
    // "3.33" while storing 3.333 itself.
    t.w->Conditions().ForTests().optSample[3]->click();
    EXPECT_FALSE(t.w->Conditions().ForTests().txtValue[4]->isReadOnly());
    EXPECT_NE(Base(t.w->Conditions().ForTests().txtValue[4]), kLightYellow);
    t.Enter(t.w->Conditions().ForTests().txtValue[4], "3.333");
    EXPECT_EQ(Str(t.w->Conditions().ForTests().txtValue[4]->text()), "3.33");
    EXPECT_EQ(tDataInfo().Area, 3.333);

    // Lot table, rectangle: the row's area from its boxes, stored as a single.
    t.Page(kLot);
    t.w->Conditions().ForTests().optSampleLot[0]->click();
    t.Enter(t.w->Conditions().ForTests().txtValLot[6], "10");
    t.Enter(t.w->Conditions().ForTests().txtValLot[7], "2");
    EXPECT_EQ(Str(t.w->Conditions().ForTests().txtValLot[10]->text()), "0.20");
    EXPECT_EQ(tSettings().LotGeometry.Row[1].Area, 0.2f);
}

// With the default decimals (area 0, displacement 2) the area boxes show the
// area as the result grid's Section column does, never 0 for an area that
// is not.
TEST(PanelWindow, AreaBoxesShowTheDigitsTheAreaNeeds) {
    // Even with area decimals 0, 12.5 × 3.2 = 40 mm² shows as "0.40". 1 × 0.1 = 0.1 mm² is 0.001
    // cm², which two decimals would round to zero.
    PanelRig t;
    ASSERT_EQ(CurrentGraph().Decimals[5], 0);
    ASSERT_EQ(CurrentGraph().Decimals[1], 2);
    t.w->SampleInfoView();
    t.Page(kGeometry);
    t.w->Conditions().ForTests().optSample[0]->click();
    t.Enter(t.w->Conditions().ForTests().txtValue[0], "12.5");
    t.Enter(t.w->Conditions().ForTests().txtValue[1], "3.2");
    EXPECT_EQ(Str(t.w->Conditions().ForTests().txtValue[4]->text()), "0.40");  // 40 mm² in cm²
    t.Enter(t.w->Conditions().ForTests().txtValue[0], "1");
    t.Enter(t.w->Conditions().ForTests().txtValue[1], "0.1");
    EXPECT_EQ(Str(t.w->Conditions().ForTests().txtValue[4]->text()), "0.001");
    t.Page(kLot);
    t.w->Conditions().ForTests().optSampleLot[0]->click();
    t.Enter(t.w->Conditions().ForTests().txtValLot[0], "15");
    t.Enter(t.w->Conditions().ForTests().txtValLot[1], "4");
    // In lot row 0, 15 × 4 = 60 mm² shows as "0.60".
    EXPECT_EQ(Str(t.w->Conditions().ForTests().txtValLot[4]->text()), "0.60");
}

TEST(PanelWindow, GeometryModeAndCurrentLotRowShowThemselves) {
    PanelRig t;
    t.Page(kLot);
    t.w->Conditions().ForTests().optSampleLot[1]->click();
    // Choosing row 4 stores Current 4 and makes its button bold, 10 pt and coloured (192, 0, 192).
    // Cell 6 * 4 + 2 is that row's diameter, yellow for a rod; cell 6 * 4 + 0 is its unused width,
    // grey.
    t.w->Conditions().ForTests().optDataCur[4]->click();
    EXPECT_EQ(tSettings().LotGeometry.Current, 4);
    EXPECT_TRUE(t.w->Conditions().ForTests().optDataCur[4]->font().bold());
    EXPECT_EQ(t.w->Conditions().ForTests().optDataCur[4]->font().pointSize(), 10);
    EXPECT_FALSE(t.w->Conditions().ForTests().optDataCur[0]->font().bold());
    EXPECT_EQ(t.w->Conditions().ForTests().optDataCur[4]->palette().color(QPalette::WindowText), QColor(192, 0, 192));
    EXPECT_EQ(Base(t.w->Conditions().ForTests().txtValLot[6 * 4 + 2]), kYellow);   // the row's diameter
    EXPECT_EQ(Base(t.w->Conditions().ForTests().txtValLot[6 * 4 + 0]), kGrey);     // its unused width
    EXPECT_NE(Base(t.w->Conditions().ForTests().txtValLot[6 * 3 + 2]), kYellow);   // other rows keep the window colour
    // The geometry mode button stores Mode 0 and turns only the chosen button yellow.
    t.w->Conditions().ForTests().optGeometry[0]->click();
    EXPECT_EQ(tSettings().LotGeometry.Mode, 0);
    EXPECT_EQ(t.w->Conditions().ForTests().optGeometry[0]->palette().color(QPalette::Window), kYellow);
    EXPECT_NE(t.w->Conditions().ForTests().optGeometry[1]->palette().color(QPalette::Window), kYellow);

    // Each mode button says which sizes the tests take, in both languages.
    struct Caption {
        int language;
        const char* single;
        const char* lot;
    };
    for (const Caption& c : {Caption{0, "이 규격으로 시험", "LOT 규격으로 시험"},
                             Caption{1, "Test with these sizes", "Test with the lot table"}}) {
        tSettings().Language = static_cast<std::int16_t>(c.language);
        t.w->FormLanguage();
        EXPECT_EQ(Str(t.w->Conditions().ForTests().optGeometry[0]->text()), c.single);
        EXPECT_EQ(Str(t.w->Conditions().ForTests().optGeometry[1]->text()), c.lot);
    }
}

// ---- Files --------------------------------------------------------------------------

TEST(PanelWindow, EachCommitRewritesItsFileAndWhen) {
    // Unchanged target text writes nothing. A changed target writes settings and calibration. The
    // bound-load switch writes settings only and greys the target box, or restores the default
    // base colour, without disabling it.
    PanelRig t;
    t.Page(kMethod);
    QLineEdit* target = t.w->Conditions().ForTests().txtBuff[4];
    EXPECT_EQ(t.Writes([&] { t.Enter(target, target->text()); }), Files{}) << "unchanged text";
    EXPECT_EQ(t.Writes([&] { t.Enter(target, "5"); }), (Files{kSettingsFileName, kCalibrationFileName}));
    EXPECT_EQ(t.Writes([&] { t.w->Conditions().ForTests().chkBoundLoad->click(); }), Files{kSettingsFileName});
    EXPECT_EQ(Base(target), t.w->Conditions().ForTests().chkBoundLoad->isChecked() ? QApplication::palette("QLineEdit").color(QPalette::Base) : kGrey);
    EXPECT_TRUE(target->isEnabled()) << "grey does not disable";

    // Information boxes write Datainfo on every leave, even with unchanged text.
    t.Page(kInfo);
    QLineEdit* info = t.w->Conditions().ForTests().txtDataBuff[6];
    EXPECT_EQ(t.Writes([&] { t.Enter(info, info->text()); }), Files{kDataInfoFileName}) << "every leave";

    t.Page(kGeometry);
    // Clicking a shape writes nothing. It is saved with the next Datainfo write, such as the
    // gauge-length leave that follows.
    EXPECT_EQ(t.Writes([&] { t.w->Conditions().ForTests().optSample[2]->click(); }), Files{}) << "the shape waits for the next write";
    EXPECT_EQ(t.Writes([&] { t.Enter(t.w->Conditions().ForTests().txtValue[5], t.w->Conditions().ForTests().txtValue[5]->text()); }), Files{kDataInfoFileName});
    EXPECT_EQ(t.Writes([&] { t.w->Conditions().ForTests().optGeometry[0]->click(); }), Files{kSettingsFileName});

    t.Page(kLot);
    EXPECT_EQ(t.Writes([&] { t.Enter(t.w->Conditions().ForTests().txtValLot[5], t.w->Conditions().ForTests().txtValLot[5]->text()); }), Files{kSettingsFileName});

    t.Page(kFilter);
    EXPECT_EQ(t.Writes([&] { t.Enter(t.w->Conditions().ForTests().txtFilter[0], t.w->Conditions().ForTests().txtFilter[0]->text()); }), Files{kCalibrationFileName});
    EXPECT_EQ(t.Writes([&] { t.w->Conditions().ForTests().chkFilter[1]->click(); }), Files{kCalibrationFileName});

    // An unchanged analysis value writes nothing. A changed one writes all three files and asks
    // for one RecalcAllResults; the log is cleared first so the count covers only this commit.
    t.w->ResultArea().ForTests().sstResult->setCurrentIndex(1);
    QLineEdit* elong = t.w->Conditions().ForTests().txtAnaBuff[0];
    EXPECT_EQ(t.Writes([&] { t.Enter(elong, elong->text()); }), Files{});
    t.rig.log.calls.clear();
    EXPECT_EQ(t.Writes([&] { t.Enter(elong, "150"); }),
              (Files{kDataInfoFileName, kSettingsFileName, kCalibrationFileName}));
    EXPECT_EQ(t.rig.log.Count("RecalcAllResults"), 1);

    t.w->TestColumn().ForTests().cboSetKind->setCurrentIndex(6);
    t.Page(kStep);
    EXPECT_EQ(t.Writes([&] { t.Enter(t.w->Conditions().ForTests().txtHold0[0], t.w->Conditions().ForTests().txtHold0[0]->text()); }), Files{kCalibrationFileName});
    // Under kind 6 every step-table commit writes calibration only. The step count "12" is written
    // as calibration and shown as "10".
    EXPECT_EQ(t.Writes([&] { t.Enter(t.w->Conditions().ForTests().txtCntBuff0, "12"); }), Files{kCalibrationFileName});
    EXPECT_EQ(Str(t.w->Conditions().ForTests().txtCntBuff0->text()), "10");
    EXPECT_EQ(t.Writes([&] { t.w->Conditions().ForTests().chkHold0[2]->click(); }), Files{kCalibrationFileName});
}

// The maintain-load switch stands on the Method page, stores 1 ticked and 0
// unticked, and says that nothing acts on it.
TEST(PanelWindow, MaintainLoadIsShownAndStoresOneOrZero) {
    // KeepLoad is checked twice: once in memory and once after LoadSettings reads the file back,
    // for both the ticked (1) and unticked (0) states.
    PanelRig t;
    tSettings().TestCond.KeepLoad = 0;
    t.w->SampleInfoView();
    t.Page(kMethod);
    QCheckBox* box = t.w->Conditions().ForTests().chkMaintainLd;
    ASSERT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(t.Writes([&] { box->click(); }), Files{kSettingsFileName});
    EXPECT_EQ(tSettings().TestCond.KeepLoad, 1);
    ASSERT_EQ(LoadSettings(t.folder()), SettingsLoad::Loaded);
    EXPECT_EQ(tSettings().TestCond.KeepLoad, 1) << "in the file";
    EXPECT_EQ(t.Writes([&] { box->click(); }), Files{kSettingsFileName});
    EXPECT_EQ(tSettings().TestCond.KeepLoad, 0);
    ASSERT_EQ(LoadSettings(t.folder()), SettingsLoad::Loaded);
    EXPECT_EQ(tSettings().TestCond.KeepLoad, 0) << "in the file";

    // A setting kept from a file shows ticked.
    tSettings().TestCond.KeepLoad = 1;
    t.w->SampleInfoView();
    EXPECT_TRUE(box->isChecked());

    struct Caption {
        int language;
        const char* text;
        const char* tip;
    };
    for (const Caption& c : {Caption{0, "하중 유지", "동작하지 않습니다"}, Caption{1, "Maintain Load", "does not act on it"}}) {
        tSettings().Language = static_cast<std::int16_t>(c.language);
        t.w->FormLanguage();
        EXPECT_EQ(Str(box->text()), c.text);
        EXPECT_NE(Str(box->toolTip()).find(c.tip), std::string::npos) << Str(box->toolTip());
    }
    // tSettings() outlives the test, so the language goes back to 1 after the caption loop.
    tSettings().Language = 1;
}

// Ticking steps 0, 2 and 3 counts 3. optMtd0Ctrl is indexed 2 * step + method, so [5] picks method
// 1 for step 2. Its cells txtHold0[8] to [11] then show the speed plain, the displacement target
// [9] grey and the load target [10] not grey.
TEST(PanelWindow, StepSwitchesColourTheirRowAndCount) {
    PanelRig t;
    t.w->TestColumn().ForTests().cboSetKind->setCurrentIndex(6);
    t.Page(kStep);
    for (int s : {0, 2, 3}) t.w->Conditions().ForTests().chkHold0[static_cast<std::size_t>(s)]->click();
    EXPECT_EQ(Str(t.w->Conditions().ForTests().lblStepSetCounter->text()), "3");
    t.w->Conditions().ForTests().optMtd0Ctrl[2 * 2 + 1]->click();  // step 3 ends at the load target
    EXPECT_EQ(Base(t.w->Conditions().ForTests().txtHold0[8]), QApplication::palette("QLineEdit").color(QPalette::Base));
    EXPECT_EQ(Base(t.w->Conditions().ForTests().txtHold0[9]), kGrey);
    EXPECT_NE(Base(t.w->Conditions().ForTests().txtHold0[10]), kGrey);
    t.w->Conditions().ForTests().chkHold0[2]->click();  // off: all four grey, still editable
    for (int k = 8; k < 12; ++k) {
        EXPECT_EQ(Base(t.w->Conditions().ForTests().txtHold0[static_cast<std::size_t>(k)]), kGrey);
        EXPECT_TRUE(t.w->Conditions().ForTests().txtHold0[static_cast<std::size_t>(k)]->isEnabled());
    }
    // Step 1 was never switched on, so picking its load end stores method 1 yet its load target
    // [6] stays grey. Only steps 0 and 3 remain on, so the counter reads 2.
    t.w->Conditions().ForTests().optMtd0Ctrl[1 * 2 + 1]->click();  // the load end for a step that is off
    EXPECT_EQ(tTestControl().StepEndMethod[1], 1);
    EXPECT_EQ(Base(t.w->Conditions().ForTests().txtHold0[6]), kGrey);
    EXPECT_EQ(Str(t.w->Conditions().ForTests().lblStepSetCounter->text()), "2");
}

// ---- The test speed during a test ---------------------------------------------------

TEST(PanelWindow, SpeedCommitDuringATestQueuesTheFramedCommands) {
    // With no test running, a speed commit only stores the value.
    PanelRig t;
    t.Page(kMethod);
    QLineEdit* speed = t.w->Conditions().ForTests().txtBuff[1];
    EXPECT_EQ(Str(speed->text()), "10.00");
    EXPECT_EQ(Str(t.w->Conditions().ForTests().lblSpeedUnit0->text()), "mm/min");

    t.Enter(speed, "15");  // no test: stored only
    EXPECT_TRUE(Queued(t.w->Live().link).empty());
    EXPECT_EQ(tMachineSetup().TestSpeed, 15);

    // During a test the commit queues exactly these two strings on the link and stores 10.
    t.rig.link.testState = 1;
    t.Focus(speed);
    t.Type("10");
    t.Key(Qt::Key_Return);
    EXPECT_EQ(Queued(t.w->Live().link), (std::vector<std::string>{"\x02SH\x03", "\x02SC00100\x03"}));
    EXPECT_EQ(tMachineSetup().TestSpeed, 10);

    // Each of these is refused: a negative speed, text that is not a number, and "10", which
    // equals the stored speed. Each leaves "10.00", stores nothing new and queues nothing.
    for (const char* refused : {"-5", "fast", "10"}) {
        t.Type(refused);
        t.Key(Qt::Key_Return);
        EXPECT_EQ(Str(speed->text()), "10.00") << refused;
        EXPECT_TRUE(Queued(t.w->Live().link).empty()) << refused;
        EXPECT_EQ(tMachineSetup().TestSpeed, 10) << refused;
    }

    // Holding at a target (or stopping, or jogged): kept for the next move,
    // nothing sent.
    t.rig.link.atTestSpeed = false;
    t.Type("12");
    t.Key(Qt::Key_Return);
    EXPECT_EQ(Str(speed->text()), "12.00");
    EXPECT_TRUE(Queued(t.w->Live().link).empty());
    EXPECT_EQ(tMachineSetup().TestSpeed, 12);
    t.rig.link.atTestSpeed = true;
    t.rig.link.testState = 0;
}

// ---- The refresh ----------------------------------------------------------------------

TEST(PanelWindow, RefreshShowsTheRecordsInTheKindsFormats) {
    PanelRig t;
    EXPECT_EQ(Str(t.w->TestColumn().ForTests().lblFileTitle->text()), "Save Filename:");

    // Graph[3] holds kind 3's formats. Kind 0 shows the start load as "12.5"; switching to kind 3
    // with load decimals 3 shows "12.500", in the method box and in step 0's load target alike.
    tSettings().Graph[3].Decimals[0] = 3;  // the load of 3-point bending
    tSettings().TestCond.StartLoad = 12.5;
    tSettings().TestCond.LoadHoldTime = 3;
    tSettings().Section.To = 40;
    tTestControl().StepLoadTarget[0] = 12.5;
    // The value is stored raw with a NUL and surrounding spaces. It is shown trimmed with the NUL
    // as a space ("a b"); the title is trimmed as well.
    tDataInfo().Value[7].assignRaw(std::string("  a\0b  ", 7));
    tDataInfo().Title[7].assign("  Operator ");
    t.w->SampleInfoView();
    EXPECT_EQ(Str(t.w->Conditions().ForTests().txtBuff[0]->text()), "12.5");
    t.w->TestColumn().ForTests().cboSetKind->setCurrentIndex(3);
    EXPECT_EQ(Str(t.w->Conditions().ForTests().txtBuff[0]->text()), "12.500");
    EXPECT_EQ(Str(t.w->Conditions().ForTests().txtHold0[2]->text()), "12.500");
    EXPECT_EQ(Str(t.w->Conditions().ForTests().txtBuff[5]->text()), "3.0") << "hold times keep one decimal";
    EXPECT_EQ(Str(t.w->Conditions().ForTests().txtAnaBuff[4]->text()), "40.00") << "the X range keeps two";
    EXPECT_EQ(Str(t.w->Conditions().ForTests().txtDataBuff[7]->text()), "a b");
    EXPECT_EQ(Str(t.w->Conditions().ForTests().lblDataTitle[7]->text()), "Operator");
    EXPECT_EQ(Str(t.w->Conditions().ForTests().lblStepUnit[2]->text()), "Load(gf)");

    // Lot size "1": only the first lot row.
    t.w->TestColumn().ForTests().cboLotFile->setCurrentIndex(0);
    EXPECT_FALSE(t.w->Conditions().ForTests().optDataCur[0]->isHidden());
    EXPECT_TRUE(t.w->Conditions().ForTests().optDataCur[1]->isHidden());
    EXPECT_TRUE(t.w->Conditions().ForTests().txtValLot[6]->isHidden());
    t.w->TestColumn().ForTests().cboLotFile->setCurrentIndex(20);  // "999"
    EXPECT_FALSE(t.w->Conditions().ForTests().optDataCur[9]->isHidden());

    // A loaded sample: its information and file.
    const int slot = LoadedSamples().Add("/data/Lot7_003.dat");
    ASSERT_EQ(slot, 0);
    tDataInfo().Value[1].assign("sample value");
    aSampleInfo(0) = tDataInfo();
    t.w->SampleInfoView();
    EXPECT_EQ(Str(t.w->TestColumn().ForTests().lblFileTitle->text()), "Open Filename:");
    EXPECT_EQ(Str(t.w->TestColumn().ForTests().lblFileName->text()), "Lot7_003");
    EXPECT_EQ(Str(t.w->Conditions().ForTests().txtDataBuff[1]->text()), "sample value");

    // Korean texts of the labels it writes.
    tSettings().Language = 0;
    SetLanguageUnitNames();
    t.w->SampleInfoView();
    EXPECT_EQ(Str(t.w->TestColumn().ForTests().lblFileTitle->text()), "읽은파일:");
    EXPECT_EQ(Str(t.w->Conditions().ForTests().lblStepUnit[0]->text()), "속도(mm/min)");
    tSettings().Language = 1;
    SetLanguageUnitNames();
}

// Every code here lies outside the choices its control offers. The refresh must still run: the
// speed shows unformatted, the length unit caption keeps "mm", the width box is disabled, the area
// is read-only, and one of the two geometry modes is checked.
TEST(PanelWindow, UnknownCodesFromFilesLeaveTheirControls) {
    PanelRig t;
    tDataInfo().Shape = 9;
    tSettings().LotGeometry.Shape = -2;
    tSettings().LotGeometry.Current = 30;
    tSettings().LotGeometry.Mode = 5;
    tTestControl().StepEndMethod[0] = 7;
    tSettings().Units.Length = 44;
    CurrentGraph().Decimals[1] = 9;
    tMachineSetup().TestSpeed = 12.25;
    t.w->SampleInfoView();
    EXPECT_EQ(Str(t.w->Conditions().ForTests().txtBuff[1]->text()), "12.25") << "no fixed decimals without a format";
    EXPECT_EQ(Str(t.w->Conditions().ForTests().lblDispUnit[0]->text()), "mm") << "unit caption left as it was";
    EXPECT_FALSE(t.w->Conditions().ForTests().txtValue[0]->isEnabled());
    EXPECT_TRUE(t.w->Conditions().ForTests().txtValue[4]->isReadOnly());
    EXPECT_TRUE(t.w->Conditions().ForTests().optGeometry[0]->isChecked() || t.w->Conditions().ForTests().optGeometry[1]->isChecked());
}
