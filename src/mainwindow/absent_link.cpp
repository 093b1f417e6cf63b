#include "mainwindow/absent_link.h"

#include <string>

#include "core/comm_settings.h"
#include "core/settings.h"

namespace qirel {

void ShowPortError(MessageBoxes& messages, int language, int port) {
    const std::string com = "Com" + std::to_string(port);
    if (language == 0) messages.Show(com + " 통신포트를 열수 없습니다. ", "통신오류", MsgIcon::Critical);
    else if (language == 1) messages.Show(com + " Serial Port Error     ", "Port Error", MsgIcon::Critical);
}

std::int16_t AbsentPortLink::CommOpen() {
    tComm.PortOpen = 0;
    ShowPortError(messages_, tSettings.Language, tComm.Port);
    return 0;
}

}  // namespace qirel
