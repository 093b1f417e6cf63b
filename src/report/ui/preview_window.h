// The preview window `frmPreview`: the report's pages side by side on a page
// picture, drawn anew whenever the window becomes active and at each zoom
// step; the picture follows the pointer while a button is held on it; File
// Save writes the picture as shown, Print prints the report itself.
//
// The keyboard reaches all of it: the menu bar's commands are also a row of
// keys under it that Tab reaches (Space or Enter presses one), and the page
// picture takes the focus too, its arrows, Page Up, Page Down, Home and End
// moving the pages as a drag does. The focus shows on each. Esc closes the
// window.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <array>
#include <filesystem>

#include "core/prompts.h"
#include "graph/ui/painter_surface.h"
#include "report/ui/report_pages.h"

class QAction;
class QMenuBar;
class QToolButton;

namespace qirel {

class FrmPreview;

// The page picture `picPrint`.
class PreviewPicture : public QWidget {
    Q_OBJECT

public:
    explicit PreviewPicture(FrmPreview& window, QWidget* parent);
    void SetPicture(QImage image);
    const QImage& Picture() const { return image_; }
    bool Dragging() const { return dragging_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    FrmPreview& window_;
    QImage image_;
    bool dragging_ = false;
    QPoint last_;  // the pointer's last position on the screen
};

class FrmPreview : public QDialog {
    Q_OBJECT

public:
    // `parts`: what the report's pages take of the program (the screen
    // graph's labels, overlay and printer, the logo).
    FrmPreview(const std::filesystem::path& folder, Prompts& prompts, const ReportParts& parts,
               QWidget* parent = nullptr);
    ~FrmPreview() override;

    // Draws every page of the report anew at the current zoom (what the
    // window's activation does), sizes the picture and the window for it.
    void Render();
    // The Click of x1 … x4 (step 0 … 3): the zoom saved at once, then drawn.
    void ZoomStep(int step);
    void FileSave_Click();
    void FilePrint_Click();
    // Moves the picture by a pointer movement (pixels), as a drag does.
    void Pan(QPoint delta);

    // How the report reaches a printer (the printer dialog by default).
    ReportPrinting& Printing() { return printing_; }
    // The picture as shown.
    const QImage& Picture() const;
    int RenderCount() const { return renders_; }

    QMenuBar* menuBar = nullptr;
    std::array<QAction*, 4> x{};  // x1 … x4
    QAction* FileSave = nullptr;
    QAction* FilePrint = nullptr;
    // The keys of the six commands, in the menu bar's order.
    std::array<QToolButton*, 6> keys{};
    QWidget* view = nullptr;  // the window's client area
    PreviewPicture* picPrint = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormLanguage();
    void FitWindow();

    std::filesystem::path folder_;
    Prompts& prompts_;
    ReportParts parts_;
    ImagePageSurface page_;
    ReportPrinting printing_;
    QWidget* keyRow_ = nullptr;  // the row of the keys
    int renders_ = 0;
    bool renderedOnShow_ = false;
};

}  // namespace qirel
