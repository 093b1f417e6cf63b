#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <string>
#include <vector>

#include "mainwindow/ui/prompts_qt.h"
#include "support/temp_dir.h"
#include "support/when_shown.h"

using namespace qirel;

TEST(QtPrompts, FiltersBecomeNameFilters) {
    EXPECT_EQ(QtNameFilters("데이터 파일(*.dat)|*.dat|Lot파일(*.lot)|*.lot|모든 파일 (*.*)|*.*|"),
              (QStringList{"데이터 파일(*.dat)", "Lot파일(*.lot)", "모든 파일 (*.*)"}));
    EXPECT_EQ(QtNameFilters("Lots|*.lot|"), QStringList{"Lots (*.lot)"});
    EXPECT_TRUE(QtNameFilters("").isEmpty());
}

TEST(QtPrompts, QuestionAnswersYesOrNo) {
    QtPrompts prompts;
    WhenShown<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_TRUE(prompts.Ask("Do you want to SAVE this data?     ", "FILE SAVE"));
    WhenShown<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
    EXPECT_FALSE(prompts.Ask("Cancel ?", "FILE SAVE"));
}

TEST(QtPrompts, MessagesCarryTheirIcon) {
    QtPrompts prompts;
    const std::pair<PromptIcon, QMessageBox::Icon> icons[] = {{PromptIcon::Information, QMessageBox::Information},
                                                              {PromptIcon::Warning, QMessageBox::Warning},
                                                              {PromptIcon::Critical, QMessageBox::Critical}};
    for (const auto& [icon, shown] : icons) {
        QMessageBox::Icon seen = QMessageBox::NoIcon;
        QString title;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            seen = box->icon();
            title = box->windowTitle();
            box->button(QMessageBox::Ok)->click();
        });
        prompts.Show("Com3 Serial Port Error     ", "Port Error", icon);
        EXPECT_EQ(seen, shown);
        EXPECT_EQ(title, "Port Error");
    }
}

TEST(QtPrompts, SaveDialogGivesTheTypedPathAndAsksNoOverwriteItself) {
    TempDir dir;
    const std::string existing = (dir.path() / "A.dat").string();
    std::ofstream(existing) << "x";
    QtPrompts prompts;
    FileDialogRequest request;
    request.title = "File Save";
    request.filter = "Data File(*.dat)|*.dat|Lot File(*.lot)|*.lot|All File(*.*)|*.*|";
    request.filterIndex = 2;
    request.folder = dir.path().string();
    request.fileName = existing;
    WhenShown<QFileDialog>([](QFileDialog* d) {
        EXPECT_EQ(d->selectedNameFilter(), "Lot File(*.lot)");
        QMetaObject::invokeMethod(d, "accept");
    });
    const FileDialogResult r = prompts.SaveFile(request);
    ASSERT_EQ(r.paths.size(), 1u);
    EXPECT_EQ(r.paths[0], existing);
    EXPECT_EQ(r.filterIndex, 2);

    WhenShown<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_TRUE(prompts.SaveFile(request).paths.empty());
}

// A '"' in a name typed into the dialog is part of the name: the dialog's
// own reading of quotes as the bounds of a list of names ("a.dat" "b.dat")
// would give another name (uote.csv for q"uote.csv). A save takes the name as
// typed; an open takes it when such a file exists, keeps Open disabled while
// none does, and a quoted list of names still opens each of them.
TEST(QtPrompts, ANameWithAQuoteIsTheNameTyped) {
    TempDir dir;
    const auto path = [&dir](const char* name) { return (dir.path() / name).string(); };
    for (const char* name : {"q\"uote.dat", "a.dat", "b.dat"}) std::ofstream(path(name)) << "x";
    QtPrompts prompts;
    FileDialogRequest request;
    request.filter = "Data File(*.dat)|*.dat|All File(*.*)|*.*|";
    request.folder = dir.path().string();
    request.multiSelect = true;
    struct Case {
        bool save;
        const char* typed;
        bool usable;                     // the accept button
        std::vector<std::string> paths;  // what the dialog gives
    };
    const Case cases[] = {
        {true, "q\"uote.csv", true, {path("q\"uote.csv")}},
        {true, "a\"b\"c.csv", true, {path("a\"b\"c.csv")}},
        {false, "q\"uote.dat", true, {path("q\"uote.dat")}},
        {false, "\"a.dat\" \"b.dat\"", true, {path("a.dat"), path("b.dat")}},
        {false, "no\"such.dat", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        bool usable = false;
        WhenShown<QFileDialog>([&](QFileDialog* d) {
            auto* name = d->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            // The operator types into the name box of the dialog in front.
            QApplication::setActiveWindow(d);
            name->setFocus();
            QApplication::processEvents();
            name->clear();
            QTest::keyClicks(name, c.typed);
            QPushButton* accept = d->findChild<QDialogButtonBox*>("buttonBox")->button(
                c.save ? QDialogButtonBox::Save : QDialogButtonBox::Open);
            usable = accept->isEnabled();
            if (usable && c.usable) accept->click();
            else d->reject();
        });
        const FileDialogResult r = c.save ? prompts.SaveFile(request) : prompts.OpenFiles(request);
        EXPECT_EQ(usable, c.usable);
        EXPECT_EQ(r.paths, c.paths);
    }
}
