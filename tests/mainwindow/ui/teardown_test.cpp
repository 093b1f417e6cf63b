// The main window taken down with the program's own parts while one of the
// controls other objects watch (the condition panel's boxes, the range
// editor's boxes, the jog buttons and speed boxes, the graph, the result
// grid, the file name label) has the focus or is held: no watcher may reach a
// control or a part that is already gone (the sanitizer build reports any
// such access).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/fileio.h"
#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "graph/grid.h"
#include "mainwindow/ui/fakes.h"
#include "mainwindow/ui/program_parts.h"
#include "support/temp_dir.h"
#include "mainwindow/ui/frm_main_panel.h"

namespace qirel {
namespace {

TEST(Teardown, TheWindowGoesWhileAWatchedControlHasTheFocus) {
    const struct {
        const char* name;
        int index;  // -1 a single control, -2 one the window keeps but does not name
        // What the operator did last before the window went.
        std::function<void(FrmMain&, QWidget*)> act;
    } cases[] = {
        {"txtDataBuff", 0, {}},
        {"txtRemark", -2, {}},
        {"txtBuff", 0, {}},
        {"txtAnaBuff", 0, {}},
        {"txtMotor", 0, {}},
        {"txtMaster", 0,
         [](FrmMain& w, QWidget*) {  // the range editor opened on a tick label
             RedrawAxes(w.Screen());
             QTest::mouseClick(w.GraphArea().ForTests().lblY[2], Qt::RightButton);
         }},
        {"cmdUpFast", -1, [](FrmMain&, QWidget* c) { QTest::mousePress(c, Qt::LeftButton); }},  // held
        {"graMain", -1, [](FrmMain&, QWidget* c) { QTest::mousePress(c, Qt::LeftButton, {}, QPoint(40, 40)); }},
        {"grdResult", -1, {}},
    };
    TempDir folder;
    // No port of this machine is opened.
    ASSERT_TRUE(WriteFileAtomic(folder.path() / "ports.map", "COM1=" + (folder.path() / "absent").string() + "\n"));
    ::setenv("QIREL_PORTS_MAP", (folder.path() / "ports.map").c_str(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowOperator messages;
        ProgramParts parts = MakeProgramParts(folder.path(), messages);
        MainWindowServices services = parts.Services(folder.path());
        auto w = std::make_unique<FrmMain>(services);
        parts.AttachTo(*w);
        ASSERT_TRUE(w->Load());
        w->resize(1200, 900);
        w->show();
        w->Activate();
        QApplication::processEvents();
        auto* control = c.index == -2 ? w->Conditions().ForTests().txtRemark : qobject_cast<QWidget*>(w->Control(c.name, c.index));
        ASSERT_NE(control, nullptr);
        if (c.act) c.act(*w, control);
        control->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(control->hasFocus());
        w.reset();
        QApplication::processEvents();
        LoadedSamples().Clear();
    }
    ::unsetenv("QIREL_PORTS_MAP");
}

}  // namespace
}  // namespace qirel
