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

#include "core/settings.h"
#include "graph/graph_mouse.h"
#include "graph/stored_curves.h"
#include "mainwindow/ui/program_parts.h"
#include "support/screenshots.h"
#include "support/temp_dir.h"
#include "support/when_shown.h"

namespace qirel {
namespace {

TEST(ProgramParts, TheAsciiConversionOpensOverTheWindow) {
    TempDir dir;
    SetSettingsDefaults(dir.path());
    ProgramParts parts = MakeProgramParts(dir.path());
    ASSERT_TRUE(parts.dialogs->Has(Command::TextAscii));
    FrmMain w(parts.Services(dir.path()));
    parts.AttachTo(w);
    QString shown;
    QWidget* parent = nullptr;
    WhenShown<QDialog>([&](QDialog* d) {
        shown = d->objectName();
        parent = d->parentWidget();
        d->reject();
    });
    w.RunCommand(Command::TextAscii);
    EXPECT_EQ(shown.toStdString(), "dlgTextview");
    EXPECT_EQ(parent, &w);
}

TEST(ProgramParts, TheYieldSetupAndTheYieldByHandAreThePrograms) {
    TempDir dir;
    SetSettingsDefaults(dir.path());
    ProgramParts parts = MakeProgramParts(dir.path());
    EXPECT_TRUE(parts.dialogs->Has(Command::Yield));
    {
        FrmMain w(parts.Services(dir.path()));
        EXPECT_FALSE(w.chkReYield->isEnabled());
        parts.AttachTo(w);
        EXPECT_TRUE(w.chkReYield->isEnabled());
        EXPECT_EQ(AttachedCurveOverlay(), parts.marks.get());
        EXPECT_EQ(AttachedManualYield(), parts.handYield.get());
    }
    parts.marks.reset();
    parts.handYield.reset();
    EXPECT_EQ(AttachedCurveOverlay(), nullptr);
    EXPECT_EQ(AttachedManualYield(), nullptr);
}

// Print: the question, then with no printer installed the printer error;
// with one, the printer the operator chose gets the report as one document.
TEST(ProgramParts, PrintAsksAndPrintsTheReportOrShowsThePrinterError) {
    TempDir dir;
    SetSettingsDefaults(dir.path());
    tSettings.Language = 1;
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
            box->grab().save(dir + QString("/print_%1_%2.png").arg(tSettings.Language == 0 ? "ko" : "en").arg(boxes.size()));
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        QTimer::singleShot(0, box, [yes, ok] { (yes ? yes : ok)->click(); });
    });
    answering.start(10);
    parts.reports->Printing().printersAvailable = [] { return false; };
    w.RunCommand(Command::Print);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Do you want to PRINT this data?", "PRINT ERROR !!!"}));
    tSettings.Language = 0;
    boxes.clear();
    w.RunCommand(Command::Print);
    EXPECT_EQ(boxes, (std::vector<std::string>{"인쇄를 하겠습니까?", "프린터 오류입니다."}));
    tSettings.Language = 1;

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
