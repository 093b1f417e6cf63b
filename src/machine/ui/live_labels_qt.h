// The live value labels (`lblMonit`) as the conditioning chain sees them: a
// caption per channel. Setting a caption only marks the label for repainting;
// Qt repaints once per pass of the event loop however many frames came in.
// When the readings stop, each label shows dashes, greyed, in place of a
// value that would look live; its next caption brings it back.
#pragma once

#include <QPointer>
#include <QLabel>

#include <array>
#include <string_view>

#include "machine/conditioning.h"

namespace qirel {

class QtLiveLabels final : public LiveLabels {
public:
    // Labels of the load, displacement and extension; any may be null.
    explicit QtLiveLabels(std::array<QLabel*, 3> labels);
    void ShowLive(int channel, std::string_view caption) override;
    void ShowNotLive() override;

    // What a label shows while its value is not live.
    static constexpr std::string_view kNotLiveText = "-----";

private:
    static void SetCaption(QLabel* label, const QString& text, bool live);
    std::array<QPointer<QLabel>, 3> labels_;
};

}  // namespace qirel
