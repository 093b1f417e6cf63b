// The loaded samples as the main window sees them while its file commands
// are not part of it: their number, the rebuilding of their shown points, and
// their release at exit. The file commands that fill the set report that
// they are not built.
#pragma once

#include "core/prompts.h"
#include "mainwindow/seams.h"

namespace qirel {

class LoadedSetCommands : public NullFileCommands {
public:
    explicit LoadedSetCommands(Prompts& prompts) : prompts_(prompts) {}
    int SampleCount() const override;
    void RebuildDisplayCurve(int slot) override;
    // Offers the edited test information to the loaded files (when any field
    // was edited), tells the operator which files could not take it, puts
    // back the test information of before the loading and empties the set.
    void ReleaseAtExit() override;
    void ReleaseWithoutQuestions() override;

private:
    Prompts& prompts_;
};

}  // namespace qirel
