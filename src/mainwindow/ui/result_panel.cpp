/*
 * Builds the main window's result tabs and registers each named control with the registry: the
 * grid page, the analysis page the caller fills, and a read-only history page, plus two buttons
 * beside them. Place positions everything from the twips layout, and the grid's right-button
 * release comes out as GridRightReleased.
 */
#include "mainwindow/ui/result_panel.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>

#include "analysis/ui/result_grid_view.h"
#include "core/ui/keyboard_reach.h"
#include "mainwindow/layout.h"
#include "mainwindow/ui/control_registry.h"
#include "mainwindow/ui/main_icons.h"
#include "mainwindow/ui/panel_parts.h"

namespace qirel {

ResultPanel::ResultPanel(QWidget* parent, ControlRegistry& registry, ResultGridModel& grid,
                         const std::function<void(QWidget* page)>& buildAnalysisPage)
    : QObject(parent) {
    w_.sstResult = new QTabWidget(parent);
    registry.Register(w_.sstResult, "sstResult");
    w_.sstResult->setUsesScrollButtons(false);

    // Page 0: the result grid.
    auto* page0 = new QWidget;
    w_.grdResult = new ResultGridTable(grid, page0);
    registry.Register(w_.grdResult, "grdResult");
    // Tabs start with empty labels; addTab makes the page a child of the tab widget.
    w_.sstResult->addTab(page0, QString());

    // Page 1: the analysis conditions.
    auto* page1 = new QWidget;
    buildAnalysisPage(page1);
    w_.sstResult->addTab(page1, QString());

    // Page 2: the history box.
    auto* page2 = new QWidget;
    w_.txtStatusBox = new QPlainTextEdit(page2);
    registry.Register(w_.txtStatusBox, "txtStatusBox");
    w_.txtStatusBox->setReadOnly(true);
    w_.sstResult->addTab(page2, QString());
    // The hidden history page is never chosen.
    ShownPagesOnly(w_.sstResult);

    w_.cmdQ = new QPushButton(parent);
    registry.Register(w_.cmdQ, "cmdQ");
    w_.cmdSaveResult = new QPushButton(parent);
    registry.Register(w_.cmdSaveResult, "cmdSaveResult");
    w_.cmdSaveResult->setIcon(MainIcon("cmdSavePicture"));

    connect(w_.grdResult, &ResultGridTable::rightButtonReleased, this, [this] { emit GridRightReleased(); });
}

// Index 2 is the history page only because the constructor adds it third.
void ResultPanel::HideHistoryPage() { w_.sstResult->setTabVisible(2, false); }

void ResultPanel::ShowHistory(const QString& text) {
    w_.txtStatusBox->setPlainText(text);
    // Moving the cursor to the end scrolls the box so the last line is in view.
    w_.txtStatusBox->moveCursor(QTextCursor::End);
}

void ResultPanel::Place(const MainLayout& l) {
    SetTwips(w_.sstResult, l.sstResult);
    SetTwips(w_.cmdQ, l.cmdQ);
    SetTwips(w_.cmdSaveResult, l.cmdSaveResult);
    // The grid and history box sit inside a tab page, so their rectangles go through InResultPage,
    // unlike the tab widget and buttons.
    SetTwips(w_.grdResult, InResultPage(l.grdResult));
    SetTwips(w_.txtStatusBox, InResultPage(l.txtStatusBox));
}

}  // namespace qirel
