// The program's own parts behind the window: the dialogs of the built
// subsystems open from their commands.
#include <gtest/gtest.h>

#include <QDialog>

#include "core/settings.h"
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

}  // namespace
}  // namespace qirel
