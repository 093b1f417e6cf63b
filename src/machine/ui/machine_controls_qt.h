// The machine controls of the main window wired to their logic (ManualMotion):
// the four jog buttons, the speed options and the two custom speed boxes, the
// motion slider, the load range and displacement channel options, the two
// tare buttons, the return button, the automatic-return box and the
// displacement-source options. The window builds the controls and hands them
// over; what the controls need of the rest of the program comes in as
// callbacks.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "machine/manual_motion.h"

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSlider;

namespace qirel {

class InputBoxes;
class JogButtonEvents;

struct MachineControlWidgets {
    // `cmdUpFast`, `cmdDownFast`, `cmdUp(0)`, `cmdDown(0)`.
    std::array<QAbstractButton*, 4> jog{};
    std::array<QRadioButton*, 6> optSpeedUnit{};
    std::array<QLineEdit*, 2> txtMotor{};
    QSlider* sliMControl = nullptr;
    std::array<QRadioButton*, 4> optLoad{};
    std::array<QRadioButton*, 2> optDisp{};
    QAbstractButton* cmdLoadTare = nullptr;
    QAbstractButton* cmdDispTare = nullptr;
    QAbstractButton* cmdExtTare = nullptr;  // never shown; pressed by the test run
    QCheckBox* chkReturn = nullptr;
    QAbstractButton* cmdReturn = nullptr;
    std::array<QRadioButton*, 2> optCurDisp{};
};

struct MachineControlServices {
    std::function<void(std::string_view)> sendOrder;   // the command queue
    std::function<void(std::span<const std::string>)> sendOrders;  // the same, back to back
    std::function<void()> saveCalibration;             // "Calibrat.cfg"
    std::function<void()> saveSettings;                // "SetCh.cfg"
    std::function<void()> showCrossheadRange;          // the crosshead label
    std::function<void()> cancelPendingAutoReturn;     // the one-shot timer's return job
};

class MachineControlsQt : public QObject, private ManualMotionHost {
    Q_OBJECT

public:
    MachineControlsQt(MachineControlWidgets widgets, MachineControlServices services, ManualMotionRecords records,
                      QObject* parent = nullptr);
    ~MachineControlsQt() override;

    ManualMotion& Motion() { return motion_; }
    // Commits a custom speed box that holds an edit not committed yet.
    void CommitEdits();

    // The program has stopped the crosshead (a fault, a limit, the Stop
    // button): a jog held now is over, and its release sends nothing more.
    void JogStopped();


private:
    // ManualMotionHost
    void SendOrder(std::string_view Buffer) override;
    void SendOrders(std::span<const std::string> orders) override;
    void ShowMotionSlider(int value) override;
    void CancelPendingAutoReturn() override;
    void SetReturnEnabled(bool enabled) override;
    void SaveCalibration() override;
    void SaveSettings() override;
    void ShowCrossheadRange() override;

    void MotorBoxLeave(int index);

    MachineControlWidgets w_;
    MachineControlServices s_;
    QPointer<JogButtonEvents> jogEvents_;  // the four jog buttons
    ManualMotion motion_;
    InputBoxes* motorBoxes_ = nullptr;  // the two custom speed boxes
};

}  // namespace qirel
