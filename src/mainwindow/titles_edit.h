// The rules of the test-information titles dialog: twelve boxes (the ten
// field titles, the remark title and the company text), how much of each is
// kept, which edits mark a title as changed, and the arrow-key order.
#pragma once

#include <string>
#include <string_view>

namespace qirel {

inline constexpr int kTitleBoxes = 12;
inline constexpr int kRemarkTitleBox = 10;
inline constexpr int kCompanyBox = 11;

// Characters a box accepts while typing: 29 for the field titles, 49 for
// the remark title and the company text.
int TitleBoxMaxLength(int box);

// Code page 949 bytes a box keeps when it is left: 29 for every title (the
// remark title too), 49 for the company text.
int TitleBoxKeptBytes(int box);

// The text a box keeps when it is left (or Enter is pressed): trimmed of
// blanks, then whole characters dropped from the end until it fits.
std::string CommitTitleBox(int box, std::string_view text);

// A title box (0..10) whose committed text differs from the text it had when
// it took the focus marks that title as changed; the company box never does.
bool TitleBoxMarksChange(int box, std::string_view committed, std::string_view old);

// The box the Up (step -1) or Down (step +1) key moves to: every box takes
// part and the order wraps from box 0 to box 11 and back.
int NextTitleBox(int box, int step);

}  // namespace qirel
