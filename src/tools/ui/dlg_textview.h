// The ASCII conversion dialog `dlgTextview`: a loaded sample's points as a
// table of rows (every point, one per time interval or one per number of
// points, optionally within a range of one channel), shown in a view of all
// rows, and their export to a ".txt" or ".csv" file. Modal; it changes no
// sample and no data file, only its own options in the settings file.
#pragma once

#include <QDialog>
#include <array>
#include <filesystem>
#include <string>

#include "core/prompts.h"
#include "tools/text_view.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTableView;

namespace qirel {

class InputBoxes;

class TextRowsModel;

class dlgTextview : public QDialog, private TextViewWindow {
    Q_OBJECT

public:
    // `folder`: the program folder, where the options are written.
    dlgTextview(Prompts& prompts, std::filesystem::path folder, QWidget* parent = nullptr);
    ~dlgTextview() override;

    // The conversion's logic and state.
    TextView& View() { return view_; }
    TextRowsModel& Rows() { return *model_; }

    std::array<QLabel*, 3> lblTitle{};
    QComboBox* cboFilename = nullptr;
    std::array<QRadioButton*, 2> optKind{};
    // 0 interval, 1 step, 2..11 minimum and maximum of time, displacement,
    // load, elongation and strength (the last four are not shown: they keep
    // the values of the two channels the dialog does not offer).
    std::array<QLineEdit*, 12> txtBuff{};
    std::array<QLabel*, 4> lblUnit{};
    QLabel* lblTotal = nullptr;
    QGroupBox* fraExt = nullptr;
    std::array<QRadioButton*, 2> optTxtCsv{};
    QGroupBox* fraCha = nullptr;
    std::array<QCheckBox*, 6> chkItem{};
    QCheckBox* chkLimit = nullptr;
    std::array<QRadioButton*, 3> optItem{};
    QTableView* grdTextView = nullptr;
    QScrollBar* vsbCnt = nullptr;  // the grid's own vertical scroll bar
    QProgressBar* prbDataRead = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // TextViewWindow
    void SaveTextOptions() override;
    void BuildTextGridHeader() override;
    void ShowTextPage() override;
    void ShowProgress(bool shown) override;
    void SetProgress(int percent) override;
    void SetBusy(bool busy) override;

    void BuildControls();
    void Form_Load();
    void FormLanguage();
    void ApplySamplingRule();
    void ApplyRangeRule();
    // Re-formats box k by its rule (interval, step, range of its channel).
    void Reformat(int k);
    void PaintBox(QLineEdit* box);

    std::filesystem::path folder_;
    Prompts& prompts_;  // also where a failed save of the settings is told
    TextView view_;
    TextRowsModel* model_ = nullptr;
    QButtonGroup* kindGroup_ = nullptr;
    QButtonGroup* extGroup_ = nullptr;
    QButtonGroup* itemGroup_ = nullptr;
    InputBoxes* boxes_ = nullptr;  // txtBuff(0..11)
};

}  // namespace qirel
