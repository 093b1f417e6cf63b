// The live value labels (`lblMonit`) as the conditioning chain sees them: a
// caption per channel. Setting a caption only marks the label for repainting;
// Qt repaints once per pass of the event loop however many frames came in.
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

private:
    std::array<QPointer<QLabel>, 3> labels_;
};

}  // namespace qirel
