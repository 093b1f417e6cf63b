// A jog held with the mouse or a key ends with the stop as soon as
// something takes its release away: a menu or a dialog opens, the window
// loses the activation or is minimized; a held key is one press, and a jog
// stopped stays stopped until a new press. Asserted on what the simulated
// indicator received after the jog's order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "machine/test_run.h"
#include "machine/ui/jog_button_events.h"
#include "mainwindow/ui/sim_window.h"
#include "mainwindow/ui/test_column_panel.h"
#include "support/delivered_key.h"
#include "support/when_shown.h"

namespace qirel {
namespace {

using test::OrdersFrom;
using test::SimWindow;
using test::Stopped;
using test::WaitFor;

// The window active and `control` holding the keyboard.
void FocusInTheActiveWindow(QWidget& window, QWidget* control) {
    window.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &window; }));
    control->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), control);
}

TEST(JogTakers, AJogHeldWithTheMouseStopsWhenItsReleaseIsTakenAway) {
    SimWindow w({"--noise", "0"}, 0);
    FrmMain& f = *w.window;
    QPushButton* up = f.TestColumn().ForTests().cmdUpFast;
    ASSERT_TRUE(WaitFor([&] { return w.Live().tFrameHandover.Count > 5; }));

    struct Case {
        const char* name;
        std::function<void(std::size_t from)> take;  // takes the release away, until the stop went out
        std::function<void()> undo;
    };
    QWidget other;
    const Case cases[] = {
        {"a menu opens",
         [&](std::size_t from) {
             f.mnuFile->popup(f.mapToGlobal(QPoint(10, 10)));
             EXPECT_TRUE(WaitFor([&] { return Stopped(w, from); }));
         },
         [&] { f.mnuFile->close(); }},
        {"a dialog opens",
         [&](std::size_t from) {
             WhenShown<QDialog>([&, from](QDialog* d) {
                 EXPECT_TRUE(WaitFor([&] { return Stopped(w, from); }));
                 d->reject();
             });
             f.RunCommand(Command::Limit);
         },
         [] {}},
        {"the window loses the activation",
         [&](std::size_t from) {
             other.show();
             other.activateWindow();
             EXPECT_TRUE(WaitFor([&] { return Stopped(w, from); }));
         },
         [&] { other.hide(); }},
        {"the window is minimized",
         [&](std::size_t from) {
             f.showMinimized();
             EXPECT_TRUE(WaitFor([&] { return Stopped(w, from); }));
         },
         [&] { f.showNormal(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The operator's window is the active one when the jog is pressed.
        f.activateWindow();
        ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &f; }));
        const std::size_t from = w.Commands().size();
        QTest::mousePress(up, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return OrdersFrom(w, from).size() >= 2; }));
        c.take(from);
        // The jog's order and speed, then the stop and its zero speed.
        const auto orders = OrdersFrom(w, from);
        ASSERT_EQ(orders.size(), 4u) << ::testing::PrintToString(orders);
        EXPECT_EQ(orders[0], "SH");
        EXPECT_EQ(orders[2], "ST");
        EXPECT_EQ(orders[3], "SC00000");
        c.undo();
        // The release of a jog already stopped sends nothing more: the next
        // case's orders begin with its own jog.
        QTest::mouseRelease(up, Qt::LeftButton);
    }
    const std::size_t from = w.Commands().size();
    QTest::mouseClick(up, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return Stopped(w, from); }));
    EXPECT_EQ(OrdersFrom(w, from).front(), "SH");
}

// Each jog key moves only for a deliberate press: Space, Enter, Return and
// the primary mouse button each give one motion order for the hold and the
// stop at its release; the keys and chords an operator presses on the way
// to somewhere else (Shift, Ctrl, Alt, Meta, Tab, Shift+Tab, the arrows,
// Esc, F1 to F12, letters, digits, Alt+F) and the other mouse buttons send
// nothing; Esc during a jog stops it, and the key held on sends nothing
// more. Asserted on what the simulator received.
TEST(JogTakers, OnlyADeliberatePressMovesTheCrosshead) {
    SimWindow w({"--noise", "0"}, 0);
    FrmMain& f = *w.window;
    const auto& c = f.TestColumn().ForTests();
    ASSERT_TRUE(WaitFor([&] { return w.Live().tFrameHandover.Count > 5; }));
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    std::vector<Key> noPress = {
        {Qt::Key_Shift, Qt::NoModifier},      {Qt::Key_Control, Qt::NoModifier}, {Qt::Key_Alt, Qt::NoModifier},
        {Qt::Key_Meta, Qt::NoModifier},       {Qt::Key_Tab, Qt::NoModifier},     {Qt::Key_Backtab, Qt::ShiftModifier},
        {Qt::Key_Left, Qt::NoModifier},       {Qt::Key_Right, Qt::NoModifier},   {Qt::Key_Up, Qt::NoModifier},
        {Qt::Key_Down, Qt::NoModifier},       {Qt::Key_Escape, Qt::NoModifier},  {Qt::Key_A, Qt::NoModifier},
        {Qt::Key_Q, Qt::ShiftModifier},       {Qt::Key_0, Qt::NoModifier},       {Qt::Key_7, Qt::NoModifier},
        {Qt::Key_F, Qt::AltModifier},         {Qt::Key_Space, Qt::ControlModifier},
        {Qt::Key_Return, Qt::AltModifier},
    };
    for (int k = Qt::Key_F1; k <= Qt::Key_F12; ++k) noPress.push_back({static_cast<Qt::Key>(k), Qt::NoModifier});

    struct Button {
        QPushButton* button;
        const char* order;  // the direction order of its jog
    };
    const Button buttons[] = {{c.cmdUpFast, "SH"}, {c.cmdDownFast, "SL"}, {c.cmdUp0, "SH"}, {c.cmdDown0, "SL"}};
    // A jog held by `press` and let go by `release`: its order and speed,
    // then the stop and its zero speed, nothing else.
    const auto jog = [&](const Button& b, const std::function<void()>& press, const std::function<void()>& release,
                         std::size_t from) {
        press();
        ASSERT_TRUE(WaitFor([&] { return OrdersFrom(w, from).size() >= 2; }));
        release();
        ASSERT_TRUE(WaitFor([&] { return Stopped(w, from); }));
        const auto orders = OrdersFrom(w, from);
        ASSERT_EQ(orders.size(), 4u) << ::testing::PrintToString(orders);
        EXPECT_EQ(orders[0], b.order);
        EXPECT_EQ(orders[1].substr(0, 2), "SC");
        EXPECT_NE(orders[1], "SC00000");
        EXPECT_EQ(orders[2], "ST");
        EXPECT_EQ(orders[3], "SC00000");
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.button->objectName().toStdString());
        const auto focus = [&] { FocusInTheActiveWindow(f, b.button); };
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(QKeySequence(key).toString().toStdString());
            focus();
            const Qt::KeyboardModifiers m = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
            jog(b, [&] { QTest::keyPress(b.button, key, m); }, [&] { QTest::keyRelease(b.button, key, m); },
                w.Commands().size());
            QTest::qWait(3 * JogButtonEvents::kRepeatWaitMs);
        }
        focus();
        jog(b, [&] { QTest::mousePress(b.button, Qt::LeftButton); },
            [&] { QTest::mouseRelease(b.button, Qt::LeftButton); }, w.Commands().size());

        // Nothing else presses: after every key and chord of the table and
        // the other mouse buttons, the orders are those of one jog by Space.
        const std::size_t from = w.Commands().size();
        for (const Key& k : noPress) {
            focus();
            QTest::keyPress(b.button, k.key, k.modifiers);
            QTest::keyRelease(b.button, k.key, k.modifiers);
            // Alt+F opens the File menu.
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        }
        focus();
        for (Qt::MouseButton m : {Qt::RightButton, Qt::MiddleButton}) {
            QTest::mousePress(b.button, m);
            QTest::mouseRelease(b.button, m);
        }
        QTest::qWait(3 * JogButtonEvents::kRepeatWaitMs);
        focus();
        jog(b, [&] { QTest::keyPress(b.button, Qt::Key_Space); }, [&] { QTest::keyRelease(b.button, Qt::Key_Space); },
            from);
        QTest::qWait(3 * JogButtonEvents::kRepeatWaitMs);
    }

    // Esc during a jog: the stop; Space held on and let go sends nothing more.
    QPushButton* up = c.cmdUp0;
    FocusInTheActiveWindow(f, up);
    std::size_t from = w.Commands().size();
    QTest::keyPress(up, Qt::Key_Space);
    ASSERT_TRUE(WaitFor([&] { return OrdersFrom(w, from).size() >= 2; }));
    QTest::keyClick(up, Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([&] { return Stopped(w, from); }));
    for (int i = 0; i < 5; ++i) QTest::keyPress(up, Qt::Key_Space, Qt::NoModifier, -1);
    QTest::keyRelease(up, Qt::Key_Space);
    QTest::qWait(3 * JogButtonEvents::kRepeatWaitMs);
    // The mouse's jog, and Esc.
    QTest::mousePress(up, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return OrdersFrom(w, from).size() >= 6; }));
    QTest::keyClick(up, Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([&] { return OrdersFrom(w, from).size() >= 8; }));
    QTest::mouseRelease(up, Qt::LeftButton);
    const std::size_t afterEsc = w.Commands().size();
    jog({up, "SH"}, [&] { QTest::keyPress(up, Qt::Key_Space); }, [&] { QTest::keyRelease(up, Qt::Key_Space); },
        afterEsc);
    const auto orders = OrdersFrom(w, from);
    ASSERT_GE(orders.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(orders.begin(), orders.begin() + 8),
              (std::vector<std::string>{"SH", orders[1], "ST", "SC00000", "SH", orders[1], "ST", "SC00000"}));
    EXPECT_EQ(OrdersFrom(w, afterEsc).size(), 4u);
}

// Takes the message box that opens next for the test itself (the answerer
// of the other boxes leaves it alone), as it shows.
class BoxCatcher : public QObject {
public:
    explicit BoxCatcher(QPointer<QMessageBox>& box) : box_(box) { qApp->installEventFilter(this); }
    ~BoxCatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (event->type() == QEvent::Show && box && !box_) {
            box->setProperty("qirelAnswered", true);
            box_ = box;
        }
        return false;
    }

private:
    QPointer<QMessageBox>& box_;
};

// The keys of a jog as the window system gives them: to the widget with the
// focus, a held key as a first press and then pairs of a release and a
// press every 40 ms (marked as repeated, or unmarked with one time stamp),
// the shortcut override before each press.
class HeldKey {
public:
    explicit HeldKey(int key) : key_(key) {}
    void Press() { Send(QEvent::KeyPress, Next(), false); }
    // `n` repetitions, every other one unmarked.
    void Repeat(int n) {
        for (int i = 0; i < n; ++i) {
            const quint64 t = Next();
            Send(QEvent::KeyRelease, t, i % 2 == 0);
            Send(QEvent::KeyPress, t, i % 2 == 0);
        }
    }
    void Release() { Send(QEvent::KeyRelease, Next(), false); }
    // A press that the X11 keyboard of Qt marks as a repetition: the first
    // of a key whose last repetition's release went to another program.
    void PressMarkedRepeated() { Send(QEvent::KeyPress, Next(), true); }

private:
    quint64 Next() { return time_ += 40; }
    void Send(QEvent::Type type, quint64 time, bool repeat) {
        ASSERT_TRUE(QApplication::focusWidget() || QApplication::activeWindow());
        test::DeliverKey(type, key_, time, repeat);
    }
    int key_;
    quint64 time_ = 100000;
};

// Space held on "Jog up slow" (10 mm/min): one order for the whole hold,
// whatever the keyboard repeats; the release stops; the indicator going
// silent stops the jog and the key held on moves nothing, nor does another
// key; another window taking the focus stops it; a close asked meanwhile
// is not answered by the key. Each time, only a new press after the
// release jogs again. Asserted on what the simulator received.
TEST(JogTakers, AJogHeldWithAKeyIsOnePressAndStaysStoppedOnceStopped) {
    SimWindow w({"--noise", "0"}, 0);
    FrmMain& f = *w.window;
    QPushButton* up = f.TestColumn().ForTests().cmdUp0;
    tMachineSetup().JogPreset[1] = 4;  // 10 mm/min
    ASSERT_TRUE(WaitFor([&] { return w.Live().tFrameHandover.Count > 5; }));
    const auto focusUp = [&] { FocusInTheActiveWindow(f, up); };
    const std::vector<std::string> jog = {"SH", "SC00100", "ST", "SC00000"};
    const auto jogAgain = [&](std::size_t from) {
        // A new press and its release, after the key's release: the orders
        // since `from` are the stop before and this jog alone.
        focusUp();
        HeldKey key(Qt::Key_Space);
        QTest::qWait(3 * 20);
        key.Press();
        key.Release();
        EXPECT_TRUE(WaitFor([&] { return OrdersFrom(w, from).size() >= 8; }));
    };

    // Held, repeated, released.
    focusUp();
    std::size_t from = w.Commands().size();
    {
        HeldKey key(Qt::Key_Space);
        key.Press();
        ASSERT_TRUE(WaitFor([&] { return OrdersFrom(w, from).size() >= 2; }));
        key.Repeat(25);
        key.Release();
        ASSERT_TRUE(WaitFor([&] { return Stopped(w, from); }));
        EXPECT_EQ(OrdersFrom(w, from), jog);
    }

    // The indicator falls silent while the key is held (the simulator
    // halted): the program stops the jog and says so in a box; the key held
    // on, and another key, move nothing, also once the indicator answers
    // again.
    from = w.Commands().size();
    {
        focusUp();
        HeldKey key(Qt::Key_Space);
        key.Press();
        ASSERT_TRUE(WaitFor([&] { return OrdersFrom(w, from).size() >= 2; }));
        const auto sim = static_cast<pid_t>(w.sim->Process().processId());
        ASSERT_EQ(::kill(sim, SIGSTOP), 0);
        const bool silent =
            WaitFor([&] { return sHistory().find(std::string(kHistoryJogSilent.In(kLanguageEnglish))) != std::string::npos; });
        ::kill(sim, SIGCONT);
        ASSERT_TRUE(silent);
        ASSERT_TRUE(WaitFor([&] { return Stopped(w, from); }));
        ASSERT_TRUE(WaitFor([&] { return sHistory().find("Indicator Answers") != std::string::npos; }));
        const auto& seen = w.answerer.Seen();
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                                [](const auto& b) { return b.text.endsWith("The crosshead was stopped."); }));
        // The box has been answered: the window system gives the window the
        // keys again.
        f.activateWindow();
        ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &f; }));
        key.Repeat(10);
        HeldKey other(Qt::Key_A);
        other.Press();
        other.Release();
        key.Repeat(10);
        key.Release();
        jogAgain(from);
        const auto orders = OrdersFrom(w, from);
        EXPECT_EQ(orders, (std::vector<std::string>{"SH", "SC00100", "ST", "SC00000", "SH", "SC00100", "ST",
                                                    "SC00000"}));
    }

    // Another window takes the focus: the stop; the key's repetitions, now
    // elsewhere, move nothing.
    from = w.Commands().size();
    {
        QWidget other;
        focusUp();
        HeldKey key(Qt::Key_Space);
        key.Press();
        ASSERT_TRUE(WaitFor([&] { return OrdersFrom(w, from).size() >= 2; }));
        other.show();
        other.activateWindow();
        ASSERT_TRUE(WaitFor([&] { return Stopped(w, from); }));
        key.Repeat(10);
        key.Release();
        other.hide();
        jogAgain(from);
        EXPECT_EQ(OrdersFrom(w, from), (std::vector<std::string>{"SH", "SC00100", "ST", "SC00000", "SH", "SC00100",
                                                                 "ST", "SC00000"}));
    }

    // A close asked while the key is held (a window manager's close
    // button): the question takes the key's release away, so the stop goes
    // out; the key held on does not answer the question, which stays until
    // the operator answers No; the program goes on.
    from = w.Commands().size();
    {
        focusUp();
        HeldKey key(Qt::Key_Space);
        key.Press();
        ASSERT_TRUE(WaitFor([&] { return OrdersFrom(w, from).size() >= 2; }));
        QPointer<QMessageBox> question;
        BoxCatcher catcher(question);
        bool stillAsked = false;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(question);
            EXPECT_EQ(question->text(), "Do you want to EXIT this program?");
            question->activateWindow();
            ASSERT_TRUE(WaitFor([&] { return question->isAncestorOf(QApplication::focusWidget()); }));
            EXPECT_TRUE(WaitFor([&] { return Stopped(w, from); }));
            key.Repeat(10);
            key.Release();
            QTest::qWait(3 * 20);
            stillAsked = question && question->isVisible();
            if (question) question->button(QMessageBox::No)->click();
        });
        EXPECT_FALSE(f.close());
        EXPECT_TRUE(stillAsked);
        EXPECT_TRUE(f.isVisible());
        jogAgain(from);
        EXPECT_EQ(OrdersFrom(w, from), (std::vector<std::string>{"SH", "SC00100", "ST", "SC00000", "SH", "SC00100",
                                                                 "ST", "SC00000"}));
    }
}

// Space held on "Jog up slow" when another program takes the keyboard and
// the pointer (the window and the application are no longer active; the
// key's release goes to that program): the stop goes out, and back in the
// program the next press jogs at once, a mouse jog and a key jog each with
// its move and its stop (Space pressed again, as the X11 keyboard gives it:
// marked as a repetition). Asserted on what the simulator received.
TEST(JogTakers, AfterAKeyJogWhoseReleaseWentToAnotherProgramTheNextPressJogs) {
    SimWindow w({"--noise", "0"}, 0);
    FrmMain& f = *w.window;
    QPushButton* up = f.TestColumn().ForTests().cmdUp0;
    tMachineSetup().JogPreset[1] = 4;  // 10 mm/min
    ASSERT_TRUE(WaitFor([&] { return w.Live().tFrameHandover.Count > 5; }));
    const auto focusUp = [&] { FocusInTheActiveWindow(f, up); };
    const std::vector<std::string> jog = {"SH", "SC00100", "ST", "SC00000"};

    focusUp();
    std::size_t from = w.Commands().size();
    HeldKey key(Qt::Key_Space);
    key.Press();
    ASSERT_TRUE(WaitFor([&] { return OrdersFrom(w, from).size() >= 2; }));
    key.Repeat(5);
    // Another program has the keys now.
    QApplication::setActiveWindow(nullptr);
    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    QCoreApplication::sendEvent(qApp, &inactive);
    ASSERT_TRUE(WaitFor([&] { return Stopped(w, from); }));
    EXPECT_EQ(OrdersFrom(w, from), jog);

    // Back in the program: the mouse on the jog button, then Space.
    QApplicationStateChangeEvent active(Qt::ApplicationActive);
    QCoreApplication::sendEvent(qApp, &active);
    QApplication::setActiveWindow(&f);
    focusUp();
    from = w.Commands().size();
    QTest::mousePress(up, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return OrdersFrom(w, from).size() >= 2; }));
    QTest::mouseRelease(up, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return Stopped(w, from); }));
    EXPECT_EQ(OrdersFrom(w, from), jog);

    from = w.Commands().size();
    HeldKey again(Qt::Key_Space);
    again.PressMarkedRepeated();
    ASSERT_TRUE(WaitFor([&] { return OrdersFrom(w, from).size() >= 2; }));
    again.Repeat(5);
    again.Release();
    ASSERT_TRUE(WaitFor([&] { return Stopped(w, from); }));
    EXPECT_EQ(OrdersFrom(w, from), jog);
}

}  // namespace
}  // namespace qirel
