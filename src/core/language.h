// The languages of the program's texts (the settings' Language code), and
// a text in both of them. Texts that depend on the language are kept as
// tables of these, beside the code that shows them.
#pragma once

#include <optional>
#include <string_view>

namespace qirel {

inline constexpr int kLanguageKorean = 0;
inline constexpr int kLanguageEnglish = 1;

struct LanguageText {
    std::string_view korean;
    std::string_view english;

    // Korean for kLanguageKorean, English for any other code.
    constexpr std::string_view In(int language) const { return language == kLanguageKorean ? korean : english; }
    // Korean or English for their own codes; nothing for any other code
    // (where the program then shows nothing, or leaves what it shows).
    constexpr std::optional<std::string_view> Exactly(int language) const {
        if (language == kLanguageKorean) return korean;
        if (language == kLanguageEnglish) return english;
        return std::nullopt;
    }
};

// A message box's text and title.
struct LanguageMessage {
    LanguageText text;
    LanguageText title;
};

}  // namespace qirel
