// The jog buttons' presses and releases from the mouse and the keyboard:
// only the primary button, Space, Enter and Return press, Esc stops; the
// keyboard's repetition as the X server reports it, one jog at a time,
// what takes a hold's release away, the program's own stop, and the held
// key kept from everything else.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <vector>

#include <functional>
#include <string>

#include "machine/ui/jog_button_events.h"
#include "support/delivered_key.h"

namespace qirel {
namespace {

class JogButtonTest : public ::testing::Test {
protected:
    JogButtonTest()
        : up(&window),
          down(&window),
          box(&window),
          events({&up, &down}, [this](int i) { log += i == 0 ? 'P' : 'p'; },
                 [this](int i) { log += i == 0 ? 'R' : 'r'; }) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&up);
        layout->addWidget(&down);
        layout->addWidget(&box);
    }

    void Mouse(QEvent::Type type, Qt::MouseButton b, QPushButton* to = nullptr) {
        if (!to) to = &up;
        const QPointF at(5, 5);
        QMouseEvent e(type, at, to->mapToGlobal(at), b, type == QEvent::MouseButtonRelease ? Qt::NoButton : b,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(to, &e);
    }
    static void Key(QEvent::Type type, int key, quint64 time, bool repeat = false, QWidget* to = nullptr,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        test::DeliverKey(type, key, time, repeat, to, modifiers);
    }
    // A held key's repetitions from `time` on: `n` pairs of a release and a
    // press, marked as repeated or (as the X server's, when Qt cannot tell)
    // unmarked with one time stamp each.
    static void Repeat(int key, quint64 time, int n, bool marked, QWidget* to = nullptr,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (int i = 0; i < n; ++i, time += 40) {
            Key(QEvent::KeyRelease, key, time, marked, to, modifiers);
            Key(QEvent::KeyPress, key, time, marked, to, modifiers);
        }
    }
    // A key's release takes effect once no repeated press has followed it.
    // qWait may return without a last look at the timers when the machine is
    // busy, so the overdue release timer gets one more pass of the loop.
    static void Settle() {
        QTest::qWait(3 * JogButtonEvents::kRepeatWaitMs);
        QCoreApplication::processEvents();
    }
    void Show() {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        up.setFocus();
    }

    QWidget window;
    QPushButton up;
    QPushButton down;
    QLineEdit box;
    std::string log;
    JogButtonEvents events;
};

TEST_F(JogButtonTest, ThePrimaryMouseButtonHoldsItAndNoOther) {
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton}) {
        log.clear();
        Mouse(QEvent::MouseButtonPress, b);
        EXPECT_EQ(events.Held(), b == Qt::LeftButton) << b;
        Mouse(QEvent::MouseButtonRelease, b);
        EXPECT_EQ(log, b == Qt::LeftButton ? "PR" : "") << b;
        EXPECT_FALSE(events.Held());
    }
    // A double click is two presses, each with its release.
    log.clear();
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_EQ(log, "PRPR");
}

// A key held down is one press, however its repetitions come, and one
// release; a real release and a new press are both.
TEST_F(JogButtonTest, AHeldKeyIsOnePressAndOneRelease) {
    Key(QEvent::KeyPress, Qt::Key_Space, 1000, false, &up);
    Repeat(Qt::Key_Space, 1500, 3, true, &up);
    Repeat(Qt::Key_Space, 1620, 3, false, &up);
    EXPECT_EQ(log, "P");
    Key(QEvent::KeyRelease, Qt::Key_Space, 1800, false, &up);
    EXPECT_EQ(log, "P");
    Settle();
    EXPECT_EQ(log, "PR");

    log.clear();
    Key(QEvent::KeyPress, Qt::Key_Return, 2000, false, &up);
    Key(QEvent::KeyRelease, Qt::Key_Return, 2100, false, &up);
    Key(QEvent::KeyPress, Qt::Key_Return, 2105, false, &up);
    Key(QEvent::KeyRelease, Qt::Key_Return, 2200, false, &up);
    Settle();
    EXPECT_EQ(log, "PRPR");
}

// Space, Enter and Return press a jog button (Shift held or not); every
// other key and chord is no press: held, repeated and released, it sends
// nothing.
TEST_F(JogButtonTest, OnlySpaceEnterAndReturnPressIt) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool presses;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    std::vector<Case> cases = {
        {Qt::Key_Space, none, true},
        {Qt::Key_Return, none, true},
        {Qt::Key_Enter, Qt::KeypadModifier, true},
        {Qt::Key_Space, Qt::ShiftModifier, true},
        {Qt::Key_Shift, Qt::ShiftModifier, false},
        {Qt::Key_Control, Qt::ControlModifier, false},
        {Qt::Key_Alt, Qt::AltModifier, false},
        {Qt::Key_Meta, Qt::MetaModifier, false},
        {Qt::Key_Super_L, Qt::MetaModifier, false},
        {Qt::Key_AltGr, Qt::GroupSwitchModifier, false},
        {Qt::Key_Tab, none, false},
        {Qt::Key_Backtab, Qt::ShiftModifier, false},
        {Qt::Key_Left, none, false},
        {Qt::Key_Right, none, false},
        {Qt::Key_Up, none, false},
        {Qt::Key_Down, none, false},
        {Qt::Key_Escape, none, false},
        {Qt::Key_Menu, none, false},
        {Qt::Key_CapsLock, none, false},
        {Qt::Key_A, none, false},
        {Qt::Key_Z, Qt::ShiftModifier, false},
        {Qt::Key_0, none, false},
        {Qt::Key_9, none, false},
        {Qt::Key_F, Qt::AltModifier, false},
        {Qt::Key_Space, Qt::ControlModifier, false},
        {Qt::Key_Space, Qt::AltModifier, false},
        {Qt::Key_Space, Qt::MetaModifier, false},
        {Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier, false},
        {Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier, false},
    };
    for (int f = Qt::Key_F1; f <= Qt::Key_F12; ++f) cases.push_back({f, none, false});
    quint64 time = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        log.clear();
        Key(QEvent::KeyPress, c.key, time += 100, false, &up, c.modifiers);
        EXPECT_EQ(events.Held(), c.presses);
        Repeat(c.key, time += 100, 3, true, &up, c.modifiers);
        Repeat(c.key, time += 200, 3, false, &up, c.modifiers);
        Key(QEvent::KeyRelease, c.key, time += 200, false, &up, c.modifiers);
        // A key's release waits for a repetition only where it pressed.
        if (c.presses) Settle();
        EXPECT_EQ(log, c.presses ? "PR" : "");
        EXPECT_FALSE(events.Engaged());
    }
}

// Esc stops a jog in force, held by a key or the mouse; the key or button
// held on presses nothing more, and after its release the next press jogs.
// Esc with no jog in force is no press.
TEST_F(JogButtonTest, EscStopsAJog) {
    Key(QEvent::KeyPress, Qt::Key_Space, 1000, false, &up);
    Key(QEvent::KeyPress, Qt::Key_Escape, 1100, false, &up);
    EXPECT_EQ(log, "PR");
    EXPECT_FALSE(events.Held());
    Key(QEvent::KeyRelease, Qt::Key_Escape, 1150, false, &up);
    Repeat(Qt::Key_Space, 1200, 3, false, &up);
    Key(QEvent::KeyRelease, Qt::Key_Space, 1400, false, &up);
    Settle();
    EXPECT_EQ(log, "PR");
    EXPECT_FALSE(events.Engaged());

    log.clear();
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    Key(QEvent::KeyPress, Qt::Key_Escape, 2000, false, &up);
    Key(QEvent::KeyRelease, Qt::Key_Escape, 2050, false, &up);
    EXPECT_EQ(log, "PR");
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_EQ(log, "PR");
    Key(QEvent::KeyPress, Qt::Key_Escape, 2100, false, &up);
    Key(QEvent::KeyRelease, Qt::Key_Escape, 2150, false, &up);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, &down);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, &down);
    Settle();
    EXPECT_EQ(log, "PRpr");
}

// While a jog is held, no other press is one: not another key, another mouse
// button or another jog button.
TEST_F(JogButtonTest, WhileAJogIsHeldNoOtherPressCounts) {
    struct Case {
        const char* name;
        std::function<void()> hold, other, releaseOther, release;
    };
    const Case cases[] = {
        {"the mouse holds; a key", [&] { Mouse(QEvent::MouseButtonPress, Qt::LeftButton); },
         [&] { Key(QEvent::KeyPress, Qt::Key_Space, 10, false, &up); },
         [&] { Key(QEvent::KeyRelease, Qt::Key_Space, 20, false, &up); },
         [&] { Mouse(QEvent::MouseButtonRelease, Qt::LeftButton); }},
        {"the mouse holds; another mouse button", [&] { Mouse(QEvent::MouseButtonPress, Qt::LeftButton); },
         [&] { Mouse(QEvent::MouseButtonPress, Qt::RightButton); },
         [&] { Mouse(QEvent::MouseButtonRelease, Qt::RightButton); },
         [&] { Mouse(QEvent::MouseButtonRelease, Qt::LeftButton); }},
        {"a key holds; another key", [&] { Key(QEvent::KeyPress, Qt::Key_Space, 100, false, &up); },
         [&] { Key(QEvent::KeyPress, Qt::Key_Return, 110, false, &up); },
         [&] { Key(QEvent::KeyRelease, Qt::Key_Return, 120, false, &up); },
         [&] { Key(QEvent::KeyRelease, Qt::Key_Space, 130, false, &up); }},
        {"a key holds; the mouse", [&] { Key(QEvent::KeyPress, Qt::Key_Space, 200, false, &up); },
         [&] { Mouse(QEvent::MouseButtonPress, Qt::LeftButton); },
         [&] { Mouse(QEvent::MouseButtonRelease, Qt::LeftButton); },
         [&] { Key(QEvent::KeyRelease, Qt::Key_Space, 230, false, &up); }},
        {"the mouse holds; the other jog button", [&] { Mouse(QEvent::MouseButtonPress, Qt::LeftButton); },
         [&] { Key(QEvent::KeyPress, Qt::Key_Space, 310, false, &down); },
         [&] { Key(QEvent::KeyRelease, Qt::Key_Space, 320, false, &down); },
         [&] { Mouse(QEvent::MouseButtonRelease, Qt::LeftButton); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        c.hold();
        c.other();
        c.releaseOther();
        Settle();
        EXPECT_EQ(log, "P");
        c.release();
        Settle();
        EXPECT_EQ(log, "PR");
    }
}

TEST_F(JogButtonTest, LosingTheFocusOrBeingDisabledWhileHeldReleases) {
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    Key(QEvent::KeyPress, Qt::Key_Return, 100, false, &up);
    QCoreApplication::sendEvent(&up, &out);
    EXPECT_EQ(log, "PR");
    // Also while a release waits for a repetition.
    log.clear();
    Key(QEvent::KeyRelease, Qt::Key_Return, 200, false, &up);
    Settle();
    Key(QEvent::KeyPress, Qt::Key_Return, 300, false, &up);
    Key(QEvent::KeyRelease, Qt::Key_Return, 400, false, &up);
    QCoreApplication::sendEvent(&up, &out);
    EXPECT_EQ(log, "PR");
    Settle();
    EXPECT_EQ(log, "PR");

    log.clear();
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    up.setEnabled(false);
    EXPECT_EQ(log, "PR");
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton);  // a disabled button does not jog
    EXPECT_EQ(log, "PR");
}

// A hold ends, with its release, when the release can no longer reach the
// button; a tool tip or the focus moved on by Tab takes nothing away. Once
// ended, the hold's own release sends nothing more.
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
        QCoreApplication::sendEvent(&up, &out);
    };
    const Case cases[] = {
        {"a modal box blocks the window", [&] { send(&up, QEvent::WindowBlocked); }, [] {}, true},
        {"the button is hidden", [&] { send(&up, QEvent::Hide); }, [] {}, true},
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
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton);
        EXPECT_EQ(log, "PR");
    }
    // A key's hold too; its repetitions press nothing, nor does its release.
    log.clear();
    Key(QEvent::KeyPress, Qt::Key_Enter, 1000, false, &up);
    send(&up, QEvent::WindowBlocked);
    EXPECT_EQ(log, "PR");
    Repeat(Qt::Key_Enter, 1500, 3, false, &up);
    Key(QEvent::KeyRelease, Qt::Key_Enter, 1700, false, &up);
    Settle();
    EXPECT_EQ(log, "PR");
    EXPECT_FALSE(events.Engaged());
    // A new press after the release jogs again.
    Key(QEvent::KeyPress, Qt::Key_Enter, 2000, false, &up);
    EXPECT_EQ(log, "PRP");
}

// Another program takes the keyboard and the pointer while a jog is held
// (the application is no longer the active one): the release goes there and
// never comes here, so the hold is over for good at once, with its release.
// Back in the program, the next press jogs as
// usual (the held key's too, though the X11 keyboard marks it as a
// repetition when the key repeated before), and the late release of the
// mouse button sends nothing; a key still held when the program is back
// is no press.
TEST_F(JogButtonTest, AHoldIsOverForGoodWhenAnotherProgramTakesItsRelease) {
    const auto anotherProgram = [] {
        QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
        QCoreApplication::sendEvent(qApp, &inactive);
    };
    // A key holds it, and repeats.
    Key(QEvent::KeyPress, Qt::Key_Space, 1000, false, &up);
    Repeat(Qt::Key_Space, 1040, 3, true, &up);
    anotherProgram();
    EXPECT_EQ(log, "PR");
    EXPECT_FALSE(events.Engaged());
    Key(QEvent::KeyPress, Qt::Key_Space, 1500, true, &up);
    Key(QEvent::KeyRelease, Qt::Key_Space, 1600, false, &up);
    Settle();
    EXPECT_EQ(log, "PRPR");
    // Held on while another program had the keys: its repetitions here.
    log.clear();
    Key(QEvent::KeyPress, Qt::Key_Space, 1700, false, &up);
    anotherProgram();
    Repeat(Qt::Key_Space, 1800, 3, true, &up);
    Repeat(Qt::Key_Space, 1920, 3, false, &up);
    Key(QEvent::KeyRelease, Qt::Key_Space, 2000, false, &up);
    Settle();
    EXPECT_EQ(log, "PR");
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_EQ(log, "PRPR");
    Key(QEvent::KeyPress, Qt::Key_Return, 2200, false, &down);
    Key(QEvent::KeyRelease, Qt::Key_Return, 2300, false, &down);
    Settle();
    EXPECT_EQ(log, "PRPRpr");

    // The mouse holds it; a release that was waiting for a repetition too.
    log.clear();
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, &down);
    anotherProgram();
    EXPECT_EQ(log, "pr");
    Key(QEvent::KeyPress, Qt::Key_Space, 3000, false, &up);
    Key(QEvent::KeyRelease, Qt::Key_Space, 3100, false, &up);
    anotherProgram();
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, &down);
    Settle();
    EXPECT_EQ(log, "prPR");
    EXPECT_FALSE(events.Engaged());
}

// The program stopped the crosshead (a fault, a limit): the hold is over
// without a release; the input that held it, held on or pressed anew while
// it is down, moves nothing; only a new press after its release does.
TEST_F(JogButtonTest, AJogTheProgramStoppedStaysStoppedUntilANewPress) {
    Key(QEvent::KeyPress, Qt::Key_Space, 1000, false, &up);
    events.Stopped();
    EXPECT_FALSE(events.Held());
    Repeat(Qt::Key_Space, 1500, 3, true, &up);
    Repeat(Qt::Key_Space, 1620, 3, false, &up);
    Key(QEvent::KeyPress, Qt::Key_A, 1700, false, &up);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, &down);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, &down);
    Key(QEvent::KeyRelease, Qt::Key_Space, 1800, false, &up);
    Settle();
    EXPECT_EQ(log, "P");
    Key(QEvent::KeyPress, Qt::Key_Space, 2000, false, &up);
    Key(QEvent::KeyRelease, Qt::Key_Space, 2100, false, &up);
    Settle();
    EXPECT_EQ(log, "PPR");

    // The mouse, through the window system (which knows the button down).
    Show();
    log.clear();
    QTest::mousePress(&up, Qt::LeftButton);
    events.Stopped();
    Key(QEvent::KeyPress, Qt::Key_Space, 3000, false, &up);
    QTest::mouseClick(&down, Qt::RightButton);
    QTest::mouseRelease(&up, Qt::LeftButton);
    EXPECT_EQ(log, "P");
    QTest::mousePress(&up, Qt::LeftButton);
    QTest::mouseRelease(&up, Qt::LeftButton);
    EXPECT_EQ(log, "PPR");
}

// The key of a jog reaches nothing else until its release: a box given the
// focus meanwhile is not typed into, however its repetitions come; after
// the release the key types again.
TEST_F(JogButtonTest, TheKeyOfAJogReachesNothingElseUntilItsRelease) {
    Show();
    ASSERT_EQ(QApplication::focusWidget(), &up);
    Key(QEvent::KeyPress, Qt::Key_Space, 1000);
    box.setFocus();  // the jog's key goes where the focus went: the jog ends
    ASSERT_EQ(QApplication::focusWidget(), &box);
    EXPECT_EQ(log, "PR");
    Repeat(Qt::Key_Space, 1500, 3, true);
    Repeat(Qt::Key_Space, 1620, 3, false);
    Key(QEvent::KeyRelease, Qt::Key_Space, 1800);
    EXPECT_EQ(box.text(), "");
    Settle();
    EXPECT_FALSE(events.Engaged());
    Key(QEvent::KeyPress, Qt::Key_Space, 2000);
    Key(QEvent::KeyRelease, Qt::Key_Space, 2100);
    EXPECT_EQ(box.text(), " ");
    EXPECT_EQ(log, "PR");
}

}  // namespace
}  // namespace qirel
