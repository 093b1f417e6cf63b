#include "core/test_kinds.h"

#include <array>

#include "core/settings_record.h"

namespace qirel {

namespace {

constexpr std::array<const char*, kTestKindCount> kKindKorean{
    "인장시험", "압축시험", "굴곡시험(4점)", "굴곡시험(3점)", "인열시험", "박리시험", "다단시험"};
constexpr std::array<const char*, kTestKindCount> kKindEnglish{
    "Tension", "Compression", "Bending(4point)", "Bending(3point)", "Tear Test", "Peel Test", "Step Test"};

}  // namespace

std::string GetTestKindName(int kind, int language) {
    if (!IsValidTestKind(kind)) return {};
    return language == 0 ? kKindKorean[static_cast<std::size_t>(kind)] : kKindEnglish[static_cast<std::size_t>(kind)];
}

std::string GetTestKindName(int kind) { return GetTestKindName(kind, tSettings().Language); }

}  // namespace qirel
