// The A/D linearisation editor `dlgCalibrationAD`: one tab each for the load
// and the displacement (one set of controls serves both), 11 points of input
// and true value with their capture buttons, the segment switches and slopes,
// the correction switch, the even distribution and Adapt, which stores the
// tables of the channels edited in the live tables and writes
// "Calibrat.cfg". Locked until a calibration password is given.
#pragma once

#include <QDialog>
#include <array>
#include <filesystem>

#include "calibration/ad_editor.h"
#include "calibration/calibration_lock.h"
#include "core/prompts.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace qirel {

class InputBoxes;
class PasswordBox;

class DlgCalibrationAD : public QDialog {
    Q_OBJECT

public:
    // `rawValues` are the live readings before their correction (aRawValue),
    // which the capture buttons take; `lock`: the lock this dialog shares
    // with the machine settings.
    DlgCalibrationAD(const std::filesystem::path& folder, Prompts& prompts, CalibrationLockState& lock,
                     const std::array<double, 3>& rawValues, QWidget* parent = nullptr,
                     PasswordChecks checks = ProgramPasswordChecks());
    ~DlgCalibrationAD() override;

    // How an Adapt ended: done (Ok then closes the dialog), back at a
    // refused channel's box for another try (Retry), or to be closed
    // (Cancel at the refusal).
    enum class AdaptEnd { Done, Retry, Close };
    // The Click of cmdAdapt (nothing while it is disabled): every edited
    // channel that can be is stored; a refused one is shown with its reason,
    // and Retry goes back to its box with every edit kept.
    AdaptEnd Adapt();
    const AdEditor& Editor() const { return editor_; }

    QTabBar* sstADch = nullptr;
    QFrame* fraTable = nullptr;
    std::array<QLabel*, 3> lblTitle{};
    std::array<QPushButton*, kAdPoints> cmdGetVolt{};
    std::array<QLineEdit*, kAdBoxes> txtAD{};
    std::array<QCheckBox*, kAdSegments> chkCal{};
    std::array<QLabel*, kAdSegments> lblVector{};
    QCheckBox* chkEnable = nullptr;
    QPushButton* cmdAdapt = nullptr;
    QPushButton* cmdEven = nullptr;
    QLabel* lblInstallation = nullptr;  // why no password may open the dialog (see MissingInstallationNote)
    QPushButton* cmdPassword = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void Build();
    void FormLanguage();
    void ShowChannel(int channel);
    void ShowEditor();
    void EnableControls();
    void ShowLockState();
    void CommitBox(int box);

    std::filesystem::path folder_;
    Prompts& prompts_;
    CalibrationLockState& lock_;
    const std::array<double, 3>& rawValues_;
    AdEditor editor_;
    InputBoxes* boxes_ = nullptr;
    PasswordBox* password_ = nullptr;
    PasswordChecks checks_;
};

}  // namespace qirel
