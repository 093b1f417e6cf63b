// The machine link while no serial link is built into the program: the
// indicator's port never opens, and the operator is told so at start-up as
// for a port that is not there.
#pragma once

#include "core/prompts.h"
#include "mainwindow/seams.h"

namespace qirel {

class AbsentPortLink : public NullMachineLink {
public:
    explicit AbsentPortLink(Prompts& prompts) : prompts_(prompts) {}
    // tComm().PortOpen = 0 and the port error box of the language; false.
    bool CommOpen() override;

private:
    Prompts& prompts_;
};

}  // namespace qirel
