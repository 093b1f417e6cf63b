#include "core/ui/input_boxes.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace qirel {

InputBoxes::InputBoxes(std::vector<QLineEdit*> boxes, std::function<void(int)> commit,
                       std::function<int(int, int)> move, QObject* parent)
    : QObject(parent),
      boxes_(std::move(boxes)),
      commit_(std::move(commit)),
      move_(std::move(move)),
      ownerType_(parent ? parent->metaObject() : nullptr) {
    for (QLineEdit* b : boxes_) b->installEventFilter(this);
}

int InputBoxes::BoxOf(QObject* o) const {
    for (std::size_t b = 0; b < boxes_.size(); ++b)
        if (boxes_[b] == o) return static_cast<int>(b);
    return -1;
}

void InputBoxes::Take(int box) {
    QLineEdit* e = Box(box);
    oldText_ = e->text().toStdString();
    // After a mouse press has placed the cursor.
    QTimer::singleShot(0, e, [p = QPointer<QLineEdit>(e)] {
        if (p && p->hasFocus()) p->selectAll();
    });
}

void InputBoxes::CommitFocused() {
    for (int b = 0; b < Count(); ++b)
        if (Box(b)->hasFocus()) commit_(b);
}

bool InputBoxes::eventFilter(QObject* watched, QEvent* event) {
    // While the owning dialog is taken down (its own part already gone, so it
    // is a dialog of that type no longer), its boxes still get focus events:
    // the handlers, which belong to the dialog, are not called any more.
    if (ownerType_ && (!parent() || parent()->metaObject() != ownerType_)) return false;
    const int box = BoxOf(watched);
    if (box < 0) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::FocusIn:
            Take(box);
            return false;
        case QEvent::FocusOut:
            commit_(box);
            return false;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                commit_(box);
                Box(box)->selectAll();
                if (enterKeepsText_) oldText_ = Box(box)->text().toStdString();
                return true;
            }
            if (key == Qt::Key_Escape) {
                Box(box)->setText(QString::fromStdString(oldText_));
                Box(box)->selectAll();
                return true;
            }
            if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
            const int next = move_ ? move_(box, key) : -1;
            if (next >= 0 && next != box) Box(next)->setFocus(Qt::TabFocusReason);
            return true;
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
