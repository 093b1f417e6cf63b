/*
 * Gives line edits, sliders and tab strips accessibility interfaces where every action that
 * changes something first asks AssistiveActionMayRun, so an assistive tool's edit, value or page
 * choice follows the same rule as a click or a typed key. AccessibleControl is the factory and
 * picks the interface from the object's class. Every text change goes through one private Edit,
 * which turns a range and new text into a selection followed by an insert or delete on the box
 * itself. A tab strip's tabs are not widgets, so its interface makes one small interface per tab
 * position when asked, registers it with Qt and keeps the ids so it can free them later.
 */
#include "core/ui/accessible_controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>
#include <QTabBar>

#include <algorithm>
#include <vector>

#include "core/ui/behind_dialogs.h"

namespace qirel {

namespace {

// A caption without its mnemonic marks.
QString PlainCaption(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An '&' with a character after it is dropped and that character is kept, so "&Ok" reads
        // "Ok" and "&&" reads "&"; a lone '&' at the end stays.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// Offers the text and editable-text interfaces besides the widget's own; reads go straight to the
// QLineEdit, and writes go through Edit.
class LineEditInterface : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
public:
    explicit LineEditInterface(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    // Tools ask for a sub-interface by type, and returning this cast to that type is how they
    // reach the text and editable-text methods below; any other type is left to the base.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // Every echo mode other than Normal is reported as a password box, NoEcho included.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const QLineEdit* e = Line();
        s.readOnly = e->isReadOnly();
        s.editable = !e->isReadOnly();
        s.selectableText = true;
        s.passwordEdit = e->echoMode() != QLineEdit::Normal;
        if (e->hasSelectedText()) s.selected = true;
        return s;
    }

    // The value a tool reads never shows hidden text: password-style modes give one '*' per
    // character (a four-letter secret reads "****"), and NoEcho gives nothing.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            const QLineEdit* e = Line();
            if (e->echoMode() == QLineEdit::Normal) return e->text();
            if (e->echoMode() == QLineEdit::NoEcho) return {};
            return QString(e->text().size(), QLatin1Char('*'));
        }
        return QAccessibleWidget::text(t);
    }

    // Setting the value replaces the whole text, from 0 to its length, through Edit, so it is
    // checked or refused exactly as an edit would be.
    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        Edit(0, static_cast<int>(Line()->text().size()), text);
    }

    // Text
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        const QLineEdit* e = Line();
        // A box has only one selection; any other index, or no selected text, leaves both offsets
        // at 0.
        if (selectionIndex != 0 || !e->hasSelectedText()) return;
        *startOffset = e->selectionStart();
        *endOffset = e->selectionEnd();
    }
    int selectionCount() const override { return Line()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) Line()->deselect();
    }
    // The selection index is ignored because a box has one selection; the length is end minus
    // start.
    void setSelection(int, int startOffset, int endOffset) override {
        Line()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return Line()->cursorPosition(); }
    void setCursorPosition(int position) override { Line()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        // A reversed range reads empty, and so does any range of a box whose echo mode hides its
        // text.
        if (startOffset > endOffset || Line()->echoMode() != QLineEdit::Normal) return {};
        return Line()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Line()->text().size()); }
    // The offset is clamped to the shown text, and x is the width of the text before it. An offset
    // at the end gives a 1-pixel-wide box after the last character. displayText is measured so
    // that masked text matches what is drawn.
    QRect characterRect(int offset) const override {
        const QLineEdit* e = Line();
        const QString shown = e->displayText();
        const QFontMetrics m = e->fontMetrics();
        const int at = std::clamp(offset, 0, static_cast<int>(shown.size()));
        const int width = at < shown.size() ? m.horizontalAdvance(shown[at]) : 1;
        const QRect inside = e->contentsRect();
        const QRect r(inside.x() + 2 + m.horizontalAdvance(shown.left(at)), inside.y(), width, inside.height());
        return r.translated(e->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        // The global point is mapped into the box before asking which cursor position lies under
        // it.
        return Line()->cursorPositionAt(Line()->mapFromGlobal(point));
    }
    // The cursor goes to the end first and then to the start, so the box scrolls toward the end
    // and then back until the start shows, leaving the cursor at the start.
    void scrollToSubstring(int startIndex, int endIndex) override {
        Line()->setCursorPosition(endIndex);
        Line()->setCursorPosition(startIndex);
    }
    // There are no text attributes, so the run is empty at the offset.
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

    // Editable text
    void deleteText(int startOffset, int endOffset) override { Edit(startOffset, endOffset, {}); }
    void insertText(int offset, const QString& text) override { Edit(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        Edit(startOffset, endOffset, text);
    }

    // The focus, as any other action, only where the control may act.
    void doAction(const QString& name) override {
        if (AssistiveActionMayRun(widget())) QAccessibleWidget::doAction(name);
    }

private:
    QLineEdit* Line() const { return static_cast<QLineEdit*>(widget()); }

    // The text from `start` to `end` becomes `text`, as if the operator
    // selected it and typed (or deleted) there: the box's validator and
    // length hold, and the box takes it as his edit.
    void Edit(int start, int end, const QString& text) {
        QLineEdit* e = Line();
        // A read-only box, or one the rule stops, takes nothing and stays unchanged.
        if (e->isReadOnly() || !AssistiveActionMayRun(e)) return;
        const int count = static_cast<int>(e->text().size());
        // Both ends are clamped into the text, and end is kept at or after start. With "abc",
        // Edit(5, 1, "x") gives start 3 and end 3, so the cursor goes to 3 and "x" is appended,
        // reading "abcx".
        start = std::clamp(start, 0, count);
        end = std::clamp(end, start, count);
        // Selecting the range first lets insert replace it and del remove it, as typing over or
        // deleting a selection does, so the box's validator and maximum length apply.
        if (end > start) e->setSelection(start, end - start);
        else e->setCursorPosition(start);
        if (!text.isEmpty()) e->insert(text);
        else if (end > start) e->del();
    }
};

// Reports the slider's value, range and single step through the value interface; only setting a
// value is checked against the rule.
class SliderInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SliderInterface(QSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {
        addControllingSignal(QStringLiteral("valueChanged(int)"));
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return QString::number(Slider()->value());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return Slider()->value(); }
    void setCurrentValue(const QVariant& value) override {
        // A variant that does not convert to an int gives 0, and QSlider::setValue clamps the
        // value into its range.
        if (AssistiveActionMayRun(Slider())) Slider()->setValue(value.toInt());
    }
    QVariant maximumValue() const override { return Slider()->maximum(); }
    QVariant minimumValue() const override { return Slider()->minimum(); }
    QVariant minimumStepSize() const override { return Slider()->singleStep(); }

    // The focus, as any other action, only where the control may act.
    void doAction(const QString& name) override {
        if (AssistiveActionMayRun(widget())) QAccessibleWidget::doAction(name);
    }

private:
    QSlider* Slider() const { return static_cast<QSlider*>(widget()); }
};

// One page tab of a tab strip.
class TabInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Stands for a tab position in the strip, not for one particular tab: if tabs move, it speaks
    // for whichever tab is now at that index.
    TabInterface(QTabBar* bar, int index) : bar_(bar), index_(index) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QObject* object() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State s;
        // Once the strip is gone or the index is past its count, only the invalid flag is set.
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        QAccessibleInterface* strip = parent();
        // Starts from the strip's state, then makes the tab unfocusable and marks it selected only
        // when it is the current page. A hidden or disabled tab adds those flags to the strip's
        // own.
        if (strip) s = strip->state();
        s.focused = false;
        s.focusable = false;
        s.selectable = true;
        s.selected = bar_->currentIndex() == index_;
        s.invisible = s.invisible || !bar_->isTabVisible(index_);
        s.disabled = s.disabled || !bar_->isTabEnabled(index_);
        return s;
    }
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = bar_->tabRect(index_);
        // tabRect is in the strip's coordinates, so its top-left is mapped to the screen.
        return QRect(bar_->mapToGlobal(r.topLeft()), r.size());
    }
    // bar_ is a QPointer, so it reads null once the strip is destroyed.
    bool isValid() const override { return bar_ && index_ >= 0 && index_ < bar_->count(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        if (t == QAccessible::Name) {
            const QString name = bar_->accessibleTabName(index_);
            // An accessible name set for the tab on the strip wins; otherwise the caption is used
            // without its mnemonic marks.
            return name.isEmpty() ? PlainCaption(bar_->tabText(index_)) : name;
        }
        if (t == QAccessible::Description) return bar_->tabToolTip(index_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    // The strip's interface is looked up through Qt each time it is asked for.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // Only the press action exists; any other name, or an invalid tab, does nothing.
        if (name != pressAction() || !isValid()) return;
        // A page that does not show, or is disabled, is never chosen; nor is
        // any behind an open dialog.
        if (!bar_->isTabVisible(index_) || !bar_->isTabEnabled(index_) || !AssistiveActionMayRun(bar_)) return;
        bar_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> bar_;
    int index_;
};

// Its children are the per-position tab interfaces whose ids are kept in tabs_.
class TabBarInterface : public QAccessibleWidget {
public:
    explicit TabBarInterface(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    // Frees every tab interface this strip registered; id 0 marks a position that was never asked
    // for.
    ~TabBarInterface() override {
        for (QAccessible::Id id : tabs_)
            if (id) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return Bar()->count(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= Bar()->count()) return nullptr;
        // The id list grows when needed, with new places set to 0. Asking for child 3 of a fresh
        // strip makes the list four long and registers only position 3.
        if (tabs_.size() <= static_cast<std::size_t>(index)) tabs_.resize(static_cast<std::size_t>(index) + 1, 0);
        QAccessible::Id& id = tabs_[static_cast<std::size_t>(index)];
        // Each position is registered with Qt once, and later asks reuse that id.
        if (!id) id = QAccessible::registerAccessibleInterface(new TabInterface(Bar(), index));
        return QAccessible::accessibleInterface(id);
    }
    // Only tab interfaces made by child can be found; any other interface gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < tabs_.size(); ++i)
            if (tabs_[i] && QAccessible::accessibleInterface(tabs_[i]) == child) return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Maps the screen point into strip coordinates. tabAt gives -1 when the point is on no
        // tab, and then there is no child.
        const int at = Bar()->tabAt(Bar()->mapFromGlobal(QPoint(x, y)));
        return at >= 0 ? child(at) : nullptr;
    }

    // The focus, as any other action, only where the control may act.
    void doAction(const QString& name) override {
        if (AssistiveActionMayRun(widget())) QAccessibleWidget::doAction(name);
    }

private:
    QTabBar* Bar() const { return static_cast<QTabBar*>(widget()); }
    // Mutable because child, a const method, fills it; index i holds the id for position i, or 0.
    mutable std::vector<QAccessible::Id> tabs_;
};

}  // namespace

// The first matching class decides, so a class derived from QLineEdit gets the line edit
// interface.
QAccessibleInterface* AccessibleControl(const QString&, QObject* object) {
    if (auto* e = qobject_cast<QLineEdit*>(object)) return new LineEditInterface(e);
    if (auto* s = qobject_cast<QSlider*>(object)) return new SliderInterface(s);
    if (auto* b = qobject_cast<QTabBar*>(object)) return new TabBarInterface(b);
    return nullptr;
}

}  // namespace qirel
