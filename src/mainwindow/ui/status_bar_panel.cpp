/*
 * Builds the status bar: three sunken label panels at indices 1 to 3, each with a standing text,
 * and a progress bar made on first use. SetText and SetStandingText together let a standing text
 * come back when a panel is emptied. Place pins the bar along the bottom of the client area.
 */
#include "mainwindow/ui/status_bar_panel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>
#include <utility>

#include "core/ui/value_label.h"
#include "mainwindow/accessible_names.h"
#include "mainwindow/layout.h"
#include "mainwindow/ui/control_registry.h"

namespace qirel {

StatusBarPanel::StatusBarPanel(QWidget* parent, ControlRegistry& registry) : QObject(parent) {
    QStatusBar* bar = new QStatusBar(parent);
    w_.stbInfo = bar;
    registry.Register(bar, "stbInfo");
    bar->setSizeGripEnabled(false);
    // Index 0 of panels_ and standing_ stays unused, so panel numbers index the arrays directly.
    for (int i = 1; i <= 3; ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setObjectName(QString("stbInfoPanel(%1)").arg(i));
        MarkValueLabel(panels_[i], QString::fromStdString(ValueDescription("stbInfoPanel", i)));
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        panels_[i]->setContentsMargins(4, 0, 4, 0);
    }
    panels_[1]->setMinimumWidth(TwipsToPixels(twips::kStatusPanelMinWidth));
    panels_[3]->setMinimumWidth(TwipsToPixels(twips::kStatusPanelMinWidth));
    bar->addWidget(panels_[1], 0);
    // Only panel 2 has stretch 1, so it takes the spare width; panel 3 is a permanent widget at
    // the right end.
    bar->addWidget(panels_[2], 1);
    bar->addPermanentWidget(panels_[3], 0);
}

void StatusBarPanel::SetText(int panel, const QString& text) {
    // With the standing text "Ready" in panel 1, SetText(1, "") shows "Ready" again; with no
    // standing text, the panel is emptied.
    if (panel >= 1 && panel <= 3) panels_[panel]->setText(text.isEmpty() ? standing_[panel] : text);
}

void StatusBarPanel::SetStandingText(int panel, const QString& text) {
    if (panel < 1 || panel > 3) return;
    const QString was = std::exchange(standing_[panel], text);
    // When the standing text is cleared, the panel is emptied only if it still shows the old
    // standing text; a text that covers it stays.
    if (!text.isEmpty()) panels_[panel]->setText(text);
    else if (panels_[panel]->text() == was) panels_[panel]->setText({});
}

QString StatusBarPanel::Text(int panel) const {
    return panel >= 1 && panel <= 3 ? panels_[panel]->text() : QString();
}

void StatusBarPanel::ShowCompanyText(const QString& text, const QFont& font) {
    panels_[3]->setText(text);
    // A 200-twip margin is added to the text's width, and the panel's minimum width only grows,
    // never shrinks.
    const int needed = PixelsToTwips(QFontMetrics(font).horizontalAdvance(text)) + 200;
    if (needed > twips::kStatusPanelMinWidth)
        panels_[3]->setMinimumWidth(std::max(panels_[3]->minimumWidth(), TwipsToPixels(needed)));
}

void StatusBarPanel::ShowProgress(double percent) {
    if (!progress_) {
        progress_ = new QProgressBar(w_.stbInfo);
        progress_->setObjectName("prbDataRead");
        progress_->setAccessibleName("Progress");
        progress_->setRange(0, 100);
        progress_->setMaximumWidth(200);
        // It joins panel 3 among the permanent widgets at the right end of the bar.
        w_.stbInfo->addPermanentWidget(progress_);
    }
    // The percent is truncated, so 99.9 shows 99.
    progress_->setValue(static_cast<int>(percent));
    progress_->show();
}

void StatusBarPanel::HideProgress() {
    if (progress_) progress_->hide();
}

void StatusBarPanel::Place(int width, int height) {
    const int statusH = TwipsToPixels(twips::kStatusHeight);
    w_.stbInfo->setGeometry(0, height - statusH, width, statusH);
}

}  // namespace qirel
