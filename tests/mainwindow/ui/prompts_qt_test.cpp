#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <fstream>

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
