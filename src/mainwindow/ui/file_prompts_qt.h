// The file commands' questions, message boxes and file dialogs on the
// screen, and the result grid `grdResult` as the file commands read it.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>

#include "mainwindow/file_services.h"

namespace qirel {

// The filter of a request ("Data File(*.dat)|*.dat|All File(*.*)|*.*|") as
// the dialog's name filters: each description, followed by its pattern in
// parentheses unless the description already ends with it.
QStringList QtNameFilters(std::string_view filter);

class QtFilePrompts : public FilePrompts {
public:
    explicit QtFilePrompts(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    void Show(std::string_view text, std::string_view title, PromptIcon icon) override;
    std::int16_t Ask(std::string_view text, std::string_view title) override;
    FileDialogResult OpenFiles(const FileDialogRequest& request) override;
    FileDialogResult SaveFile(const FileDialogRequest& request) override;

private:
    FileDialogResult Run(const FileDialogRequest& request, bool save);
    QPointer<QWidget> parent_;
};

// The result grid as it stands on the screen.
class QtResultGrid : public ResultGridView {
public:
    explicit QtResultGrid(QTableWidget* table = nullptr) : table_(table) {}
    void SetTable(QTableWidget* table) { table_ = table; }

    int Rows() const override;
    int Cols() const override;
    std::string CellText(int row, int col) const override;
    int CurrentRow() const override;
    void SetVisible(bool visible) override;

private:
    QPointer<QTableWidget> table_;
};

}  // namespace qirel
