// A change of test kind on the main window with the program's own parts:
// samples of another kind are cleared first (after the operator's Yes) or
// the kind stays, so that the grid, its statistics and the report never
// show a sample under another kind, and the column titles follow the kind
// at once; a loaded sample that the new kind analyses is drawn again on the
// new kind's axes, so that the cross hair on the curve reads the values the
// sample has.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "analysis/lot_results.h"
#include "analysis/ui/result_grid_view.h"
#include "core/data_file.h"
#include "core/sample_test_support.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/result_items.h"
#include "core/settings_record.h"
#include "core/test_kinds.h"
#include "graph/axis_labels.h"
#include "graph/graph_setup.h"
#include "graph/output_surface.h"
#include "mainwindow/ui/program_window.h"
#include "report/ui/report_pages.h"
#include "support/when_shown.h"

using namespace qirel;

namespace {

namespace fs = std::filesystem;

class KindChangeOnTheWindow : public ProgramWindowTest {
protected:
    // A tension sample in kgf and mm whose load rises straight to a sharp
    // maximum of 600 kgf at 6 mm and falls to 300 kgf at 8 mm.
    std::string PeakSample() {
        const fs::path path = data / "peak.dat";
        DataInfoRecord info = sampletest::InfoKgfMm();
        // A header that names no test kind of its own: the sample is
        // analysed as whichever kind is chosen, and stays loaded.
        info.TestKind = 9;
        std::vector<CurvePoint> pts;
        for (int i = 0; i <= 800; ++i) {
            const double d = i / 100.0;
            pts.push_back({d <= 6 ? 100 * d : 600 - 150 * (d - 6), d, 0, 0, d});
        }
        FillSegmentIndex(info, static_cast<std::int32_t>(pts.size()));
        EXPECT_TRUE(WriteDataFile(path.string(), info, ResultRecord{}, pts));
        return path.string();
    }

    // The topmost pixel of the first curve's colour in the graph's drawing.
    std::optional<QPoint> CurveTop() {
        const std::uint32_t c = GetCurveColor(0, 0);
        const QColor colour(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                            static_cast<int>((c >> 16) & 0xFF));
        const QImage& drawing = w->GraphArea().ForTests().graMain->Drawing();
        for (int y = 0; y < drawing.height(); ++y) {
            int first = -1, last = -1;
            for (int x = 0; x < drawing.width(); ++x)
                if (drawing.pixelColor(x, y) == colour) {
                    if (first < 0) first = x;
                    last = x;
                }
            if (first >= 0) return QPoint((first + last) / 2, y);
        }
        return std::nullopt;
    }

    DataFileCommands& files() { return parts.files->Commands(); }

    static double Number(const QLabel* label) { return ParseLeadingNumber(label->text().toStdString()); }

    // A sample of test kind `kind` in kgf and mm, 10 × 2 mm with a gauge
    // length (or span) of 50 mm: loads rising to `top` at 3 mm and falling
    // to a break at 5 mm.
    std::string SampleOfKind(const std::string& name, std::int16_t kind, double top) {
        const fs::path path = data / (name + ".dat");
        DataInfoRecord info = sampletest::InfoKgfMm();
        info.TestKind = kind;
        std::vector<CurvePoint> pts;
        for (int i = 0; i <= 50; ++i) {
            const double d = 0.1 * i;
            pts.push_back({d <= 3 ? top * d / 3 : top * (1 - 0.3 * (d - 3) / 2), d, 0, 0, 0.6 * d});
        }
        FillSegmentIndex(info, static_cast<std::int32_t>(pts.size()));
        EXPECT_TRUE(WriteDataFile(path.string(), info, ResultRecord{}, pts));
        return path.string();
    }

    // The grid column of result item `item` (0: not shown).
    int ColumnOf(int item) const {
        const LotResults& lot = *parts.lot;
        for (int c = 1; c <= lot.nShownItems; ++c)
            if (lot.aShownItems[static_cast<std::size_t>(c - 1)] == item) return c;
        return 0;
    }
    // The title the screen shows over a grid column.
    std::string ShownTitle(int col) {
        const QString header =
            w->ResultArea().ForTests().grdResult->model()->headerData(col - 1, Qt::Horizontal).toString();
        return header.section('\n', 0, 0).toStdString();
    }
    std::string Cell(int row, int col) { return parts.lot->grid.Text(row, col); }
    // The row whose caption is `caption` (-1: none).
    int RowOf(const std::string& caption) {
        for (int r = 0; r < parts.lot->grid.Rows(); ++r)
            if (Cell(r, 0) == caption) return r;
        return -1;
    }
    // The report as the Print command prints it, read back as text.
    std::string ReportText() {
        const fs::path pdf = folder.path() / "report.pdf";
        if (!WriteReportPdf(ReportParts{parts.screen.get(), nullptr, parts.lot.get()}, QString::fromStdString(pdf.string()),
                            &messages))
            return {};
        QProcess text;
        text.start("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
        if (!text.waitForFinished(60000) || text.exitCode() != 0) return {};
        return text.readAllStandardOutput().toStdString();
    }
};

// The operator's two answers when samples of another kind are loaded: No
// keeps the kind and the samples; Yes clears them (with Clear's question
// about edited test information) and changes the kind. The bending sample
// tested afterwards is the lot's only one: its row, the statistics and the
// report are of bending alone, and the Korean title of the strength follows
// the kind at once.
TEST_F(KindChangeOnTheWindow, SamplesOfAnotherKindAreClearedFirstOrTheKindStays) {
    tSettings().Language = 0;
    SetLanguageUnitNames();
    w->FormLanguage();
    tSettings().ResultRows.Average = 1;
    tSettings().ResultRows.StdDev = 1;
    QComboBox* kinds = w->TestColumn().ForTests().cboSetKind;
    Open(SampleOfKind("press", 1, 3000));
    ASSERT_EQ(tSettings().TestKind, 1);
    const int strength = ColumnOf(14);
    ASSERT_GT(strength, 0);
    EXPECT_EQ(ShownTitle(strength), "압축강도");
    const std::string pressStrength = Cell(kGridFirstSampleRow, strength);
    EXPECT_EQ(pressStrength, FormatNumber(3000.0 / 20, GetItemFormat(14))) << "the load over the area";
    messages.asked.clear();

    // No: nothing changes.
    messages.answers = {ScriptedPrompts::No};
    kinds->setCurrentIndex(3);
    QApplication::processEvents();
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].title, "시험종류 확인창");
    EXPECT_NE(messages.asked[0].text.find("압축시험"), std::string::npos) << messages.asked[0].text;
    EXPECT_NE(messages.asked[0].text.find("굴곡시험(3점)"), std::string::npos) << messages.asked[0].text;
    EXPECT_EQ(tSettings().TestKind, 1);
    EXPECT_EQ(kinds->currentIndex(), 1);
    ASSERT_EQ(nSampleCount(), 1);
    EXPECT_EQ(ShownTitle(strength), "압축강도");
    EXPECT_EQ(Cell(kGridFirstSampleRow, strength), pressStrength);

    // Yes: the sample goes, the kind and its titles come.
    messages.asked.clear();
    messages.answers = {ScriptedPrompts::Yes};
    kinds->setCurrentIndex(3);
    QApplication::processEvents();
    EXPECT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(tSettings().TestKind, 3);
    EXPECT_EQ(kinds->currentIndex(), 3);
    EXPECT_EQ(nSampleCount(), 0);
    ASSERT_EQ(ColumnOf(14), strength);
    EXPECT_EQ(ShownTitle(strength), "굽힘강도");

    // The bending specimen joins a lot of its own kind.
    messages.asked.clear();
    Open(SampleOfKind("bend", 3, 120));
    EXPECT_TRUE(messages.asked.empty());
    ASSERT_EQ(tSettings().TestKind, 3);
    ASSERT_EQ(nSampleCount(), 1);
    EXPECT_EQ(ShownTitle(strength), "굽힘강도");
    const std::string bendStrength = Cell(kGridFirstSampleRow, strength);
    EXPECT_NE(bendStrength, pressStrength);
    EXPECT_EQ(Cell(kGridFirstSampleRow, 0), "bend");
    const int average = RowOf("Average");
    ASSERT_EQ(average, kGridFirstSampleRow + 1) << "no other sample row";
    EXPECT_EQ(Cell(average, strength), bendStrength);
    EXPECT_EQ(RowOf("press"), -1);

    const std::string report = ReportText();
    ASSERT_FALSE(report.empty()) << "pdftotext (poppler-utils) is needed";
    EXPECT_NE(report.find("굴곡시험(3점)"), std::string::npos);
    EXPECT_NE(report.find("bend"), std::string::npos);
    EXPECT_EQ(report.find("press"), std::string::npos);
    EXPECT_EQ(report.find("압축"), std::string::npos);
    tSettings().Language = 1;
}

// File > Open of samples of three kinds, or of a lot of three kinds: the
// samples of one kind are opened (the current kind when one is of it, else
// the first of the kinds), the others named with their kind; each row reads
// what the sample alone reads, and the statistics are of that kind alone,
// whatever the order of the names.
TEST_F(KindChangeOnTheWindow, AnOpeningOfSeveralKindsOpensOneKind) {
    tSettings().ResultRows.Average = 1;
    tSettings().ResultRows.StdDev = 1;
    // File > Open with the names typed into its dialog (several as a quoted
    // list); `told` takes the box that names the files not loaded.
    const auto open = [this](const std::vector<std::string>& paths, std::string* told = nullptr) {
        QString typed;
        for (const std::string& p : paths)
            typed += paths.size() == 1 ? QString::fromStdString(p)
                                       : "\"" + QString::fromStdString(fs::path(p).filename().string()) + "\" ";
        WhenShown<QFileDialog>([this, typed](QFileDialog* d) {
            d->setDirectory(QString::fromStdString(data.string()));
            d->findChild<QLineEdit*>("fileNameEdit")->setText(typed.trimmed());
            QMetaObject::invokeMethod(d, "accept");
        });
        if (told)
            WhenShown<QMessageBox>([told](QMessageBox* m) {
                *told = m->text().toStdString();
                m->button(QMessageBox::Ok)->click();
            });
        w->RunCommand(Command::Open);
        QApplication::processEvents();
    };
    const auto row = [this](int r) {
        std::vector<std::string> cells;
        for (int c = 0; c < parts.lot->grid.Cols(); ++c) cells.push_back(Cell(r, c));
        return cells;
    };
    // The sample of a kind as it reads opened alone.
    const auto alone = [&](const std::string& file) {
        files().Clear();
        open({file});
        EXPECT_EQ(nSampleCount(), 1);
        return row(kGridFirstSampleRow);
    };
    const struct {
        const char* name;
        int current;                        // the kind chosen before
        std::vector<std::pair<std::string, int>> samples;  // name and kind
        bool lot;                           // opened as one lot list
        std::string kept;                   // the sample opened
    } cases[] = {
        {"three files, none of the current kind", 1, {{"tension", 0}, {"peel", 5}, {"step", 6}}, false, "tension"},
        {"three files, the current kind among them", 6, {{"tension", 0}, {"peel", 5}, {"step", 6}}, false, "step"},
        {"a lot", 2, {{"Noname_001", 1}, {"Noname_002", 3}, {"Noname_003", 2}}, true, "Noname_003"},
    };
    for (const auto& c : cases) {
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reversed ? ", names the other way round" : ""));
            // Names that sort in the order of the kinds, or against it.
            std::vector<std::string> paths;
            std::string keptPath;
            std::string lines;
            for (std::size_t i = 0; i < c.samples.size(); ++i) {
                const std::size_t place = reversed ? c.samples.size() - i : i;
                const std::string name = (c.lot ? "" : std::to_string(place) + "_") + c.samples[i].first;
                const std::string path = SampleOfKind(name, static_cast<std::int16_t>(c.samples[i].second),
                                                      1000 + 500 * static_cast<double>(i));
                paths.push_back(path);
                if (c.samples[i].first == c.kept) keptPath = path;
                lines.insert(reversed ? 0 : lines.size(), name + ".dat\r\n");
            }
            w->TestColumn().ForTests().cboSetKind->setCurrentIndex(c.current);
            QApplication::processEvents();
            const std::vector<std::string> single = alone(keptPath);
            const int kind = tSettings().TestKind;
            files().Clear();
            w->TestColumn().ForTests().cboSetKind->setCurrentIndex(c.current);
            QApplication::processEvents();
            std::string told;
            if (c.lot) {
                const fs::path lot = data / "Noname.lot";
                std::ofstream(lot, std::ios::binary) << lines;
                open({lot.string()}, &told);
            } else {
                open(paths, &told);
            }
            ASSERT_EQ(nSampleCount(), 1);
            EXPECT_EQ(aSampleFile(0), keptPath);
            EXPECT_EQ(tSettings().TestKind, kind);
            EXPECT_EQ(row(kGridFirstSampleRow), single);
            // The average of one sample is its own value.
            const int average = RowOf("Average");
            ASSERT_EQ(average, kGridFirstSampleRow + 1);
            for (int col = 1; col < parts.lot->grid.Cols(); ++col)
                EXPECT_EQ(Cell(average, col), single[static_cast<std::size_t>(col)]) << col;
            // The others are named with their kind.
            for (std::size_t i = 0; i < c.samples.size(); ++i) {
                if (paths[i] == keptPath) continue;
                EXPECT_NE(told.find(paths[i] + " (of another test kind: " + GetTestKindName(c.samples[i].second, 1) + ")"),
                          std::string::npos)
                    << told;
            }
            files().Clear();
        }
    }
}

// Two Opens of different kinds: the second sample is not opened into the
// first one's set, which keeps its results.
TEST_F(KindChangeOnTheWindow, ASecondOpenOfAnotherKindLeavesTheSetAsItWas) {
    Open(SampleOfKind("steps", 6, 2000));
    ASSERT_EQ(tSettings().TestKind, 6);
    std::vector<std::string> before;
    for (int c = 0; c < parts.lot->grid.Cols(); ++c) before.push_back(Cell(kGridFirstSampleRow, c));
    const std::string pull = SampleOfKind("pull", 0, 3000);
    std::string told;
    WhenShown<QMessageBox>([&told](QMessageBox* m) {
        told = m->text().toStdString();
        m->button(QMessageBox::Ok)->click();
    });
    EXPECT_FALSE(parts.files->Commands().LoadDataFile(pull));
    EXPECT_EQ(nSampleCount(), 1);
    EXPECT_EQ(tSettings().TestKind, 6);
    for (int c = 0; c < parts.lot->grid.Cols(); ++c)
        EXPECT_EQ(Cell(kGridFirstSampleRow, c), before[static_cast<std::size_t>(c)]);
    EXPECT_NE(told.find(pull + " (of another test kind: Tension)"), std::string::npos) << told;
}

TEST_F(KindChangeOnTheWindow, TheCrossHairOnTheCurvesMaximumReadsTheSamplesMaximum) {
    tSettings().ShowPoints = 0;
    tSettings().Yield.ShowLines = 0;
    tSettings().View.CrossHair = -1;
    // The kinds chosen after tension, each with ranges of its own that the
    // curve lies in.
    const struct {
        int kind;
        double loadMax, dispMax;
    } cases[] = {{6, 1000, 20}, {1, 800, 12}, {0, 700, 10}};
    for (const auto& c : cases) {
        GraphSetup& g = tSettings().Graph[static_cast<std::size_t>(c.kind)];
        g.XQuantity = 1;
        g.YQuantity[0] = 0;
        g.AxisRange[0] = 0, g.AxisRange[1] = c.loadMax;
        g.AxisRange[2] = 0, g.AxisRange[3] = c.dispMax;
    }
    tSettings().View.AutoScale[1] = 0;  // the opening keeps the ranges
    Open(PeakSample());
    ASSERT_EQ(tSettings().TestKind, 0);
    const CurvePoint max = aSampleCurve(0).Shown[static_cast<std::size_t>(aSampleResult(0).MaxIndex)];
    ASSERT_DOUBLE_EQ(max.Load, 600);

    const auto& panel = w->GraphArea().ForTests();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        w->TestColumn().ForTests().cboSetKind->setCurrentIndex(c.kind);
        QApplication::processEvents();
        ASSERT_EQ(tSettings().TestKind, c.kind);
        ASSERT_EQ(CurrentGraph().AxisRange[1], c.loadMax);  // the kind's own ranges

        const std::optional<QPoint> top = CurveTop();
        ASSERT_TRUE(top.has_value());
        const QPoint at = panel.graMain->contentsRect().topLeft() + *top;
        QTest::mouseMove(panel.graMain, at + QPoint(1, 0));
        QTest::mouseMove(panel.graMain, at);
        QApplication::processEvents();
        ASSERT_TRUE(panel.lblPointX->isVisible());
        // Within two pixels' worth of the point.
        const OutputSurface* s = w->Screen().surface;
        const double perX = PixelToWorldX(s, 1) - PixelToWorldX(s, 0);
        const double perY = PixelToWorldY(s, 0, 0) - PixelToWorldY(s, 0, 1);
        EXPECT_NEAR(Number(panel.lblPointX), max.Disp, 2 * perX) << panel.lblPointX->text().toStdString();
        EXPECT_NEAR(Number(panel.lblPointY[0]), max.Load, 2 * perY) << panel.lblPointY[0]->text().toStdString();
    }
}

}  // namespace
