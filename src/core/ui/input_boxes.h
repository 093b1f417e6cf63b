// The input boxes of a window or dialog, one convention for every box the
// operator types a value into:
// - taking the focus selects the whole text (the multi-line remark instead
//   puts the caret at its end) and remembers it; Esc puts it back, and with
//   nothing to put back goes on to the window (a dialog closes);
// - Enter commits and takes the focus anew; leaving the box within its window
//   commits; Tab leaves every box, the remark too;
// - the arrow keys move to the box the owner names.
//
// A box knows whether the operator edited it since the program last set it
// (`Set`, or any text set into the box by code): its commit reads `Entry`, and a box the operator did not touch
// stands for the stored value, whatever its text; typing the very text a box
// shows is an edit like any other. What an edited box stands for is the text
// the operator typed, as its last commit took it: the text a commit shows
// afterwards (`Reformat`, a rounded number) is only its display, and `Entry`
// keeps handing the typed text to whatever reads the box later (a dialog's
// OK). An edit the operator has not committed yet
// (the focus went to another window, a menu or a box, or nothing left the box)
// is committed by `CommitEdits`, which the program runs before it reads or
// rewrites what the boxes feed, and by `Set` before it replaces the text.
//
// A box that takes numbers refuses, at its commit, a number too large for a
// double: the operator is told, the box gets back what it held before the
// edit, and the owner's commit does not run. A box with a byte limit takes no
// more than that many bytes of the code page its field is stored in.
#pragma once

#include <QObject>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/box_entry.h"

class QLineEdit;
class QWidget;

namespace qirel {

class Prompts;

class InputBoxes : public QObject {
    Q_OBJECT

public:
    struct Rules {
        // Runs when box `box` is left, takes Enter, or holds an edit that
        // CommitEdits or Set commits.
        std::function<void(int box)> commit;
        // The box an arrow key (Up, Down, Left, Right) goes to from `box`;
        // -1: none. Up and Down never reach the box itself; Left and Right
        // move its caret unless they go to another box.
        std::function<int(int box, int key)> move;
        // Runs after Enter committed box `box`: what Enter does beyond the
        // commit (an editor applying what it holds).
        std::function<void(int box)> entered;
        // Esc in box `box` with nothing to put back runs this (an editor
        // closing) instead of going on to the window.
        std::function<void(int box)> escapeUnchanged;
        // Enter goes on into the box after its commit (a multi-line box takes
        // it as a line break); otherwise the box and its window never see it.
        bool enterReachesBox = false;
        // Enter makes the committed text the one Esc puts back.
        bool enterKeepsText = false;
        // False: only Enter and CommitEdits commit, leaving does not.
        bool leaveCommits = true;
        // Every box takes numbers (see TakesText for the exceptions).
        bool numbers = false;
        // Where a refused number is told; none: the program's prompts.
        Prompts* prompts = nullptr;
    };

    // `boxes` are line edits, or plain-text edits (a remark). The object
    // belongs to `parent`, the window or dialog that owns the boxes.
    InputBoxes(std::vector<QWidget*> boxes, Rules rules, QObject* parent);
    // The same from any range of boxes (line edits in an array, say).
    template <typename Boxes>
    InputBoxes(const Boxes& boxes, Rules rules, QObject* parent)
        : InputBoxes(std::vector<QWidget*>(std::begin(boxes), std::end(boxes)), std::move(rules), parent) {}

    // Box `box` holds text, not a number (in a set of number boxes).
    void TakesText(int box);
    // Box `box` takes at most `bytes` bytes of code page 949, as `stored`
    // turns its text into what its field keeps (none: the text as it is).
    // What goes beyond is what was just typed or pasted before the caret.
    void LimitBytes(int box, int bytes, std::function<std::string(std::string_view)> stored = {});
    // The arrow keys move the caret of box `box` and never leave it.
    void KeepsArrows(int box);
    // Box `box` shows a value the program derives while it is read only (a
    // section computed from the sizes): it then takes no text from outside
    // the program, neither typed nor set by an assistive tool, and shows the
    // program's text again at once.
    void Derived(int box);

    int Count() const { return static_cast<int>(boxes_.size()); }
    QWidget* Widget(int box) const { return boxes_[static_cast<std::size_t>(box)]; }
    QLineEdit* Box(int box) const;
    // The index of a box of the set, -1 for any other object.
    int BoxOf(const QObject* o) const;
    std::string Text(int box) const;
    bool Edited(int box) const { return state_[static_cast<std::size_t>(box)].edited; }
    // What the box stands for: the text the operator typed (an edit not
    // committed yet as it stands, else as its last commit took it) when he
    // edited it, else the program's text.
    BoxEntry Entry(int box) const;

    // The program puts `text` in the box: an edit not committed yet is
    // committed first; then the box stands for the program's value (not
    // edited). In the focused box this is also the text Esc puts back.
    void Set(int box, const std::string& text);
    // A commit shows what it made of the operator's text: the box stays
    // edited, and its entry stays the text he typed.
    void Reformat(int box, const std::string& text);
    // During a commit: the box holds an edit no commit took yet (a box left
    // again, or after Esc, holds none).
    bool NewEdit() const { return newEdit_; }
    // Commits every box holding an edit that was not committed yet, as if it
    // were left.
    void CommitEdits();

    // The text Esc puts back into the focused box: what it had when it took
    // the focus (or at the last Enter, or what the program set since).
    const std::string& OldText() const { return oldText_; }
    // The box that last took the focus (-1: none yet).
    int FocusBox() const { return focusBox_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct State {
        bool edited = false;   // typed since the program last set the box
        bool pending = false;  // typed since the box was last committed
        bool text = false;     // holds text, not a number
        // The operator's text as the last commit of his edit took it (what
        // the box stands for while edited and not pending).
        std::string typed;
        bool ownArrows = false;
        bool derived = false;
        int byteLimit = 0;     // 0: none (a line edit's is its validator)
        std::function<std::string(std::string_view)> stored;
        // What the box held after the program's last Set, Reformat or
        // commit: a refused number brings it back.
        std::string keptText;
        bool keptEdited = false;
        std::string keptTyped;
    };

    void Watch();
    void Take(int box, bool fromMouse);
    void Commit(int box);
    void TypedInto(int box);
    void SetFromOutside(int box);
    void Show(int box, const std::string& text);
    void CutToLimit(int box);
    bool TooLarge(int box) const;
    void Refuse(int box);

    std::vector<QWidget*> boxes_;
    Rules rules_;
    std::vector<State> state_;
    std::string oldText_;
    bool oldEdited_ = false;
    std::string oldTyped_;
    int focusBox_ = -1;
    bool programSets_ = false;
    bool newEdit_ = false;
    // The type of the owner when the set was made (see eventFilter).
    const QMetaObject* ownerType_;
};

// The next box from `box` in the direction of `key` (Up: back, Down: on)
// among `count` boxes, wrapping, passing over those `usable` refuses; -1 for
// any other key or when no other box is usable.
int NextBox(int box, int key, int count, const std::function<bool(int)>& usable);

}  // namespace qirel
