// qirel-inspect report: a lot of five samples written by the program's
// writer, loaded as the Print command's report sees them, written as PDF and
// read back through its text layer (pdftotext) in English and Korean.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "analysis/recalc.h"
#include "analysis/lot_results.h"
#include "analysis/result_grid.h"
#include "core/data_info.h"
#include "core/fixed_text.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "inspect/commands.h"
#include "mainwindow/ui/tension_samples.h"
#include "pdf_words.h"
#include "support/temp_dir.h"
#include "tool.h"

using namespace qirel;
using namespace qirel::testing;
namespace fs = std::filesystem;

namespace {

// A tension specimen of the lot with two fields of test information, with
// enough points on its straight start for the elastic search.
void WriteLotSample(const fs::path& file, double scale, unsigned seed) {
    WriteTensionSample(file, 2000, scale, seed, [](DataInfoRecord& info) {
        info.Title[0].assign("Test Date");
        info.Title[1].assign("Operator");
        info.Value[1].assign("Kim");
    });
}

class InspectReport : public ::testing::Test {
protected:
    void SetUp() override {
        home = dir.path() / "home";
        fs::create_directory(home);
        for (int i = 0; i < 5; ++i) {
            files.push_back(dir.path() / ("T0" + std::to_string(i + 1) + ".dat"));
            WriteLotSample(files.back(), 1.0 + 0.03 * i, 7u + static_cast<unsigned>(i));
        }
    }
    void WriteHome(int language, bool landscape = false) {
        SetSettingsDefaults(home);
        tSettings().Units.Load = 1;
        tSettings().Units.Length = 0;
        tSettings().Units.Stress = 5;
        tSettings().Units.Area = 0;
        tSettings().TestKind = 0;
        tSettings().Language = static_cast<std::int16_t>(language);
        tSettings().Print.DivisionGraph = 1;
        tSettings().Print.CurveLabels = 1;
        tSettings().Print.Landscape = landscape ? 1 : 0;
        tSettings().Print.ApprovalOn = -1;
        tSettings().View.AutoScale[1] = -1;  // ranges from the loaded samples
        tSettings().ShowPoints = -1;
        tSettings().CompanyText.assign(language == 0 ? "큐이렐 시험소" : "Qirel Testing Lab");
        ASSERT_TRUE(SaveSettings(home));
    }
    // The result grid as the report copies it, worked out in this process
    // from the same files and settings.
    std::vector<std::vector<std::string>> Grid() {
        std::vector<std::string> problems;
        LotResults lot;
        inspect::LoadFiles(lot, files, home, problems);
        BuildResultGrid(lot);
        RecalcAllResults(lot);
        std::vector<std::vector<std::string>> g;
        const ResultGridModel& grid = lot.grid;
        for (int r = 0; r < grid.Rows(); ++r) {
            g.emplace_back();
            for (int c = 0; c < grid.Cols(); ++c) g.back().push_back(TrimBlanks(grid.Text(r, c)));
        }
        LoadedSamples().Clear();
        return g;
    }
    QStringList Args(const fs::path& pdf) {
        QStringList a{"report"};
        for (const auto& f : files) a << Arg(f);
        a << "--pdf" << Arg(pdf) << "--home" << Arg(home);
        return a;
    }
    TempDir dir;
    fs::path home;
    std::vector<fs::path> files;
};

TEST_F(InspectReport, AFiveSampleLotGivesATwoPagePdfWithTheGridInItsText) {
    const struct {
        int language;
        bool landscape;
        const char* title;
        const char* name;
    } cases[] = {{1, false, "Tension Test Reporter", "report-english"},
                 {0, false, "인장시험 성적서", "report-korean"},
                 {1, true, "Tension Test Reporter", "report-landscape"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteHome(c.language, c.landscape);
        const fs::path pdf = dir.path() / (std::string(c.name) + ".pdf");
        const ToolRun run = RunTool(Args(pdf));
        ASSERT_TRUE(run.exited);
        ASSERT_EQ(run.code, 0) << run.err;
        KeepForLooking(pdf, c.name);
        const Pdf read = ReadPdf(pdf);
        ASSERT_TRUE(read.ok) << "pdftotext and pdfinfo (poppler-utils) are needed";
        EXPECT_EQ(read.pages, 2);
        EXPECT_NE(read.text.find(c.title), std::string::npos) << read.text;
        EXPECT_NE(read.text.find(c.language == 0 ? "큐이렐 시험소" : "Qirel Testing Lab"), std::string::npos);
        EXPECT_NE(read.text.find("Page: 1 of 2"), std::string::npos);
        EXPECT_NE(read.text.find("Page: 2 of 2"), std::string::npos);
        EXPECT_NE(read.text.find("Operator"), std::string::npos);

        const auto grid = Grid();
        ASSERT_GE(grid.size(), 4u + 5u);
        for (std::size_t col = 1; col < grid[0].size(); ++col)
            EXPECT_NE(read.text.find(grid[0][col]), std::string::npos) << "title " << grid[0][col];
        for (std::size_t row = 4; row < grid.size(); ++row)
            for (std::size_t col = 0; col < grid[row].size(); ++col)
                if (!grid[row][col].empty()) {
                    EXPECT_NE(read.text.find(grid[row][col]), std::string::npos) << row << "," << col << " " << grid[row][col];
                }
    }
}

TEST_F(InspectReport, BadCommandLinesEndWithAMessage) {
    WriteHome(1);
    const struct {
        QStringList args;
        int code;
    } cases[] = {
        {{"report", "--pdf", Arg(dir.path() / "x.pdf")}, 2},
        {{"report", Arg(files[0])}, 2},
        {{"report", Arg(dir.path() / "missing.dat"), "--pdf", Arg(dir.path() / "x.pdf")}, 1},
        {{"report", Arg(files[0]), "--pdf", Arg(dir.path() / "no" / "such" / "x.pdf")}, 1},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool(c.args);
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(run.code, c.code) << c.args.join(' ').toStdString() << "\n" << run.err;
        EXPECT_FALSE(run.err.empty());
    }
}

// A logo three times as wide as it is high, with the approval box on: the
// title stands right of the logo, every word of it off the logo's place on
// the page (found as the logo's red in the page's picture).
TEST_F(InspectReport, TheTitleStandsBesideAWideLogo) {
    const fs::path logo = dir.path() / "Company.bmp";
    QImage picture(300, 100, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    ASSERT_TRUE(picture.save(Arg(logo), "BMP"));
    const struct {
        bool landscape;
        const char* ownTitle;  // nullptr: the test kind's title
        std::vector<std::string> title;
        const char* name;
    } cases[] = {{false, nullptr, {"Tension", "Test", "Reporter"}, "logo-portrait"},
                 {true, nullptr, {"Tension", "Test", "Reporter"}, "logo-landscape"},
                 {false, "Step Test Test Reporter", {"Step", "Test", "Test", "Reporter"}, "logo-step-title"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteHome(1, c.landscape);
        tSettings().Folders.Logo.assign(logo.string());
        tSettings().Print.OwnTitleOn = c.ownTitle ? 1 : 0;
        if (c.ownTitle) tSettings().Print.OwnTitle.assign(c.ownTitle);
        ASSERT_TRUE(SaveSettings(home));
        const fs::path pdf = dir.path() / (std::string(c.name) + ".pdf");
        const ToolRun run = RunTool(Args(pdf));
        ASSERT_TRUE(run.exited);
        ASSERT_EQ(run.code, 0) << run.err;
        KeepForLooking(pdf, c.name);

        // The logo's place on page 1, in points (the picture at 144 dots an
        // inch: two pixels a point).
        const fs::path png = dir.path() / c.name;
        QProcess render;
        render.start("pdftoppm", {"-png", "-r", "144", "-f", "1", "-l", "1", "-singlefile", Arg(pdf), Arg(png)});
        ASSERT_TRUE(render.waitForFinished(60000) && render.exitCode() == 0) << "pdftoppm (poppler-utils) is needed";
        const QImage page(Arg(png) + ".png");
        ASSERT_FALSE(page.isNull());
        QRect red;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor p = page.pixelColor(x, y);
                if (p.red() > 200 && p.green() < 80 && p.blue() < 80) red |= QRect(x, y, 1, 1);
            }
        ASSERT_FALSE(red.isEmpty());
        const double logoLeft = red.left() / 2.0, logoRight = (red.right() + 1) / 2.0;
        const double logoTop = red.top() / 2.0, logoBottom = (red.bottom() + 1) / 2.0;
        EXPECT_NEAR((logoRight - logoLeft) / (logoBottom - logoTop), 3.0, 0.1);

        const auto pages = ReadPdfWords(pdf);
        ASSERT_FALSE(pages.empty()) << "pdftotext (poppler-utils) is needed";
        std::vector<std::string> title;
        for (const PdfWord& w : pages[0]) {
            const bool onLogo =
                w.xMin < logoRight && w.xMax > logoLeft && w.yMin < logoBottom && w.yMax > logoTop;
            EXPECT_FALSE(onLogo) << w.text << " at " << w.xMin << ".." << w.xMax;
            // The title is centred in the header band, beside the logo.
            const double middle = (w.yMin + w.yMax) / 2;
            if (middle > logoTop && middle < logoBottom && w.xMin > logoRight && w.text.size() > 1) title.push_back(w.text);
        }
        EXPECT_EQ(title, c.title);
    }
}

// The division page of ten samples on an X axis from 0 to 15 mm in ten
// divisions: in its narrow cells the labels of neighbouring lines would run
// together ("10.512.013.5"), so only some lines have theirs; every tick text
// is one number and no two touch. On page 1's wide graph every line keeps its
// label.
TEST_F(InspectReport, TheTickTextsOfTheDivisionPageStandApart) {
    files.clear();
    for (int i = 0; i < 10; ++i) {
        files.push_back(dir.path() / ("S" + std::to_string(i + 1) + ".dat"));
        WriteLotSample(files.back(), 0.9 + 0.02 * i, 20u + static_cast<unsigned>(i));
    }
    WriteHome(1);
    tSettings().View.AutoScale[1] = 0;  // the ranges as set
    tSettings().ShowPoints = 0;
    tSettings().Print.CurveLabels = 0;
    GraphSetup& g = tSettings().Graph[0];
    g.XLinesFixed = -1;
    g.XLines = 10;
    g.AxisRange[0] = 0, g.AxisRange[1] = 700;  // load, kgf
    g.AxisRange[2] = 0, g.AxisRange[3] = 15;   // displacement, mm
    ASSERT_TRUE(SaveSettings(home));
    const fs::path pdf = dir.path() / "ten-samples.pdf";
    const ToolRun run = RunTool(Args(pdf));
    ASSERT_TRUE(run.exited);
    ASSERT_EQ(run.code, 0) << run.err;
    KeepForLooking(pdf, "report-ten-samples");
    const auto pages = ReadPdfWords(pdf);
    ASSERT_GE(pages.size(), 2u) << "pdftotext (poppler-utils) is needed";
    // The division page last, the page with the graph of all samples before it.
    const std::vector<PdfWord>& division = pages.back();
    const std::vector<PdfWord>& graph = pages[pages.size() - 2];

    auto count = [](const std::vector<PdfWord>& words, const std::string& text) {
        return std::count_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == text; });
    };
    for (int i = 0; i <= 10; ++i) {
        const std::string label = FormatNumber(1.5 * i, "#0.0");
        EXPECT_GE(count(graph, label), 1) << label;
    }

    std::vector<PdfWord> ticks;
    for (const PdfWord& w : division)
        if (LooksLikeTickText(w.text)) {
            EXPECT_TRUE(IsOneNumber(w.text)) << w.text;
            ticks.push_back(w);
        }
    for (std::size_t a = 0; a < ticks.size(); ++a)
        for (std::size_t b = a + 1; b < ticks.size(); ++b) {
            const PdfWord &p = ticks[a], &q = ticks[b];
            const bool apart = p.xMax < q.xMin || q.xMax < p.xMin || p.yMax < q.yMin || q.yMax < p.yMin;
            EXPECT_TRUE(apart) << p.text << " and " << q.text << " at " << p.xMin << ", " << p.yMin;
        }
    // Each cell keeps the ends of its X axis, and some of its lines go without.
    EXPECT_EQ(count(division, "0.0"), 10);
    EXPECT_EQ(count(division, "15.0"), 10);
    EXPECT_LT(count(division, "1.5"), 10);
}

}  // namespace
