// The break detection setup of the current test kind: the two load tests
// (step between two readings, fall from the maximum once armed) and the
// displacement jump, each over an explanatory sketch. OK writes "SetCh.cfg";
// Cancel and closing keep the settings as they were.
#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <filesystem>

#include "machine/break_setup.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qirel {
class InputBoxes;
}

namespace qirel {

// One explanatory sketch: the load tests or the displacement test, with
// Korean or English labels.
class BreakSketch : public QWidget {
    Q_OBJECT

public:
    enum Kind { LoadKorean = 0, DispKorean = 1, LoadEnglish = 2, DispEnglish = 3 };
    BreakSketch(Kind kind, QWidget* parent = nullptr);
    // The design size of the picture in pixels (it is stretched over its place).
    static QSize DesignSize(Kind kind);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
};

class dlgBreak : public QDialog {
    Q_OBJECT

public:
    // `folder` is the program folder (for "SetCh.cfg").
    explicit dlgBreak(std::filesystem::path folder, QWidget* parent = nullptr);

    QGroupBox* fraLoad = nullptr;
    QGroupBox* fraDisp = nullptr;
    std::array<QCheckBox*, 2> chkBrk{};
    std::array<QLineEdit*, 4> txtBrk{};
    std::array<QLabel*, 4> lblUnit{};
    std::array<BreakSketch*, 4> imgInfo{};
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void Form_Load();
    void FormLanguage();
    void chkBrk_Click(int index);
    void BoxLeave(int index);
    void cmdOk_Click();

    std::filesystem::path folder_;
    BreakDialogValues shown_;   // what the dialog showed at opening
    InputBoxes* boxes_ = nullptr;
    int kind_ = 0;              // the test kind being set up
};

}  // namespace qirel
