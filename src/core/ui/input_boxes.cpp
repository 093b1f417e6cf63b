#include "core/ui/input_boxes.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>
#include <QValidator>
#include <utility>

#include "core/codepage.h"
#include "core/numfmt.h"
#include "core/prompts.h"
#include "core/settings_record.h"
#include "core/write_failure.h"

namespace qirel {

namespace {

// Focus that goes to another window or a menu and comes back to the same box
// neither leaves the box nor takes it.
bool WindowSwitch(QEvent* event) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

std::string TextOf(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text().toStdString();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->toPlainText().toStdString();
    return {};
}

// What a line edit takes from outside the program: nothing while it is read
// only or disabled (a box whose value the program derives; an assistive tool
// sets a text through the box's validator, whatever the box's state), and
// with a byte limit no change that would take the text beyond it. What the
// program sets is not checked.
class BoxInput : public QValidator {
public:
    BoxInput(QLineEdit* box, int bytes = 0, std::function<std::string(std::string_view)> stored = {})
        : QValidator(box), box_(box), bytes_(bytes), stored_(std::move(stored)) {}
    State validate(QString& input, int&) const override {
        if (box_->isReadOnly() || !box_->isEnabled()) return Invalid;
        if (bytes_ <= 0) return Acceptable;
        const std::string text = input.toStdString();
        return Cp949Length(stored_ ? stored_(text) : text) > bytes_ ? Invalid : Acceptable;
    }

private:
    QLineEdit* box_;
    int bytes_;
    std::function<std::string(std::string_view)> stored_;
};

}  // namespace

InputBoxes::InputBoxes(std::vector<QWidget*> boxes, Rules rules, QObject* parent)
    : QObject(parent),
      boxes_(std::move(boxes)),
      rules_(std::move(rules)),
      state_(boxes_.size()),
      ownerType_(parent ? parent->metaObject() : nullptr) {
    Watch();
}

void InputBoxes::Watch() {
    for (std::size_t b = 0; b < boxes_.size(); ++b) {
        QWidget* w = boxes_[b];
        State& s = state_[b];
        s.text = !rules_.numbers;
        s.keptText = s.typed = s.keptTyped = TextOf(w);
        w->installEventFilter(this);
        const int box = static_cast<int>(b);
        // Only the operator's editing (typing, pasting, undo) edits; a text
        // the rest of the program sets straight into the box is its own.
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (!e->validator()) e->setValidator(new BoxInput(e));
            connect(e, &QLineEdit::textChanged, this, [this, box, e] {
                if (programSets_ || e->isModified()) return;
                const State& s = state_[static_cast<std::size_t>(box)];
                if (s.derived && e->isReadOnly()) Show(box, s.keptText);
                else SetFromOutside(box);
            });
            connect(e, &QLineEdit::textEdited, this, [this, box] { TypedInto(box); });
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
            p->setTabChangesFocus(true);
            connect(p, &QPlainTextEdit::textChanged, this, [this, box, p] {
                if (programSets_) return;
                if (p->document()->isModified()) TypedInto(box);
                else SetFromOutside(box);
            });
        }
    }
}

void InputBoxes::TakesText(int box) { state_[static_cast<std::size_t>(box)].text = true; }

void InputBoxes::LimitBytes(int box, int bytes, std::function<std::string(std::string_view)> stored) {
    if (QLineEdit* e = Box(box)) {
        e->setValidator(new BoxInput(e, bytes, std::move(stored)));
        return;
    }
    State& s = state_[static_cast<std::size_t>(box)];
    s.byteLimit = bytes;
    s.stored = std::move(stored);
}

void InputBoxes::KeepsArrows(int box) { state_[static_cast<std::size_t>(box)].ownArrows = true; }

void InputBoxes::Derived(int box) { state_[static_cast<std::size_t>(box)].derived = true; }

QLineEdit* InputBoxes::Box(int box) const { return qobject_cast<QLineEdit*>(Widget(box)); }

int InputBoxes::BoxOf(const QObject* o) const {
    for (std::size_t b = 0; b < boxes_.size(); ++b)
        if (boxes_[b] == o) return static_cast<int>(b);
    return -1;
}

std::string InputBoxes::Text(int box) const { return TextOf(Widget(box)); }

BoxEntry InputBoxes::Entry(int box) const {
    const State& s = state_[static_cast<std::size_t>(box)];
    if (!s.edited || s.pending) return {Text(box), s.edited};
    return {s.typed, true};
}

void InputBoxes::Show(int box, const std::string& text) {
    QWidget* w = Widget(box);
    const QString t = QString::fromStdString(text);
    programSets_ = true;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->text() != t) e->setText(t);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        if (p->toPlainText() != t) p->setPlainText(t);
    }
    programSets_ = false;
}

void InputBoxes::Set(int box, const std::string& text) {
    State& s = state_[static_cast<std::size_t>(box)];
    if (s.pending) Commit(box);
    Show(box, text);
    s.edited = s.pending = false;
    // As the box holds it (a length limit may have cut it).
    s.keptText = s.typed = s.keptTyped = Text(box);
    s.keptEdited = false;
    if (box == focusBox_ && Widget(box)->hasFocus()) {
        oldText_ = oldTyped_ = s.keptText;
        oldEdited_ = false;
    }
}

void InputBoxes::SetFromOutside(int box) {
    State& s = state_[static_cast<std::size_t>(box)];
    s.edited = s.pending = false;
    s.keptText = s.typed = s.keptTyped = Text(box);
    s.keptEdited = false;
}

void InputBoxes::Reformat(int box, const std::string& text) {
    State& s = state_[static_cast<std::size_t>(box)];
    Show(box, text);
    s.pending = false;
    s.keptText = Text(box);
    s.keptEdited = s.edited;
    s.keptTyped = s.typed;
}

void InputBoxes::CommitEdits() {
    for (int b = 0; b < Count(); ++b)
        if (state_[static_cast<std::size_t>(b)].pending) Commit(b);
}

void InputBoxes::TypedInto(int box) {
    State& s = state_[static_cast<std::size_t>(box)];
    s.edited = s.pending = true;
    if (s.byteLimit > 0) CutToLimit(box);
}

void InputBoxes::CutToLimit(int box) {
    // What goes beyond the limit is what was just typed or pasted before the
    // caret (a multi-line box takes no validator).
    const State& s = state_[static_cast<std::size_t>(box)];
    auto* p = qobject_cast<QPlainTextEdit*>(Widget(box));
    if (!p) return;
    const auto over = [&] {
        const std::string u = p->toPlainText().toStdString();
        return Cp949Length(s.stored ? s.stored(u) : u) > s.byteLimit;
    };
    if (!over()) return;
    programSets_ = true;
    QTextCursor c = p->textCursor();
    while (over() && c.position() > 0) c.deletePreviousChar();
    while (over()) {
        c.movePosition(QTextCursor::End);
        c.deletePreviousChar();
    }
    p->setTextCursor(c);
    programSets_ = false;
}

bool InputBoxes::TooLarge(int box) const {
    const State& s = state_[static_cast<std::size_t>(box)];
    return s.edited && !s.text && !KeptLeadingNumber(Text(box));
}

void InputBoxes::Refuse(int box) {
    State& s = state_[static_cast<std::size_t>(box)];
    const std::string typed = Text(box);
    Show(box, s.keptText);
    s.edited = s.keptEdited;
    s.typed = s.keptTyped;
    s.pending = false;
    if (box == focusBox_ && Widget(box)->hasFocus()) {
        if (auto* e = Box(box)) e->selectAll();
    }
    Prompts* prompts = rules_.prompts ? rules_.prompts : WriteFailurePrompts();
    if (prompts) {
        const int language = tSettings().Language;
        prompts->Show(NumberTooLargeText(typed, language), NumberTooLargeTitle(language), PromptIcon::Warning);
    }
}

void InputBoxes::Commit(int box) {
    State& s = state_[static_cast<std::size_t>(box)];
    const bool fresh = std::exchange(s.pending, false);
    if (fresh && TooLarge(box)) {
        Refuse(box);
        return;
    }
    // What the operator typed is what the box stands for from now on,
    // whatever the commit shows of it.
    if (fresh) s.typed = Text(box);
    if (rules_.commit) {
        const bool outer = std::exchange(newEdit_, fresh);
        rules_.commit(box);
        newEdit_ = outer;
    }
    // The commit may have set the box (Set) or shown it again (Reformat);
    // otherwise it keeps what it holds as it stands.
    s.keptText = Text(box);
    s.keptEdited = s.edited;
    s.keptTyped = s.typed;
}

void InputBoxes::Take(int box, bool fromMouse) {
    focusBox_ = box;
    const State& s = state_[static_cast<std::size_t>(box)];
    oldText_ = Text(box);
    oldEdited_ = s.edited;
    oldTyped_ = s.typed;
    QWidget* w = Widget(box);
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->moveCursor(QTextCursor::End);
        return;
    }
    auto* e = qobject_cast<QLineEdit*>(w);
    if (!e) return;
    e->selectAll();
    // A click places the caret after the focus arrived: select again then.
    if (fromMouse) {
        QTimer::singleShot(0, e, [p = QPointer<QLineEdit>(e)] {
            if (p && p->hasFocus()) p->selectAll();
        });
    }
}

bool InputBoxes::eventFilter(QObject* watched, QEvent* event) {
    // While the owning window is taken down (its own part already gone, so it
    // is a window of that type no longer), its boxes still get focus events:
    // the handlers, which belong to the window, are not called any more. A
    // box being destroyed is no longer a line or text edit.
    if (ownerType_ && (!parent() || parent()->metaObject() != ownerType_)) return false;
    if (!qobject_cast<QLineEdit*>(watched) && !qobject_cast<QPlainTextEdit*>(watched)) return false;
    const int box = BoxOf(watched);
    if (box < 0) return false;
    switch (event->type()) {
        case QEvent::FocusIn:
            if (WindowSwitch(event) && box == focusBox_) return false;
            Take(box, static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason);
            return false;
        case QEvent::FocusOut:
            if (!WindowSwitch(event) && rules_.leaveCommits) Commit(box);
            return false;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            State& s = state_[static_cast<std::size_t>(box)];
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Commit(box);
                std::string kept = oldText_;
                std::string keptTyped = oldTyped_;
                const bool keptEdited = oldEdited_;
                Take(box, false);
                if (!rules_.enterKeepsText) {
                    oldText_ = std::move(kept);
                    oldTyped_ = std::move(keptTyped);
                    oldEdited_ = keptEdited;
                }
                if (rules_.entered) rules_.entered(box);
                return !rules_.enterReachesBox;
            }
            if (key == Qt::Key_Escape) {
                const bool nothingBack = !s.pending && s.edited == oldEdited_ && Text(box) == oldText_;
                if (nothingBack && rules_.escapeUnchanged) {
                    rules_.escapeUnchanged(box);
                    return true;
                }
                Show(box, oldText_);
                s.edited = oldEdited_;
                s.typed = oldTyped_;
                s.pending = false;
                Take(box, false);
                // With nothing to put back, Esc goes on to the window too:
                // a dialog closes.
                return !nothingBack;
            }
            const bool upDown = key == Qt::Key_Up || key == Qt::Key_Down;
            if (s.ownArrows || (!upDown && key != Qt::Key_Left && key != Qt::Key_Right)) return false;
            const int next = rules_.move ? rules_.move(box, key) : -1;
            if (next >= 0 && next < Count() && next != box) Widget(next)->setFocus(Qt::TabFocusReason);
            return upDown || next >= 0;
        }
        default:
            return false;
    }
}

int NextBox(int box, int key, int count, const std::function<bool(int)>& usable) {
    if (count <= 0 || (key != Qt::Key_Up && key != Qt::Key_Down)) return -1;
    const int step = key == Qt::Key_Up ? -1 : 1;
    for (int i = 1; i < count; ++i) {
        const int b = ((box + step * i) % count + count) % count;
        if (!usable || usable(b)) return b;
    }
    return -1;
}

}  // namespace qirel
