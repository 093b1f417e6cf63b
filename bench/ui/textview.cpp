// The ASCII conversion dialog with a 1,000,000-point sample: Apply (the
// conversion into all rows and the view laid out for them, painted), and
// moving through the rows (a scroll to another place and its paint): the
// view makes the texts of the rows in sight only.
//   build/bench/bench_textview
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdlib.h>

#include "core/loaded_samples.h"
#include "core/prompts.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "tools/ui/dlg_textview.h"
#include "tools/ui/text_rows_model.h"

using namespace qirel;

namespace {

// BM_ApplyAndPaint checks that the dialog's row count is one less than this.
constexpr std::int32_t kPoints = 1'000'001;  // 1,000,000 rows after the tail cut

// Every question is answered no and every file dialog comes back empty, so nothing waits for a
// user.
struct NoPrompts : Prompts {
    void Show(std::string_view, std::string_view, PromptIcon) override {}
    bool Ask(std::string_view, std::string_view) override { return false; }
    bool AskWarned(std::string_view, std::string_view) override { return false; }
    bool AskRetry(std::string_view, std::string_view, PromptIcon) override { return false; }
    FileDialogResult OpenFiles(const FileDialogRequest&) override { return {}; }
    FileDialogResult SaveFile(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> ChooseFolder(std::string_view, std::string_view) override { return std::nullopt; }
};

// The rig's folder goes with the program.
struct RemoveFolderAtExit {
    // A static object, so this runs at program exit; an empty folder means the rig never made one.
    ~RemoveFolderAtExit() {
        if (folder.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
} atExit;

struct Rig {
    Rig() {
        // The window system of the benchmark: offscreen unless chosen.
        if (!qApp) {
            // Offscreen is set only when the variable is empty, so a platform chosen from outside
            // is kept.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
            // Static because QApplication needs argc and argv to stay valid for its whole life.
            static int argc = 1;
            static char name[] = "bench_textview";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        std::string tmpl = (std::filesystem::temp_directory_path() / "qirel-bench-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer and creates a unique directory.
        folder = ::mkdtemp(tmpl.data());
        SetSettingsDefaults(folder);
        SetLanguageUnitNames();
        const int slot = LoadedSamples().Add((folder / "big.dat").string());
        LoadedSample& s = LoadedSamples()[slot];
        s.Curve.Shown.resize(kPoints);
        for (std::int32_t i = 0; i < kPoints; ++i) {
            const double x = 0.0001 * i;
            // x steps by 0.0001 up to 100; the load peaks near 3359 at x = √50 ≈ 7.07 and then
            // falls.
            const double load = 950 * x / (1 + 0.02 * x * x);
            s.Curve.Shown[static_cast<std::size_t>(i)] = {load, x, load / 20, 2 * x, 0.01 * i};
        }
        s.Curve.Count = kPoints;
        // The rig is never destroyed, so its folder is removed through atExit.
        atExit.folder = folder;
        dialog = std::make_unique<dlgTextview>(prompts, folder);
        dialog->show();
        QApplication::processEvents();
    }
    std::filesystem::path folder;
    NoPrompts prompts;
    std::unique_ptr<dlgTextview> dialog;
};

Rig& TheRig() {
    // Built on first use and shared, so both benchmarks work on the same dialog and its sample.
    static Rig* rig = new Rig;
    return *rig;
}


void BM_ApplyAndPaint(benchmark::State& state) {
    Rig& r = TheRig();
    for (auto _ : state) {
        // Ok performs Apply; repaint then paints at once, so the paint falls inside the timed
        // iteration.
        r.dialog->cmdOk->click();
        r.dialog->repaint();
    }
    if (r.dialog->Rows().rowCount() != kPoints - 1) state.SkipWithError("wrong row count");
    state.SetItemsProcessed(state.iterations() * (kPoints - 1));
}
BENCHMARK(BM_ApplyAndPaint)->Unit(benchmark::kMillisecond);

void BM_ScrollAndPaint(benchmark::State& state) {
    Rig& r = TheRig();
    r.dialog->cmdOk->click();
    QScrollBar* bar = r.dialog->vsbCnt;
    int step = 0;
    for (auto _ : state) {
        // The product 7919 × 977 = 7,736,863 per step scatters positions over the range: step 0
        // goes to 0, step 1 to 7,736,863 modulo maximum + 1; 64-bit math keeps the product from
        // overflowing.
        bar->setValue(static_cast<int>((static_cast<std::int64_t>(step) * 7919 * 977) % (bar->maximum() + 1)));
        // Repainting the viewport synchronously puts the paint of the newly shown rows inside the
        // timing.
        r.dialog->grdTextView->viewport()->repaint();
        ++step;
    }
}
BENCHMARK(BM_ScrollAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace
