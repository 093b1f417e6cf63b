// The line colour dialog offscreen: a click on a colour label and the colour
// chooser, which colour each label stands for, the width boxes, OK and Cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/settings.h"
#include "core/settings_defaults.h"
#include "graph/output_surface.h"
#include "graph/ui/dlg_set_line_color.h"
#include "support/temp_dir.h"
#include "support/when_shown.h"

using namespace qirel;

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary settings directory, and tSettings() is set up again from it in
// SetUp. The `recolored` counter shows whether the dialog called back to repaint.
class LineColorDialog : public ::testing::Test {
protected:
    // Language 1 gives the English captions that CaptionsByLanguage checks. Curve entry e is set
    // to the grey 0x010101 * e, so every entry has its own colour: entry 13 is 0x0D0D0D. A label's
    // colour therefore tells which entry it reads.
    void SetUp() override {
        SetSettingsDefaults(dir.path());
        tSettings().Language = 1;
        for (int e = 0; e < 40; ++e) tSettings().Colors.Curve[static_cast<std::size_t>(e)] = 0x010101 * e;
    }
    // The lambda given to the dialog counts its calls in `recolored`. The window is made active
    // and events are run so that focus and key events reach the dialog.
    std::unique_ptr<dlgSetLineColor> Open() {
        auto d = std::make_unique<dlgSetLineColor>(dir.path(), [this] { ++recolored; });
        d->show();
        QApplication::setActiveWindow(d.get());
        QApplication::processEvents();
        return d;
    }
    // Reads the label's WindowText colour and packs it with RgbColor, the same packing the
    // settings hold, so it can be compared with Curve entries.
    static std::uint32_t TextColor(const QWidget* l) {
        const QColor c = l->palette().color(QPalette::WindowText);
        return RgbColor(c.red(), c.green(), c.blue());
    }
    // Clicks the swatch; the colour chooser that opens takes `choice` (none:
    // Cancel) and says which colour it offered at first.
    static void Pick(QAbstractButton* label, std::optional<QColor> choice, QString* title = nullptr) {
        // The handler is set before the click because the click opens the chooser and does not
        // return until it closes.
        WhenShown<QColorDialog>([choice, title](QColorDialog* chooser) {
            if (title) *title = chooser->windowTitle();
            if (!choice) {
                chooser->reject();
                return;
            }
            chooser->setCurrentColor(*choice);
            chooser->accept();
        });
        QTest::mouseClick(label, Qt::LeftButton);
        // The dialog is the active window again once the chooser has gone.
        QApplication::setActiveWindow(label->window());
        QApplication::processEvents();
    }
    static void Focus(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    // selectAll makes the typed text replace what the box holds. Each character goes as a KeyPress
    // with Key_unknown and only text, so the box inserts it without treating it as a control key.
    static void Type(const QString& text) {
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (e) e->selectAll();
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(QApplication::focusWidget(), &press);
        }
    }

    TempDir dir;
    int recolored = 0;
};

// Labels are ordered four to a slot (index 4 * slot + quantity), while entries go ten to a
// quantity (10 * quantity + slot). Slot 1, quantity 2 is label 6 but entry 21.
TEST_F(LineColorDialog, EachLabelShowsTheColourOfItsSlotAndQuantity) {
    auto d = Open();
    const std::tuple<int, int, int> cases[] = {{3, 1, 13}, {1, 2, 21}, {0, 0, 0}, {9, 3, 39}};
    for (const auto& [slot, quantity, entry] : cases)
        EXPECT_EQ(TextColor(d->lblFile[static_cast<std::size_t>(4 * slot + quantity)]), 0x010101u * entry)
            << slot << "," << quantity;
    EXPECT_EQ(TextColor(d->lblYield[0]), static_cast<std::uint32_t>(tSettings().Colors.YieldLine[0]));
}

TEST_F(LineColorDialog, APickedColourIsStoredAtItsEntryOnOk) {
    struct Case {
        int slot, quantity, entry;
    };
    // The cases include slot 7, quantity 0, which is label 28 and entry 7.
    const Case cases[] = {{3, 1, 13}, {1, 2, 21}, {7, 0, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // SetUp runs again so each case starts from the grey table with only its own entry
        // changed. `dir` stays the same, so the settings file checked after the loop is the one
        // written by the last OK.
        SetUp();
        auto d = Open();
        QString title;
        Pick(d->lblFile[static_cast<std::size_t>(4 * c.slot + c.quantity)], QColor(255, 0, 0), &title);
        EXPECT_EQ(title, "Color");
        EXPECT_EQ(TextColor(d->lblFile[static_cast<std::size_t>(4 * c.slot + c.quantity)]), RgbColor(255, 0, 0));
        // Picking changes only the label. The stored entry keeps 0x010101 * entry until OK is
        // clicked.
        EXPECT_EQ(tSettings().Colors.Curve[static_cast<std::size_t>(c.entry)], 0x010101 * c.entry) << "not before OK";
        QTest::mouseClick(d->cmdOk, Qt::LeftButton);
        EXPECT_EQ(tSettings().Colors.Curve[static_cast<std::size_t>(c.entry)], static_cast<std::int32_t>(RgbColor(255, 0, 0)));
        // Every other entry of the 40 must still hold its grey.
        for (int e = 0; e < 40; ++e) {
            if (e == c.entry) continue;
            EXPECT_EQ(tSettings().Colors.Curve[static_cast<std::size_t>(e)], 0x010101 * e) << e;
        }
    }
    EXPECT_TRUE(fs::exists(dir.path() / kSettingsFileName));
    EXPECT_GT(recolored, 0);
}

// Language 0 gives the Korean caption of the chooser.
TEST_F(LineColorDialog, CancelInTheChooserKeepsTheColour) {
    tSettings().Language = 0;
    auto d = Open();
    QString title;
    Pick(d->lblFile[13], std::nullopt, &title);
    EXPECT_EQ(title, QString::fromUtf8("색"));
    EXPECT_EQ(TextColor(d->lblFile[13]), 0x010101u * 13);
    Pick(d->lblYield[1], std::nullopt);
    EXPECT_EQ(TextColor(d->lblYield[1]), static_cast<std::uint32_t>(tSettings().Colors.YieldLine[1]));
}

// Cancel after a picked colour and a typed width must leave the encoded settings unchanged, write
// no file and make no repaint call.
TEST_F(LineColorDialog, CancelDiscardsEverything) {
    const Bytes before = EncodeSettings(tSettings());
    auto d = Open();
    Pick(d->lblYield[0], QColor(0, 255, 0));
    Focus(d->txtLineW[0]);
    Type("3");
    QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    EXPECT_EQ(EncodeSettings(tSettings()), before);
    EXPECT_FALSE(fs::exists(dir.path() / kSettingsFileName));
    EXPECT_EQ(recolored, 0);
}

// Box 0 is held to 1..5 and box 1 to at most 8. Text that is not a number becomes 1. Halves go to
// the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
TEST_F(LineColorDialog, WidthBoxesAreClampedWhenLeftAndStoredOnOk) {
    struct Case {
        int box;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {{0, "0", "1"}, {0, "-3", "1"}, {0, "x", "1"}, {0, "7", "5"},
                          {1, "12", "8"}, {0, "2.5", "2"}, {0, "3.5", "4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto d = Open();
        Focus(d->txtLineW[static_cast<std::size_t>(c.box)]);
        Type(c.typed);
        // Moving the focus to Cancel leaves the box, and that is when it is clamped.
        Focus(d->cmdCancel);
        EXPECT_EQ(d->txtLineW[static_cast<std::size_t>(c.box)]->text().toStdString(), c.shown);
    }
    auto d = Open();
    Focus(d->txtLineW[0]);
    Type("4");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), d->txtLineW[1]) << "an arrow moves to the other box";
    Type("9");
    // Enter clamps 9 to 8 as leaving the box would, and the dialog stays open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(d->txtLineW[1]->text(), "8");
    EXPECT_TRUE(d->isVisible()) << "Enter presses no button";
    Type("6");
    // Escape puts back the last clamped text, 8, and drops the typed 6.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(d->txtLineW[1]->text(), "8");
    // Box 0 is stored as the screen width LineWidth[0], and box 1 as the print width
    // PrintWidth[0].
    QTest::mouseClick(d->cmdOk, Qt::LeftButton);
    EXPECT_EQ(tSettings().Colors.LineWidth[0], 4);
    EXPECT_EQ(tSettings().Colors.PrintWidth[0], 8);
}

TEST_F(LineColorDialog, CaptionsByLanguage) {
    auto d = Open();
    EXPECT_EQ(d->windowTitle(), "LINE COLOR");
    EXPECT_EQ(d->lblTitle[0]->text(), "File #1");
    EXPECT_EQ(d->lblTitle[9]->text(), "File #10");
    EXPECT_EQ(d->lblTitle[10]->text(), "Screen:");
    EXPECT_EQ(d->lblTitle[11]->text(), "Print:");
    EXPECT_EQ(d->lblFile[6]->text(), "Strength");
    EXPECT_EQ(d->lblYield[1]->text(), QString::fromUtf8("Offset 선"));
    tSettings().Language = 0;
    auto k = Open();
    EXPECT_EQ(k->windowTitle(), QString::fromUtf8("라인색 설정"));
    EXPECT_EQ(k->lblTitle[9]->text(), QString::fromUtf8("파일 #10"));
    EXPECT_EQ(k->lblFile[1]->text(), QString::fromUtf8("변위"));
    EXPECT_EQ(k->cmdOk->text(), QString::fromUtf8("확인"));
}

}  // namespace
