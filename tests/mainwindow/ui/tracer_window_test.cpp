// The curve tracer on the main window, with the program's own parts: its menu
// item and toolbar key are enabled once a sample is loaded; over a copy of a
// data file the arrow keys move the trace point, the read-out and the cross
// lines follow, a check point, the cut marks and an edited point are shown and
// written; OK closes it, the cross lines go and the focus lands on Clear.
// With QIREL_SCREENSHOT_DIR set, pictures of the tracer over a tension sample.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "analysis/lot_results.h"
#include "analysis/result_grid_model.h"
#include "analysis/ui/result_grid_view.h"
#include "core/calibration_records.h"
#include "core/data_file.h"
#include "core/fileio.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/settings_record.h"
#include "core/units.h"
#include "graph/graph_setup.h"
#include "graph/output_surface.h"
#include "mainwindow/ui/fakes.h"
#include "mainwindow/ui/program_look.h"
#include "mainwindow/ui/program_parts.h"
#include "mainwindow/ui/program_window.h"
#include "mainwindow/ui/tension_samples.h"
#include "support/dialog_typing.h"
#include "support/no_number_texts.h"
#include "support/screenshots.h"
#include "support/temp_dir.h"
#include "support/when_shown.h"
#include "tools/ui/dlg_data_search.h"

using namespace qirel;

namespace {

namespace fs = std::filesystem;

const QColor kLightGreen(192, 255, 192);

bool Marked(const QPushButton* b) { return b->palette().color(QPalette::Button) == kLightGreen; }

// The window and the tracer dialog over it in one picture: the screen where
// there is one, else the two drawn where they stand.
QPixmap WindowWithDialog(QWidget& main, QWidget& dialog) {
    QApplication::processEvents();
    if (QGuiApplication::platformName() == "xcb") {
        const QRect both = main.frameGeometry().united(dialog.frameGeometry());
        return main.screen()->grabWindow(0, both.x(), both.y(), both.width(), both.height());
    }
    const QPoint origin = main.mapToGlobal(QPoint());
    const QRect dialogRect(dialog.mapToGlobal(QPoint()) - origin, dialog.size());
    const QRect all = QRect(QPoint(), main.size()).united(dialogRect);
    QPixmap shot(all.size());
    shot.fill(Qt::darkGray);
    QPainter p(&shot);
    p.drawPixmap(-all.topLeft(), main.grab());
    p.drawPixmap(dialogRect.topLeft() - all.topLeft(), dialog.grab());
    return shot;
}

class TracerOnTheWindow : public ProgramWindowTest {
protected:
    void AddDialogs(DialogTable& table) override { AddCurveTracer(table); }

    static std::string Shown(double v, int q) { return FormatNumber(v, GraphDecimalsFormat(CurrentGraph(), q)); }
    double PixelX(const CurvePoint& p) const {
        double x = 0, y = 0;
        GetPointXY(0, x, y, p);
        return WorldToPixelX(w->Screen().Target(), x);
    }

    // Copies whose name is taken: the question each asked, answered Yes or No.
    std::vector<std::string> asked;
    void AnswerTheQuestion(bool yes) {
        WhenShown<QMessageBox>([this, yes](QMessageBox* box) {
            asked.push_back(box->text().toStdString());
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
    }
    void Smooth(bool yes) {
        AnswerTheQuestion(yes);
        w->RunCommand(Command::Smooth);
    }
    // Cuts the loaded sample between points 20 and 220.
    void Cut(bool yes) {
        WhenShown<dlgDataSearch>([this, yes](dlgDataSearch* d) {
            d->Tracer().ScrollChanged(20);
            d->cmdEdit[0]->click();
            d->Tracer().ScrollChanged(220);
            d->cmdEdit[1]->click();
            AnswerTheQuestion(yes);
            d->cmdEdit[2]->click();
            d->cmdOk->click();
        });
        w->RunCommand(Command::GraphAna);
    }
    std::function<void(bool)> Smoothing() {
        return [this](bool yes) { Smooth(yes); };
    }
    std::function<void(bool)> Cutting() {
        return [this](bool yes) { Cut(yes); };
    }
};

TEST_F(TracerOnTheWindow, OpensOnlyWithASampleLoaded) {
    auto enabled = [&] {
        for (QObject* c : w->CommandControls(Command::GraphAna))
            if (auto* a = qobject_cast<QAction*>(c); a && !a->isEnabled()) return false;
        return true;
    };
    EXPECT_FALSE(enabled());
    const fs::path path = data / "a.dat";
    WriteTensionSample(path, 400, 1.0, 3);
    Open(path.string());
    EXPECT_TRUE(enabled());
    ASSERT_EQ(w->CommandControls(Command::GraphAna).size(), 2u);  // the menu item and the toolbar key

    // The toolbar key opens it, standing beside the graph over the window;
    // the focus then comes back to where it was.
    QWidget* had = w->TestColumn().ForTests().cboSetKind;
    had->setFocus();
    const ShownDialog shown = DialogShownBy([&] { w->ToolbarButtonClick("btnEdit"); });
    EXPECT_EQ(shown.name, "dlgDataSearch");
    EXPECT_EQ(shown.parent, w.get());
    EXPECT_EQ(w->focusWidget(), had);
}

TEST_F(TracerOnTheWindow, AWalkThroughTheTracer) {
    const fs::path path = data / "copy.dat";
    WriteTensionSample(path, 400, 1.0, 5);  // and the break point
    Open(path.string());
    const Bytes original = *ReadWholeFile(path);
    bool walked = false;

    WhenShown<dlgDataSearch>([&](dlgDataSearch* d) {
        walked = true;
        // Keys and focus changes reach the dialog once it is the active window.
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        EXPECT_EQ(d->windowTitle(), "CURVE TRACER");
        EXPECT_EQ(d->cboFilename->currentText(), "copy");
        EXPECT_EQ(d->lblCounter[1]->text(), "1");
        EXPECT_EQ(d->lblCounter[0]->text(), "400");  // 400 points, the break point and the tail cut
        EXPECT_EQ(d->lblUnit[0]->text(), "kgf");
        EXPECT_TRUE(d->chkEditCh[2]->isChecked());
        ASSERT_TRUE(d->CrossLines().has_value());
        EXPECT_EQ(QApplication::focusWidget(), d->hsbCnt);

        // The arrow keys step the trace point; the read-out and the cross
        // lines follow.
        for (int i = 0; i < 3; ++i) QTest::keyClick(d->hsbCnt, Qt::Key_Right);
        const CurvePoint p3 = GetSamplePoint(0, 3);
        EXPECT_EQ(d->lblCounter[1]->text(), "4");
        EXPECT_EQ(d->txtMonit[0]->text().toStdString(), Shown(p3.Load, 0));
        EXPECT_EQ(d->txtMonit[1]->text().toStdString(), Shown(p3.Disp, 1));
        EXPECT_DOUBLE_EQ(d->CrossLines()->x(), PixelX(p3));
        QTest::keyClick(d->hsbCnt, Qt::Key_Left);
        EXPECT_EQ(d->lblCounter[1]->text(), "3");
        QTest::keyClick(d->hsbCnt, Qt::Key_PageDown);
        EXPECT_EQ(d->lblCounter[1]->text(), "23");
        EXPECT_EQ(d->hsbCnt->value(), 22);

        // A check point at the current point: its button turns light green
        // and the data file holds it.
        d->cmdUserPoint[0]->click();
        EXPECT_TRUE(Marked(d->cmdUserPoint[0]));
        EXPECT_EQ(aSampleResult(0).CheckIndex[0], 22);
        EXPECT_NE(*ReadWholeFile(path), original);

        // The cut marks.
        EXPECT_FALSE(Marked(d->cmdEdit[0]));
        d->cmdEdit[0]->click();
        EXPECT_TRUE(Marked(d->cmdEdit[0]));
        QTest::keyClick(d->hsbCnt, Qt::Key_PageDown);
        d->cmdEdit[1]->click();
        EXPECT_TRUE(Marked(d->cmdEdit[1]));
        EXPECT_EQ(aSampleInfo(0).CutBegin, 22);
        EXPECT_EQ(aSampleInfo(0).CutEnd, 42);
        d->cmdEdit[3]->click();
        EXPECT_FALSE(Marked(d->cmdEdit[0]));

        // Edit mode: the load box opens; typed text commits on Enter only,
        // and Esc after typing puts the text back and does not close the
        // dialog.
        EXPECT_TRUE(d->txtMonit[0]->isReadOnly());
        d->chkUpdate->click();
        EXPECT_FALSE(d->txtMonit[0]->isReadOnly());
        EXPECT_TRUE(d->txtMonit[2]->isReadOnly());
        d->txtMonit[0]->setFocus();
        QApplication::processEvents();
        const Bytes beforeEdit = *ReadWholeFile(path);
        TypeOver(d->txtMonit[0], "500");
        QTest::keyClick(d->txtMonit[0], Qt::Key_Down);  // the focus moves on: nothing committed
        EXPECT_EQ(QApplication::focusWidget(), d->txtMonit[1]);
        EXPECT_EQ(*ReadWholeFile(path), beforeEdit);
        QTest::keyClick(d->txtMonit[1], Qt::Key_Up);
        QApplication::processEvents();
        TypeOver(d->txtMonit[0], "321.25");
        QTest::keyClick(d->txtMonit[0], Qt::Key_Return);
        EXPECT_EQ(d->txtMonit[0]->text(), "321.3");
        EXPECT_EQ(aSampleCurve(0).StoredPoint(42).Load, 321.25);
        EXPECT_NE(*ReadWholeFile(path), beforeEdit);
        QTest::keyClicks(d->txtMonit[0], "9");
        QTest::keyClick(d->txtMonit[0], Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->txtMonit[0]->text(), "321.3");
        EXPECT_EQ(aSampleCurve(0).StoredPoint(42).Load, 321.25);

        d->cmdOk->click();
    });
    QWidget* had = w->TestColumn().ForTests().cboSetKind;
    had->setFocus();
    w->RunCommand(Command::GraphAna);
    EXPECT_TRUE(walked);
    EXPECT_EQ(w->focusWidget(), had);
    EXPECT_TRUE(messages.shown.empty());
}

// Two samples of one file name from two folders: the result grid and the
// tracer's sample list show each after its folder.
TEST_F(TracerOnTheWindow, SamplesOfOneNameFromTwoFoldersAreToldApart) {
    for (const char* lab : {"lab1", "lab2"}) {
        fs::create_directories(data / lab);
        WriteTensionSample(data / lab / "same.dat", 400, lab[3] == '1' ? 1.0 : 0.9, 3);
        Open((data / lab / "same.dat").string());
    }
    ResultGridTable* grid = w->ResultArea().ForTests().grdResult;
    std::vector<std::string> rows;
    for (int row : {4, 5})  // the sample labels head their rows
        rows.push_back(grid->model()->headerData(grid->IndexOf(row, 1).row(), Qt::Vertical).toString().toStdString());
    EXPECT_EQ(rows, (std::vector<std::string>{"lab1/same", "lab2/same"}));

    std::vector<std::string> listed;
    WhenShown<dlgDataSearch>([&](dlgDataSearch* d) {
        for (int i = 0; i < d->cboFilename->count(); ++i) listed.push_back(d->cboFilename->itemText(i).toStdString());
        d->cmdOk->click();
    });
    w->RunCommand(Command::GraphAna);
    EXPECT_EQ(listed, (std::vector<std::string>{"lab1/same", "lab2/same"}));
}

// A sample whose name already ends in "_f" or "_c" may be the operator's
// own: a smoothing or a cut that would replace it asks first, naming it. No
// leaves the file byte for byte and the sample as it was; Yes replaces it.
TEST_F(TracerOnTheWindow, ACopyThatWouldReplaceItsSampleAsksFirst) {
    const auto smooth = Smoothing(), cut = Cutting();
    struct Case {
        const char* file;
        const char* question;  // after the path
        std::function<void(bool)> copy;
    };
    const Case cases[] = {
        {"steel_f.dat", " already ends in _f: replace it with its smoothed copy?", smooth},
        {"bar_c.dat", " already ends in _c: replace it with its cut copy?", cut},
    };
    tMachineSetup().SmoothLen[0] = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        w->RunCommand(Command::Clear);
        const fs::path path = data / c.file;
        WriteTensionSample(path, 400, 1.0, 7);
        Open(path.string());
        const Bytes raw = *ReadWholeFile(path);
        const auto points = aSampleCurve(0).Stored;
        const auto files = [&] {
            std::vector<std::string> names;
            for (const auto& e : fs::directory_iterator(data)) names.push_back(e.path().filename().string());
            std::sort(names.begin(), names.end());
            return names;
        };
        const std::vector<std::string> before = files();

        asked.clear();
        c.copy(false);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], path.string() + c.question);
        EXPECT_EQ(*ReadWholeFile(path), raw);
        EXPECT_EQ(files(), before);
        EXPECT_EQ(aSampleFile(0), path.string());
        ASSERT_EQ(aSampleCurve(0).Stored.size(), points.size());
        EXPECT_TRUE(std::equal(points.begin(), points.end(), aSampleCurve(0).Stored.begin(),
                               [](const CurvePoint& a, const CurvePoint& b) { return a.Load == b.Load && a.Disp == b.Disp; }));

        // Yes: the copy takes the file's place, as a copy made again does.
        asked.clear();
        c.copy(true);
        EXPECT_EQ(asked.size(), 1u);
        EXPECT_NE(*ReadWholeFile(path), raw);
        EXPECT_EQ(files(), before);
        EXPECT_EQ(aSampleFile(0), path.string());
    }
    EXPECT_TRUE(messages.shown.empty());
}

// What a folder holds, name by name: a file's bytes, or what a link names.
std::map<std::string, std::string> FolderState(const fs::path& folder) {
    std::map<std::string, std::string> state;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (fs::is_symlink(e.symlink_status())) {
            state[name] = "link to " + fs::read_symlink(e.path()).string();
        } else if (e.is_regular_file()) {
            const Bytes bytes = *ReadWholeFile(e.path());
            state[name] = std::string(bytes.begin(), bytes.end());
        }
    }
    return state;
}

// A copy never replaces what already has its name unasked: an older copy
// (perhaps edited since) or a link to another of the operator's samples.
// One question names the copy, the sample and, for a link, what it points
// to; No leaves every file byte for byte; Yes writes the copy under its own
// name, a link being replaced itself and the sample it pointed to kept.
TEST_F(TracerOnTheWindow, ACopyNeverReplacesAnExistingFileUnasked) {
    const auto smooth = Smoothing(), cut = Cutting();
    struct Case {
        const char* name;
        const char* sample;
        const char* copy;
        bool link;  // the copy's name is a link to "important.dat"
        const char* question;  // between the copy's path and the sample's
        std::function<void(bool)> make;
        std::size_t points;  // of the copy
    };
    const char* smoothed = " already exists: replace it with the smoothed copy of ";
    const char* cutOf = " already exists: replace it with the cut copy of ";
    const Case cases[] = {
        {"smoothing over an older copy", "raw2.dat", "raw2_f.dat", false, smoothed, smooth, 401},
        {"smoothing over a link", "raw4.dat", "raw4_f.dat", true, smoothed, smooth, 401},
        {"a cut over an older copy", "ro.dat", "ro_c.dat", false, cutOf, cut, 201},
        {"a cut over a link", "ro2.dat", "ro2_c.dat", true, cutOf, cut, 201},
    };
    tMachineSetup().SmoothLen[0] = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->RunCommand(Command::Clear);
        const fs::path folder = data / c.sample;  // a folder of its own
        fs::create_directories(folder);
        const fs::path sample = folder / c.sample, copy = folder / c.copy;
        WriteTensionSample(sample, 400, 1.0, 7);
        if (c.link) {
            WriteTensionSample(folder / "important.dat", 300, 0.8, 3, [](DataInfoRecord& info) { info.TestKind = 5; });
            fs::create_symlink("important.dat", copy);
        } else {
            WriteTensionSample(copy, 350, 0.9, 5);  // an older copy, edited since
        }
        Open(sample.string());
        const auto before = FolderState(folder);
        std::string question = copy.string() + c.question + sample.string() + "?";
        if (c.link)
            question += "\r\n(It is a link: the link is replaced, and " + (folder / "important.dat").string() +
                        ", which it points to, stays as it is.)";

        asked.clear();
        c.make(false);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], question);
        EXPECT_EQ(FolderState(folder), before);
        EXPECT_EQ(aSampleFile(0), sample.string());

        asked.clear();
        c.make(true);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], question);
        EXPECT_EQ(aSampleFile(0), copy.string());
        EXPECT_FALSE(fs::is_symlink(copy));
        EXPECT_EQ(ReadWholeFile(copy)->size(), kDataHeaderSize + c.points * kCurvePointSize);
        auto after = FolderState(folder);
        after.erase(c.copy);
        auto kept = before;
        kept.erase(c.copy);
        EXPECT_EQ(after, kept);  // the sample and the one the link named are as they were
    }
    EXPECT_TRUE(messages.shown.empty());
}

// A point edit writes the quantity typed and nothing else: in a sample kept
// in N and shown in kgf, the load of a point does not come back to its bytes
// through the display; typing a displacement or a load changes that value's
// 8 bytes only, in the file and in memory.
TEST_F(TracerOnTheWindow, APointEditWritesOnlyTheQuantityTyped) {
    const fs::path path = data / "newton.dat";
    WriteTensionSample(path, 400, 1.0, 5, [](DataInfoRecord& info) { info.LoadUnit = 3; });  // N
    Open(path.string());
    ASSERT_EQ(tSettings().Units.Load, 1);  // shown in kgf
    // A point whose load, shown and taken back to N, is not its own.
    int p = -1;
    for (int i = 1; i < 300 && p < 0; ++i) {
        const CurvePoint& shown = aSampleCurve(0).Shown[static_cast<std::size_t>(i)];
        CurvePoint back{shown.Load, shown.Disp, 0, 0, shown.Time};
        ConvertPointToStored(0, back);
        if (back.Load != aSampleCurve(0).StoredPoint(i).Load) p = i;
    }
    ASSERT_GT(p, 0);

    struct Case {
        int box;
        const char* typed;
        double stored;  // what the file then holds, in N and mm
    };
    const Case cases[] = {
        {1, "3.5", 3.5},
        {0, "500", ChangeForceUnit(500, 1, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const Bytes before = *ReadWholeFile(path);
        const CurvePoint pointBefore = aSampleCurve(0).StoredPoint(p);
        WhenShown<dlgDataSearch>([&](dlgDataSearch* d) {
            QApplication::setActiveWindow(d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            d->Tracer().ScrollChanged(p);
            d->chkUpdate->click();
            QLineEdit* box = d->txtMonit[static_cast<std::size_t>(c.box)];
            box->setFocus();
            QApplication::processEvents();
            TypeOver(box, c.typed);
            QTest::keyClick(box, Qt::Key_Return);
            d->cmdOk->click();
        });
        w->RunCommand(Command::GraphAna);

        const Bytes after = *ReadWholeFile(path);
        ASSERT_EQ(after.size(), before.size());
        const std::size_t at = kDataHeaderSize + kCurvePointSize * static_cast<std::size_t>(p) + 8 * c.box;
        // Every byte but the 8 of the value typed is as it was.
        Bytes others = after;
        const auto from = static_cast<std::ptrdiff_t>(at);
        std::copy(before.begin() + from, before.begin() + from + 8, others.begin() + from);
        EXPECT_EQ(others, before);
        CurvePoint want = pointBefore;
        (c.box == 0 ? want.Load : want.Disp) = c.stored;
        const std::size_t point = kDataHeaderSize + kCurvePointSize * static_cast<std::size_t>(p);
        EXPECT_EQ(DecodeCurvePoint(after.data() + point), want);
        EXPECT_EQ(aSampleCurve(0).StoredPoint(p), want);
    }
    EXPECT_TRUE(messages.shown.empty());
}

// A measured point takes a number only: over a sample kept in N and shown in
// tf, text that is not one number as a whole, a number beyond the range of
// numbers or beyond it once in N, are refused with their message; the text
// the box shows, typed again, is no change. The file stays byte for byte,
// the results stay, and the box shows the point's value again.
TEST_F(TracerOnTheWindow, ARawPointTakesANumberOnly) {
    tSettings().Units.Load = 2;     // tf
    tSettings().Units.Stress = 10;  // tf/mm²
    SetLanguageUnitNames();
    const fs::path path = data / "typo.dat";
    WriteTensionSample(path, 400, 1.0, 5, [](DataInfoRecord& info) { info.LoadUnit = 3; });  // N
    Open(path.string());
    const Bytes original = *ReadWholeFile(path);
    const ResultGridModel& grid = parts.lot->grid;
    const auto cells = [&grid] {
        std::vector<std::string> all;
        for (int r = 0; r < grid.Rows(); ++r)
            for (int col = 0; col < grid.Cols(); ++col) all.push_back(grid.Text(r, col));
        return all;
    };
    const auto gridBefore = cells();
    // The maximum's point, where a load of 0 would show most.
    const int p = aSampleResult(0).MaxIndex;
    const std::string shownText = Shown(aSampleCurve(0).Shown[static_cast<std::size_t>(p)].Load, 0);
    struct Case {
        std::string typed;
        const char* told;     // none: nothing said
        bool written = false;  // the number typed goes into the file
    };
    std::vector<Case> cases = {
        {"1e400", " is beyond the numbers the program can keep."},
        {"1e305", " gives a value beyond the numbers the program can keep in the sample's units."},
    };
    for (const char* text : test::kNoNumberTexts) cases.push_back({text, " is no number."});
    // Last: the text shown typed over the unrounded value it shows is a
    // number of its own, written.
    cases.push_back({shownText, nullptr, true});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::vector<std::string> told;
        WhenShown<dlgDataSearch>([&](dlgDataSearch* d) {
            QApplication::setActiveWindow(d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            d->Tracer().ScrollChanged(p);
            d->chkUpdate->click();
            QLineEdit* box = d->txtMonit[0];
            const QString shown = box->text();
            EXPECT_EQ(shown.toStdString(), shownText);
            box->setFocus();
            QApplication::processEvents();
            TypeOver(box, QString::fromStdString(c.typed));
            // (A box that is not awaited would be answered by nobody.)
            if (c.told)
                WhenShown<QMessageBox>([&told](QMessageBox* m) {
                    told.push_back(m->windowTitle().toStdString() + ": " + m->text().toStdString());
                    m->button(QMessageBox::Ok)->click();
                });
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_EQ(box->text(), shown);
            d->cmdOk->click();
        });
        w->RunCommand(Command::GraphAna);
        if (c.told)
            EXPECT_EQ(told, std::vector<std::string>{"Input Error: \"" + c.typed + "\"" + c.told +
                                                     " The value stays as it was."});
        else
            EXPECT_TRUE(told.empty());
        if (c.written) {
            EXPECT_NE(*ReadWholeFile(path), original);
            continue;
        }
        EXPECT_EQ(*ReadWholeFile(path), original);
        EXPECT_EQ(cells(), gridBefore);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST(Screenshots, CurveTracerOverATensionSample) {
    const QString dir = ScreenshotDir();
    if (dir.isEmpty()) GTEST_SKIP() << "QIREL_SCREENSHOT_DIR not set";
    ApplyProgramLook(*qApp);
    PictureWindow picture;
    ASSERT_TRUE(picture.loaded);
    FrmMain& w = *picture.w;
    const fs::path& data = picture.data;
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    for (const char* name : {"Noname_001.dat", "Noname_002.dat"}) {
        WriteTensionSample(data / name, 3000, name[9] == '1' ? 1.0 : 0.93, 11);
        ASSERT_TRUE(picture.parts.files->Commands().LoadDataFile((data / name).string()));
    }
    for (const int language : {1, 0}) {
        tSettings().Language = static_cast<std::int16_t>(language);
        SetLanguageUnitNames();
        w.FormLanguage();
        w.cmdAutoSize_Click();
        bool saved = false;
        WhenShown<dlgDataSearch>([&](dlgDataSearch* d) {
            QTimer::singleShot(300, d, [&, d] {
                if (language == 1) {
                    d->Tracer().ScrollChanged(700);  // on the plateau: P1 there
                    d->cmdUserPoint[0]->click();
                    d->cmdEdit[0]->click();
                    d->Tracer().ScrollChanged(1650);  // at the maximum
                }
                const QString suffix = language == 1 ? "_en" : "_ko";
                EXPECT_TRUE(WindowWithDialog(w, *d).save(dir + "/curve_tracer" + suffix + ".png"));
                Save(d, dir, "dlg_data_search" + suffix);
                saved = true;
                d->cmdOk->click();
            });
        });
        w.RunCommand(Command::GraphAna);
        EXPECT_TRUE(saved);
    }
}

}  // namespace
