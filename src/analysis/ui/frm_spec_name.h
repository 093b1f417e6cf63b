// The result item names dialog `frmSpecName`: the names of the 35 result
// items for each test kind, in the current language. Edits of several kinds
// gather in a working copy; Adapt stores them all, writes the settings file
// and lays the result grid out again with the new titles; OK is Adapt and
// close; Cancel and the close box drop the working copy.
#pragma once

#include <array>
#include <filesystem>

#include "analysis/spec_setup.h"
#include "analysis/ui/setup_dialogs.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace qirel {

class LotResults;

class FrmSpecName : public SetupDialog {
    Q_OBJECT

public:
    // Adapt lays the result grid of `lot` out again with the new titles.
    FrmSpecName(const std::filesystem::path& folder, Prompts& prompts, LotResults& lot, QWidget* parent = nullptr);

    std::array<QRadioButton*, kSetupKinds> optKind{};
    std::array<QLabel*, kSetupItems> lblItem{};
    std::array<QLineEdit*, kSetupItems> txtBuff{};

    // The kind whose names the boxes show.
    int EditKind() const { return nEditKind_; }

protected:
    std::string CommitBox(int box, const std::string& text) override;
    int BoxForKey(int box, int key) const override;
    bool Store(const std::filesystem::path& folder) override;

private:
    void ShowKind(int kind);
    void FormLanguage();

    LotResults& lot_;
    ItemNameEditor aEditNames_;
    int nEditKind_ = 0;
    int language_ = 1;
};

}  // namespace qirel
