// The password dialog `dlgPasswordSet`: the current password (the stored one
// or the master password), the new password and its repetition. OK changes
// the stored password and writes "SetCh.cfg" when the current one is
// accepted and the two new entries are equal; it closes in every case.
#pragma once

#include <QDialog>
#include <array>
#include <filesystem>

#include "calibration/calibration_lock.h"
#include "core/prompts.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qirel {

class InputBoxes;

class DlgPasswordSet : public QDialog {
    Q_OBJECT

public:
    DlgPasswordSet(const std::filesystem::path& folder, Prompts& prompts, QWidget* parent = nullptr,
                   PasswordChecks checks = ProgramPasswordChecks());
    ~DlgPasswordSet() override;

    // The Click of cmdOk: the change, its message, and the dialog closes.
    void cmdOk_Click();

    std::array<QLabel*, 3> lblTitle{};
    std::array<QLineEdit*, 3> txtBuff{};
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void CommitBox(int box);

    std::filesystem::path folder_;
    Prompts& prompts_;
    PasswordChecks checks_;
    InputBoxes* boxes_ = nullptr;
};

}  // namespace qirel
