/*
 * Tells whether a text sample names no valid test kind, and builds the texts in both languages for
 * asking about it. TextKindUntold reads the named kind with English as the language. It answers
 * true only when NamedTestKind returns a kind that is not valid; no result at all gives false. The
 * question joins the first part, the path, the second part and the kind's name, in that order.
 */
#include "analysis/untold_kind.h"

#include "core/language.h"
#include "core/loaded_samples.h"
#include "core/test_kinds.h"

namespace qirel {

namespace {

// The file's name follows the first part, the kind's name the second.
constexpr LanguageText kQuestionBefore{"첫 줄에서 시험종류를 알 수 없는 텍스트 데이터입니다:\r\n",
                                       "The first line of this text sample names no test kind:\r\n"};
constexpr LanguageText kQuestionAfter{"\r\n\r\n이 시료를 다음 시험종류로 불러오겠습니까? ",
                                      "\r\n\r\nOpen it as a sample of this kind? "};
constexpr LanguageText kTitle{"시험종류 확인창", "TEST KIND"};
constexpr LanguageText kReason{"시험종류를 알 수 없습니다", "its test kind cannot be told"};

}  // namespace

bool TextKindUntold(const std::string& path, std::int16_t format) {
    // Any other format is answered before the file is read at all.
    if (format != kFormatText) return false;
    const std::optional<int> named = NamedTestKind(path, format, kLanguageEnglish);
    return named && !IsValidTestKind(*named);
}

std::string UntoldKindQuestion(const std::string& path, int kind, int language) {
    return std::string(kQuestionBefore.In(language)) + path + std::string(kQuestionAfter.In(language)) +
           GetTestKindName(kind, language);
}

std::string UntoldKindTitle(int language) { return std::string(kTitle.In(language)); }

std::string UntoldKindReason(int language) { return std::string(kReason.In(language)); }

}  // namespace qirel
