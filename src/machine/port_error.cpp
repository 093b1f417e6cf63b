/*
 * Shows the port error box, putting "Com" and the port number before the message text of the
 * chosen language.
 */
#include "machine/port_error.h"

#include <string>

#include "core/language.h"

namespace qirel {

namespace {

// The port's name goes before the text.
constexpr LanguageMessage kPortError{{" 통신포트를 열수 없습니다. ", " Serial Port Error     "}, {"통신오류", "Port Error"}};

}  // namespace

void ShowPortError(Prompts& prompts, int language, int port) {
    const auto text = kPortError.text.Exactly(language);
    // When the message has no text for the language, no box is shown.
    if (!text) return;
    prompts.Show("Com" + std::to_string(port) + std::string(*text), *kPortError.title.Exactly(language),
                 PromptIcon::Critical);
}

}  // namespace qirel
