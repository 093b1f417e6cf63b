// A file keeps the name the operator gave it, a '"' in it too: the ASCII
// conversion's text export of a sample named q"uote.dat writes q"uote.csv
// and no other file, and File > Open takes such a name typed into its
// dialog. The program's own dialogs, as the operator meets them.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fileio.h"
#include "core/loaded_samples.h"
#include "mainwindow/ui/program_parts.h"
#include "mainwindow/ui/program_window.h"
#include "mainwindow/ui/tension_samples.h"
#include "support/when_shown.h"
#include "tools/ui/dlg_textview.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;

class NamedFiles : public ProgramWindowTest {
protected:
    void AddDialogs(DialogTable& table) override { AddTextConversion(table); }

    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(data)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

QPushButton* AcceptButton(QFileDialog* d, QDialogButtonBox::StandardButton which) {
    auto* box = d->findChild<QDialogButtonBox*>("buttonBox");
    return box ? box->button(which) : nullptr;
}

TEST_F(NamedFiles, ATextExportWritesTheNameProposed) {
    const fs::path sample = data / "q\"uote.dat";
    WriteTensionSample(sample, 200, 1.0, 3);
    Open(sample.string());
    ASSERT_EQ(Files(), (std::vector<std::string>{"q\"uote.dat"}));

    QString proposed;
    WhenShown<dlgTextview>([&](dlgTextview* d) {
        d->optTxtCsv[1]->click();
        WhenShown<QFileDialog>([&proposed](QFileDialog* f) {
            proposed = f->findChild<QLineEdit*>("fileNameEdit")->text();
            QPushButton* save = AcceptButton(f, QDialogButtonBox::Save);
            ASSERT_NE(save, nullptr);
            EXPECT_TRUE(save->isEnabled());
            save->click();
        });
        d->cmdSave->click();
        d->cmdCancel->click();  // closes it (its Ok converts)
    });
    w->RunCommand(Command::TextAscii);
    EXPECT_EQ(proposed.toStdString(), "q\"uote.csv");
    EXPECT_EQ(Files(), (std::vector<std::string>{"q\"uote.csv", "q\"uote.dat"}));
    const auto csv = ReadWholeFile(data / "q\"uote.csv");
    ASSERT_TRUE(csv.has_value());
    EXPECT_EQ(std::string(csv->begin(), csv->begin() + 9), "Tension\r\n");
}

TEST_F(NamedFiles, OpenTakesANameWithAQuoteTypedIntoItsDialog) {
    const fs::path sample = data / "q\"uote.dat";
    WriteTensionSample(sample, 200, 1.0, 3);
    bool usable = false;
    WhenShown<QFileDialog>([&](QFileDialog* f) {
        QLineEdit* name = f->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        // The operator types into the name box of the dialog in front.
        QApplication::setActiveWindow(f);
        name->setFocus();
        QApplication::processEvents();
        name->clear();
        QTest::keyClicks(name, QString::fromStdString(sample.string()));
        QPushButton* open = AcceptButton(f, QDialogButtonBox::Open);
        ASSERT_NE(open, nullptr);
        usable = open->isEnabled();
        if (usable) open->click();
        else f->reject();
    });
    w->RunCommand(Command::Open);
    QApplication::processEvents();
    EXPECT_TRUE(usable);
    ASSERT_EQ(nSampleCount(), 1);
    EXPECT_EQ(aSampleFile(0), sample.string());
    EXPECT_TRUE(messages.shown.empty());
}

// Every name given to File > Open is opened or named as not loaded: a list
// typed into the name box, or set there by an assistive tool, with a name
// that is not there and a sample the dialog's filter hides.
TEST_F(NamedFiles, OpenTellsEveryNameGivenToItsDialog) {
    const fs::path shown = data / "k3.dat";
    WriteTensionSample(shown, 200, 1.0, 3);
    const fs::path hidden = data / "t.csv";  // not shown under the filter of data files
    WriteFileAtomic(hidden, std::string_view("Tension\r\nLoad,Disp,Time\r\nkgf,mm,sec\r\n1,0.1,0.5\r\n4,0.2,1\r\n"));
    const fs::path missing = data / "nothere.dat";
    struct Case {
        const char* name;
        bool assistive;  // the names set through the accessibility interface
    };
    for (const Case& c : {Case{"typed", false}, Case{"set by an assistive tool", true}}) {
        SCOPED_TRACE(c.name);
        LoadedSamples().Clear();
        std::string told;
        WhenShown<QMessageBox>([&told](QMessageBox* m) {
            told = m->text().toStdString();
            m->button(QMessageBox::Ok)->click();
        });
        const QString names = "\"k3.dat\" \"nothere.dat\" \"t.csv\"";
        bool usable = false;
        WhenShown<QFileDialog>([&](QFileDialog* f) {
            QLineEdit* name = f->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            f->selectNameFilter(f->nameFilters().front());
            QApplication::setActiveWindow(f);
            name->setFocus();
            QApplication::processEvents();
            name->clear();
            if (c.assistive) {
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(name);
                ASSERT_NE(a, nullptr);
                a->setText(QAccessible::Value, names);
            } else {
                QTest::keyClicks(name, names);
            }
            QApplication::processEvents();
            QPushButton* open = AcceptButton(f, QDialogButtonBox::Open);
            ASSERT_NE(open, nullptr);
            usable = open->isEnabled();
            if (usable) open->click();
            else f->reject();
        });
        w->RunCommand(Command::Open);
        QApplication::processEvents();
        EXPECT_TRUE(usable);
        std::vector<std::string> loaded;
        for (const LoadedSample& s : LoadedSamples()) loaded.push_back(s.File);
        EXPECT_EQ(loaded, (std::vector<std::string>{shown.string(), hidden.string()}));
        EXPECT_EQ(told, "These files were not loaded:\r\n" + missing.string() + " (not found)");
    }
}

// Save to Lot File over samples whose names a lot list would not give back
// (a character code page 949 lacks, a line feed, a backslash): refused, with
// those files named, before its dialog; nothing is written.
TEST_F(NamedFiles, SaveToLotFileRefusesNamesItCannotGiveBack) {
    std::vector<std::string> paths;
    for (const char* name : {"A.dat", "café.dat", "two\nlines.dat", "back\\slash.dat", "B.dat"}) {
        const fs::path p = data / name;
        WriteTensionSample(p, 60, 1.0, 1);
        Open(p.string());
        paths.push_back(p.string());
    }
    ASSERT_EQ(nSampleCount(), 5);
    const std::vector<std::string> before = Files();
    std::string told;
    WhenShown<QMessageBox>([&told](QMessageBox* m) {
        told = m->text().toStdString();
        m->button(QMessageBox::Ok)->click();
    });
    w->RunCommand(Command::LotSave);
    QApplication::processEvents();
    EXPECT_EQ(Files(), before) << "no lot file";
    EXPECT_NE(told.find("No lot file was saved:"), std::string::npos) << told;
    for (std::size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(told.find(paths[i]) != std::string::npos, i >= 1 && i <= 3) << paths[i];
}

}  // namespace
}  // namespace qirel
