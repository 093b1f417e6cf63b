// The two fixed vocabularies of the program: the seven test kinds and the 35
// result items, with each item's name, report code, unit text, number format
// and value, and the unit conversion of a result record's points.
#pragma once

#include <cstdint>
#include <string>

namespace qirel {

// Test kind codes.
enum TestKindCode : std::int16_t {
    kTension = 0,
    kCompression = 1,
    kBending4Point = 2,
    kBending3Point = 3,
    kTear = 4,
    kPeel = 5,
    kStepTest = 6,
};

// The name of a test kind in the current language (Korean for language 0,
// English for any other value); "" for a code outside 0..6.
std::string GetTestKindName(int kind);
// The same in a given language.
std::string GetTestKindName(int kind, int language);

// The built-in name of a result item (the default of the item-name table);
// "" for an item outside 0..34 or a language other than 0 and 1.
std::string GetDefaultItemName(int language, int kind, int item);

// The short report code of an item; "" for items 32 and above (and below 0).
std::string GetItemCode(int item);

}  // namespace qirel
