// The result grid on the screen: the fixed rows and column as headers, the
// cells, colours and widths of the model, and the current cell.
#include "analysis/ui/result_grid_view.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <map>
#include <vector>

namespace qirel {
namespace {

// A grid of two fixed rows and one fixed column, as the result grid is laid out.
void LayOut(ResultGridModel& g, int rows) {
    g.Hide();
    g.SetRows(rows);
    g.SetCols(3);
    g.SetFixed(2, 1);
    g.SetText(0, 1, "Max Load");
    g.SetText(1, 1, "kgf");
    g.SetText(0, 2, "Elong");
    g.SetText(1, 2, "%");
    g.SetCell(2, 0, "Spec", kGridBlack);
    for (int r = 4; r < rows; ++r) {
        g.SetCell(r, 0, "S" + std::to_string(r - 4), 0x0000FF);  // red
        g.SetText(r, 1, std::to_string(10 * r));
        g.SetText(r, 2, "1.5");
    }
    g.SetColWidth(0, 1740);
    g.SetColWidth(2, 3000);
    g.SetFontSize(10);
    g.Show();
}

// Every row and column header has a name for an assistive tool: its
// caption, the second spec row (no caption of its own) "Spec 2", a column
// without a title its number.
TEST(ResultGridTable, EveryHeaderHasAName) {
    ResultGridModel grid;
    ResultGridTable view(grid, nullptr);
    LayOut(grid, 9);
    grid.SetText(0, 2, "");
    grid.SetText(1, 2, "");
    view.show();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(table, nullptr);
    std::map<QAccessible::Role, std::vector<QString>> headers;
    for (int i = 0; i < table->childCount(); ++i) {
        QAccessibleInterface* cell = table->child(i);
        if (cell && (cell->role() == QAccessible::RowHeader || cell->role() == QAccessible::ColumnHeader))
            headers[cell->role()].push_back(cell->text(QAccessible::Name));
    }
    EXPECT_EQ(headers[QAccessible::ColumnHeader], (std::vector<QString>{"Max Load kgf", "Column 2"}));
    EXPECT_EQ(headers[QAccessible::RowHeader],
              (std::vector<QString>{"Spec", "Spec 2", "S0", "S1", "S2", "S3", "S4"}));
}

TEST(ResultGridTable, ShowsTheModelWithItsFixedRowsAndColumnAsHeaders) {
    ResultGridModel grid;
    ResultGridTable view(grid, nullptr);
    LayOut(grid, 9);
    QAbstractItemModel* m = view.model();
    EXPECT_EQ(m->rowCount(), 7);
    EXPECT_EQ(m->columnCount(), 2);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Max Load\nkgf");
    EXPECT_EQ(m->headerData(0, Qt::Vertical).toString(), "Spec");
    EXPECT_EQ(m->headerData(3, Qt::Vertical).toString(), "S1");
    EXPECT_EQ(m->headerData(3, Qt::Vertical, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(m->data(view.IndexOf(5, 1)).toString(), "50");
    EXPECT_EQ(view.verticalHeader()->width(), 116);  // 1740 twips
    EXPECT_EQ(view.horizontalHeader()->sectionSize(0), 100);
    EXPECT_EQ(view.horizontalHeader()->sectionSize(1), 200);
    EXPECT_EQ(view.font().pointSizeF(), 10);

    // One cell written alone reaches the view at once.
    grid.SetText(5, 2, "2.0");
    EXPECT_EQ(m->data(view.IndexOf(5, 2)).toString(), "2.0");
    grid.SetText(0, 2, "Break");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Break\n%");
}

TEST(ResultGridTable, TheCurrentCellFollowsTheOperatorAndStaysThroughChanges) {
    ResultGridModel grid;
    ResultGridTable view(grid, nullptr);
    view.resize(600, 400);
    view.show();
    LayOut(grid, 9);
    QApplication::processEvents();
    QSignalSpy released(&view, &ResultGridTable::rightButtonReleased);

    // The right button on a cell makes its row current.
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, view.visualRect(view.IndexOf(6, 2)).center());
    EXPECT_EQ(grid.CurrentRow(), 6);
    EXPECT_EQ(grid.CurrentCol(), 2);
    EXPECT_EQ(released.count(), 1);
    // ... and on a label.
    QTest::mouseClick(view.verticalHeader()->viewport(), Qt::RightButton, {}, view.RowHeaderRect(4).center());
    EXPECT_EQ(grid.CurrentRow(), 4);
    EXPECT_EQ(released.count(), 2);

    // The grid laid out and filled again keeps its current cell.
    LayOut(grid, 8);
    EXPECT_EQ(grid.CurrentRow(), 4);
    EXPECT_EQ(view.currentIndex(), view.IndexOf(4, 2));
}

TEST(ResultGridTable, TabLeavesTheGridAndTheArrowsMoveInIt) {
    ResultGridModel grid;  // outlives the window, whose view follows it
    QWidget window;
    auto* v = new QVBoxLayout(&window);
    auto* before = new QPushButton("Before", &window);
    auto* view = new ResultGridTable(grid, &window);
    auto* after = new QPushButton("After", &window);
    v->addWidget(before);
    v->addWidget(view);
    v->addWidget(after);
    window.resize(600, 400);
    window.show();
    QApplication::setActiveWindow(&window);
    LayOut(grid, 9);
    QApplication::processEvents();
    const auto key = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(k), m);
    };
    const auto inGrid = [&](int row, int col) {
        view->setFocus(Qt::TabFocusReason);
        view->setCurrentIndex(view->IndexOf(row, col));
    };

    // The arrows move from cell to cell.
    inGrid(5, 1);
    key(Qt::Key_Down);
    EXPECT_EQ(grid.CurrentRow(), 6);
    key(Qt::Key_Right);
    EXPECT_EQ(grid.CurrentCol(), 2);
    EXPECT_TRUE(view->hasFocus());
    // Tab and Shift+Tab leave it, whatever the cell; Ctrl+Tab moves no cell.
    key(Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(view->hasFocus());
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(before->hasFocus());
    inGrid(5, 1);
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(grid.CurrentRow(), 5);
    EXPECT_EQ(grid.CurrentCol(), 1);
}

TEST(ResultGridTable, FiveHundredSamplesAreRowsOfOneView) {
    ResultGridModel grid;
    ResultGridTable view(grid, nullptr);
    view.resize(800, 300);
    view.show();
    LayOut(grid, 4 + 500 + 2);
    QApplication::processEvents();
    EXPECT_EQ(view.model()->rowCount(), 504);
    // No widget per cell: the view's children stay those of an empty view.
    EXPECT_LT(view.findChildren<QWidget*>().size(), 20);
    view.scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(view.model()->headerData(503, Qt::Vertical).toString(), "S501");
}

}  // namespace
}  // namespace qirel
