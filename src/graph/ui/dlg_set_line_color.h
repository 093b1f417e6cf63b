// The line colour dialog `dlgSetLineColor`: the colours of the stored curves
// (ten loaded-sample slots by load, displacement, strength and elongation),
// the two yield line colours, and the curve widths on the screen and on
// paper. A press of a colour swatch opens the colour chooser; OK stores the
// choices, has the main window recolour its graph labels and writes
// "SetCh.cfg"; Cancel discards them. The curves take the new colours at their
// next redraw. Each colour is a button that Tab reaches: Space, Enter or a
// click opens the colour chooser.
#pragma once

#include <QDialog>
#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "graph/line_colors.h"

class QAbstractButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qirel {

class InputBoxes;

class dlgSetLineColor : public QDialog {
    Q_OBJECT

public:
    // `recolorGraphLabels`: the main window's graph labels take the colours of
    // slot 0 once OK has stored them (may be empty).
    dlgSetLineColor(const std::filesystem::path& folder, std::function<void()> recolorGraphLabels,
                    QWidget* parent = nullptr);

    // What the dialog shows.
    LineColorForm Form() const;
    // A press of lblFile(i) (yield false) or lblYield(i) (yield true): the
    // colour chooser, starting from nothing chosen; its Cancel keeps the
    // swatch's colour.
    void PickColor(bool yield, int index);

    QGroupBox* fraTemp = nullptr;
    std::array<QLabel*, 12> lblTitle{};  // 0..9 the slot rows, 10 and 11 the width titles
    // The colour swatches, each its quantity's name in its colour.
    std::array<QAbstractButton*, kColorLabels> lblFile{};
    QGroupBox* fraYield = nullptr;
    std::array<QAbstractButton*, 2> lblYield{};
    QGroupBox* fraSline = nullptr;
    std::array<QLineEdit*, 2> txtLineW{};
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void BuildControls();
    void Form_Load();
    void FormLanguage();
    void cmdOk_Click();
    void WidthLeft(int box);

    std::filesystem::path folder_;
    std::function<void()> recolorGraphLabels_;
    InputBoxes* boxes_ = nullptr;
};

}  // namespace qirel
