#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <optional>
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

// A question that may be left unanswered: its title bar's close and Esc
// give no answer (the save question then keeps the test and asks again);
// only Yes and No are shown.
TEST(QtPrompts, AQuestionClosedByItsTitleBarOrEscHasNoAnswer) {
    QtPrompts prompts;
    struct Case {
        const char* how;
        std::function<void(QMessageBox*)> answer;
        std::optional<bool> expected;
    };
    const Case cases[] = {
        {"title bar", [](QMessageBox* box) { box->close(); }, std::nullopt},
        {"Esc", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, std::nullopt},
        {"Yes", [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, true},
        {"No", [](QMessageBox* box) { box->button(QMessageBox::No)->click(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        WhenShown<QMessageBox>([&c](QMessageBox* box) {
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
            int shown = 0;
            for (QAbstractButton* b : box->buttons()) shown += b->isVisible() ? 1 : 0;
            EXPECT_EQ(shown, 2);
            c.answer(box);
        });
        EXPECT_EQ(prompts.AskOrClose("Do you want to SAVE this data?     ", "FILE SAVE"), c.expected);
    }
}

// A question that may harm the operator's data warns, and No is its default.
TEST(QtPrompts, AWarnedQuestionDefaultsToNo) {
    QtPrompts prompts;
    for (const bool yes : {false, true}) {
        WhenShown<QMessageBox>([yes](QMessageBox* box) {
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        EXPECT_EQ(prompts.AskWarned("Take the lock over and start?", "LOCK"), yes);
    }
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

// Several files chosen in the dialog's list, one with a '"' in its name: the
// dialog writes them into its name box as its list ("b.dat" "q"uote.dat"),
// and Open opens the files chosen, each by its own name.
TEST(QtPrompts, SeveralFilesChosenInTheListOpenWhateverTheirNames) {
    TempDir dir;
    const auto path = [&dir](const QString& name) { return (dir.path() / name.toStdString()).string(); };
    const QStringList chosen{"b.dat", "q\"uote.dat", "c\"d\" e.dat"};
    for (const QString& name : chosen + QStringList{"a.dat"}) std::ofstream(path(name)) << "x";
    QtPrompts prompts;
    FileDialogRequest request;
    request.filter = "Data File(*.dat)|*.dat|All File(*.*)|*.*|";
    request.folder = dir.path().string();
    request.multiSelect = true;
    QString shown;
    WhenShown<QFileDialog>([&](QFileDialog* d) {
        // The view that shows (the list, or the detailed one) shares its
        // choice with the other.
        QAbstractItemView* view = d->findChild<QListView*>("listView");
        if (auto* tree = d->findChild<QAbstractItemView*>("treeView"); tree && tree->isVisible()) view = tree;
        ASSERT_NE(view, nullptr);
        // The folder is read in the background: its files show in time.
        const auto rowOf = [&](const QString& name) {
            for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r) {
                const QModelIndex i = view->model()->index(r, 0, view->rootIndex());
                if (i.data().toString() == name) return i;
            }
            return QModelIndex();
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return rowOf("a.dat").isValid() && rowOf(chosen.back()).isValid(); }));
        // The operator chooses the files in the view (Ctrl and a click on each).
        QApplication::setActiveWindow(d);
        view->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        view->selectionModel()->clearSelection();
        for (const QString& name : chosen)
            view->selectionModel()->select(rowOf(name), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QApplication::processEvents();
        shown = d->findChild<QLineEdit*>("fileNameEdit")->text();
        QPushButton* open = d->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open);
        // A dialog that opened nothing (it went into a folder) is given up.
        QTimer::singleShot(0, d, [d] { d->reject(); });
        if (open->isEnabled()) open->click();
    });
    // A box that says a file is not found is answered, and kept.
    QStringList boxes;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->text();
            box->accept();
        }
    });
    answer.start(10);
    const FileDialogResult r = prompts.OpenFiles(request);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
    EXPECT_EQ(shown, "\"b.dat\" \"q\"uote.dat\" \"c\"d\" e.dat\"");
    std::vector<std::string> opened = r.paths;
    std::sort(opened.begin(), opened.end());
    std::vector<std::string> want;
    for (const QString& name : chosen) want.push_back(path(name));
    std::sort(want.begin(), want.end());
    EXPECT_EQ(opened, want);
}
