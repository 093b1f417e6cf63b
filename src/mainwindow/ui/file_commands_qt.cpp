/*
 * Adapts DataFileCommands to the main window. The public FileCommands calls pass on to commands_,
 * and the private host methods that commands_ calls back become calls on the window, the curve
 * display, the result analysis or the hooks, each skipped while its target is null. Attach must
 * run once the window exists; until then the window calls do nothing, and OpeningProgress lets an
 * opening go on. During an Open, OpeningProgress builds a modal progress dialog on its first call,
 * updates it, and reports whether Esc or Stop ended the opening; OpeningEnded removes it.
 */
#include "mainwindow/ui/file_commands_qt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>
#include <limits>

#include "analysis/recalc.h"
#include "analysis/lot_results.h"
#include "analysis/sample_reading.h"
#include "analysis/ui/result_grid_view.h"
#include "core/language.h"
#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "core/ui/qt_text.h"
#include "graph/graph_setup.h"
#include "graph/output_surface.h"
#include "mainwindow/auto_names.h"
#include "mainwindow/commands.h"
#include "mainwindow/ui/dialog_launcher.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/status_bar_panel.h"
#include "mainwindow/ui/test_column_panel.h"

namespace qirel {

// Members are built in declaration order, and prompts_ and grid_ are declared before commands_,
// which is given both.
QtFileCommands::QtFileCommands(LotResults& lot) : lot_(lot), grid_(lot.grid), commands_(prompts_, *this, grid_, lot) {}

// The busy-pointer callback captures this, so it is cleared here, but only when Attach set it.
QtFileCommands::~QtFileCommands() {
    if (attached_) SetBusyPointer({});
}

void QtFileCommands::OfferLeftSamples() {
    // Does nothing before Attach, since the folder comes from the window.
    if (window_) commands_.OfferLeftSamples(window_->Folder());
}

void QtFileCommands::Attach(FrmMain& window, MachineLink* link, CurveDisplay* curves, ResultAnalysis* results,
                            DialogLauncher* dialogs) {
    window_ = &window;
    dialogs_ = dialogs;
    link_ = link;
    curves_ = curves;
    results_ = results;
    prompts_.SetParent(&window);
    // The window is the context of this connection, so the removal on a right-button release goes
    // away with the window.
    QObject::connect(&window.ResultArea(), &ResultPanel::GridRightReleased, &window,
                     [this] { commands_.RemoveSampleAtCurrentRow(); });
    SetBusyPointer([this](bool busy) { SetBusy(busy); });
    attached_ = true;
}

// Only these seven commands are served here, and any other gives false.
bool QtFileCommands::Has(Command command) const {
    switch (command) {
        case Command::Open:
        case Command::LotSave:
        case Command::SaveAs:
        case Command::Clear:
        case Command::SaveResult:
        case Command::AutoName:
        case Command::Smooth:
            return true;
        default:
            return false;
    }
}

int QtFileCommands::SampleCount() const { return nSampleCount(); }

void QtFileCommands::RebuildDisplayCurve(int slot) { RebuildShownSample(slot); }

// ---- The host ----

int QtFileCommands::TestState() const { return link_ ? link_->TestState() : 0; }

bool QtFileCommands::Built(Command command) const {
    // Smooth counts as built when this object has it, and GraphAna only when a dialog launcher is
    // attached and has its dialog; every other command counts as built.
    if (command == Command::Smooth) return Has(Command::Smooth);
    if (command == Command::GraphAna) return dialogs_ && dialogs_->Has(Command::GraphAna);
    return true;
}

void QtFileCommands::SetCommandEnabled(Command command, bool enabled) {
    // Disabling always goes through once a window is attached, but enabling an unbuilt command is
    // ignored, so, for example, GraphAna stays disabled with no launcher.
    if (!window_ || (enabled && !Built(command))) return;
    window_->SetCommandEnabled(command, enabled);
}

void QtFileCommands::SetBusy(bool busy) {
    // Each busy true pushes a wait cursor onto Qt's override-cursor stack and each false pops one,
    // so calls must come in pairs.
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void QtFileCommands::SelectTestKind(int kind) {
    if (window_) window_->TestColumn().SelectTestKind(kind);
}

void QtFileCommands::KeepAxisRanges() {
    if (window_) qirel::KeepAxisRanges(window_->Screen().keptRanges);
}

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

void QtFileCommands::ClearResultRows() { qirel::ClearResultRows(lot_.grid); }

// With no drawSample hook set, nothing is drawn.
void QtFileCommands::DrawSample(int slot) {
    if (hooks.drawSample) hooks.drawSample(slot);
}

void QtFileCommands::DrawAllCurves() {
    if (curves_) curves_->DrawAllCurves(0);
}

void QtFileCommands::ShowProgress(double percent) {
    if (window_) window_->StatusBar().ShowProgress(percent);
}

void QtFileCommands::HideProgress() {
    if (window_) window_->StatusBar().HideProgress();
}

namespace {

constexpr LanguageText kOpeningTitle{"파일열기", "Open File"};
constexpr LanguageText kOpeningText{"시료를 불러오는 중입니다. Esc: 중지 (불러온 시료는 남습니다)",
                                    "Opening the samples. Esc stops (the samples opened so far stay)"};
constexpr LanguageText kOpeningStop{"중지", "Stop"};
// The progress shows once an opening has taken this long.
constexpr int kOpeningShownAfterMs = 500;

// Esc on the opening's progress stops the opening, shown or not yet shown
// and whichever window is active: the key is taken by the progress before
// any shortcut of the window behind it can claim it.
class EscStopsOpening : public QObject {
public:
    EscStopsOpening(QObject* parent, bool& stopped) : QObject(parent), stopped_(stopped) {}

protected:
    // Only Esc with no modifier is taken; other keys, and Esc with a modifier, pass on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                // Accepting the ShortcutOverride claims the key, so no window shortcut fires and
                // the KeyPress reaches this filter.
                if (type == QEvent::ShortcutOverride) {
                    event->accept();
                    return true;
                }
                // The KeyPress only sets the flag, and the next OpeningProgress call reports the
                // stop.
                stopped_ = true;
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool& stopped_;
};

}  // namespace

bool QtFileCommands::OpeningProgress(std::size_t done, std::size_t total) {
    if (!window_) return true;
    // The first call of an opening builds the dialog, and later calls only update it until
    // OpeningEnded clears opening_.
    if (!opening_) {
        // A new opening: its progress over the window, which takes no input
        // meanwhile (no command runs behind it); Esc or Stop ends it.
        const int language = tSettings().Language;
        openingStopped_ = false;
        opening_ = new QProgressDialog(window_);
        opening_->setObjectName("dlgOpening");
        opening_->setAccessibleName("Opening the samples");
        opening_->setWindowTitle(Q(kOpeningTitle.In(language)));
        opening_->setWindowModality(Qt::ApplicationModal);
        // With no auto reset or auto close, reaching the maximum leaves the dialog up until
        // OpeningEnded.
        opening_->setAutoReset(false);
        opening_->setAutoClose(false);
        opening_->setMinimumDuration(kOpeningShownAfterMs);
        opening_->setLabelText(Q(kOpeningText.In(language)));
        auto* bar = new QProgressBar(opening_);
        bar->setAccessibleName("Samples opened");
        opening_->setBar(bar);
        auto* stop = new QPushButton(Q(kOpeningStop.In(language)), opening_);
        stop->setAccessibleName("Stop opening");
        opening_->setCancelButton(stop);
        // The filter is parented to the dialog, so it is deleted with it.
        opening_->installEventFilter(new EscStopsOpening(opening_, openingStopped_));
        const auto stopOpening = [this] { openingStopped_ = true; };
        // The Stop button and a rejection of the dialog set the same flag.
        QObject::connect(opening_, &QProgressDialog::canceled, opening_, stopOpening);
        QObject::connect(opening_, &QDialog::rejected, opening_, stopOpening);
    }
    // Counts are clamped to int for the progress bar: a total above INT_MAX sets the maximum to
    // INT_MAX, and done is capped at the maximum, so done 7 of total 5 shows 5.
    const int most = static_cast<int>(std::min<std::size_t>(total, std::numeric_limits<int>::max()));
    if (opening_->maximum() != most) opening_->setMaximum(most);
    opening_->setValue(static_cast<int>(std::min<std::size_t>(done, static_cast<std::size_t>(most))));
    // The window repaints and its timers run meanwhile; the operator's input
    // reaches only the progress once it shows.
    QCoreApplication::processEvents(opening_->isVisible() ? QEventLoop::AllEvents
                                                          : QEventLoop::ExcludeUserInputEvents);
    // True lets the opening go on, and false stops it.
    return !openingStopped_;
}

void QtFileCommands::OpeningEnded() {
    // The dialog is hidden at once and deleted through the event loop, and the pointer is cleared
    // so the next opening builds a fresh dialog with the stop flag reset.
    if (opening_) {
        opening_->hide();
        opening_->deleteLater();
        opening_ = nullptr;
    }
    openingStopped_ = false;
}

void QtFileCommands::ClearReYield() {
    if (window_) window_->GraphArea().UntickReYield();
}

void QtFileCommands::SampleInfoView() {
    if (window_) window_->SampleInfoView();
}

void QtFileCommands::PressAutoSize() {
    if (window_) window_->cmdAutoSize_Click();
}

void QtFileCommands::SetFileNameLabel(std::string_view title, std::string_view stem) {
    if (window_) window_->TestColumn().ShowFileName(Q(title), Q(stem));
}

void QtFileCommands::SetStatusMessage(std::string_view text) {
    if (window_) window_->SetStatusPanel(2, Q(text));
}

void QtFileCommands::SetElasticLabel(std::string_view text) {
    if (window_) window_->TestColumn().ShowElasticSlope(Q(text));
}

// With no hook set, the picture counts as saved.
bool QtFileCommands::SaveGraphPicture() { return !hooks.saveGraphPicture || hooks.saveGraphPicture(); }

}  // namespace qirel
