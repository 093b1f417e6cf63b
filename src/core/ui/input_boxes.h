// The input-box rules of the dialogs' text boxes (the machine's, the
// calibration's and the report's settings dialogs): a box selects its whole text when it takes the
// focus and keeps that text; leaving it, or Enter, commits it (Enter then
// selects the text again, and in some dialogs keeps it as the text Esc puts
// back); Esc puts the kept text back; the Up and Down arrow keys move to the
// box the dialog names.
#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QLineEdit;

namespace qirel {

class InputBoxes : public QObject {
    Q_OBJECT

public:
    // `commit(box)` runs when box `box` is left or takes Enter; `move(box,
    // key)` names the box an arrow key goes to (-1: it does not move).
    InputBoxes(std::vector<QLineEdit*> boxes, std::function<void(int box)> commit,
               std::function<int(int box, int key)> move, QObject* parent);

    // Enter keeps the committed text as the one Esc puts back (off unless set).
    void SetEnterKeepsText(bool keeps) { enterKeepsText_ = keeps; }
    // The text the focused box had when it took the focus.
    const std::string& OldText() const { return oldText_; }
    // Commits the box that has the focus, if any (before an Adapt or OK).
    void CommitFocused();
    QLineEdit* Box(int box) const { return boxes_[static_cast<std::size_t>(box)]; }
    int Count() const { return static_cast<int>(boxes_.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int BoxOf(QObject* o) const;
    void Take(int box);

    std::vector<QLineEdit*> boxes_;
    std::function<void(int)> commit_;
    std::function<int(int, int)> move_;
    std::string oldText_;
    bool enterKeepsText_ = false;
    // The type of the owner when the rules were made (see eventFilter).
    const QMetaObject* ownerType_;
};

// The next box from `box` in the direction of `key` (Up: back, Down: on)
// among `count` boxes, wrapping, passing over those `usable` refuses; -1 for
// any other key or when no other box is usable.
int NextBox(int box, int key, int count, const std::function<bool(int)>& usable);

}  // namespace qirel
