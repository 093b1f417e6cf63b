/*
 * Keeps the Korean and English name of each test kind in one table indexed by kind code, and gives
 * a name only for a code that IsValidTestKind accepts.
 */
#include "core/test_kinds.h"

#include <array>

#include "core/language.h"

namespace qirel {

namespace {

constexpr std::array<LanguageText, kTestKindCount> kKindNames{{
    {"인장시험", "Tension"},
    {"압축시험", "Compression"},
    {"굴곡시험(4점)", "Bending(4point)"},
    {"굴곡시험(3점)", "Bending(3point)"},
    {"인열시험", "Tear Test"},
    {"박리시험", "Peel Test"},
    {"다단시험", "Step Test"},
}};

}  // namespace

std::string GetTestKindName(int kind, int language) {
    if (!IsValidTestKind(kind)) return {};
    return std::string(kKindNames[static_cast<std::size_t>(kind)].In(language));
}

}  // namespace qirel
