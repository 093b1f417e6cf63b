// A window's captions as a table: each control with its text in Korean and
// English, set in one pass when the window takes the settings' language.
#pragma once

#include <initializer_list>
#include <string_view>

#include <QString>

#include "core/language.h"

class QObject;

namespace qirel {

// A control and its caption: the text of a button, a label or an action, the
// title of a frame, or the title of a window.
struct ControlCaption {
    QObject* control;
    LanguageText text;
};

// Sets each control's caption in `language`: Korean for kLanguageKorean,
// English for any other code.
void SetCaptions(std::initializer_list<ControlCaption> captions, int language);

// A text of such a table as the window shows it.
QString CaptionIn(const LanguageText& text, int language);

}  // namespace qirel
