// The fixed texts of the main window in Korean and English, and the texts
// that combine words with the machine's load ranges.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/language.h"

namespace qirel {

inline constexpr std::string_view kMainWindowTitle = "Qirel (Velbrix) (ver 2019/07/04)";

// Which property of a control a text is written to.
enum class TextRole {
    Caption,  // menu item, frame, label, button, check box, option (a single "&" marks the access key)
    ToolTip,  // shown unchanged
    Tab,      // title of page `index` of a tab panel
};

// A control of the main window: its name and, for control arrays, tab pages
// and toolbar positions, its index (-1 for a single control).
struct TextTarget {
    std::string_view control;
    int index = -1;
    TextRole role = TextRole::Caption;
    friend bool operator==(const TextTarget&, const TextTarget&) = default;
};

// One text of the language table: Korean, English, and the text the window
// is built with, which stays in place when the language is neither 0 nor 1.
struct CaptionEntry {
    TextTarget target;
    std::string_view korean;
    std::string_view english;
    std::string_view built;
};

// One text that reads the same in both languages and that no language
// routine rewrites.
struct FixedEntry {
    TextTarget target;
    std::string_view text;
};

struct PlacedText {
    TextTarget target;
    std::string text;
};

// Every text that the language routine writes, in table order.
std::span<const CaptionEntry> MainCaptionTable();

// The texts that are the same in both languages and set once when the
// window is built.
std::span<const FixedEntry> MainFixedTexts();

// The texts for a language: Korean for 0, English for 1, nothing for any
// other value (the window then keeps the texts it has).
std::vector<PlacedText> LanguageTexts(int language);

// The texts the window is built with (before any language is applied).
std::vector<PlacedText> BuiltTexts();

// Caption of the load-range option `range` (0..3): "1단".."4단" in Korean,
// "Class 1".."Class 4" in English, the capacity in "#0.00 " followed by the
// indicator's load unit name where the capacity is not 0 (any language).
// No value means: leave the caption as it is.
std::optional<std::string> LoadRangeCaption(int language, int range, double capacity,
                                            std::string_view loadUnitName);

// The crosshead label: direction word of the kind's crosshead direction
// (1 up, anything else down) and the selected load range, or its capacity
// when that is not 0. Korean words for language 0, English for any other.
std::string CrossheadRangeText(int language, int crossheadDir, int loadRange, double capacity,
                               std::string_view loadUnitName);

// What a label shows for a caption: "&&" becomes "&", a single "&" is
// dropped (labels here carry no access keys).
std::string StripAccessKeys(std::string_view caption);

}  // namespace qirel
