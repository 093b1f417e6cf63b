// The result panel of the main window: the result grid, the page of the
// analysis conditions, the history page (hidden in this configuration), and
// the buttons beside it that run the result commands.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace qirel {

class ControlRegistry;
class ResultGridModel;
class ResultGridTable;
struct MainLayout;

class ResultPanel : public QObject {
    Q_OBJECT

public:
    // The first page shows `grid`; `buildAnalysisPage` fills the second page,
    // made between the grid's and the history's.
    ResultPanel(QWidget* parent, ControlRegistry& registry, ResultGridModel& grid,
                const std::function<void(QWidget* page)>& buildAnalysisPage);

    // ---- Operations ----
    // The history page belongs to another configuration.
    void HideHistoryPage();
    // The whole history, its end in view.
    void ShowHistory(const QString& text);
    void Place(const MainLayout& layout);

signals:
    // The right button released on the grid: the sample of the current row
    // is to go.
    void GridRightReleased();

public:
    // The controls, for window tests that press or read them.
    struct Widgets {
        QTabWidget* sstResult = nullptr;
        ResultGridTable* grdResult = nullptr;  // shows the lot results' grid
        QPlainTextEdit* txtStatusBox = nullptr;
        QPushButton* cmdQ = nullptr;
        QPushButton* cmdSaveResult = nullptr;
    };
    const Widgets& ForTests() const { return w_; }

private:
    Widgets w_;
};

}  // namespace qirel
