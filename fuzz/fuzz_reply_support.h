// Shared by the two reply-parser targets: a frame read, conditioned into the
// live values and shown, as the frame hand-over does it; every value a
// number, every caption a number's text.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/calibration_records.h"
#include "core/recording.h"
#include "core/settings_defaults.h"
#include "fuzz_support.h"
#include "machine/comm_link.h"
#include "machine/conditioning.h"
#include "machine/live_readings.h"
#include "machine/reply_parsers.h"

namespace qirel::fuzz {

class CaptionCheck : public LiveLabels {
public:
    void ShowLive(int channel, std::string_view caption) override {
        for (char c : caption)
            if (!(c == '-' || c == '.' || c == ' ' || (c >= '0' && c <= '9')))
                Fault("a live caption that is no number: \"" + std::string(caption) + "\"");
    }
    void ShowNotLive() override {}
};

inline void CheckValue(const FrameValue& v) {
    if (!std::isfinite(v.value)) Fault("a frame value that is not finite");
    if (v.decimals < 0 || v.decimals > 9) Fault("decimals outside 0..9");
}

// The readings the frames are handed to.
inline LiveReadings& Live() {
    static LiveReadings live;
    return live;
}

// The records of a first start, and a conditioner without history.
inline void StartReading(std::int16_t commType) {
    static CaptionCheck labels;
    static const bool once = [] {
        SetSettingsDefaults(Scratch());
        SetLanguageUnitNames();
        SetCalibrationDefaults();
        Live().SetLiveLabels(&labels);
        return true;
    }();
    (void)once;
    static std::int16_t type = 0;
    type = commType;
    Live().link.services.CommType = [] { return type; };
    Live().link.services.History = nullptr;
    Live().conditioner.Reset();
}

// Hands the frame over as the frame assembly does and checks the live values.
inline void HandOver(std::string frame) {
    std::int32_t count = static_cast<std::int32_t>(frame.size());
    Live().Change232Buff_Main(frame, count);
    for (double v : Live().aRawValue)
        if (!std::isfinite(v)) Fault("a live value that is not finite");
    for (double v : Live().recording.aCurValue)
        if (!std::isfinite(v)) Fault("a conditioned live value that is not finite");
}

}  // namespace qirel::fuzz
