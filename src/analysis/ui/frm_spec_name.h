// The result item names dialog `frmSpecName`: the names of the 35 result
// items for each test kind, in the current language. Edits of several kinds
// gather in a working copy; Adapt stores them all, writes the settings file
// and lays the result grid out again with the new titles; OK is Adapt and
// close; Cancel and the close box drop the working copy.
#pragma once

#include <QDialog>
#include <array>
#include <filesystem>
#include <string>

#include "analysis/spec_setup.h"
#include "core/prompts.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qirel {

class FrmSpecName : public QDialog {
    Q_OBJECT

public:
    FrmSpecName(const std::filesystem::path& folder, Prompts& prompts, QWidget* parent = nullptr);

    std::array<QRadioButton*, kSetupKinds> optKind{};
    std::array<QLabel*, kSetupItems> lblItem{};
    std::array<QLineEdit*, kSetupItems> txtBuff{};
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdAdapt = nullptr;

    // The kind whose names the boxes show.
    int EditKind() const { return nEditKind_; }
    // The Click of cmdAdapt (nothing while it is disabled).
    void Adapt();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowKind(int kind);
    void FormLanguage();
    void FocusBox(int box);
    void LeaveBox(int box);
    int BoxOf(QObject* o) const;

    std::filesystem::path folder_;
    Prompts& prompts_;
    ItemNameEditor aEditNames_;
    int nEditKind_ = 0;
    int language_ = 1;
    std::string oldText_;
};

}  // namespace qirel
