// The folder settings dialog `dlgSurrounding`: the data folder of each test
// kind, the ERP folder and its switch, the folder synchronisation and the
// report's logo file. A row's folder button makes the typed folder and opens
// the folder chooser of the dialog's prompts there; OK makes the missing folders, stores everything
// and writes the settings file; Cancel stores nothing.
#pragma once

#include <QDialog>
#include <array>
#include <filesystem>
#include <string>

#include "core/prompts.h"
#include "report/folder_settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qirel {

class InputBoxes;

class DlgSurrounding : public QDialog {
    Q_OBJECT

public:
    DlgSurrounding(const std::filesystem::path& folder, Prompts& prompts, QWidget* parent = nullptr);
    ~DlgSurrounding() override;

    FolderSettingsForm Form() const;
    // The Click of cmdGetFolder(row), of cmdGetLogo(0) and of cmdOk.
    void cmdGetFolder_Click(int row);
    void cmdGetLogo_Click();
    void cmdOk_Click();
    // The box's tooltip: its whole text when the text is wider than the box.
    void UpdateTip(int box);

    std::array<QLabel*, 8> lblTitle{};
    std::array<QLineEdit*, kFolderBoxes> txtBuff{};
    std::array<QPushButton*, 8> cmdGetFolder{};
    QPushButton* cmdGetLogo = nullptr;  // cmdGetLogo(0)
    QCheckBox* chkERP_Folder = nullptr;
    QCheckBox* chkCommFolder = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void FormLanguage();
    void CommitBox(int box);

    std::filesystem::path folder_;
    Prompts& prompts_;
    InputBoxes* boxes_ = nullptr;
};

}  // namespace qirel
