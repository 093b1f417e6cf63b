/*
 * Draws the sketches that explain break detection, and runs the dialog that edits the break
 * settings for the current test kind. The constructor builds two frames, one for load checks and
 * one for displacement checks. Each frame holds a check box, a Korean and an English sketch, and
 * value boxes placed on the sketch beside the part each one sets. Form_Load fills these from
 * BreakDialogLoad and applies the settings' language. Toggling a check box enables or greys its
 * frame's boxes, and leaving a box reformats a new edit. OK commits the entries against the values
 * first loaded, saves the settings and closes the dialog.
 */
#include "machine/ui/dlg_break.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "core/language.h"
#include "core/settings_record.h"
#include "core/test_kinds.h"
#include "core/ui/qt_text.h"
#include "machine/break_setup.h"
#include "machine/ui/dialog_layout.h"
#include "core/ui/input_boxes.h"
#include "core/ui/value_label.h"
#include "core/write_failure.h"

namespace qirel {

namespace {

// Where the pictures start inside their frames (240, 720 twips).
constexpr QPoint kPictureAt(16, 48);
// Every value box has this size; its unit label sits 4 px to its right, 60 px wide and the same
// height.
constexpr QSize kBoxSize(64, 22);

// The places of the boxes on the pictures (design pixels): each beside the
// part of the sketch it sets.
constexpr QPoint kBoxAt[kBreakBoxes] = {{228, 84}, {512, 112}, {392, 134}, {176, 86}};

// Draws a line from a to b with a head at both ends. d is the direction scaled to 5 px and n is d
// turned a quarter turn, so each head is two strokes from the tip to a point 5 px back along the
// line and 3 px to either side. For a=(224,42) and b=(224,116) the length is 74, so d=(0,5) and
// n=(-5,0), and the head at a ends at (221,47) and (227,47). The max with 1 keeps the division
// finite when a and b coincide.
void Arrow(QPainter& p, QPointF a, QPointF b) {
    p.drawLine(a, b);
    const QPointF d = (b - a) / std::max(1.0, std::hypot(b.x() - a.x(), b.y() - a.y())) * 5;
    const QPointF n(-d.y(), d.x());
    for (QPointF tip : {a, b}) {
        const QPointF back = tip == a ? a + d : b - d;
        p.drawLine(tip, back + n * 0.6);
        p.drawLine(tip, back - n * 0.6);
    }
}

void Dot(QPainter& p, QPointF at) {
    p.save();
    p.setBrush(Qt::red);
    p.setPen(Qt::red);
    p.drawEllipse(at, 3.5, 3.5);
    p.restore();
}

// Joins the points in order as one dark-blue polyline 2 px wide: the first point starts the path
// and each later point extends it.
void Curve(QPainter& p, std::initializer_list<QPointF> points) {
    QPainterPath path;
    bool first = true;
    for (QPointF pt : points) {
        if (first) path.moveTo(pt);
        else path.lineTo(pt);
        first = false;
    }
    p.save();
    p.setPen(QPen(QColor(0, 0, 160), 2));
    p.drawPath(path);
    p.restore();
}

// Draws an L of axes: the vertical runs from y 10 to 150 at left, and the horizontal runs along y
// 150 out to right. Each sketch's curve starts at their corner, for example (20,150) for left 20.
void Axes(QPainter& p, double left, double right) {
    p.save();
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(left, 10), QPointF(left, 150));
    p.drawLine(QPointF(left, 150), QPointF(right, 150));
    p.restore();
}

// A dotted grey line from a label to the point it names.
void Leader(QPainter& p, QPointF from, QPointF to) {
    p.save();
    p.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
    p.drawLine(from, to);
    p.restore();
}

}  // namespace

// ---------------------------------------------------------------------------
// The sketches

BreakSketch::BreakSketch(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    // Mouse events pass through the sketch to the widgets beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize BreakSketch::DesignSize(Kind kind) {
    // A load sketch holds two drawings side by side, so it is 629 design pixels wide; a
    // displacement sketch is 300 wide. Both are 162 high. The constructor sizes the sketches and
    // their frames from these values.
    return kind == LoadKorean || kind == LoadEnglish ? QSize(629, 162) : QSize(300, 162);
}

void BreakSketch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QSize design = DesignSize(kind_);
    // Maps design pixels onto the widget's size, so every coordinate below stays in the design
    // space. At the geometry the constructor gives each sketch, both factors are 1.
    p.scale(width() / static_cast<double>(design.width()), height() / static_cast<double>(design.height()));
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(design)), Qt::white);
    p.setPen(QPen(QColor(160, 160, 160), 1));
    p.drawRect(QRectF(0.5, 0.5, design.width() - 1, design.height() - 1));
    // The picture's own language: Korean or English.
    const int language = kind_ == LoadKorean || kind_ == DispKorean ? kLanguageKorean : kLanguageEnglish;
    QFont f = font();
    f.setPointSizeF(8.5);
    p.setFont(f);
    auto text = [&](QPointF at, const LanguageText& t) {
        p.save();
        p.setPen(Qt::black);
        p.drawText(at, Q(t.In(language)));
        p.restore();
    };
    static constexpr LanguageText kBreakPoint{"파단점", "Break Point"};

    if (kind_ == LoadKorean || kind_ == LoadEnglish) {
        // A sudden step down after the peak.
        Axes(p, 20, 300);
        Curve(p, {{20, 150}, {60, 112}, {100, 78}, {140, 56}, {180, 43}, {204, 40}, {206, 118}, {240, 122},
                  {290, 125}});
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(212, 40), QPointF(236, 40));
        p.drawLine(QPointF(212, 118), QPointF(236, 118));
        Arrow(p, QPointF(224, 42), QPointF(224, 116));
        text({232, 70}, {"낙차", "Drop"});
        Dot(p, {204, 40});
        Leader(p, {150, 24}, {202, 38});
        text({96, 22}, kBreakPoint);

        // A gradual fall from the peak, armed above the check zone.
        Axes(p, 340, 620);
        Curve(p, {{340, 150}, {370, 122}, {400, 84}, {430, 56}, {470, 38}, {510, 44}, {550, 58}, {580, 76},
                  {586, 146}, {615, 148}});
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawLine(QPointF(470, 38), QPointF(612, 38));
        p.drawLine(QPointF(580, 76), QPointF(612, 76));
        p.setPen(QPen(Qt::black, 1));
        Arrow(p, QPointF(606, 40), QPointF(606, 74));
        text({512, 104}, {"비율(최대)", "Ratio(Max,)"});
        Leader(p, {560, 96}, {604, 60});
        Dot(p, {580, 76});
        Leader(p, {540, 22}, {578, 73});
        text({500, 20}, kBreakPoint);
        p.setPen(QPen(QColor(200, 0, 0), 2));
        p.drawLine(QPointF(346, 128), QPointF(386, 128));
        text({392, 126}, {"파단 분석 범위", "Break Check Zone"});
    } else {
        // The curve ends with a jump of the displacement.
        Axes(p, 15, 290);
        Curve(p, {{15, 150}, {50, 102}, {90, 72}, {130, 56}, {166, 50}});
        Curve(p, {{226, 140}, {262, 148}});
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(166, 22), QPointF(166, 46));
        p.drawLine(QPointF(226, 22), QPointF(226, 46));
        Arrow(p, QPointF(168, 34), QPointF(224, 34));
        text({178, 78}, {"차이 (Gap)", "Gap"});
        Dot(p, {166, 50});
        Leader(p, {92, 30}, {163, 48});
        text({40, 26}, kBreakPoint);
    }
}

// ---------------------------------------------------------------------------
// The dialog

dlgBreak::dlgBreak(std::filesystem::path folder, QWidget* parent) : QDialog(parent), folder_(std::move(folder)) {
    // The flags keep only the title bar and the close button; the layout's fixed-size constraint
    // keeps the size.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("파단점 검출설정"));

    // Sizes a frame to hold its picture at kPictureAt, with the same 16 px margin on the right and
    // 14 px below it. For the load picture this gives 16*2+629 = 661 by 48+162+14 = 224. The
    // frame's blue WindowText passes to its children until the loop further down resets them.
    auto frame = [this](const char* caption, QSize picture) {
        auto* g = new QGroupBox(QString::fromUtf8(caption), this);
        g->setFont(DialogFont());
        QPalette pal = g->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
        g->setPalette(pal);
        g->setFixedSize(kPictureAt.x() * 2 + picture.width(), kPictureAt.y() + picture.height() + 14);
        return g;
    };
    fraLoad = frame("하중 검출설정", BreakSketch::DesignSize(BreakSketch::LoadKorean));
    fraDisp = frame("변위 검출설정", BreakSketch::DesignSize(BreakSketch::DispKorean));
    fraLoad->setAccessibleName(QStringLiteral("Load Detect"));
    fraDisp->setAccessibleName(QStringLiteral("Disp Detect"));

    QGroupBox* frames[2] = {fraLoad, fraDisp};
    const char* const checks[2] = {"하중검사", "변위검사"};
    const char* const checkNames[2] = {"Load Check", "Disp Check"};
    for (int i = 0; i < 2; ++i) {
        chkBrk[static_cast<std::size_t>(i)] = new QCheckBox(QString::fromUtf8(checks[i]), frames[i]);
        chkBrk[static_cast<std::size_t>(i)]->setAccessibleName(QString::fromUtf8(checkNames[i]));
        chkBrk[static_cast<std::size_t>(i)]->move(kPictureAt.x(), 22);
        chkBrk[static_cast<std::size_t>(i)]->adjustSize();
        // Each check box's toggle runs the enabling rule for its own frame; i is captured by
        // value, so each lambda keeps its own index.
        connect(chkBrk[static_cast<std::size_t>(i)], &QCheckBox::toggled, this, [this, i](bool) { chkBrk_Click(i); });
    }
    // The pictures: Korean 0 and 1, English 2 and 3.
    for (int i = 0; i < 4; ++i) {
        // The index becomes the sketch kind: even indices go into the load frame and odd ones into
        // the displacement frame. Both languages' sketches sit at the same place, and FormLanguage
        // decides which pair shows.
        const auto kind = static_cast<BreakSketch::Kind>(i);
        QGroupBox* owner = (i % 2 == 0) ? fraLoad : fraDisp;
        auto* s = new BreakSketch(kind, owner);
        s->setGeometry(QRect(kPictureAt, BreakSketch::DesignSize(kind)));
        s->setAccessibleName(QStringLiteral("Explanation"));
        imgInfo[static_cast<std::size_t>(i)] = s;
    }
    const char* const boxNames[kBreakBoxes] = {"Load drop", "Drop ratio", "Arming load", "Displacement jump"};
    const char* const unitNames[kBreakBoxes] = {"Load drop unit", "Drop ratio unit", "Arming load unit",
                                                "Displacement jump unit"};
    for (int i = 0; i < kBreakBoxes; ++i) {
        // Only the displacement-jump box goes into the displacement frame. Each box sits at the
        // picture origin plus its offset, in its frame's coordinates, so it lies on its sketch.
        QGroupBox* owner = i == kBoxDispJump ? fraDisp : fraLoad;
        const QPoint at = kPictureAt + kBoxAt[i];
        auto* box = new QLineEdit(QStringLiteral("0.00"), owner);
        box->setFont(DialogFont());
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setMaxLength(8);
        box->setGeometry(QRect(at, kBoxSize));
        box->setAccessibleName(QString::fromUtf8(boxNames[i]));
        txtBrk[static_cast<std::size_t>(i)] = box;
        auto* unit = new QLabel(owner);
        MarkValueLabel(unit, QString::fromUtf8(unitNames[i]));
        unit->setGeometry(at.x() + kBoxSize.width() + 4, at.y(), 60, kBoxSize.height());
        lblUnit[static_cast<std::size_t>(i)] = unit;
    }
    // Only the frames' captions are blue.
    for (QGroupBox* g : frames)
        for (QWidget* child : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QPalette pal = child->palette();
            pal.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
            child->setPalette(pal);
        }
    // Form_Load, run at the end of the constructor, overwrites labels 0, 2 and 3 with the units of
    // the loaded values.
    lblUnit[0]->setText(QStringLiteral("kgf"));
    lblUnit[1]->setText(QStringLiteral("%"));
    lblUnit[2]->setText(QStringLiteral("kgf"));
    lblUnit[3]->setText(QStringLiteral("mm"));

    // Up and Down go round the boxes that are on and shown.
    InputBoxes::Rules rules;
    // Committing a box runs BoxLeave for its index. Up and Down ask NextBox for the next of the
    // kBreakBoxes boxes that passes the test, so boxes that are disabled (their check is off) or
    // hidden are skipped.
    rules.commit = [this](int box) { BoxLeave(box); };
    rules.move = [this](int box, int key) {
        return NextBox(box, key, kBreakBoxes, [this](int b) {
            const QLineEdit* e = txtBrk[static_cast<std::size_t>(b)];
            return e->isEnabled() && e->isVisible();
        });
    };
    rules.enterKeepsText = true;
    rules.numbers = true;
    // InputBoxes numbers the boxes in txtBrk order, which is the index that Set, Text, Reformat
    // and Entry use below.
    boxes_ = new InputBoxes({txtBrk.begin(), txtBrk.end()}, std::move(rules), this);

    MakeOkCancel(this, cmdOk, cmdCancel);
    connect(cmdOk, &QPushButton::clicked, this, &dlgBreak::cmdOk_Click);

    auto* top = new QHBoxLayout;
    top->addWidget(fraLoad);
    top->addWidget(fraDisp);
    // The two frames sit side by side above the OK and Cancel row.
    LayOutWithButtons(this, top, {cmdOk, cmdCancel});

    // This runs last because Form_Load sets the texts of labels, boxes, check boxes and frames,
    // and so needs all of them to exist.
    Form_Load();
}

void dlgBreak::Form_Load() {
    // Both values are kept: BoxLeave formats text for kind_, and cmdOk_Click commits against
    // shown_, the values as first loaded.
    kind_ = CurrentTestKind();
    shown_ = BreakDialogLoad(tSettings(), kind_);
    const BreakDialogValues& v = shown_;
    lblUnit[0]->setText(Q(v.forceUnit));
    lblUnit[1]->setText(QStringLiteral("%"));
    lblUnit[2]->setText(Q(v.forceUnit));
    lblUnit[3]->setText(Q(v.lengthUnit));
    for (std::size_t i = 0; i < kBreakBoxes; ++i) boxes_->Set(static_cast<int>(i), v.boxes[i]);
    {
        // The enabling rule runs for both boxes below, whatever they held.
        const QSignalBlocker b0(chkBrk[0]);
        // The blockers keep the toggles from running the rule part-way, with only one box set. The
        // calls below run it once both check states are in place.
        const QSignalBlocker b1(chkBrk[1]);
        chkBrk[0]->setChecked(v.loadOn);
        chkBrk[1]->setChecked(v.dispOn);
    }
    chkBrk_Click(0);
    chkBrk_Click(1);
    // The language comes last, so the captions and the visible sketch pair follow the settings.
    FormLanguage();
}

void dlgBreak::FormLanguage() {
    const auto c = BreakDialogCaptionsFor(tSettings().Language, GetTestKindName(kind_));
    // With no captions for this language and test kind, every text keeps what the constructor or
    // Form_Load set.
    if (!c) return;
    setWindowTitle(Q(c->title));
    fraLoad->setTitle(Q(c->fraLoad));
    fraDisp->setTitle(Q(c->fraDisp));
    chkBrk[0]->setText(Q(c->chkLoad));
    chkBrk[1]->setText(Q(c->chkDisp));
    // Each check box is resized to fit its new text.
    for (QCheckBox* b : chkBrk) b->adjustSize();
    cmdOk->setText(Q(c->ok));
    cmdCancel->setText(Q(c->cancel));
    // Sketches 0 and 1 are shown exactly when the captions are Korean, and sketches 2 and 3
    // otherwise, which leaves one sketch per frame.
    for (int i = 0; i < 4; ++i) imgInfo[static_cast<std::size_t>(i)]->setVisible((i < 2) == c->korean);
}

void dlgBreak::chkBrk_Click(int index) {
    const bool on = chkBrk[static_cast<std::size_t>(index)]->isChecked();
    // Check box 0 governs the three load boxes, and check box 1 governs the displacement-jump box.
    const std::vector<int> boxes = index == 0 ? std::vector<int>{kBoxLoadDrop, kBoxDropRatio, kBoxArmLoad}
                                              : std::vector<int>{kBoxDispJump};
    for (int i : boxes) {
        QLineEdit* box = txtBrk[static_cast<std::size_t>(i)];
        box->setEnabled(on);
        QPalette pal = box->palette();
        // An enabled box takes the dialog's base colour; a disabled one takes a fixed light grey.
        pal.setColor(QPalette::Base, on ? palette().color(QPalette::Base) : QColor(224, 224, 224));
        box->setPalette(pal);
        // The boxes stay on top of the pictures.
        box->raise();
        lblUnit[static_cast<std::size_t>(i)]->raise();
    }
}

void dlgBreak::BoxLeave(int index) {
    // Only a new edit is re-formatted: a box the operator did not edit keeps
    // the stored value's text.
    if (!boxes_->NewEdit()) return;
    // BreakBoxText turns the typed text into the text this box shows for the settings and test
    // kind, and Reformat puts that back into the same box.
    boxes_->Reformat(index, BreakBoxText(tSettings(), kind_, index, boxes_->Text(index)));
}

void dlgBreak::cmdOk_Click() {
    // The box still being edited is committed first, so its typed text is in the entries read
    // below.
    boxes_->CommitEdits();
    std::array<BoxEntry, kBreakBoxes> boxes;
    for (int i = 0; i < kBreakBoxes; ++i) boxes[static_cast<std::size_t>(i)] = boxes_->Entry(i);
    // BreakDialogCommit gets the entries together with shown_, the kind and both check states, and
    // writes into tSettings().
    BreakDialogCommit(tSettings(), kind_, shown_, boxes, chkBrk[0]->isChecked(), chkBrk[1]->isChecked());
    SaveSettingsReported(folder_);
    // The dialog closes after the save, whatever the save's outcome.
    accept();
}

}  // namespace qirel
