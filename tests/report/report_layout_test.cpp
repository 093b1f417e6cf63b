// The report pages on a recording surface: the positions of the page box,
// the header, the approval box, the test information rows, the result
// table's rules, the graph box and the cells of the division page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "analysis/lot_results.h"
#include "core/data_info.h"
#include "core/history.h"
#include "core/loaded_samples.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "graph/axis_labels.h"
#include "graph/drawing.h"
#include "graph/graph_screen.h"
#include "graph/graph_setup.h"
#include "graph/output_surface.h"
#include "graph/recording_surface.h"
#include "report/report.h"
#include "report/report_parts.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

using namespace qirel;

namespace {

using K = RecordingSurface::Kind;
using P = RecordingSurface::Primitive;

class FakeLogo : public LogoPainter {
public:
    LogoMeasure Measure(const std::string& path) override {
        if (path.find("missing") != std::string::npos) return {LogoFault::Missing, 0, 0, {}};
        if (path.find("broken") != std::string::npos) return {LogoFault::NotPicture, 0, 0, {}};
        return {LogoFault::None, width, height, {}};
    }
    void Paint(OutputSurface&, const std::string&, double x, double y, double w, double h, bool) override {
        painted.push_back({x, y, w, h});
    }
    struct Rect {
        double x, y, w, h;
    };
    std::vector<Rect> painted;
    double width = 300, height = 100;  // the picture's natural size
};

// The measures of the printer's letters in page units per point of size: a
// portrait page's units are about square, a landscape page's about 1.9 times
// as wide as high (8-point text about 39 and 51 units high).
struct PageMetrics {
    bool landscape;
    double charWidth, lineHeight, aspect;
};
constexpr PageMetrics kPortrait{false, 2.35, 4.9, 1.0};
constexpr PageMetrics kLandscape{true, 1.6, 6.4, 1.9};

class Report : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsDefaults(dir.path());
        tSettings().Language = 1;
        tDataInfo() = DataInfoRecord{};
        LoadedSamples().Clear();
        Metrics(1, 2);
        canvas = MakeReportCanvas(ReportParts{nullptr, &headerLogo, &lot}, &page, kPreviewSurface);
        EmptyGrid(3);
    }
    void TearDown() override {
        LoadedSamples().Clear();
        lot.grid.SetRows(0);
        lot.grid.SetCols(0);
    }
    // A grid as the result grid lays it out: `cols` columns, the four fixed
    // rows, the sample rows (none yet) and the statistic rows switched on
    // (Average and Stand.Devi. by default).
    void EmptyGrid(int cols) {
        ResultGridModel& g = lot.grid;
        g.SetCols(cols);
        g.SetRows(4);
        for (int c = 1; c < cols; ++c) {
            g.SetText(0, c, "Item" + std::to_string(c));
            g.SetText(1, c, "kgf");
        }
        lot.nShownItems = static_cast<std::int16_t>(std::min(cols - 1, kShownItemPlaces));
        for (int i = 0; i < lot.nShownItems; ++i) lot.aShownItems[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i % 35);
        StatisticRows();
    }
    void StatisticRows() {
        ResultGridModel& g = lot.grid;
        const int first = 4 + nSampleCount();
        g.SetRows(first + 2);
        g.SetText(first, 0, "Average");
        g.SetText(first + 1, 0, "Stand.Devi.");
        for (int c = 1; c < g.Cols(); ++c) g.SetText(first, c, "avg");
    }
    // Adds `n` samples, their rows with labels and values, and the statistic
    // rows again below them.
    void SampleRows(int n) {
        ResultGridModel& g = lot.grid;
        for (int s = 0; s < n; ++s) {
            const int slot = nSampleCount();
            LoadedSamples().Add("/data/S" + std::to_string(slot + 1) + ".dat");
            g.SetRows(4 + slot + 1);
            g.SetText(4 + slot, 0, "S" + std::to_string(slot + 1));
            for (int c = 1; c < g.Cols(); ++c) g.SetText(4 + slot, c, "12.5");
        }
        StatisticRows();
    }
    void DrawPage(int index) {
        page.Forget();
        PageBox box;
        ASSERT_EQ(SetupPage(canvas, box), 0);
        DrawReportPage(canvas, index, box, &prompts);
    }
    bool HasLine(float x0, float y0, float x1, float y1) const {
        for (const P& p : page.Drawn(K::Line))
            if (p.x0 == x0 && p.y0 == y0 && p.x1 == x1 && p.y1 == y1) return true;
        return false;
    }
    bool HasBox(float x0, float y0, float x1, float y1) const {
        for (const P& p : page.Drawn(K::Box))
            if (p.x0 == x0 && p.y0 == y0 && p.x1 == x1 && p.y1 == y1) return true;
        return false;
    }
    std::vector<P> Texts(const std::string& text) const {
        std::vector<P> out;
        for (const P& p : page.Drawn(K::Text))
            if (p.text == text) out.push_back(p);
        return out;
    }
    // The vertical lines that start at y0 and end at y1, by x.
    std::vector<float> VerticalsBetween(float y0, float y1) const {
        std::vector<float> xs;
        for (const P& p : page.Drawn(K::Line))
            if (p.x0 == p.x1 && p.y0 == y0 && p.y1 == y1) xs.push_back(p.x0);
        std::sort(xs.rbegin(), xs.rend());
        return xs;
    }
    // The horizontal lines from `left` to `right`, by y.
    std::vector<float> RulesAcross(float left, float right) const {
        std::vector<float> ys;
        for (const P& p : page.Drawn(K::Line))
            if (p.y0 == p.y1 && p.x0 == left && p.x1 == right) ys.push_back(p.y0);
        std::sort(ys.begin(), ys.end());
        return ys;
    }

    // Text measures of the surface: per point of font size, a character's
    // width and the text's height.
    void Metrics(double charWidth, double lineHeight) {
        charWidth_ = charWidth;
        lineHeight_ = lineHeight;
        page.SetTextMetrics(charWidth, lineHeight);
    }
    // The box a drawn text covers.
    TextBox Covered(const P& t) const {
        std::size_t chars = 0;
        for (char c : t.text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        return {t.x0, t.y0, t.x0 + static_cast<double>(chars) * charWidth_ * t.fontSize,
                t.y0 + lineHeight_ * t.fontSize};
    }
    // Where a text of a result table drawn from y 500 stands: its band (of
    // `bandHeight` units each) and the column rules left and right of its
    // middle; nothing when it stands in no band or outside the columns.
    struct TableCell {
        std::size_t band;
        std::int32_t left, right;
    };
    std::optional<TableCell> CellOf(const P& t, const ResultTableLayout& layout, std::int32_t bandHeight) const {
        const auto band = static_cast<std::size_t>((t.y0 - 500) / bandHeight);
        if (band >= layout.bands.size()) return std::nullopt;
        const auto& edges = layout.bands[band].edges;
        const TextBox covered = Covered(t);
        const double middle = (covered.left + covered.right) / 2;
        const auto right = std::upper_bound(edges.begin(), edges.end(), static_cast<std::int32_t>(middle));
        if (right == edges.begin() || right == edges.end()) return std::nullopt;
        return TableCell{band, *(right - 1), *right};
    }
    static bool Inside(const TextBox& inner, const TextBox& outer) {
        constexpr double e = 1e-3;
        return inner.left >= outer.left - e && inner.right <= outer.right + e && inner.top >= outer.top - e &&
               inner.bottom <= outer.bottom + e;
    }
    static std::string Show(const TextBox& b) {
        return "(" + std::to_string(b.left) + ", " + std::to_string(b.top) + ") - (" + std::to_string(b.right) + ", " +
               std::to_string(b.bottom) + ")";
    }

    TempDir dir;
    RecordingSurface page{2400, 3300, ScaleUnit::User};
    double charWidth_ = 1, lineHeight_ = 2;
    ScriptedPrompts prompts;
    FakeLogo logo;
    ReportLogo headerLogo{&logo, {}};
    // The results whose grid the result table copies.
    LotResults lot;
    ReportCanvas canvas;
};

TEST_F(Report, ThePageBoxLiesInsideThePageOrTheDefaultPage) {
    PageBox box;
    EXPECT_EQ(SetupPage(canvas, box), 0);
    EXPECT_EQ(box, (PageBox{150, 150, 2250, 3150}));
    EXPECT_EQ(canvas.page.width, 2400);
    EXPECT_EQ(canvas.page.height, 3300);

    // A page picture without a surface behind it takes the default page; the
    // printer without one cannot be set up.
    canvas.target.surface = nullptr;
    EXPECT_EQ(SetupPage(canvas, box), 0);
    EXPECT_EQ(box, (PageBox{150, 150, 2250, 3150}));
    canvas.target.kind = kPrinterSurface;
    EXPECT_EQ(SetupPage(canvas, box), -1);
}

TEST_F(Report, TheHeaderBandAndTheApprovalBoxStandWhereThePageSaysInBothOrientations) {
    const struct {
        bool approval;
        bool landscape;
        int count;
        float headerLine;
        std::vector<float> edges;  // x(0) … x(n + 1), empty without the box
    } cases[] = {
        {false, false, 4, 300, {}},
        {true, false, 4, 350, {2250, 2050, 1850, 1650, 1450, 1400}},
        {true, true, 4, 350, {2250, 2100, 1950, 1800, 1650, 1600}},
        {true, false, 1, 350, {2250, 2050, 2000}},
        {true, false, 5, 350, {2250, 2050, 1850, 1650, 1450, 1250, 1200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "approval " << c.approval << " landscape " << c.landscape << " n " << c.count);
        tSettings().Print.ApprovalOn = c.approval ? -1 : 0;
        tSettings().Print.Landscape = c.landscape ? 1 : 0;
        tSettings().Print.ApprovalCount = static_cast<std::int16_t>(c.count);
        DrawPage(0);
        EXPECT_TRUE(HasBox(150, 150, 2250, 3150));  // the frame
        EXPECT_TRUE(HasLine(150, c.headerLine, 2250, c.headerLine));
        EXPECT_EQ(VerticalsBetween(150, 350), c.edges);
        if (c.approval) {
            EXPECT_TRUE(HasLine(c.edges[static_cast<std::size_t>(c.count)], 200, 2250, 200));
        }
    }
}

TEST_F(Report, TheSideLettersAndColumnTitlesOfTheApprovalBox) {
    tSettings().Print.ApprovalOn = -1;
    tSettings().Print.ApprovalCount = 2;
    tSettings().Print.ApprovalTitle[0].assign("Made");
    tSettings().Print.ApprovalTitle[1].assign("Seen");
    tSettings().Print.SignLetters = 1;
    DrawPage(0);
    // Entry 0 stands in the leftmost column, entry n - 1 in the rightmost.
    ASSERT_EQ(Texts("Made").size(), 1u);
    ASSERT_EQ(Texts("Seen").size(), 1u);
    EXPECT_LT(Texts("Made")[0].x0, 2050);
    EXPECT_GT(Texts("Seen")[0].x0, 2050);
    const char* letters[] = {"S", "i", "g", "n"};
    for (int i = 0; i < 4; ++i) {
        const auto t = Texts(letters[i]);
        ASSERT_EQ(t.size(), 1u) << letters[i];
        EXPECT_EQ(t[0].y0, 190 + 30 * i);
        EXPECT_GT(t[0].x0, 1800);
        EXPECT_LT(t[0].x0, 1850);
    }
    tSettings().Print.SignLetters = 0;
    DrawPage(0);
    ASSERT_EQ(Texts("결").size(), 1u);
    EXPECT_EQ(Texts("결")[0].y0, 200);
    EXPECT_EQ(Texts("재")[0].y0, 270);
}

TEST_F(Report, TheLogoTakesSevenTenthsOfTheBandAndAnUnreadableOneIsReportedOnce) {
    tSettings().Folders.Logo.assign("/logos/company.bmp");
    tSettings().Print.ApprovalOn = -1;
    DrawPage(0);
    ASSERT_EQ(logo.painted.size(), 1u);
    EXPECT_DOUBLE_EQ(logo.painted[0].x, 200);
    EXPECT_DOUBLE_EQ(logo.painted[0].y, 180);
    EXPECT_DOUBLE_EQ(logo.painted[0].h, 140);
    EXPECT_DOUBLE_EQ(logo.painted[0].w, 420);
    tSettings().Print.ApprovalOn = 0;
    DrawPage(0);
    EXPECT_DOUBLE_EQ(logo.painted[1].y, 172.5);
    EXPECT_DOUBLE_EQ(logo.painted[1].h, 105);
    // On a landscape page a unit is about 1.9 times as wide as it is high:
    // the logo is as many fewer units wide, and keeps its shape on paper.
    page.SetUnitAspect(1.9);
    DrawPage(0);
    EXPECT_DOUBLE_EQ(logo.painted[2].h, 105);
    EXPECT_DOUBLE_EQ(logo.painted[2].w * 1.9 / logo.painted[2].h, 3.0);
    page.SetUnitAspect(1);
    logo.painted.resize(2);

    // A file that is there but cannot be used is reported once, with its
    // reason; a missing one (the default logo never put there) quietly draws
    // nothing.
    const std::string broken = (dir.path() / "broken.wmf").string();
    std::ofstream(broken) << "not a picture";
    tSettings().Folders.Logo.assign(broken);
    DrawPage(0);
    DrawPage(0);
    EXPECT_EQ(logo.painted.size(), 2u);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Cannot read the logo picture: " + broken + " (it is not a picture that can be read)");
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Critical);
    tSettings().Folders.Logo.assign((dir.path() / "missing_broken.bmp").string());
    DrawPage(0);
    EXPECT_EQ(prompts.shown.size(), 1u);
}

// The reasons a logo is refused for, by language; a picture too large names
// the limits it is beyond.
TEST_F(Report, AnUnusableLogoIsToldWithItsReasonInTheLanguage) {
    const struct {
        LogoFault fault;
        int language;
        std::string why;  // empty: nothing is told
    } cases[] = {
        {LogoFault::TooLarge, 1, "it is too large (above 128 MB or 25 million pixels)"},
        {LogoFault::TooLarge, 0, "너무 큽니다 (128 MB 또는 2500만 화소 초과)"},
        {LogoFault::NotPicture, 1, "it is not a picture that can be read"},
        {LogoFault::Folder, 0, "폴더입니다"},
        {LogoFault::Missing, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        tSettings().Language = c.language;
        const std::string told = LogoFaultMessage("/logos/a.bmp", {c.fault, 0, 0, {}});
        const std::string head = c.language == 0 ? "회사 로고를 읽을 수 없습니다: " : "Cannot read the logo picture: ";
        EXPECT_EQ(told, c.why.empty() ? std::string() : head + "/logos/a.bmp (" + c.why + ")");
    }
}

TEST_F(Report, TheTitleAndCompanyText) {
    tSettings().CompanyText.assign("Serial VYX");
    tSettings().TestKind = 0;
    DrawPage(0);
    EXPECT_EQ(Texts("Tension Test Reporter").size(), 1u);
    const auto company = Texts("Serial VYX");
    ASSERT_EQ(company.size(), 1u);
    EXPECT_EQ(company[0].y0, 3170);
    EXPECT_EQ(company[0].fontSize, 15 * 0.66);  // no printer to match: 0.66 of the size
    // The title in its size, and never under 10 points.
    for (const auto& [size, shown] : std::vector<std::pair<std::int16_t, double>>{{20, 20}, {12, 12}, {9, 10}, {5, 10}}) {
        tSettings().Print.TitleSize[0] = size;
        DrawPage(0);
        const auto title = Texts("Tension Test Reporter");
        ASSERT_EQ(title.size(), 1u) << size;
        EXPECT_DOUBLE_EQ(title[0].fontSize, shown * 0.66) << size;
    }
    // An own title switched on but empty: no title and no suffix.
    tSettings().Print.OwnTitleOn = 1;
    tSettings().Print.OwnTitle.assign("");
    DrawPage(0);
    for (const P& p : page.Drawn(K::Text)) EXPECT_EQ(p.text.find("Reporter"), std::string::npos);
}

// A logo that reaches the title's place puts the title into the room right
// of it (a margin of 50 beside the logo), centred there, wrapped or made
// smaller where it does not fit on one line (keeping the margin from its
// right limit too), whichever keeps it larger; a logo that ends before the
// title leaves it where it stands without one.
TEST_F(Report, TheTitleNeverStandsOnTheLogo) {
    Metrics(3, 8);  // "Tension Test Reporter" about 830 units wide
    tSettings().TestKind = 0;
    // The title's lines: the longer texts of the header band.
    struct Title {
        std::vector<P> lines;
        TextBox box{1e9, 1e9, -1e9, -1e9};
        std::string text;
        double size = 0;
    };
    auto drawnTitle = [&] {
        DrawPage(0);
        Title t;
        for (const P& p : page.Drawn(K::Text)) {
            if (p.y0 >= 150 + ReportHeaderHeight() || p.text.size() < 2) continue;
            t.lines.push_back(p);
            const TextBox b = Covered(p);
            t.box = {std::min(t.box.left, b.left), std::min(t.box.top, b.top), std::max(t.box.right, b.right),
                     std::max(t.box.bottom, b.bottom)};
            t.text += (t.text.empty() ? "" : " ") + p.text;
            t.size = p.fontSize;
        }
        EXPECT_EQ(t.text, "Tension Test Reporter");
        return t;
    };
    const struct {
        double width, height;
        bool approval;
        bool moves;
    } cases[] = {
        {300, 100, true, true},     // 420 wide, to 620: the title beside it, wrapped or smaller
        {100, 100, true, false},    // to 340: clear of the title
        {300, 100, false, false},   // 315 wide on the lower band, to 515
        {600, 100, false, true},    // to 830: the title beside it, at its size
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + (c.approval ? " approval" : ""));
        tSettings().Print.ApprovalOn = c.approval ? -1 : 0;
        const double limitLeft = c.approval ? 270 : 150, limitRight = c.approval ? 1400 : 2250;
        tSettings().Folders.Logo.assign("");
        const Title alone = drawnTitle();
        tSettings().Folders.Logo.assign("/logos/company.bmp");
        logo.width = c.width;
        logo.height = c.height;
        logo.painted.clear();
        const Title beside = drawnTitle();
        ASSERT_EQ(logo.painted.size(), 1u);
        EXPECT_NEAR(logo.painted[0].h, 0.7 * (c.approval ? 200 : 150), 1e-9) << "the logo keeps its size";
        const double logoRight = logo.painted[0].x + logo.painted[0].w;
        const TextBox covered = beside.box;
        EXPECT_GE(covered.left, logoRight + 50) << Show(covered);
        EXPECT_LE(covered.right, limitRight + 1e-3) << Show(covered);
        if (!c.moves) {
            ASSERT_EQ(beside.lines.size(), 1u);
            EXPECT_EQ(beside.lines[0].x0, alone.lines[0].x0);
            EXPECT_EQ(beside.lines[0].y0, alone.lines[0].y0);
            EXPECT_EQ(beside.size, alone.size);
            continue;
        }
        const double room = limitRight - (logoRight + 50);
        const double aloneWidth = alone.box.right - alone.box.left;
        EXPECT_GT(covered.left, alone.box.left);
        if (aloneWidth > room) {
            EXPECT_TRUE(beside.size < alone.size || beside.lines.size() > 1);
            EXPECT_LE(covered.right, limitRight - 50 + 1e-3);
        } else {
            EXPECT_EQ(beside.size, alone.size);
            EXPECT_NEAR((covered.left + covered.right) / 2, (logoRight + 50 + limitRight) / 2, 1);
        }
        EXPECT_GE(covered.left, limitLeft);
        EXPECT_GE(covered.top, 150 + kLineClear);
        EXPECT_LE(covered.bottom, 150 + (c.approval ? 200 : 150) - kLineClear);
    }
}

TEST_F(Report, TheInformationRowsFollowTheTitlesOrTheGeometryBox) {
    const struct {
        int titled;   // titles 0 … titled - 1 filled
        int apart;
        bool remark;
        int rows;     // data rows
    } cases[] = {
        {10, 0, false, 5}, {5, 0, false, 3}, {0, 0, false, 0}, {0, 1, false, 5}, {10, 0, true, 5}, {0, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.titled << " titled, apart " << c.apart << ", remark " << c.remark);
        tDataInfo() = DataInfoRecord{};
        for (int i = 0; i < c.titled; ++i) {
            tDataInfo().Title[static_cast<std::size_t>(i)].assign("Title" + std::to_string(i));
            tDataInfo().Value[static_cast<std::size_t>(i)].assign("V" + std::to_string(i));
        }
        tDataInfo().Remark.assign(c.remark ? "first\r\nsecond" : "   ");
        tSettings().Print.SampleInfoApart = static_cast<std::int16_t>(c.apart);
        const TestInfoRows rows = CountTestInfoRows(tDataInfo());
        EXPECT_EQ(rows.data, c.rows);
        EXPECT_EQ(rows.remark, c.remark ? 4 : 0);
        page.Forget();
        const std::int32_t bottom = DrawTestInfo(canvas, tDataInfo(), 150, 300, 2250);
        EXPECT_EQ(bottom, 300 + (c.rows + rows.remark) * 70);
        const std::vector<float> rules = RulesAcross(150, 2250);
        for (int i = 0; i <= c.rows; ++i)
            EXPECT_NE(std::find(rules.begin(), rules.end(), 300.0f + 70 * i), rules.end()) << "row line " << i;
    }
}

// A title of the field's 30 characters gives its half's values the room
// they need, or its share of the half, and wraps; values wrap (a word longer
// than the column across lines) before they are made smaller; each row is
// as high as its texts need; every text stays inside its cell and every
// rule inside the frame; the report's layout counts the rows as drawn.
TEST_F(Report, ALongTitleGivesItsValuesRoomAndEveryTextStaysInItsCell) {
    canvas.target = DrawTarget{&page, kPrinterSurface};
    const struct {
        const char* name;
        PageMetrics metrics;
    } pages[] = {{"portrait", kPortrait}, {"landscape", kLandscape}};
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"Test Date", "2019-07-04 10:11:12"},
        {"CUSTOMER PURCHASE ORDER NUMBER", "PO-2024-000123 / Steel Works QA Dept. Bldg 7"},
        {std::string(30, 'W'), "Heat 7731"},
        {"Customer purchase order", "ORD-2024-000123456789-REV-B-LOT-0042-HEAT7-XYZ123"},
        {"Material", "Aluminium"},
        {"Operator", "Kim"},
        {"Machine", "UTM-100"},
        {"Temperature", "23 degrees"},
        {"Humidity", "50 percent"},
        {"Standard", "KS B 0802"},
    };
    for (int i = 0; i < 10; ++i) {
        tDataInfo().Title[static_cast<std::size_t>(i)].assign(fields[static_cast<std::size_t>(i)].first);
        tDataInfo().Value[static_cast<std::size_t>(i)].assign(fields[static_cast<std::size_t>(i)].second);
    }
    for (const auto& [name, m] : pages) {
        SCOPED_TRACE(name);
        Metrics(m.charWidth, m.lineHeight);
        page.Forget();
        ReportFont(canvas, 8);
        const TestInfoLayout l = LayOutTestInfo(canvas, tDataInfo(), 150, 300, 2250);
        const std::int32_t bottom = DrawTestInfo(canvas, tDataInfo(), 150, 300, 2250);
        EXPECT_EQ(bottom, l.bottom);
        ASSERT_EQ(l.rows.size(), 6u);
        for (std::size_t r = 0; r + 1 < l.rows.size(); ++r) EXPECT_GE(l.rows[r + 1] - l.rows[r], 70);
        EXPECT_GT(l.rows.back() - l.rows.front(), 5 * 70) << "rows of wrapped texts are higher";
        for (const P& line : page.Drawn(K::Line)) {
            EXPECT_GE(std::min(line.x0, line.x1), 150);
            EXPECT_LE(std::max(line.x0, line.x1), 2250);
        }
        EXPECT_LT(l.x[1], l.x[2]);
        EXPECT_LT(l.x[3], l.x[4]);
        // Field k: title in column 0 (k < 5) or 2, value in column 1 or 3, in row k % 5.
        for (std::size_t k = 0; k < 10; ++k) {
            const std::size_t column = k < 5 ? 0 : 2;
            const std::size_t row = k % 5;
            for (const auto& [text, from, to] : {std::tuple{fields[k].first, l.x[column], l.x[column + 1]},
                                                 std::tuple{fields[k].second, l.x[column + 1], l.x[column + 2]}}) {
                std::string shown;
                for (const P& t : page.Drawn(K::Text)) {
                    const TextBox b = Covered(t);
                    if (b.left < from - 1e-3 || b.right > to + 1e-3 || b.top < l.rows[row] - 1e-3 ||
                        b.bottom > l.rows[row + 1] + 1e-3)
                        continue;
                    shown += t.text;
                    EXPECT_GE(t.fontSize, 6 - 1e-9) << t.text;
                }
                std::string whole = text;
                whole.erase(std::remove(whole.begin(), whole.end(), ' '), whole.end());
                shown.erase(std::remove(shown.begin(), shown.end(), ' '), shown.end());
                EXPECT_EQ(shown, whole) << k;
            }
        }
        // The values keep 8 points: they wrap rather than shrink.
        for (const P& t : page.Drawn(K::Text)) EXPECT_EQ(t.fontSize, 8) << t.text;
    }
    // The page's layout puts the table below the block as drawn.
    Metrics(kPortrait.charWidth, kPortrait.lineHeight);
    PageBox box;
    ASSERT_EQ(SetupPage(canvas, box), 0);
    const ReportLayout layout = ComputeReportLayout(canvas, box);
    EXPECT_EQ(layout.infoBottom, LayOutTestInfo(canvas, tDataInfo(), box.left, layout.headerBottom, box.right).bottom);
}

TEST_F(Report, FiveRowsPutFieldsZeroToFourLeftAndFiveToNineRight) {
    for (int i = 0; i < 10; ++i) {
        tDataInfo().Title[static_cast<std::size_t>(i)].assign("T" + std::to_string(i));
        tDataInfo().Value[static_cast<std::size_t>(i)].assign("V" + std::to_string(i));
    }
    DrawTestInfo(canvas, tDataInfo(), 150, 300, 2250);
    for (int i = 0; i < 10; ++i) {
        const auto t = Texts("V" + std::to_string(i));
        ASSERT_EQ(t.size(), 1u) << i;
        EXPECT_EQ(t[0].x0 > 1200, i >= 5) << i;
        EXPECT_GE(t[0].y0, 300 + 70 * (i % 5));
        EXPECT_LT(t[0].y0, 300 + 70 * (i % 5 + 1));
    }
    // The geometry box: the edges at 920, 1690 and 1910, the shape in words.
    tSettings().Print.SampleInfoApart = 1;
    tDataInfo().Shape = 3;
    page.Forget();
    DrawTestInfo(canvas, tDataInfo(), 150, 300, 2250);
    const auto v = VerticalsBetween(300, 650);
    EXPECT_NE(std::find(v.begin(), v.end(), 920.0f), v.end());
    EXPECT_NE(std::find(v.begin(), v.end(), 1690.0f), v.end());
    EXPECT_NE(std::find(v.begin(), v.end(), 1910.0f), v.end());
    EXPECT_EQ(Texts("Etc.").size(), 1u);
    EXPECT_TRUE(Texts("Width").empty());  // shape 3 leaves rows 1 and 2 empty
    EXPECT_EQ(Texts("Section").size(), 1u);
}

// The remark takes as many lines as its area holds (1.3 line heights
// apart), a line wider than the block wrapping onto the next; where the
// area holds too few, the size goes down, to 6 points at the least; only
// what even then does not fit is left out, the last line ending with "…".
// CR LF, LF and CR each end a line.
TEST_F(Report, ARemarkUsesItsAreaBeforeItShrinksToSixPointsAndIsCut) {
    const double points = 8 * 0.66, least = 6 * 0.66;  // on this page, 1 unit a point a character
    // The title column as wide as "Remark" (32) and 60: the lines from 272
    // to 620, 348 units. Words of five characters and a blank: at 8 points
    // 11 to a line; the area holds 17 lines at 8 points, 23 at 6.
    auto words = [](int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += (i > 0 ? " " : "") + std::string("w") + std::to_string(1000 + i);
        return text;
    };
    auto numbered = [](int n, const char* end) {
        std::string text;
        for (int i = 1; i <= n; ++i) text += (i > 1 ? end : "") + std::string("n") + std::to_string(i);
        return text;
    };
    const struct {
        const char* name;
        std::string remark;
        std::size_t lines;
        bool shrunk, cut;
    } cases[] = {
        {"two short lines", "first\r\nsecond", 2, false, false},
        {"one line of 40 words", words(40), 4, false, false},
        {"four short lines and one of 70 words", "one\r\ntwo\r\nthree\r\nfour\r\n" + words(70), 11, false, false},
        {"twenty lines", numbered(20, "\r\n"), 20, true, false},
        {"thirty lines", numbered(30, "\r\n"), 23, true, true},
        {"line feeds alone", numbered(5, "\n"), 5, false, false},
        {"carriage returns alone", numbered(5, "\r"), 5, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tDataInfo() = DataInfoRecord{};
        tDataInfo().Title[10].assign("Remark");
        tDataInfo().Remark.assign(c.remark);
        page.Forget();
        ReportFont(canvas, 8);  // as the header leaves it
        // No titles: the remark area from 300 to 580.
        const std::int32_t bottom = DrawTestInfo(canvas, tDataInfo(), 150, 300, 650);
        ASSERT_EQ(bottom, 580);
        std::vector<P> lines;
        for (const P& t : page.Drawn(K::Text))
            if (t.text != "Remark") lines.push_back(t);
        ASSERT_EQ(lines.size(), c.lines);
        std::string shown;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const P& t = lines[k];
            EXPECT_TRUE(Inside(Covered(t), {272, 300, 620, 580})) << Show(Covered(t));
            EXPECT_EQ(t.fontSize < points, c.shrunk);
            EXPECT_GE(t.fontSize, least - 1e-9);
            if (k > 0) {
                EXPECT_GE(t.y0, Covered(lines[k - 1]).bottom);
            }
            shown += (k > 0 ? " " : "") + t.text;
        }
        EXPECT_EQ(lines.back().text.ends_with("…"), c.cut);
        if (!c.cut) {
            std::string whole = c.remark;
            std::replace(whole.begin(), whole.end(), '\r', ' ');
            std::replace(whole.begin(), whole.end(), '\n', ' ');
            for (std::size_t at; (at = whole.find("  ")) != std::string::npos;) whole.erase(at, 1);
            EXPECT_EQ(shown, whole);
        }
    }
}

// CR LF, LF and CR each end a line (a remark written by another program
// keeps its lines); how many print is the remark area's affair.
TEST(RemarkLines, EveryKindOfLineEndStartsANewLine) {
    const struct {
        std::string remark;
        std::vector<std::string> lines;
    } cases[] = {
        {"one", {"one"}},
        {"one\r\ntwo", {"one", "two"}},
        {"one\ntwo\nthree", {"one", "two", "three"}},
        {"one\rtwo\rthree", {"one", "two", "three"}},
        {"mixed\r\nends\nand\rall", {"mixed", "ends", "and", "all"}},
        {"a blank line\r\n\r\nbetween", {"a blank line", "", "between"}},
        {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7", {"1", "2", "3", "4", "5", "6", "7"}},
        {"ends\r", {"ends"}},
        {"ends\r\n  \r\n", {"ends"}},
        {"  padded  \n  lines  ", {"padded", "lines"}},
    };
    for (const auto& c : cases) EXPECT_EQ(RemarkLines(c.remark), c.lines) << c.remark;
}

TEST_F(Report, TheResultTableRulesEverySixtyUnitsWithTheSpecCellOrRuleFour) {
    // No sample: head, units; bottom at rule 3 (rule 5 with spec rows).
    EXPECT_EQ(DrawResultTable(canvas, 150, 500, 2250, 3150, -1), 500 + 3 * 60);
    EXPECT_EQ(RulesAcross(150, 2250), (std::vector<float>{500, 620, 680}));
    lot.grid.SetText(2, 1, "≥ 10");
    page.Forget();
    EXPECT_EQ(DrawResultTable(canvas, 150, 500, 2250, 3150, -1), 500 + 5 * 60);
    // Rule 1 never, rule 4 not with the spec rows; the corner's diagonal.
    EXPECT_EQ(RulesAcross(150, 2250), (std::vector<float>{500, 620, 680, 800}));
    EXPECT_TRUE(HasLine(150, 680, 850, 800));
    EXPECT_EQ(Texts("Spec.").size(), 1u);
    EXPECT_EQ(Texts("No.").size(), 1u);

    // Two samples and the two statistic rows switched on by default.
    lot.grid.SetText(2, 1, "");
    SampleRows(2);
    page.Forget();
    EXPECT_EQ(DrawResultTable(canvas, 150, 500, 2250, 3150, -1), 500 + 7 * 60);
    EXPECT_EQ(Texts("Average").size(), 1u);
    // The vertical rules at the inner edges, from the top to the last rule.
    EXPECT_EQ(VerticalsBetween(500, 920), (std::vector<float>{1550, 850}));
}

TEST_F(Report, OneSampleLeavesTheStatisticRowsOut) {
    SampleRows(1);
    EXPECT_EQ(DrawResultTable(canvas, 150, 500, 2250, 3150, -1), 500 + 4 * 60);
    EXPECT_TRUE(Texts("Average").empty());
    EXPECT_EQ(Texts("S1").size(), 1u);
}

TEST_F(Report, EveryShownItemPrintsInAsManyBandsAsItTakes) {
    EmptyGrid(36);  // 35 items
    SampleRows(2);
    for (int c = 1; c < 36; ++c) lot.grid.SetText(4, c, "v" + std::to_string(c));
    DrawResultTable(canvas, 150, 500, 2250, 3150, -1);
    for (int c = 1; c < 36; ++c) {
        EXPECT_EQ(Texts("v" + std::to_string(c)).size(), 1u) << c;
        EXPECT_EQ(Texts("Item" + std::to_string(c)).size(), 1u) << c;
    }
    // The 35 item columns, each in one band, in their order.
    const ResultTableLayout layout = LayOutResultTable(canvas, 150, 2250);
    ASSERT_GT(layout.bands.size(), 1u);
    int next = 1;
    for (const ResultTableBand& band : layout.bands) {
        EXPECT_EQ(band.first, next);
        next += band.count;
    }
    EXPECT_EQ(next, 36);
}

// A label wider than its even share widens the label column to the label
// and its room, the item columns sharing the rest; up to a third of the
// table, beyond which the label is printed smaller inside its column, down
// to 6 points. One that does not fit even so goes on in a second line of its
// row, which is then two rows high (the column widening to half the table
// where its two lines need it), and only where even two lines do not hold it
// is it shortened with "…".
TEST_F(Report, AWideLabelWidensItsColumnShrinksToSixPointsThenTakesASecondLine) {
    const double points = 8 * 0.66;  // the table's 8 points on this page (no printer to match)
    const double least = 6 * 0.66;
    const struct {
        std::size_t label;  // characters, at 1 unit a point each
        std::vector<float> edges;
        std::size_t lines;
        bool shrunk, cut;
    } cases[] = {
        {90, {1848, 1447, 1046, 645}, 1, false, false},    // 475 + 20 wide; (2250 - 645) / 4 each
        {2, {1550, 850}, 1, false, false},                  // the even share (three columns)
        {150, {1900, 1550, 1200, 850}, 1, true, false},    // a third of 2100; 594 wide at 6 points
        {300, {1900, 1550, 1200, 850}, 2, true, false},    // 1188 at 6 points: two lines of 594
        {1000, {1986, 1724, 1462, 1200}, 2, true, true},   // half the table, and still too long
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LoadedSamples().Clear();
        EmptyGrid(c.edges.size() == 2 ? 3 : 5);
        SampleRows(1);
        const std::string label(c.label, 'L');
        lot.grid.SetText(4, 0, label);
        page.Forget();
        const std::int32_t bottom = 680 + 60 * static_cast<std::int32_t>(c.lines);
        EXPECT_EQ(DrawResultTable(canvas, 150, 500, 2250, 3150, -1), bottom);
        EXPECT_EQ(VerticalsBetween(500, static_cast<float>(bottom)), c.edges);
        std::vector<P> printed;
        for (const P& t : page.Drawn(K::Text))
            if (t.text.rfind("LL", 0) == 0) printed.push_back(t);
        ASSERT_EQ(printed.size(), c.lines);
        std::size_t shown = 0;
        for (const P& t : printed) {
            EXPECT_TRUE(Inside(Covered(t), {150, 680, c.edges.back(), static_cast<double>(bottom)})) << Show(Covered(t));
            EXPECT_EQ(t.fontSize < points, c.shrunk);
            EXPECT_GE(t.fontSize, least - 1e-9);
            shown += t.text.size();
        }
        EXPECT_EQ(printed.back().text.ends_with("…"), c.cut);
        if (!c.cut) {
            EXPECT_EQ(shown, c.label);
        }
        for (const P& v : Texts("12.5")) EXPECT_DOUBLE_EQ(v.fontSize, points);
    }
}

TEST_F(Report, TheGraphBoxStandsBelowTheTableOrTheInformationOrOnAPageOfItsOwn) {
    // Table shown, nothing loaded: table from 310 to 490; graph 200 below it.
    DrawPage(0);
    EXPECT_TRUE(HasBox(450, 690, 2050, 2950));
    tSettings().Print.HideResult = 1;
    DrawPage(0);
    EXPECT_TRUE(HasBox(450, 500, 2050, 2950));
    tSettings().Print.HideGraph = 1;
    DrawPage(0);
    EXPECT_EQ(page.Drawn(K::Box).size(), 1u);  // the frame only
    EXPECT_EQ(ReportPageCount(canvas), 1);

    // A table that leaves less than the minimum: the graph gets its own page
    // with the frame and the graph picture's box, never a negative height.
    tSettings().Print.HideResult = 0;
    tSettings().Print.HideGraph = 0;
    SampleRows(40);
    EXPECT_EQ(ReportPageCount(canvas), 2);
    DrawPage(0);
    for (const P& b : page.Drawn(K::Box)) EXPECT_LE(b.y0, b.y1);
    EXPECT_EQ(page.Drawn(K::Box).size(), 1u);
    DrawPage(1);
    EXPECT_TRUE(HasBox(150, 150, 2250, 3150));
    EXPECT_TRUE(HasBox(450, 350, 2050, 2950));
    EXPECT_EQ(Texts("Page: 2 of 2").size(), 1u);
}

// A lot of 45 samples: page 1 holds the rows it has room for, the next page
// the rest under the heading rows again, with both statistic rows and the
// graph below them; every row once, inside the page box; then five pages of
// nine graphs, one for each sample; "Page: k of n" on every page, n counting
// every page.
TEST_F(Report, ATableLongerThanThePageGoesOnOverTheNextPageWithItsHeading) {
    tSettings().Print.DivisionGraph = 1;
    SampleRows(45);
    const int pages = ReportPageCount(canvas);
    EXPECT_EQ(pages, 7);  // page 1, the rest of the table with the graph, five of one graph per sample
    const TextBox frame{150, 150, 2250, 3150};
    const std::regex row("S[0-9]+|Average|Stand\\.Devi\\.");
    std::map<std::string, int> rows, cells;
    std::vector<int> headings;
    for (int k = 0; k < pages; ++k) {
        SCOPED_TRACE(k);
        DrawPage(k);
        EXPECT_EQ(Texts("Page: " + std::to_string(k + 1) + " of " + std::to_string(pages)).size(), 1u);
        if (k >= 2) {
            // A page of nine cells, each with its sample's label.
            EXPECT_EQ(page.Drawn(K::Box).size(), 1u + 9u + 9u);
            for (const P& t : page.Drawn(K::Text))
                if (std::regex_match(t.text, row)) ++cells[t.text];
            continue;
        }
        headings.push_back(static_cast<int>(Texts("Item1").size()));
        for (const P& t : page.Drawn(K::Text)) {
            if (!std::regex_match(t.text, row)) continue;
            ++rows[t.text];
            EXPECT_TRUE(Inside(Covered(t), frame)) << t.text << " " << Show(Covered(t));
        }
        for (const P& l : page.Drawn(K::Line))
            EXPECT_TRUE(Inside({std::min(l.x0, l.x1), std::min(l.y0, l.y1), std::max(l.x0, l.x1), std::max(l.y0, l.y1)},
                               frame));
        for (const P& b : page.Drawn(K::Box)) EXPECT_TRUE(Inside({b.x0, b.y0, b.x1, b.y1}, frame));
    }
    for (int s = 1; s <= 45; ++s) EXPECT_EQ(rows["S" + std::to_string(s)], 1) << s;
    for (int s = 1; s <= 45; ++s) EXPECT_EQ(cells["S" + std::to_string(s)], 1) << s;
    EXPECT_EQ(rows["Average"], 1);
    EXPECT_EQ(rows["Stand.Devi."], 1);
    EXPECT_EQ(headings, (std::vector<int>{1, 1}));  // the column titles on both pages

    // Page 2: the table from the frame's top, then the graph 200 below it.
    DrawPage(1);
    const std::vector<float> rules = RulesAcross(150, 2250);
    ASSERT_FALSE(rules.empty());
    EXPECT_EQ(rules.front(), 150);
    EXPECT_TRUE(HasBox(450, rules.back() + 200, 2050, 2950));
    EXPECT_FALSE(Texts("Stand.Devi.").empty());
}

// A Korean word in a column title breaks between its letters only where
// no size down to the least holds it whole on its line; a title of words
// splits between them first.
TEST_F(Report, AKoreanTitleWordBreaksOnlyWhereItDoesNotFit) {
    const std::int32_t left = 150, right = 150 + 3 * 60;
    const ResultTableLayout base = LayOutResultTable(canvas, left, right);
    ASSERT_EQ(base.bands.size(), 1u);
    ASSERT_EQ(base.bands[0].edges.size(), 4u);
    const double room = base.bands[0].edges[2] - base.bands[0].edges[1] - 2 * 10;
    const double full = 8 * 0.66, least = 6 * 0.66;  // a letter's width at the table's 8 and 6 points
    // Letters of `n` syllables.
    const auto word = [](std::size_t n) {
        std::string w;
        for (std::size_t i = 0; i < n; ++i) w += i % 2 == 0 ? "인" : "장";
        return w;
    };
    // Too wide at 8 points, whole at a size between.
    const auto fitsSmaller = static_cast<std::size_t>(std::floor(room / (least * 1.1)));
    ASSERT_GT(static_cast<double>(fitsSmaller) * full, room);
    // Too wide even at the least size.
    const auto tooWide = static_cast<std::size_t>(std::ceil(room / least)) + 2;
    const struct {
        std::string title;
        std::vector<std::string> lines;
    } cases[] = {
        {"인장탄성율", {"인장탄성율"}},                          // fits as it is
        {word(fitsSmaller), {word(fitsSmaller)}},              // smaller, not broken
        {"인장 " + word(fitsSmaller - 2), {"인장", word(fitsSmaller - 2)}},  // between the words
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        lot.grid.SetText(0, 1, c.title);
        const ResultTableLayout layout = LayOutResultTable(canvas, left, right);
        ASSERT_GE(layout.titleLines.size(), 2u);
        EXPECT_EQ(layout.titleLines[1], c.lines);
        EXPECT_GE(layout.headPoints, 6.0);
    }
    // Where even the least size cannot hold the word, it breaks inside, into
    // two lines that fit.
    lot.grid.SetText(0, 1, word(tooWide));
    const ResultTableLayout layout = LayOutResultTable(canvas, left, right);
    ASSERT_EQ(layout.titleLines[1].size(), 2u);
    EXPECT_EQ(layout.titleLines[1][0] + layout.titleLines[1][1], word(tooWide));
}

// A table that ends just above the frame's bottom line ends on it: the
// frame's line is its last rule, and the column rules reach down to it; one
// that ends further up, or a band drawn with no frame, keeps its own rule.
TEST_F(Report, ATableEndingJustAboveTheFrameTakesTheFramesLineAsItsLastRule) {
    SampleRows(2);  // heading 3 rows, 2 samples, 2 statistic rows: bottom 500 + 7 * 60 = 920
    const ResultTableLayout layout = LayOutResultTable(canvas, 150, 2250);
    const struct {
        std::optional<std::int32_t> frame;
        float last;       // the table's bottom
        bool ownRule;     // its own rule drawn there
    } cases[] = {
        {std::nullopt, 920, true}, {920, 920, false}, {922, 922, false}, {930, 930, false},
        {939, 939, false},         {940, 920, true},  {980, 920, true},  {900, 920, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame.value_or(-1));
        page.Forget();
        EXPECT_EQ(DrawResultTableBand(canvas, layout, 0, 500, 0, -1, c.frame), c.last);
        const std::vector<float> rules = RulesAcross(150, 2250);
        ASSERT_FALSE(rules.empty());
        EXPECT_EQ(rules.back() == 920, c.ownRule);
        if (!c.ownRule) {
            EXPECT_LT(rules.back(), c.last - 20);  // no second line just above the frame
        }
        // The inner column rules from the top rule to the bottom.
        EXPECT_EQ(VerticalsBetween(500, c.last), (std::vector<float>{1550, 850}));
    }

    // On the pages: wherever the table reaches the bottom, no rule of it
    // lies within a third of a row above the frame's line.
    for (const int samples : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 90, 91, 92, 93}) {
        SCOPED_TRACE(samples);
        LoadedSamples().Clear();
        EmptyGrid(3);
        SampleRows(samples);
        const int pages = ReportPageCount(canvas);
        for (int k = 0; k < pages; ++k) {
            DrawPage(k);
            for (const float y : RulesAcross(150, 2250)) EXPECT_FALSE(y > 3150 - 20 && y < 3150) << k << " " << y;
        }
    }
}

// Rows whose label goes on in a second line are two rows high wherever the
// table breaks over the pages: each piece is as high as its rows, each such
// label's two lines stand in one row of 120 units, and every row prints once.
TEST_F(Report, RowsOfTwoLineLabelsKeepTheirHeightOverThePages) {
    SampleRows(45);
    // Every fifth label too long for a third of the table at 6 points.
    for (int s = 5; s <= 45; s += 5) lot.grid.SetText(3 + s, 0, "S" + std::to_string(s) + std::string(200, 'x'));
    const PageBox box{150, 150, 2250, 3150};
    const ReportLayout layout = ComputeReportLayout(canvas, box);
    const ResultTableLayout& table = layout.tableLayout;
    const int head = ResultTableHeadRows(canvas.parts);
    for (int b = 0; b < ResultTableBodyRows(canvas.parts); ++b) EXPECT_EQ(table.Span(b), b % 5 == 4 && b < 45 ? 2 : 1) << b;
    int rows = 0;
    for (const ReportPage& p : layout.pages)
        for (const ReportTablePiece& piece : p.table) {
            int high = head;
            for (int b = piece.firstRow; b < piece.firstRow + piece.rowCount; ++b) high += table.Span(b);
            EXPECT_EQ(piece.bottom - piece.top, 60 * high);
            EXPECT_LE(piece.bottom, box.bottom);
            rows += piece.rowCount;
        }
    EXPECT_EQ(rows, 47);  // 45 samples and the two statistic rows

    int long_ = 0, second = 0;
    for (int k = 0; k < static_cast<int>(layout.pages.size()); ++k) {
        SCOPED_TRACE(k);
        DrawPage(k);
        const std::vector<float> rules = RulesAcross(150, 2250);
        std::vector<P> rests;
        for (const P& t : page.Drawn(K::Text))
            if (!t.text.empty() && t.text.find_first_not_of('x') == std::string::npos) rests.push_back(t);
        second += static_cast<int>(rests.size());
        for (const P& t : page.Drawn(K::Text)) {
            if (t.text.size() < 5 || t.text[0] != 'S' || t.text.back() != 'x') continue;
            ++long_;
            const auto below = std::upper_bound(rules.begin(), rules.end(), static_cast<float>(t.y0));
            ASSERT_TRUE(below != rules.begin() && below != rules.end()) << t.text;
            EXPECT_EQ(*below - *(below - 1), 120) << t.text;
            EXPECT_TRUE(std::any_of(rests.begin(), rests.end(), [&](const P& r) {
                return r.y0 >= t.y0 + 1 && Covered(r).bottom <= *below;
            })) << t.text;
        }
    }
    EXPECT_EQ(long_, 9);
    EXPECT_EQ(second, 9);
}

// A result table wider than the page (15 items titled "Tensile Strength",
// a long unit and a long value): every value whole and in one size, the
// largest that fits them, which takes the columns into bands below one
// another, each with the row labels and the headings again; the titles on
// two lines in one size; every text inside its cell.
TEST_F(Report, AWideResultTableGoesOnInBandsWithEveryValueWholeInOneSize) {
    EmptyGrid(16);  // 15 items
    for (int c = 1; c < 16; ++c) {
        lot.grid.SetText(0, c, "Tensile Strength");
        lot.grid.SetText(1, c, "kgf/mm^2");
    }
    SampleRows(2);
    lot.grid.SetText(4, 3, "123456789.123456");
    Metrics(3, 6);
    const std::int32_t bottom = DrawResultTable(canvas, 150, 500, 2250, 3150, -1);
    const ResultTableLayout layout = LayOutResultTable(canvas, 150, 2250);
    ASSERT_GE(layout.bands.size(), 2u);
    EXPECT_GE(layout.bodyPoints, kLeastTablePoints);
    EXPECT_GE(layout.headPoints, kLeastTablePoints);
    const int rows = ResultTableHeadRows(canvas.parts) + ResultTableBodyRows(canvas.parts);
    const std::int32_t bandHeight = rows * 60 + kTableBandGap;
    EXPECT_EQ(bottom, 500 + static_cast<std::int32_t>(layout.bands.size()) * bandHeight - kTableBandGap);

    std::map<std::string, int> count;
    std::set<double> valueSizes, titleSizes;
    for (const P& t : page.Drawn(K::Text)) {
        if (t.text.empty()) continue;
        ++count[t.text];
        EXPECT_EQ(t.text.find("\xE2\x80\xA6"), std::string::npos) << t.text;
        // Its band, column and row (the titles and codes share rows 0 and 1).
        const TextBox covered = Covered(t);
        const std::optional<TableCell> cell = CellOf(t, layout, bandHeight);
        ASSERT_TRUE(cell) << t.text << " " << Show(covered);
        const double top = 500.0 + static_cast<double>(cell->band) * bandHeight;
        const int row = static_cast<int>((t.y0 - top) / 60);
        const double rowTop = row < 2 ? top : top + 60 * row, rowBottom = row < 2 ? top + 120 : rowTop + 60;
        EXPECT_TRUE(Inside(covered, {double(cell->left), rowTop, double(cell->right), rowBottom})) << t.text << " " << Show(covered);
        if (t.text == "12.5" || t.text == "123456789.123456" || t.text == "S1" || t.text == "S2") valueSizes.insert(t.fontSize);
        if (t.text == "Tensile" || t.text == "Strength") titleSizes.insert(t.fontSize);
    }
    EXPECT_EQ(count["123456789.123456"], 1);
    EXPECT_EQ(count["12.5"], 29);
    EXPECT_EQ(count["Tensile"], 15);
    EXPECT_EQ(count["Strength"], 15);
    EXPECT_EQ(count["kgf/mm^2"], 15);
    EXPECT_EQ(count["S1"], static_cast<int>(layout.bands.size()));
    EXPECT_EQ(count["Average"], static_cast<int>(layout.bands.size()));
    EXPECT_EQ(valueSizes.size(), 1u);
    EXPECT_EQ(titleSizes.size(), 1u);
}

// Every value keeps its room from the rules of its column in every band,
// also in a band of narrower columns than the one that holds the widest
// value (11 items: six in the first band, five wider ones in the second).
TEST_F(Report, EveryValueKeepsItsRoomFromTheRulesOfItsColumnInEveryBand) {
    constexpr double kRoom = 10;  // what a text keeps from its column's rules
    EmptyGrid(12);
    SampleRows(2);
    const std::string wide(60, '9');  // fits a column of the second band only
    lot.grid.SetText(4, 9, wide);
    DrawResultTable(canvas, 150, 500, 2250, 3150, -1);
    const ResultTableLayout layout = LayOutResultTable(canvas, 150, 2250);
    ASSERT_EQ(layout.bands.size(), 2u);
    ASSERT_EQ(layout.bands[0].count, 6);
    ASSERT_EQ(layout.bands[1].count, 5);
    const int rows = ResultTableHeadRows(canvas.parts) + ResultTableBodyRows(canvas.parts);
    const std::int32_t bandHeight = rows * 60 + kTableBandGap;
    int values = 0;
    for (const P& t : page.Drawn(K::Text)) {
        if (t.text != "12.5" && t.text != "avg" && t.text != wide) continue;
        ++values;
        const TextBox covered = Covered(t);
        const std::optional<TableCell> cell = CellOf(t, layout, bandHeight);
        ASSERT_TRUE(cell) << t.text << " " << Show(covered);
        ASSERT_NE(cell->left, layout.bands[cell->band].edges.front()) << "a value in the label column: " << t.text;
        EXPECT_GE(cell->right - covered.right, kRoom - 1e-3) << "band " << cell->band << " " << t.text << " " << Show(covered);
        EXPECT_GE(covered.left - cell->left, kRoom - 1e-3) << "band " << cell->band << " " << t.text << " " << Show(covered);
    }
    EXPECT_EQ(values, 11 * 3);  // two samples and the average in every item column
}

// The bands of a table with many rows follow one another down the pages,
// each piece under its heading rows, every row once in every band, inside
// the page box; the graph below the last piece or on a page of its own.
TEST_F(Report, TheBandsOfALongTableFollowOneAnotherDownThePages) {
    EmptyGrid(16);
    for (int c = 1; c < 16; ++c) lot.grid.SetText(1, c, "kgf/mm^2 kgf/mm^2");
    SampleRows(30);
    Metrics(3, 6);
    const PageBox box{150, 150, 2250, 3150};
    const ReportLayout layout = ComputeReportLayout(canvas, box);
    const auto bands = layout.tableLayout.bands.size();
    ASSERT_GE(bands, 2u);
    std::map<std::string, int> rows;
    const int pages = ReportPageCount(canvas);
    EXPECT_EQ(pages, static_cast<int>(layout.pages.size()));
    for (int k = 0; k < pages; ++k) {
        SCOPED_TRACE(k);
        std::int32_t below = 0;
        for (const ReportTablePiece& piece : layout.pages[static_cast<std::size_t>(k)].table) {
            EXPECT_GE(piece.top, below);
            EXPECT_LE(piece.bottom, box.bottom);
            below = piece.bottom;
        }
        DrawPage(k);
        for (const P& t : page.Drawn(K::Text))
            if (t.text == "Average" || (t.text.size() > 1 && t.text[0] == 'S' && std::isdigit(static_cast<unsigned char>(t.text[1])))) {
                ++rows[t.text];
                EXPECT_TRUE(Inside(Covered(t), {150, 150, 2250, 3150})) << t.text;
            }
    }
    for (int s = 1; s <= 30; ++s) EXPECT_EQ(rows["S" + std::to_string(s)], static_cast<int>(bands)) << s;
    EXPECT_EQ(rows["Average"], static_cast<int>(bands));
    EXPECT_TRUE(layout.graph);
}

// On the printer of a landscape page (8-point text about 51 units high): the
// texts of each cell of the division page stay in their cell, the X axis
// title under its graph box, also when the second Y axis puts it in the
// middle; on page 1 the X title stays within the graph box's width.
TEST_F(Report, GraphTextsStayInTheirCellsAndTheXTitleUnderItsBox) {
    canvas.target = DrawTarget{&page, kPrinterSurface};
    Metrics(1.6, 6.4);
    tSettings().Print.Landscape = 1;
    for (int k = 0; k < 10; ++k) LoadedSamples().Add("/data/Specimen-" + std::to_string(k + 1) + ".dat");
    GraphSetup& g = CurrentGraph();
    const std::string xTitle = GetAxisCaption(g.XQuantity, 0);
    ASSERT_FALSE(xTitle.empty());
    for (std::int32_t second : {0, -1}) {
        SCOPED_TRACE(second);
        g.YAxisShown[1] = second;
        page.Forget();
        DrawDivisionGraphs(canvas, 150, 150, 2250, 3150);
        const DivisionLayout layout = DivisionLayoutFor(10);
        int titles = 0;
        for (const P& t : page.Drawn(K::Text)) {
            if (t.y0 < 150 || t.y0 >= 3150) continue;  // the page number above the frame, the company text below
            const TextBox covered = Covered(t);
            bool inCell = false;
            for (int k = 0; k < 10; ++k) {
                const CellBox cell = DivisionCell(layout, k, 150, 150, 2250, 3150);
                inCell = inCell || Inside(covered, {double(cell.left), double(cell.top), double(cell.right), double(cell.bottom)});
            }
            EXPECT_TRUE(inCell) << t.text << " " << Show(covered);
            titles += t.text == xTitle ? 1 : 0;
        }
        EXPECT_GE(titles, 10);
    }

    g.YAxisShown[1] = 0;
    DrawPage(0);
    const ReportLayout layout = ComputeReportLayout(canvas, {150, 150, 2250, 3150});
    ASSERT_TRUE(layout.graph && !layout.graphOwnPage);
    const PageBox& box = layout.graphBox;
    ASSERT_TRUE(HasLine(float(box.left), float(box.top), float(box.right), float(box.top)));
    const auto title = Texts(xTitle);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_TRUE(Inside(Covered(title[0]), {double(box.left), double(box.bottom), double(box.right), 3150}))
        << Show(Covered(title[0]));
}


// The drawn texts that cover each other (touching is clear; the surface
// takes its places in single precision).
std::vector<std::string> Overlapping(const std::vector<std::pair<std::string, TextBox>>& boxes) {
    std::vector<std::string> found;
    for (std::size_t a = 0; a < boxes.size(); ++a)
        for (std::size_t b = a + 1; b < boxes.size(); ++b)
            if (BoxesOverlap(boxes[a].second, boxes[b].second, 1e-3)) found.push_back(boxes[a].first + " on " + boxes[b].first);
    return found;
}

// On the printer, portrait and landscape, two to ten samples, with and
// without the second Y axis: every text of every cell of the division page
// stays in its cell, at 6 points or larger, and clear of every other text;
// the second Y axis's title keeps off the sample's label, and the X axis
// title keeps its 6 points or more under the tick texts in the low cells of
// a landscape page.
TEST_F(Report, EveryTextOfADivisionCellStaysClearAtSixPointsOrMore) {
    canvas.target = DrawTarget{&page, kPrinterSurface};
    GraphScreen screen;
    for (int i = 0; i <= 10; ++i) {
        screen.tickLabels.x[static_cast<std::size_t>(i)] = std::to_string(2 * i);
        screen.tickLabels.y[static_cast<std::size_t>(i)] = std::to_string(70 * i);
        screen.tickLabels.y[static_cast<std::size_t>(20 + i)] = std::to_string(4 * i);
    }
    canvas.parts.screen = &screen;
    GraphSetup& g = CurrentGraph();
    g.XLines = 10;
    g.YLines = 10;
    g.YQuantity[1] = kQuantityStrength;
    const std::string xTitle = GetAxisCaption(g.XQuantity, 0);
    for (const PageMetrics& m : {kPortrait, kLandscape}) {
        Metrics(m.charWidth, m.lineHeight);
        page.SetUnitAspect(m.aspect);
        tSettings().Print.Landscape = m.landscape ? 1 : 0;
        for (int n : {2, 3, 4, 5, 8, 10}) {
            for (std::int32_t second : {0, -1}) {
                SCOPED_TRACE(::testing::Message() << (m.landscape ? "landscape " : "portrait ") << n << " samples, second axis "
                                                  << second);
                g.YAxisShown[1] = second;
                LoadedSamples().Clear();
                for (int k = 0; k < n; ++k) LoadedSamples().Add("/data/lot_tension_" + std::to_string(k + 1) + ".dat");
                page.Forget();
                DrawDivisionGraphs(canvas, 150, 150, 2250, 3150);
                const DivisionLayout layout = DivisionLayoutFor(n);
                std::vector<std::pair<std::string, TextBox>> boxes;
                int titles = 0, labels = 0;
                for (const P& t : page.Drawn(K::Text)) {
                    if (t.y0 < 150 || t.y0 >= 3150 || t.text.empty()) continue;  // above and below the frame
                    const TextBox covered = Covered(t);
                    bool inCell = false;
                    for (int k = 0; k < n; ++k) {
                        const CellBox cell = DivisionCell(layout, k, 150, 150, 2250, 3150);
                        inCell = inCell || Inside(covered, {double(cell.left), double(cell.top), double(cell.right), double(cell.bottom)});
                    }
                    EXPECT_TRUE(inCell) << t.text << " " << Show(covered);
                    EXPECT_GE(t.fontSize, 6 - 1e-9) << t.text;
                    titles += t.text == xTitle ? 1 : 0;
                    labels += t.text.rfind("lot_tension_", 0) == 0 ? 1 : 0;
                    boxes.emplace_back(t.text, covered);
                }
                EXPECT_EQ(titles, n);
                EXPECT_EQ(labels, n);
                EXPECT_EQ(Overlapping(boxes), std::vector<std::string>{});
            }
        }
    }
    page.SetUnitAspect(1);
}

// The header on the printer, portrait and landscape, with the approval box
// and a second page: its texts stand inside their places, clear of the
// header's lines and of each other; the page number above the frame.
// The approval titles in 6 points or more inside their columns (titles of
// the field's 10 bytes too: on one line where the row of 50 holds them so,
// otherwise in a row as high as they need).
TEST_F(Report, TheHeaderTextsKeepClearOfItsLinesAndOfEachOther) {
    canvas.target = DrawTarget{&page, kPrinterSurface};
    tSettings().Print.ApprovalOn = -1;
    tSettings().Print.ApprovalCount = 5;
    tSettings().Print.DivisionGraph = 1;
    const std::vector<std::string> shortTitles = {"Written", "Checked", "Reviewed", "Approved", "Signed"};
    const std::vector<std::string> longTitles = {"Supervisor", "Management", "Inspection", "Department", "WWWWWWWWWW"};
    SampleRows(2);
    for (const PageMetrics& m : {kPortrait, kLandscape}) {
        for (const auto& [sign, approvals] : {std::pair{std::int16_t{1}, shortTitles}, std::pair{std::int16_t{0}, shortTitles},
                                              std::pair{std::int16_t{1}, longTitles}}) {
            for (std::size_t i = 0; i < 5; ++i) tSettings().Print.ApprovalTitle[i].assign(approvals[i]);
            SCOPED_TRACE(::testing::Message() << (m.landscape ? "landscape" : "portrait") << " sign letters " << sign
                                              << " " << approvals[0]);
            Metrics(m.charWidth, m.lineHeight);
            page.SetUnitAspect(m.aspect);
            tSettings().Print.Landscape = m.landscape ? 1 : 0;
            tSettings().Print.SignLetters = sign;
            DrawPage(0);
            std::vector<std::pair<std::string, TextBox>> boxes;
            for (const P& t : page.Drawn(K::Text)) {
                const TextBox b = Covered(t);
                if (b.top >= 350) continue;  // below the header line
                boxes.emplace_back(t.text, b);
                for (const P& l : page.Drawn(K::Line)) {
                    const bool across = l.y0 == l.y1 && l.y0 > b.top && l.y0 < b.bottom &&
                                        std::max(l.x0, l.x1) > b.left && std::min(l.x0, l.x1) < b.right;
                    const bool down = l.x0 == l.x1 && l.x0 > b.left && l.x0 < b.right &&
                                      std::max(l.y0, l.y1) > b.top && std::min(l.y0, l.y1) < b.bottom;
                    EXPECT_FALSE(across || down) << t.text << " " << Show(b) << " on the line (" << l.x0 << ", " << l.y0
                                                 << ")-(" << l.x1 << ", " << l.y1 << ")";
                }
            }
            EXPECT_EQ(Overlapping(boxes), std::vector<std::string>{});
            const auto number = Texts("Page: 1 of 2");
            ASSERT_EQ(number.size(), 1u);
            EXPECT_LE(Covered(number[0]).bottom, 150 - 6);
            EXPECT_GE(number[0].y0, 0);
            // Column j (from the right) shows title 4 - j, its pieces within
            // the column's edges, one under another where it wraps.
            const std::vector<std::int32_t> edges = ApprovalEdges(2250);
            for (std::size_t j = 0; j < 5; ++j) {
                const std::string& title = approvals[4 - j];
                std::string shown;
                for (const P& t : page.Drawn(K::Text)) {
                    const TextBox b = Covered(t);
                    if (b.top >= 350 || b.left < edges[j + 1] || b.right > edges[j] || t.text == "S" || t.text == "i" ||
                        t.text == "g" || t.text == "n" || t.text == "결" || t.text == "재")
                        continue;
                    shown += t.text;
                    EXPECT_GE(t.fontSize, 6 - 1e-9) << t.text;
                    EXPECT_LE(b.bottom, 150 + 100) << t.text << " in the upper half of the band";
                }
                EXPECT_EQ(shown, title);
            }
        }
    }
    page.SetUnitAspect(1);

    // Letters so wide that a title of ten does not fit its column at 6
    // points: it wraps, and the title row grows to hold its two lines.
    Metrics(3.5, 4.9);
    tSettings().Print.Landscape = 0;
    for (std::size_t i = 0; i < 5; ++i) tSettings().Print.ApprovalTitle[i].assign("WWWWWWWWWW");
    DrawPage(0);
    const std::vector<float> rules = RulesAcross(2250 - 5 * 200, 2250);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_GT(rules[0], 150 + 50);
    EXPECT_LE(rules[0], 150 + 100);
    int pieces = 0;
    for (const P& t : page.Drawn(K::Text)) {
        if (t.text.find('W') == std::string::npos || t.y0 >= 350) continue;
        ++pieces;
        EXPECT_GE(t.fontSize, 6 - 1e-9);
        EXPECT_GE(Covered(t).top, 150 + kLineClear);
        EXPECT_LE(Covered(t).bottom, rules[0] - kLineClear);
    }
    EXPECT_EQ(pieces, 10);
}

// The title is never cut short or smaller than 10 points: a logo that would
// leave it less room beside it is made smaller, keeping its shape, and an
// own title that does not fit on one line wraps onto two.
TEST_F(Report, TheTitleStaysWholeBesideAWideLogoOrWrapped) {
    canvas.target = DrawTarget{&page, kPrinterSurface};
    tSettings().Print.ApprovalOn = -1;
    tSettings().Folders.Logo.assign("/logos/company.bmp");
    const std::string korean = "한국소재시험연구원 고강도 알루미늄 합금 판재의 상온 인장시험 결과 최종 보고서 제이차 정기본";
    // Korean letters are about as wide as high.
    constexpr PageMetrics kKoreanPortrait{false, 3.4, 4.9, 1.0}, kKoreanLandscape{true, 3.0, 6.4, 1.9};
    const struct {
        const char* name;
        PageMetrics metrics;
        double logoWidth;  // of a logo 100 high; 0: none
        bool smaller;      // the logo made smaller
        int columns;
        const char* ownTitle;  // nullptr: the test kind's
        int lines;
    } cases[] = {
        // As little smaller as lets the title stand beside it in 10 points
        // or more, in as many lines as the band holds.
        {"800 x 100 logo, portrait", kPortrait, 800, true, 4, nullptr, 3},
        // Fewer units wide on a landscape page: room enough beside it.
        {"800 x 100 logo, landscape", kLandscape, 800, false, 4, nullptr, 1},
        // Larger on three lines than on two.
        {"40 Korean letters, five columns, portrait", kKoreanPortrait, 0, false, 5, korean.c_str(), 3},
        {"40 Korean letters, five columns, landscape", kKoreanLandscape, 0, false, 5, korean.c_str(), 2},
        // Room enough for its three lines beside the logo at its size.
        {"40 Korean letters beside the wide logo", kKoreanLandscape, 800, false, 5, korean.c_str(), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Metrics(c.metrics.charWidth, c.metrics.lineHeight);
        page.SetUnitAspect(c.metrics.aspect);
        tSettings().Print.Landscape = c.metrics.landscape ? 1 : 0;
        tSettings().Print.ApprovalCount = static_cast<std::int16_t>(c.columns);
        tSettings().Print.OwnTitleOn = c.ownTitle ? 1 : 0;
        tSettings().Print.OwnTitle.assign(c.ownTitle ? c.ownTitle : "");
        tSettings().Folders.Logo.assign(c.logoWidth > 0 ? "/logos/company.bmp" : "");
        logo.width = c.logoWidth;
        logo.height = 100;
        logo.painted.clear();
        DrawPage(0);
        const std::string title = ReportTitle();
        const double right = 2250 - c.columns * (c.metrics.landscape ? 150 : 200) - 50;  // the side column
        double left = 270;
        if (c.logoWidth > 0) {
            ASSERT_EQ(logo.painted.size(), 1u);
            const auto& l = logo.painted[0];
            EXPECT_NEAR(l.w * c.metrics.aspect / l.h, 8, 1e-9);  // its shape kept
            EXPECT_EQ(l.h < 140, c.smaller);
            EXPECT_NEAR(l.y + l.h / 2, 250, 1e-9);              // in the band's middle
            left = l.x + l.w + 50;
        }
        std::vector<P> lines;
        for (const P& t : page.Drawn(K::Text))
            if (t.y0 < 350 && t.x0 < right && t.x0 > 150 && t.text.size() > 3) lines.push_back(t);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.lines));
        std::string shown;
        for (const P& t : lines) {
            shown += (shown.empty() ? "" : " ") + t.text;
            EXPECT_GE(t.fontSize, 10 - 1e-9);
            const TextBox b = Covered(t);
            EXPECT_TRUE(Inside(b, {left, 150, right, 350})) << t.text << " " << Show(b);
        }
        EXPECT_EQ(shown, title);
    }
    page.SetUnitAspect(1);
}

TEST_F(Report, ADivisionPageForTwoOrMoreSamplesWithThePageNumbers) {
    tSettings().Print.DivisionGraph = 1;
    SampleRows(1);
    EXPECT_EQ(ReportPageCount(canvas), 1);
    DrawPage(0);
    EXPECT_TRUE(Texts("Page: 1 of 2").empty());
    SampleRows(1);
    EXPECT_EQ(ReportPageCount(canvas), 2);
    DrawPage(0);
    ASSERT_EQ(Texts("Page: 1 of 2").size(), 1u);
    EXPECT_EQ(Texts("Page: 1 of 2")[0].y0, 105);
    DrawPage(1);
    ASSERT_EQ(Texts("Page: 2 of 2").size(), 1u);
    EXPECT_EQ(Texts("S2").size(), 1u);
}

TEST_F(Report, TheDivisionLayoutsForTwoToTenSamples) {
    const struct {
        int n, rows, cols, across, down;
    } cases[] = {
        {2, 2, 1, 250, 150}, {3, 3, 1, 250, 150}, {4, 2, 2, 150, 300}, {5, 3, 2, 150, 100}, {6, 3, 2, 150, 100},
        {7, 4, 2, 150, 100}, {8, 4, 2, 150, 100}, {9, 5, 2, 150, 100}, {10, 5, 2, 150, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        LoadedSamples().Clear();
        for (int k = 0; k < c.n; ++k) LoadedSamples().Add("/data/D" + std::to_string(k + 1) + ".dat");
        const DivisionLayout l = DivisionLayoutFor(c.n);
        EXPECT_EQ(l.rows, c.rows);
        EXPECT_EQ(l.cols, c.cols);
        EXPECT_EQ(l.insetAcross, c.across);
        EXPECT_EQ(l.insetDown, c.down);
        page.Forget();
        DrawDivisionGraphs(canvas, 150, 150, 2250, 3150);
        const std::int32_t hh = static_cast<std::int32_t>(std::nearbyint(3000.0 / c.rows));
        for (int k = 0; k < c.n; ++k) {
            const int r = k / c.cols, col = k % c.cols;
            const float left = c.cols == 1 ? 150 : (col == 0 ? 150 : 1200);
            const float right = c.cols == 1 ? 2250 : (col == 0 ? 1200 : 2250);
            const float top = 150 + r * hh;
            const float bottom = r == c.rows - 1 ? 3150 : 150 + (r + 1) * hh;
            EXPECT_TRUE(HasBox(left, top, right, bottom)) << "cell " << k;
            EXPECT_TRUE(HasBox(left + c.across + 50, top + c.down, right - c.across, bottom - c.down)) << "graph " << k;
            const auto label = Texts("D" + std::to_string(k + 1));
            ASSERT_EQ(label.size(), 1u);
            EXPECT_EQ(label[0].y0, top + 30);
        }
        // The page frame, a frame and a graph box per sample, no more (an
        // odd count leaves the last right-hand cell blank).
        EXPECT_EQ(page.Drawn(K::Box).size(), static_cast<std::size_t>(1 + 2 * c.n));
    }
}

// More samples than a page of graphs holds: every sample its cell, on as
// many pages as they need, shared out evenly (12: six and six; 21: seven on
// each of three), each page numbered among all.
TEST_F(Report, EverySampleHasItsGraphOnAsManyPagesAsTheyNeed) {
    tSettings().Print.DivisionGraph = 1;
    for (const auto& [samples, perPage] :
         std::vector<std::pair<int, std::vector<int>>>{{2, {2}}, {10, {10}}, {11, {6, 5}}, {12, {6, 6}}, {21, {7, 7, 7}},
                                                        {60, {10, 10, 10, 10, 10, 10}}}) {
        SCOPED_TRACE(samples);
        LoadedSamples().Clear();
        for (int k = 0; k < samples; ++k) LoadedSamples().Add("/data/D" + std::to_string(k + 1) + ".dat");
        tSettings().Print.HideResult = 1;  // page 1 alone before them
        const PageBox box{150, 150, 2250, 3150};
        const ReportLayout layout = ComputeReportLayout(canvas, box);
        ASSERT_EQ(layout.pages.size(), 1 + perPage.size());
        std::set<std::string> labelled;
        int first = 0;
        for (std::size_t p = 0; p < perPage.size(); ++p) {
            const ReportPage& division = layout.pages[p + 1];
            EXPECT_EQ(division.kind, ReportPageKind::Division);
            EXPECT_EQ(division.firstSample, first);
            EXPECT_EQ(division.samples, perPage[p]);
            first += perPage[p];
            DrawPage(static_cast<int>(p) + 1);
            const auto pages = std::to_string(layout.pages.size());
            EXPECT_EQ(Texts("Page: " + std::to_string(p + 2) + " of " + pages).size(), 1u);
            EXPECT_EQ(page.Drawn(K::Box).size(), 1u + 2u * static_cast<std::size_t>(perPage[p]));
            for (const P& t : page.Drawn(K::Text))
                if (std::regex_match(t.text, std::regex("D[0-9]+"))) {
                    EXPECT_TRUE(labelled.insert(t.text).second) << t.text;
                }
        }
        EXPECT_EQ(labelled.size(), static_cast<std::size_t>(samples));
        for (const P& t : page.Drawn(K::Text)) EXPECT_EQ(t.text.find(" of " + std::to_string(samples) + " samples"), std::string::npos);
    }
    tSettings().Print.CurveLabels = 1;
    DrawDivisionGraphs(canvas, 150, 150, 2250, 3150);
    EXPECT_EQ(tSettings().Print.CurveLabels, 1);  // put back after each cell
}

TEST_F(Report, AFailingStepIsShownAndTheNextStepRuns) {
    // The table's surface fails halfway: a message, and the page goes on.
    SampleRows(2);
    page.SetFailing(true);
    PageBox box{150, 150, 2250, 3150};
    DrawReportPage(canvas, 0, box, &prompts);
    EXPECT_FALSE(prompts.shown.empty());
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Critical);
}

TEST_F(Report, NoPrinterShowsThePrinterErrorByLanguage) {
    tSettings().Language = 1;
    ShowPrinterError(&prompts);
    tSettings().Language = 0;
    ShowPrinterError(&prompts);
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].text, "PRINT ERROR !!!");
    EXPECT_EQ(prompts.shown[0].title, "PRINT");
    EXPECT_EQ(prompts.shown[1].text, "프린터 오류입니다.");
    EXPECT_EQ(prompts.shown[1].title, "인쇄오류");

    // The reason the printer gave, where there is one, after it in the
    // history; the box says the printer error as it stands.
    tSettings().Language = 1;
    ShowPrinterError(&prompts, "the printer cannot start a new page");
    ASSERT_EQ(prompts.shown.size(), 3u);
    EXPECT_EQ(prompts.shown[2].text, "PRINT ERROR !!!");
    EXPECT_NE(sHistory().find("PRINT ERROR !!! (the printer cannot start a new page)"), std::string::npos);
}

}  // namespace
