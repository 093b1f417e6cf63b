// The graph of the main window: the canvas, its tick labels and axis
// captions, the read-out of the mouse position, and the row of buttons above
// the result panel (Clear, automatic size, cross-hair, section width, manual
// yield, return, picture, trial). It offers what the program does with them
// ("colour the axes", "untick the manual yield"); the operator's presses and
// ticks arrive as signals.
#pragma once

#include <QObject>
#include <array>
#include <optional>

#include "graph/ui/screen_graph.h"

class QColor;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace qirel {

class ControlRegistry;
class GraphCanvas;
struct MachineControlWidgets;
struct MainLayout;

class GraphPanel : public QObject {
    Q_OBJECT

public:
    // Builds the canvas, the tick labels and the read-out in `parent`.
    GraphPanel(QWidget* parent, ControlRegistry& registry);
    // Builds the row of buttons. The window makes them after the result
    // panel: the focus moves through the controls in the order they were made.
    void BuildButtonRow(QWidget* parent, ControlRegistry& registry);

    // ---- Operations ----
    // The stored view choices (their handlers run when they change).
    void ShowCrossHair(bool on);
    void ShowSectionWidth(bool on);
    // The trial view is off.
    void EndGraphTry();
    void UntickReYield();
    void EnableReYield(bool enabled);
    void EnableAutoSize(bool enabled);
    void EnableReturn(bool enabled);
    // The return button, after the first activation.
    void ShowReturn();
    void ShowSecondYAxisCaption(bool shown);
    // The read-out, the captions and the tick labels of X and of each Y axis
    // in their colours.
    void ColorAxes(const QColor& x, const QColor& y0, const QColor& y1);
    // The widths of the X caption and of the second Y caption in twips;
    // none while a caption is empty.
    std::optional<int> XCaptionWidth() const;
    std::optional<int> SecondYCaptionWidth() const;
    // Lays the graph and the button row out.
    void Place(const MainLayout& layout);

    // ---- What other parts of the program draw on or watch ----
    // The canvas the curves are drawn on.
    GraphCanvas* Canvas() const { return w_.graMain; }
    // The tick labels and captions the drawing code fills.
    TickLabelControls& TickLabels() { return tickLabels_; }
    // The canvas and the read-out for the mouse on the graph.
    struct MouseControls {
        GraphCanvas* graMain = nullptr;
        QLabel* lblPointX = nullptr;
        std::array<QLabel*, 2> lblPointY{};
    };
    MouseControls HandMouseControls() const { return {w_.graMain, w_.lblPointX, w_.lblPointY}; }
    // The return button, for the machine-control logic.
    void HandMachineControls(MachineControlWidgets& into) const;

signals:
    void AutoSizePressed();
    void CrossHairToggled(bool on);
    void SectionWidthToggled(bool on);
    void ReYieldToggled(bool on);
    void GraphTryToggled(bool on);
    void SavePicturePressed();

public:
    // The controls, for window tests that press or read them.
    struct Widgets {
        GraphCanvas* graMain = nullptr;
        QLabel* lblXunit = nullptr;
        std::array<QLabel*, 2> lblYunit{};
        std::array<QLabel*, 20> lblX{};
        std::array<QLabel*, 40> lblY{};
        QLabel* lblPointX = nullptr;
        std::array<QLabel*, 2> lblPointY{};

        QPushButton* cmdClear = nullptr;
        QPushButton* cmdAutoSize = nullptr;
        QPushButton* chkCross = nullptr;  // check boxes drawn as buttons
        QPushButton* chkWidth = nullptr;
        QPushButton* chkReYield = nullptr;
        QPushButton* cmdReturn = nullptr;
        QPushButton* cmdSavePicture = nullptr;
        QPushButton* chkGraphTry = nullptr;
    };
    const Widgets& ForTests() const { return w_; }

private:
    Widgets w_;
    TickLabelControls tickLabels_;
};

}  // namespace qirel
