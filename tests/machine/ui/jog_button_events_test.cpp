// A jog button's presses and releases from the mouse and the keyboard,
// including the keyboard's repetition as the X server reports it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <string>

#include "machine/ui/jog_button_events.h"

namespace qirel {
namespace {

class JogButtonTest : public ::testing::Test {
protected:
    JogButtonTest() : events(&button, [this] { log += 'P'; }, [this] { log += 'R'; }) {}

    void Mouse(QEvent::Type type, Qt::MouseButton b) {
        const QPointF at(5, 5);
        QMouseEvent e(type, at, button.mapToGlobal(at), b, type == QEvent::MouseButtonRelease ? Qt::NoButton : b,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &e);
    }
    void Key(QEvent::Type type, int key, bool repeat = false) {
        QKeyEvent e(type, key, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(&button, &e);
    }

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
    Key(QEvent::KeyPress, Qt::Key_Space);
    for (int i = 0; i < 3; ++i) {
        Key(QEvent::KeyRelease, Qt::Key_Space, true);  // the server's repeated release
        Key(QEvent::KeyPress, Qt::Key_Space, true);
    }
    Key(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(log, "PPPPR");
    // Any key counts; Tab only moves the focus.
    log.clear();
    Key(QEvent::KeyPress, Qt::Key_A);
    Key(QEvent::KeyRelease, Qt::Key_A);
    Key(QEvent::KeyPress, Qt::Key_Tab);
    Key(QEvent::KeyRelease, Qt::Key_Tab);
    EXPECT_EQ(log, "PR");
}

TEST_F(JogButtonTest, LosingTheFocusOrBeingDisabledWhileHeldReleases) {
    Key(QEvent::KeyPress, Qt::Key_Down);
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&button, &out);
    EXPECT_EQ(log, "PR");
    QCoreApplication::sendEvent(&button, &out);  // not held: nothing more
    EXPECT_EQ(log, "PR");

    Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    button.setEnabled(false);
    EXPECT_EQ(log, "PRPR");
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton);  // a disabled button does not jog
    EXPECT_EQ(log, "PRPR");
}

}  // namespace
}  // namespace qirel
