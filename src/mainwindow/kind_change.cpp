/*
 * Finds which loaded samples are of a test kind other than the chosen one, and words the question
 * asked before they are cleared for a kind change.
 */
#include "mainwindow/kind_change.h"

#include <algorithm>

#include "core/language.h"
#include "core/loaded_samples.h"
#include "core/test_kinds.h"

namespace qirel {

std::vector<int> LoadedKindsOtherThan(int kind) {
    std::vector<int> kinds;
    for (const LoadedSample& sample : LoadedSamples()) {
        const int own = sample.Info.TestKind;
        // Samples with an invalid kind, or of the chosen kind itself, are skipped. The linear find
        // keeps each other kind once, in the order it first appears.
        if (!IsValidTestKind(own) || own == kind) continue;
        if (std::find(kinds.begin(), kinds.end(), own) == kinds.end()) kinds.push_back(own);
    }
    return kinds;
}

KindChangeQuestion AskClearForKind(const std::vector<int>& others, int kind, int language) {
    std::string loaded;
    // Joins the kind names with ", ". For others {2, 5} this gives the name of kind 2, then ", ",
    // then the name of kind 5.
    for (int other : others) loaded += (loaded.empty() ? "" : ", ") + GetTestKindName(other, language);
    const std::string chosen = GetTestKindName(kind, language);
    KindChangeQuestion q;
    // Any language other than Korean gets the English text.
    if (language == kLanguageKorean) {
        q.text = "불러온 시료는 다른 시험종류(" + loaded + ")의 시료이므로 " + chosen +
                 "(으)로 분석할 수 없습니다.\r\n시료를 지우고 시험종류를 " + chosen + "(으)로 바꾸겠습니까?";
        q.title = "시험종류 확인창";
    } else {
        q.text = "The loaded samples are of another test kind (" + loaded + ") and cannot be analysed as " + chosen +
                 ".\r\nClear them and change the test kind to " + chosen + "?";
        q.title = "Test Mode";
    }
    return q;
}

}  // namespace qirel
