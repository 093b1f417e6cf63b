// The password box of the two calibration dialogs: the button `cmdPassword`
// (shown while the dialog is locked) shows the label `lblPassword` and the
// box `txtPassword` (masked, 10 characters) and hides `cmdCancel`. Enter, or
// leaving the box, gives the entry (Esc empties the box); an accepted entry
// unlocks both dialogs (the lock they share), a wrong one is told; the box is then emptied and
// hidden again and `cmdCancel` comes back. The entry is never written anywhere.
#pragma once

#include <QObject>
#include <functional>

#include "calibration/calibration_lock.h"
#include "core/prompts.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qirel {

struct PasswordControls {
    QPushButton* cmdPassword;
    QLabel* lblPassword;
    QLineEdit* txtPassword;
    QPushButton* cmdCancel;
};

class PasswordBox : public QObject {
    Q_OBJECT

public:
    // `unlocked` runs when an entry was accepted.
    PasswordBox(PasswordControls controls, CalibrationDialog dialog, Prompts& prompts, CalibrationLockState& lock,
                PasswordChecks checks, std::function<bool()> saveSettings, std::function<void(const PasswordEntryOutcome&)> unlocked,
                QObject* parent);

    // The Click of `cmdPassword`.
    void Open();
    // Gives what the box holds (Enter, or the box left).
    void Give();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PasswordControls c_;
    CalibrationDialog dialog_;
    Prompts& prompts_;
    CalibrationLockState& lock_;
    PasswordChecks checks_;
    std::function<bool()> saveSettings_;
    std::function<void(const PasswordEntryOutcome&)> unlocked_;
    bool giving_ = false;
};

}  // namespace qirel
