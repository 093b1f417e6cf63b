/*
 * Turns a caption table's text into Qt strings and writes each one into its control, choosing the
 * setter by the control's kind: the text of an action, button or label, the title of a group box,
 * or the title of a top-level window.
 */
#include "core/ui/captions_qt.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace qirel {

QString CaptionIn(const LanguageText& text, int language) {
    const std::string_view t = text.In(language);
    // The bytes are read as UTF-8 with an explicit length, so the view needs no terminating zero.
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

void SetCaptions(std::initializer_list<ControlCaption> captions, int language) {
    for (const ControlCaption& c : captions) {
        const QString text = CaptionIn(c.text, language);
        // The first matching kind wins; a control of none of these kinds, or a widget that is not
        // a window, keeps its old caption.
        if (auto* a = qobject_cast<QAction*>(c.control)) a->setText(text);
        else if (auto* b = qobject_cast<QAbstractButton*>(c.control)) b->setText(text);
        else if (auto* l = qobject_cast<QLabel*>(c.control)) l->setText(text);
        else if (auto* g = qobject_cast<QGroupBox*>(c.control)) g->setTitle(text);
        else if (auto* w = qobject_cast<QWidget*>(c.control); w && w->isWindow()) w->setWindowTitle(text);
    }
}

}  // namespace qirel
