#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QHeaderView>
#include <QTest>
#include <QTimer>

#include "analysis/lot_results.h"
#include "analysis/ui/result_grid_view.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "mainwindow/ui/file_commands_qt.h"
#include "mainwindow/ui/frm_main.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "support/when_shown.h"

using namespace qirel;

namespace {

namespace fs = std::filesystem;

std::string Sample(const fs::path& path) {
    DataInfoRecord info;
    info.Signature.assign("VYX Config File V2.50");
    info.LoadUnit = 1;
    std::vector<CurvePoint> pts = {{0, 0, 0, 0, 0}, {5, 0.1, 0, 0, 0.5}, {3, 0.2, 0, 0, 1}};
    FillSegmentIndex(info, 3);
    EXPECT_TRUE(WriteDataFile(path.string(), info, ResultRecord{}, pts));
    return path.string();
}

// Start-up messages are not part of this test; questions are answered No.
struct QuietMessages : ScriptedPrompts {
    QuietMessages() { defaultAnswer = No; }
};

}  // namespace

TEST(QtFileCommands, WindowRunsTheFileCommands) {
    TempDir dir;
    LoadedSamples().Clear();
    LotResults lot;
    QtFileCommands files(lot);
    QuietMessages messages;
    NullMachineLink link;
    MainWindowServices services;
    services.folder = dir.path();
    services.prompts = &messages;
    services.link = &link;
    services.files = &files;
    services.lot = &lot;
    FrmMain window(services);
    files.Attach(window, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window.Load());
    tSettings().Language = 1;

    const fs::path data = dir.path() / "Data";
    ASSERT_TRUE(files.Commands().LoadDataFile(Sample(data / "A.dat")));
    ASSERT_TRUE(files.Commands().LoadDataFile(Sample(data / "B.dat")));
    EXPECT_EQ(files.SampleCount(), 2);
    EXPECT_TRUE(window.menuItems["mnuLotSave"]->isEnabled());
    EXPECT_FALSE(window.menuItems["mnuSaveAs"]->isEnabled());
    EXPECT_TRUE(window.menuItems["mnuSmooth"]->isEnabled());
    EXPECT_EQ(GetResultCellText(lot.grid, 0, 5), "B");

    // The right mouse button on B's row removes it after the question; on a
    // statistic row it does nothing.
    window.show();
    QTest::mouseClick(window.ResultArea().ForTests().grdResult->verticalHeader()->viewport(), Qt::RightButton, {},
                      window.ResultArea().ForTests().grdResult->RowHeaderRect(6).center());
    EXPECT_EQ(lot.grid.CurrentRow(), 6);
    EXPECT_EQ(files.SampleCount(), 2);
    std::string asked;
    WhenShown<QMessageBox>([&asked](QMessageBox* box) {
        asked = box->text().toStdString();
        box->button(QMessageBox::Yes)->click();
    });
    QWidget* viewport = window.ResultArea().ForTests().grdResult->viewport();
    const QRect cell = window.ResultArea().ForTests().grdResult->visualRect(window.ResultArea().ForTests().grdResult->IndexOf(5, 2));
    QTest::mouseClick(viewport, Qt::RightButton, {}, cell.center());
    EXPECT_EQ(asked, "[ B ] Are you sure you want to delete ?     ");
    EXPECT_EQ(files.SampleCount(), 1);
    EXPECT_EQ(aSampleFile(0), (data / "A.dat").string());

    // The automatic-name button takes a base name from its dialog.
    ASSERT_TRUE(window.TestColumn().ForTests().cmdSaveFile->isEnabled());
    const fs::path lab = dir.path() / "lab";
    fs::create_directories(lab);
    WhenShown<QFileDialog>([&lab](QFileDialog* d) {
        // The name typed into the dialog's name box (a name chosen through
        // selectFile may yet give way to the proposed one while the dialog
        // lists its folder).
        auto* name = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString((lab / "Sample.dat").string()));
        QMetaObject::invokeMethod(d, "accept");
    });
    window.TestColumn().ForTests().cmdSaveFile->click();
    EXPECT_EQ(tSettings().AutoName.Base.clean(), "Sample");
    EXPECT_EQ(window.TestColumn().ForTests().lblFileName->text(), "Sample");

    // Clear empties the set and shows the automatic name again.
    window.RunCommand(Command::Clear);
    EXPECT_EQ(files.SampleCount(), 0);
    EXPECT_FALSE(window.menuItems["mnuLotSave"]->isEnabled());
    EXPECT_EQ(window.TestColumn().ForTests().lblFileTitle->text(), "Save Filename:");
    LoadedSamples().Clear();
}

// An Open of a lot list of many samples: the window keeps answering while it
// runs and shows how far it is; Esc stops it, and the samples opened so far
// stay, with their rows and the statistics over them.
TEST(QtFileCommands, EscStopsAnOpeningKeepingTheSamplesOpenedSoFar) {
    TempDir dir;
    LoadedSamples().Clear();
    LotResults lot;
    QtFileCommands files(lot);
    QuietMessages messages;
    NullMachineLink link;
    MainWindowServices services;
    services.folder = dir.path();
    services.prompts = &messages;
    services.link = &link;
    services.files = &files;
    services.lot = &lot;
    FrmMain window(services);
    files.Attach(window, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window.Load());
    tSettings().Language = 1;
    tSettings().ResultRows = {1, 0, 0, 0};  // the Average row alone

    // Twelve samples whose maximum loads are 5, 10, ... 60, named by a lot list.
    const fs::path data = dir.path() / "Data";
    fs::create_directories(data);
    std::string lotText;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "S" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        DataInfoRecord info;
        info.Signature.assign("VYX Config File V2.50");
        info.LoadUnit = 1;
        const double top = 5.0 * (i + 1);
        std::vector<CurvePoint> pts = {{0, 0, 0, 0, 0}, {top, 0.1, 0, 0, 0.5}, {top / 2, 0.2, 0, 0, 1}};
        FillSegmentIndex(info, 3);
        ASSERT_TRUE(WriteDataFile((data / (name + ".dat")).string(), info, ResultRecord{}, pts));
        lotText += name + ".dat\r\n";
    }
    const fs::path lotFile = data / "Many.lot";
    ASSERT_TRUE(WriteFileAtomic(lotFile, std::string_view(lotText)));
    WhenShown<QFileDialog>([&lotFile](QFileDialog* d) {
        auto* name = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString(lotFile.string()));
        QMetaObject::invokeMethod(d, "accept");
    });

    // A timer due at once runs during the opening; after the fifth sample is
    // drawn the operator presses Esc on the opening's progress.
    bool timerRan = false;
    QTimer::singleShot(0, &window, [&timerRan] { timerRan = true; });
    std::vector<int> drawn;
    bool answeredMeanwhile = false;
    int shownOf = 0;
    int shownDone = -1;
    files.hooks.drawSample = [&](int slot) {
        drawn.push_back(slot);
        if (slot != 4) return;
        answeredMeanwhile = timerRan;
        auto* progress = window.findChild<QProgressDialog*>("dlgOpening");
        ASSERT_NE(progress, nullptr);
        EXPECT_FALSE(progress->accessibleName().isEmpty());
        shownOf = progress->maximum();
        shownDone = progress->value();
        QTest::keyClick(progress, Qt::Key_Escape);
    };
    window.RunCommand(Command::Open);

    EXPECT_TRUE(answeredMeanwhile);
    EXPECT_EQ(shownOf, 12);
    EXPECT_EQ(shownDone, 4);
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(files.SampleCount(), 5);
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(GetResultCellText(lot.grid, 0, 4 + slot), "S0" + std::to_string(slot));
    EXPECT_EQ(GetResultCellText(lot.grid, 0, 9), "Average");
    // The statistics are those of the five (item 12: the maximum load).
    double sum = 0;
    for (int slot = 0; slot < 5; ++slot) sum += GetStatisticValues(aSampleInfo(slot), aSampleResult(slot))[12];
    EXPECT_EQ(lot.statistics.averages.mean[12], sum / 5);
    EXPECT_GT(aSampleResult(4).Load[kResultMax], aSampleResult(0).Load[kResultMax]);
    EXPECT_EQ(lot.grid.Rows(), 4 + 5 + 1);
    // Stopping is no failure: nothing is told.
    EXPECT_TRUE(messages.shown.empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.findChild<QProgressDialog*>("dlgOpening"), nullptr);
    LoadedSamples().Clear();
}
