// The calibration dialogs offscreen: locked they accept no edit; the password
// box unlocks both (the service password the machine settings only, with its
// delay box); the machine settings' boxes, Adapt, refused pairs, OK without
// a change and the stored values a pass through the boxes leaves alone; the
// A/D editor's capture, refused inputs, tab switch and even distribution;
// the password change; pictures of all three.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <string>
#include <vector>

#include "core/box_entry.h"
#include "calibration/calibration_lock.h"
#include "calibration/fast_passwords.h"
#include "calibration/ui/dlg_calibration.h"
#include "calibration/ui/dlg_calibration_ad.h"
#include "calibration/ui/dlg_password_set.h"
#include "core/calibration_records.h"
#include "core/fileio.h"
#include "core/history.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "machine/conditioning.h"
#include "support/screenshots.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

// The main window's side of the machine settings dialog, writing into the
// test's folder.
struct Host : MachineSettingsHost {
    explicit Host(std::filesystem::path f) : folder(std::move(f)) {}
    void SelectLoadRange(int index) override { ranges.push_back(index); }
    bool SaveCalibration() override { return qirel::SaveCalibration(folder); }
    bool SaveSettings() override { return qirel::SaveSettings(folder); }
    void RefreshMainWindow() override { ++refreshes; }
    void ResumePolling() override {}
    std::filesystem::path folder;
    std::vector<int> ranges;
    int refreshes = 0;
};

class CalibrationDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        settings_ = tSettings();
        setup_ = tMachineSetup();
        ranges_ = tRangeOutput();
        tables_ = aLinearisation();
        SetSettingsDefaults(dir.path());
        SetCalibrationDefaults();
        lock.unlocked = false;
        prompts.defaultAnswer = ScriptedPrompts::Yes;
    }
    void TearDown() override {
        tSettings() = settings_;
        tMachineSetup() = setup_;
        tRangeOutput() = ranges_;
        aLinearisation() = tables_;
        lock.unlocked = false;
    }
    bool Exists(const char* name) const { return std::filesystem::exists(dir.path() / name); }

    // The lock the two dialogs share.
    CalibrationLockState lock;

    // Shown and active, so that its boxes take the focus.
    static void Show(QWidget* w) {
        w->show();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
    }
    // Types an entry into a dialog's password box and gives it with Enter.
    static void GivePassword(QPushButton* cmdPassword, QLineEdit* txtPassword, const char* entry) {
        QTest::mouseClick(cmdPassword, Qt::LeftButton);
        QTest::keyClicks(txtPassword, entry);
        QTest::keyClick(txtPassword, Qt::Key_Return);
    }
    // Types into a box as the operator does and commits it with Enter.
    static void Type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    TempDir dir;
    ScriptedPrompts prompts;
    FastPasswords passwords;
    // The live readings before their correction, which the capture buttons take.
    std::array<double, 3> raw{};

private:
    SettingsRecord settings_;
    MachineSetupRecord setup_;
    RangeOutputRecord ranges_;
    std::array<LinearisationTable, 3> tables_;
};

TEST_F(CalibrationDialogs, LockedDialogsAcceptNoEdit) {
    Host host(dir.path());
    DlgCalibration machine(dir.path(), prompts, lock, host, nullptr, passwords.Checks());
    Show(&machine);
    for (QGroupBox* f : {machine.fraSpeed, machine.fraLoad, machine.fraDirection, machine.fraUnit, machine.fraComType})
        EXPECT_FALSE(f->isEnabled()) << f->objectName().toStdString();
    QTest::keyClicks(machine.txtDA[0], "123");
    EXPECT_EQ(machine.txtDA[0]->text(), "0");
    EXPECT_FALSE(machine.cmdOk->isVisible());
    EXPECT_FALSE(machine.cmdAdapt->isVisible());
    EXPECT_TRUE(machine.cmdPassword->isVisible());
    EXPECT_TRUE(machine.cmdCancel->isVisible());
    EXPECT_FALSE(machine.txtPassword->isVisible());
    EXPECT_FALSE(machine.txtDA[kDispDelayBox]->isVisible());

    aLinearisation()[1].TrueValue[1] = 300;
    DlgCalibrationAD ad(dir.path(), prompts, lock, raw, nullptr, passwords.Checks());
    Show(&ad);
    for (int tab : {0, 1}) {
        ad.sstADch->setCurrentIndex(tab);
        EXPECT_EQ(ad.txtAD[3]->text(), tab == 0 ? "200.00" : "300.00");
        for (QLineEdit* b : ad.txtAD) EXPECT_FALSE(b->isEnabled());
        for (QPushButton* b : ad.cmdGetVolt) EXPECT_FALSE(b->isEnabled());
        for (QCheckBox* c : ad.chkCal) EXPECT_FALSE(c->isEnabled());
        EXPECT_FALSE(ad.chkEnable->isEnabled());
        EXPECT_FALSE(ad.lblTitle[0]->isEnabled());
        EXPECT_FALSE(ad.cmdAdapt->isEnabled());
        EXPECT_FALSE(ad.cmdEven->isVisible());
        EXPECT_FALSE(ad.cmdOk->isVisible());
        EXPECT_TRUE(ad.cmdPassword->isVisible());
    }
    QTest::mouseClick(ad.chkCal[1], Qt::LeftButton);
    EXPECT_FALSE(ad.chkCal[1]->isChecked());
    ad.Adapt();
    EXPECT_FALSE(Exists(kCalibrationFileName));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(CalibrationDialogs, WithoutTheInstallationFileBothDialogsSayWhyTheyStayLocked) {
    Host host(dir.path());
    PasswordChecks noFile = passwords.Checks();
    noFile.installationRead = [] { return false; };
    const struct {
        bool read;
        bool storedSet;  // a calibration password in the settings
        int language;
        const char* starts;  // the note's first words; none: hidden
    } cases[] = {
        {true, false, 1, nullptr},
        {false, false, 1, "Installation.cfg beside the program is missing or unreadable:\nno password is set"},
        {false, true, 1, "Installation.cfg beside the program is missing or unreadable:\nthere is no master"},
        {false, false, 0, "프로그램과 같은 폴더의 Installation.cfg 파일이 없거나 읽을 수 없어\n설정된 암호가 없으므로"},
        {false, true, 0, "프로그램과 같은 폴더의 Installation.cfg 파일이 없거나 읽을 수 없어\n마스터 암호와"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.starts ? c.starts : "read") + (c.storedSet ? ", stored" : ""));
        tSettings().Language = static_cast<std::int16_t>(c.language);
        if (c.storedSet) tSettings().Password.assign(passwords.stored);
        else tSettings().Password.clear();
        lock.unlocked = false;
        const PasswordChecks checks = c.read ? passwords.Checks() : noFile;
        DlgCalibration machine(dir.path(), prompts, lock, host, nullptr, checks);
        DlgCalibrationAD ad(dir.path(), prompts, lock, raw, nullptr, checks);
        Show(&machine);
        Show(&ad);
        for (QLabel* note : {machine.lblInstallation, ad.lblInstallation}) {
            EXPECT_EQ(note->isVisible(), c.starts != nullptr);
            if (c.starts) {
                EXPECT_TRUE(note->text().startsWith(QString::fromUtf8(c.starts))) << note->text().toStdString();
            }
        }
        if (!c.storedSet) continue;
        // The stored password still opens them, and the note goes.
        GivePassword(machine.cmdPassword, machine.txtPassword, "stored9");
        EXPECT_TRUE(lock.unlocked);
        EXPECT_FALSE(machine.lblInstallation->isVisible());
        DlgCalibrationAD again(dir.path(), prompts, lock, raw, nullptr, checks);
        Show(&again);
        EXPECT_FALSE(again.lblInstallation->isVisible());
    }
    EXPECT_TRUE(prompts.shown.empty());
}

// A half-typed entry is given only when the focus moves on within the
// dialog: a list or menu that opens, or another window taking the focus (an
// assistive tool acting on the window behind), gives nothing, and the box
// keeps what was typed.
TEST_F(CalibrationDialogs, PasswordBoxGivesOnlyWhenTheFocusMovesWithinTheDialog) {
    const struct {
        Qt::FocusReason reason;
        bool given;
    } cases[] = {
        {Qt::PopupFocusReason, false},
        {Qt::ActiveWindowFocusReason, false},
        {Qt::TabFocusReason, true},
        {Qt::MouseFocusReason, true},
    };
    Host host(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reason));
        prompts.shown.clear();
        DlgCalibration d(dir.path(), prompts, lock, host, nullptr, passwords.Checks());
        Show(&d);
        QTest::mouseClick(d.cmdPassword, Qt::LeftButton);
        QTest::keyClicks(d.txtPassword, "95");
        QFocusEvent out(QEvent::FocusOut, c.reason);
        QCoreApplication::sendEvent(d.txtPassword, &out);
        EXPECT_EQ(prompts.shown.size(), c.given ? 1u : 0u);
        EXPECT_EQ(d.txtPassword->text(), c.given ? "" : "95");
        EXPECT_EQ(d.txtPassword->isVisible(), !c.given);
        EXPECT_FALSE(lock.unlocked);
    }
}

TEST_F(CalibrationDialogs, PasswordBoxUnlocksBothDialogs) {
    const struct {
        bool machineDialog;
        const char* entry;
        bool unlocked, delayShown, wrongMessage;
    } cases[] = {
        {true, "master1", true, false, false},   {false, "MASTER1", true, false, false},
        {true, "Service2", true, true, false},   {false, "service2", false, false, true},
        {true, " stored9 ", true, false, false}, {false, "Stored9", true, false, false},
        {true, "nope", false, false, true},      {false, "", false, false, false},
    };
    Host host(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.machineDialog ? "machine settings: " : "A/D editor: ") + c.entry);
        lock.unlocked = false;
        prompts.shown.clear();
        if (c.machineDialog) {
            DlgCalibration d(dir.path(), prompts, lock, host, nullptr, passwords.Checks());
            Show(&d);
            QTest::mouseClick(d.cmdPassword, Qt::LeftButton);
            EXPECT_TRUE(d.txtPassword->isVisible());
            EXPECT_TRUE(d.lblPassword->isVisible());
            EXPECT_FALSE(d.cmdCancel->isVisible());
            EXPECT_TRUE(d.txtPassword->hasFocus());
            QTest::keyClicks(d.txtPassword, c.entry);
            QTest::keyClick(d.txtPassword, Qt::Key_Return);
            EXPECT_EQ(d.fraSpeed->isEnabled(), c.unlocked);
            EXPECT_EQ(d.cmdOk->isVisible(), c.unlocked);
            EXPECT_EQ(d.cmdAdapt->isVisible(), c.unlocked);
            EXPECT_EQ(d.cmdPassword->isVisible(), !c.unlocked);
            EXPECT_EQ(d.txtDA[kDispDelayBox]->isVisible(), c.delayShown);
            EXPECT_EQ(d.lblDummy[0]->isVisible(), c.delayShown);
            EXPECT_FALSE(d.txtPassword->isVisible());
            EXPECT_TRUE(d.txtPassword->text().isEmpty());
            EXPECT_TRUE(d.cmdCancel->isVisible());
        } else {
            DlgCalibrationAD d(dir.path(), prompts, lock, raw, nullptr, passwords.Checks());
            Show(&d);
            GivePassword(d.cmdPassword, d.txtPassword, c.entry);
            EXPECT_EQ(d.txtAD[0]->isEnabled(), c.unlocked);
            EXPECT_EQ(d.chkCal[1]->isEnabled(), c.unlocked);
            EXPECT_FALSE(d.chkCal[0]->isEnabled());
            EXPECT_EQ(d.txtAD[4]->isEnabled(), false);  // segment 1 is off
            EXPECT_EQ(d.cmdEven->isVisible(), c.unlocked);
            EXPECT_EQ(d.cmdOk->isVisible(), c.unlocked);
            EXPECT_EQ(d.cmdPassword->isVisible(), !c.unlocked);
            EXPECT_FALSE(d.txtPassword->isVisible());
            EXPECT_TRUE(d.cmdCancel->isVisible());
        }
        EXPECT_EQ(lock.unlocked, c.unlocked);
        ASSERT_EQ(prompts.shown.size(), c.wrongMessage ? 1u : 0u);
        if (c.wrongMessage) {
            EXPECT_EQ(prompts.shown[0].title, "User Accounts");
            EXPECT_EQ(prompts.shown[0].text,
                      "\r\nThe password you typed is incorrect.\r\n\r\nPlease retype your current password.     ");
            EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Information);
        }
    }
    // No entry reaches the history.
    for (const char* entry : {"master1", "MASTER1", "Service2", "stored9", "nope"})
        EXPECT_EQ(sHistory().find(entry), std::string::npos) << entry;
}

// Unlocked in the A/D editor, the machine settings open unlocked with no
// password button and without the delay box; unlocked there by the service
// password, the delay box shows until the dialog closes.
TEST_F(CalibrationDialogs, TheLockIsSharedAndTheDelayBoxBelongsToOneOpening) {
    Host host(dir.path());
    {
        DlgCalibrationAD ad(dir.path(), prompts, lock, raw, nullptr, passwords.Checks());
        Show(&ad);
        GivePassword(ad.cmdPassword, ad.txtPassword, "stored9");
    }
    ASSERT_TRUE(lock.unlocked);
    {
        DlgCalibration d(dir.path(), prompts, lock, host, nullptr, passwords.Checks());
        Show(&d);
        EXPECT_TRUE(d.fraSpeed->isEnabled());
        EXPECT_FALSE(d.cmdPassword->isVisible());
        EXPECT_FALSE(d.txtDA[kDispDelayBox]->isVisible());
    }
    lock.unlocked = false;
    {
        DlgCalibration d(dir.path(), prompts, lock, host, nullptr, passwords.Checks());
        Show(&d);
        GivePassword(d.cmdPassword, d.txtPassword, "service2");
        EXPECT_TRUE(d.txtDA[kDispDelayBox]->isVisible());
        Type(d.txtDA[kDispDelayBox], "35");
        EXPECT_EQ(d.txtDA[kDispDelayBox]->text(), "20");
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
        EXPECT_EQ(tMachineSetup().DispDelay, 20);
    }
    {
        DlgCalibration d(dir.path(), prompts, lock, host, nullptr, passwords.Checks());
        Show(&d);
        EXPECT_FALSE(d.txtDA[kDispDelayBox]->isVisible());
        EXPECT_EQ(d.txtDA[kDispDelayBox]->text(), "20");
    }
    // The delay the file keeps is the delay read back at the next start.
    SetCalibrationDefaults();
    ASSERT_TRUE(LoadCalibration(dir.path()));
    EXPECT_EQ(tMachineSetup().DispDelay, 20);
}

TEST_F(CalibrationDialogs, MachineSettingsBoxesAdaptAndRefusedPairs) {
    lock.unlocked = true;
    Host host(dir.path());
    {
        // OK without a change writes nothing.
        DlgCalibration d(dir.path(), prompts, lock, host, nullptr, passwords.Checks());
        Show(&d);
        EXPECT_FALSE(d.cmdAdapt->isEnabled());
        d.txtDA[1]->setFocus();  // a box visited and left unchanged is no change
        d.txtDA[3]->setFocus();
        emit d.cboLoadUnit->activated(3);  // the stored unit chosen again
        EXPECT_FALSE(d.cmdAdapt->isEnabled());
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(Exists(kCalibrationFileName));
        EXPECT_FALSE(Exists(kSettingsFileName));
        EXPECT_EQ(host.refreshes, 0);
    }
    {
        DlgCalibration d(dir.path(), prompts, lock, host, nullptr, passwords.Checks());
        Show(&d);
        Type(d.txtDA[kSpanOutputBox], "60000");
        EXPECT_EQ(d.txtDA[kSpanOutputBox]->text(), "50000");
        EXPECT_TRUE(d.cmdAdapt->isEnabled());
        Type(d.txtBuff[1], "-5");
        EXPECT_EQ(d.txtBuff[1]->text(), "");
        Type(d.txtBuff[2], "250");
        EXPECT_EQ(d.txtBuff[2]->text(), "250.00");
        // Esc puts back the text the box had when it took the focus.
        d.txtDA[4]->setFocus();
        QTest::keyClicks(d.txtDA[4], "9");
        QTest::keyClick(d.txtDA[4], Qt::Key_Escape);
        EXPECT_EQ(d.txtDA[4]->text(), "500.0");
        // The arrow keys pass over the hidden delay box and the interval.
        d.txtDA[5]->setFocus();
        QTest::keyClick(d.txtDA[5], Qt::Key_Down);
        EXPECT_TRUE(d.txtDA[0]->hasFocus());
        QTest::keyClick(d.txtDA[0], Qt::Key_Up);
        EXPECT_TRUE(d.txtDA[5]->hasFocus());

        // Equal outputs: refused with the question, nothing stored; Retry
        // returns to the dialog.
        Type(d.txtDA[kSpanOutputBox], "0");
        prompts.answers = {ScriptedPrompts::Yes};
        QTest::mouseClick(d.cmdAdapt, Qt::LeftButton);
        ASSERT_EQ(prompts.asked.size(), 1u);
        EXPECT_EQ(prompts.asked[0].title, "INPUT");
        EXPECT_EQ(prompts.asked[0].text, "Input Error");
        EXPECT_EQ(prompts.asked[0].icon, PromptIcon::Question);
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(Exists(kCalibrationFileName));
        EXPECT_FALSE(Exists(kSettingsFileName));
        EXPECT_EQ(tRangeOutput().MaxLoad[2], 0);

        // Outputs apart, equal values: refused too; Cancel closes the dialog.
        Type(d.txtDA[kSpanOutputBox], "5000");
        Type(d.txtDA[kSpanValueBox], "0");
        prompts.answers = {ScriptedPrompts::No};
        QTest::mouseClick(d.cmdAdapt, Qt::LeftButton);
        EXPECT_EQ(prompts.asked.size(), 2u);
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_FALSE(d.isVisible());
        EXPECT_FALSE(Exists(kCalibrationFileName));
        EXPECT_EQ(tRangeOutput().SpeedOut[0], SpeedOutputCal::Defaults(0));
    }
    {
        // A change applied: both files, the main window refreshed, Adapt disabled.
        DlgCalibration d(dir.path(), prompts, lock, host, nullptr, passwords.Checks());
        Show(&d);
        Type(d.txtDA[kZeroOutputBox], "1000");
        Type(d.txtDA[kZeroValueBox], "25");
        Type(d.txtDA[kSpanValueBox], "525");
        d.cboCrossHead[1]->setCurrentIndex(0);
        emit d.cboCrossHead[1]->activated(0);
        QTest::mouseClick(d.optLoad[2], Qt::LeftButton);
        QTest::mouseClick(d.cmdAdapt, Qt::LeftButton);
        EXPECT_FALSE(d.cmdAdapt->isEnabled());
        EXPECT_TRUE(Exists(kCalibrationFileName));
        EXPECT_TRUE(Exists(kSettingsFileName));
        EXPECT_EQ(host.refreshes, 1);
        EXPECT_EQ(host.ranges, std::vector<int>{2});
        EXPECT_EQ(tRangeOutput().SpeedOut[0].Coefficient, 0.125);
        EXPECT_EQ(tRangeOutput().SpeedOut[0].Offset, -100);
        EXPECT_EQ(tMachineSetup().CrossheadDir[1], 1);
        // The range option counts once: a second Adapt does not select it again.
        Type(d.txtDA[4], "450");
        QTest::mouseClick(d.cmdAdapt, Qt::LeftButton);
        EXPECT_EQ(host.ranges, std::vector<int>{2});
        EXPECT_EQ(tMachineSetup().ReturnMaxSpeed, 450);
    }
    // The error from OK closes the dialog, whichever button is chosen.
    {
        DlgCalibration d(dir.path(), prompts, lock, host, nullptr, passwords.Checks());
        Show(&d);
        Type(d.txtDA[kZeroOutputBox], "5000");
        prompts.answers = {ScriptedPrompts::Yes};
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(tRangeOutput().SpeedOut[0].ZeroOutput, 1000);
    }
}

// Stored outputs outside the boxes' 0..50000 (the file may hold them) are
// shown as they are; passing through every box leaves them shown and stored
// as they are, and an Adapt of another change keeps them.
TEST_F(CalibrationDialogs, MachineSettingsTabThroughKeepsStoredValuesBeyondTheBoxRules) {
    lock.unlocked = true;
    Host host(dir.path());
    tRangeOutput().SpeedOut[0].ZeroOutput = -10;
    tRangeOutput().SpeedOut[0].SpanOutput = 60000;
    const SpeedOutputCal stored = tRangeOutput().SpeedOut[0];
    DlgCalibration d(dir.path(), prompts, lock, host, nullptr, passwords.Checks());
    Show(&d);
    EXPECT_EQ(d.txtDA[kZeroOutputBox]->text(), "-10");
    EXPECT_EQ(d.txtDA[kSpanOutputBox]->text(), "60000");
    for (QLineEdit* box : d.txtDA) {
        if (!box->isVisibleTo(&d) || !box->isEnabled()) continue;
        box->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClick(box, Qt::Key_Tab);
    }
    for (QLineEdit* box : d.txtBuff) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
    }
    d.cboLoadUnit->setFocus();
    EXPECT_EQ(d.txtDA[kZeroOutputBox]->text(), "-10");
    EXPECT_EQ(d.txtDA[kSpanOutputBox]->text(), "60000");
    EXPECT_FALSE(d.cmdAdapt->isEnabled());

    Type(d.txtDA[4], "450");
    QTest::mouseClick(d.cmdAdapt, Qt::LeftButton);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(tMachineSetup().ReturnMaxSpeed, 450);
    EXPECT_EQ(tRangeOutput().SpeedOut[0], stored);
    EXPECT_EQ(d.txtDA[kZeroOutputBox]->text(), "-10");
    EXPECT_EQ(d.txtDA[kSpanOutputBox]->text(), "60000");
}

// The text a box shows, typed, is the value typed, though the box writes it
// again in its own format: a return speed of 100.04 (shown "100.0") takes a
// typed 100; a number too large to keep is refused and told.
TEST_F(CalibrationDialogs, MachineSettingsTakeTheShownTextTyped) {
    lock.unlocked = true;
    Host host(dir.path());
    tMachineSetup().ReturnMaxSpeed = 100.04;
    tMachineSetup().ReturnMinSpeed = 5.04;
    DlgCalibration d(dir.path(), prompts, lock, host, nullptr, passwords.Checks());
    Show(&d);
    ASSERT_EQ(d.txtDA[4]->text(), "100.0");
    Type(d.txtDA[4], "100");
    EXPECT_EQ(d.txtDA[4]->text(), "100.0");
    EXPECT_TRUE(d.cmdAdapt->isEnabled());
    Type(d.txtDA[5], "1e400");
    EXPECT_EQ(d.txtDA[5]->text(), "5.0");
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, NumberTooLargeText("1e400", tSettings().Language));
    QTest::mouseClick(d.cmdAdapt, Qt::LeftButton);
    EXPECT_EQ(tMachineSetup().ReturnMaxSpeed, 100);
    EXPECT_EQ(tMachineSetup().ReturnMinSpeed, 5.04);
}

TEST_F(CalibrationDialogs, AdEditorCaptureRefusalTabsAndDivision) {
    lock.unlocked = true;
    DlgCalibrationAD d(dir.path(), prompts, lock, raw, nullptr, passwords.Checks());
    Show(&d);
    EXPECT_TRUE(d.chkCal[0]->isChecked());
    EXPECT_FALSE(d.chkCal[0]->isEnabled());
    EXPECT_EQ(d.lblVector[0]->text(), "20.00");

    // Capture: the reading of the moment at full precision.
    raw[0] = 1.23456;
    QTest::mouseClick(d.cmdGetVolt[1], Qt::LeftButton);
    EXPECT_EQ(d.txtAD[2]->text(), "1.23");
    EXPECT_TRUE(d.cmdAdapt->isEnabled());
    QTest::mouseClick(d.cmdAdapt, Qt::LeftButton);
    EXPECT_EQ(aLinearisation()[0].InputValue[1], 1.23456);
    EXPECT_EQ(d.lblVector[0]->text(), "162.00");
    EXPECT_FALSE(d.cmdAdapt->isEnabled());
    const auto file = ReadWholeFile(dir.path() / kCalibrationFileName);
    ASSERT_TRUE(file.has_value());

    // Segment 1 on, its end below its start: refused, nothing stored.
    QTest::mouseClick(d.chkCal[1], Qt::LeftButton);
    EXPECT_TRUE(d.txtAD[4]->isEnabled());
    EXPECT_TRUE(d.lblVector[1]->isEnabled());
    Type(d.txtAD[4], "1");
    Type(d.txtAD[5], "300");
    const auto live = aLinearisation();
    prompts.answers = {ScriptedPrompts::Yes};
    QTest::mouseClick(d.cmdAdapt, Qt::LeftButton);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text,
              "Input Error\r\n\r\nLOAD: the input of point 2 (1) must lie above that of point 1 (1.23456).");
    EXPECT_EQ(prompts.asked[0].icon, PromptIcon::Warning);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(aLinearisation(), live);
    EXPECT_EQ(ReadWholeFile(dir.path() / kCalibrationFileName), file);
    EXPECT_EQ(d.txtAD[4]->text(), "1.00");

    // Another tab and back: what was typed and switched stays with its
    // channel, the other channel shows its own table.
    d.sstADch->setCurrentIndex(1);
    EXPECT_EQ(d.txtAD[2]->text(), "10.00");
    EXPECT_FALSE(d.chkCal[1]->isChecked());
    d.sstADch->setCurrentIndex(0);
    EXPECT_TRUE(d.chkCal[1]->isChecked());
    EXPECT_TRUE(d.txtAD[4]->isEnabled());
    EXPECT_EQ(d.txtAD[4]->text(), "1.00");
    EXPECT_TRUE(d.cmdAdapt->isEnabled());

    // All segments on, point 10 set, the division spreads points 1 to 9.
    for (int i = 2; i < kAdSegments; ++i) QTest::mouseClick(d.chkCal[static_cast<std::size_t>(i)], Qt::LeftButton);
    Type(d.txtAD[0], "0");
    Type(d.txtAD[1], "0");
    Type(d.txtAD[20], "100");
    Type(d.txtAD[21], "1000");
    QTest::mouseClick(d.cmdEven, Qt::LeftButton);
    EXPECT_EQ(d.txtAD[2]->text(), "10.00");
    EXPECT_EQ(d.txtAD[19]->text(), "900.00");
    QTest::mouseClick(d.chkEnable, Qt::LeftButton);
    QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(aLinearisation()[0].Enabled, -1);
    for (int i = 0; i < kAdSegments; ++i) EXPECT_DOUBLE_EQ(aLinearisation()[0].Slope[static_cast<std::size_t>(i)], 10) << i;
    EXPECT_DOUBLE_EQ(LinearizeAD(aLinearisation()[0], 42.5), 425);
    EXPECT_EQ(aLinearisation()[2], LinearisationTable::Defaults());
}

// The switches of the A/D editor act on each change of their state, from
// the mouse or from an assistive tool; the switches the editor sets itself
// when it shows another channel's table are no change.
TEST_F(CalibrationDialogs, AdEditorSwitchesActOnTheirStateAndATabIsNoChange) {
    lock.unlocked = true;
    DlgCalibrationAD d(dir.path(), prompts, lock, raw, nullptr, passwords.Checks());
    Show(&d);
    ASSERT_FALSE(d.cmdAdapt->isEnabled());
    QAccessibleInterface* segment = QAccessible::queryAccessibleInterface(d.chkCal[1]);
    ASSERT_TRUE(segment && segment->actionInterface());
    segment->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(d.chkCal[1]->isChecked());
    EXPECT_TRUE(d.txtAD[4]->isEnabled());
    EXPECT_TRUE(d.cmdAdapt->isEnabled());

    // The displacement's table, whose segment 1 is off: shown, and no
    // change of its own (Ok stores the load channel's switch only).
    Type(d.txtAD[4], "20");
    d.sstADch->setCurrentIndex(1);
    EXPECT_FALSE(d.chkCal[1]->isChecked());
    QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    EXPECT_EQ(aLinearisation()[0].SegmentOn[1], -1);
    EXPECT_EQ(aLinearisation()[1], LinearisationTable::Defaults());
}

TEST_F(CalibrationDialogs, PasswordChange) {
    ASSERT_TRUE(StoreCalibrationPassword("Stored9"));
    const std::string before = tSettings().Password.clean();
    const struct {
        const char *current, *fresh, *repeat;
        const char* message;  // the message's text, "" for none
        bool changed;
    } cases[] = {
        {"", "new1", "new1", "", false},
        {"master1", "Neu1", "neu1", "The new passwords do not match in both boxes.", false},
        {"service2", "Neu1", "Neu1", "The passwords you typed do not match", false},
        {"  MASTER1 ", " Neu1 ", "Neu1", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        prompts.shown.clear();
        DlgPasswordSet d(dir.path(), prompts, nullptr, passwords.Checks());
        Show(&d);
        EXPECT_EQ(d.windowTitle(), "Change Password");
        Type(d.txtBuff[0], c.current);
        Type(d.txtBuff[1], c.fresh);
        Type(d.txtBuff[2], c.repeat);
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        ASSERT_EQ(prompts.shown.size(), std::string(c.message).empty() ? 0u : 1u);
        if (!prompts.shown.empty()) {
            EXPECT_EQ(prompts.shown[0].text, c.message);
            EXPECT_EQ(prompts.shown[0].title, "User Accounts");
        }
        EXPECT_EQ(Exists(kSettingsFileName), c.changed);
        EXPECT_EQ(tSettings().Password.clean() != before, c.changed);
    }
    const auto bytes = ReadWholeFile(dir.path() / kSettingsFileName);
    ASSERT_TRUE(bytes.has_value());
    const std::string field(bytes->begin() + 7174, bytes->begin() + 7224);
    EXPECT_TRUE(StoredPasswordMatches(field, "neu1"));
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()).find("Neu1"), std::string::npos);
    EXPECT_EQ(sHistory().find("Neu1"), std::string::npos);
}

TEST_F(CalibrationDialogs, PasswordBoxesKeepThirtyBytes) {
    DlgPasswordSet d(dir.path(), prompts, nullptr, passwords.Checks());
    Show(&d);
    d.txtBuff[1]->setFocus();
    d.txtBuff[1]->setText(QString::fromUtf8("가나다라마바사아자차카타파하가나다라"));  // 18 syllables, 36 bytes
    QTest::keyClick(d.txtBuff[1], Qt::Key_Return);
    EXPECT_EQ(d.txtBuff[1]->text(), QString::fromUtf8("가나다라마바사아자차카타파하가"));
    QTest::keyClick(d.txtBuff[1], Qt::Key_Down);
    EXPECT_TRUE(d.txtBuff[2]->hasFocus());
    QTest::keyClick(d.txtBuff[2], Qt::Key_Down);
    EXPECT_TRUE(d.txtBuff[0]->hasFocus());
}

// Pictures of the three dialogs in both languages, the two calibration
// dialogs locked, with the password box open, and unlocked.
TEST_F(CalibrationDialogs, Screenshots) {
    const QString shots = ScreenshotDir();
    if (shots.isEmpty()) GTEST_SKIP() << "QIREL_SCREENSHOT_DIR not set";
    Host host(dir.path());
    for (int language : {1, 0}) {
        tSettings().Language = static_cast<std::int16_t>(language);
        const QString tag = language == 0 ? "_ko" : "_en";
        lock.unlocked = false;
        {
            DlgCalibration d(dir.path(), prompts, lock, host, nullptr, passwords.Checks());
            Show(&d);
            Save(&d, shots, "dlgCalibration_locked" + tag);
            QTest::mouseClick(d.cmdPassword, Qt::LeftButton);
            QTest::keyClicks(d.txtPassword, "service");
            Save(&d, shots, "dlgCalibration_password" + tag);
            QTest::keyClicks(d.txtPassword, "2");
            QTest::keyClick(d.txtPassword, Qt::Key_Return);
            Save(&d, shots, "dlgCalibration_service" + tag);
        }
        {
            DlgCalibration d(dir.path(), prompts, lock, host, nullptr, passwords.Checks());
            Show(&d);
            Save(&d, shots, "dlgCalibration_unlocked" + tag);
        }
        lock.unlocked = false;
        {
            PasswordChecks noFile = passwords.Checks();
            noFile.installationRead = [] { return false; };
            DlgCalibration d(dir.path(), prompts, lock, host, nullptr, noFile);
            Show(&d);
            Save(&d, shots, "dlgCalibration_noInstallation" + tag);
            DlgCalibrationAD ad(dir.path(), prompts, lock, raw, nullptr, noFile);
            Show(&ad);
            Save(&ad, shots, "dlgCalibrationAD_noInstallation" + tag);
        }
        lock.unlocked = false;
        {
            DlgCalibrationAD d(dir.path(), prompts, lock, raw, nullptr, passwords.Checks());
            Show(&d);
            Save(&d, shots, "dlgCalibrationAD_locked" + tag);
            QTest::mouseClick(d.cmdPassword, Qt::LeftButton);
            QTest::keyClicks(d.txtPassword, "master1");
            Save(&d, shots, "dlgCalibrationAD_password" + tag);
            QTest::keyClick(d.txtPassword, Qt::Key_Return);
            QTest::mouseClick(d.chkCal[1], Qt::LeftButton);
            QTest::mouseClick(d.chkCal[2], Qt::LeftButton);
            Save(&d, shots, "dlgCalibrationAD_unlocked" + tag);
        }
        {
            DlgPasswordSet d(dir.path(), prompts, nullptr, passwords.Checks());
            Show(&d);
            QTest::keyClicks(d.txtBuff[0], "master1");
            Save(&d, shots, "dlgPasswordSet" + tag);
        }
    }
}

}  // namespace
}  // namespace qirel
