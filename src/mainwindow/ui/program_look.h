// The program's look on every platform: the Fusion style and the window font
// "굴림" 9 pt, which fontconfig does not know on Linux and which therefore
// falls back to a Korean font (NanumGothic, installed by the setup script).
#pragma once

class QApplication;

namespace qirel {

void ApplyProgramLook(QApplication& app);

}  // namespace qirel
