#include "core/result_items.h"

#include <array>

#include "core/settings.h"

namespace qirel {

namespace {

constexpr std::array<const char*, kTestKindCount> kKindKorean{
    "인장시험", "압축시험", "굴곡시험(4점)", "굴곡시험(3점)", "인열시험", "박리시험", "다단시험"};
constexpr std::array<const char*, kTestKindCount> kKindEnglish{
    "Tension", "Compression", "Bending(4point)", "Bending(3point)", "Tear Test", "Peel Test", "Step Test"};

struct ItemText {
    const char* korean;  // nullptr: depends on the test kind
    const char* english;
    const char* code;
};

constexpr std::array<ItemText, kResultItemCount> kItems{{
    {" 사각폭 ", "Width", "WIDTH"},
    {"사각두께", "Thick", "THICK"},
    {"외경지름", "Diameter", "CYRCLE"},
    {"외경두께", "Di.Thick", "C.THICK"},
    {" 단면적 ", "Section", "S.A"},
    {"표점거리", "Length", "G.L"},
    {"시험속도", "Speed", "SPEED"},
    {"항복하중", "Yield Load", "Y.L"},
    {"항복변위", "Yield Disp", "Y.D"},
    {"항복강도", "Yield Strength", "Y.S"},
    {"항복연신율", "Yield Elong", "Y.E.L"},
    {"항복시간", "Yield Time", "Y.T"},
    {"최대하중", "Max Load", "T.L"},
    {"최대변위", "Max Disp", "T.D"},
    {nullptr, "Max Strength", "T.S"},
    {"최대연신율", "Max Elong", "T.E.L"},
    {"최대시간", "Max Time", "T.T"},
    {"파단하중", "Break Load", "B.L"},
    {"파단변위", "Break Disp", "B.D"},
    {"파단강도", "Break Strength", "B.S"},
    {"파단연신율", "Break Elong", "B.E.L"},
    {"파단시간", "Break Time", "B.T"},
    {"수축율", "Retract ratio", "R.A"},
    {"휨강도", "Bending Strength", "B.S"},
    {nullptr, "Modulus", "Modulus"},
    {nullptr, "Young's Modulus", "Young's Modulus"},
    {"구간최대", "Width Max.", "W.MAX"},
    {"구간최소", "Width Min.", "W.MIN"},
    {"구간평균", "Width Ave.", "W.AVE"},
    {"구간면적", "Width Area", "W.Area"},
    {"지정평균하중", "Chk.Ave Load", "Chk.Ave Load"},
    {"지정평균강도", "Chk.Ave Strength", "Chk.Ave Stress"},
    {"신율", "Elong", ""},
    {"신율", "Elong", ""},
    {"신율", "Elong", ""},
}};

// Korean names of items 14, 24 and 25 by test kind: kind 0, 1, 2 and 3, 4, 5,
// any other kind.
const char* KoreanByKind(int item, int kind) {
    static constexpr std::array<const char*, 6> k14{"인장강도", "압축강도", "굽힘강도", "인열강도", "접착강도", "최대강도"};
    static constexpr std::array<const char*, 6> k24{"인장탄성율", "압축탄성율", "굽힘탄성율", "탄성율", "탄성율", "탄성율"};
    static constexpr std::array<const char*, 6> k25{"인장영계수", "압축영계수", "굽힘영계수", "영계수", "영계수", "영계수"};
    int col = kind == 0 ? 0 : kind == 1 ? 1 : (kind == 2 || kind == 3) ? 2 : kind == 4 ? 3 : kind == 5 ? 4 : 5;
    const auto& row = item == 14 ? k14 : item == 24 ? k24 : k25;
    return row[static_cast<std::size_t>(col)];
}

}  // namespace

std::string GetTestKindName(int kind, int language) {
    if (!IsValidTestKind(kind)) return {};
    return language == 0 ? kKindKorean[static_cast<std::size_t>(kind)] : kKindEnglish[static_cast<std::size_t>(kind)];
}

std::string GetTestKindName(int kind) { return GetTestKindName(kind, tSettings.Language); }

std::string GetDefaultItemName(int language, int kind, int item) {
    if (item < 0 || item >= kResultItemCount || (language != 0 && language != 1)) return {};
    const ItemText& t = kItems[static_cast<std::size_t>(item)];
    if (language == 1) return t.english;
    return t.korean ? t.korean : KoreanByKind(item, kind);
}

std::string GetItemCode(int item) {
    if (item < 0 || item >= 32) return {};
    return kItems[static_cast<std::size_t>(item)].code;
}

}  // namespace qirel
