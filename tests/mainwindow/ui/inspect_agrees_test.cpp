// qirel-inspect analyze against the window: the same files opened in the
// window and given to the tool with the window's program folder show the same
// text for every item of the result grid, sample by sample, and the same
// statistics; also after a point edit in the curve tracer and after smoothing,
// for the files as they were written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/lot_results.h"
#include "analysis/ui/result_grid_view.h"
#include "core/calibration_records.h"
#include "core/data_file.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/settings.h"
#include "mainwindow/ui/program_window.h"
#include "mainwindow/ui/tension_samples.h"
#include "support/dialog_typing.h"
#include "support/every_item.h"
#include "support/when_shown.h"
#include "tools/ui/dlg_data_search.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;
using test::ShowEveryItem;

// A sample of test kind `kind` in kgf and mm, 10 × 2 with a gauge length (or
// span) of 40: loads rising to `top` at 3 mm and falling to a break at 5 mm.
void WriteSampleOfKind(const fs::path& path, std::int16_t kind, double top) {
    DataInfoRecord info;
    info.Signature.assign("VYX Config File V2.50");
    info.TestKind = kind;
    info.LoadUnit = 1;
    info.LengthUnit = 0;
    info.StressUnit = 5;
    info.AreaUnit = 0;
    info.Width = 10;
    info.Thickness = 2;
    info.Area = 20;
    info.GaugeLength = 40;
    std::vector<CurvePoint> points;
    for (int i = 0; i <= 50; ++i) {
        const double d = 0.1 * i;
        const double load = d <= 3 ? top * d / 3 : top * (1 - 0.3 * (d - 3) / 2);
        points.push_back({load, d, 0, 0, 0.6 * d});
    }
    points.push_back({2, 5.05, 0, 0, 3.03});
    FillSegmentIndex(info, static_cast<std::int32_t>(points.size()));
    ASSERT_TRUE(WriteDataFile(path.string(), info, ResultRecord{}, points));
}

// `code`: the exit status expected (1 where a file is left out).
QJsonObject Analyze(const std::vector<fs::path>& files, const fs::path& home, int code = 0) {
    QStringList args{"analyze"};
    for (const fs::path& f : files) args << QString::fromStdString(f.string());
    args << "--home" << QString::fromStdString(home.string());
    QProcess p;
    p.start(QString::fromStdString(std::string(QIREL_BUILD_DIR) + "/qirel-inspect"), args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != code) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

class InspectAgrees : public ProgramWindowTest {
protected:
    // Every item of the result grid, sample by sample, and every statistic
    // shows the text `tool` (the output of analyze) gives; the grid holds
    // `count` samples.
    void ExpectGridShows(const QJsonObject& tool, int count) {
        const ResultGridModel& grid = w->ResultArea().ForTests().grdResult->Grid();
        const auto shown = [&](int row, int col) {
            return w->ResultArea().ForTests().grdResult->model()->data(w->ResultArea().ForTests().grdResult->IndexOf(row, col)).toString().toStdString();
        };
        const QJsonArray samples = tool["samples"].toArray();
        ASSERT_EQ(samples.size(), count);
        const LotResults& lot = *parts.lot;
        ASSERT_EQ(lot.nShownItems, 35);
        for (int c = 1; c <= lot.nShownItems; ++c) {
            const int item = lot.aShownItems[static_cast<std::size_t>(c - 1)];
            SCOPED_TRACE(grid.Text(0, c));
            for (int slot = 0; slot < count; ++slot) {
                const QJsonObject value = samples[slot].toObject()["items"].toArray()[item].toObject();
                EXPECT_EQ(value["text"].toString().toStdString(), shown(kGridFirstSampleRow + slot, c)) << "slot " << slot;
            }
            const QJsonObject stat = tool["statistics"].toObject()["items"].toArray()[item].toObject();
            int statisticRows = 0;
            for (int row = kGridFirstSampleRow + count; row < grid.Rows(); ++row) {
                const std::string caption = grid.Text(row, 0);
                if (caption == "Average" || caption == "KS Average") {
                    EXPECT_EQ(tool["statistics"].toObject()["average"].toString().toStdString(), caption);
                    EXPECT_EQ(stat["averageText"].toString().toStdString(), shown(row, c)) << caption;
                    ++statisticRows;
                } else if (caption == "Stand.Devi.") {
                    EXPECT_EQ(stat["deviationText"].toString().toStdString(), shown(row, c)) << caption;
                    ++statisticRows;
                }
            }
            EXPECT_EQ(statisticRows, 2);
        }
    }
};

TEST_F(InspectAgrees, AnalyzePrintsWhatTheGridShowsForFilesOfThreeKinds) {
    // Tension is current: of bending, tension and compression samples
    // opened together, the window's File > Open and the tool open the two
    // tension samples and leave the others out.
    const std::vector<fs::path> files{data / "bend.dat", data / "pull.dat", data / "press.dat", data / "pull2.dat"};
    WriteSampleOfKind(files[0], 3, 120);
    WriteTensionSample(files[1], 400, 1, 7);
    WriteSampleOfKind(files[2], 1, 300);
    WriteTensionSample(files[3], 400, 0.9, 8);
    ASSERT_EQ(tSettings().TestKind, 0);
    ShowEveryItem();
    ASSERT_TRUE(SaveSettings(folder.path()));
    const QJsonObject tool = Analyze(files, folder.path(), 1);

    QString typed;
    for (const fs::path& f : files) typed += "\"" + QString::fromStdString(f.filename().string()) + "\" ";
    WhenShown<QFileDialog>([this, typed](QFileDialog* d) {
        d->setDirectory(QString::fromStdString(data.string()));
        d->findChild<QLineEdit*>("fileNameEdit")->setText(typed.trimmed());
        QMetaObject::invokeMethod(d, "accept");
    });
    std::string told;
    WhenShown<QMessageBox>([&told](QMessageBox* m) {
        told = m->text().toStdString();
        m->button(QMessageBox::Ok)->click();
    });
    w->RunCommand(Command::Open);
    QApplication::processEvents();
    EXPECT_NE(told.find("bend.dat (of another test kind"), std::string::npos) << told;
    EXPECT_NE(told.find("press.dat (of another test kind"), std::string::npos) << told;
    ASSERT_EQ(nSampleCount(), 2);
    ASSERT_EQ(tSettings().TestKind, 0);
    EXPECT_EQ(tool["TestKind"].toInt(), 0);

    ExpectGridShows(tool, 2);
}

// The changes of a loaded sample's points after which the window computes
// its results again.
enum class PointChange { LowerTheMaximum, RaiseAPointAboveTheMaximum, Smoothing };

class GridAfterAPointChange : public InspectAgrees, public ::testing::WithParamInterface<PointChange> {
protected:
    void AddDialogs(DialogTable& table) override { AddCurveTracer(table); }

    // The load of point `index` of the first sample typed into the curve
    // tracer's edit box, as the operator does it.
    void EditLoad(std::int32_t index, const std::string& load) {
        bool edited = false;
        WhenShown<dlgDataSearch>([&](dlgDataSearch* d) {
            QApplication::setActiveWindow(d);
            if (QTest::qWaitForWindowActive(d)) {
                d->Tracer().ScrollChanged(index);
                EXPECT_EQ(d->Tracer().Scroll().CurPoint(), index);
                d->chkUpdate->click();
                d->txtMonit[0]->setFocus();
                QApplication::processEvents();
                TypeOver(d->txtMonit[0], QString::fromStdString(load));
                QTest::keyClick(d->txtMonit[0], Qt::Key_Return);
                edited = true;
            }
            d->cmdOk->click();
        });
        w->RunCommand(Command::GraphAna);
        EXPECT_TRUE(edited);
    }
};

TEST_P(GridAfterAPointChange, ShowsWhatAnalyzeGivesForTheWrittenFiles) {
    std::vector<fs::path> files{data / "a.dat", data / "b.dat"};
    WriteTensionSample(files[0], 400, 1, 5);
    WriteTensionSample(files[1], 400, 0.95, 6);
    ShowEveryItem();
    Open(files[0].string());
    Open(files[1].string());
    const std::int32_t top = aSampleResult(0).MaxIndex;
    const double maximum = GetSamplePoint(0, top).Load;
    ASSERT_GT(top, 100);

    switch (GetParam()) {
        case PointChange::LowerTheMaximum:
            EditLoad(top, FormatNumber(maximum / 2, "0.0"));
            EXPECT_NE(aSampleResult(0).MaxIndex, top);
            EXPECT_LT(aSampleCurve(0).Max[0], maximum);
            break;
        case PointChange::RaiseAPointAboveTheMaximum:
            EditLoad(top - 60, FormatNumber(maximum * 1.25, "0.0"));
            EXPECT_EQ(aSampleResult(0).MaxIndex, top - 60);
            break;
        case PointChange::Smoothing:
            tMachineSetup().SmoothLen[0] = 15;
            tMachineSetup().SmoothLen[1] = 5;
            w->RunCommand(Command::Smooth);
            files = {data / "a_f.dat", data / "b_f.dat"};
            ASSERT_EQ(aSampleFile(0), files[0].string());
            ASSERT_EQ(aSampleFile(1), files[1].string());
            break;
    }
    QApplication::processEvents();
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_TRUE(SaveSettings(folder.path()));
    ExpectGridShows(Analyze(files, folder.path()), 2);
}

INSTANTIATE_TEST_SUITE_P(Changes, GridAfterAPointChange,
                         ::testing::Values(PointChange::LowerTheMaximum, PointChange::RaiseAPointAboveTheMaximum,
                                           PointChange::Smoothing),
                         [](const ::testing::TestParamInfo<PointChange>& info) {
                             switch (info.param) {
                                 case PointChange::LowerTheMaximum: return "LowerTheMaximum";
                                 case PointChange::RaiseAPointAboveTheMaximum: return "RaiseAPointAboveTheMaximum";
                                 case PointChange::Smoothing: return "Smoothing";
                             }
                             return "";
                         });

}  // namespace
}  // namespace qirel
