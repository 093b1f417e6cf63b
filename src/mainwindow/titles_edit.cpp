/*
 * Applies the titles dialog's per-box length limits, trimming, change marking and wrap-around
 * order.
 */
#include "mainwindow/titles_edit.h"

#include "core/fixed_text.h"
#include "core/support_func.h"

namespace qirel {

int TitleBoxMaxLength(int box) { return box >= kRemarkTitleBox ? 49 : 29; }

int TitleBoxKeptBytes(int box) { return box == kCompanyBox ? 49 : 29; }

std::string CommitTitleBox(int box, std::string_view text) {
    return CutToBytes(TrimBlanks(text), static_cast<std::int16_t>(TitleBoxKeptBytes(box)));
}

bool TitleBoxMarksChange(int box, std::string_view committed, std::string_view old) {
    return box >= 0 && box <= kRemarkTitleBox && committed != old;
}

// C++ % keeps the sign of a negative left side, so n is added: box 0, step -1 gives (-1 % 12 + 12)
// % 12 = 11.
int NextTitleBox(int box, int step) {
    const int n = kTitleBoxes;
    return ((box + step) % n + n) % n;
}

}  // namespace qirel
