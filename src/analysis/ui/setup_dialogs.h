// What the result-item dialogs share: a fixed dialog with OK, Cancel and
// Adapt, rows of items, text boxes that follow the input-box rules, and the
// message when the settings file cannot be written.
#pragma once

#include <QDialog>
#include <QSpacerItem>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "core/prompts.h"
#include "core/ui/qt_text.h"

class QBoxLayout;
class QLineEdit;
class QPushButton;

namespace qirel {

class InputBoxes;

// Rows of items: 270 twips apart, with a gap of 90 twips between groups.
inline constexpr int kSetupRowHeight = 20;
inline constexpr int kSetupGroupGap = 6;

// The extra space before the first row of a group.
inline QSpacerItem* GroupGap() { return new QSpacerItem(0, kSetupGroupGap, QSizePolicy::Minimum, QSizePolicy::Fixed); }

// A fixed dialog (a title and a close box, no minimise or maximise button)
// with an Adapt button: Adapt opens disabled, any change enables it, and
// Adapt then stores, writes the settings file and disables itself; OK is
// Adapt and close; Cancel and the close box only close.
//
// Its text boxes follow the input-box rules (core/ui/input_boxes.h): leaving
// a box the operator edited (or Enter, which then selects the text again)
// commits it and enables Adapt; Esc puts the text back that the box had when
// it took the focus; the arrow keys move between the boxes.
class SetupDialog : public QDialog {
    Q_OBJECT

public:
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdAdapt = nullptr;

    // The Click of cmdAdapt (nothing while it is disabled).
    void Adapt();

protected:
    SetupDialog(const std::filesystem::path& folder, Prompts& prompts, QWidget* parent);

    // The row of OK, Cancel and Adapt, added to `layout`.
    void AddButtons(QBoxLayout* layout);
    // The three buttons and their clicks, for a dialog that lays them out
    // itself.
    void MakeButtons();
    // The text boxes, by their number (box i is boxes[i]); `numbers`: they
    // take numbers (one beyond the range of numbers is refused).
    void WatchBoxes(std::vector<QLineEdit*> boxes, bool numbers);
    InputBoxes& Boxes() const { return *boxes_; }
    // Commits box `box` and returns the text it keeps.
    virtual std::string CommitBox(int box, const std::string& text) = 0;
    // The box an arrow key (Qt::Key_Up ...) moves to, or -1 when it does not move.
    virtual int BoxForKey(int box, int key) const = 0;
    // Stores the dialog's choice, writes the settings file into `folder` and
    // refreshes the result grid; false when the file could not be written.
    virtual bool Store(const std::filesystem::path& folder) = 0;

private:
    void LeaveBox(int box);

    std::filesystem::path folder_;
    Prompts& prompts_;
    InputBoxes* boxes_ = nullptr;
};

}  // namespace qirel
