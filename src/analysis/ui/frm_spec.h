// The result view and spec setup dialog `frmSpec`: for the current test kind,
// which result items the grid shows, in which order, and their two spec
// texts. Adapt stores them, writes the settings file and lays the result grid
// out again; OK is Adapt and close; Cancel and the close box only close.
#pragma once

#include <QDialog>
#include <array>
#include <filesystem>
#include <string>

#include "analysis/spec_setup.h"
#include "core/prompts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qirel {

class FrmSpec : public QDialog {
    Q_OBJECT

public:
    // `folder` holds the settings file; failures are told through `prompts`.
    FrmSpec(const std::filesystem::path& folder, Prompts& prompts, QWidget* parent = nullptr);

    std::array<QCheckBox*, kSetupItems> chkSpec{};
    std::array<QComboBox*, kSetupItems> cboSpec{};
    std::array<QLineEdit*, 2 * kSetupItems> txtBuff{};
    std::array<QLabel*, kSetupItems> lblUnit{};
    std::array<QLabel*, 6> lblTitle{};
    QLabel* lblMsg = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdAdapt = nullptr;

    // The Click of cmdAdapt (nothing while it is disabled).
    void Adapt();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillOrderCombos();
    void FormLanguage();
    void FocusBox(int box);
    void LeaveBox(int box);
    int BoxOf(QObject* o) const;
    SpecChoice Choice() const;

    std::filesystem::path folder_;
    Prompts& prompts_;
    int kind_ = 0;
    std::string oldText_;  // the text of the focused box when it took the focus
};

}  // namespace qirel
