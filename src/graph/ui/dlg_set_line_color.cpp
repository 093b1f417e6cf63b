/*
 * Builds the line colour dialog in code, fills it from the settings, lets each swatch open the
 * colour chooser and writes the choices back on OK. The constructor runs BuildControls, which
 * creates every widget at twip positions converted to pixels. It then runs Form_Load, which loads
 * the settings into the swatches and width boxes and sets the captions for the language. A
 * swatch's colour lives only in its WindowText palette entry: SetTextColor writes it there and
 * Form reads it back. cmdOk_Click commits the width boxes, stores the form, has the main window
 * recolour, saves and closes.
 */
#include "graph/ui/dlg_set_line_color.h"

#include <QColorDialog>
#include <QAbstractButton>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <cmath>

#include "core/settings_record.h"
#include "core/ui/captions_qt.h"
#include "core/ui/input_boxes.h"
#include "core/ui/qt_text.h"
#include "core/write_failure.h"
#include "graph/output_surface.h"
#include "graph/tick_layout.h"
#include "graph/ui/frame_titles.h"
#include "graph/ui/painter_surface.h"

namespace qirel {

namespace {

// Window geometry in twips, placed in pixels.
int Px(int twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
// Twips become pixels at 15 per pixel, rounded, so 6240 twips give 416 px.
void Place(QWidget* w, int left, int top, int width, int height) { w->setGeometry(Px(left), Px(top), Px(width), Px(height)); }

// Both arrays are indexed by the quantity number q that the swatch index kColorQuantities*s+q
// carries.
constexpr std::array<LanguageText, kColorQuantities> kQuantities{
    {{"하중", "Load"}, {"변위", "Disp"}, {"강도", "Strength"}, {"신율", "Elong"}}};
constexpr std::array<const char*, kColorQuantities> kQuantityName = {"load", "displacement", "strength", "elongation"};

// A colour swatch: the quantity's name in the colour it stands for, centred
// on white in a single black border. It is a button: the primary mouse
// button, Space or Enter opens the colour chooser, Tab reaches it, and an
// assistive tool presses it. The keyboard's focus shows as a thick frame of
// the highlight colour inside the border.
class ColorSwatch : public QAbstractButton {
public:
    // Strong focus lets both Tab and a click give the swatch the keyboard focus.
    ColorSwatch(const QString& text, QWidget* parent) : QAbstractButton(parent) {
        setText(text);
        setFocusPolicy(Qt::StrongFocus);
        QFont f(QString::fromUtf8("굴림"));
        f.setPointSizeF(9.75);
        setFont(f);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The border rectangle is shrunk by one pixel so a 1-px pen stays inside the widget. The 2-px
    // focus pen is centred on a rectangle inset by 2, so it covers the two pixels just inside the
    // border. The text is painted in WindowText, the entry that holds the swatch's colour.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = rect();
        p.fillRect(r, Qt::white);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        if (hasFocus()) {
            const int w = 2;
            p.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), w, Qt::SolidLine, Qt::SquareCap,
                          Qt::MiterJoin));
            p.drawRect(QRectF(r).adjusted(1 + w / 2.0, 1 + w / 2.0, -1 - w / 2.0, -1 - w / 2.0));
        }
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, Qt::AlignCenter, text());
    }
    // Enter or Return with no Ctrl, Alt or Meta clicks the swatch. Auto-repeats are swallowed, so
    // a held key opens the chooser once. Space and other keys go to the base button.
    void keyPressEvent(QKeyEvent* e) override {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            if (!e->isAutoRepeat()) animateClick();
            return;
        }
        QAbstractButton::keyPressEvent(e);
    }
};

// The colour is read back from the palette as packed RGB, without alpha.
std::uint32_t TextColorOf(const QWidget* l) {
    const QColor c = l->palette().color(QPalette::WindowText);
    return RgbColor(c.red(), c.green(), c.blue());
}

void SetTextColor(QWidget* l, std::uint32_t color) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, ToQColor(color));
    l->setPalette(pal);
    l->update();
}

}  // namespace

// BuildControls must run first, because Form_Load writes into the swatches and boxes_ it creates.
dlgSetLineColor::dlgSetLineColor(const std::filesystem::path& folder, std::function<void()> recolorGraphLabels,
                                 QWidget* parent)
    : QDialog(parent), folder_(folder), recolorGraphLabels_(std::move(recolorGraphLabels)) {
    setObjectName("dlgSetLineColor");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    BuildControls();
    Form_Load();
}

void dlgSetLineColor::BuildControls() {
    setFixedSize(Px(6240), Px(5640));

    fraTemp = new QGroupBox(this);
    fraTemp->setObjectName("fraTemp");
    BlueTitle(fraTemp);
    Place(fraTemp, 120, 120, 6015, 3855);
    for (int s = 0; s < kColorSlots; ++s) {
        auto*& t = lblTitle[static_cast<std::size_t>(s)];
        t = new QLabel(QString::fromUtf8("파일 #%1:").arg(s + 1), fraTemp);
        t->setObjectName(QString("lblTitle(%1)").arg(s));
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The row title's top, 300+360s-60, equals the swatch top 240+360s, so titles and swatches
        // align row by row.
        Place(t, 120, 300 + 360 * s - 60, 855, 255);
        for (int q = 0; q < kColorQuantities; ++q) {
            const int i = kColorQuantities * s + q;
            auto*& l = lblFile[static_cast<std::size_t>(i)];
            // The swatch's index is the same one Form_Load and Form use for LineColorForm::label,
            // so position and stored colour agree.
            l = new ColorSwatch(Q(kQuantities[static_cast<std::size_t>(q)].korean), fraTemp);
            l->setObjectName(QString("lblFile(%1)").arg(i));
            l->setAccessibleName(QString("File %1 %2 colour").arg(s + 1).arg(kQuantityName[static_cast<std::size_t>(q)]));
            Place(l, 1080 + 1200 * q, 240 + 360 * s, 1095, 255);
            // i is captured by value, so each swatch opens the chooser for its own index.
            connect(l, &QAbstractButton::clicked, this, [this, i] { PickColor(false, i); });
        }
    }

    fraYield = new QGroupBox(QString::fromUtf8("항복기울기"), this);
    fraYield->setObjectName("fraYield");
    Place(fraYield, 120, 4080, 2895, 975);
    static const char* const kYield[2] = {"기준선", "Offset 선"};
    for (int i = 0; i < 2; ++i) {
        auto*& l = lblYield[static_cast<std::size_t>(i)];
        l = new ColorSwatch(QString::fromUtf8(kYield[i]), fraYield);
        l->setObjectName(QString("lblYield(%1)").arg(i));
        l->setAccessibleName(i == 0 ? "Reference line colour" : "Offset line colour");
        Place(l, 1080, 240 + 360 * i, 1095, 255);
        connect(l, &QAbstractButton::clicked, this, [this, i] { PickColor(true, i); });
    }

    fraSline = new QGroupBox("Line Width", this);
    fraSline->setObjectName("fraSline");
    BlueTitle(fraSline);
    Place(fraSline, 3120, 4080, 3015, 975);
    static const char* const kWidthTitles[2] = {"Screen:", "Print:"};
    for (int i = 0; i < 2; ++i) {
        auto*& t = lblTitle[static_cast<std::size_t>(10 + i)];
        t = new QLabel(kWidthTitles[i], fraSline);
        t->setObjectName(QString("lblTitle(%1)").arg(10 + i));
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Place(t, 720, 300 + 360 * i - 60, 855, 255);
        auto*& e = txtLineW[static_cast<std::size_t>(i)];
        // The boxes start at "1" only until Form_Load sets the stored widths.
        e = new QLineEdit("1", fraSline);
        e->setObjectName(QString("txtLineW(%1)").arg(i));
        e->setAccessibleName(i == 0 ? "Screen line width" : "Print line width");
        e->setAlignment(Qt::AlignCenter);
        Place(e, 1680, 240 + 360 * i, 735, 300);
    }
    // Either arrow moves to the other box, when it can take the focus.
    InputBoxes::Rules rules;
    // Leaving a width box runs WidthLeft on it.
    rules.commit = [this](int box) { WidthLeft(box); };
    rules.move = [this](int box, int key) {
        if (key != Qt::Key_Up && key != Qt::Key_Down) return -1;
        const QLineEdit* other = txtLineW[static_cast<std::size_t>(1 - box)];
        return other->isEnabled() && other->isVisible() ? 1 - box : -1;
    };
    rules.enterKeepsText = true;
    rules.numbers = true;
    boxes_ = new InputBoxes({txtLineW.begin(), txtLineW.end()}, std::move(rules), this);

    cmdOk = new QPushButton(QString::fromUtf8("확인"), this);
    cmdCancel = new QPushButton(QString::fromUtf8("취소"), this);
    cmdOk->setObjectName("cmdOk");
    cmdCancel->setObjectName("cmdCancel");
    Place(cmdOk, 3360, 5160, 1335, 375);
    Place(cmdCancel, 4800, 5160, 1335, 375);
    // Enter in a width box commits the box and presses no button.
    for (QPushButton* b : {cmdOk, cmdCancel}) b->setAutoDefault(false);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    // Cancel only rejects, so nothing is stored or saved.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void dlgSetLineColor::Form_Load() {
    const LineColorForm f = LoadLineColorForm(tSettings());
    for (std::size_t i = 0; i < lblFile.size(); ++i) SetTextColor(lblFile[i], f.label[i]);
    for (std::size_t i = 0; i < 2; ++i) SetTextColor(lblYield[i], f.yield[i]);
    // The widths are set through boxes_, not directly on the line edits.
    for (int i = 0; i < 2; ++i) boxes_->Set(i, f.width[static_cast<std::size_t>(i)]);
    FormLanguage();
}

void dlgSetLineColor::FormLanguage() {
    // The slot's number follows the file caption.
    static constexpr LanguageText kFileNumber{"파일 #", "File #"};
    // Other language codes leave the captions as they are.
    const int language = tSettings().Language;
    if (language != kLanguageKorean && language != kLanguageEnglish) return;
    for (int s = 0; s < kColorSlots; ++s) {
        // For example, English slot 0 gets "File #1".
        lblTitle[static_cast<std::size_t>(s)]->setText(CaptionIn(kFileNumber, language) + QString::number(s + 1));
        for (int q = 0; q < kColorQuantities; ++q)
            lblFile[static_cast<std::size_t>(kColorQuantities * s + q)]->setText(
                CaptionIn(kQuantities[static_cast<std::size_t>(q)], language));
    }
    SetCaptions({{this, {"라인색 설정", "LINE COLOR"}}, {cmdOk, {"확인", "Ok"}}, {cmdCancel, {"취소", "Cancel"}}},
                language);
}

LineColorForm dlgSetLineColor::Form() const {
    LineColorForm f;
    for (std::size_t i = 0; i < lblFile.size(); ++i) f.label[i] = TextColorOf(lblFile[i]);
    for (std::size_t i = 0; i < 2; ++i) f.yield[i] = TextColorOf(lblYield[i]);
    // What the operator typed, not the boxes' display.
    for (std::size_t i = 0; i < 2; ++i) {
        // The typed text and the edited flag are both passed on, for StoreLineColorForm to use.
        const BoxEntry e = boxes_->Entry(static_cast<int>(i));
        f.width[i] = e.text;
        f.widthEdited[i] = e.edited;
    }
    return f;
}

void dlgSetLineColor::PickColor(bool yield, int index) {
    // An index out of range returns before any chooser opens.
    QAbstractButton* label =
        yield ? (index >= 0 && index < 2 ? lblYield[static_cast<std::size_t>(index)] : nullptr)
              : (index >= 0 && index < kColorLabels ? lblFile[static_cast<std::size_t>(index)] : nullptr);
    if (!label) return;
    static constexpr LanguageText kTitle{"색", "Color"};
    const QString title = CaptionIn(kTitle, tSettings().Language);
    // Cancel, or a failure of the chooser, gives no colour: the label keeps its own.
    const QColor chosen = QColorDialog::getColor(QColor(), this, title);
    // The chooser's colour is kept as RGB, and any alpha is dropped.
    if (chosen.isValid()) SetTextColor(label, RgbColor(chosen.red(), chosen.green(), chosen.blue()));
}

void dlgSetLineColor::cmdOk_Click() {
    // Edits are committed before Form reads the boxes, so a width still being typed counts. The
    // form is stored before the recolour call, so the main window reads the new colours. The
    // dialog closes after SaveSettingsReported whatever that call does.
    boxes_->CommitEdits();
    StoreLineColorForm(Form(), tSettings());
    if (recolorGraphLabels_) recolorGraphLabels_();
    SaveSettingsReported(folder_);
    accept();
}

// ---------------------------------------------------------------------------
// The width boxes

void dlgSetLineColor::WidthLeft(int box) {
    // Only a new edit is reformatted, to the text LineWidthText gives for that box.
    if (!boxes_->NewEdit()) return;
    boxes_->Reformat(box, LineWidthText(boxes_->Text(box), box));
}

}  // namespace qirel
