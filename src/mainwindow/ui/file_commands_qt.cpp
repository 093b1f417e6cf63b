#include "mainwindow/ui/file_commands_qt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

#include "core/loaded_samples.h"
#include "graph/graph_setup.h"
#include "graph/output_surface.h"
#include "mainwindow/auto_names.h"
#include "mainwindow/commands.h"
#include "mainwindow/ui/dialog_launcher.h"
#include "mainwindow/ui/frm_main.h"

namespace qirel {

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

// The right mouse button on the result grid and the mouse over the file-name
// label.
class QtFileCommands::Watcher : public QObject {
public:
    explicit Watcher(QtFileCommands& owner) : owner_(owner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        FrmMain* w = owner_.window_;
        if (!w) return false;
        if (watched == w->grdResult->viewport() && event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            owner_.commands_.RemoveSampleAtCurrentRow();
        } else if (watched == w->lblFileName && event->type() == QEvent::MouseMove) {
            const QString caption = w->lblFileName->text();
            const double textWidth = QFontMetrics(w->font()).horizontalAdvance(caption);
            const std::string tip = FileNameToolTip(caption.toStdString(), textWidth, w->lblFileName->width(),
                                                    w->lblFileName->font().pointSizeF());
            w->lblFileName->setToolTip(Q(tip));
        }
        return false;
    }

private:
    QtFileCommands& owner_;
};

QtFileCommands::QtFileCommands() : commands_(prompts_, *this, grid_) {}

QtFileCommands::~QtFileCommands() = default;

void QtFileCommands::Attach(FrmMain& window, MachineLink* link, CurveDisplay* curves, ResultAnalysis* results,
                            DialogLauncher* dialogs) {
    window_ = &window;
    dialogs_ = dialogs;
    link_ = link;
    curves_ = curves;
    results_ = results;
    prompts_.SetParent(&window);
    grid_.SetTable(window.grdResult);
    watcher_ = std::make_unique<Watcher>(*this);
    window.grdResult->viewport()->installEventFilter(watcher_.get());
    window.lblFileName->setMouseTracking(true);
    window.lblFileName->installEventFilter(watcher_.get());
    QObject::connect(window.cmdSaveFile, &QPushButton::clicked, watcher_.get(),
                     [this] { commands_.ChooseAutoFileName(); });
    // The filters go before the window's controls do.
    QObject::connect(&window, &FrmMain::ControlsAboutToGo, watcher_.get(), [this, &window] {
        window.grdResult->viewport()->removeEventFilter(watcher_.get());
        window.lblFileName->removeEventFilter(watcher_.get());
    });
}

bool QtFileCommands::Has(std::string_view command) const {
    return command == "Open" || command == "LotSave" || command == "SaveAs" || command == "Clear" ||
           command == "SaveResult" || command == "SaveFile";
}

int QtFileCommands::SampleCount() const { return nSampleCount; }

void QtFileCommands::RebuildDisplayCurve(int slot) { qirel::RebuildDisplayCurve(slot); }

// ---- The host ----

int QtFileCommands::TestState() const { return link_ ? link_->TestState() : 0; }

bool QtFileCommands::Built(std::string_view name) const {
    if (name == "mnuSmooth") return Has("Smooth");
    if (name == "mnuGraphAna" || name == "btnEdit") return dialogs_ && dialogs_->Has(DialogOf(Command::GraphAna));
    return true;
}

void QtFileCommands::SetCommandEnabled(std::string_view name, bool enabled) {
    if (!window_ || (enabled && !Built(name))) return;
    window_->SetCommandEnabled(name, enabled);
}

void QtFileCommands::SetBusy(bool busy) {
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void QtFileCommands::SelectScreenSurface() { nSurface = kScreenSurface; }

void QtFileCommands::SelectTestKind(int kind) {
    if (window_) window_->cboSetKind->setCurrentIndex(kind);
}

void QtFileCommands::KeepAxisRanges() { qirel::KeepAxisRanges(); }

void QtFileCommands::AutoScaleLoaded() {
    if (curves_) curves_->AutoScaleLoaded();
}

void QtFileCommands::RestoreAxisRanges() {
    if (curves_) curves_->RestoreAxisRanges();
}

void QtFileCommands::RedrawAxes() {
    if (curves_) curves_->RedrawAxes();
}

void QtFileCommands::RedrawGrid() {
    if (curves_) curves_->RedrawGrid();
}

void QtFileCommands::BuildResultGrid() {
    if (results_) results_->BuildResultGrid();
}

void QtFileCommands::ClearResultRows() {
    if (hooks.clearResultRows) hooks.clearResultRows();
}

void QtFileCommands::DrawSample(int slot) {
    if (hooks.drawSample) hooks.drawSample(slot);
}

void QtFileCommands::ClearReYield() {
    if (window_) window_->chkReYield->setChecked(false);
}

void QtFileCommands::SampleInfoView() {
    if (window_) window_->SampleInfoView();
}

void QtFileCommands::PressAutoSize() {
    if (window_) window_->cmdAutoSize_Click();
}

void QtFileCommands::SetFileNameLabel(std::string_view title, std::string_view stem) {
    if (!window_) return;
    if (!title.empty()) window_->lblFileTitle->setText(Q(title));
    window_->lblFileName->setText(Q(stem));
}

void QtFileCommands::SetStatusMessage(std::string_view text) {
    if (window_) window_->SetStatusPanel(2, Q(text));
}

void QtFileCommands::SetElasticLabel(std::string_view text) {
    if (window_) window_->lblElastic->setText(Q(text));
}

void QtFileCommands::SaveGraphPicture() {
    if (hooks.saveGraphPicture) hooks.saveGraphPicture();
}

std::vector<std::int16_t> QtFileCommands::ShownItems() const {
    return hooks.shownItems ? hooks.shownItems() : std::vector<std::int16_t>{};
}

}  // namespace qirel
