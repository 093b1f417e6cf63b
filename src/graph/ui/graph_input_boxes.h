// The input-box convention of the graph's dialogs (the graph setup and the
// line colours): a box selects its text and remembers it when it takes the
// focus (a click selects once the caret has been placed); leaving it, or
// Enter, runs its leave handling; Enter then takes the focus anew, and Esc
// puts the remembered text back; Up and Down go to the owner, which moves the
// focus within the box's group. Enter and Esc never reach the dialog's
// buttons. Coming back from another window to the box that had the focus
// neither leaves nor takes it.
#pragma once

#include <QObject>
#include <functional>
#include <string>

class QLineEdit;

namespace qirel {

class GraphInputBoxes : public QObject {
public:
    struct Hooks {
        std::function<void(QLineEdit* box)> left;              // the box was left, or Enter was pressed
        std::function<void(QLineEdit* box, bool up)> arrow;    // Up (true) or Down
    };
    GraphInputBoxes(QObject* owner, Hooks hooks);

    // Follows the convention on `box`.
    void Watch(QLineEdit* box);
    // The text the focused box had when it took the focus (or at the last
    // Enter or Esc).
    const std::string& OldText() const { return oldText_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Focused(QLineEdit* box);

    Hooks hooks_;
    std::string oldText_;
};

}  // namespace qirel
