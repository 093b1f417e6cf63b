// The rows of the ASCII conversion as a table for a view: every kept row, its
// texts made only when a row is drawn, so that a million rows cost nothing
// until they are scrolled to. The column titles and units are the header.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "core/result_record.h"
#include "tools/text_export.h"

namespace qirel {

class TextRowsModel : public QAbstractTableModel {
public:
    explicit TextRowsModel(QObject* parent = nullptr);

    // The columns, their titles, units and decimals. A layout without a
    // column leaves the columns as they were and the cells empty.
    void SetLayout(const TextExportLayout& layout);
    // The rows shown (not owned; kept alive by the caller until the next call).
    void SetRows(const std::vector<CurvePoint>* rows);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Horizontal: the title over the unit of the column.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text of a cell as shown ("" for a cell outside the table).
    QString CellText(int row, int column) const;

private:
    TextExportLayout layout_;
    bool filled_ = false;  // the last layout named columns
    const std::vector<CurvePoint>* rows_ = nullptr;
};

}  // namespace qirel
