// The program's own parts with the simulated indicator on a pseudo-terminal:
// when the device goes away, the main window's status bar and history say
// the port was lost. With QIREL_SCREENSHOT_DIR set, the window is saved as
// "port_lost.png" for looking at.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <stdlib.h>

#include "core/fileio.h"
#include "core/history.h"
#include "core/settings_record.h"
#include "machine/comm_link.h"
#include "machine/reading_dispatch.h"
#include "machine/ui/sim_process.h"
#include "mainwindow/ui/fakes.h"
#include "mainwindow/ui/program_parts.h"

using namespace qirel;
using test::SimProcess;
using test::WaitFor;

TEST(LostPort, StatusBarAndHistorySayThePortWasLost) {
    TempDir folder;
    std::filesystem::create_directories(folder.path() / "sim");
    SimProcess sim(folder.path() / "sim", {"--baud", "0"});
    ASSERT_FALSE(sim.Path().empty());
    std::string map = "COM1=" + sim.Path() + "\n";
    for (int n = 2; n <= 16; ++n) map += "COM" + std::to_string(n) + "=" + (folder.path() / "absent").string() + "\n";
    ASSERT_TRUE(WriteFileAtomic(folder.path() / "ports.map", map));
    ::setenv("QIREL_PORTS_MAP", (folder.path() / "ports.map").c_str(), 1);

    WindowOperator messages;
    ProgramParts parts = MakeProgramParts(folder.path(), messages);
    MainWindowServices services = parts.Services(folder.path());
    {
        FrmMain w(services);
        parts.AttachTo(w);
        ASSERT_TRUE(w.Load());
        tSettings().Language = 1;
        w.show();
        w.Activate();
        ASSERT_EQ(tComm().PortOpen, -1);
        ASSERT_TRUE(WaitFor([&parts] { return parts.live->tFrameHandover.Count >= 3; }));
        EXPECT_TRUE(w.StatusPanel(1).isEmpty());

        sim.Process().kill();
        ASSERT_TRUE(WaitFor([] { return tComm().PortOpen == 0; }));
        EXPECT_EQ(w.StatusPanel(1).toStdString(), "Com1 Serial Port Lost");
        EXPECT_NE(sHistory().find("Port Lost: Com1 (" + sim.Path() + ")"), std::string::npos);
        EXPECT_TRUE(w.ResultArea().ForTests().txtStatusBox->toPlainText().contains("Port Lost: Com1"));
        EXPECT_TRUE(messages.shown.empty());

        const QString dir = qEnvironmentVariable("QIREL_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QApplication::processEvents();
            EXPECT_TRUE(w.grab().save(dir + "/port_lost.png"));
        }
        w.close();  // the exit asks, the fake answers Yes
    }
    ::unsetenv("QIREL_PORTS_MAP");
}
