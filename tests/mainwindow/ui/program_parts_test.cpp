// The program's own parts behind the window: the dialogs of the built
// subsystems open from their commands.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "graph/graph_mouse.h"
#include "graph/stored_curves.h"
#include "mainwindow/ui/program_parts.h"
#include "support/screenshots.h"
#include "support/temp_dir.h"
#include "support/when_shown.h"

namespace qirel {
namespace {

TEST(ProgramParts, TheCurveTracerIsThePrograms) {
    TempDir dir;
    SetSettingsDefaults(dir.path());
    EXPECT_TRUE(MakeProgramParts(dir.path()).dialogs->Has(Command::GraphAna));
}

TEST(ProgramParts, TheAsciiConversionOpensOverTheWindow) {
    TempDir dir;
    SetSettingsDefaults(dir.path());
    ProgramParts parts = MakeProgramParts(dir.path());
    ASSERT_TRUE(parts.dialogs->Has(Command::TextAscii));
    FrmMain w(parts.Services(dir.path()));
    parts.AttachTo(w);
    const ShownDialog shown = DialogShownBy([&] { w.RunCommand(Command::TextAscii); });
    EXPECT_EQ(shown.name.toStdString(), "dlgTextview");
    EXPECT_EQ(shown.parent, &w);
}

TEST(ProgramParts, TheYieldSetupAndTheYieldByHandAreThePrograms) {
    TempDir dir;
    SetSettingsDefaults(dir.path());
    ProgramParts parts = MakeProgramParts(dir.path());
    EXPECT_TRUE(parts.dialogs->Has(Command::Yield));
    {
        FrmMain w(parts.Services(dir.path()));
        EXPECT_FALSE(w.GraphArea().ForTests().chkReYield->isEnabled());
        parts.AttachTo(w);
        EXPECT_TRUE(w.GraphArea().ForTests().chkReYield->isEnabled());
        EXPECT_EQ(w.Screen().overlay, parts.marks.get());
        EXPECT_EQ(w.Screen().manualYield, parts.handYield.get());
    }
}

// Print: the question, then the printer dialog. With no print queue the
// dialog is given the PDF output, its file proposed in the program folder
// (nothing loaded), and the report is written there; the printer error is
// left for a PDF file that cannot be written. With a queue, the printer the
// operator chose gets the report as one document.
TEST(ProgramParts, PrintAsksAndPrintsTheReportOrShowsThePrinterError) {
    TempDir dir;
    SetSettingsDefaults(dir.path());
    tSettings().Language = 1;
    ProgramParts parts = MakeProgramParts(dir.path());
    FrmMain w(parts.Services(dir.path()));
    parts.AttachTo(w);
    EXPECT_TRUE(w.menuItems.at("mnuPrint")->isEnabled());

    // Every message box that comes up is answered Yes (or OK) and its text
    // kept (and its picture, when pictures are wanted).
    std::vector<std::string> boxes;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&boxes] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->property("answered").toBool()) return;
        box->setProperty("answered", true);
        boxes.push_back(box->text().toStdString());
        if (const QString dir = ScreenshotDir(); !dir.isEmpty())
            box->grab().save(dir + QString("/print_%1_%2.png").arg(tSettings().Language == 0 ? "ko" : "en").arg(boxes.size()));
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        QTimer::singleShot(0, box, [yes, ok] { (yes ? yes : ok)->click(); });
    });
    answering.start(10);

    // No queue: the dialog comes with the PDF output chosen.
    const QString proposed = QString::fromStdString((dir.path() / "Sample.pdf").string());
    QPrinter::OutputFormat offered = QPrinter::NativeFormat;
    QString offeredFile;
    QString chosen = proposed;
    parts.reports->Printing().printersAvailable = [] { return false; };
    parts.reports->Printing().choosePrinter = [&](QPrinter& printer, QWidget*) {
        offered = printer.outputFormat();
        offeredFile = printer.outputFileName();
        printer.setOutputFileName(chosen);
        return true;
    };
    w.RunCommand(Command::Print);
    EXPECT_EQ(boxes, std::vector<std::string>{"Do you want to PRINT this data?"});
    EXPECT_EQ(offered, QPrinter::PdfFormat);
    EXPECT_EQ(offeredFile, proposed);
    EXPECT_GT(QFileInfo(proposed).size(), 0);

    // Neither a queue nor a PDF file that can be written: the printer error.
    chosen = QString::fromStdString((dir.path() / "no" / "such" / "r.pdf").string());
    boxes.clear();
    w.RunCommand(Command::Print);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Do you want to PRINT this data?", "PRINT ERROR !!!"}));
    tSettings().Language = 0;
    boxes.clear();
    w.RunCommand(Command::Print);
    EXPECT_EQ(boxes, (std::vector<std::string>{"인쇄를 하겠습니까?", "프린터 오류입니다."}));
    tSettings().Language = 1;

    const QString pdf = QString::fromStdString((dir.path() / "printed.pdf").string());
    QWidget* dialogParent = nullptr;
    parts.reports->Printing().printersAvailable = [] { return true; };
    parts.reports->Printing().choosePrinter = [&](QPrinter& printer, QWidget* parent) {
        dialogParent = parent;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    boxes.clear();
    w.RunCommand(Command::Print);
    EXPECT_EQ(boxes, std::vector<std::string>{"Do you want to PRINT this data?"});
    EXPECT_EQ(dialogParent, &w);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

}  // namespace
}  // namespace qirel
