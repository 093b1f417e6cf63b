/*
 * Shows a ResultGridModel in a QTableView through the adapter ResultGridItemModel. Grid cells at
 * or past the fixed rows and columns become model items, with indices shifted by those counts, and
 * the fixed cells are served as header text. The adapter is the grid's listener: a whole-grid
 * change resets the model and runs afterReset, which reapplies the font, the sizes and the current
 * cell. A single-cell change becomes dataChanged or headerDataChanged. The current cell flows both
 * ways: a move by the user goes into grid_.SetCurrent, and applying_ keeps ApplyLayout's own move
 * from echoing back. A right-button press on a cell or a row label makes that row current before
 * rightButtonReleased is emitted.
 */
#include "analysis/ui/result_grid_view.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStringList>

#include "core/ui/behind_dialogs.h"
#include "core/ui/qt_text.h"

#include <algorithm>

namespace qirel {

namespace {

// The window works in twips; a logical pixel is 15 of them.
int Pixels(int twips) { return (std::max(twips, 0) + 7) / 15; }

QColor FromGridColor(GridColor c) {
    // GridColor keeps red in the low byte, green in the next and blue in the third; for example
    // 0x0000FF gives QColor(255, 0, 0).
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

}  // namespace

// The grid as Qt's views read it: the cells below the fixed rows and right of
// the fixed columns are the items, the fixed cells the header sections.
class ResultGridItemModel : public QAbstractTableModel, public ResultGridModel::Listener {
public:
    ResultGridItemModel(ResultGridModel& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

    std::function<void()> afterReset;

    // A flat table, so any valid parent has no rows; a grid with fewer rows than fixed rows gives
    // 0 rather than a negative count.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : std::max(grid_.Rows() - grid_.FixedRows(), 0);
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : std::max(grid_.Cols() - grid_.FixedCols(), 0);
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        // Model row 0 is grid row FixedRows(); with 2 fixed rows, view row 3 reads grid row 5.
        const int row = index.row() + grid_.FixedRows();
        const int col = index.column() + grid_.FixedCols();
        switch (role) {
            case Qt::DisplayRole: return Q(grid_.Text(row, col));
            case Qt::ForegroundRole: return FromGridColor(grid_.Color(row, col));
            case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
            default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role == Qt::AccessibleTextRole) return HeaderName(section, orientation);
        if (orientation == Qt::Horizontal) {
            const int col = section + grid_.FixedCols();
            switch (role) {
                case Qt::DisplayRole: {
                    QStringList lines;
                    // Each fixed row adds one line to the column header, for example the title
                    // over the unit; section 0 is grid column FixedCols().
                    for (int r = 0; r < grid_.FixedRows(); ++r) lines << Q(grid_.Text(r, col));
                    return lines.join('\n');
                }
                // The header's colour comes from the top fixed row only.
                case Qt::ForegroundRole: return FromGridColor(grid_.Color(0, col));
                case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
                default: return {};
            }
        }
        const int row = section + grid_.FixedRows();
        switch (role) {
            case Qt::DisplayRole: {
                QStringList parts;
                for (int c = 0; c < grid_.FixedCols(); ++c) parts << Q(grid_.Text(row, c));
                // A row header joins all fixed columns of the row with spaces, on one line.
                return parts.join(' ');
            }
            case Qt::ForegroundRole: return FromGridColor(grid_.Color(row, 0));
            case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
            default: return {};
        }
    }

    // A reset throws away the view's section sizes and current index, so afterReset (ApplyLayout)
    // must follow to size the sections again and restore the current cell.
    void GridChanged() override {
        beginResetModel();
        endResetModel();
        if (afterReset) afterReset();
    }

    void CellChanged(int row, int col) override {
        // A change in a fixed row touches a column header; a cell left of the item columns (the
        // corner) has no header, and its change is dropped.
        if (row < grid_.FixedRows()) {
            const int section = col - grid_.FixedCols();
            if (section >= 0) emit headerDataChanged(Qt::Horizontal, section, section);
        } else if (col < grid_.FixedCols()) {
            // A cell in a fixed column, below the fixed rows, is a row header.
            const int section = row - grid_.FixedRows();
            emit headerDataChanged(Qt::Vertical, section, section);
        } else {
            const QModelIndex i = index(row - grid_.FixedRows(), col - grid_.FixedCols());
            emit dataChanged(i, i);
        }
    }

private:
    // The caption of a row (its fixed cells) or of a column (its title and
    // unit), as one line.
    QString Caption(int section, Qt::Orientation orientation) const {
        QStringList parts;
        if (orientation == Qt::Horizontal) {
            for (int r = 0; r < grid_.FixedRows(); ++r) parts << Q(grid_.Text(r, section + grid_.FixedCols()));
        } else {
            for (int c = 0; c < grid_.FixedCols(); ++c) parts << Q(grid_.Text(section + grid_.FixedRows(), c));
        }
        // simplified() trims the text and collapses inner whitespace, so a header whose fixed
        // cells are all empty gives an empty caption.
        return parts.join(' ').simplified();
    }

    // What an assistive tool calls a header: its caption; a row without one
    // (the second spec row) is the row with a caption above it, numbered
    // ("Spec 2"); a column without one is numbered.
    QString HeaderName(int section, Qt::Orientation orientation) const {
        const QString own = Caption(section, orientation);
        if (!own.isEmpty()) return own;
        if (orientation == Qt::Vertical) {
            // Walks up to the nearest captioned row. An uncaptioned row right under "Spec" gives
            // "Spec 2", since section - above + 1 = 2.
            for (int above = section - 1; above >= 0; --above) {
                const QString caption = Caption(above, orientation);
                if (!caption.isEmpty()) return caption + ' ' + QString::number(section - above + 1);
            }
            // With no captioned row above it, a row is numbered from 1.
            return QStringLiteral("Row %1").arg(section + 1);
        }
        return QStringLiteral("Column %1").arg(section + 1);
    }

    ResultGridModel& grid_;
};

ResultGridTable::ResultGridTable(ResultGridModel& grid, QWidget* parent) : QTableView(parent), grid_(grid) {
    model_ = new ResultGridItemModel(grid_, this);
    // afterReset is set before the listener is registered, so every reset the grid reports is
    // followed by a layout.
    model_->afterReset = [this] { ApplyLayout(); };
    setModel(model_);
    KeepSelectionFromBehindDialogs(this);
    // The view only shows the grid; no cell can be edited in it.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrow keys move from cell to cell; Tab and Shift+Tab leave the grid.
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    // Rows keep the height ApplyLayout gives as the default section size.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setHighlightSections(false);
    // The filter catches right clicks on the row labels, which go to the header's viewport and not
    // to the table.
    verticalHeader()->viewport()->installEventFilter(this);
    // Registered after setModel, so every notification finds the model attached; no reset has
    // happened yet, so the constructor lays the grid out once itself.
    grid_.SetListener(model_);
    ApplyLayout();
}

ResultGridTable::~ResultGridTable() {
    // Clears the listener only while it is still this view's model, so a listener set later by
    // someone else stays.
    if (grid_.GetListener() == model_) grid_.SetListener(nullptr);
}

QModelIndex ResultGridTable::IndexOf(int row, int col) const {
    // A fixed cell gives a negative row or column here, which index() turns into an invalid index.
    return model_->index(row - grid_.FixedRows(), col - grid_.FixedCols());
}

QRect ResultGridTable::RowHeaderRect(int row) const {
    const int section = row - grid_.FixedRows();
    const QHeaderView* h = verticalHeader();
    // sectionViewportPosition follows the scrolling, so the top is negative or past the viewport
    // for a row scrolled out of sight.
    return QRect(0, h->sectionViewportPosition(section), h->width(), h->sectionSize(section));
}

// The font, the row height, the column widths and the current cell of the
// grid, after every change of it.
void ResultGridTable::ApplyLayout() {
    // While this is set, currentChanged does not write the view's moves back into the grid.
    applying_ = true;
    QFont f = font();
    // A FontSize of 0 or less keeps the widget's own font.
    if (grid_.FontSize() > 0 && f.pointSizeF() != grid_.FontSize()) {
        f.setPointSizeF(grid_.FontSize());
        setFont(f);
    }
    // The row height is the font's line height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
    int labels = 0;
    // The row header is as wide as all fixed columns together; fixed widths of 1500 and 900 twips
    // give 100 + 60 = 160 pixels.
    for (int c = 0; c < grid_.FixedCols(); ++c) labels += Pixels(grid_.ColWidth(c));
    verticalHeader()->setFixedWidth(labels);
    // Each item column gets its width from the grid, rounded; 1000 twips give (1000 + 7) / 15 = 67
    // pixels.
    for (int c = grid_.FixedCols(); c < grid_.Cols(); ++c)
        horizontalHeader()->resizeSection(c - grid_.FixedCols(), Pixels(grid_.ColWidth(c)));
    ShowCurrentCell();
    applying_ = false;
}

void ResultGridTable::ShowCurrentCell() {
    const int row = grid_.CurrentRow() - grid_.FixedRows();
    // A current column inside the fixed columns falls back to the first item column. A current row
    // inside the fixed rows gives an invalid index, and the view's current cell is left as it is.
    const int col = std::max(grid_.CurrentCol() - grid_.FixedCols(), 0);
    const QModelIndex i = model_->index(row, col);
    if (i.isValid()) setCurrentIndex(i);
}

void ResultGridTable::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // No write-back while ApplyLayout moves the cell, and none for a cleared index.
    if (applying_ || !current.isValid()) return;
    grid_.SetCurrent(current.row() + grid_.FixedRows(), current.column() + grid_.FixedCols());
}

void ResultGridTable::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // A right press first makes the cell under the pointer current, so the grid's current row
        // is set before the release emits rightButtonReleased.
        const QModelIndex i = indexAt(event->position().toPoint());
        if (i.isValid()) setCurrentIndex(i);
    }
    QTableView::mousePressEvent(event);
}

void ResultGridTable::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    // Emitted after the base handler has run, so listeners see the current cell that was set on
    // the press.
    if (event->button() == Qt::RightButton) emit rightButtonReleased();
}

bool ResultGridTable::eventFilter(QObject* watched, QEvent* event) {
    if (watched == verticalHeader()->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            if (event->type() == QEvent::MouseButtonPress) {
                // The row of the label under the pointer becomes the current one.
                const int section = verticalHeader()->logicalIndexAt(mouse->position().toPoint());
                if (section >= 0) {
                    // Keeps the current column, or column 0 when there is none. If that index is
                    // invalid, for example with no item columns, only the grid is moved to the row
                    // and its column 0.
                    const QModelIndex i = model_->index(section, std::max(currentIndex().column(), 0));
                    if (i.isValid()) setCurrentIndex(i);
                    else grid_.SetCurrent(section + grid_.FixedRows(), 0);
                }
            } else {
                emit rightButtonReleased();
            }
            // Right-button events on the labels are eaten, so the header itself never sees them;
            // other buttons pass through to the base filter.
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

}  // namespace qirel
