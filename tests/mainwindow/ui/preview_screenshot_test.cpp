// Pictures of the preview window with both pages of the report of a lot of
// five tension samples, and of the print setup and folder settings dialogs,
// in English and Korean, opened from the File menu of the program's window:
// written only when QIREL_SCREENSHOT_DIR names a folder (run under Xvfb).
#include <gtest/gtest.h>

#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "mainwindow/ui/fakes.h"
#include "mainwindow/ui/program_look.h"
#include "mainwindow/ui/program_parts.h"
#include "mainwindow/ui/tension_samples.h"
#include "support/screenshots.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;

// Writes screenshots of the preview window, the print setup dialog and the folder settings dialog,
// in English and then in Korean, and skips when ScreenshotDir() is empty. Five tension sample
// files are written into a temporary Data folder. The real report, curve, file and logo parts are
// wired into an FrmMain with a ReportOutputQt. Units, print options and curve colors are set on
// the shared tSettings() record, the five files are loaded, and each language pass re-captions the
// window before SaveModal captures each dialog the command opens.
TEST(Screenshots, PreviewWithBothPagesAndThePrintAndFolderSettings) {
    const QString dir = ScreenshotDir();
    if (dir.isEmpty()) GTEST_SKIP() << "QIREL_SCREENSHOT_DIR not set";
    ApplyProgramLook(*qApp);
    // The loaded-sample list is shared, so it is emptied first; otherwise the sample count checked
    // below would not be 5.
    LoadedSamples().Clear();
    TempDir folder;
    const fs::path data = folder.path() / "Data";
    fs::create_directories(data);
    std::vector<std::string> files;
    for (int s = 0; s < 5; ++s) {
        const fs::path p = data / ("T0" + std::to_string(s + 1) + ".dat");
        // With s from 0 to 4 the files are T01.dat to T05.dat, the third argument runs 0.96, 0.98,
        // 1.00, 1.02, 1.04 and the fourth runs 31 to 35, so the five curves differ.
        WriteTensionSample(p, 2000, 1 + 0.02 * (s - 2), 31u + static_cast<unsigned>(s));
        files.push_back(p.string());
    }
    WindowOperator messages;
    ProgramParts parts;
    parts.curves = std::make_unique<GraphCurveDisplay>(*parts.screen);
    parts.results = std::make_unique<AnalysisResults>(*parts.lot);
    parts.files = std::make_unique<QtFileCommands>(*parts.lot);
    parts.marks = std::make_unique<ResultMarksOverlay>();
    parts.reports =
        std::make_unique<ReportOutputQt>(folder.path(), messages, ReportParts{nullptr, nullptr, parts.lot.get()});
    parts.logo = std::make_unique<QtLogoPainter>();
    auto dialogs = MakeProgramDialogs();
    AddReportWindows(*dialogs, parts.headerLogo.get());
    parts.dialogs = std::move(dialogs);
    MainWindowServices s = parts.Services(folder.path());
    // Prompts go to the same WindowOperator that the report output was given.
    s.prompts = &messages;
    FrmMain w(s);
    parts.AttachTo(w);
    ASSERT_TRUE(w.Load());
    tSettings().Units.Load = 1;    // kgf
    tSettings().Units.Stress = 5;  // kgf/mm²
    tSettings().Units.Area = 0;    // mm²
    tSettings().View.AutoScale[1] = -1;
    tSettings().Print.DivisionGraph = 1;
    tSettings().Print.CurveLabels = 1;
    tSettings().Print.ApprovalOn = -1;
    tSettings().Yield.ShowLines = -1;
    tSettings().ShowPoints = -1;
    const std::uint32_t colors[] = {RgbColor(220, 0, 0), RgbColor(0, 0, 220), RgbColor(0, 150, 0),
                                    RgbColor(200, 0, 200), RgbColor(0, 150, 150)};
    // Each packed RgbColor value is cast to int32 to fit the Curve color slots, one per sample.
    for (int i = 0; i < 5; ++i) tSettings().Colors.Curve[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(colors[i]);
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    for (const std::string& f : files) ASSERT_TRUE(parts.files->Commands().LoadDataFile(f));
    w.cmdAutoSize_Click();
    ASSERT_EQ(nSampleCount(), 5);

    // The suffix maps 0 to "-ko" and 1 to "-en", so the English pictures are taken first.
    for (int language : {1, 0}) {
        tSettings().Language = static_cast<std::int16_t>(language);
        SetLanguageUnitNames();
        w.FormLanguage();
        w.FormLanguage_Sub1();
        const QString suffix = language == 0 ? "-ko" : "-en";
        SaveModal(dir, "preview" + suffix, [&] { w.RunCommand(Command::Preview); });
        SaveModal(dir, "print-setup" + suffix, [&] { w.RunCommand(Command::PrintSet); });
        SaveModal(dir, "folder-settings" + suffix, [&] { w.RunCommand(Command::Surrounding); });
    }
    // Language and the loaded samples are shared state, so they are put back to English and an
    // empty list for the tests that follow.
    tSettings().Language = 1;
    LoadedSamples().Clear();
}

}  // namespace
}  // namespace qirel
