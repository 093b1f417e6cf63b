#include "machine/ui/live_labels_qt.h"

#include <QApplication>
#include <QPalette>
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
    SetCaption(label, QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size())), true);
}

void QtLiveLabels::ShowNotLive() {
    const QString dashes = QString::fromLatin1(kNotLiveText.data(), static_cast<qsizetype>(kNotLiveText.size()));
    for (QLabel* label : labels_)
        if (label) SetCaption(label, dashes, false);
}

void QtLiveLabels::SetCaption(QLabel* label, const QString& text, bool live) {
    if (label->text() != text) label->setText(text);
    if (!live) {
        // Greyed while not live, also where the limit alarm has given the
        // label colours of its own; a disabled label tells accessibility
        // tools as well.
        QPalette pal = label->palette();
        pal.setColor(QPalette::Disabled, QPalette::WindowText,
                     QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
        label->setPalette(pal);
    }
    if (label->isEnabled() != live) label->setEnabled(live);
}

}  // namespace qirel
