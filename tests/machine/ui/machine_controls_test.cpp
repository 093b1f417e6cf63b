// The machine controls wired to their logic: jog buttons, speed options and
// custom boxes (focus, Enter, Esc, arrows), range options, tares and return.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <string>
#include <vector>

#include "machine/conditioning.h"
#include "machine/ui/machine_controls_qt.h"

namespace qirel {
namespace {

// Fixture that builds one window holding every machine control, wires MachineControlsQt to
// services that only append to `log`, and gives it records owned by the fixture, so each test
// checks both the records and the exact order of orders and saves.
class MachineControlsTest : public ::testing::Test {
protected:
    MachineControlsTest() {
        // The shown load unit and the indicator's load unit are set to the same value.
        settings.IndUnits.Load = settings.Units.Load = 3;
        setup = MachineSetupRecord::Defaults();
        ranges = RangeOutputRecord::Defaults();
        auto* layout = new QVBoxLayout(&window);
        MachineControlWidgets w;
        // Each element is bound by reference, so the new widget lands in `w`; the layout parents
        // it to `window`, which owns and deletes it.
        for (auto*& b : w.jog) layout->addWidget(b = new QPushButton(&window));
        for (auto*& o : w.optSpeedUnit) layout->addWidget(o = new QRadioButton(&window));
        for (auto*& t : w.txtMotor) layout->addWidget(t = new QLineEdit(&window));
        layout->addWidget(w.sliMControl = new QSlider(&window));
        w.sliMControl->setRange(-30, 30);
        // Qt groups auto-exclusive radio buttons by their parent, so the load range options need a
        // parent apart from the speed-unit options, or checking one would uncheck the other.
        auto* loads = new QWidget(&window);  // an option group of its own
        auto* loadLayout = new QVBoxLayout(loads);
        for (auto*& o : w.optLoad) loadLayout->addWidget(o = new QRadioButton(loads));
        layout->addWidget(loads);
        layout->addWidget(w.cmdLoadTare = new QPushButton(&window));
        layout->addWidget(w.cmdDispTare = new QPushButton(&window));
        layout->addWidget(w.chkReturn = new QCheckBox(&window));
        layout->addWidget(w.cmdReturn = new QPushButton(&window));
        layout->addWidget(other = new QPushButton(&window));
        // The same widget pointers stay reachable after `w` is handed to the controls, so tests
        // can press and check them.
        widgets = w;
        MachineControlServices s;
        s.sendOrder = [this](std::string_view b) {
            std::string t;
            // The framing bytes \x02 and \x03 are logged as < and >, so a framed "SL" reads as
            // "<SL>" in the expectations.
            for (char c : b) t += c == '\x02' ? '<' : c == '\x03' ? '>' : c;
            log.push_back(t);
        };
        s.saveCalibration = [this] { log.push_back("save calibration"); };
        s.saveSettings = [this] { log.push_back("save settings"); };
        s.showCrossheadRange = [this] { log.push_back("crosshead label"); };
        s.cancelPendingAutoReturn = [this] { log.push_back("cancel return"); };
        // Declared last among the members, `controls` is destroyed before the widgets and records
        // it points to.
        controls = std::make_unique<MachineControlsQt>(w, s,
                                                        ManualMotionRecords{&settings, &setup, &ranges, &conditioner, &prev});
        window.show();
        // The window must be active for setFocus to deliver the focus-in and focus-out events the
        // custom speed boxes act on.
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }

    void Focus(QWidget* w) {
        // Events are processed so the leaving box's focus-out handler has stored its value before
        // the test checks it.
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }

    SettingsRecord settings;
    MachineSetupRecord setup;
    RangeOutputRecord ranges;
    std::array<LinearisationTable, 3> tables{};
    std::array<double, 3> raw{}, cur{}, prev{};
    Conditioner conditioner{{&settings, &setup, &ranges, &tables}, {&raw, &cur}};
    QWidget window;
    QPushButton* other = nullptr;
    MachineControlWidgets widgets;
    std::vector<std::string> log;
    std::unique_ptr<MachineControlsQt> controls;
};

TEST_F(MachineControlsTest, JogButtonsSpeedOptionsAndSlider) {
    widgets.optSpeedUnit[3]->setChecked(true);
    // Choosing speed option 3 stores it as JogPreset[1] and saves calibration at once.
    EXPECT_EQ(setup.JogPreset[1], 3);
    EXPECT_EQ(log, std::vector<std::string>{"save calibration"});
    log.clear();
    QTest::mousePress(widgets.jog[3], Qt::LeftButton);  // cmdDown(0) at 50 mm/min
    EXPECT_EQ(widgets.sliMControl->value(), 3);
    QTest::mouseRelease(widgets.jog[3], Qt::LeftButton);
    // Each press and each release first cancels a pending auto return; the press sends its mode
    // order and then the speed as SC00500, and the release sends ST and a zero speed.
    EXPECT_EQ(log, (std::vector<std::string>{"cancel return", "<SL>", "<SC00500>", "cancel return", "<ST>",
                                             "<SC00000>"}));
    EXPECT_EQ(widgets.sliMControl->value(), 0);
    EXPECT_FALSE(widgets.cmdReturn->isEnabled());
}

TEST_F(MachineControlsTest, CustomSpeedBoxes) {
    QLineEdit* fast = widgets.txtMotor[0];
    QLineEdit* slow = widgets.txtMotor[1];
    fast->setText("100.0");
    slow->setText("5.0");
    // The operator types over the whole text.
    const auto type = [](QLineEdit* box, const QString& text) {
        // Selecting all before inserting replaces the whole text, as typing over a selection does.
        box->selectAll();
        box->insert(text);
    };

    // Leaving stores the number read and shows it with one decimal.
    Focus(slow);
    EXPECT_EQ(slow->selectedText(), "5.0");
    type(slow, "7.25");
    Focus(other);
    // The box shows 7.3, one decimal, while 7.25 is stored unrounded.
    EXPECT_EQ(slow->text(), "7.3");
    EXPECT_EQ(setup.JogSpeed[1], 7.25);
    EXPECT_EQ(log, std::vector<std::string>{"save calibration"});
    // Passing through keeps the speed; the text it shows, typed, is stored.
    Focus(slow);
    // Leaving with untouched text stores nothing, so 7.25 survives although the box reads 7.3.
    Focus(other);
    EXPECT_EQ(setup.JogSpeed[1], 7.25);
    Focus(slow);
    type(slow, "7.3");
    Focus(other);
    EXPECT_EQ(setup.JogSpeed[1], 7.3);

    // Enter commits and selects the new text; Esc brings back the text the box had.
    Focus(fast);
    type(fast, "abc");
    QTest::keyClick(fast, Qt::Key_Return);
    // Text that reads as no number is stored as 0 and shown as "0.0".
    EXPECT_EQ(fast->text(), "0.0");
    EXPECT_EQ(fast->selectedText(), "0.0");
    EXPECT_EQ(setup.JogSpeed[0], 0.0);
    type(fast, "250");
    // Esc brings back the last committed "0.0", not the typed "250".
    QTest::keyClick(fast, Qt::Key_Escape);
    EXPECT_EQ(fast->text(), "0.0");
    EXPECT_EQ(setup.JogSpeed[0], 0.0);

    // The arrows move to the other box (leaving this one).
    type(fast, "300");
    // Moving off with an arrow is a leave, so "300" is stored as it goes.
    QTest::keyClick(fast, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_TRUE(slow->hasFocus());
    EXPECT_EQ(setup.JogSpeed[0], 300.0);
    QTest::keyClick(slow, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_TRUE(fast->hasFocus());
}

TEST_F(MachineControlsTest, RangeOptionsTaresAndReturn) {
    widgets.optLoad[2]->setChecked(true);
    EXPECT_EQ(ranges.LoadRange, 2);
    // A range choice sends LC, saves calibration, then refreshes the crosshead label, in that
    // order.
    EXPECT_EQ(log, (std::vector<std::string>{"LC", "save calibration", "crosshead label"}));
    log.clear();
    QTest::mouseClick(widgets.cmdLoadTare, Qt::LeftButton);
    QTest::mouseClick(widgets.cmdDispTare, Qt::LeftButton);
    widgets.chkReturn->setChecked(true);
    EXPECT_EQ(settings.TestCond.AutoReturn, -1);
    QTest::mouseClick(widgets.cmdReturn, Qt::LeftButton);
    // Checking auto return only saves settings; the return button's order is framed, the tare
    // orders are not.
    EXPECT_EQ(log, (std::vector<std::string>{"LZ", "SZ", "save settings", "<SU>"}));
}

}  // namespace
}  // namespace qirel
