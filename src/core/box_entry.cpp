/*
 * Builds the refusal messages of the input boxes in Korean or English. Most messages put the typed
 * text in double quotes and append the sentence of the chosen language. For "1e400" in English,
 * NumberTooLargeText gives "\"1e400\" is beyond the numbers the program can keep. The value stays
 * as it was." All these messages share one title.
 */
#include "core/box_entry.h"

#include "core/language.h"

namespace qirel {

namespace {

// Each text follows the closing quote directly, so the English ones begin with a space.
constexpr LanguageText kTooLarge{"은(는) 다룰 수 있는 수의 범위를 벗어납니다. 값은 그대로입니다.",
                                 " is beyond the numbers the program can keep. The value stays as it was."};
constexpr LanguageText kNoNumber{"은(는) 수가 아닙니다. 값은 그대로입니다.", " is no number. The value stays as it was."};
constexpr LanguageText kBeyondInUnits{
    "은(는) 시료의 단위로 다룰 수 있는 수의 범위를 벗어납니다. 값은 그대로입니다.",
    " gives a value beyond the numbers the program can keep in the sample's units. The value stays as it was."};
constexpr LanguageText kAreaTooLarge{"이 크기들의 단면적은 다룰 수 있는 수의 범위를 벗어납니다. 값은 그대로입니다.",
                                     "The area of these sizes is beyond the numbers the program can keep. "
                                     "The value stays as it was."};
// The two ends go before each part.
constexpr LanguageText kRangeFrom{"부터 ", "The range from "};
constexpr LanguageText kRangeTo{"까지의 범위는 다룰 수 있는 수의 범위를 벗어납니다. 범위는 그대로입니다.",
                                " is beyond the numbers the program can keep. The range stays as it was."};
constexpr LanguageText kTitle{"입력 오류", "Input Error"};

}  // namespace

std::string NumberTooLargeText(std::string_view typed, int language) {
    return "\"" + std::string(typed) + "\"" + std::string(kTooLarge.In(language));
}

std::string NoNumberText(std::string_view typed, int language) {
    return "\"" + std::string(typed) + "\"" + std::string(kNoNumber.In(language));
}

std::string BeyondInUnitsText(std::string_view typed, int language) {
    return "\"" + std::string(typed) + "\"" + std::string(kBeyondInUnits.In(language));
}

// No typed text is quoted here, only the fixed sentence.
std::string AreaTooLargeText(int language) { return std::string(kAreaTooLarge.In(language)); }

std::string RangeTooWideText(std::string_view min, std::string_view max, int language) {
    const std::string from = "\"" + std::string(min) + "\"", to = "\"" + std::string(max) + "\"";
    // In Korean both quoted ends come first, each followed by its part. In English, "-1e308" and
    // "1e308" give "The range from \"-1e308\" to \"1e308\" is beyond the numbers the program can
    // keep. The range stays as it was."
    if (language == kLanguageKorean) return from + std::string(kRangeFrom.In(language)) + to + std::string(kRangeTo.In(language));
    return std::string(kRangeFrom.In(language)) + from + " to " + to + std::string(kRangeTo.In(language));
}

std::string NumberTooLargeTitle(int language) { return std::string(kTitle.In(language)); }

}  // namespace qirel
