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

    // The text of panel 1..3 (other numbers: nothing, an empty text).
    void SetText(int panel, const QString& text);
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
    QProgressBar* progress_ = nullptr;
};

}  // namespace qirel
