// The serial port dialog, offscreen: the lists it shows for the stored
// settings, its captions, Enter as Cancel, and OK writing "SetCom.cfg".
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "core/fileio.h"
#include "free_terminal.h"
#include "machine/live_readings.h"
#include "machine/comm_link.h"
#include "machine/ui/dlg_comm.h"
#include "machine/ui/serial_link.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {


// A pseudo-terminal that stands in for a serial port.
class Pty {
public:
    // When OpenFreeTerminal fails it returns a negative value, leaving the path empty; the
    // destructor then has nothing to close.
    Pty() {
        master_ = sim::OpenFreeTerminal();
        if (master_ >= 0) path_ = ::ptsname(master_);
    }
    ~Pty() {
        if (master_ >= 0) ::close(master_);
    }
    const std::string& Path() const { return path_; }

private:
    int master_ = -1;
    std::string path_;
};

class DlgCommTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("QIREL_PORTS_MAP");
        // The comm settings are reset for each test, because tests read and write tComm()
        // directly.
        tComm() = CommSettings::Defaults();
        // COM1: a terminal; COM2: nothing there; COM3: a file that is no
        // serial port; the rest do not exist either.
        notAPort = (dir.path() / "not-a-port").string();
        ASSERT_TRUE(WriteFileAtomic(notAPort, std::string_view("x")));
        std::string map = "COM1=" + pty.Path() + "\nCOM3=" + notAPort + "\n";
        // All sixteen COM names are mapped, so the port list always has 16 entries; only COM1 can
        // really be opened.
        for (int n : {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
            map += "COM" + std::to_string(n) + "=" + (dir.path() / ("absent" + std::to_string(n))).string() + "\n";
        ASSERT_TRUE(WriteFileAtomic(dir.path() / "ports.map", map));
        link = std::make_unique<SerialLink>(dir.path(), live);
        // Language is read through the lambda on each call, so changing `language` later affects
        // dialogs built afterwards and the question asked on OK.
        link->Language = [this] { return language; };
        // The link's prompts are kept apart from the dialog's `questions`, so a test can tell
        // which side spoke.
        link->SetPrompts(&prompts);
    }

    TempDir dir;
    ScriptedPrompts prompts;
    // The dialog's own prompts: its question.
    ScriptedPrompts questions;
    Pty pty;
    std::string notAPort;
    LiveReadings live;
    std::unique_ptr<SerialLink> link;
    std::int16_t language = 1;
};

TEST_F(DlgCommTest, PortsTheProbeCouldNotOpenAreMarked) {
    // The scan probes each mapped path, and a port it cannot open gets "_x" added to its name.
    link->CommPortScan();
    dlgComm dlg(*link, questions);
    ASSERT_EQ(dlg.cboPort->count(), 16);
    EXPECT_EQ(dlg.cboPort->itemText(0), QString::fromStdString("COM1 (" + pty.Path() + ")"));
    EXPECT_EQ(dlg.cboPort->itemText(1), QString::fromStdString("COM2_x (" + (dir.path() / "absent2").string() + ")"));
    EXPECT_EQ(dlg.cboPort->itemText(2), QString::fromStdString("COM3_x (" + notAPort + ")"));
    // The item data holds the port number counting from 1, whatever the mark on the name.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(dlg.cboPort->itemData(i).toInt(), i + 1);
    // A marked port can still be chosen.
    dlg.cboPort->setCurrentIndex(2);
    EXPECT_EQ(dlg.cboPort->currentData().toInt(), 3);
}

TEST_F(DlgCommTest, StoredSettingsSelectTheirEntries) {
    struct Case {
        std::int16_t port;
        std::int32_t baud;
        const char* parity;
        std::int16_t dataBits, stopBits;
        int portIndex;
        const char* rate;
        const char* parityText;
        const char* dataText;
        const char* stopText;
    };
    // A port's entry index is Port minus 1; ports 0 and 17 fall outside 1 to 16 and select entry
    // 0; unlisted baud, parity and bit values fall back to 4800, NONE, 8 and 1. SCOPED_TRACE tells
    // the cases apart by baud.
    const Case cases[] = {
        {1, 19200, "N", 8, 1, 0, "19200 bps", "NONE", "8", "1"},
        {16, 2400, "E", 7, 2, 15, "2400 bps", "EVEN", "7", "2"},
        {5, 256000, "O", 8, 1, 4, "256000 bps", "ODD", "8", "1"},
        {3, 4800, "N", 8, 1, 2, "4800 bps", "NONE", "8", "1"},
        {0, 12345, "X", 5, 3, 0, "4800 bps", "NONE", "8", "1"},  // nothing listed: the fallbacks
        {17, 0, "", 0, 0, 0, "4800 bps", "NONE", "8", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baud);
        tComm().Port = c.port;
        tComm().Baud = c.baud;
        tComm().Parity = c.parity;
        tComm().DataBits = c.dataBits;
        tComm().StopBits = c.stopBits;
        dlgComm dlg(*link, questions);
        EXPECT_EQ(dlg.cboPort->currentIndex(), c.portIndex);
        EXPECT_EQ(dlg.cboBaudRate->currentText(), c.rate);
        EXPECT_EQ(dlg.cboParity->currentText(), c.parityText);
        EXPECT_EQ(dlg.cboDataBit->currentText(), c.dataText);
        EXPECT_EQ(dlg.cboStopBit->currentText(), c.stopText);
    }
}

TEST_F(DlgCommTest, CaptionsByLanguage) {
    struct Case {
        std::int16_t language;
        const char* title;
        const char* labels[5];
        const char* ok;
        const char* cancel;
    };
    // Language 0 and language 7 give different Korean wordings of the same captions.
    const Case cases[] = {
        {0, "통신설정", {"포토:", "속도:", "패리티 비트:", "데이터 비트:", "스톱 비트:"}, "확인", "취소"},
        {1, "Port Setup", {"Port:", "Baudrate:", "Parity Bit:", "Data Bit:", "Stop Bit:"}, "Ok", "Cancel"},
        {7, "통신 설정", {"포트:", "속도:", "패리티비트:", "데이터비트:", "스톱비트:"}, "확인", "취소"},
    };
    for (const Case& c : cases) {
        language = c.language;
        dlgComm dlg(*link, questions);
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.title));
        for (int i = 0; i < 5; ++i) EXPECT_EQ(dlg.lblTitle[i]->text(), QString::fromUtf8(c.labels[i]));
        EXPECT_EQ(dlg.cmdOk->text(), QString::fromUtf8(c.ok));
        EXPECT_EQ(dlg.cmdCancel->text(), QString::fromUtf8(c.cancel));
    }
}

TEST_F(DlgCommTest, EnterAndEscCancel) {
    // Each key is tried with focus on the dialog and on the list; changing the baud entry first
    // shows that nothing is stored and no SetCom.cfg is written.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        for (bool focusOnList : {false, true}) {
            tComm().Baud = 9600;
            dlgComm dlg(*link, questions);
            dlg.show();
            dlg.activateWindow();
            QApplication::setActiveWindow(&dlg);
            if (focusOnList) dlg.cboBaudRate->setFocus();
            dlg.cboBaudRate->setCurrentIndex(4);
            // The focus widget can be null offscreen, so the key goes to the dialog in that case;
            // OK must never hold focus, or Enter would press it.
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &dlg;
            EXPECT_NE(qobject_cast<QPushButton*>(target), dlg.cmdOk);
            QTest::keyClick(target, key);
            EXPECT_EQ(dlg.result(), QDialog::Rejected) << key;
            EXPECT_FALSE(dlg.isVisible()) << key;
            EXPECT_EQ(tComm().Baud, 9600);
            EXPECT_FALSE(std::filesystem::exists(dir.path() / "SetCom.cfg"));
        }
    }
}

TEST_F(DlgCommTest, OkWritesTheSettingsEvenWhenThePortFailsToOpen) {
    questions.answers = {ScriptedPrompts::Yes};
    tComm().Port = 1;
    // 31337 is not in the list, so the dialog shows 4800, and OK saves 4800.
    tComm().Baud = 31337;  // shown as "4800 bps", and stored as shown
    dlgComm dlg(*link, questions);
    int opened = 0;
    dlg.PortOpened = [&] { ++opened; };
    dlg.show();
    dlg.cboPort->setCurrentIndex(1);  // COM2: nothing there
    dlg.cboParity->setCurrentIndex(0);
    dlg.cboDataBit->setCurrentIndex(0);
    dlg.cboStopBit->setCurrentIndex(1);
    // OK asks the dialog's question first; with Yes it saves the settings, then tries to open the
    // chosen port.
    QTest::mouseClick(dlg.cmdOk, Qt::LeftButton);

    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].title, "Serial Port Change");
    EXPECT_EQ(questions.asked[0].text, "Serial Port Change ?");
    EXPECT_EQ(questions.asked[0].icon, PromptIcon::Question);
    // The link tells the operator through the program's prompts.
    ASSERT_EQ(prompts.shown.size(), 1u);
    // The failure text comes through the link's prompts, not through the dialog's questions.
    EXPECT_EQ(prompts.shown[0].text, "Com2 Serial Port Error     ");
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(tComm().Port, 2);
    // PortOpen is 0 after a failed open and -1 after a successful one, as the next test checks;
    // PortOpened is not called on failure.
    EXPECT_EQ(tComm().PortOpen, 0);
    EXPECT_EQ(opened, 0);

    const auto file = ReadWholeFile(dir.path() / "SetCom.cfg");
    ASSERT_TRUE(file);
    // The file is compared byte for byte, so any change to the order or width of the saved fields
    // fails here.
    const Bytes expected = {0, 0, 2, 0, 0xC0, 0x12, 0, 0, 1, 0, 'E', 7, 0, 2, 0};  // 4800 baud, "E", 7, 2
    EXPECT_EQ(*file, expected);
}

TEST_F(DlgCommTest, OkOpensTheChosenPortWithTheNewSettings) {
    questions.answers = {ScriptedPrompts::Yes};
    language = 0;
    tComm().Port = 2;
    dlgComm dlg(*link, questions);
    // What every opening sends is queued once the port is open.
    int opened = 0;
    // The callback checks that the port is already open when it runs, and counts how many times it
    // is called.
    dlg.PortOpened = [&] {
        EXPECT_TRUE(link->PortOpen());
        ++opened;
    };
    dlg.show();
    dlg.cboPort->setCurrentIndex(0);
    dlg.cboBaudRate->setCurrentIndex(8);  // 115200
    QTest::mouseClick(dlg.cmdOk, Qt::LeftButton);
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].title, "통신 설정 변경");
    EXPECT_EQ(questions.asked[0].text, "통신 설정을 변경하시겠습니까?");
    EXPECT_EQ(tComm().PortOpen, -1);
    EXPECT_TRUE(link->PortOpen());
    EXPECT_EQ(opened, 1);
    termios line{};
    // The speed is read back from the opened handle, which shows the new baud rate reached the
    // terminal.
    ASSERT_EQ(::tcgetattr(link->PortHandle(), &line), 0);
    EXPECT_EQ(::cfgetospeed(&line), B115200);
    EXPECT_EQ(link->PortDevice(), pty.Path());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "SetCom.cfg"));
}

TEST_F(DlgCommTest, OkAnsweredNoChangesNothing) {
    // Answering No leaves the dialog open, keeps the old port and its open link, and writes no
    // file.
    questions.answers = {ScriptedPrompts::No};
    ASSERT_TRUE(link->CommOpen());
    dlgComm dlg(*link, questions);
    dlg.show();
    dlg.cboPort->setCurrentIndex(1);
    QTest::mouseClick(dlg.cmdOk, Qt::LeftButton);
    EXPECT_EQ(questions.asked.size(), 1u);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(tComm().Port, 1);
    EXPECT_EQ(tComm().PortOpen, -1);
    EXPECT_TRUE(link->PortOpen());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "SetCom.cfg"));

    // With a language that has no question, OK does nothing at all.
    language = 5;
    QTest::mouseClick(dlg.cmdOk, Qt::LeftButton);
    EXPECT_EQ(questions.asked.size(), 1u);
    EXPECT_TRUE(dlg.isVisible());
}

}  // namespace
}  // namespace qirel
