// The result view and spec setup dialog `frmSpec`: for the current test kind,
// which result items the grid shows, in which order, and their two spec
// texts. Adapt stores them, writes the settings file and lays the result grid
// out again; OK is Adapt and close; Cancel and the close box only close.
#pragma once

#include <array>
#include <filesystem>

#include "analysis/spec_setup.h"
#include "analysis/ui/setup_dialogs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace qirel {

class LotResults;

class FrmSpec : public SetupDialog {
    Q_OBJECT

public:
    // `folder` holds the settings file; failures are told through `prompts`;
    // Adapt lays the result grid of `lot` out again.
    FrmSpec(const std::filesystem::path& folder, Prompts& prompts, LotResults& lot, QWidget* parent = nullptr);

    std::array<QCheckBox*, kSetupItems> chkSpec{};
    std::array<QComboBox*, kSetupItems> cboSpec{};
    std::array<QLineEdit*, 2 * kSetupItems> txtBuff{};
    std::array<QLabel*, kSetupItems> lblUnit{};
    std::array<QLabel*, 6> lblTitle{};
    QLabel* lblMsg = nullptr;

protected:
    std::string CommitBox(int box, const std::string& text) override;
    int BoxForKey(int box, int key) const override;
    bool Store(const std::filesystem::path& folder) override;

private:
    void FillOrderCombos();
    void FormLanguage();
    SpecChoice Choice() const;

    LotResults& lot_;
    int kind_ = 0;
};

}  // namespace qirel
