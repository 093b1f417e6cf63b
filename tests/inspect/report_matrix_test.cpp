// qirel-inspect report over the configurations a lab prints: every page of
// the PDF read back word by word with its box. No word is cut short ("…";
// but for a remark of more than five lines, whose last line printed says so,
// and the labels of long-named samples on the division page, shortened in
// their middle), none stands off the page or on another, the report's title
// is whole, and the axis titles are 6 points or larger. From the pages' own
// drawing: no line tying a text to its point crosses a word, and curves in
// the default colours are told apart in grey.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/data_info.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "report/report.h"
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

// Specimens of one lot, "lot_tension_1" … "lot_tension_60", a specimen
// with a long Korean name and a long remark, one with a remark of ten
// lines, five with long Korean and five with long English names, and logos
// eight and three times as wide as high: each written when a configuration
// first asks for it (a test process runs one configuration).
class Lot {
public:
    const fs::path& File(std::size_t i) {
        return Made(dir_.path() / ("lot_tension_" + std::to_string(i + 1) + ".dat"), [&](const fs::path& f) {
            WriteTensionSample(f, 2000, 1.0 + 0.004 * static_cast<double>(i), 40u + static_cast<unsigned>(i),
                               [](DataInfoRecord& info) {
                                   info.Title[0].assign("Test Date");
                                   info.Title[1].assign("Operator");
                                   info.Value[1].assign("Kim");
                               });
        });
    }
    const fs::path& LongNamed() {
        return Made(dir_.path() / (std::string(kKoreanName) + ".dat"), [](const fs::path& f) {
            WriteTensionSample(f, 2000, 1.02, 90u, [](DataInfoRecord& info) {
                info.Title[0].assign("Test Date");
                info.Title[1].assign("Operator");
                info.Value[1].assign("Kim");
                info.Title[10].assign("Remark");
                info.Remark.assign(LongRemark());
            });
        });
    }
    const fs::path& RemarkOfTenLines() {
        return Made(dir_.path() / "remarked.dat", [](const fs::path& f) {
            WriteTensionSample(f, 2000, 1.01, 91u, [](DataInfoRecord& info) {
                info.Title[0].assign("Test Date");
                info.Title[10].assign("Remark");
                info.Remark.assign(TenLineRemark());
            });
        });
    }
    // Five names of sixty letters differing in their last, Korean or English.
    std::vector<fs::path> LongNames(bool korean) {
        std::vector<fs::path> files;
        for (int k = 1; k <= 5; ++k)
            files.push_back(Made(dir_.path() / (LongName(korean, k) + ".dat"), [k](const fs::path& f) {
                WriteTensionSample(f, 2000, 1.0 + 0.01 * k, 100u + static_cast<unsigned>(k),
                                   [](DataInfoRecord& info) { info.Title[0].assign("Test Date"); });
            }));
        return files;
    }
    // A logo `ratio` times as wide as high.
    const fs::path& Logo(int ratio) {
        return Made(dir_.path() / ("Logo" + std::to_string(ratio) + ".bmp"), [ratio](const fs::path& f) {
            QImage picture(100 * ratio, 100, QImage::Format_RGB32);
            picture.fill(QColor(0, 90, 160));
            EXPECT_TRUE(picture.save(Arg(f), "BMP"));
        });
    }

private:
    template <class Write>
    const fs::path& Made(const fs::path& file, Write write) {
        for (const fs::path& made : made_)
            if (made == file) return made;
        write(file);
        made_.push_back(file);
        return made_.back();
    }
    TempDir dir_;
    std::deque<fs::path> made_;
};

// What the pages of a PDF stroke in each colour (0xRRGGBB): the lines
// drawn as one path of ten pieces or more (curves), and the short pieces
// drawn alone (marks: their directions, to the nearest 5 degrees), boxes
// and curved pieces (circles). Read from the pages' own drawing, each
// stream inflated.
struct Strokes {
    int curves = 0;
    std::set<int> directions;
    int boxes = 0, rounds = 0;
};
// The drawing of each page of a PDF as the writer left it: its content
// streams inflated, in the order of the pages.
std::vector<QByteArray> PageDrawings(const fs::path& pdf) {
    std::vector<QByteArray> pages;
    QFile file(Arg(pdf));
    if (!file.open(QIODevice::ReadOnly)) return pages;
    const QByteArray data = file.readAll();
    for (qsizetype at = data.indexOf("stream\n"); at >= 0; at = data.indexOf("stream\n", at + 1)) {
        if (at >= 3 && data.mid(at - 3, 3) == "end") continue;
        if (!data.mid(std::max<qsizetype>(0, at - 200), 200).contains("/FlateDecode")) continue;
        const qsizetype from = at + 7, to = data.indexOf("endstream", from);
        if (to < 0) break;
        QByteArray packed = data.mid(from, to - from);
        const auto hint = static_cast<quint32>(std::min<qsizetype>(packed.size() * 50 + 1024, 64 << 20));
        packed.prepend(static_cast<char>(hint & 0xFF)).prepend(static_cast<char>((hint >> 8) & 0xFF))
            .prepend(static_cast<char>((hint >> 16) & 0xFF)).prepend(static_cast<char>((hint >> 24) & 0xFF));
        const QByteArray content = qUncompress(packed);
        if (content.contains(" cm") && content.contains(" SCN")) pages.push_back(content);
    }
    return pages;
}

// The lines of a page's drawing drawn alone (a path of one piece) in a
// colour other than black and longer than a mark (`least` device units),
// in points from the page's top-left corner (`height`: the page's height
// in points) through the drawing's first matrix: the lines that tie texts
// to their points.
struct PageLine {
    double x0, y0, x1, y1;
};
std::vector<PageLine> LoneColouredLines(const QByteArray& content, double height, double least) {
    std::vector<PageLine> out;
    double m[6] = {1, 0, 0, 1, 0, 0};
    bool matrix = false;
    bool coloured = false;
    std::vector<double> operands;
    std::vector<std::pair<PageLine, int>> pieces;
    int line = 0;
    double lastX = 0, lastY = 0;
    auto finish = [&] {
        std::map<int, int> counts;
        for (const auto& [p, n] : pieces) ++counts[n];
        for (const auto& [p, n] : pieces) {
            if (counts[n] != 1 || std::hypot(p.x1 - p.x0, p.y1 - p.y0) <= least) continue;
            auto at = [&](double x, double y) {
                return std::pair<double, double>{m[0] * x + m[2] * y + m[4], height - (m[1] * x + m[3] * y + m[5])};
            };
            const auto [x0, y0] = at(p.x0, p.y0);
            const auto [x1, y1] = at(p.x1, p.y1);
            out.push_back({x0, y0, x1, y1});
        }
        pieces.clear();
    };
    for (const QByteArray& token : content.simplified().split(' ')) {
        bool number = false;
        const double v = token.toDouble(&number);
        if (number) {
            operands.push_back(v);
            continue;
        }
        const std::size_t n = operands.size();
        if (token == "cm" && n >= 6 && !matrix) {
            for (int k = 0; k < 6; ++k) m[k] = operands[n - 6 + static_cast<std::size_t>(k)];
            matrix = true;
        } else if (token == "SCN" && n >= 3) {
            coloured = operands[n - 1] + operands[n - 2] + operands[n - 3] > 0;
        } else if (token == "m" && n >= 2) {
            ++line;
            lastX = operands[n - 2];
            lastY = operands[n - 1];
        } else if (token == "l" && n >= 2) {
            if (coloured) pieces.push_back({{lastX, lastY, operands[n - 2], operands[n - 1]}, line});
            lastX = operands[n - 2];
            lastY = operands[n - 1];
        } else if (token == "S" || token == "s" || token == "n" || token == "f" || token == "B") {
            finish();
        }
        operands.clear();
    }
    finish();
    return out;
}

std::map<std::uint32_t, Strokes> StrokesByColour(const fs::path& pdf) {
    std::map<std::uint32_t, Strokes> out;
    for (const QByteArray& content : PageDrawings(pdf)) {
        std::uint32_t colour = 0;
        std::vector<double> operands;
        // The pieces of the path being built: each piece's ends, and where
        // each of its lines (subpaths) begins.
        struct Piece {
            double x0, y0, x1, y1;
            int line;
        };
        std::vector<Piece> pieces;
        int line = 0;
        double lastX = 0, lastY = 0;
        auto finish = [&] {
            std::map<int, std::vector<Piece>> lines;
            for (const Piece& p : pieces) lines[p.line].push_back(p);
            Strokes& strokes = out[colour];
            for (const auto& [n, ps] : lines) {
                if (ps.size() >= 10) ++strokes.curves;
                if (ps.size() != 1) continue;
                const Piece& p = ps[0];
                const double length = std::hypot(p.x1 - p.x0, p.y1 - p.y0);
                if (length <= 0 || length > 150) continue;  // device units of 1/600 inch: a quarter of an inch
                double angle = std::atan2(p.y1 - p.y0, p.x1 - p.x0) * 180 / std::numbers::pi;
                if (angle < 0) angle += 180;
                strokes.directions.insert(static_cast<int>(std::lround(angle / 5)) * 5 % 180);
            }
            pieces.clear();
        };
        for (const QByteArray& token : content.simplified().split(' ')) {
            bool number = false;
            const double v = token.toDouble(&number);
            if (number) {
                operands.push_back(v);
                continue;
            }
            if (token == "SCN" && operands.size() >= 3) {
                const auto c = [&](double f) { return static_cast<std::uint32_t>(std::lround(std::clamp(f, 0.0, 1.0) * 255)); };
                const std::size_t n = operands.size();
                colour = c(operands[n - 3]) << 16 | c(operands[n - 2]) << 8 | c(operands[n - 1]);
            } else if (token == "m" && operands.size() >= 2) {
                ++line;
                lastX = operands[operands.size() - 2];
                lastY = operands.back();
            } else if (token == "l" && operands.size() >= 2) {
                const double x = operands[operands.size() - 2], y = operands.back();
                pieces.push_back({lastX, lastY, x, y, line});
                lastX = x;
                lastY = y;
            } else if (token == "c") {
                ++out[colour].rounds;
            } else if (token == "re") {
                ++out[colour].boxes;
            } else if (token == "S" || token == "s" || token == "n" || token == "f" || token == "B") {
                finish();
            }
            operands.clear();
        }
        finish();
    }
    return out;
}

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
    // The first sample's information titles of 30 characters (or the
    // field's 30 bytes in Korean) with long values, and the remark below.
    bool infoTitles = false;
    // An own title (nullptr: the test kind's), and the title size (0: the
    // settings' 20).
    const char* ownTitle = nullptr;
    int titleSize = 0;
    // Check points on every sample: three, at 20, 50 and 80 % of its
    // points, or one at 50 %.
    int checkPoints = 0;
    // The first sample's remark (nullptr: none).
    const char* remark = nullptr;
    // A remark of four short lines and a long fifth (about 300 characters of
// words "v001" … "v060").
const char* FourShortLinesAndALongOne() {
    static const std::string remark = [] {
        std::string r = "First line\r\nSecond line\r\nThird line\r\nFourth line\r\n";
        for (int i = 1; i <= 60; ++i) {
            const std::string n = std::to_string(i);
            r += (i > 1 ? " v" : "v") + std::string(3 - n.size(), '0') + n;
        }
        return r;
    }();
    return remark.c_str();
}

// Approval titles of the field's 10 bytes.
    bool longApprovals = false;
    // A logo three times as wide as high.
    bool logo = false;
    // The division graph option on (page 2 and on): off where a case looks at
    // page 1 alone, which is then all that is rendered.
    bool divisionPage = true;
    // Specimens named with 60 characters that differ in their last three
    // (SpecimenName), the curve labels on.
    bool specimenNames = false;
    // The test kind (5: peel).
    std::int16_t testKind = 0;
    // The result marks off, so that the strokes in each sample's colour are
    // its curve and its slot's marks: each default curve told apart in grey.
    bool greyCurves = false;
};

// A specimen's name of sixty characters, told apart by its last three
// digits.
std::string SpecimenName(std::size_t i) {
    const std::string n = std::to_string(i + 1);
    return "AL6061T6SHEET2MMROLLINGDIRECTION0DEGBATCH20240506SPECIMEN" + std::string(3 - n.size(), '0') + n;
}

void PrintTo(const MatrixCase& c, std::ostream* os) { *os << c.name; }

// A remark of four short lines and a long fifth (about 300 characters of
// words "v001" … "v060").
const char* FourShortLinesAndALongOne() {
    static const std::string remark = [] {
        std::string r = "First line\r\nSecond line\r\nThird line\r\nFourth line\r\n";
        for (int i = 1; i <= 60; ++i) {
            const std::string n = std::to_string(i);
            r += (i > 1 ? " v" : "v") + std::string(3 - n.size(), '0') + n;
        }
        return r;
    }();
    return remark.c_str();
}

// Approval titles of the field's 10 bytes.
constexpr const char* kLongApprovals[] = {"Supervisor", "Management", "Inspection", "Department"};
constexpr const char* kKoreanLongApprovals[] = {"품질관리자", "기술책임자", "시험담당자", "최종승인자"};

// Information titles of the field's 30 bytes (English: 30 characters;
// Korean: 15 letters, and one of 14), with values as long as their field
// takes (49 bytes and less), field by field.
struct InfoField {
    const char* title;
    const char* value;
};
constexpr InfoField kEnglishInfo[] = {
    {"Test Date", nullptr},  // the sample's own date
    {"CUSTOMER PURCHASE ORDER NUMBER", "PO-2024-000123 / Steel Works QA Dept. Bldg 7"},
    {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "Heat 7731 coil 42"},
    {"Customer purchase order", "ORD-2024-000123456789-REV-B-LOT-0042-HEAT7-XYZ123"},
    {"Material", "Aluminium alloy 6061-T6 sheet, rolled"},
    {"Operator", "Kim Minsu"},
    {"Machine", "Universal frame UTM-100"},
    {"Temperature", "23 degrees"},
    {"Humidity", "50 percent"},
    {"Standard", "KS B 0802"},
};
constexpr InfoField kKoreanInfo[] = {
    {"Test Date", nullptr},
    {"고객구매주문번호및납품담당부서", "주문번호 PO-2024-000123 철강공장 품질보증부"},
    {"시험편채취위치및가공방법상세", "압연방향 중앙부 기계가공 시편"},
    {"고객사요청시험항목및판정기준서", "인장강도 항복강도 연신율 판정"},
    {"재료명", "알루미늄 합금 6061-T6 판재"},
    {"시험자", "김민수"},
    {"시험기", "만능재료시험기 UTM-100"},
    {"온도", "23 도"},
    {"습도", "50 퍼센트"},
    {"규격", "KS B 0802"},
};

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
        tSettings().TestKind = c.testKind;
        tSettings().Language = static_cast<std::int16_t>(c.language);
        tSettings().Print.Landscape = c.landscape ? 1 : 0;
        tSettings().Print.DivisionGraph = c.divisionPage ? 1 : 0;
        tSettings().Print.ApprovalOn = c.approval ? -1 : 0;
        tSettings().Print.ApprovalCount = c.koreanTitle ? 5 : 4;
        const char* approvals[] = {"Written", "Checked", "Reviewed", "Approved", "Signed"};
        const char* koreanApprovals[] = {"담당", "검토", "확인", "승인", "결재"};
        for (std::size_t i = 0; i < 5; ++i) tSettings().Print.ApprovalTitle[i].assign((c.language == 0 ? koreanApprovals : approvals)[i]);
        tSettings().Print.SignLetters = c.language == 0 ? 0 : 1;
        tSettings().View.AutoScale[1] = c.fixedRanges ? 0 : -1;
        tSettings().Print.CurveLabels = c.fixedRanges || c.specimenNames ? 1 : 0;
        tSettings().ShowPoints = c.greyCurves ? 0 : -1;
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
        if (c.wideLogo) tSettings().Folders.Logo.assign(lot->Logo(8).string());
        if (c.logo) tSettings().Folders.Logo.assign(lot->Logo(3).string());
        if (c.koreanTitle) {
            tSettings().Print.OwnTitleOn = 1;
            tSettings().Print.OwnTitle.assign(kKoreanTitle);
        }
        if (c.remarkTitlesGeometry) {
            tSettings().Units.Area = 1;  // cm²
            tSettings().Print.SampleInfoApart = 1;
            g.Decimals[3] = 4;  // elongation
        }
        if (c.ownTitle) {
            tSettings().Print.OwnTitleOn = 1;
            tSettings().Print.OwnTitle.assign(c.ownTitle);
        }
        if (c.titleSize > 0) tSettings().Print.TitleSize[0] = static_cast<std::int16_t>(c.titleSize);
        if (c.longApprovals)
            for (std::size_t i = 0; i < 4; ++i)
                tSettings().Print.ApprovalTitle[i].assign((c.language == 0 ? kKoreanLongApprovals : kLongApprovals)[i]);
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

// What the first sample (the one whose test information the report shows)
// holds for a case, written beside the report.
void FirstSampleInfo(const MatrixCase& c, DataInfoRecord& info) {
    info.Title[0].assign("Test Date");
    if (c.infoTitles) {
        const auto& fields = c.language == 0 ? kKoreanInfo : kEnglishInfo;
        for (std::size_t k = 0; k < 10; ++k) {
            info.Title[k].assign(fields[k].title);
            if (fields[k].value) info.Value[k].assign(fields[k].value);
        }
    }
    if (c.remark) {
        info.Title[10].assign("Remark");
        info.Remark.assign(c.remark);
    }
}

// The check points of a case on a sample of `points` points: three at 20,
// 50 and 80 % of them, or one at 50 %.
void CheckPoints(const MatrixCase& c, int points, ResultRecord& result) {
    const std::vector<double> at = c.checkPoints == 3 ? std::vector<double>{0.2, 0.5, 0.8} : std::vector<double>{0.5};
    for (std::size_t k = 0; k < at.size(); ++k) {
        result.CheckOn[k] = -1;
        result.CheckIndex[k] = static_cast<std::int32_t>(at[k] * points);
    }
}

// A check point's coordinates as the report prints them: "(x,y)".
bool IsCheckText(const std::string& text) { return std::regex_match(text, std::regex(R"(\(-?[0-9.]+,-?[0-9.]+\))")); }

// Where page units stand in a page's points: the page's frame (150 units
// inside the 2400 × 3300 page) found as the outermost long lines of the page
// rendered.
struct PageUnits {
    double left = 0, top = 0, right = 0, bottom = 0;  // the frame, points
    double X(double units) const { return left + (units - 150) * (right - left) / 2100; }
    double Y(double units) const { return top + (units - 150) * (bottom - top) / 3000; }
};
// Page 1 at 72 dots an inch (a dot a point); a null picture where it
// cannot be rendered.
QImage FirstPage(const fs::path& pdf, const fs::path& dir) {
    QProcess render;
    const fs::path png = dir / "page1";
    render.start("pdftoppm", {"-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", Arg(pdf), Arg(png)});
    if (!render.waitForFinished(60000) || render.exitCode() != 0) return {};
    return QImage(Arg(png) + ".png");
}
PageUnits FrameOf(const QImage& page) {
    PageUnits u;
    if (page.isNull()) return u;
    auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    std::vector<int> columns, rows;
    for (int x = 0; x < page.width(); ++x) {
        int n = 0;
        for (int y = 0; y < page.height(); ++y) n += dark(x, y) ? 1 : 0;
        if (n > page.height() * 0.6) columns.push_back(x);
    }
    for (int y = 0; y < page.height(); ++y) {
        int n = 0;
        for (int x = 0; x < page.width(); ++x) n += dark(x, y) ? 1 : 0;
        if (n > page.width() * 0.6) rows.push_back(y);
    }
    if (columns.empty() || rows.empty()) return u;
    // At 72 dots an inch a dot is a point; a line's middle is half a dot in.
    u.left = columns.front() + 0.5;
    u.right = columns.back() + 0.5;
    u.top = rows.front() + 0.5;
    u.bottom = rows.back() + 0.5;
    return u;
}

// The words of `text` (its blanks left out) as printed: in reading order,
// each going on where the one before ends, on the same line or a line below;
// those already `used` left out. Found words are marked used. None where the
// text is not all there.
std::vector<const PdfWord*> FindText(const PdfPage& page, const std::string& text, std::vector<bool>& used) {
    const std::string wanted = [&] {
        std::string t = text;
        t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
        return t;
    }();
    for (std::size_t start = 0; start < page.words.size(); ++start) {
        if (used[start] || wanted.rfind(page.words[start].text, 0) != 0 || page.words[start].text.empty()) continue;
        std::vector<std::size_t> found{start};
        std::size_t at = page.words[start].text.size();
        while (at < wanted.size()) {
            const PdfWord& last = page.words[found.back()];
            const double line = last.yMax - last.yMin;
            std::optional<std::size_t> next;
            for (std::size_t k = 0; k < page.words.size() && !next; ++k) {
                const PdfWord& w = page.words[k];
                if (used[k] || std::find(found.begin(), found.end(), k) != found.end() || w.text.empty() ||
                    wanted.compare(at, w.text.size(), w.text) != 0)
                    continue;
                const bool sameLine = std::abs(w.yMin - last.yMin) < line / 2 && w.xMin >= last.xMax - 0.5 &&
                                      w.xMin < last.xMax + 3 * line;
                const bool lineBelow = w.yMin > last.yMin + line / 2 && w.yMin < last.yMax + line;
                if (sameLine || lineBelow) next = k;
            }
            if (!next) break;
            found.push_back(*next);
            at += page.words[*next].text.size();
        }
        if (at == wanted.size()) {
            std::vector<const PdfWord*> words;
            for (std::size_t k : found) {
                used[k] = true;
                words.push_back(&page.words[k]);
            }
            return words;
        }
    }
    return {};
}

// How often `text` is printed on the page (FindText until it finds no more).
int TimesPrinted(const PdfPage& page, const std::string& text) {
    std::vector<bool> used(page.words.size(), false);
    int n = 0;
    while (!FindText(page, text, used).empty()) ++n;
    return n;
}

TEST_P(ReportMatrix, EveryWordWholeOnThePageAndClearOfTheOthers) {
    const MatrixCase& c = GetParam();
    WriteHome(c);
    const fs::path pdf = dir.path() / (std::string(c.name) + ".pdf");
    std::vector<fs::path> files;
    if (c.longNames) {
        files = lot->LongNames(c.language == 0);
    } else {
        if (c.longTexts) files.push_back(lot->LongNamed());
        if (c.remarkTitlesGeometry) files.push_back(lot->RemarkOfTenLines());
        const bool ownFiles = c.infoTitles || c.remark || c.checkPoints > 0 || c.specimenNames || c.testKind != 0;
        // The lot's files, or the case's own where their records differ.
        for (std::size_t i = files.size(); static_cast<int>(files.size()) < c.samples; ++i) {
            if (!ownFiles) {
                files.push_back(lot->File(i));
                continue;
            }
            files.push_back(dir.path() /
                            ((c.specimenNames ? SpecimenName(i) : "sample_" + std::to_string(i + 1)) + ".dat"));
            WriteTensionSample(
                files.back(), 2000, 1.0 + 0.004 * static_cast<double>(i), 40u + static_cast<unsigned>(i),
                [&](DataInfoRecord& info) {
                    if (i == 0) FirstSampleInfo(c, info);
                    else info.Title[0].assign("Test Date");
                    info.TestKind = c.testKind;
                },
                [&](ResultRecord& result) {
                    if (c.checkPoints > 0) CheckPoints(c, 2000, result);
                });
        }
    }
    QStringList args{"report"};
    for (const fs::path& f : files) args << Arg(f);
    args << "--pdf" << Arg(pdf) << "--home" << Arg(home);
    const ToolRun run = RunTool(args);
    ASSERT_TRUE(run.exited);
    ASSERT_EQ(run.code, 0) << run.err;
    KeepForLooking(pdf, std::string("matrix-") + c.name);
    const std::vector<PdfPage> pages = ReadPdfPages(pdf);
    ASSERT_FALSE(pages.empty()) << "pdftotext (poppler-utils) is needed";
    // The tool counts the pages as the printer and the preview do.
    EXPECT_NE(run.err.find(std::to_string(pages.size()) + " page(s) written"), std::string::npos) << run.err;
    // Every page of one orientation has its frame in the same place: found
    // once, on the first page rendered (and on page 1 where a case looks at
    // its pixels).
    static std::map<bool, PageUnits> frames;
    const QImage firstPage = c.titleSize >= 30 || !frames.contains(c.landscape) ? FirstPage(pdf, dir.path()) : QImage();
    if (!frames.contains(c.landscape)) frames[c.landscape] = FrameOf(firstPage);
    const PageUnits units = frames[c.landscape];
    ASSERT_GT(units.right - units.left, 100) << "pdftoppm (poppler-utils) is needed";

    // The height of a Latin word's box for each point of its size, from the
    // page number ("Page: 1 of 2" in 8 points) or the first information
    // title ("Test Date", 8 points too); sizes are taken as within 2 % (the
    // PDF's fonts come in whole device pixels). The Korean font's box is
    // 1.150 of its size high (ascent 920, descent 230), the Latin one's
    // 1.164 (928.2 and 235.8).
    double perPoint = 0;
    for (const char* eightPoints : {"Date", "Page:"})
        for (const PdfWord& w : pages[0].words)
            if (w.text == eightPoints) perPoint = (w.yMax - w.yMin) / 8;
    ASSERT_GT(perPoint, 0);
    const double koreanPerPoint = perPoint * 1.150 / 1.164;
    auto latin = [](const std::string& text) {
        return std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    };
    auto points = [&](const PdfWord& w) { return (w.yMax - w.yMin) / (latin(w.text) ? perPoint : koreanPerPoint) / 0.98; };

    // The words that say with "…" what they leave out: the last line of a
    // remark longer than its area, and the sample labels of the division
    // page shortened in their middle.
    const auto endsWithEllipsis = [](const std::string& text) {
        return text.size() >= 3 && text.compare(text.size() - 3, 3, "…") == 0;
    };
    const auto shortenedOnPurpose = [&](std::size_t page, const PdfWord& w) {
        if (c.remarkTitlesGeometry && page == 0 && w.text == "line…") return true;
        // A curve label shortened to fit among the others, or a line of the
        // legend naming a sample by its number.
        if (c.specimenNames) {
            const std::size_t cut = w.text.find("…");
            const std::string head = w.text.substr(0, cut), tail = w.text.substr(cut + 3);
            const std::string name = SpecimenName(0);
            bool known = false;
            for (int i = 0; i < c.samples && !known; ++i) {
                const std::string own = SpecimenName(static_cast<std::size_t>(i));
                known = own.compare(own.size() - tail.size(), tail.size(), tail) == 0;
            }
            return name.rfind(head, 0) == 0 && known;
        }
        return c.longNames && page == 1 && !endsWithEllipsis(w.text) && w.text.find("_00") != std::string::npos;
    };
    // The texts printed outside the frame: the page number above it, the
    // company text below it.
    const std::set<std::string> aboveFrame = [&] {
        std::set<std::string> texts{"Page:", "of"};
        for (std::size_t k = 1; k <= pages.size(); ++k) texts.insert(std::to_string(k));
        return texts;
    }();
    const std::set<std::string> belowFrame{"Qirel", "Testing", "Lab", "큐이렐", "시험소"};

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
            // Nothing under 6 points.
            EXPECT_GE(points(w), 6) << Where(w);
            // Inside the frame, or above or below it where it belongs.
            const bool inside = w.xMin >= units.left - kSlack && w.xMax <= units.right + kSlack &&
                                w.yMin >= units.top - kSlack && w.yMax <= units.bottom + kSlack;
            const bool above = w.yMax <= units.top + kSlack && aboveFrame.contains(w.text);
            const bool below = w.yMin >= units.bottom - kSlack && belowFrame.contains(w.text);
            EXPECT_TRUE(inside || above || below) << "outside the frame: " << Where(w);
            for (std::size_t b = a + 1; b < words.size(); ++b) {
                const PdfWord& v = words[b];
                const double across = std::min(w.xMax, v.xMax) - std::max(w.xMin, v.xMin);
                const double down = std::min(w.yMax, v.yMax) - std::max(w.yMin, v.yMin);
                EXPECT_FALSE(across > kSlack && down > kSlack) << Where(w) << " on " << Where(v);
            }
        }
    }

    // No line that ties a text to its point (drawn alone in its sample's
    // colour, longer than a mark; the black ones not told from the frame's
    // and the grid's lines) crosses a word other than its own text, which it
    // reaches at its end.
    if (c.specimenNames || c.checkPoints > 0 || c.fixedRanges) {
        const std::vector<QByteArray> drawings = PageDrawings(pdf);
        ASSERT_EQ(drawings.size(), pages.size());
        for (std::size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            for (const PageLine& l : LoneColouredLines(drawings[p], pages[p].height, 150)) {
                const double length = std::hypot(l.x1 - l.x0, l.y1 - l.y0);
                for (const PdfWord& w : pages[p].words) {
                    // Points of the line more than 2 points from its ends
                    // inside the word's box (half a point in from its edges).
                    bool crosses = false;
                    for (double d = 2; d <= length - 2 && !crosses; d += 0.25) {
                        const double x = l.x0 + (l.x1 - l.x0) * d / length, y = l.y0 + (l.y1 - l.y0) * d / length;
                        crosses = x > w.xMin + 0.5 && x < w.xMax - 0.5 && y > w.yMin + 0.5 && y < w.yMax - 0.5;
                    }
                    EXPECT_FALSE(crosses) << "a tie line from (" << l.x0 << ", " << l.y0 << ") to (" << l.x1 << ", "
                                          << l.y1 << ") across " << Where(w);
                }
            }
        }
    }

    // The title whole in the header band, below the page number and above
    // the first row of the test information, apart from the approval box's
    // texts; one line under another; 10 points or more.
    const std::string title = c.ownTitle      ? c.ownTitle
                              : c.koreanTitle ? kKoreanTitle
                              : c.testKind == 5     ? "Peel Test Test Reporter"
                                              : (c.language == 0 ? "인장시험 성적서" : "Tension Test Reporter");
    double bandTop = units.top, bandBottom = pages[0].height;
    for (const PdfWord& w : pages[0].words) {
        if (w.text == "Page:") bandTop = w.yMax;
        if (w.text == "Date" && bandBottom == pages[0].height) bandBottom = w.yMin;  // "Test Date"
    }
    std::vector<std::string> approvalTexts = {"Written", "Checked", "Reviewed", "Approved", "Signed", "담당", "검토",
                                              "확인", "승인", "결재", "S", "i", "g", "n", "결", "재"};
    for (const char* t : kLongApprovals) approvalTexts.emplace_back(t);
    for (const char* t : kKoreanLongApprovals) approvalTexts.emplace_back(t);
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
    double titlePoints = 1e9;
    for (const PdfWord& w : band) {
        titlePoints = std::min(titlePoints, points(w));
        EXPECT_GE(points(w), 10) << "title " << Where(w);
    }
    if (c.titleSize >= 30) {
        // A large title on more lines rather than in the least size, beside
        // the logo at its size: 0.7 of the band's height.
        EXPECT_GE(titlePoints, 14);
        int logoTop = firstPage.height(), logoBottom = -1;
        for (int y = 0; y < static_cast<int>(units.Y(350)); ++y)
            for (int x = 0; x < firstPage.width(); ++x) {
                const QColor p = firstPage.pixelColor(x, y);
                if (std::abs(p.red() - 0) < 40 && std::abs(p.green() - 90) < 40 && std::abs(p.blue() - 160) < 40) {
                    logoTop = std::min(logoTop, y);
                    logoBottom = std::max(logoBottom, y);
                }
            }
        EXPECT_NEAR(logoBottom + 1 - logoTop, 0.7 * (units.Y(350) - units.Y(150)), 2);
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
        std::string pieced;
        for (const PdfWord& w : pieces) {
            pieced += w.text;
            EXPECT_GE((w.yMax - w.yMin) / koreanPerPoint / 0.98, 6) << Where(w);
        }
        EXPECT_EQ(pieced, name);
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
        // The remark's lines as many as its area holds, one after another
        // from the first, the last printed ending with "…".
        int printed = 0;
        for (int i = 1; i <= 10; ++i) {
            const std::string number = std::string(i < 10 ? "r0" : "r") + std::to_string(i);
            const long n = count(page, number);
            EXPECT_LE(n, 1) << number;
            EXPECT_TRUE(n == 0 || printed == i - 1) << number << " after a line left out";
            printed += static_cast<int>(n);
        }
        EXPECT_GE(printed, 5);
        EXPECT_LT(printed, 10);
        const std::string lastNumber = std::string(printed < 10 ? "r0" : "r") + std::to_string(printed);
        double last = -1;
        for (const PdfWord& w : page.words)
            if (w.text == lastNumber) last = w.yMin;
        long marked = 0;
        for (const PdfWord& w : page.words)
            if (w.text == "line…") {
                ++marked;
                EXPECT_NEAR(w.yMin, last, 1) << Where(w);
            }
        EXPECT_EQ(marked, 1);
        // The titles of the strengths at set elongations wrap between words,
        // never inside their numbers.
        for (const char* number : {"100.0000", "200.0000", "300.0000"}) {
            long inPages = 0;
            for (const PdfPage& each : pages) inPages += count(each, number);
            EXPECT_EQ(inPages, 1) << number;
        }
        // The geometry box's section is the result table's: 20 mm² in cm².
        double sectionTop = -1, sectionRight = 0;
        for (const PdfWord& w : page.words)
            if (w.text == "Section" && (sectionTop < 0 || w.yMin < sectionTop)) sectionTop = w.yMin, sectionRight = w.xMax;
        ASSERT_GE(sectionTop, 0);
        std::string section;
        for (const PdfWord& w : page.words)
            if (std::abs(w.yMin - sectionTop) < 1 && w.xMin > sectionRight && section.empty()) section = w.text;
        EXPECT_EQ(section, "0.20");
        long inTable = 0;
        for (const PdfWord& w : page.words) inTable += w.text == "0.20" && w.yMin > sectionTop + 5 ? 1 : 0;
        EXPECT_GE(inTable, c.samples) << "every sample's section in the table";
    }

    if (c.infoTitles) {
        // Every title and every value whole, once, each value right of its
        // title in the same half of the block (fields 0 to 4 left, 5 to 9
        // right of the middle at 1200 units), on the same row.
        const PdfPage& page = pages[0];
        const auto& fields = c.language == 0 ? kKoreanInfo : kEnglishInfo;
        const double middle = units.X(1200);
        std::vector<bool> used(page.words.size(), false);
        for (std::size_t k = 0; k < 10; ++k) {
            SCOPED_TRACE(fields[k].title);
            const std::vector<const PdfWord*> titleWords = FindText(page, fields[k].title, used);
            ASSERT_FALSE(titleWords.empty());
            EXPECT_EQ(TimesPrinted(page, fields[k].title), 1);
            if (!fields[k].value) continue;
            const std::vector<const PdfWord*> valueWords = FindText(page, fields[k].value, used);
            ASSERT_FALSE(valueWords.empty()) << fields[k].value;
            EXPECT_EQ(TimesPrinted(page, fields[k].value), 1) << fields[k].value;
            double titleRight = 0, titleTop = 1e9, titleBottom = 0;
            for (const PdfWord* w : titleWords) {
                titleRight = std::max(titleRight, w->xMax);
                titleTop = std::min(titleTop, w->yMin);
                titleBottom = std::max(titleBottom, w->yMax);
            }
            for (const PdfWord* w : valueWords) {
                EXPECT_GT(w->xMin, titleRight) << Where(*w);
                EXPECT_TRUE(k < 5 ? w->xMax < middle : w->xMin > middle) << Where(*w);
            }
            for (const PdfWord* w : titleWords) EXPECT_TRUE(k < 5 ? w->xMax < middle : w->xMin > middle) << Where(*w);
            // The value's first line level with the title's rows.
            EXPECT_LT(valueWords.front()->yMin, titleBottom);
            EXPECT_GT(valueWords.front()->yMax, titleTop);
        }
    }

    if (c.remark) {
        // Every word of the remark once, on the line its line ends start
        // (CR LF, LF or CR alike).
        const PdfPage& page = pages[0];
        std::string text = c.remark;
        std::vector<std::vector<std::string>> lines{{}};
        std::string word;
        for (std::size_t i = 0; i <= text.size(); ++i) {
            const char ch = i < text.size() ? text[i] : '\n';
            if (ch == ' ' || ch == '\r' || ch == '\n') {
                if (!word.empty()) lines.back().push_back(word);
                word.clear();
                if (ch == '\n' || (ch == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) lines.emplace_back();
            } else {
                word += ch;
            }
        }
        double lineTop = -1;
        for (const auto& line : lines) {
            if (line.empty()) continue;
            std::vector<bool> used(page.words.size(), false);
            std::string joined;
            for (const std::string& w : line) joined += w + " ";
            const auto found = FindText(page, joined, used);
            ASSERT_FALSE(found.empty()) << joined;
            EXPECT_EQ(TimesPrinted(page, joined), 1) << joined;
            EXPECT_GT(found.front()->yMin, lineTop + 1) << joined << ": a line of its own";
            lineTop = found.back()->yMin;
        }
    }

    if (c.longApprovals) {
        // The approval titles whole, once, in the header band.
        for (const char* t : c.language == 0 ? kKoreanLongApprovals : kLongApprovals) {
            EXPECT_EQ(count(pages[0], t), 1) << t;
            for (const PdfWord& w : pages[0].words)
                if (w.text == t) {
                    EXPECT_LT(w.yMax, bandBottom) << Where(w);
                }
        }
    }

    if (c.checkPoints > 0) {
        // Every check point's coordinates once on each graph that shows its
        // sample, inside that graph: page 1's graph (450 to 2050 units across,
        // down to 2950), and the cells of the division page; the same texts
        // in both.
        std::vector<std::set<std::string>> shownOn;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            std::set<std::string> texts;
            for (const PdfWord& w : pages[p].words) {
                if (!IsCheckText(w.text)) continue;
                EXPECT_TRUE(texts.insert(w.text).second) << "twice: " << Where(w);
                if (p == 0) {
                    EXPECT_GE(w.xMin, units.X(450)) << Where(w);
                    EXPECT_LE(w.xMax, units.X(2050)) << Where(w);
                    EXPECT_LE(w.yMax, units.Y(2950)) << Where(w);
                }
            }
            shownOn.push_back(texts);
        }
        // The division pages after page 1, ten graphs on each.
        ASSERT_EQ(pages.size(), 1u + static_cast<std::size_t>((c.samples + kDivisionGraphCells - 1) / kDivisionGraphCells));
        EXPECT_EQ(shownOn[0].size(), static_cast<std::size_t>(c.samples * c.checkPoints));
        std::set<std::string> divided;
        for (std::size_t p = 1; p < shownOn.size(); ++p) divided.insert(shownOn[p].begin(), shownOn[p].end());
        EXPECT_EQ(divided, shownOn[0]);
    }

    if (c.samples > kDivisionGraphCells) {
        // Every sample its graph on the pages of one graph per sample, ten
        // on each at the most, each page numbered among all.
        const auto divisions = static_cast<std::size_t>((c.samples + kDivisionGraphCells - 1) / kDivisionGraphCells);
        ASSERT_GT(pages.size(), divisions);
        std::map<std::string, int> labelled;
        // The start of the samples' names.
        const bool ownFiles = c.infoTitles || c.remark || c.checkPoints > 0 || c.testKind != 0;
        const std::string prefix = c.specimenNames ? "AL6061" : ownFiles ? "sample_" : "lot_tension_";
        for (std::size_t p = pages.size() - divisions; p < pages.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            int cells = 0;
            for (const PdfWord& w : pages[p].words) {
                if (w.text.rfind(prefix, 0) == 0) ++labelled[w.text], ++cells;
            }
            EXPECT_LE(cells, kDivisionGraphCells);
            EXPECT_EQ(count(pages[p], "Load"), cells);
            EXPECT_EQ(count(pages[p], "Displacement"), cells);
        }
        EXPECT_EQ(labelled.size(), static_cast<std::size_t>(c.samples));
        for (const auto& [label, n] : labelled) EXPECT_EQ(n, 1) << label;
        for (std::size_t p = 0; p < pages.size(); ++p)
            EXPECT_EQ(TimesPrinted(pages[p], "Page: " + std::to_string(p + 1) + " of " + std::to_string(pages.size())), 1)
                << p + 1;
        for (const PdfPage& page : pages) EXPECT_EQ(count(page, "First"), 0);
    }

    if (c.specimenNames) {
        // Where the curves of a graph are named by their numbers, the legend
        // ("12: AL6061…012") stands beside the graph, right of its box (the
        // X axis title ends at the box's right end at the most), one line for
        // each number.
        const std::regex legendNumber("[0-9]+:");
        for (std::size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            double titleRight = -1;
            std::map<std::string, int> lines;
            for (const PdfWord& w : pages[p].words)
                if (w.text == "[mm]") titleRight = std::max(titleRight, w.xMax);
            for (const PdfWord& w : pages[p].words) {
                if (!std::regex_match(w.text, legendNumber)) continue;
                ++lines[w.text];
                ASSERT_GE(titleRight, 0) << "a legend without its graph: " << Where(w);
                EXPECT_GT(w.xMin, titleRight) << Where(w);
            }
            for (const auto& [number, n] : lines) {
                EXPECT_EQ(n, 1) << number;
                EXPECT_EQ(count(pages[p], number.substr(0, number.size() - 1)) >= 1, true) << number;
            }
        }
    }

    if (c.greyCurves) {
        // Every default curve drawn, and any two told apart in grey: their
        // greys a quarter of the scale apart, or their marks of other shapes.
        const std::map<std::uint32_t, Strokes> strokes = StrokesByColour(pdf);
        auto grey = [](std::uint32_t rgb) {
            return 0.299 * ((rgb >> 16) & 0xFF) + 0.587 * ((rgb >> 8) & 0xFF) + 0.114 * (rgb & 0xFF);
        };
        std::vector<std::uint32_t> colours;
        for (const std::int32_t bgr : kDefaultCurveColors) {
            const auto c = static_cast<std::uint32_t>(bgr);
            colours.push_back((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
        }
        for (std::size_t a = 0; a < colours.size(); ++a) {
            ASSERT_TRUE(strokes.contains(colours[a])) << "curve " << a + 1;
            EXPECT_GE(strokes.at(colours[a]).curves, 1) << "curve " << a + 1;
        }
        for (std::size_t a = 0; a < colours.size(); ++a)
            for (std::size_t b = a + 1; b < colours.size(); ++b) {
                const Strokes& sa = strokes.at(colours[a]);
                const Strokes& sb = strokes.at(colours[b]);
                const bool apartInGrey = std::abs(grey(colours[a]) - grey(colours[b])) >= 64;
                const bool otherMarks = sa.directions != sb.directions || (sa.boxes > 0) != (sb.boxes > 0) ||
                                        (sa.rounds > 0) != (sb.rounds > 0);
                EXPECT_TRUE(apartInGrey || otherMarks) << "curves " << a + 1 << " and " << b + 1;
            }
    }

    if (c.fixedRanges) {
        // Every label by its curve, none left out: a row of the result table,
        // a cell of the division page and a label in page 1's graph each.
        int labels = 0;
        for (const PdfPage& page : pages)
            for (const PdfWord& w : page.words) labels += w.text.rfind("lot_tension_", 0) == 0 ? 1 : 0;
        EXPECT_EQ(labels, 3 * c.samples);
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
                   false, false, true},
        // Long information titles and values, and the remark of four short
        // lines and a long fifth.
        MatrixCase{.name = "info_titles_long_remark_portrait_english",
                   .language = 1,
                   .landscape = false,
                   .samples = 3,
                   .infoTitles = true,
                   .remark = FourShortLinesAndALongOne(),
                   .divisionPage = false},
        MatrixCase{.name = "info_titles_landscape_korean",
                   .language = 0,
                   .landscape = true,
                   .samples = 3,
                   .infoTitles = true,
                   .divisionPage = false},
        MatrixCase{.name = "long_token_title_logo_approval_english",
                   .language = 1,
                   .landscape = false,
                   .samples = 3,
                   .wideLogo = true,
                   .ownTitle = "Certificate for order PO-2024-000123456789-REV-B-LOT-0042-HEAT7 issued",
                   .divisionPage = false},
        MatrixCase{.name = "long_number_title_portrait_english",
                   .language = 1,
                   .landscape = false,
                   .samples = 3,
                   .approval = false,
                   .ownTitle = "Certificate 12345678901234567890123456789012345678901234567890 issued to the lab",
                   .divisionPage = false},
        MatrixCase{.name = "check_points_three_samples_portrait_english",
                   .language = 1,
                   .landscape = false,
                   .samples = 3,
                   .checkPoints = 3},
        MatrixCase{.name = "check_points_five_samples_landscape_korean",
                   .language = 0,
                   .landscape = true,
                   .samples = 5,
                   .checkPoints = 1},
        MatrixCase{.name = "division_twenty_portrait_english", .language = 1, .landscape = false, .samples = 20},
        // Curve labels of 60 characters on 24, 34, 36 and 60 curves.
        MatrixCase{.name = "specimen_names_24_portrait_english",
                   .language = 1,
                   .landscape = false,
                   .samples = 24,
                   .specimenNames = true},
        MatrixCase{.name = "specimen_names_34_landscape_english",
                   .language = 1,
                   .landscape = true,
                   .samples = 34,
                   .specimenNames = true},
        MatrixCase{.name = "specimen_names_36_portrait_korean",
                   .language = 0,
                   .landscape = false,
                   .samples = 36,
                   .specimenNames = true},
        MatrixCase{.name = "specimen_names_60_portrait_english",
                   .language = 1,
                   .landscape = false,
                   .samples = 60,
                   .specimenNames = true},
        // Twelve peel samples with three check points each, their curves one
        // band.
        MatrixCase{.name = "peel_twelve_check_points_portrait_english",
                   .language = 1,
                   .landscape = false,
                   .samples = 12,
                   .checkPoints = 3,
                   .testKind = 5},
        // Ten samples in the default colours, told apart in grey.
        MatrixCase{.name = "ten_default_curves_grey_portrait_english",
                   .language = 1,
                   .landscape = false,
                   .samples = 10,
                   .divisionPage = false,
                   .greyCurves = true},
        MatrixCase{.name = "division_sixty_landscape_korean", .language = 0, .landscape = true, .samples = 60},
        // Title size 5, approval titles of ten bytes, a remark of lines
        // ended by CR alone.
        MatrixCase{.name = "title_size_5_approvals_cr_remark_landscape_korean",
                   .language = 0,
                   .landscape = true,
                   .samples = 2,
                   .titleSize = 5,
                   .remark = "delta four\repsilon five\rzeta six",
                   .longApprovals = true,
                   .divisionPage = false},
        // Title size 30 beside a logo, approval titles of ten bytes, a remark
        // of lines ended by LF alone.
        MatrixCase{.name = "title_size_30_logo_approvals_lf_remark_portrait_english",
                   .language = 1,
                   .landscape = false,
                   .samples = 2,
                   .titleSize = 30,
                   .remark = "alpha one\nbeta two\ngamma three",
                   .longApprovals = true,
                   .logo = true,
                   .divisionPage = false}),
    [](const ::testing::TestParamInfo<MatrixCase>& info) { return std::string(info.param.name); });

}  // namespace
