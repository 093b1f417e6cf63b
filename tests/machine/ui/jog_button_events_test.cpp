// A jog button's presses and releases from the mouse and the keyboard,
// including the keyboard's repetition as the X server reports it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>

#include "machine/ui/jog_button_events.h"

namespace qirel {
namespace {

class JogButtonTest : public ::testing::Test {
protected:
    JogButtonTest() : button(&window), events(&button, [this] { log += 'P'; }, [this] { log += 'R'; }) {}

    void Mouse(QEvent::Type type, Qt::MouseButton b) {
        const QPointF at(5, 5);
        QMouseEvent e(type, at, button.mapToGlobal(at), b, type == QEvent::MouseButtonRelease ? Qt::NoButton : b,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &e);
    }
    void Key(QEvent::Type type, int key, bool repeat = false, quint64 time = 0) {
        QKeyEvent e(type, key, Qt::NoModifier, QString(), repeat);
        e.setTimestamp(time);
        QCoreApplication::sendEvent(&button, &e);
    }
    // A key's release takes effect once no repeated press has followed it.
    // qWait may return without a last look at the timers when the machine is
    // busy, so the overdue release timer gets one more pass of the loop.
    static void Settle() {
        QTest::qWait(3 * JogButtonEvents::kRepeatWaitMs);
        QCoreApplication::processEvents();
    }

    QWidget window;
    QPushButton button;
    std::string log;
    JogButtonEvents events;
};

TEST_F(JogButtonTest, AnyMouseButtonHoldsIt) {
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        log.clear();
        Mouse(QEvent::MouseButtonPress, b);
        EXPECT_TRUE(events.Held());
        Mouse(QEvent::MouseButtonRelease, b);
        EXPECT_EQ(log, "PR") << b;
        EXPECT_FALSE(events.Held());
    }
}

TEST_F(JogButtonTest, AHeldKeyGivesOnePressPerRepetitionAndOneRelease) {
    // Repetitions marked as such.
    Key(QEvent::KeyPress, Qt::Key_Space);
    for (int i = 0; i < 3; ++i) {
        Key(QEvent::KeyRelease, Qt::Key_Space, true);
        Key(QEvent::KeyPress, Qt::Key_Space, true);
    }
    Key(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(log, "PPPP");
    Settle();
    EXPECT_EQ(log, "PPPPR");

    // Repetitions as the X server sends them: unmarked pairs of a release
    // and a press with one time stamp.
    log.clear();
    Key(QEvent::KeyPress, Qt::Key_Down, false, 1000);
    for (quint64 t = 1500; t <= 1580; t += 40) {
        Key(QEvent::KeyRelease, Qt::Key_Down, false, t);
        Key(QEvent::KeyPress, Qt::Key_Down, false, t);
    }
    Key(QEvent::KeyRelease, Qt::Key_Down, false, 1700);
    Settle();
    EXPECT_EQ(log, "PPPPR");

    // A real release and a new press (another time stamp): both count.
    log.clear();
    Key(QEvent::KeyPress, Qt::Key_A, false, 2000);
    Key(QEvent::KeyRelease, Qt::Key_A, false, 2100);
    Key(QEvent::KeyPress, Qt::Key_A, false, 2105);
    Key(QEvent::KeyRelease, Qt::Key_A, false, 2200);
    Settle();
    EXPECT_EQ(log, "PRPR");

    // Tab only moves the focus.
    log.clear();
    Key(QEvent::KeyPress, Qt::Key_Tab);
    Key(QEvent::KeyRelease, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(log, "");
}

TEST_F(JogButtonTest, LosingTheFocusOrBeingDisabledWhileHeldReleases) {
    Key(QEvent::KeyPress, Qt::Key_Down);
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&button, &out);
    EXPECT_EQ(log, "PR");
    // Also while a release waits for a repetition.
    log.clear();
    Key(QEvent::KeyPress, Qt::Key_Down);
    Key(QEvent::KeyRelease, Qt::Key_Down);
    QCoreApplication::sendEvent(&button, &out);
    EXPECT_EQ(log, "PR");
    Settle();
    EXPECT_EQ(log, "PR");
    log = "PR";
    QCoreApplication::sendEvent(&button, &out);  // not held: nothing more
    EXPECT_EQ(log, "PR");

    Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    button.setEnabled(false);
    EXPECT_EQ(log, "PRPR");
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton);  // a disabled button does not jog
    EXPECT_EQ(log, "PRPR");
}

// A hold ends, with its release, when the release can no longer reach the
// button; a tool tip or the focus moved on by Tab takes nothing away.
TEST_F(JogButtonTest, AHoldEndsWhenItsReleaseIsTakenAway) {
    QMenu menu;
    menu.addAction("Item");
    QWidget tip(nullptr, Qt::ToolTip);
    struct Case {
        const char* name;
        std::function<void()> take;
        std::function<void()> undo;
        bool released;
    };
    const auto send = [](QObject* to, QEvent::Type type) {
        QEvent e(type);
        QCoreApplication::sendEvent(to, &e);
    };
    const auto focusOut = [this](Qt::FocusReason reason) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(&button, &out);
    };
    const Case cases[] = {
        {"a modal box blocks the window", [&] { send(&button, QEvent::WindowBlocked); }, [] {}, true},
        {"the button is hidden", [&] { send(&button, QEvent::Hide); }, [] {}, true},
        {"the window is hidden", [&] { send(&window, QEvent::Hide); }, [] {}, true},
        {"the window is deactivated", [&] { send(&window, QEvent::WindowDeactivate); }, [] {}, true},
        {"the window is minimized", [&] { window.setWindowState(Qt::WindowMinimized); },
         [&] { window.setWindowState(Qt::WindowNoState); }, true},
        {"a menu opens", [&] { menu.popup(QPoint(0, 0)); }, [&] { menu.close(); }, true},
        {"the focus goes to a popup", [&] { focusOut(Qt::PopupFocusReason); }, [] {}, true},
        {"the focus goes to another window", [&] { focusOut(Qt::ActiveWindowFocusReason); }, [] {}, true},
        {"a tool tip shows", [&] { tip.show(); }, [&] { tip.hide(); }, false},
        {"Tab moves the focus on", [&] { focusOut(Qt::TabFocusReason); }, [] {}, false},
        {"another window is deactivated", [&] { send(&tip, QEvent::WindowDeactivate); }, [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
        c.take();
        EXPECT_EQ(log, c.released ? "PR" : "P");
        EXPECT_EQ(events.Held(), !c.released);
        c.undo();
        if (!c.released) Mouse(QEvent::MouseButtonRelease, Qt::LeftButton);
    }
    // A key's hold too.
    log.clear();
    Key(QEvent::KeyPress, Qt::Key_Up);
    send(&button, QEvent::WindowBlocked);
    EXPECT_EQ(log, "PR");
    Settle();
    EXPECT_EQ(log, "PR");
}

}  // namespace
}  // namespace qirel
