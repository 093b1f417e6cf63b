/*
 * Builds the main window's graph: the canvas, the axis captions, 20 X and 40 Y tick labels, the
 * mouse read-out and the button row, registering each control by name, with an index for arrays.
 * The constructor runs before BuildButtonRow, and Place lays both out from the twips of a
 * MainLayout. Presses and toggles are only re-emitted as the panel's own signals. The setters
 * drive the check boxes from code, which sends the same signals again when a state changes.
 */
#include "mainwindow/ui/graph_panel.h"

#include <QLabel>
#include <QPushButton>
#include <span>

#include "core/ui/behind_dialogs.h"
#include "graph/ui/graph_canvas.h"
#include "machine/ui/machine_controls_qt.h"
#include "mainwindow/layout.h"
#include "mainwindow/ui/control_registry.h"
#include "mainwindow/ui/main_icons.h"
#include "mainwindow/ui/panel_parts.h"

namespace qirel {

GraphPanel::GraphPanel(QWidget* parent, ControlRegistry& registry) : QObject(parent) {
    // The canvas is a child of parent, not of this QObject, so the Qt parent owns and deletes it.
    w_.graMain = new GraphCanvas(parent);
    registry.Register(w_.graMain, "graMain");
    w_.graMain->setFrameShape(QFrame::Box);

    // Tick labels and axis captions share the graph's container.
    tickLabels_ = CreateTickLabels(parent);
    w_.lblXunit = tickLabels_.lblXunit;
    registry.Register(w_.lblXunit, "lblXunit");
    for (int i = 0; i < 2; ++i) {
        w_.lblYunit[i] = tickLabels_.lblYunit[i];
        registry.Register(w_.lblYunit[i], "lblYunit", i);
    }
    for (int i = 0; i < 20; ++i) {
        w_.lblX[i] = tickLabels_.lblX[i];
        registry.Register(w_.lblX[i], "lblX", i);
    }
    // Indices 0 to 19 are the first Y axis's ticks and 20 to 39 the second's, as ColorAxes and
    // Place rely on.
    for (int i = 0; i < 40; ++i) {
        w_.lblY[i] = tickLabels_.lblY[i];
        registry.Register(w_.lblY[i], "lblY", i);
    }
    // The labels of the first Y axis end just left of the graph.
    for (int i = 0; i < 20; ++i) w_.lblY[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The read-out labels are children of the canvas, so the moves below are in canvas
    // coordinates; they start hidden.
    w_.lblPointX = new QLabel("X: 0.00", w_.graMain);
    registry.Register(w_.lblPointX, "lblPointX");
    const char* pointY[] = {"Y: 0.00", "Y': 0.00"};
    for (int i = 0; i < 2; ++i) {
        w_.lblPointY[i] = new QLabel(pointY[i], w_.graMain);
        registry.Register(w_.lblPointY[i], "lblPointY", i);
    }
    w_.lblPointX->move(8, 4);
    w_.lblPointY[0]->move(90, 4);
    w_.lblPointY[1]->move(180, 4);
    w_.lblPointX->hide();
    w_.lblPointY[0]->hide();
    w_.lblPointY[1]->hide();
}

void GraphPanel::BuildButtonRow(QWidget* parent, ControlRegistry& registry) {
    // The reference parameter writes each new button into w_; the icon is drawn under the same
    // name the button is registered with.
    auto rowButton = [&](QPushButton*& b, std::string_view name, bool checkable) {
        b = new QPushButton(parent);
        registry.Register(b, name);
        b->setCheckable(checkable);
        b->setIcon(MainIcon(name));
        b->setIconSize(QSize(18, 18));
    };
    rowButton(w_.cmdClear, "cmdClear", false);
    rowButton(w_.cmdAutoSize, "cmdAutoSize", false);
    rowButton(w_.chkCross, "chkCross", true);
    rowButton(w_.chkWidth, "chkWidth", true);
    rowButton(w_.chkReYield, "chkReYield", true);
    rowButton(w_.cmdReturn, "cmdReturn", false);
    rowButton(w_.cmdSavePicture, "cmdSavePicture", false);
    rowButton(w_.chkGraphTry, "chkGraphTry", true);
    // MainIcon has no drawing for cmdReturn, so its blank icon is dropped and the button shows its
    // text in a smaller font.
    w_.cmdReturn->setIcon(QIcon());
    QFont small = w_.cmdReturn->font();
    small.setPointSizeF(7.5);
    w_.cmdReturn->setFont(small);
    // SetActOf ties the button to OperatorAct::GraphPicture, the same act GraphView checks with
    // MayActNow before saving.
    SetActOf(w_.cmdSavePicture, OperatorAct::GraphPicture);
    w_.cmdSavePicture->hide();
    w_.chkGraphTry->hide();
    // Shown only by the first activation.
    w_.cmdReturn->hide();

    // Plain buttons forward clicked and checkable ones toggled; toggled also fires when the
    // setters below change a state from code.
    connect(w_.cmdAutoSize, &QPushButton::clicked, this, [this] { emit AutoSizePressed(); });
    connect(w_.chkCross, &QPushButton::toggled, this, [this](bool on) { emit CrossHairToggled(on); });
    connect(w_.chkWidth, &QPushButton::toggled, this, [this](bool on) { emit SectionWidthToggled(on); });
    connect(w_.chkReYield, &QPushButton::toggled, this, [this](bool on) { emit ReYieldToggled(on); });
    connect(w_.chkGraphTry, &QPushButton::toggled, this, [this](bool on) { emit GraphTryToggled(on); });
    connect(w_.cmdSavePicture, &QPushButton::clicked, this, [this] { emit SavePicturePressed(); });
}

// Setting the checked state emits toggled only when it changes, so the CrossHairToggled handlers
// run as for a press; the same state emits nothing.
void GraphPanel::ShowCrossHair(bool on) { w_.chkCross->setChecked(on); }

void GraphPanel::ShowSectionWidth(bool on) { w_.chkWidth->setChecked(on); }

void GraphPanel::EndGraphTry() { w_.chkGraphTry->setChecked(false); }

void GraphPanel::UntickReYield() { w_.chkReYield->setChecked(false); }

void GraphPanel::EnableReYield(bool enabled) { w_.chkReYield->setEnabled(enabled); }

void GraphPanel::EnableAutoSize(bool enabled) { w_.cmdAutoSize->setEnabled(enabled); }

void GraphPanel::EnableReturn(bool enabled) { w_.cmdReturn->setEnabled(enabled); }

void GraphPanel::ShowReturn() { w_.cmdReturn->show(); }

void GraphPanel::ShowSecondYAxisCaption(bool shown) { w_.lblYunit[1]->setVisible(shown); }

// X's colour goes to the X read-out, caption and ticks; y0 and y1 to the first and second Y axes,
// e.g. axis 1, tick 0 colours lblY[20].
void GraphPanel::ColorAxes(const QColor& x, const QColor& y0, const QColor& y1) {
    SetTextColor(w_.lblPointX, x);
    SetTextColor(w_.lblXunit, x);
    for (QLabel* l : w_.lblX) SetTextColor(l, x);
    const QColor* y[] = {&y0, &y1};
    for (std::size_t axis = 0; axis < 2; ++axis) {
        SetTextColor(w_.lblPointY[axis], *y[axis]);
        SetTextColor(w_.lblYunit[axis], *y[axis]);
        for (std::size_t i = 0; i < 20; ++i) SetTextColor(w_.lblY[20 * axis + i], *y[axis]);
    }
}

// The caption's preferred pixel width converted to twips; an empty caption gives no value.
std::optional<int> GraphPanel::XCaptionWidth() const {
    if (w_.lblXunit->text().isEmpty()) return std::nullopt;
    return PixelsToTwips(w_.lblXunit->sizeHint().width());
}

std::optional<int> GraphPanel::SecondYCaptionWidth() const {
    if (w_.lblYunit[1]->text().isEmpty()) return std::nullopt;
    return PixelsToTwips(w_.lblYunit[1]->sizeHint().width());
}

void GraphPanel::HandMachineControls(MachineControlWidgets& into) const { into.cmdReturn = w_.cmdReturn; }

void GraphPanel::Place(const MainLayout& l) {
    SetTwips(w_.graMain, l.graMain);
    SetTwips(w_.lblXunit, l.lblXunit);
    // The first Y caption starts at the graph's left edge and is as wide as its text wants,
    // measured now rather than taken from the layout.
    SetTwips(w_.lblYunit[0], {twips::kGraLeft, twips::kYunitTop, PixelsToTwips(w_.lblYunit[0]->sizeHint().width()),
                              twips::kAxisCaptionHeight});
    SetTwips(w_.lblYunit[1], l.lblYunit1);
    // This order must match l.row, since index i here is placed by index i there.
    QPushButton* row[kRowButtonCount] = {w_.cmdClear,   w_.cmdAutoSize, w_.chkCross,       w_.chkWidth,
                                         w_.chkReYield, w_.cmdReturn,   w_.cmdSavePicture, w_.chkGraphTry};
    for (int i = 0; i < kRowButtonCount; ++i) SetTwips(row[i], l.row[i]);

    // The tick labels of the first Y axis fill the margin left of the graph
    // and end just before it; the tick layout places them vertically.
    for (QLabel* y : std::span(w_.lblY).first(20))
        y->setGeometry(2, y->y(), std::max(0, w_.graMain->x() - 5), y->height());
}

}  // namespace qirel
