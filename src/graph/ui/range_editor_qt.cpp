#include "graph/ui/range_editor_qt.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

#include "core/box_entry.h"
#include "core/prompts.h"
#include "core/settings_record.h"
#include "core/write_failure.h"
#include "graph/tick_layout.h"
#include "graph/ui/graph_mouse_qt.h"
#include "graph/ui/painter_surface.h"

namespace qirel {

namespace {

std::uint32_t RecordColor(const QColor& c) { return RgbColor(c.red(), c.green(), c.blue()); }

int ToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

}  // namespace

RangeEditorFrame::RangeEditorFrame(QWidget* fraMain, const TickLabelControls& labels, GraphScreen& screen)
    : fraMain_(fraMain), labels_(labels), editor_(*this, screen) {
    fraMaster = new QGroupBox(QString::fromUtf8("종류"), fraMain);
    fraMaster->setObjectName("fraMaster");
    fraMaster->setAutoFillBackground(true);  // the graph does not show through
    auto* grid = new QGridLayout(fraMaster);
    grid->setContentsMargins(6, 4, 6, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    Label10 = new QLabel("Max:", fraMaster);
    Label10->setObjectName("Label10");
    Label20 = new QLabel("Min:", fraMaster);
    Label20->setObjectName("Label20");
    for (int i = 0; i < 2; ++i) {
        auto* t = new QLineEdit("0.0", fraMaster);
        t->setObjectName(QString("txtMaster(%1)").arg(i));
        t->setAccessibleName(i == 0 ? "Axis maximum" : "Axis minimum");
        t->setAlignment(Qt::AlignRight);
        t->setFixedWidth(80);
        t->installEventFilter(this);
        txtMaster[static_cast<std::size_t>(i)] = t;
    }
    grid->addWidget(Label10, 0, 0);
    grid->addWidget(txtMaster[0], 0, 1);
    grid->addWidget(Label20, 1, 0);
    grid->addWidget(txtMaster[1], 1, 1);
    fraMaster->adjustSize();
    fraMaster->hide();

    for (QLabel* l : labels_.lblX)
        if (l) l->installEventFilter(this);
    for (QLabel* l : labels_.lblY)
        if (l) l->installEventFilter(this);
    fraMain->installEventFilter(this);
}

RangeEditorFrame::~RangeEditorFrame() {
    // The frame and the labels belong to the panel, which may be gone already.
    if (fraMain_) fraMain_->removeEventFilter(this);
}

TickLabelClick RangeEditorFrame::ClickOn(QLabel* label, QLabel* axisCaption) const {
    TickLabelClick c;
    c.left = label->x() * kTwipsPerPixel;
    c.top = label->y() * kTwipsPerPixel;
    c.width = label->width() * kTwipsPerPixel;
    c.height = label->height() * kTwipsPerPixel;
    c.color = RecordColor(label->palette().color(QPalette::WindowText));
    if (axisCaption) c.axisCaption = axisCaption->text().toStdString();
    return c;
}

int RangeEditorFrame::FieldOf(QObject* o) const {
    for (int i = 0; i < 2; ++i)
        if (o == txtMaster[static_cast<std::size_t>(i)]) return i;
    return -1;
}

bool RangeEditorFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* e = static_cast<QMouseEvent*>(event);
        for (std::size_t i = 0; i < labels_.lblX.size(); ++i) {
            if (watched == labels_.lblX[i]) {
                editor_.XLabelReleased(MouseButtonCode(e->button()), ClickOn(labels_.lblX[i], labels_.lblXunit));
                return true;
            }
        }
        for (std::size_t i = 0; i < labels_.lblY.size(); ++i) {
            if (watched == labels_.lblY[i]) {
                editor_.YLabelReleased(static_cast<int>(i), MouseButtonCode(e->button()), ClickOn(labels_.lblY[i], labels_.lblYunit[i / 20]));
                return true;
            }
        }
        if (watched == fraMain_) editor_.PanelReleased(MouseButtonCode(e->button()));
        return false;
    }
    // A tick label takes the press, so that the release comes back to it.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        for (QLabel* l : labels_.lblX)
            if (watched == l) return true;
        for (QLabel* l : labels_.lblY)
            if (watched == l) return true;
        return false;
    }
    const int field = FieldOf(watched);
    if (field < 0) return false;
    switch (event->type()) {
        case QEvent::FocusIn:
            editor_.FieldFocused(field);
            return false;
        case QEvent::FocusOut:
            editor_.FieldLeft(field);
            return false;
        case QEvent::KeyPress: {
            const auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                editor_.EnterPressed(field);
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                editor_.EscPressed(field);
                return true;
            }
            if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) editor_.ArrowPressed(field, k->key() == Qt::Key_Up);
            return false;
        }
        default:
            return false;
    }
}

void RangeEditorFrame::ShowEditor(const std::string& caption, std::uint32_t color, double left, double top) {
    fraMaster->setTitle(QString::fromStdString(caption));
    QPalette pal = fraMaster->palette();
    pal.setColor(QPalette::WindowText, ToQColor(color));
    fraMaster->setPalette(pal);
    // The fields keep the usual text colour.
    for (QLineEdit* t : txtMaster) t->setPalette(fraMain_ ? fraMain_->palette() : QPalette());
    fraMaster->adjustSize();
    fraMaster->move(ToPixels(left), ToPixels(top));
    fraMaster->show();
    fraMaster->raise();
}

void RangeEditorFrame::HideEditor() { fraMaster->hide(); }

bool RangeEditorFrame::EditorShown() const { return fraMaster->isVisible(); }

std::string RangeEditorFrame::FieldText(int field) const {
    return txtMaster[static_cast<std::size_t>(field)]->text().toStdString();
}

void RangeEditorFrame::SetFieldText(int field, const std::string& text) {
    // Setting a text clears the field's mark of the operator's edit.
    txtMaster[static_cast<std::size_t>(field)]->setText(QString::fromStdString(text));
}

bool RangeEditorFrame::FieldEdited(int field) const { return txtMaster[static_cast<std::size_t>(field)]->isModified(); }

void RangeEditorFrame::ReformatField(int field, const std::string& text) {
    QLineEdit* t = txtMaster[static_cast<std::size_t>(field)];
    t->setText(QString::fromStdString(text));
    t->setModified(true);
}

void RangeEditorFrame::TellTooLarge(const std::string& typed) {
    if (Prompts* prompts = WriteFailurePrompts()) {
        const int language = tSettings().Language;
        prompts->Show(NumberTooLargeText(typed, language), NumberTooLargeTitle(language), PromptIcon::Warning);
    }
}

void RangeEditorFrame::SelectField(int field) { txtMaster[static_cast<std::size_t>(field)]->selectAll(); }

void RangeEditorFrame::FocusField(int field) { txtMaster[static_cast<std::size_t>(field)]->setFocus(Qt::TabFocusReason); }

}  // namespace qirel
