// A check box ticked by a click on its caption, and the pages of a tab panel
// that the arrows, the wheel and Ctrl+Tab reach: only those that show.
#include "core/ui/keyboard_reach.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <string>
#include <vector>

namespace qirel {
namespace {

// A click on the label acts as a click on the box itself: the check flips, clicked is emitted
// once, and the focus moves to the box. The later steps pin down which presses do nothing.
TEST(CaptionClicks, AClickOnTheCaptionClicksItsCheckBox) {
    QWidget window;
    auto* v = new QVBoxLayout(&window);
    auto* caption = new QLabel("Load:", &window);
    auto* box = new QCheckBox(&window);
    auto* other = new QCheckBox("Other", &window);
    v->addWidget(caption);
    v->addWidget(box);
    v->addWidget(other);
    CaptionClicks(caption, box);
    window.show();
    QApplication::setActiveWindow(&window);
    // The focus starts on another control, so the hasFocus check below shows that the caption
    // click moved it.
    other->setFocus();
    // clicked is emitted only for a click and not for setChecked, so each count shows that a click
    // reached the box.
    QSignalSpy clicks(box, &QCheckBox::clicked);

    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(clicks.count(), 1);  // as the operator's click: its handler runs
    EXPECT_TRUE(box->hasFocus());
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_FALSE(box->isChecked());
    // The right button, and a release outside the caption, click nothing.
    QTest::mouseClick(caption, Qt::RightButton);
    // Pressed on the caption but released outside it, like a drag off the label, which must not
    // count as a click.
    QTest::mousePress(caption, Qt::LeftButton);
    QTest::mouseRelease(caption, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_FALSE(box->isChecked());
    // A disabled box stays as it is.
    box->setEnabled(false);
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_FALSE(box->isChecked());
    // Still 2, from the two left clicks above: neither the right button, nor the release outside,
    // nor the disabled box added a click.
    EXPECT_EQ(clicks.count(), 2);
    // CaptionClicks also makes the box the label's buddy.
    EXPECT_EQ(caption->buddy(), box);
}

// A panel of five pages, page 1 and 3 hidden, page 4 disabled.
struct Pages {
    QTabWidget tabs;
    // Lets a case send Ctrl+Tab from inside a page instead of from the tab bar.
    QWidget* inside = nullptr;  // a control on page 0
    Pages() {
        for (int i = 0; i < 5; ++i) {
            auto* page = new QWidget;
            if (i == 0) inside = new QCheckBox("On page 0", page);
            tabs.addTab(page, QString("Page %1").arg(i));
        }
        // Only pages 0 and 2 are left both shown and enabled, so every case below ends on one of
        // the two.
        tabs.setTabVisible(1, false);
        tabs.setTabVisible(3, false);
        tabs.setTabEnabled(4, false);
        ShownPagesOnly(&tabs);
        tabs.show();
        QApplication::setActiveWindow(&tabs);
    }
    // Sends a vertical wheel event to the tab bar at the middle of the current tab; in Qt's angle
    // delta 120 is one notch, and a negative delta turns the wheel down, towards a later page.
    void Wheel(int delta) {
        QTabBar* bar = tabs.tabBar();
        const QPointF at = bar->tabRect(bar->currentIndex()).center();
        QWheelEvent e(at, bar->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &e);
    }
};

TEST(ShownPagesOnly, TheArrowsTheWheelAndCtrlTabReachOnlyThePagesThatShow) {
    struct Case {
        std::string what;
        int from;
        std::function<void(Pages&)> act;
        int to;
    };
    // These helpers turn a key and its modifiers into a case's action, so each row of the table
    // holds its key, start and target together.
    const auto key = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [k, m](Pages& p) { QTest::keyClick(p.tabs.tabBar(), static_cast<Qt::Key>(k), m); };
    };
    const auto inPage = [](int k, Qt::KeyboardModifiers m) {
        return [k, m](Pages& p) {
            p.inside->setFocus();
            QTest::keyClick(p.inside, static_cast<Qt::Key>(k), m);
        };
    };
    const std::vector<Case> cases = {
        {"Right passes over a hidden page", 0, key(Qt::Key_Right), 2},
        {"Left passes over a hidden page", 2, key(Qt::Key_Left), 0},
        {"Right stops before the hidden and the disabled page", 2, key(Qt::Key_Right), 2},
        {"Left stops at the first page", 0, key(Qt::Key_Left), 0},
        {"the wheel down passes over a hidden page", 0, [](Pages& p) { p.Wheel(-120); }, 2},
        {"the wheel up passes over a hidden page", 2, [](Pages& p) { p.Wheel(120); }, 0},
        {"small wheel steps add up to a notch", 0, [](Pages& p) { for (int i = 0; i < 4; ++i) p.Wheel(-30); }, 2},
        {"Ctrl+Tab in a page goes to the next page that shows", 0, inPage(Qt::Key_Tab, Qt::ControlModifier), 2},
        {"Ctrl+Tab goes round", 2, key(Qt::Key_Tab, Qt::ControlModifier), 0},
        {"Ctrl+Shift+Tab goes back round", 0, key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier), 2},
        {"Ctrl+PgDn", 0, key(Qt::Key_PageDown, Qt::ControlModifier), 2},
        {"Ctrl+PgUp", 2, key(Qt::Key_PageUp, Qt::ControlModifier), 0},
    };
    // A new Pages for each case, so a page reached in one case does not become the next case's
    // start; the tab bar takes the focus first because most of the keys act on it.
    for (const Case& c : cases) {
        Pages p;
        p.tabs.setCurrentIndex(c.from);
        p.tabs.tabBar()->setFocus();
        c.act(p);
        EXPECT_EQ(p.tabs.currentIndex(), c.to) << c.what;
    }
}

}  // namespace
}  // namespace qirel
