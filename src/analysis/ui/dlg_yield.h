// The yield setup dialog `dlgYield`: how the automatic yield detection
// works (the analysis band as percentages of the maximum load, the offset and
// what it is a fraction of) and whether the construction lines are drawn;
// and the re-yield, which detects the yield of every loaded sample again with
// these settings, writes each sample's result record into its data file and
// refreshes the results, the result grid and the graph.
//
// Adapt stores the controls into the settings, writes the settings file and
// redraws the graph (the lines appear or disappear at once); OK is Adapt and
// close; Cancel and the close box only close. The boxes show percentages, the
// settings hold fractions.
#pragma once

#include <array>
#include <string>
#include <filesystem>

#include "analysis/ui/setup_dialogs.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace qirel {

struct GraphScreen;
class LotResults;

class DlgYield : public SetupDialog {
    Q_OBJECT

public:
    // `folder` holds the settings file; questions and failures go through
    // `prompts`; `screen` is the graph redrawn with the new lines; the
    // re-yield recomputes `lot`.
    DlgYield(const std::filesystem::path& folder, Prompts& prompts, GraphScreen& screen, LotResults& lot,
             QWidget* parent = nullptr);

    QGroupBox* fraYield = nullptr;
    QCheckBox* chkYieldLine = nullptr;
    std::array<QRadioButton*, 2> optYield{};
    // MaxRatio, UpperRatio, LowerRatio and Offset, in percent.
    std::array<QLineEdit*, 4> txtBuff{};
    std::array<QLabel*, 5> lblYieldTitle{};
    std::array<QLabel*, 4> lblPercent{};
    QPushButton* cmdReYield = nullptr;

    // The Click of cmdReYield: Adapt (without its redraw), the edited test
    // information offered to the files, then the re-yield of every loaded
    // sample (analysis/re_yield.h) and the redraw; one message lists the
    // files that could not be updated.
    void ReYield();

protected:
    std::string CommitBox(int box, const std::string& text) override;
    int BoxForKey(int box, int key) const override;
    bool Store(const std::filesystem::path& folder) override;

private:
    void FormLanguage();

    Prompts& prompts_;
    GraphScreen& screen_;
    LotResults& lot_;
    bool reYielding_ = false;  // Adapt as the first step of the re-yield: no redraw
};

}  // namespace qirel
