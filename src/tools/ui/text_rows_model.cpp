/*
 * Serves the conversion's rows to a Qt view. SetLayout and SetRows each reset the model, so an
 * attached view drops what it drew and asks again. rowCount follows the borrowed vector and
 * columnCount follows the layout. data and headerData make texts only on request: a cell through
 * CellText, which hands the layout, its column, the row number and the point to TextCellText, and
 * a header from the layout's title and unit.
 */
#include "tools/ui/text_rows_model.h"

namespace qirel {

TextRowsModel::TextRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

void TextRowsModel::SetLayout(const TextExportLayout& layout) {
    beginResetModel();
    // The reset happens even for an empty layout, so a view still refreshes and shows the old
    // columns with blank cells.
    filled_ = !layout.columns.empty();
    if (filled_) layout_ = layout;
    endResetModel();
}

void TextRowsModel::SetRows(const std::vector<CurvePoint>* rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

int TextRowsModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !rows_) return 0;
    // Qt counts rows as int, so a vector longer than INT_MAX shows only its first INT_MAX points.
    return static_cast<int>(std::min<std::size_t>(rows_->size(), static_cast<std::size_t>(INT_MAX)));
}

int TextRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(layout_.columns.size());
}

QString TextRowsModel::CellText(int row, int column) const {
    // Any row or column outside the table yields an empty string rather than an out-of-range read.
    if (!filled_ || !rows_ || row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
    const std::string text = TextCellText(layout_, layout_.columns[static_cast<std::size_t>(column)], row,
                                          (*rows_)[static_cast<std::size_t>(row)]);
    // Latin-1 maps each byte of the text to one character, so no byte is dropped as an invalid
    // sequence.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QVariant TextRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return CellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

QVariant TextRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) {
        const auto s = static_cast<std::size_t>(section);
        return QString::fromStdString(layout_.titles[s]) + QLatin1Char('\n') + QString::fromStdString(layout_.units[s]);
    }
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

}  // namespace qirel
