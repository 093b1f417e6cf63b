// qirel-inspect report over the configurations a lab prints: every page of
// the PDF read back word by word with its box. No word is cut short ("…";
// but for a remark of more than five lines, whose last line printed says so,
// and the labels of long-named samples on the division page, shortened in
// their middle), none stands off the page or on another, the report's title
// is whole, and the axis titles are 6 points or larger.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/data_info.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "mainwindow/ui/tension_samples.h"
#include "pdf_words.h"
#include "support/temp_dir.h"
#include "tool.h"

using namespace qirel;
using namespace qirel::testing;
namespace fs = std::filesystem;

namespace {

// A remark of 490 characters typed without a line break: 98 words, each
// its own, "w001" … "w098", and a full stop.
std::string LongRemark() {
    std::string remark;
    for (int i = 1; i <= 98; ++i) {
        const std::string n = std::to_string(i);
        remark += (i > 1 ? " w" : "w") + std::string(3 - n.size(), '0') + n;
    }
    return remark + ".";
}

// A sample name of sixty Korean letters.
constexpr const char* kKoreanName =
    "고강도알루미늄합금판재상온인장시험시편제일로트첫번째시료한국소재시험연구원재료시험팀의정기시험용기준시편의최종결과보고서";

std::size_t Letters(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Five names of sixty letters that differ only in their last: Korean (56
// letters, "_00" and the digit) and English.
std::string LongName(bool korean, int k) {
    const std::string start = korean ? std::string(kKoreanName).substr(0, 56 * 3)
                                     : std::string("aluminium_alloy_sheet_room_temperature_tension_specimen_");
    return start + "_00" + std::to_string(k);
}

// A remark of ten lines, "r01 remark line" … "r10 remark line".
std::string TenLineRemark() {
    std::string remark;
    for (int i = 1; i <= 10; ++i) remark += (i > 1 ? "\r\n" : "") + std::string(i < 10 ? "r0" : "r") + std::to_string(i) + " remark line";
    return remark;
}

// Forty specimens of one lot, "lot_tension_1" … "lot_tension_40", a
// specimen with a long Korean name and a long remark, one with a remark of
// ten lines, five with long Korean and five with long English names, and a
// logo eight times as wide as high, written once for every configuration.
struct Lot {
    TempDir dir;
    std::vector<fs::path> files;
    fs::path longNamed;
    fs::path tenLineRemark;
    std::vector<fs::path> koreanNames, englishNames;
    fs::path wideLogo;
    Lot() {
        for (int i = 0; i < 40; ++i) {
            files.push_back(dir.path() / ("lot_tension_" + std::to_string(i + 1) + ".dat"));
            WriteTensionSample(files.back(), 2000, 1.0 + 0.004 * i, 40u + static_cast<unsigned>(i),
                               [](DataInfoRecord& info) {
                                   info.Title[0].assign("Test Date");
                                   info.Title[1].assign("Operator");
                                   info.Value[1].assign("Kim");
                               });
        }
        longNamed = dir.path() / (std::string(kKoreanName) + ".dat");
        WriteTensionSample(longNamed, 2000, 1.02, 90u, [](DataInfoRecord& info) {
            info.Title[0].assign("Test Date");
            info.Title[1].assign("Operator");
            info.Value[1].assign("Kim");
            info.Title[10].assign("Remark");
            info.Remark.assign(LongRemark());
        });
        tenLineRemark = dir.path() / "remarked.dat";
        WriteTensionSample(tenLineRemark, 2000, 1.01, 91u, [](DataInfoRecord& info) {
            info.Title[0].assign("Test Date");
            info.Title[10].assign("Remark");
            info.Remark.assign(TenLineRemark());
        });
        for (int k = 1; k <= 5; ++k) {
            koreanNames.push_back(dir.path() / (LongName(true, k) + ".dat"));
            englishNames.push_back(dir.path() / (LongName(false, k) + ".dat"));
            for (const fs::path& f : {koreanNames.back(), englishNames.back()})
                WriteTensionSample(f, 2000, 1.0 + 0.01 * k, 100u + static_cast<unsigned>(k), [](DataInfoRecord& info) {
                    info.Title[0].assign("Test Date");
                });
        }
        wideLogo = dir.path() / "Wide.bmp";
        QImage picture(800, 100, QImage::Format_RGB32);
        picture.fill(QColor(0, 90, 160));
        EXPECT_TRUE(picture.save(Arg(wideLogo), "BMP"));
    }
};

struct MatrixCase {
    const char* name;
    int language;  // 0 Korean, 1 English
    bool landscape;
    int samples;
    bool approval = true;
    bool allItems = false;     // all 35 result items, with spec texts
    bool fixedRanges = false;  // load 0–600,000 gf, displacement 0–8 mm (shorter than the curves), curve labels
    bool secondAxis = false;   // strength on a second Y axis
    bool wideLogo = false;     // the 800 × 100 logo
    bool koreanTitle = false;  // an own title of 40 Korean letters, five approval columns
    bool longTexts = false;    // the first sample named with 60 Korean letters, its remark of 490 characters
    bool manyGridLines = false;  // 25 grid divisions on either axis stored, more than the graph setup offers
    // Five samples whose names of 60 letters differ in their last (Korean in
    // Korean, English in English).
    bool longNames = false;
    // The first sample's remark of ten lines, the elongation decimals 4 (the
    // titles of items 32 to 34 "Elong 100.0000 %" …), the geometry box with
    // the area in cm².
    bool remarkTitlesGeometry = false;
};

void PrintTo(const MatrixCase& c, std::ostream* os) { *os << c.name; }

// Forty Korean letters in ten words.
constexpr const char* kKoreanTitle = "한국소재시험연구원 고강도 알루미늄 합금 판재의 상온 인장시험 결과 최종 보고서 제이차 정기본";

class ReportMatrix : public ::testing::TestWithParam<MatrixCase> {
protected:
    static void SetUpTestSuite() { lot = std::make_unique<Lot>(); }
    static void TearDownTestSuite() { lot.reset(); }

    void WriteHome(const MatrixCase& c) {
        SetSettingsDefaults(home);
        tSettings().Units.Load = c.fixedRanges ? 0 : 1;  // gf or kgf
        tSettings().Units.Length = 0;
        tSettings().Units.Stress = 5;
        tSettings().Units.Area = 0;
        tSettings().TestKind = 0;
        tSettings().Language = static_cast<std::int16_t>(c.language);
        tSettings().Print.Landscape = c.landscape ? 1 : 0;
        tSettings().Print.DivisionGraph = 1;
        tSettings().Print.ApprovalOn = c.approval ? -1 : 0;
        tSettings().Print.ApprovalCount = c.koreanTitle ? 5 : 4;
        const char* approvals[] = {"Written", "Checked", "Reviewed", "Approved", "Signed"};
        const char* koreanApprovals[] = {"담당", "검토", "확인", "승인", "결재"};
        for (std::size_t i = 0; i < 5; ++i) tSettings().Print.ApprovalTitle[i].assign((c.language == 0 ? koreanApprovals : approvals)[i]);
        tSettings().Print.SignLetters = c.language == 0 ? 0 : 1;
        tSettings().View.AutoScale[1] = c.fixedRanges ? 0 : -1;
        tSettings().Print.CurveLabels = c.fixedRanges ? 1 : 0;
        tSettings().ShowPoints = -1;
        tSettings().CompanyText.assign(c.language == 0 ? "큐이렐 시험소" : "Qirel Testing Lab");
        GraphSetup& g = tSettings().Graph[0];
        if (c.fixedRanges) {
            g.AxisRange[0] = 0, g.AxisRange[1] = 600000;  // load, gf
            g.AxisRange[2] = 0, g.AxisRange[3] = 8;       // displacement, mm
        }
        if (c.secondAxis) {
            g.YAxisShown[1] = -1;
            g.YQuantity[1] = 2;  // strength
        }
        if (c.allItems) {
            SpecTable& spec = tSettings().Spec[0];
            for (std::size_t i = 0; i < 35; ++i) {
                spec.Show[i] = 1;
                spec.Order[i] = static_cast<std::int16_t>(i);
            }
            spec.SpecA[0].assign("≥ 300");
            spec.SpecB[0].assign("≤ 900");
            spec.SpecA[3].assign("≥ 30 kgf/mm²");
            // The items beyond the 29th, each with a spec text of its own.
            for (std::size_t i = 29; i < 35; ++i) spec.SpecA[i].assign("Spec" + std::to_string(i));
        }
        if (c.manyGridLines) {
            g.XLinesFixed = g.YLinesFixed = 1;
            g.XLines = g.YLines = 25;
        }
        if (c.wideLogo) tSettings().Folders.Logo.assign(lot->wideLogo.string());
        if (c.koreanTitle) {
            tSettings().Print.OwnTitleOn = 1;
            tSettings().Print.OwnTitle.assign(kKoreanTitle);
        }
        if (c.remarkTitlesGeometry) {
            tSettings().Units.Area = 1;  // cm²
            tSettings().Print.SampleInfoApart = 1;
            g.Decimals[3] = 4;  // elongation
        }
        ASSERT_TRUE(SaveSettings(home));
    }

    TempDir dir;
    fs::path home = dir.path();
    static std::unique_ptr<Lot> lot;
};

std::unique_ptr<Lot> ReportMatrix::lot;

std::string WithoutBlanks(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

std::string Where(const PdfWord& w) {
    return "\"" + w.text + "\" at (" + std::to_string(w.xMin) + ", " + std::to_string(w.yMin) + ")-(" +
           std::to_string(w.xMax) + ", " + std::to_string(w.yMax) + ")";
}

TEST_P(ReportMatrix, EveryWordWholeOnThePageAndClearOfTheOthers) {
    const MatrixCase& c = GetParam();
    WriteHome(c);
    const fs::path pdf = dir.path() / (std::string(c.name) + ".pdf");
    QStringList args{"report"};
    if (c.longNames) {
        for (const fs::path& f : c.language == 0 ? lot->koreanNames : lot->englishNames) args << Arg(f);
    } else {
        const bool first = c.longTexts || c.remarkTitlesGeometry;
        if (c.longTexts) args << Arg(lot->longNamed);
        if (c.remarkTitlesGeometry) args << Arg(lot->tenLineRemark);
        for (int i = first ? 1 : 0; i < c.samples; ++i) args << Arg(lot->files[static_cast<std::size_t>(i)]);
    }
    args << "--pdf" << Arg(pdf) << "--home" << Arg(home);
    const ToolRun run = RunTool(args);
    ASSERT_TRUE(run.exited);
    ASSERT_EQ(run.code, 0) << run.err;
    KeepForLooking(pdf, std::string("matrix-") + c.name);
    const std::vector<PdfPage> pages = ReadPdfPages(pdf);
    ASSERT_FALSE(pages.empty()) << "pdftotext (poppler-utils) is needed";

    // The height of a Latin word's box for each point of its size, from the
    // page number ("Page: 1 of 2" in 8 points); sizes are taken as within 2 %
    // (the PDF's fonts come in whole device pixels).
    double perPoint = 0;
    for (const PdfWord& w : pages[0].words)
        if (w.text == "Page:") perPoint = (w.yMax - w.yMin) / 8;
    ASSERT_GT(perPoint, 0);
    auto points = [&](const PdfWord& w) { return (w.yMax - w.yMin) / perPoint / 0.98; };
    auto latin = [](const std::string& text) {
        return std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    };

    // The words that say with "…" what they leave out: the last of a remark
    // of more than five lines, and the sample labels of the division page
    // shortened in their middle.
    const auto endsWithEllipsis = [](const std::string& text) {
        return text.size() >= 3 && text.compare(text.size() - 3, 3, "…") == 0;
    };
    const auto shortenedOnPurpose = [&](std::size_t page, const PdfWord& w) {
        if (c.remarkTitlesGeometry && page == 0 && w.text == "line…") return true;
        return c.longNames && page == 1 && !endsWithEllipsis(w.text) && w.text.find("_00") != std::string::npos;
    };

    // Boxes of words on different lines may touch; more than this (points)
    // both across and down is one printed on another.
    constexpr double kSlack = 0.3;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const PdfPage& page = pages[p];
        const std::vector<PdfWord>& words = page.words;
        for (std::size_t a = 0; a < words.size(); ++a) {
            const PdfWord& w = words[a];
            EXPECT_TRUE(w.text.find("…") == std::string::npos || shortenedOnPurpose(p, w)) << "cut short: " << Where(w);
            EXPECT_TRUE(w.xMin >= -kSlack && w.yMin >= -kSlack && w.xMax <= page.width + kSlack &&
                        w.yMax <= page.height + kSlack)
                << "off the page: " << Where(w);
            for (std::size_t b = a + 1; b < words.size(); ++b) {
                const PdfWord& v = words[b];
                const double across = std::min(w.xMax, v.xMax) - std::max(w.xMin, v.xMin);
                const double down = std::min(w.yMax, v.yMax) - std::max(w.yMin, v.yMin);
                EXPECT_FALSE(across > kSlack && down > kSlack) << Where(w) << " on " << Where(v);
            }
            // An axis title is its quantity and its unit in brackets.
            if (w.text.size() > 2 && w.text.front() == '[' && w.text.back() == ']') {
                EXPECT_GE(points(w), 6) << "axis title " << Where(w);
            }
        }
    }

    // The title whole in the header band, below the page number and above
    // the first row of the test information, apart from the approval box's
    // texts; one line under another.
    const std::string title = c.koreanTitle ? kKoreanTitle
                                            : (c.language == 0 ? "인장시험 성적서" : "Tension Test Reporter");
    double bandTop = 0, bandBottom = pages[0].height;
    for (const PdfWord& w : pages[0].words) {
        if (w.text == "Page:") bandTop = w.yMax;
        if (w.text == "Date" && bandBottom == pages[0].height) bandBottom = w.yMin;  // "Test Date"
    }
    const std::vector<std::string> approvalTexts = {"Written", "Checked", "Reviewed", "Approved", "Signed", "담당", "검토",
                                                    "확인", "승인", "결재", "S", "i", "g", "n", "결", "재"};
    std::vector<PdfWord> band;
    for (const PdfWord& w : pages[0].words) {
        const double middle = (w.yMin + w.yMax) / 2;
        const bool approvalText = std::find(approvalTexts.begin(), approvalTexts.end(), w.text) != approvalTexts.end();
        if (middle > bandTop && middle < bandBottom && !approvalText) band.push_back(w);
    }
    std::sort(band.begin(), band.end(), [](const PdfWord& a, const PdfWord& b) {
        return a.yMin + 1 < b.yMin || (std::abs(a.yMin - b.yMin) <= 1 && a.xMin < b.xMin);
    });
    std::string shown;
    for (const PdfWord& w : band) shown += w.text;
    EXPECT_EQ(shown, WithoutBlanks(title));
    for (const PdfWord& w : band) {
        if (latin(w.text)) {
            EXPECT_GE(points(w), 10) << "title " << Where(w);
        }
    }

    auto count = [&](const PdfPage& page, const std::string& text) {
        return std::count_if(page.words.begin(), page.words.end(), [&](const PdfWord& w) { return w.text == text; });
    };
    if (c.allItems) {
        // Every shown item prints: the items beyond the 29th by their spec
        // texts too.
        for (int i = 29; i < 35; ++i) {
            long printed = 0;
            for (const PdfPage& page : pages) printed += count(page, "Spec" + std::to_string(i));
            EXPECT_EQ(printed, 1) << "item " << i;
        }
    }
    if (c.longTexts) {
        // The remark whole, every word once and in 6 points or more.
        const std::string remark = LongRemark();
        ASSERT_EQ(remark.size(), 490u);
        for (int i = 1; i <= 98; ++i) {
            const std::string n = std::to_string(i);
            const std::string word = "w" + std::string(3 - n.size(), '0') + n + (i == 98 ? "." : "");
            ASSERT_EQ(count(pages[0], word), 1) << word;
            for (const PdfWord& w : pages[0].words) {
                if (w.text == word) {
                    EXPECT_GE(points(w), 6) << Where(w);
                }
            }
        }
        // The sample's name whole in its row of the result table, its pieces
        // one under another, as high as Korean letters of 6 points or more.
        ASSERT_EQ(Letters(kKoreanName), 60u);
        const std::string name = kKoreanName;
        double remarkTitle = 0;
        for (const PdfWord& w : pages[0].words)
            if (w.text == "Remark") remarkTitle = w.yMax;
        ASSERT_GT(remarkTitle, 0);
        std::vector<PdfWord> pieces;  // in the label column, below the test information
        for (const PdfWord& w : pages[0].words)
            if (!latin(w.text) && name.find(w.text) != std::string::npos && w.yMin > remarkTitle &&
                w.xMax < pages[0].width / 2)
                pieces.push_back(w);
        std::sort(pieces.begin(), pieces.end(), [](const PdfWord& a, const PdfWord& b) { return a.yMin < b.yMin; });
        // The Korean font's box is 1.150 of its size high (ascent 920,
        // descent 230), the Latin one's 1.164 (928.2 and 235.8).
        const double koreanPerPoint = perPoint * 1.150 / 1.164;
        std::string shown;
        for (const PdfWord& w : pieces) {
            shown += w.text;
            EXPECT_GE((w.yMax - w.yMin) / koreanPerPoint / 0.98, 6) << Where(w);
        }
        EXPECT_EQ(shown, name);
    }
    if (c.manyGridLines) {
        // The graph with the most grid lines the graph setup offers: its
        // axis titles, and tick texts on its 20 lines up and on every
        // second of its 20 across at least (where they would touch).
        ASSERT_EQ(count(pages[0], "[mm]"), 1);
        EXPECT_EQ(count(pages[0], "[kgf]"), 1);
        double graphTop = 0;
        for (const PdfWord& w : pages[0].words)
            if (w.text == "[kgf]") graphTop = w.yMax;
        const auto ticks = std::count_if(pages[0].words.begin(), pages[0].words.end(), [&](const PdfWord& w) {
            return w.yMin > graphTop && w.text.find_first_not_of("0123456789.") == std::string::npos;
        });
        EXPECT_GE(ticks, 30);
    }

    if (c.longNames) {
        // Each cell's label ends in the letters that tell it apart, in its
        // own half of the page, in 6 points or more; each cell keeps its
        // axis titles whole.
        ASSERT_EQ(pages.size(), 2u);
        const PdfPage& page = pages[1];
        const double koreanPerPoint = perPoint * 1.150 / 1.164;
        for (int k = 1; k <= 5; ++k) {
            const std::string end = "_00" + std::to_string(k);
            std::vector<PdfWord> labels;
            for (const PdfWord& w : page.words)
                if (w.text.size() >= end.size() && w.text.compare(w.text.size() - end.size(), end.size(), end) == 0)
                    labels.push_back(w);
            ASSERT_EQ(labels.size(), 1u) << end;
            const PdfWord& label = labels[0];
            // Cells 1, 3 and 5 in the left half, 2 and 4 in the right.
            if (k % 2 == 1) {
                EXPECT_LT(label.xMax, page.width / 2 - 2) << Where(label);
            } else {
                EXPECT_GT(label.xMin, page.width / 2 + 2) << Where(label);
            }
            const double size = (label.yMax - label.yMin) / (latin(label.text) ? perPoint : koreanPerPoint) / 0.98;
            EXPECT_GE(size, 6) << Where(label);
            // What is kept of the name: its start and its end.
            const std::string name = LongName(c.language == 0, k);
            const std::size_t cut = label.text.find("…");
            if (cut != std::string::npos) {
                EXPECT_EQ(name.rfind(label.text.substr(0, cut), 0), 0u) << Where(label);
                const std::string tail = label.text.substr(cut + 3);
                EXPECT_EQ(name.compare(name.size() - tail.size(), tail.size(), tail), 0) << Where(label);
            } else {
                EXPECT_EQ(label.text, name);
            }
        }
        EXPECT_EQ(count(page, "Load"), 5);
        EXPECT_EQ(count(page, "[kgf]"), 5);
        EXPECT_EQ(count(page, "Displacement"), 5);
        EXPECT_EQ(count(page, "[mm]"), 5);
    }

    if (c.remarkTitlesGeometry) {
        const PdfPage& page = pages[0];
        // The remark's first five lines, the fifth ending with "…".
        for (int i = 1; i <= 10; ++i) {
            const std::string number = std::string(i < 10 ? "r0" : "r") + std::to_string(i);
            EXPECT_EQ(count(page, number), i <= 5 ? 1 : 0) << number;
        }
        double fifth = -1;
        for (const PdfWord& w : page.words)
            if (w.text == "r05") fifth = w.yMin;
        long marked = 0;
        for (const PdfWord& w : page.words)
            if (w.text == "line…") {
                ++marked;
                EXPECT_NEAR(w.yMin, fifth, 1) << Where(w);
            }
        EXPECT_EQ(marked, 1);
        // The titles of the strengths at set elongations wrap between words,
        // never inside their numbers.
        for (const char* number : {"100.0000", "200.0000", "300.0000"}) {
            long printed = 0;
            for (const PdfPage& each : pages) printed += count(each, number);
            EXPECT_EQ(printed, 1) << number;
        }
        // The geometry box's section is the result table's: 20 mm² in cm².
        double sectionTop = -1, sectionRight = 0;
        for (const PdfWord& w : page.words)
            if (w.text == "Section" && (sectionTop < 0 || w.yMin < sectionTop)) sectionTop = w.yMin, sectionRight = w.xMax;
        ASSERT_GE(sectionTop, 0);
        std::string shown;
        for (const PdfWord& w : page.words)
            if (std::abs(w.yMin - sectionTop) < 1 && w.xMin > sectionRight && shown.empty()) shown = w.text;
        EXPECT_EQ(shown, "0.20");
        long inTable = 0;
        for (const PdfWord& w : page.words) inTable += w.text == "0.20" && w.yMin > sectionTop + 5 ? 1 : 0;
        EXPECT_GE(inTable, c.samples) << "every sample's section in the table";
    }

    if (c.fixedRanges) {
        // Labels stand by the curves (some may be left out where no line is
        // free).
        int labels = 0;
        for (const PdfPage& page : pages)
            for (const PdfWord& w : page.words) labels += w.text.rfind("lot_tension_", 0) == 0 ? 1 : 0;
        // A row of the result table and a cell of the division page each, and
        // at least half of them by their curves.
        EXPECT_GE(labels, 2 * c.samples + c.samples / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, ReportMatrix,
    ::testing::Values(
        MatrixCase{"items35_portrait_english", 1, false, 3, true, true},
        MatrixCase{"items35_landscape_korean", 0, true, 3, true, true},
        MatrixCase{"fixed_ranges_labels_portrait_english", 1, false, 10, true, false, true},
        MatrixCase{"fixed_ranges_labels_landscape_korean", 0, true, 10, false, false, true},
        MatrixCase{"ten_two_axes_portrait_korean", 0, false, 10, false, false, false, true},
        MatrixCase{"ten_two_axes_landscape_approval_english", 1, true, 10, true, false, false, true},
        MatrixCase{"ten_two_axes_landscape_approval_korean", 0, true, 10, true, false, false, true},
        MatrixCase{"wide_logo_portrait_english", 1, false, 5, true, false, false, false, true},
        MatrixCase{"wide_logo_landscape_korean", 0, true, 5, true, false, false, false, true},
        MatrixCase{"korean_title_portrait_korean", 0, false, 5, true, false, false, false, false, true},
        MatrixCase{"korean_title_landscape_english", 1, true, 5, true, false, false, false, true, true},
        MatrixCase{"forty_samples_landscape_english", 1, true, 40},
        MatrixCase{"long_texts_portrait_english", 1, false, 3, true, false, false, false, false, false, true},
        MatrixCase{"long_texts_landscape_korean", 0, true, 3, true, false, false, false, false, false, true},
        MatrixCase{"grid_lines_25_portrait_english", 1, false, 3, true, false, false, false, false, false, false, true},
        MatrixCase{"long_names_five_portrait_korean", 0, false, 5, true, false, false, false, false, false, false, false,
                   true},
        MatrixCase{"long_names_five_portrait_english", 1, false, 5, true, false, false, false, false, false, false, false,
                   true},
        MatrixCase{"long_names_five_landscape_korean", 0, true, 5, false, false, false, false, false, false, false, false,
                   true},
        MatrixCase{"remark_titles_geometry_portrait_english", 1, false, 3, true, true, false, false, false, false, false,
                   false, false, true}),
    [](const ::testing::TestParamInfo<MatrixCase>& info) { return std::string(info.param.name); });

}  // namespace
