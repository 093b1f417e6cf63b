// The program's look on every platform: the Fusion style (with a focus that
// shows: see MakeProgramStyle), a Latin window font
// (DejaVu Sans, 9 pt) whose full stop reads as one, NanumGothic for the
// Hangul it lacks (both installed by the setup script), and Qt's own texts
// (standard buttons, file dialogs) in the program's language.
#pragma once

class QApplication;
class QStyle;

namespace qirel {

// The families of the window font, in the order Qt tries them for each
// character: "DejaVu Sans", then "NanumGothic".
inline constexpr const char* kLatinFontFamily = "DejaVu Sans";
inline constexpr const char* kHangulFontFamily = "NanumGothic";

void ApplyProgramLook(QApplication& app);

// The program's style: Fusion, with the keyboard's focus drawn as a frame of
// two pixels in the highlight colour (Fusion's own is a faint tint) and, on
// a check box or option button without a caption, drawn around its box
// rather than inside it. The caller owns it.
QStyle* MakeProgramStyle();

// Qt's translations of its own texts for `language`: Korean for 0 (when the
// system has them), Qt's English for any other value. Returns whether Qt's
// texts are now in that language.
bool ApplyQtLanguage(int language);

}  // namespace qirel
