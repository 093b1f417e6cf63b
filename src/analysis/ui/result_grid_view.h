// The result grid on the screen: a table view over the program's result grid
// model. The grid's two fixed rows (titles and units) are the column headers
// and its fixed column (captions and sample labels) the row headers, so that
// both stay in sight while the grid scrolls; the view asks only for the cells
// it shows, whatever the number of samples.
#pragma once

#include <QTableView>

#include "analysis/result_grid.h"

namespace qirel {

class ResultGridItemModel;

class ResultGridTable : public QTableView {
    Q_OBJECT

public:
    // Shows `grid` (the program's: that of its lot results) and follows its
    // changes until the view is destroyed.
    ResultGridTable(ResultGridModel& grid, QWidget* parent);
    ~ResultGridTable() override;

    ResultGridModel& Grid() { return grid_; }
    // The view's cell of a grid cell (an invalid index for a fixed cell).
    QModelIndex IndexOf(int row, int col) const;
    // The rectangle of a grid row's header (its label), in the row header's
    // own coordinates.
    QRect RowHeaderRect(int row) const;

signals:
    // The right mouse button was released over the grid; the grid's current
    // cell is then on the row under the pointer.
    void rightButtonReleased();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyLayout();
    void ShowCurrentCell();

    ResultGridModel& grid_;
    ResultGridItemModel* model_ = nullptr;
    bool applying_ = false;  // the view follows the grid: its current cell stays
};

}  // namespace qirel
