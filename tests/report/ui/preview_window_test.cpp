// The preview window over loaded samples: the zoom steps (saved at once),
// the picture following the pointer, File Save writing the picture as shown,
// and Print sending the report itself to the printer as one document.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QPrinter>
#include <QRegularExpression>
#include <filesystem>
#include <fstream>

#include "analysis/recalc.h"
#include "analysis/lot_results.h"
#include "analysis/result_grid.h"
#include "analysis/sample_reading.h"
#include "core/loaded_samples.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "graph/output_surface.h"
#include "mainwindow/ui/tension_samples.h"
#include "report/preview.h"
#include "report/ui/preview_window.h"
#include "report/ui/report_pages.h"
#include "support/scripted_prompts.h"
#include "support/screenshots.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;

struct PreviewTest : ::testing::Test {
    TempDir dir;
    ScriptedPrompts prompts;
    // The results whose grid the report's table copies.
    LotResults lot;
    void SetUp() override {
        tSettings() = SettingsRecord{};
        SetSettingsDefaults(dir.path());
        LoadedSamples().Clear();
    }
    void TearDown() override {
        LoadedSamples().Clear();
        lot.grid.SetRows(0);
        lot.grid.SetCols(0);
        tSettings().Language = 1;
    }
    // `n` tension samples of a lot loaded, with their results.
    void LoadSamples(int n) {
        for (int i = 0; i < n; ++i) {
            const fs::path file = dir.path() / ("T0" + std::to_string(i + 1) + ".dat");
            WriteTensionSample(file, 400, 1 + 0.05 * i, 11u + static_cast<unsigned>(i));
            ASSERT_TRUE(LoadCurveFile(file.string(), LoadedSamples().Add(file.string())));
        }
        BuildResultGrid(lot);
        RecalcAllResults(lot);
    }
    std::string P(const std::string& rel) const { return (dir.path() / rel).string(); }
};

QString PdfText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}
// The pages of a PDF file (Qt writes one page object per page).
int PdfPages(const QString& path) {
    return static_cast<int>(PdfText(path).count(QRegularExpression("/Type\\s*/Page(?!s)")));
}

TEST_F(PreviewTest, ZoomStepsResizeThePictureAndAreSavedAtOnce) {
    LoadSamples(1);
    FrmPreview w(dir.path(), prompts, ReportParts{nullptr, nullptr, &lot});
    w.Render();
    EXPECT_EQ(w.Picture().size(), QSize(472, 614));
    for (int step : {3, 1, 2, 0}) {
        w.x[static_cast<std::size_t>(step)]->trigger();
        const double zoom = kPreviewZoomSteps[static_cast<std::size_t>(step)];
        const PixelSize size = PreviewPageSize(zoom, false);
        EXPECT_EQ(w.Picture().size(), QSize(size.width, size.height)) << zoom;
        EXPECT_EQ(w.picPrint->size(), w.Picture().size());
        // Written at once: a fresh read of the settings file has it.
        tSettings().Print.PreviewZoom = 7;
        ASSERT_EQ(LoadSettings(dir.path()), SettingsLoad::Loaded);
        EXPECT_EQ(tSettings().Print.PreviewZoom, zoom);
    }
    EXPECT_TRUE(prompts.shown.empty());
}

// A logo the preview cannot use is told to the operator with its reason,
// once however often the pages are drawn again; another reason for the same
// file is told again.
TEST_F(PreviewTest, AnUnusableLogoIsToldOnceWithItsReason) {
    LoadSamples(1);
    const fs::path logo = dir.path() / "Company.bmp";
    fs::create_directory(logo);
    tSettings().Folders.Logo.assign(logo.string());
    QtLogoPainter painter;
    ReportLogo headerLogo{&painter, {}};
    FrmPreview w(dir.path(), prompts, ReportParts{nullptr, &headerLogo, &lot});
    w.Render();
    w.x[1]->trigger();
    w.Render();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Cannot read the logo picture: " + logo.string() + " (it is a folder)");
    fs::remove(logo);
    std::ofstream(logo) << "not a picture";
    w.Render();
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[1].text, "Cannot read the logo picture: " + logo.string() + " (it is not a picture that can be read)");
}

TEST_F(PreviewTest, PictureFollowsThePointerWhileAButtonIsHeld) {
    LoadSamples(1);
    tSettings().Print.PreviewZoom = 2.5;
    FrmPreview w(dir.path(), prompts, ReportParts{nullptr, nullptr, &lot});
    w.Render();
    w.view->resize(500, 600);
    auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons held) {
        QMouseEvent e(type, w.picPrint->mapFromGlobal(global), global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(w.picPrint, &e);
    };
    send(QEvent::MouseButtonPress, {300, 300}, Qt::LeftButton);
    EXPECT_TRUE(w.picPrint->Dragging());
    // Every move moves the picture by as much as the pointer.
    send(QEvent::MouseMove, {290, 295}, Qt::LeftButton);
    EXPECT_EQ(w.picPrint->pos(), QPoint(-10, -5));
    send(QEvent::MouseMove, {200, 100}, Qt::LeftButton);
    EXPECT_EQ(w.picPrint->pos(), QPoint(-100, -200));
    // Pulled down and right it stops at the view's corner.
    send(QEvent::MouseMove, {900, 900}, Qt::LeftButton);
    EXPECT_EQ(w.picPrint->pos(), QPoint(0, 0));
    // Pushed far up and left it stops with its far edge at the view's.
    send(QEvent::MouseMove, {-5000, -5000}, Qt::LeftButton);
    EXPECT_EQ(w.picPrint->pos(), QPoint(500 - 1180, 600 - 1535));
    send(QEvent::MouseButtonRelease, {-5000, -5000}, Qt::NoButton);
    EXPECT_FALSE(w.picPrint->Dragging());
    // Without a button held nothing moves.
    send(QEvent::MouseMove, {0, 0}, Qt::NoButton);
    EXPECT_EQ(w.picPrint->pos(), QPoint(500 - 1180, 600 - 1535));
    // Drawing the pages anew (an activation) puts the picture back at the corner.
    w.Render();
    EXPECT_EQ(w.picPrint->pos(), QPoint(0, 0));
}

TEST_F(PreviewTest, FileSaveWritesThePictureAsShown) {
    LoadSamples(2);
    tSettings().Print.DivisionGraph = 1;
    tSettings().Print.PreviewZoom = 1.5;
    FrmPreview w(dir.path(), prompts, ReportParts{nullptr, nullptr, &lot});
    w.Render();
    ASSERT_EQ(w.Picture().size(), QSize(2 * 708, 921));  // both pages side by side
    // A bitmap, the proposed name beside the first sample.
    prompts.dialogs.push_back(ScriptedPrompts::Choose(P("shown"), 1));
    w.FileSave->trigger();
    ASSERT_EQ(prompts.requests.size(), 1u);
    EXPECT_EQ(prompts.requests[0].fileName, P("T01.bmp"));
    EXPECT_EQ(prompts.requests[0].title, "File Save");
    QImageReader bmp(QString::fromStdString(P("shown.bmp")));
    EXPECT_EQ(bmp.format(), "bmp");
    EXPECT_EQ(bmp.size(), w.Picture().size());
    // PNG, the second choice of the dialog.
    prompts.dialogs.push_back(ScriptedPrompts::Choose(P("shown"), 2));
    w.FileSave_Click();
    QImageReader png(QString::fromStdString(P("shown.png")));
    EXPECT_EQ(png.format(), "png");
    const QImage written = png.read();
    EXPECT_EQ(written, w.Picture().convertToFormat(written.format()));
    // Cancel writes nothing and says nothing.
    prompts.dialogs.push_back(ScriptedPrompts::Cancel());
    w.FileSave_Click();
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(PreviewTest, FailedSaveIsReportedAndLeavesNoFile) {
    tSettings().Language = 0;
    FrmPreview w(dir.path(), prompts, ReportParts{nullptr, nullptr, &lot});
    w.Render();
    prompts.dialogs.push_back(ScriptedPrompts::Choose(P("no/such/folder/p.bmp")));
    w.FileSave_Click();
    EXPECT_EQ(prompts.requests.at(0).fileName, P("Sample.bmp"));
    EXPECT_EQ(prompts.requests.at(0).title, "파일저장");
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].title, "파일저장 확인창");
    EXPECT_FALSE(fs::exists(P("no")));
}

TEST_F(PreviewTest, PrintSendsTheReportToThePrinterAsOneDocument) {
    LoadSamples(2);
    tSettings().Print.DivisionGraph = 1;
    FrmPreview w(dir.path(), prompts, ReportParts{nullptr, nullptr, &lot});
    w.Render();
    const QImage shown = w.Picture();
    const QString pdf = QString::fromStdString(P("report.pdf"));
    int dialogs = 0;
    w.Printing().printersAvailable = [] { return true; };
    w.Printing().choosePrinter = [&](QPrinter& printer, QWidget*) {
        ++dialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    // No: nothing printed.
    prompts.answers = {ScriptedPrompts::No};
    w.FilePrint->trigger();
    EXPECT_EQ(dialogs, 0);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, "Do you want to PRINT this data?");
    EXPECT_EQ(prompts.asked[0].title, "Notify Print");
    // Yes: the printer dialog, then one document of two pages.
    prompts.answers = {ScriptedPrompts::Yes};
    w.FilePrint_Click();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(PdfPages(pdf), 2);
    // Drawn as lines and text, not as a picture of the preview.
    EXPECT_FALSE(PdfText(pdf).contains("/Subtype /Image"));
    EXPECT_TRUE(w.Picture() == shown);  // the window goes on showing the preview
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(PreviewTest, CaptionsInTheLanguage) {
    tSettings().Language = 0;
    FrmPreview korean(dir.path(), prompts, ReportParts{nullptr, nullptr, &lot});
    EXPECT_EQ(korean.windowTitle(), QString::fromUtf8("미리보기"));
    EXPECT_EQ(korean.FileSave->text(), QString::fromUtf8("파일 저장"));
    EXPECT_EQ(korean.FilePrint->text(), QString::fromUtf8("인쇄"));
    tSettings().Language = 1;
    FrmPreview english(dir.path(), prompts, ReportParts{nullptr, nullptr, &lot});
    EXPECT_EQ(english.windowTitle(), "Preview");
    EXPECT_EQ(english.x[1]->text(), "1.5x");
}

}  // namespace
}  // namespace qirel
