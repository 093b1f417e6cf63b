// Texts typed over a measured value that hold no number as a whole: each is
// refused, never read as the number it starts with.
#pragma once

namespace qirel::test {

inline constexpr const char* kNoNumberTexts[] = {"abc", "", "x12", "1,5", "12 34", "7..5", "0x10", "1e"};

}  // namespace qirel::test
