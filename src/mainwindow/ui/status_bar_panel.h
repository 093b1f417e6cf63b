// The status bar of the main window: three text panels (the second takes
// the spare width, the third shows the company text) and the progress of a
// file being read.
#pragma once

#include <QObject>
#include <QString>

class QFont;
class QLabel;
class QProgressBar;
class QStatusBar;
class QWidget;

namespace qirel {

class ControlRegistry;

class StatusBarPanel : public QObject {
    Q_OBJECT

public:
    StatusBarPanel(QWidget* parent, ControlRegistry& registry);

    // The text of panel 1..3 (other numbers: nothing, an empty text). An
    // empty text brings back the panel's standing text, when it has one.
    void SetText(int panel, const QString& text);
    // A text that stands in panel 1..3 until it is taken away: shown now,
    // and again whenever the panel is emptied while another text covered
    // it. An empty text takes it away, and empties the panel when it still
    // shows it.
    void SetStandingText(int panel, const QString& text);
    QString Text(int panel) const;
    // Panel 3 shows the company text; it widens when the text, in `font`,
    // needs more than the panel's minimum width.
    void ShowCompanyText(const QString& text, const QFont& font);
    // The progress of a file being read, in percent; hidden until the next.
    void ShowProgress(double percent);
    void HideProgress();
    // Along the bottom of a client area `width` × `height` pixels.
    void Place(int width, int height);

    // The controls, for window tests that look at them.
    struct Widgets {
        QStatusBar* stbInfo = nullptr;
    };
    const Widgets& ForTests() const { return w_; }

private:
    Widgets w_;
    QLabel* panels_[4] = {};
    QString standing_[4];
    QProgressBar* progress_ = nullptr;
};

}  // namespace qirel
