// The program's own parts behind the window: the dialogs of the built
// subsystems open from their commands.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>

#include "core/settings.h"
#include "graph/graph_mouse.h"
#include "graph/stored_curves.h"
#include "mainwindow/ui/program_parts.h"
#include "support/temp_dir.h"
#include "support/when_shown.h"

namespace qirel {
namespace {

TEST(ProgramParts, TheAsciiConversionOpensOverTheWindow) {
    TempDir dir;
    SetSettingsDefaults(dir.path());
    ProgramParts parts = MakeProgramParts(dir.path());
    ASSERT_TRUE(parts.dialogs->Has(Command::TextAscii));
    FrmMain w(parts.Services(dir.path()));
    parts.AttachTo(w);
    QString shown;
    QWidget* parent = nullptr;
    WhenShown<QDialog>([&](QDialog* d) {
        shown = d->objectName();
        parent = d->parentWidget();
        d->reject();
    });
    w.RunCommand(Command::TextAscii);
    EXPECT_EQ(shown.toStdString(), "dlgTextview");
    EXPECT_EQ(parent, &w);
}

TEST(ProgramParts, TheYieldSetupAndTheYieldByHandAreThePrograms) {
    TempDir dir;
    SetSettingsDefaults(dir.path());
    ProgramParts parts = MakeProgramParts(dir.path());
    EXPECT_TRUE(parts.dialogs->Has(Command::Yield));
    {
        FrmMain w(parts.Services(dir.path()));
        EXPECT_FALSE(w.chkReYield->isEnabled());
        parts.AttachTo(w);
        EXPECT_TRUE(w.chkReYield->isEnabled());
        EXPECT_EQ(AttachedCurveOverlay(), parts.marks.get());
        EXPECT_EQ(AttachedManualYield(), parts.handYield.get());
    }
    parts.marks.reset();
    parts.handYield.reset();
    EXPECT_EQ(AttachedCurveOverlay(), nullptr);
    EXPECT_EQ(AttachedManualYield(), nullptr);
}

}  // namespace
}  // namespace qirel
