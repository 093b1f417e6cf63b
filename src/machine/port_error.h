// The message that tells the operator the indicator's port did not open.
#pragma once

#include "core/prompts.h"

namespace qirel {

// The port error box: "Com" + port + " 통신포트를 열수 없습니다. " titled
// "통신오류" (Korean, 0) or "Com" + port + " Serial Port Error     " titled
// "Port Error" (English, 1), with the error icon; any other language shows
// nothing.
void ShowPortError(Prompts& prompts, int language, int port);

}  // namespace qirel
