// qirel-inspect report: a lot of five samples written by the program's
// writer, loaded as the Print command's report sees them, written as PDF and
// read back through its text layer (pdftotext) in English and Korean.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QProcess>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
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
#include "support/claiming_bmp.h"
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
    // The tool writes the report of the files into pdf, which is kept for
    // looking at under keepAs.
    void WriteReport(const fs::path& pdf, const std::string& keepAs) {
        const ToolRun run = RunTool(Args(pdf));
        ASSERT_TRUE(run.exited);
        ASSERT_EQ(run.code, 0) << run.err;
        KeepForLooking(pdf, keepAs);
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
        ASSERT_NO_FATAL_FAILURE(WriteReport(pdf, c.name));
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
        ASSERT_NO_FATAL_FAILURE(WriteReport(pdf, c.name));

        // The logo's place on page 1, in points (the picture at 144 dots an
        // inch: two pixels a point).
        const fs::path png = dir.path() / c.name;
        QProcess render;
        render.start("pdftoppm", {"-png", "-r", "144", "-f", "1", "-l", "1", "-singlefile", Arg(pdf), Arg(png)});
        ASSERT_TRUE(render.waitForFinished(60000) && render.exitCode() == 0) << "pdftoppm (poppler-utils) is needed";
        const QImage page(Arg(png) + ".png");
        ASSERT_FALSE(page.isNull());
        QRect red;
        // In the top of the page, above the sample rows and curves (which
        // may be red too).
        for (int y = 0; y < page.height() * 15 / 100; ++y)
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
    ASSERT_NO_FATAL_FAILURE(WriteReport(pdf, "report-ten-samples"));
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


// The page size of a PDF in points (pdfinfo's "Page size", the same for
// every page of a report); none when pdfinfo cannot read it.
struct PageSize {
    double width = 0, height = 0;
};
PageSize PdfPageSize(const fs::path& pdf) {
    QProcess info;
    info.start("pdfinfo", {Arg(pdf)});
    if (!info.waitForFinished(60000) || info.exitCode() != 0) return {};
    const std::string out = info.readAllStandardOutput().toStdString();
    std::smatch m;
    if (!std::regex_search(out, m, std::regex("Page size:\\s+([0-9.]+) x ([0-9.]+)"))) return {};
    return {std::stod(m[1]), std::stod(m[2])};
}

// A word's text as pdftotext -bbox writes it, its XML entities replaced.
std::string Unescaped(std::string text) {
    const std::pair<const char*, const char*> entities[] = {
        {"&apos;", "'"}, {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities)
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, std::strlen(entity), character);
    return text;
}

bool Overlap(const PdfWord& a, const PdfWord& b) {
    return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

// Every word of every page: whole (no "…"), on the page, and on no other word.
void ExpectWordsReadable(const std::vector<std::vector<PdfWord>>& pages, const PageSize& size) {
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const auto& words = pages[p];
        for (std::size_t i = 0; i < words.size(); ++i) {
            const PdfWord& w = words[i];
            EXPECT_EQ(w.text.find("\xE2\x80\xA6"), std::string::npos) << w.text;
            EXPECT_TRUE(w.xMin >= 0 && w.yMin >= 0 && w.xMax <= size.width && w.yMax <= size.height)
                << w.text << " at " << w.xMin << ", " << w.yMin;
            for (std::size_t j = i + 1; j < words.size(); ++j)
                EXPECT_FALSE(Overlap(w, words[j])) << w.text << " on " << words[j].text << " at " << w.xMin << ", " << w.yMin;
        }
    }
}

// The result table of a lot of three tension samples with many items shown
// (12, and all 35 in portrait and in landscape): every value of the first 29
// items in its row, whole and as analyze gives it, every band of columns
// repeating the row labels; all values in one size; every heading whole, the
// titles in one size; no word on another or off the page.
TEST_F(InspectReport, AResultTableOfManyItemsPrintsEveryValueWholeInOneSize) {
    files.resize(3);
    const struct {
        std::vector<int> items;
        int language;
        bool landscape;
        const char* name;
    } cases[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 23}, 1, false, "table-12-items"},
        {{}, 1, false, "table-35-items"},
        {{}, 1, true, "table-35-items-landscape"},
        {{}, 0, false, "table-35-items-korean"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteHome(c.language, c.landscape);
        tSettings().Print.CurveLabels = 0;
        tSettings().Print.DivisionGraph = 0;
        tSettings().Print.ApprovalOn = 0;
        SpecTable& spec = tSettings().Spec[0];
        std::vector<int> items = c.items;
        if (items.empty())
            for (int i = 0; i < 35; ++i) items.push_back(i);
        for (int i = 0; i < 35; ++i) spec.Show[static_cast<std::size_t>(i)] = 0;
        for (std::size_t k = 0; k < items.size(); ++k) {
            const auto i = static_cast<std::size_t>(items[k]);
            spec.Show[i] = 1;
            spec.Order[i] = static_cast<std::int16_t>(k);
            spec.SpecA[i].assign(k % 3 == 0 ? "\xE2\x89\xA5 30000" : "");
        }
        ASSERT_TRUE(SaveSettings(home));
        const fs::path pdf = dir.path() / (std::string(c.name) + ".pdf");
        ASSERT_NO_FATAL_FAILURE(WriteReport(pdf, c.name));
        auto pages = ReadPdfWords(pdf);
        ASSERT_FALSE(pages.empty()) << "pdftotext (poppler-utils) is needed";
        for (auto& page : pages)
            for (PdfWord& w : page) w.text = Unescaped(w.text);
        ExpectWordsReadable(pages, PdfPageSize(pdf));

        // The values as analyze gives them, row by row, for every item.
        QStringList analyze{"analyze"};
        for (const auto& f : files) analyze << Arg(f);
        analyze << "--home" << Arg(home);
        const ToolRun analysed = RunTool(analyze);
        ASSERT_TRUE(analysed.jsonOk) << analysed.err;
        const std::size_t printed = items.size();
        std::map<std::string, std::vector<std::string>> expected;
        const QJsonArray samples = analysed.json["samples"].toArray();
        ASSERT_EQ(samples.size(), 3);
        for (int s = 0; s < 3; ++s) {
            const QJsonArray values = samples[s].toObject()["items"].toArray();
            auto& row = expected[files[static_cast<std::size_t>(s)].stem().string()];
            for (std::size_t k = 0; k < printed; ++k)
                row.push_back(values[items[k]].toObject()["text"].toString().toStdString());
        }
        const QJsonArray stats = analysed.json["statistics"].toObject()["items"].toArray();
        for (std::size_t k = 0; k < printed; ++k) {
            expected["Average"].push_back(stats[items[k]].toObject()["averageText"].toString().toStdString());
            expected["Stand.Devi."].push_back(stats[items[k]].toObject()["deviationText"].toString().toStdString());
        }
        for (auto& [label, row] : expected) std::erase(row, std::string());

        // The rows found: the words on a row label's line, right of it, band
        // after band, page after page.
        std::map<std::string, std::vector<std::string>> found;
        std::vector<double> heights;
        for (const auto& page : pages)
        for (const PdfWord& label : page) {
            if (!expected.contains(label.text)) continue;
            std::vector<PdfWord> line;
            for (const PdfWord& w : page)
                if (std::abs(w.yMin - label.yMin) < 0.5 && w.xMin > label.xMax) line.push_back(w);
            std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
            heights.push_back(label.yMax - label.yMin);
            for (const PdfWord& w : line) {
                found[label.text].push_back(w.text);
                heights.push_back(w.yMax - w.yMin);
            }
        }
        for (const auto& [label, row] : expected) EXPECT_EQ(found[label], row) << label;
        ASSERT_FALSE(heights.empty());
        const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
        EXPECT_NEAR(*low, *high, 0.01) << "the values in more than one size";

        // The titles: each word of them whole (or, where a title takes two
        // lines between two letters of a word, its two parts one above the
        // other), all in one size.
        std::vector<double> titleHeights;
        for (std::size_t k = 0; k < printed; ++k) {
            const std::string title = samples[0].toObject()["items"].toArray()[items[k]].toObject()["title"].toString().toStdString();
            std::istringstream words(title);
            for (std::string word; words >> word;) {
                // A number in a title ("Elong 100.0 %") may stand as a value
                // elsewhere too: the words of letters tell the size.
                if (word.find_first_not_of("0123456789.%") == std::string::npos) continue;
                bool whole = false, split = false;
                for (const auto& page : pages) {
                    const auto at = std::find_if(page.begin(), page.end(), [&](const PdfWord& w) { return w.text == word; });
                    if (at == page.end()) continue;
                    titleHeights.push_back(at->yMax - at->yMin);
                    whole = true;
                    break;
                }
                if (whole) continue;
                for (const auto& page : pages)
                for (const PdfWord& a : page)
                    for (const PdfWord& b : page)
                        if (a.text.size() < word.size() && a.text + b.text == word && b.yMin >= a.yMax - 0.5 &&
                            b.yMin < a.yMax + (a.yMax - a.yMin)) {
                            split = true;
                            titleHeights.push_back(a.yMax - a.yMin);
                        }
                EXPECT_TRUE(split) << word << " of " << title;
            }
        }
        const auto [lowTitle, highTitle] = std::minmax_element(titleHeights.begin(), titleHeights.end());
        EXPECT_NEAR(*lowTitle, *highTitle, 0.01) << "the titles in more than one size";
    }
}

// A logo that cannot be used leaves the header without it, and the report
// says why on standard error, naming the file and its reason.
TEST_F(InspectReport, AnUnusableLogoIsToldWithItsReason) {
    const fs::path fifo = dir.path() / "pipe.bmp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path loop = dir.path() / "loop.bmp";
    fs::create_symlink(dir.path() / "loop2.bmp", loop);
    fs::create_symlink(loop, dir.path() / "loop2.bmp");
    const fs::path text = dir.path() / "notes.bmp";
    std::ofstream(text) << "not a picture";
    const fs::path claims = dir.path() / "claims.bmp";  // 6000 × 5000 claimed, headers alone
    ASSERT_TRUE(WriteClaimingBmp(claims, 6000, 5000, false));
    const struct {
        fs::path logo;
        const char* reason;
    } cases[] = {
        {dir.path(), "it is a folder"},
        {fifo, "it is not a regular file"},
        {loop, "its symbolic links form a loop"},
        {text, "it is not a picture that can be read"},
        {claims, "it is too large (above 128 MB or 25 million pixels)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        WriteHome(1);
        tSettings().Folders.Logo.assign(c.logo.string());
        ASSERT_TRUE(SaveSettings(home));
        const fs::path pdf = dir.path() / "logo.pdf";
        const ToolRun run = RunTool(Args(pdf));
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.err.find("Cannot read the logo picture: " + c.logo.string() + " (" + c.reason + ")"), std::string::npos)
            << run.err;
        EXPECT_TRUE(fs::exists(pdf));
    }
}

// What a child process of qirel-inspect took: its exit code, its standard
// error, its largest resident size and its processor time.
struct ChildUse {
    int code = -1;
    std::string err;
    long maxKilobytes = 0;
    double seconds = 0;
};
ChildUse RunToolMeasured(const QStringList& args, const fs::path& errFile) {
    std::vector<std::string> words{ToolPath()};
    for (const QString& a : args) words.push_back(a.toStdString());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ChildUse use;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return use;
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid) return use;
    use.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    use.maxKilobytes = usage.ru_maxrss;
    use.seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::ifstream in(errFile);
    use.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return use;
}

// A logo file of 2.7 GB (a BMP claiming 30000 × 30000 pixels, all of it a
// hole that takes no disk) is refused for its size without being read: the
// report takes about the memory and the time it takes with a small logo.
TEST_F(InspectReport, AHugeLogoFileIsRefusedWithoutBeingRead) {
    const fs::path small = dir.path() / "small.bmp";
    QImage picture(300, 100, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    ASSERT_TRUE(picture.save(Arg(small), "BMP"));
    const fs::path huge = dir.path() / "huge.bmp";
    ASSERT_TRUE(WriteClaimingBmp(huge, 30000, 30000, true));
    ASSERT_GT(fs::file_size(huge), 2'700'000'000u);

    auto report = [&](const fs::path& logo) {
        WriteHome(1);
        tSettings().Folders.Logo.assign(logo.string());
        EXPECT_TRUE(SaveSettings(home));
        return RunToolMeasured(Args(dir.path() / "logo.pdf"), dir.path() / "err.txt");
    };
    const ChildUse withSmall = report(small);
    ASSERT_EQ(withSmall.code, 0) << withSmall.err;
    EXPECT_EQ(withSmall.err.find("Cannot read the logo"), std::string::npos) << withSmall.err;
    const ChildUse withHuge = report(huge);
    ASSERT_EQ(withHuge.code, 0) << withHuge.err;
    EXPECT_NE(withHuge.err.find("Cannot read the logo picture: " + huge.string() +
                                " (it is too large (above 128 MB or 25 million pixels))"),
              std::string::npos)
        << withHuge.err;
    // Read whole, the file took 2.6 GB and 12 s; refused, no more than a
    // small logo's report and a margin.
    EXPECT_LT(withHuge.maxKilobytes, withSmall.maxKilobytes + 100 * 1024)
        << withHuge.maxKilobytes << " KB beside " << withSmall.maxKilobytes << " KB";
    EXPECT_LT(withHuge.seconds, withSmall.seconds + 2) << withHuge.seconds << " s beside " << withSmall.seconds << " s";
}

}  // namespace
