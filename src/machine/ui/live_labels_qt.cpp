#include "machine/ui/live_labels_qt.h"

#include <QString>

namespace qirel {

QtLiveLabels::QtLiveLabels(std::array<QLabel*, 3> labels) {
    for (std::size_t i = 0; i < labels.size(); ++i) labels_[i] = labels[i];
}

void QtLiveLabels::ShowLive(int channel, std::string_view caption) {
    if (channel < 0 || channel > 2) return;
    QLabel* label = labels_[static_cast<std::size_t>(channel)];
    if (!label) return;
    // The caption is digits, a sign, a point and a blank.
    const QString text = QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size()));
    if (label->text() != text) label->setText(text);
}

}  // namespace qirel
