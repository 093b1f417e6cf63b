// The live limits of the current test kind: the load maximum and minimum of
// the load range in force, the displacement maximum and minimum (checked only
// while a test runs), each with its check box. OK writes "SetCh.cfg"; Cancel
// and closing keep the settings as they were.
#pragma once

#include <QDialog>

#include <array>
#include <filesystem>

#include "machine/limit_setup.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qirel {
class InputBoxes;
}

namespace qirel {

class dlgLimit : public QDialog {
    Q_OBJECT

public:
    // `folder` is the program folder (for "SetCh.cfg").
    explicit dlgLimit(std::filesystem::path folder, QWidget* parent = nullptr);

    QFrame* fraLimit = nullptr;
    std::array<QCheckBox*, 4> chkLimit{};
    std::array<QLineEdit*, 4> txtLimit{};
    std::array<QLabel*, 2> lblLoadUnit{};
    std::array<QLabel*, 2> lblDispUnit{};
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void Form_Load();
    void FormLanguage();
    void BoxLeave(int index);
    void cmdOk_Click();

    std::filesystem::path folder_;
    LimitDialogValues shown_;  // what the dialog showed at opening
    InputBoxes* boxes_ = nullptr;
    int kind_ = 0;   // the test kind being set up
    int range_ = 0;  // the load range whose load limits are edited
};

}  // namespace qirel
