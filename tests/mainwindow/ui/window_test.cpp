// The main window's layout, captions, commands and test-kind switch.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

#include "core/calibration_records.h"
#include "core/history.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "mainwindow/ui/fakes.h"
#include "mainwindow/ui/serial_machine_link.h"
#include "mainwindow/ui/frm_main_panel.h"

using namespace qirel;
namespace fs = std::filesystem;

namespace {

// Converts a layout rectangle in twips into a pixel rectangle, each of its four fields on its own
// through TwipsToPixels, so a widget's geometry can be compared with what ComputeLayout asked for.
// The start-up test pairs ComputeLayout(18000, 13500) with a 1200 × 900 window, and the resize
// check pairs (22500, 15000) with 1500 × 1000.
QRect PixelRect(const TwipRect& r) {
    return QRect(TwipsToPixels(r.left), TwipsToPixels(r.top), TwipsToPixels(r.width), TwipsToPixels(r.height));
}

// Shows the window and makes it the active one, then drains the event queue, so later checks of
// focusWidget and hasFocus run against a window that can actually hold the focus.
void ShowActive(FrmMain& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
}

}  // namespace

// The geometry after Load is checked two ways: some widgets against fixed pixel rectangles, the
// others against PixelRect of the same ComputeLayout result the window is meant to have used.
TEST(Window, LayoutOfTheStartUpSize) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    EXPECT_EQ(w->size(), QSize(1200, 900));
    const MainLayout want = ComputeLayout(18000, 13500, false);
    EXPECT_EQ(w->CurrentLayout().fraMain, want.fraMain);
    EXPECT_EQ(w->fraMain->geometry(), QRect(8, 48, 1177, 769));
    EXPECT_EQ(w->GraphArea().ForTests().graMain->geometry(), QRect(56, 32, 584, 472));
    EXPECT_EQ(w->ResultArea().ForTests().sstResult->geometry(), PixelRect(want.sstResult));
    EXPECT_EQ(w->Conditions().ForTests().sstInfo->geometry(), PixelRect(want.sstInfo));
    EXPECT_EQ(w->TestColumn().ForTests().fraMonit->geometry(), PixelRect(want.fraMonit));
    EXPECT_EQ(w->TestColumn().ForTests().fraAutoSave->geometry(), PixelRect(want.fraAutoSave));
    EXPECT_EQ(w->GraphArea().ForTests().cmdClear->geometry(), QRect(631, 535, 25, 25));
    EXPECT_EQ(w->GraphArea().ForTests().chkGraphTry->geometry().left(), 392);
    EXPECT_EQ(w->ResultArea().ForTests().cmdQ->geometry(), PixelRect(want.cmdQ));
    const QWidget* client = w->centralWidget();
    EXPECT_EQ(client->width(), 1200);
    // The toolbar spans the full client width at 44 pixels, and the status bar takes the client
    // area's bottom 25 pixels, so its top depends on the client height rather than a fixed number.
    EXPECT_EQ(w->tlb->geometry(), QRect(0, 0, 1200, 44));
    EXPECT_EQ(w->StatusBar().ForTests().stbInfo->geometry(), QRect(0, client->height() - 25, 1200, 25));

    // A larger window stretches the graph; the right-hand column stays flush right.
    w->show();
    // The window is shown before the resize so that the resize reaches its layout code. The
    // expected rectangles come from ComputeLayout at 22500 × 15000 twips, the same twips-per-pixel
    // ratio as 18000 for 1200 at start-up.
    w->resize(1500, 1000);
    QApplication::processEvents();
    const MainLayout big = ComputeLayout(22500, 15000, false);
    EXPECT_EQ(w->GraphArea().ForTests().graMain->geometry(), PixelRect(big.graMain));
    EXPECT_EQ(w->TestColumn().ForTests().fraTest->geometry(), PixelRect(big.fraTest));
    // Below the minimum a normal window holds its minimum size.
    w->resize(300, 200);
    // The window clamps the requested 300 × 200 to its minimum, so only lower bounds are checked
    // here and not an exact size.
    EXPECT_GE(w->width(), 666);
    EXPECT_GE(w->height(), 466);
}

// AllTexts maps keys such as "mnuFile.title" to captions. The test runs English, then Korean, then
// English again, and the final check compares the whole map, so a caption that a switch does not
// rewrite fails it.
TEST(Window, LanguageSwitchRestoresIdenticalTexts) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    // Kind 3 is chosen first so the crosshead label takes the bending wording. The kind must also
    // survive the switch, shown as "3" in cboSetKind.current under Korean.
    w->TestColumn().ForTests().cboSetKind->setCurrentIndex(3);
    ASSERT_EQ(tSettings().Language, 1);
    const auto english = w->AllTexts();
    EXPECT_EQ(english.at("mnuFile.title"), "File(&F)");
    EXPECT_EQ(english.at("sstInfo.tab6"), "Channel && Filtering");
    EXPECT_EQ(english.at("optLoad(0).text"), "Class 1");
    EXPECT_EQ(english.at("lblCross.text"), "Down (Range1)");  // 3-point bending runs down
    EXPECT_EQ(english.at("cboSetKind.item1"), "Compression");

    tSettings().Language = 0;
    w->FormLanguage();
    // Both language passes are run at each switch. The final equality with the English map depends
    // on every caption being rewritten by one of them.
    w->FormLanguage_Sub1();
    const auto korean = w->AllTexts();
    EXPECT_EQ(korean.at("mnuFile.title"), "파일(&F)");
    EXPECT_EQ(korean.at("tlb(2).tip"), "불러온 파일닫기");
    EXPECT_EQ(korean.at("fraAverage.title"), "평균값 찾기 범위설정(X축 기준)");
    EXPECT_EQ(korean.at("lblTitle(2).text"), "시험종류:");
    EXPECT_EQ(korean.at("optLoad(3).text"), "4단");
    EXPECT_EQ(korean.at("cboSetKind.item0"), "인장시험");
    EXPECT_EQ(korean.at("cboSetKind.current"), "3");
    EXPECT_EQ(korean.at("frmMain.title"), "Qirel (Velbrix) (ver 2019/07/04)");
    // More than 100 keys must differ between the two maps, so a switch that rewrote only a handful
    // of captions would fail. A key missing from the Korean map makes at throw.
    int differing = 0;
    for (const auto& [k, v] : english) differing += korean.at(k) != v;
    EXPECT_GT(differing, 100);

    tSettings().Language = 1;
    w->FormLanguage();
    w->FormLanguage_Sub1();
    EXPECT_EQ(w->AllTexts(), english);

    // Any other language keeps the captions; kind names and the crosshead
    // label come out English.
    tSettings().Language = 0;
    // Korean is set first so the captions hold Korean text. Language 2 must then leave those
    // captions as they were, while kind names and the crosshead label come out in English.
    // Language is reset to 1 afterwards because tSettings is shared with the tests that follow.
    w->FormLanguage();
    tSettings().Language = 2;
    w->FormLanguage();
    const auto other = w->AllTexts();
    EXPECT_EQ(other.at("mnuFile.title"), "파일(&F)");
    EXPECT_EQ(other.at("cboSetKind.item0"), "Tension");
    EXPECT_EQ(other.at("lblCross.text"), "Down (Range1)");
    tSettings().Language = 1;
}

// The calibration and settings are saved into the rig folder before Make, so that Load reads them.
// Range 3's caption shows MaxLoad[3] (2000) with two decimals in the load unit set by
// IndUnits.Load (3, shown as N), while range 2 keeps its class name. The crosshead label names the
// current range.
TEST(Window, LoadRangeCaptionsFollowTheCapacities) {
    WindowRig rig;
    SetCalibrationDefaults();
    tRangeOutput().MaxLoad[3] = 2000;
    tRangeOutput().LoadRange = 3;
    ASSERT_TRUE(SaveCalibration(rig.dir.path()));
    SetSettingsDefaults(rig.dir.path());
    tSettings().IndUnits.Load = 3;  // N
    ASSERT_TRUE(SaveSettings(rig.dir.path()));
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    EXPECT_EQ(w->Conditions().ForTests().optLoad[3]->text().toStdString(), "2000.00 N");
    EXPECT_EQ(w->Conditions().ForTests().optLoad[2]->text().toStdString(), "Class 3");
    EXPECT_EQ(w->TestColumn().ForTests().lblCross->text().toStdString(), "Up (2000.00 N)");
    // Choosing another range stores it, queues it and relabels the crosshead.
    rig.log.calls.clear();
    w->Conditions().ForTests().optLoad[0]->setChecked(true);
    EXPECT_EQ(tRangeOutput().LoadRange, 0);
    EXPECT_EQ(rig.log.calls, std::vector<std::string>{"SendOrder(LA)"});
    EXPECT_EQ(w->TestColumn().ForTests().lblCross->text().toStdString(), "Up (Range1)");
}

// Every visible, enabled menu item and toolbar action must reach its handler exactly once,
// recognised by the name the rig logs for it.
TEST(Window, EveryEnabledCommandReachesItsHandlerAndGivesTheFocusBack) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    ShowActive(*w);
    // Commands that need loaded files are enabled by the loading.
    for (Command c : {Command::LotSave, Command::SaveAs, Command::Smooth, Command::GraphAna})
        w->SetCommandEnabled(c, true);

    // What each item's handler reaches.
    const std::map<std::string, std::string> items = {
        {"mnuOpen", "Open"},
        {"mnuLotSave", "LotSave"},
        {"mnuSaveAs", "SaveAs"},
        {"mnuPreview", "frmPreview"},
        {"mnuPrint", "MakeReport(1)"},
        {"mnuPrintSet", "dlgPrnUser"},
        {"mnuSurrounding", "dlgSurrounding"},
        {"mnuGraph", "frmSetGraph"},
        {"mnuLimit", "dlgLimit"},
        {"mnuYield", "dlgYield"},
        {"mnuBreak", "dlgBreak"},
        {"mnuLineColor", "dlgSetLineColor"},
        {"mnuDataTitle", "dlgInDataSub"},
        {"mnuSpec", "frmSpec"},
        {"mnuSpecName", "frmSpecName"},
        {"mnuComm", "dlgComm"},
        {"mnuCalibration", "dlgCalibration"},
        {"mnuCalibrationAD", "dlgCalibrationAD"},
        {"mnuPassword", "dlgPasswordSet"},
        {"mnuSmooth", "SmoothAllCurves"},
        {"mnuTextAscii", "dlgTextview"},
        {"mnuGraphAna", "dlgDataSearch"},
        {"mnuPointView", "RedrawGrid"},
    };
    // One loaded sample and a default Yes answer let handlers that check for files, or that ask a
    // question, go on to their logged call.
    rig.files.samples = 1;
    rig.messages.defaultAnswer = ScriptedPrompts::Yes;
    int reached = 0;
    for (const auto& [name, action] : w->menuItems) {
        // Exit and the mnuDrag items are left out of the table. Items that are hidden or disabled
        // are not triggered.
        if (name == "mnuExit" || !action->isVisible() || !action->isEnabled()) continue;
        if (name.rfind("mnuDrag", 0) == 0) continue;
        ASSERT_TRUE(items.count(name)) << name;
        // The focus is put on the kind list before each trigger and checked afterwards, so a
        // handler that opens a dialog must hand the focus back to where it was.
        w->TestColumn().ForTests().cboSetKind->setFocus();
        rig.log.calls.clear();
        action->trigger();
        // A count of exactly one fails both a handler that does nothing and one that runs its
        // action twice.
        EXPECT_EQ(rig.log.Count(items.at(name)), 1) << name;
        EXPECT_EQ(w->focusWidget(), w->TestColumn().ForTests().cboSetKind) << name;
        ++reached;
    }
    // Names are keys of menuItems, so each table entry can be reached at most once. Equal counts
    // therefore mean every entry in the table was triggered.
    EXPECT_EQ(reached, static_cast<int>(items.size()));
    EXPECT_FALSE(w->menuItems["mnuSetClick"]->isVisible());

    const std::map<std::string, std::string> keys = {
        {"btnFileOpen", "Open"},       {"btnFileClose", "Clear"},       {"btnGraph", "frmSetGraph"},
        {"btnSetLimit", "dlgLimit"},   {"btnYield", "dlgYield"},        {"btnBreak", "dlgBreak"},
        {"btnPointView", "RedrawGrid"}, {"btnSetColor", "dlgSetLineColor"}, {"btnPrint", "MakeReport(1)"},
        {"btnPreview", "frmPreview"},  {"btnTextView", "dlgTextview"},  {"btnEdit", "dlgDataSearch"},
    };
    // Toolbar actions are identified by the key stored in their data; null slots and separators
    // are skipped. keys.at throws for a key that is not in the table, and every real action must
    // be enabled after Load.
    for (QAction* a : w->tlbButton) {
        if (!a || a->isSeparator()) continue;
        const std::string key = a->data().toString().toStdString();
        ASSERT_TRUE(a->isEnabled()) << key;
        rig.log.calls.clear();
        a->trigger();
        EXPECT_EQ(rig.log.Count(keys.at(key)), 1) << key;
    }
    // "ANA" opens the same dialog as the result-items menu item.
    rig.log.calls.clear();
    // The ANA button logs only frmSpec, and the focus stays on the button.
    w->ResultArea().ForTests().cmdQ->setFocus();
    w->ResultArea().ForTests().cmdQ->click();
    EXPECT_EQ(rig.log.calls, std::vector<std::string>{"frmSpec"});
    EXPECT_EQ(w->focusWidget(), w->ResultArea().ForTests().cmdQ);
}

TEST(Window, PrintQuestionSmoothingMessageAndPointView) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    ShowActive(*w);
    // The single scripted No answers the print question. Nothing is reported, and the focus stays
    // on the kind list.
    rig.messages.answers = {ScriptedPrompts::No};
    w->TestColumn().ForTests().cboSetKind->setFocus();
    w->menuItems["mnuPrint"]->trigger();
    EXPECT_EQ(rig.messages.asked.back().text, "Do you want to PRINT this data?");
    EXPECT_EQ(rig.messages.asked.back().title, "Notify Print");
    EXPECT_EQ(rig.log.Count("MakeReport(1)"), 0);
    EXPECT_TRUE(w->TestColumn().ForTests().cboSetKind->hasFocus());  // printing does not move the focus

    // With no samples, Smooth shows the "Open File" notice, compared exactly including its
    // trailing spaces, and never calls SmoothAllCurves.
    rig.files.samples = 0;
    w->RunCommand(Command::Smooth);
    ASSERT_EQ(rig.messages.shown.size(), 1u);
    EXPECT_EQ(rig.messages.shown[0].text, "Open File     ");
    EXPECT_EQ(rig.messages.shown[0].title, "FILE");
    EXPECT_EQ(rig.log.Count("SmoothAllCurves"), 0);

    // The point-view key redraws with the marks; the state reaches the file at exit.
    ASSERT_EQ(tSettings().ShowPoints, 0);
    rig.log.calls.clear();
    // tlbButton[7] is the point-view key. ShowPoints goes from 0 to -1, and the grid is redrawn
    // before the curves, in exactly that order.
    w->tlbButton[7]->trigger();
    EXPECT_EQ(tSettings().ShowPoints, -1);
    EXPECT_EQ(rig.log.calls, (std::vector<std::string>{"RedrawGrid", "DrawAllCurves(0)"}));
    // Yes answers whatever question closing asks, and close must succeed. Defaults are set before
    // LoadSettings, so the -1 read back can only have come from the saved file.
    rig.messages.answers = {ScriptedPrompts::Yes};
    ASSERT_TRUE(w->close());
    SetSettingsDefaults(rig.dir.path());
    LoadSettings(rig.dir.path());
    EXPECT_EQ(tSettings().ShowPoints, -1);

    // The stored state is shown at the start, which draws no more for it.
    std::vector<std::string> starts[2];
    // For each stored state, 0 and -1, a fresh rig starts a window: the key's checked state
    // follows the file, and the two starts must log identical calls, so showing the stored state
    // draws nothing extra.
    for (int shown : {0, 1}) {
        WindowRig again;
        SetSettingsDefaults(again.dir.path());
        tSettings().ShowPoints = static_cast<std::int16_t>(-shown);
        ASSERT_TRUE(SaveSettings(again.dir.path()));
        auto started = again.Make();
        ASSERT_TRUE(started->Load());
        EXPECT_EQ(started->tlbButton[7]->isChecked(), shown == 1);
        starts[shown] = again.log.calls;
    }
    EXPECT_EQ(starts[0], starts[1]);
}

TEST(Window, PrintSettingsReapplyTheLanguageAfterEitherButton) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    // onShow sets Korean while the print-settings dialog is up. The window's texts being Korean
    // afterwards shows that the language is applied again once the dialog returns. onShow and
    // Language are then reset because both outlive the test.
    rig.dialogs.onShow = [] { tSettings().Language = 0; };  // the dialog's OK chose Korean
    w->menuItems["mnuPrintSet"]->trigger();
    EXPECT_EQ(w->mnuFile->title().toStdString(), "파일(&F)");
    EXPECT_EQ(w->TestColumn().ForTests().cboSetKind->itemText(0).toStdString(), "인장시험");
    rig.dialogs.onShow = nullptr;
    tSettings().Language = 1;
}

// Make(false) builds no files, reports or other dialogs. Commands that need them stay visible but
// disabled, while commands that do not, such as Exit, Clear and the point-view key, stay enabled.
TEST(Window, UnbuiltSubsystemsLeaveTheirCommandsVisibleAndDisabled) {
    WindowRig rig;
    auto w = rig.Make(false);  // no files, reports or other dialogs built
    ASSERT_TRUE(w->Load());
    for (const char* name : {"mnuOpen", "mnuPrint", "mnuPreview", "mnuGraph", "mnuLimit", "mnuComm"}) {
        EXPECT_TRUE(w->menuItems[name]->isVisible()) << name;
        EXPECT_FALSE(w->menuItems[name]->isEnabled()) << name;
    }
    EXPECT_TRUE(w->menuItems["mnuDataTitle"]->isEnabled());
    EXPECT_TRUE(w->menuItems["mnuExit"]->isEnabled());
    EXPECT_FALSE(w->ResultArea().ForTests().cmdQ->isEnabled());
    EXPECT_TRUE(w->GraphArea().ForTests().cmdClear->isEnabled());
    EXPECT_TRUE(w->tlbButton[7]->isEnabled());
    EXPECT_FALSE(w->tlbButton[1]->isEnabled());
}

TEST(Window, RunningTestDisablesMenuItemsToolbarAndTheKindList) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    ASSERT_FALSE(w->menuItems["mnuLotSave"]->isEnabled());
    // Running a test disables every menu, every item, every toolbar action, Clear, ANA and the
    // kind list.
    w->EnableCommandsForTest(true);
    for (QMenu* m : {w->mnuFile, w->mnuSetup, w->mnuAnalysis}) EXPECT_FALSE(m->menuAction()->isEnabled());
    for (const auto& [name, a] : w->menuItems) EXPECT_FALSE(a->isEnabled()) << name;
    for (QAction* a : w->tlbButton) {
        if (a && !a->isSeparator()) {
            EXPECT_FALSE(a->isEnabled());
        }
    }
    EXPECT_FALSE(w->GraphArea().ForTests().cmdClear->isEnabled());
    EXPECT_FALSE(w->ResultArea().ForTests().cmdQ->isEnabled());
    EXPECT_FALSE(w->TestColumn().ForTests().cboSetKind->isEnabled());
    // Loading a tested file during the test asks for Save to Lot File; it
    // comes on when the test ends.
    w->SetCommandEnabled(Command::LotSave, true);
    // Enabling LotSave while the test runs is held back and applied only when the test ends.
    // SaveAs stays off because nothing enabled it.
    EXPECT_FALSE(w->menuItems["mnuLotSave"]->isEnabled());
    w->EnableCommandsForTest(false);
    EXPECT_TRUE(w->menuItems["mnuLotSave"]->isEnabled());
    EXPECT_FALSE(w->menuItems["mnuSaveAs"]->isEnabled());
    EXPECT_TRUE(w->menuItems["mnuOpen"]->isEnabled());
    EXPECT_TRUE(w->TestColumn().ForTests().cboSetKind->isEnabled());
    EXPECT_TRUE(w->GraphArea().ForTests().cmdClear->isEnabled());
}

TEST(Window, TestKindSwitchShowsTheRightConditionPage) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    const fs::path setCh = rig.dir.path() / "SetCh.cfg";
    EXPECT_TRUE(w->Conditions().ForTests().sstInfo->isTabVisible(0));
    EXPECT_FALSE(w->Conditions().ForTests().sstInfo->isTabVisible(1));

    rig.log.calls.clear();
    // Kind 6 hides page 0 and shows page 1, selecting it, with pages 2 to 6 visible. The plot is
    // rebuilt in the exact logged order.
    w->TestColumn().ForTests().cboSetKind->setCurrentIndex(6);
    EXPECT_EQ(tSettings().TestKind, 6);
    EXPECT_FALSE(w->Conditions().ForTests().sstInfo->isTabVisible(0));
    EXPECT_TRUE(w->Conditions().ForTests().sstInfo->isTabVisible(1));
    EXPECT_EQ(w->Conditions().ForTests().sstInfo->currentIndex(), 1);
    for (int p = 2; p <= 6; ++p) EXPECT_TRUE(w->Conditions().ForTests().sstInfo->isTabVisible(p));
    // The plot is drawn again on the new kind's axes.
    EXPECT_EQ(rig.log.calls,
              (std::vector<std::string>{"LayoutTickLabels(10,10)", "BuildResultGrid", "RedrawAxes", "DrawAllCurves(0)"}));
    // One folder per kind: the export folder follows the kind's data folder.
    EXPECT_EQ(tSettings().Folders.Result.clean(), tSettings().Folders.Data[6].clean());
    // The settings are reset to defaults and reloaded, so the kind read back proves the switch
    // itself saved kind 6 to the file.
    SetSettingsDefaults(rig.dir.path());
    LoadSettings(rig.dir.path());
    EXPECT_EQ(tSettings().TestKind, 6);

    w->TestColumn().ForTests().cboSetKind->setCurrentIndex(2);
    EXPECT_TRUE(w->Conditions().ForTests().sstInfo->isTabVisible(0));
    EXPECT_FALSE(w->Conditions().ForTests().sstInfo->isTabVisible(1));
    EXPECT_EQ(w->Conditions().ForTests().sstInfo->currentIndex(), 0);

    // The same kind again only relabels the crosshead: nothing is saved.
    fs::remove(setCh);
    w->cboSetKind_Click();
    EXPECT_FALSE(fs::exists(setCh));

    // With loaded samples they are rebuilt and recomputed, and the export
    // folder stays.
    rig.files.samples = 2;
    tSettings().Folders.Result.assign("/kept");
    rig.log.calls.clear();
    // With two loaded samples, each is rebuilt by index before the results are recalculated, all
    // between building the result grid and redrawing the axes. The export folder set to "/kept" is
    // not moved to the kind's data folder.
    w->TestColumn().ForTests().cboSetKind->setCurrentIndex(4);
    EXPECT_EQ(rig.log.calls, (std::vector<std::string>{"LayoutTickLabels(10,10)", "BuildResultGrid",
                                                       "RebuildDisplayCurve(0)", "RebuildDisplayCurve(1)",
                                                       "RecalcAllResults", "RedrawAxes", "DrawAllCurves(0)"}));
    EXPECT_EQ(tSettings().Folders.Result.clean(), "/kept");
}

TEST(Window, FirstActivationStartsThePollTimerAndShowsTheJogFrame) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    EXPECT_FALSE(w->IsActivated());
    EXPECT_EQ(rig.log.Count("StartPolling(1000)"), 0);
    // Activation runs once: the second call starts no second poll.
    w->Activate();
    w->Activate();  // later activations do nothing
    EXPECT_TRUE(w->IsActivated());
    EXPECT_EQ(rig.log.Count("StartPolling(1000)"), 1);
    // What a killed program left is offered once the poll timer runs.
    const auto polling = std::find(rig.log.calls.begin(), rig.log.calls.end(), "StartPolling(1000)");
    // Counting from the StartPolling entry to the end and comparing with the total shows that
    // OfferLeftSamples is logged once and never before polling starts.
    EXPECT_EQ(std::count(polling, rig.log.calls.end(), "OfferLeftSamples"), 1);
    EXPECT_EQ(rig.log.Count("OfferLeftSamples"), 1);
    // The work timer is set to 500 ms but not running after activation.
    EXPECT_FALSE(w->AnyWorkTimerForTests().isActive());
    EXPECT_EQ(w->AnyWorkTimerForTests().interval(), 500);
    EXPECT_FALSE(w->TestColumn().ForTests().fraManual[0]->isHidden());
    EXPECT_FALSE(w->TestColumn().ForTests().chkReturn->isHidden());
    EXPECT_TRUE(w->TestColumn().ForTests().cmdExtTare->isHidden());
    EXPECT_TRUE(w->TestColumn().ForTests().lblMonit[2]->isHidden());
    EXPECT_FALSE(w->ResultArea().ForTests().sstResult->isTabVisible(2));
    EXPECT_FALSE(w->menuItems["mnuSetClick"]->isVisible());
    // After the activation every history line reaches the box.
    WriteHistory("Test Begin");
    EXPECT_TRUE(w->ResultArea().ForTests().txtStatusBox->toPlainText().contains("Test Begin"));
    EXPECT_TRUE(w->ResultArea().ForTests().txtStatusBox->toPlainText().contains("Program Begin"));
}

TEST(Window, ControlsOfOtherConfigurationsAreNeverShown) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    ShowActive(*w);
    // What could show a control again: the panel refresh, both languages,
    // every test kind.
    w->SampleInfoView();
    for (int kind = 0; kind < kTestKindCount; ++kind) w->TestColumn().ForTests().cboSetKind->setCurrentIndex(kind);
    for (int language : {0, 1}) {
        tSettings().Language = static_cast<std::int16_t>(language);
        w->FormLanguage();
    }
    const std::vector<std::pair<const char*, QWidget*>> hidden = {
        {"cmdSavePicture", w->GraphArea().ForTests().cmdSavePicture}, {"chkGraphTry", w->GraphArea().ForTests().chkGraphTry},
        {"fraDispCh", w->Conditions().ForTests().fraDispCh},
        {"cmdDemoBrake", w->TestColumn().ForTests().cmdDemoBrake},     {"cmdExtTare", w->TestColumn().ForTests().cmdExtTare},
        {"optCurDisp(0)", w->TestColumn().ForTests().optCurDisp[0]},   {"optCurDisp(1)", w->TestColumn().ForTests().optCurDisp[1]},
        {"lblMonitTitle(2)", w->TestColumn().ForTests().lblMonitTitle[2]}, {"lblMonit(2)", w->TestColumn().ForTests().lblMonit[2]},
        {"lblMonitUnit(2)", w->TestColumn().ForTests().lblMonitUnit[2]}, {"fraManual(1)", w->TestColumn().ForTests().fraManual[1]},
        {"cmdCtrlReturn", w->TestColumn().ForTests().cmdCtrlReturn},
    };
    for (const auto& [name, control] : hidden) EXPECT_TRUE(control->isHidden()) << name;
    EXPECT_FALSE(w->mnuDrag->menuAction()->isVisible());
    EXPECT_FALSE(w->menuItems["mnuSetClick"]->isVisible());
    EXPECT_FALSE(w->ResultArea().ForTests().sstResult->isTabVisible(2));
    // On the channel page itself the displacement channels are not to be seen.
    w->Conditions().ForTests().sstInfo->setCurrentIndex(6);
    EXPECT_TRUE(w->Conditions().ForTests().fraLoadCh->isVisible());
    EXPECT_FALSE(w->Conditions().ForTests().fraDispCh->isVisible());
    for (QRadioButton* o : w->Conditions().ForTests().optDisp) EXPECT_FALSE(o->isVisible());
    tSettings().Language = 1;
}

TEST(Window, ACommandWithoutAControlOrDialogIsAProgrammingError) {
    WindowRig rig;
    auto w = rig.Make();
    // Every command in AllCommands has at least one control. None, and 999 cast to Command, throw
    // logic_error from CommandControls, SetCommandEnabled and RunCommand.
    for (Command c : AllCommands()) EXPECT_FALSE(w->CommandControls(c).empty()) << CommandName(c);
    EXPECT_THROW(w->CommandControls(Command::None), std::logic_error);
    EXPECT_THROW(w->SetCommandEnabled(Command::None, true), std::logic_error);
    EXPECT_THROW(w->RunCommand(Command::None), std::logic_error);
    EXPECT_THROW(w->RunCommand(static_cast<Command>(999)), std::logic_error);

    // A fresh DialogTable refuses an entry for Exit and refuses to show a command it has no entry
    // for. After Add, Has reports the entry and Show calls it exactly once.
    DialogTable table;
    EXPECT_THROW(table.Add(Command::Exit, [](FrmMain&) {}), std::logic_error);  // opens no dialog
    EXPECT_THROW(table.Show(Command::Limit, *w), std::logic_error);           // not built
    int shown = 0;
    table.Add(Command::Limit, [&](FrmMain&) { ++shown; });
    EXPECT_TRUE(table.Has(Command::Limit));
    table.Show(Command::Limit, *w);
    EXPECT_EQ(shown, 1);
}

TEST(Window, QtsOwnTextsFollowTheLanguage) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    // Qt's own strings are looked up through QCoreApplication::translate with the QPlatformTheme
    // and QFileDialog contexts. Korean only has to make them differ from the source text, and
    // English must give the source text back exactly.
    const auto yes = [] { return QCoreApplication::translate("QPlatformTheme", "&Yes"); };
    const auto lookIn = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
    tSettings().Language = 0;
    w->FormLanguage();
    EXPECT_NE(yes(), "&Yes");  // the standard buttons of the message boxes
    EXPECT_NE(lookIn(), "Look in:");  // the file dialogs
    tSettings().Language = 1;
    w->FormLanguage();
    EXPECT_EQ(yes(), "&Yes");
    EXPECT_EQ(lookIn(), "Look in:");
}

