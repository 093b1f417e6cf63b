/*
 * Carries out the input-box convention through an event filter that each watched QLineEdit gets
 * from Watch. On focus-in the box's text is selected and remembered; focus-out and Enter call the
 * left hook; Esc restores the remembered text; Up and Down call the arrow hook. All watched boxes
 * share one remembered text, so it belongs to whichever box last took the focus or last had Enter
 * or Esc pressed.
 */
#include "graph/ui/graph_input_boxes.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace qirel {

namespace {

// Focus moves between the program's own windows and menus: not an entry to
// or an exit from the box.
bool WindowSwitch(const QEvent* event) {
    // Only FocusIn and FocusOut events are passed here, so the cast matches the event's real type.
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

}  // namespace

GraphInputBoxes::GraphInputBoxes(QObject* owner, Hooks hooks) : QObject(owner), hooks_(std::move(hooks)) {}

void GraphInputBoxes::Watch(QLineEdit* box) { box->installEventFilter(this); }

void GraphInputBoxes::Focused(QLineEdit* box) {
    box->selectAll();
    oldText_ = box->text().toStdString();
}

bool GraphInputBoxes::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return false;
    switch (event->type()) {
        case QEvent::FocusIn:
            // Coming back from another window leaves the remembered text and the current selection
            // as they were.
            if (WindowSwitch(event)) break;
            Focused(box);
            // A click places the caret after the focus arrived: select again then.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
                QPointer<QLineEdit> guard(box);
                // With zero delay the lambda runs from the event loop, after the click has placed
                // the caret. The QPointer makes it do nothing if the box was destroyed in the
                // meantime, and the focus check skips it if the focus has already moved on.
                QTimer::singleShot(0, box, [guard] {
                    if (guard && guard->hasFocus()) guard->selectAll();
                });
            }
            break;
        case QEvent::FocusOut:
            if (!WindowSwitch(event) && hooks_.left) hooks_.left(box);
            break;
        case QEvent::KeyPress:
            switch (static_cast<QKeyEvent*>(event)->key()) {
                case Qt::Key_Return:
                case Qt::Key_Enter:
                    if (hooks_.left) hooks_.left(box);
                    // Focused runs after the hook, so the remembered text becomes whatever the
                    // hook left in the box.
                    Focused(box);
                    // Returning true consumes the key, so Enter never reaches the dialog's default
                    // button.
                    return true;
                case Qt::Key_Escape:
                    box->setText(QString::fromStdString(oldText_));
                    Focused(box);
                    return true;
                case Qt::Key_Up:
                case Qt::Key_Down:
                    if (hooks_.arrow) hooks_.arrow(box, static_cast<QKeyEvent*>(event)->key() == Qt::Key_Up);
                    return true;
                default: break;
            }
            break;
        default: break;
    }
    return false;
}

}  // namespace qirel
