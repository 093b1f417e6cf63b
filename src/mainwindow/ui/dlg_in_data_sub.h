// The test-information titles dialog `dlgInDataSub`: the ten field titles,
// the remark title and the company text. OK stores them and writes both
// files; Cancel (and the close box) store nothing and leave the change
// flags of the titles as they were when the dialog opened.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <string>

#include "mainwindow/titles_edit.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace qirel {

class FrmMain;
class InputBoxes;

class DlgInDataSub : public QDialog {
    Q_OBJECT

public:
    explicit DlgInDataSub(FrmMain& main);

    std::array<QLineEdit*, kTitleBoxes> txtBuff{};
    std::array<QCheckBox*, 10> chkLot{};
    QGroupBox* fraCompany = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void CommitBox(int box);
    void Ok();

    FrmMain& main_;
    InputBoxes* boxes_ = nullptr;
    std::array<bool, kRemarkTitleBox + 1> flagsAtOpen_{};
    bool accepted_ = false;
    bool closing_ = false;
};

}  // namespace qirel
