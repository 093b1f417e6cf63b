// A jog held with the mouse ends with the stop as soon as something takes
// its release away: a menu or a dialog opens, the window loses the
// activation or is minimized. Asserted on what the simulated indicator
// received after the jog's order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/ui/sim_window.h"
#include "mainwindow/ui/test_column_panel.h"
#include "support/when_shown.h"

namespace qirel {
namespace {

using test::SimWindow;
using test::WaitFor;

// The commands the simulator received from index `from` on, without their
// framing and without the polls.
std::vector<std::string> OrdersFrom(const SimWindow& w, std::size_t from) {
    std::vector<std::string> out;
    const auto all = w.Commands();
    for (std::size_t i = from; i < all.size(); ++i) {
        std::string c = all[i];
        for (const char* frame : {"\\x02", "\\x03"})
            for (std::size_t at; (at = c.find(frame)) != std::string::npos;) c.erase(at, 4);
        if (c != "L0" && c != "S0") out.push_back(c);
    }
    return out;
}

bool Stopped(const SimWindow& w, std::size_t from) {
    const auto orders = OrdersFrom(w, from);
    return std::find(orders.begin(), orders.end(), "SC00000") != orders.end();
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
        // The release of a jog already stopped stops once more, as every
        // release does; the next case counts from there.
        QTest::mouseRelease(up, Qt::LeftButton);
        EXPECT_TRUE(WaitFor([&] { return OrdersFrom(w, from).size() >= 6; }));
    }
}

}  // namespace
}  // namespace qirel
