// Why a test ended: the check of the test run, the break detection, the
// limits or the step sequencer that stopped it (the first one that did), and
// the text the end of the test gives it on the status bar and as a history
// line of its own just before "Test End", in the language of the settings.
#pragma once

#include <cstdint>
#include <string>

#include "core/settings_record.h"

namespace qirel {

enum class TestEndReason {
    StopButton,         // the operator's Stop
    LoadStep,           // break: the load changed by the load drop or more between two readings
    LoadFall,           // break: the load fell from its maximum by the drop ratio or more
    DispJump,           // break: the displacement changed by the jump or more between two readings
    LoadTarget,         // the target load was reached (and its hold time is over)
    DispTarget,         // the target displacement was reached (and its hold time is over)
    LoadMaxLimit,       // a limit tripped
    LoadMinLimit,
    DispMaxLimit,
    DispMinLimit,
    StepProgrammeDone,  // the step programme ran its last pass
    IndicatorSilent,    // no reading came for as long as the silence watch allows
    PortLost,           // the indicator's port went away
    ProgramStalled,     // the machine's thread did not run for as long as the watch allows
};

// A reason with the threshold it met, in the display units of the settings
// at the moment of the stop (the drop ratio as a fraction, 0.2 for 20 %);
// 0 for a reason without one.
struct TestEnd {
    TestEndReason reason = TestEndReason::StopButton;
    double threshold = 0;
    bool operator==(const TestEnd&) const = default;
};

// The text of `end`: "Test Stopped: " (Korean "시험 정지: ") and what
// stopped it, with its threshold in the number format of its quantity for
// test kind `kind` and the display unit of `s`, in language `language` (0
// Korean, any other English).
std::string TestEndText(const TestEnd& end, const SettingsRecord& s, int kind, int language);

}  // namespace qirel
