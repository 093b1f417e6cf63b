// The machine link while no serial link is built into the program: the
// indicator's port never opens, and the operator is told so at start-up as
// for a port that is not there.
#pragma once

#include "mainwindow/seams.h"

namespace qirel {

class AbsentPortLink : public NullMachineLink {
public:
    explicit AbsentPortLink(MessageBoxes& messages) : messages_(messages) {}
    // tComm.PortOpen = 0 and the port error box of the language; 0.
    std::int16_t CommOpen() override;

private:
    MessageBoxes& messages_;
};

// The port error box: "Com" + port + " 통신포트를 열수 없습니다. " titled
// "통신오류" (Korean, 0) or "Com" + port + " Serial Port Error     " titled
// "Port Error" (English, 1); any other language shows nothing.
void ShowPortError(MessageBoxes& messages, int language, int port);

}  // namespace qirel
