// The loaded samples as the main window sees them: their number, the
// rebuilding of their shown points, and their release at exit. The file
// commands that fill the set (Open, lot lists, Save As, Clear, the result
// export, smoothing) are not built yet and report so.
#pragma once

#include "mainwindow/seams.h"

namespace qirel {

class LoadedSetCommands : public NullFileCommands {
public:
    explicit LoadedSetCommands(MessageBoxes& messages) : messages_(messages) {}
    int SampleCount() const override;
    void RebuildDisplayCurve(int slot) override;
    // Offers the edited test information to the loaded files (when any field
    // was edited), tells the operator which files could not take it, puts
    // back the test information of before the loading and empties the set.
    void ReleaseAtExit() override;

private:
    MessageBoxes& messages_;
};

}  // namespace qirel
