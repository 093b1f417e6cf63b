// The machine settings dialog `dlgCalibration`: the two-point calibration of
// the speed output, the return speeds, the load ranges and their maximum
// loads, the crosshead direction and the signs of each test kind, the
// indicator's units and its communication type. Locked until a calibration
// password is given; the displacement delay shows only after the service
// password. Adapt stores every control and writes both files at once; OK is
// Adapt and close; Cancel only closes.
#pragma once

#include <QDialog>
#include <array>
#include <filesystem>
#include <memory>

#include "calibration/calibration_lock.h"
#include "calibration/machine_settings.h"
#include "core/prompts.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qirel {

class InputBoxes;
class PasswordBox;

class DlgCalibration : public QDialog {
    Q_OBJECT

public:
    // `lock`: the lock this dialog shares with the A/D linearisation.
    DlgCalibration(const std::filesystem::path& folder, Prompts& prompts, CalibrationLockState& lock,
                   MachineSettingsHost& host, QWidget* parent = nullptr, PasswordChecks checks = ProgramPasswordChecks());
    ~DlgCalibration() override;

    // The Click of cmdAdapt (nothing while it is disabled); false when the
    // operator chose Cancel at a refused entry (the dialog then closes).
    bool Adapt();
    bool LoadRangeChanged() const { return bLoadRangeChanged; }

    QGroupBox* fraSpeed = nullptr;
    QGroupBox* fraInterval = nullptr;  // never shown
    QGroupBox* fraLoad = nullptr;
    QGroupBox* fraDirection = nullptr;
    QGroupBox* fraUnit = nullptr;
    QGroupBox* fraComType = nullptr;
    std::array<QLabel*, 14> lblTitle{};  // (7) is not made
    std::array<QLineEdit*, kSpeedBoxes> txtDA{};
    std::array<QLabel*, 3> lblUnit{};
    std::array<QLabel*, 2> lblDummy{};
    std::array<QRadioButton*, 4> optLoad{};
    std::array<QLineEdit*, 4> txtBuff{};
    std::array<QLabel*, kDirectionRows> lblTest{};
    std::array<QComboBox*, kDirectionRows> cboCrossHead{};
    std::array<QComboBox*, kDirectionRows> cboLoadBuho{};
    std::array<QComboBox*, kDirectionRows> cboDispBuho{};
    std::array<QComboBox*, kDirectionRows> cboExtBuho{};
    QComboBox* cboLoadUnit = nullptr;
    QComboBox* cboDispUnit = nullptr;
    std::array<QRadioButton*, 2> optComType{};
    QLabel* lblInstallation = nullptr;  // why no password may open the dialog (see MissingInstallationNote)
    QPushButton* cmdPassword = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdAdapt = nullptr;

private:
    void Build();
    void FormLanguage();
    void ShowRecords();
    void ShowLockState(bool unlocked);
    void ShowDelay(bool shown);
    void CommitBox(int box);
    MachineSettingsForm FormFromControls() const;
    // The boxes as they stand show the stored values (after Adapt).
    void KeepShownTexts();

    std::filesystem::path folder_;
    Prompts& prompts_;
    CalibrationLockState& lock_;
    MachineSettingsHost& host_;
    CalibrationRecords records_;
    InputBoxes* boxes_ = nullptr;
    PasswordBox* password_ = nullptr;
    PasswordChecks checks_;
    bool bLoadRangeChanged = false;
};

}  // namespace qirel
