// The curve tracer dialog `dlgDataSearch`: a loaded sample chosen, its usable
// points stepped through with the scroll bar (the arrow keys step one point,
// Page Up and Page Down twenty), the current point read out and marked on the
// main graph by two cross lines; the check points P1 to P5, the edit of the
// current point's load or displacement, and the cut marks with the cut copy.
// Modal; it stands beside the main graph.
#pragma once

#include <QDialog>
#include <QPointer>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/prompts.h"
#include "graph/ui/graph_canvas.h"
#include "tools/curve_tracer.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace qirel {

class InputBoxes;

class dlgDataSearch : public QDialog, private TracerWindow {
    Q_OBJECT

public:
    // `screen`: the graph the tracer redraws; `lot`: the results it
    // recomputes; `graMain`: the main graph's
    // widget, where the cross lines are drawn (none: no cross lines);
    // `sampleInfoView`: the main window's test-condition panel shown again
    // after a cut.
    dlgDataSearch(Prompts& prompts, std::filesystem::path folder, GraphScreen& screen, LotResults& lot,
                  GraphCanvas* graMain, std::function<void()> sampleInfoView, QWidget* parent = nullptr);
    ~dlgDataSearch() override;

    CurveTracer& Tracer() { return tracer_; }
    // The cross lines drawn on the main graph now (graph scale), if any.
    std::optional<QPointF> CrossLines() const { return cross_; }

    QComboBox* cboFilename = nullptr;
    std::array<QLabel*, 8> lblTitle{};
    std::array<QLabel*, 2> lblCounter{};
    QLabel* Line1 = nullptr;
    QScrollBar* hsbCnt = nullptr;
    std::array<QLineEdit*, 5> txtMonit{};
    std::array<QLabel*, 5> lblUnit{};
    QCheckBox* chkUpdate = nullptr;
    QGroupBox* fraEdit = nullptr;
    std::array<QPushButton*, 4> cmdEdit{};
    QLabel* Label2 = nullptr;
    std::array<QCheckBox*, 3> chkEditCh{};
    std::array<QCheckBox*, 2> chkDummCh{};
    QGroupBox* fraMset = nullptr;
    std::array<QPushButton*, 6> cmdUserPoint{};
    QPushButton* cmdOk = nullptr;

    // Sets the captions in the settings' language.
    void FormLanguage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    // TracerWindow
    void ShowReadout(const std::array<std::string, 5>& texts) override;
    void ShowCounters(const std::string& current, const std::string& total) override;
    void SetScrollBar(std::int32_t max, std::int32_t value) override;
    void ShowCrossLines(double x, double y) override;
    void ShowMarks(const std::array<bool, 5>& checkPoints, bool cutBegin, bool cutEnd) override;
    void SampleInfoView() override;

    void Build(Prompts& prompts);
    void PlaceBesideGraph();
    void EditModeClicked();
    void Commit(int k);
    void HideCrossLines();

    CurveTracer tracer_;
    QPointer<GraphCanvas> graMain_;
    std::function<void()> sampleInfoView_;
    std::optional<QPointF> cross_;
    InputBoxes* boxes_ = nullptr;  // the read-outs txtMonit(0..4)
};

}  // namespace qirel
