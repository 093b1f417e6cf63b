// The seven test kinds: their codes and names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qirel {

// Test kinds 0..6 are used; every array indexed by test kind has 10 places.
inline constexpr int kTestKindCount = 7;
inline constexpr int kTestKindPlaces = 10;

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

inline bool IsValidTestKind(int kind) { return kind >= 0 && kind < kTestKindCount; }
// The place of a test kind in an array indexed by test kind; a code outside
// those places reads and writes the tension place.
inline std::size_t KindPlace(int kind) {
    return static_cast<std::size_t>(kind >= 0 && kind < kTestKindPlaces ? kind : 0);
}
// Tear and peel give their strengths as a force per length.
inline bool IsPerLengthKind(int kind) { return kind == kTear || kind == kPeel; }

// The name of a test kind in a language (Korean for language 0, English for
// any other value); "" for a code outside 0..6. The name in the current
// language is in core/settings_record.h.
std::string GetTestKindName(int kind, int language);

}  // namespace qirel
