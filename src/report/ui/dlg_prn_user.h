// The print setup dialog `dlgPrnUser`: the report options, the approval box,
// the statistic rows and the program's language. OK stores every value and
// writes the settings file; Cancel stores nothing.
#pragma once

#include <QDialog>
#include <array>
#include <filesystem>

#include "core/prompts.h"
#include "report/print_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qirel {

class InputBoxes;

class DlgPrnUser : public QDialog {
    Q_OBJECT

public:
    // Fills the controls from tSettings (cleaning the stored titles of zero
    // bytes) and captions them in tSettings().Language.
    DlgPrnUser(const std::filesystem::path& folder, Prompts& prompts, QWidget* parent = nullptr);
    ~DlgPrnUser() override;

    // What the controls hold now.
    PrintSettingsForm Form() const;
    // The Click of cmdOk: the settings from the controls, the settings file
    // written, the dialog closed (a file that cannot be written is reported).
    void cmdOk_Click();

    QCheckBox* chkPrnUserTitle = nullptr;
    std::array<QLineEdit*, 7> txtBuff{};
    QLabel* lblFontSize = nullptr;
    QComboBox* cboFontSize = nullptr;  // cboFontSize(0)
    std::array<QRadioButton*, 2> optLanguage{};
    QCheckBox* chkPrnHori = nullptr;
    QCheckBox* chkSampInfo = nullptr;
    QCheckBox* chkLotGraph = nullptr;
    QCheckBox* chkGraphTail = nullptr;
    QCheckBox* chkDisResult = nullptr;
    QCheckBox* chkDisGraph = nullptr;
    QCheckBox* chkGraphSave = nullptr;
    QCheckBox* chkMarkBlack = nullptr;  // never shown
    QCheckBox* chkDecision = nullptr;
    QCheckBox* chkRstAver = nullptr;
    QCheckBox* chkKS_Aver = nullptr;
    QCheckBox* chkRstDiff = nullptr;  // never shown
    QCheckBox* chkRstStan = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void Build();
    void Fill(const PrintSettingsForm& form);
    void FormLanguage();
    void OwnTitleRule();
    void ApprovalRule();
    void CommitBox(int box);

    std::filesystem::path folder_;
    Prompts& prompts_;
    InputBoxes* boxes_ = nullptr;
};

}  // namespace qirel
