/*
 * Shows the report as one wide picture of its pages side by side, and lets the user pan it, change
 * the zoom, save it as a picture file and print it. FrmPreview::Render lays out the report with
 * ReportLayoutOn, draws each page into page_ with MakeReportPage, copies each page into a single
 * image and hands that image to PreviewPicture. The picture widget is a child of the view widget
 * and is moved inside it: drags and keys become Pan deltas, and PanPosition bounds each move on
 * each axis. Render runs when the window is shown, on each later activation and on each zoom step;
 * a zoom step also stores the zoom in tSettings and saves the settings.
 */
#include "report/ui/preview_window.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QBuffer>
#include <QByteArray>
#include <QScreen>
#include <QToolButton>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "core/busy_pointer.h"
#include "core/fileio.h"
#include "core/language.h"
#include "core/loaded_samples.h"
#include "core/settings.h"
#include "core/ui/captions_qt.h"
#include "report/preview.h"
#include "report/report.h"
#include "report/ui/print_settings_controls.h"

namespace qirel {

using namespace settings_dialogs;

namespace {

// Menu caption i triggers ZoomStep(i), which reads kPreviewZoomSteps[i].
constexpr const char* kZoomCaptions[] = {"1x", "1.5x", "2x", "2.5x"};

// The picture written to `path` in `format`, replacing a file of that name
// only once it is complete (made in memory, then put in place as every other
// file is: the old file's permissions kept, nothing left behind).
bool WritePicture(const QImage& image, const QString& path, PictureFormat format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The image is encoded in memory first, so a failed encode leaves any existing file untouched.
    // Png gives PNG, and any other format gives BMP.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format == PictureFormat::Png ? "PNG" : "BMP"))
        return false;
    buffer.close();
    const std::string name = path.toStdString();
    // The encoded bytes are viewed as unsigned bytes, with no copy, for the atomic write.
    return WriteFileAtomic(Utf8Path(name),
                           std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                         static_cast<std::size_t>(bytes.size())));
}

}  // namespace

// ---------------------------------------------------------------------------
// The page picture

PreviewPicture::PreviewPicture(FrmPreview& window, QWidget* parent) : QWidget(parent), window_(window) {
    setObjectName("picPrint");
    setAccessibleName("Report pages");
    // The white background fills any part of the view that no page covers. StrongFocus lets the
    // arrow keys reach keyPressEvent.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setCursor(Qt::OpenHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void PreviewPicture::SetPicture(QImage image) {
    image_ = std::move(image);
    // The widget takes the image's size, so panning is just moving the widget inside the view.
    resize(image_.size());
    update();
}

void PreviewPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
    if (!hasFocus() || !parentWidget()) return;
    // The focus: a frame round the part of the pages in sight.
    const QRect shown = rect().intersected(parentWidget()->rect().translated(-pos()));
    const int w = 3;
    painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), w, Qt::SolidLine, Qt::SquareCap,
                        Qt::MiterJoin));
    // The rectangle is moved in by half the pen width, so the whole 3-pixel line falls inside the
    // visible part.
    painter.drawRect(QRectF(shown).adjusted(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0));
}

void PreviewPicture::keyPressEvent(QKeyEvent* event) {
    // The keys move the pages as the pointer would drag them: Right shows
    // more of the right, Page Down a view further down.
    const QWidget* view = parentWidget();
    const int step = 40;
    const int pageX = view ? std::max(view->width() - step, step) : step;
    // A page step is the view's size less one 40-pixel step, but never less than 40. A
    // 600-pixel-high view pages by 560, so the old and new views overlap by 40.
    const int pageY = view ? std::max(view->height() - step, step) : step;
    // This value is far larger than any picture, so Home and End push the pages as far as
    // PanPosition allows.
    const int far = 1 << 20;
    QPoint delta;
    switch (event->key()) {
        case Qt::Key_Left: delta = {step, 0}; break;
        case Qt::Key_Right: delta = {-step, 0}; break;
        case Qt::Key_Up: delta = {0, step}; break;
        case Qt::Key_Down: delta = {0, -step}; break;
        case Qt::Key_PageUp: delta = event->modifiers() & Qt::ControlModifier ? QPoint(pageX, 0) : QPoint(0, pageY); break;
        case Qt::Key_PageDown:
            delta = event->modifiers() & Qt::ControlModifier ? QPoint(-pageX, 0) : QPoint(0, -pageY);
            break;
        case Qt::Key_Home: delta = {far, far}; break;
        case Qt::Key_End: delta = {-far, -far}; break;
        // Other keys go to the base class so the usual handling, such as Tab, still applies.
        default: QWidget::keyPressEvent(event); return;
    }
    window_.Pan(delta);
}

void PreviewPicture::mousePressEvent(QMouseEvent* event) {
    dragging_ = true;
    // Global positions are used because the widget itself moves while dragging, which would shift
    // local positions.
    last_ = event->globalPosition().toPoint();
    setCursor(Qt::ClosedHandCursor);
}

void PreviewPicture::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    const QPoint now = event->globalPosition().toPoint();
    // Each move pans by the pointer's change since the last event, so the pages follow the
    // pointer.
    window_.Pan(now - last_);
    last_ = now;
}

void PreviewPicture::mouseReleaseEvent(QMouseEvent*) {
    if (!dragging_) return;
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
}

// ---------------------------------------------------------------------------
// The window

FrmPreview::FrmPreview(const std::filesystem::path& folder, Prompts& prompts, const ReportParts& parts,
                       QWidget* parent)
    : QDialog(parent), folder_(folder), prompts_(prompts), parts_(parts), printing_(folder, &prompts, parts) {
    setObjectName("frmPreview");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    menuBar = new QMenuBar(this);
    menuBar->setObjectName("mnuPreviewBar");
    // A non-native bar keeps the zoom and file commands inside this window on every platform.
    menuBar->setNativeMenuBar(false);
    for (int i = 0; i < 4; ++i) {
        x[Ui(i)] = menuBar->addAction(kZoomCaptions[i]);
        x[Ui(i)]->setObjectName(QStringLiteral("x%1").arg(i + 1));
        connect(x[Ui(i)], &QAction::triggered, this, [this, i] { ZoomStep(i); });
    }
    FileSave = menuBar->addAction(QString());
    FileSave->setObjectName("FileSave");
    connect(FileSave, &QAction::triggered, this, [this] { FileSave_Click(); });
    FilePrint = menuBar->addAction(QString());
    FilePrint->setObjectName("FilePrint");
    connect(FilePrint, &QAction::triggered, this, [this] { FilePrint_Click(); });

    // The same commands as keys that Tab reaches.
    keyRow_ = new QWidget(this);
    keyRow_->setObjectName("fraPreviewKeys");
    auto* row = new QHBoxLayout(keyRow_);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    // Each tool button shares its action, so its text, captions and trigger are the same as the
    // menu's.
    const std::array<QAction*, 6> commands = {x[0], x[1], x[2], x[3], FileSave, FilePrint};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        auto* key = new QToolButton(keyRow_);
        key->setDefaultAction(commands[i]);
        key->setObjectName(QStringLiteral("cmd") + commands[i]->objectName());
        key->setFocusPolicy(Qt::StrongFocus);
        key->setToolButtonStyle(Qt::ToolButtonTextOnly);
        row->addWidget(key);
        keys[i] = key;
    }
    row->addStretch(1);

    view = new QWidget(this);
    view->setObjectName("fraPreviewView");
    view->setAutoFillBackground(true);
    QPalette p = view->palette();
    p.setColor(QPalette::Window, Qt::white);
    view->setPalette(p);
    picPrint = new PreviewPicture(*this, view);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(keyRow_);
    layout->addWidget(view, 1);
    FormLanguage();
}

FrmPreview::~FrmPreview() = default;

void FrmPreview::FormLanguage() {
    SetCaptions({{this, {"미리보기", "Preview"}}, {FileSave, {"파일 저장", "File Save"}}, {FilePrint, {"인쇄", "Print"}}},
                tSettings().Language);
}

const QImage& FrmPreview::Picture() const { return picPrint->Picture(); }

void FrmPreview::Render() {
    // The busy pointer lasts for the whole composition and is restored when busy goes out of
    // scope.
    BusyPointer busy;
    const double zoom = tSettings().Print.PreviewZoom;
    const bool landscape = tSettings().Print.Landscape != 0;
    const PixelSize one = PreviewPageSize(zoom, landscape);
    // The page is sized before the layout, so ReportLayoutOn measures on this zoom and
    // orientation.
    page_.Resize(QSize(one.width, one.height));
    const std::optional<ReportLayout> layout = ReportLayoutOn(parts_, page_, kPreviewSurface);
    // At least one page is drawn, even when there is no layout or the layout has no pages.
    const int pages = layout ? std::max<int>(1, static_cast<int>(layout->pages.size())) : 1;
    const PixelSize all = PreviewPictureSize(zoom, landscape, pages);
    QImage picture(all.width, all.height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        for (int i = 0; i < pages; ++i) {
            page_.Resize(QSize(one.width, one.height));
            MakeReportPage(parts_, page_, kPreviewSurface, i, &prompts_, layout ? &*layout : nullptr);
            // Page i lands at x = i times the page width; with 800-pixel pages, the third page (i
            // = 2) starts at 1600.
            painter.drawImage(i * one.width, 0, page_.Image());
        }
    }
    // Each composition puts the picture back at the window's corner.
    picPrint->SetPicture(std::move(picture));
    picPrint->move(0, 0);
    // Composition counter kept by the window.
    ++renders_;
    FitWindow();
}

void FrmPreview::FitWindow() {
    // The window takes the picture's size, as far as the screen holds it.
    QSize wanted = picPrint->size() + QSize(0, menuBar->sizeHint().height() + keyRow_->sizeHint().height());
    if (QScreen* s = screen()) {
        const QRect free = s->availableGeometry();
        // The difference between the frame geometry and the geometry is the window frame, which is
        // taken off the free area before bounding.
        const QSize frame = frameGeometry().size() - geometry().size();
        wanted = wanted.boundedTo(free.size() - frame);
        // A window not yet shown starts at the free area's corner; a window already shown keeps
        // its place.
        if (!isVisible()) move(free.topLeft());
    }
    resize(wanted);
}

void FrmPreview::Pan(QPoint delta) {
    const QSize pic = picPrint->size();
    const QSize room = view->size();
    // Each axis is computed separately from the current position, the delta, the picture size and
    // the room in the view.
    picPrint->move(PanPosition(picPrint->x(), delta.x(), pic.width(), room.width()),
                   PanPosition(picPrint->y(), delta.y(), pic.height(), room.height()));
    // The focus frame follows the part in sight.
    if (picPrint->hasFocus()) picPrint->update();
}

void FrmPreview::ZoomStep(int step) {
    tSettings().Print.PreviewZoom = kPreviewZoomSteps[Ui(step)];
    // The zoom is saved at once; a failed save is reported and the pages are still redrawn.
    if (!SaveSettings(folder_)) ShowSettingsNotSaved(prompts_, folder_);
    Render();
}

void FrmPreview::FileSave_Click() {
    const int language = tSettings().Language;
    FileDialogRequest request;
    static constexpr LanguageText kTitle{"파일저장", "File Save"};
    request.title = kTitle.In(language);
    request.filter = PreviewSaveFilter(language);
    request.filterIndex = 1;
    // The proposed name comes from the sample count and, when there is one, the first sample's
    // file.
    request.fileName = PreviewPictureName(nSampleCount(), nSampleCount() > 0 ? aSampleFile(0) : std::string(), folder_);
    const FileDialogResult chosen = prompts_.SaveFile(request);
    // A cancelled dialog, or an empty first path, saves nothing.
    if (chosen.paths.empty() || chosen.paths.front().empty()) return;
    // The final name and its picture format both come from the chosen path and the selected
    // filter.
    const std::string path = PictureFileName(chosen.paths.front(), chosen.filterIndex);
    bool written = false;
    {
        BusyPointer busy;
        written = WritePicture(Picture(), Q(path), PictureFormatOf(path));
    }
    // The report comes after the busy pointer's scope ends, so the normal pointer is back by the
    // time the message shows.
    if (!written) ShowFileNotSaved(prompts_, path);
}

void FrmPreview::FilePrint_Click() {
    static constexpr LanguageMessage kPrintQuestion{{"인쇄를 하겠습니까?", "Do you want to PRINT this data?"},
                                                    {"인쇄 확인창", "Notify Print"}};
    const bool yes =
        prompts_.Ask(kPrintQuestion.text.In(tSettings().Language), kPrintQuestion.title.In(tSettings().Language));
    if (!yes) return;
    // The window goes on showing the preview.
    printing_.Print(this);
}

void FrmPreview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Pages are drawn on every showing, so a reopened window reflects the current settings and
    // samples.
    Render();
    renderedOnShow_ = true;
}

void FrmPreview::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Only activations that leave this window active cause a redraw; deactivations are ignored.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    // The activation that follows the showing finds the pages just drawn.
    if (renderedOnShow_) {
        renderedOnShow_ = false;
        return;
    }
    Render();
}

void FrmPreview::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A zero pan re-applies PanPosition to the new view size, so the pages stay within the bounds
    // it allows after a resize.
    Pan(QPoint(0, 0));
}

}  // namespace qirel
