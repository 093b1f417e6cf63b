// What the operator types into the panel is kept, whatever the program does
// next: a box stores when he edited it, even with the text it showed; an
// edit he did not leave is committed before a unit change, File > Open or a
// refresh rewrites the box; a number too large to keep, typed or made by a
// change of units, is refused and told; Tab leaves the remark.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <string>

#include "core/box_entry.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/settings.h"
#include "core/units.h"
#include "graph/apply_setup.h"
#include "graph/ui/frm_set_graph.h"
#include "mainwindow/panel.h"
#include "mainwindow/panel_geometry.h"
#include "mainwindow/ui/frm_main_panel.h"
#include "mainwindow/ui/graph_dialogs.h"
#include "mainwindow/ui/program_window.h"
#include "mainwindow/ui/tension_samples.h"
#include "support/when_shown.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;

// The panel's pages.
constexpr int kMethodPage = 0, kRemarkPage = 3, kGeometryPage = 4;

class TypedValues : public ProgramWindowTest {
protected:
    void AddDialogs(DialogTable& table) override { AddGraphDialogs(table, *parts.curves, *parts.results); }

    void SetUp() override {
        ProgramWindowTest::SetUp();
        tSettings().Units.Area = AreaUnit::cm2;
        tSettings().AutoName.MaxIndex = 9;
        w->SampleInfoView();
    }

    const ConditionPanel::Widgets& Panel() const { return w->Conditions().ForTests(); }
    void Page(int page) {
        Panel().sstInfo->setCurrentIndex(page);
        QApplication::processEvents();
    }
    static void Focus(QWidget* box) {
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // The operator's keys over the whole text of the focused box.
    static void Type(const QString& text) {
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(box, nullptr);
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    static void Tab() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    // The rectangle with the sizes of the issue: width 20, thickness 0.125.
    void Rectangle() {
        Page(kGeometryPage);
        Panel().optGeometry[0]->click();
        Panel().optSample[0]->click();
        Focus(Panel().txtValue[kSizeWidth]);
        Type("20");
        Tab();
        Focus(Panel().txtValue[kSizeThickness]);
        Type("0.125");
        Tab();
    }
    DataInfoRecord InfoFile() const {
        DataInfoRecord d;
        const auto bytes = ReadWholeFile(folder.path() / kDataInfoFileName);
        EXPECT_TRUE(bytes && d.fromBytes(*bytes));
        return d;
    }
    // Graph Setup with the load and length units `load` and `length`, Ok;
    // whether the dialog closed.
    bool ChangeUnits(int load, int length) {
        bool closed = true;
        WhenShown<FrmSetGraph>([&, load, length](FrmSetGraph* d) {
            d->cboLoadUnit->setCurrentIndex(load);
            d->cboDispUnit->setCurrentIndex(length);
            QTest::mouseClick(d->cmdOk, Qt::LeftButton);
            if (d->isVisible()) {
                closed = false;
                d->reject();
            }
        });
        w->RunCommand(Command::Graph);
        return closed;
    }
    bool Told(const std::string& text) const {
        for (const auto& b : messages.shown)
            if (b.text == text) return true;
        return false;
    }
};

// The thickness box, as the operator and the program act on it.
TEST_F(TypedValues, WhatTheThicknessBoxStores) {
    struct Case {
        const char* what;
        std::function<void()> act;
        double thickness;      // stored afterwards
        const char* shown;     // the box's text afterwards
        const char* told;      // a message, if any
    };
    const Case cases[] = {
        {"passed by the focus", [this] {
             Focus(Panel().txtValue[kSizeThickness]);
             Tab();
         }, 0.125, "0.13", nullptr},
        {"the text it shows, typed", [this] {
             Focus(Panel().txtValue[kSizeThickness]);
             Type("0.13");
             Tab();
         }, 0.13, "0.13", nullptr},
        {"another number typed", [this] {
             Focus(Panel().txtValue[kSizeThickness]);
             Type("0.2");
             QTest::keyClick(Panel().txtValue[kSizeThickness], Qt::Key_Return);
         }, 0.2, "0.20", nullptr},
        {"typed, then the program shows the panel again", [this] {
             Focus(Panel().txtValue[kSizeThickness]);
             Type("0.3");
             w->SampleInfoView();
         }, 0.3, "0.30", nullptr},
        {"a number too large to keep", [this] {
             Focus(Panel().txtValue[kSizeThickness]);
             Type("1e400");
             Tab();
         }, 0.125, "0.13", "\"1e400\" is beyond the numbers the program can keep. The value stays as it was."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        Rectangle();
        ASSERT_EQ(tDataInfo().Thickness, 0.125);
        c.act();
        QApplication::processEvents();
        EXPECT_EQ(tDataInfo().Thickness, c.thickness);
        EXPECT_EQ(Panel().txtValue[kSizeThickness]->text().toStdString(), c.shown);
        EXPECT_EQ(InfoFile().Thickness, c.thickness);
        // The area is of the sizes stored, in cm².
        EXPECT_DOUBLE_EQ(tDataInfo().Area, 20 * c.thickness / 100);
        if (c.told) EXPECT_TRUE(Told(c.told));
        else EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    }
}

// A change of units that would take a stored size beyond the range of
// numbers is refused: nothing changes, and the operator is told which value.
TEST_F(TypedValues, UnitsThatWouldLoseASizeAreRefused) {
    tSettings().Units.Length = LengthUnit::in;
    Rectangle();
    Focus(Panel().txtValue[kSizeWidth]);
    Type("1e308");
    Tab();
    ASSERT_EQ(tDataInfo().Width, 1e308);
    messages.shown.clear();
    EXPECT_FALSE(ChangeUnits(ForceUnit::kgf, LengthUnit::mm)) << "the dialog stays open";
    EXPECT_EQ(tSettings().Units.Length, LengthUnit::in);
    EXPECT_EQ(tDataInfo().Width, 1e308);
    EXPECT_EQ(InfoFile().Width, 1e308);
    EXPECT_TRUE(Told(UnitChangeRefusedText("Info.Width", tSettings().Language)));
    // Units that keep every value are taken.
    EXPECT_TRUE(ChangeUnits(ForceUnit::kgf, LengthUnit::ft));
    EXPECT_EQ(tSettings().Units.Length, LengthUnit::ft);
    EXPECT_DOUBLE_EQ(tDataInfo().Width, ChangeLengthUnit(1e308, LengthUnit::in, LengthUnit::ft));
}

// A start load typed and never left is converted by the change of units
// that follows, not lost to it.
TEST_F(TypedValues, AnEditNotLeftGoesThroughTheUnitChange) {
    Page(kMethodPage);
    Focus(Panel().txtBuff[0]);
    Type("7.777777");
    ASSERT_TRUE(ChangeUnits(ForceUnit::N, LengthUnit::mm));
    EXPECT_DOUBLE_EQ(tSettings().TestCond.StartLoad, ChangeForceUnit(7.777777, ForceUnit::kgf, ForceUnit::N));
    EXPECT_EQ(Panel().txtBuff[0]->text().toStdString(), FormatQuantity(tSettings().TestCond.StartLoad, kQtyLoad));
    SettingsRecord stored;
    const auto bytes = ReadWholeFile(folder.path() / kSettingsFileName);
    ASSERT_TRUE(bytes && DecodeSettings(*bytes, stored));
    EXPECT_EQ(stored.TestCond.StartLoad, tSettings().TestCond.StartLoad);
}

// A width typed and never left belongs to the current test information: File
// > Open keeps it there (the box then shows the opened sample's), and Clear
// brings it back.
TEST_F(TypedValues, AWidthTypedBeforeOpenIsKeptForTheNextTest) {
    const fs::path sample = data / "A.dat";
    WriteTensionSample(sample, 300, 1, 1);
    Rectangle();
    Focus(Panel().txtValue[kSizeWidth]);
    Type("9.999999");
    WhenShown<QFileDialog>([&sample](QFileDialog* d) {
        d->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(sample.string()));
        QMetaObject::invokeMethod(d, "accept");
    });
    w->RunCommand(Command::Open);
    QApplication::processEvents();
    ASSERT_EQ(nSampleCount(), 1);
    EXPECT_EQ(InfoFile().Width, 9.999999);
    EXPECT_EQ(tDataInfo().Width, 10) << "the opened sample's";
    EXPECT_EQ(Panel().txtValue[kSizeWidth]->text(), "10.00");
    EXPECT_FALSE(IsInfoChanged()) << "nothing of the sample was edited";

    w->RunCommand(Command::Clear);
    QApplication::processEvents();
    ASSERT_EQ(nSampleCount(), 0);
    EXPECT_EQ(tDataInfo().Width, 9.999999);
    EXPECT_EQ(Panel().txtValue[kSizeWidth]->text(), "10.00");
}

// Tab and Shift+Tab leave the remark box without typing into it; a remark
// the operator did not edit stores nothing.
TEST_F(TypedValues, TabLeavesTheRemark) {
    tDataInfo().Remark.assign("two\r\nlines");
    w->SampleInfoView();
    Page(kRemarkPage);
    QPlainTextEdit* remark = Panel().txtRemark;
    ASSERT_EQ(remark->toPlainText(), "two\nlines");
    fs::remove(folder.path() / kDataInfoFileName);
    Focus(remark);
    Tab();
    EXPECT_NE(QApplication::focusWidget(), remark);
    Focus(remark);
    QTest::keyClick(remark, Qt::Key_Tab, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), remark);
    EXPECT_EQ(remark->toPlainText(), "two\nlines");
    EXPECT_EQ(tDataInfo().Remark.clean(), "two\r\nlines");
    // Leaving the remark without an edit writes the record as it was.
    EXPECT_EQ(InfoFile().Remark.clean(), "two\r\nlines");

    // Typed, then left by Tab: stored, with no TAB in it.
    Focus(remark);
    QTest::keyClicks(remark, " more");
    Tab();
    EXPECT_EQ(tDataInfo().Remark.clean(), "two\r\nlines more");
}

// The section of a rectangle, a rod or a tube is the program's, from the
// sizes: its box takes no typing, and says so to a screen reader; the shape
// "Etc." takes a typed section and keeps it.
TEST_F(TypedValues, ADerivedSectionTakesNoTyping) {
    Rectangle();
    QLineEdit* area = Panel().txtValue[kSizeArea];
    for (int shape : {0, 1, 2}) {
        SCOPED_TRACE(shape);
        Panel().optSample[static_cast<std::size_t>(shape)]->click();
        QApplication::processEvents();
        const double stored = tDataInfo().Area;
        EXPECT_TRUE(area->isReadOnly());
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(area);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->state().readOnly);
        const QString shown = area->text();
        Focus(area);
        area->selectAll();
        QTest::keyClicks(area, "99");
        if (auto* edit = a->editableTextInterface()) edit->replaceText(0, area->text().size(), "77");
        a->setText(QAccessible::Value, "55");
        EXPECT_EQ(area->text(), shown);
        Tab();
        EXPECT_EQ(tDataInfo().Area, stored);
        EXPECT_EQ(area->text(), shown);
    }
    Panel().optSample[3]->click();
    QApplication::processEvents();
    EXPECT_FALSE(area->isReadOnly());
    Focus(area);
    Type("0.75");
    Tab();
    EXPECT_EQ(tDataInfo().Area, 0.75);
}

}  // namespace
}  // namespace qirel
