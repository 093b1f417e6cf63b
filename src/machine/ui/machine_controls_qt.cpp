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

#include "machine/ui/jog_button_events.h"

namespace qirel {

namespace {

constexpr std::array<JogButton, 4> kJogButtons = {JogButton::UpFast, JogButton::DownFast, JogButton::Up,
                                                  JogButton::Down};

// Runs `handler` when the option becomes selected, by the operator or by code.
template <typename F>
void OnSelected(QRadioButton* option, QObject* context, F handler) {
    if (!option) return;
    QObject::connect(option, &QRadioButton::toggled, context, [handler](bool on) {
        if (on) handler();
    });
}

}  // namespace

MachineControlsQt::MachineControlsQt(MachineControlWidgets widgets, MachineControlServices services,
                                     ManualMotionRecords records, QObject* parent)
    : QObject(parent), w_(widgets), s_(std::move(services)), motion_(records, *this) {
    std::vector<QAbstractButton*> jog;
    std::vector<JogButton> jogButtons;
    for (std::size_t i = 0; i < w_.jog.size(); ++i) {
        if (!w_.jog[i]) continue;
        jog.push_back(w_.jog[i]);
        jogButtons.push_back(kJogButtons[i]);
    }
    if (!jog.empty())
        jogEvents_ = new JogButtonEvents(
            jog, [this, jogButtons](int i) { motion_.JogPress(jogButtons[static_cast<std::size_t>(i)]); },
            [this, jogButtons](int i) { motion_.JogRelease(jogButtons[static_cast<std::size_t>(i)]); });
    for (int i = 0; i < 6; ++i)
        OnSelected(w_.optSpeedUnit[static_cast<std::size_t>(i)], this, [this, i] { motion_.SpeedOptionClick(i); });
    for (QLineEdit* box : w_.txtMotor)
        if (box) box->installEventFilter(this);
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
    if (w_.cmdReturn) connect(w_.cmdReturn, &QAbstractButton::clicked, this, [this] { motion_.ReturnClick(); });
}

MachineControlsQt::~MachineControlsQt() {
    // The controls may outlive this object (the window deletes its children
    // later): nothing of theirs may call in here any more.
    for (QLineEdit* box : w_.txtMotor)
        if (box) box->removeEventFilter(this);
    delete jogEvents_.data();
}

void MachineControlsQt::JogStopped() {
    if (jogEvents_) jogEvents_->Stopped();
}

void MachineControlsQt::SendOrder(std::string_view Buffer) {
    if (s_.sendOrder) s_.sendOrder(Buffer);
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

int MachineControlsQt::MotorBox(QObject* watched) const {
    for (int i = 0; i < 2; ++i)
        if (watched == w_.txtMotor[static_cast<std::size_t>(i)]) return i;
    return -1;
}

void MachineControlsQt::MotorBoxFocus(int index) {
    QLineEdit* box = w_.txtMotor[static_cast<std::size_t>(index)];
    oldText_[static_cast<std::size_t>(index)] = box->text();
    // After the click that gave the focus has placed the cursor.
    QTimer::singleShot(0, box, [box] {
        if (box->hasFocus()) box->selectAll();
    });
    box->selectAll();
}

void MachineControlsQt::MotorBoxLeave(int index) {
    QLineEdit* box = w_.txtMotor[static_cast<std::size_t>(index)];
    // The box's text at the focus is the program's: it sets the box only at
    // start-up and here, before the focus is taken again.
    const std::string shown = motion_.CustomSpeedLeave(index, box->text().toStdString(),
                                                       oldText_[static_cast<std::size_t>(index)].toStdString());
    box->setText(QString::fromStdString(shown));
}

bool MachineControlsQt::eventFilter(QObject* watched, QEvent* event) {
    const int index = MotorBox(watched);
    if (index < 0) return false;
    QLineEdit* box = w_.txtMotor[static_cast<std::size_t>(index)];
    switch (event->type()) {
        case QEvent::FocusIn:
            MotorBoxFocus(index);
            break;
        case QEvent::FocusOut:
            MotorBoxLeave(index);
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                MotorBoxLeave(index);
                MotorBoxFocus(index);
                return true;
            }
            if (key == Qt::Key_Escape) {
                box->setText(oldText_[static_cast<std::size_t>(index)]);
                MotorBoxFocus(index);
                return true;
            }
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                if (QLineEdit* other = w_.txtMotor[static_cast<std::size_t>(1 - index)])
                    other->setFocus(Qt::OtherFocusReason);
                return true;
            }
            break;
        }
        default:
            break;
    }
    return false;
}

}  // namespace qirel
