#include "machine/port_error.h"

#include <string>

namespace qirel {

void ShowPortError(Prompts& prompts, int language, int port) {
    const std::string com = "Com" + std::to_string(port);
    if (language == 0) prompts.Show(com + " 통신포트를 열수 없습니다. ", "통신오류", PromptIcon::Critical);
    else if (language == 1) prompts.Show(com + " Serial Port Error     ", "Port Error", PromptIcon::Critical);
}

}  // namespace qirel
