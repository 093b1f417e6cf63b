/*
 * Connects the graph panel's manual-yield, trial and picture buttons to their effects, and owns
 * the graph mouse handling and the axis range editor. The mouse code reaches the program only
 * through hooks that capture this, which holds because the view owns that code. Saving the picture
 * goes through shared helpers that call back into the view as a GraphPictureHost for the file
 * write and the status text.
 */
#include "mainwindow/ui/graph_view.h"

#include <QPushButton>
#include <utility>

#include "core/history.h"
#include "core/ui/behind_dialogs.h"
#include "core/language.h"
#include "core/loaded_samples.h"
#include "core/recording.h"
#include "core/settings_record.h"
#include "graph/ui/graph_picture_qt.h"
#include "mainwindow/seams.h"
#include "mainwindow/ui/graph_panel.h"
#include "mainwindow/ui/status_bar_panel.h"

namespace qirel {

GraphView::GraphView(GraphViewParts parts, GraphPanel& graph, MachineLink& link, ResultAnalysis& results)
    : QObject(&parts.window),
      parts_(std::move(parts)),
      graph_(graph),
      link_(link),
      results_(results),
      picture_(QSize(kGraphPictureWidth, kGraphPictureHeight)) {
    GraphMouseHooks hooks;
    // A test counts as running whenever the machine link's test state is nonzero.
    hooks.testRunning = [this] { return link_.TestState() != 0; };
    hooks.openGraphSetup = [this] { emit GraphSetupAsked(); };
    hooks.untickReYield = [this] { graph_.UntickReYield(); };
    hooks.recalcAllResults = [this] { results_.RecalcAllResults(); };
    hooks.reportResultNotWritten = [this](const std::string& file) { ReportResultNotWritten(file); };
    const GraphPanel::MouseControls controls = graph.HandMouseControls();
    // mouse_ and editor_ are declared after the references they use, so they are destroyed before
    // them.
    mouse_ = std::make_unique<GraphMouseControls>(parts_.screen, controls.graMain, controls.lblPointX,
                                                  controls.lblPointY, std::move(hooks));
    editor_ = std::make_unique<RangeEditorFrame>(parts_.frame, graph.TickLabels(), parts_.screen, parts_.prompts);

    // Manual yield selection: only with exactly one loaded sample; a box
    // ticked otherwise unticks itself at once.
    connect(&graph, &GraphPanel::ReYieldToggled, this, [this](bool on) {
        // Example: with two samples loaded, a tick calls UntickReYield, whose toggled(false)
        // re-enters this handler and turns manual yield off in the mouse code.
        if (on && nSampleCount() != 1) {
            graph_.UntickReYield();
            return;
        }
        mouse_->Mouse().SetReYield(on);
    });
    // The recording gets 1 for ticked and 0 for unticked.
    connect(&graph, &GraphPanel::GraphTryToggled, this,
            [this](bool on) { parts_.recording.GraphTryClicked(on ? 1 : 0); });
    // The picture is refused while a test runs, whatever pressed its key.
    connect(&graph, &GraphPanel::SavePicturePressed, this, [this, panel = &graph] {
        if (MayActNow(OperatorAct::GraphPicture, panel)) cmdSavePicture_Click();
    });
}

GraphView::~GraphView() = default;

void GraphView::cmdSavePicture_Click() { SaveGraphPictureAsked(parts_.prompts, *this, parts_.folder); }

bool GraphView::AutoSaveGraphPicture() { return qirel::AutoSaveGraphPicture(*this); }

bool GraphView::SaveGraphPicture(const std::string& path) {
    return qirel::SaveGraphPicture(picture_, parts_.screen, path);
}

// Status text goes to status bar part 2.
void GraphView::ShowStatusMessage(const std::string& text) { parts_.status.SetText(2, QString::fromStdString(text)); }

void GraphView::ReportResultNotWritten(const std::string& file) {
    // The file's name follows each text.
    static constexpr LanguageMessage kNotWritten{
        {"결과를 파일에 저장할 수 없습니다. 변경은 화면에만 남습니다.\r\n",
         "Cannot save the result in the file; the change stays on the screen only.\r\n"},
        {"파일저장 확인창", "FILE SAVE"}};
    static constexpr LanguageText kHistory{"결과 저장 실패: ", "Result not saved: "};
    // Both texts are picked in the settings' language with the file name appended; the history
    // line is written before the prompt is shown.
    const int language = tSettings().Language;
    const std::string text = std::string(kNotWritten.text.In(language)) + file;
    WriteHistory(std::string(kHistory.In(language)) + file);
    parts_.prompts.Show(text, kNotWritten.title.In(language), PromptIcon::Warning);
}

}  // namespace qirel
