/*
 * Wires the window's machine controls to ManualMotion. Jog buttons go through a JogButtonEvents
 * filter that turns each hold into one JogPress and one JogRelease, and each option calls its
 * ManualMotion handler once it is selected. The two custom speed boxes commit through InputBoxes,
 * and the tare, return and auto-return controls pass on their clicks. ManualMotion's host calls
 * come back here and go out through the service callbacks. A null widget or an empty callback is
 * skipped, except for SendOrders, which falls back to the host's own version.
 */
#include "machine/ui/machine_controls_qt.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include <vector>

#include "core/ui/behind_dialogs.h"
#include "core/ui/input_boxes.h"
#include "machine/ui/jog_button_events.h"

namespace qirel {

namespace {

// Same order as MachineControlWidgets::jog, so kJogButtons[i] is the motion of w_.jog[i].
constexpr std::array<JogButton, 4> kJogButtons = {JogButton::UpFast, JogButton::DownFast, JogButton::Up,
                                                  JogButton::Down};

// Runs `handler` when the option becomes selected, by the operator or by code.
template <typename F>
void OnSelected(QRadioButton* option, QObject* context, F handler) {
    if (!option) return;
    // toggled fires for the option left as well as the one chosen; only the true half runs the
    // handler, so one selection runs it once.
    QObject::connect(option, &QRadioButton::toggled, context, [handler](bool on) {
        if (on) handler();
    });
}

}  // namespace

MachineControlsQt::MachineControlsQt(MachineControlWidgets widgets, MachineControlServices services,
                                     ManualMotionRecords records, QObject* parent)
    : QObject(parent), w_(widgets), s_(std::move(services)), motion_(records, *this) {
    // Null buttons are left out, so the filter's index differs from the array index; jogButtons
    // maps it back. If jog[0] is null, for example, filter index 0 is the DownFast button and
    // jogButtons[0] is DownFast.
    std::vector<QAbstractButton*> jog;
    std::vector<JogButton> jogButtons;
    for (std::size_t i = 0; i < w_.jog.size(); ++i) {
        if (!w_.jog[i]) continue;
        jog.push_back(w_.jog[i]);
        jogButtons.push_back(kJogButtons[i]);
    }
    // With no jog button at all, no filter exists, jogEvents_ stays null and JogStopped does
    // nothing.
    if (!jog.empty())
        jogEvents_ = new JogButtonEvents(
            jog, [this, jogButtons](int i) { motion_.JogPress(jogButtons[static_cast<std::size_t>(i)]); },
            [this, jogButtons](int i) { motion_.JogRelease(jogButtons[static_cast<std::size_t>(i)]); });
    for (int i = 0; i < 6; ++i)
        OnSelected(w_.optSpeedUnit[static_cast<std::size_t>(i)], this, [this, i] { motion_.SpeedOptionClick(i); });
    if (w_.txtMotor[0] && w_.txtMotor[1]) {
        InputBoxes::Rules rules;
        rules.commit = [this](int i) { MotorBoxLeave(i); };
        // Up and Down go to the other box.
        rules.move = [](int i, int key) { return key == Qt::Key_Up || key == Qt::Key_Down ? 1 - i : -1; };
        rules.enterKeepsText = true;
        rules.numbers = true;
        motorBoxes_ = new InputBoxes({w_.txtMotor[0], w_.txtMotor[1]}, std::move(rules), this);
    }
    for (int i = 0; i < 4; ++i)
        OnSelected(w_.optLoad[static_cast<std::size_t>(i)], this, [this, i] { motion_.LoadRangeClick(i); });
    for (int i = 0; i < 2; ++i) {
        OnSelected(w_.optDisp[static_cast<std::size_t>(i)], this, [this, i] { motion_.DispRangeClick(i); });
        OnSelected(w_.optCurDisp[static_cast<std::size_t>(i)], this, [this, i] { motion_.DispSourceClick(i); });
    }
    if (w_.cmdLoadTare) connect(w_.cmdLoadTare, &QAbstractButton::clicked, this, [this] { motion_.LoadTareClick(); });
    if (w_.cmdDispTare) connect(w_.cmdDispTare, &QAbstractButton::clicked, this, [this] { motion_.DispTareClick(); });
    if (w_.cmdExtTare) connect(w_.cmdExtTare, &QAbstractButton::clicked, this, [this] { motion_.ExtTareClick(); });
    if (w_.chkReturn)
        connect(w_.chkReturn, &QCheckBox::toggled, this, [this](bool on) { motion_.AutoReturnClick(on); });
    // The return runs only when no test runs, whatever pressed it (the
    // mouse, Space, its accessibility action).
    if (w_.cmdReturn) {
        SetActOf(w_.cmdReturn, OperatorAct::Return);
        // The check runs on every click, so a press by keyboard or accessibility action is refused
        // as a mouse press is.
        connect(w_.cmdReturn, &QAbstractButton::clicked, this, [this] {
            if (MayActNow(OperatorAct::Return, w_.cmdReturn)) motion_.ReturnClick();
        });
    }
    for (QAbstractButton* b : w_.jog) SetActOf(b, OperatorAct::Jog);
}

MachineControlsQt::~MachineControlsQt() {
    // The controls may outlive this object (the window deletes its children
    // later): nothing of theirs may call in here any more.
    delete motorBoxes_;
    // Through the QPointer: if the filter already went with its parent button, data() is null and
    // the delete does nothing.
    delete jogEvents_.data();
}

void MachineControlsQt::JogStopped() {
    if (jogEvents_) jogEvents_->Stopped();
}

void MachineControlsQt::SendOrder(std::string_view Buffer) {
    if (s_.sendOrder) s_.sendOrder(Buffer);
}

void MachineControlsQt::SendOrders(std::span<const std::string> orders) {
    // Without a batch callback, the host's own SendOrders handles the list.
    if (s_.sendOrders) s_.sendOrders(orders);
    else ManualMotionHost::SendOrders(orders);
}

void MachineControlsQt::ShowMotionSlider(int value) {
    if (w_.sliMControl) w_.sliMControl->setValue(value);
}

void MachineControlsQt::CancelPendingAutoReturn() {
    if (s_.cancelPendingAutoReturn) s_.cancelPendingAutoReturn();
}

void MachineControlsQt::SetReturnEnabled(bool enabled) {
    if (w_.cmdReturn) w_.cmdReturn->setEnabled(enabled);
}

void MachineControlsQt::SaveCalibration() {
    if (s_.saveCalibration) s_.saveCalibration();
}

void MachineControlsQt::SaveSettings() {
    if (s_.saveSettings) s_.saveSettings();
}

void MachineControlsQt::ShowCrossheadRange() {
    if (s_.showCrossheadRange) s_.showCrossheadRange();
}

void MachineControlsQt::MotorBoxLeave(int index) {
    // Only the commit rule calls this, and that rule exists only once motorBoxes_ does. The box's
    // entry goes to CustomSpeedLeave, and the text it returns replaces the box's text.
    motorBoxes_->Set(index, motion_.CustomSpeedLeave(index, motorBoxes_->Entry(index)));
}

void MachineControlsQt::CommitEdits() {
    if (motorBoxes_) motorBoxes_->CommitEdits();
}

}  // namespace qirel
