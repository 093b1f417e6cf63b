#include "graph/ui/range_editor_qt.h"

#include <QEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <cmath>

#include "core/box_entry.h"
#include "core/settings_record.h"
#include "graph/tick_layout.h"
#include "graph/ui/graph_mouse_qt.h"
#include "graph/ui/painter_surface.h"

namespace qirel {

namespace {

std::uint32_t RecordColor(const QColor& c) { return RgbColor(c.red(), c.green(), c.blue()); }

int ToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

}  // namespace

RangeEditorFrame::RangeEditorFrame(QWidget* fraMain, const TickLabelControls& labels, GraphScreen& screen,
                                   Prompts& prompts)
    : fraMain_(fraMain), labels_(labels), editor_(*this, screen, prompts) {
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
        txtMaster[static_cast<std::size_t>(i)] = t;
    }
    // The fields follow the input-box rules: a commit shows the edit in the
    // axis's format, Enter applies the pair, Esc with nothing to undo
    // closes the editor, Up and Down go to the other field.
    InputBoxes::Rules rules;
    rules.commit = [this](int field) { editor_.FieldCommitted(field); };
    rules.entered = [this](int field) { editor_.EnterPressed(field); };
    rules.escapeUnchanged = [this](int) { editor_.EscWithNothingToUndo(); };
    rules.move = [](int field, int key) { return NextBox(field, key, 2, {}); };
    rules.enterKeepsText = true;
    rules.numbers = true;
    fields_ = new InputBoxes(txtMaster, std::move(rules), this);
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
    // The box rules go first: no field taken down with the panel calls back.
    delete fields_;
    // The frame and the labels belong to the panel, which may be gone already.
    if (fraMain_) fraMain_->removeEventFilter(this);
}

void RangeEditorFrame::CommitEdits() {
    fields_->CommitEdits();
    editor_.ApplyPending();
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

bool RangeEditorFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* e = static_cast<QMouseEvent*>(event);
        // A click that closes or moves the editor takes what its fields hold
        // as they were left; an edit not left yet is left first.
        if (EditorShown()) fields_->CommitEdits();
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
    return false;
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

void RangeEditorFrame::SetFieldText(int field, const std::string& text) { fields_->Set(field, text); }

BoxEntry RangeEditorFrame::FieldEntry(int field) const { return fields_->Entry(field); }

void RangeEditorFrame::ReformatField(int field, const std::string& text) { fields_->Reformat(field, text); }

void RangeEditorFrame::SelectField(int field) { txtMaster[static_cast<std::size_t>(field)]->selectAll(); }

}  // namespace qirel
