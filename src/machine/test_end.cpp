#include "machine/test_end.h"

#include <string_view>

#include "core/language.h"
#include "core/numfmt.h"
#include "core/test_kinds.h"

namespace qirel {

namespace {

// What a threshold is: a load, a length, a ratio, or nothing.
enum class Quantity { None, Load, Length, Ratio };

// Each reason's text: the words before the threshold, then those after it.
struct EndText {
    TestEndReason reason;
    Quantity quantity;
    LanguageText before;
    LanguageText after;
};

constexpr LanguageText kPrefix{"시험 정지: ", "Test Stopped: "};

constexpr EndText kTexts[] = {
    {TestEndReason::StopButton, Quantity::None, {"정지 버튼", "Stop button"}, {}},
    {TestEndReason::LoadStep, Quantity::Load,
     {"파단, 두 측정값 사이의 하중 변화 ", "break, load change of "},
     {" 이상", " or more between two readings"}},
    {TestEndReason::LoadFall, Quantity::Ratio,
     {"파단, 최대하중에서 하중이 ", "break, load fell "},
     {" 이상 떨어짐", " or more below its maximum"}},
    {TestEndReason::DispJump, Quantity::Length,
     {"파단, 두 측정값 사이의 변위 변화 ", "break, displacement change of "},
     {" 이상", " or more between two readings"}},
    {TestEndReason::LoadTarget, Quantity::Load, {"목표하중 ", "target load "}, {" 도달", " reached"}},
    {TestEndReason::DispTarget, Quantity::Length, {"목표변위 ", "target displacement "}, {" 도달", " reached"}},
    {TestEndReason::LoadMaxLimit, Quantity::Load, {"리미트, 최대하중 LIMIT ", "limit, LOAD MAX. LIMIT "}, {}},
    {TestEndReason::LoadMinLimit, Quantity::Load, {"리미트, 최소하중 LIMIT ", "limit, LOAD MIN. LIMIT "}, {}},
    {TestEndReason::DispMaxLimit, Quantity::Length, {"리미트, 최대변위 LIMIT ", "limit, DISP MAX. LIMIT "}, {}},
    {TestEndReason::DispMinLimit, Quantity::Length, {"리미트, 최소변위 LIMIT ", "limit, DISP MIN. LIMIT "}, {}},
    {TestEndReason::StepProgrammeDone, Quantity::None, {"다단 시험 프로그램 완료", "step programme done"}, {}},
    {TestEndReason::IndicatorSilent, Quantity::None, {"인디케이터 응답 없음", "indicator not answering"}, {}},
    {TestEndReason::PortLost, Quantity::None, {"통신포트 연결 끊김", "serial port lost"}, {}},
    {TestEndReason::ProgramStalled, Quantity::None,
     {"컴퓨터가 프로그램에 시험기를 감시할 틈을 주지 않음", "the computer did not let the program watch the machine"}, {}},
};

// The threshold as the break and limit dialogs show it: a load or a length
// in the decimals the kind sets for it and the display unit, a ratio in
// percent with two decimals.
std::string Threshold(Quantity q, double value, const SettingsRecord& s, int kind) {
    const GraphSetup& g = s.Graph[KindPlace(kind)];
    switch (q) {
        case Quantity::Load:
            return FormatNumber(value, GraphDecimalsFormat(g, 0)) + " " + UnitNameAt(aLoadUnitName(), s.Units.Load);
        case Quantity::Length:
            return FormatNumber(value, GraphDecimalsFormat(g, 1)) + " " + UnitNameAt(aLengthUnitName(), s.Units.Length);
        case Quantity::Ratio:
            return FormatNumber(value * 100, "#0.00") + " %";
        case Quantity::None:
            break;
    }
    return {};
}

}  // namespace

std::string TestEndText(const TestEnd& end, const SettingsRecord& s, int kind, int language) {
    std::string text(kPrefix.In(language));
    for (const EndText& t : kTexts) {
        if (t.reason != end.reason) continue;
        text += t.before.In(language);
        text += Threshold(t.quantity, end.threshold, s, kind);
        text += t.after.In(language);
        break;
    }
    return text;
}

}  // namespace qirel
