/*
 * Connects the window's picture and labels to a GraphScreen, converting between the twips the
 * layout works in and the pixels of the widgets. LabelPanel reports graMain's position and caption
 * sizes in twips, and applies a TickLabelLayout by setting each label's text, colour, position and
 * visibility. Binding, made by BindScreenGraph, points the screen's surface, labels and printer at
 * its own members while it lives and takes them back when destroyed. QPointer members let the
 * canvas, the labels or the font source be deleted before the panel.
 */
#include "graph/ui/screen_graph.h"

#include <QFontMetricsF>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <memory>

#include "graph/axis_labels.h"
#include "graph/ui/painter_surface.h"

namespace qirel {

namespace {

// std::lround rounds halves away from zero, so a position lands on the nearest whole pixel.
int TwipsToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

class LabelPanel : public TickLabelPanel {
public:
    LabelPanel(GraphCanvas* graMain, const TickLabelControls& labels, QWidget* fontSource)
        : graMain_(graMain), fontSource_(fontSource) {
        for (std::size_t i = 0; i < labels.lblX.size(); ++i) lblX_[i] = labels.lblX[i];
        for (std::size_t i = 0; i < labels.lblY.size(); ++i) lblY_[i] = labels.lblY[i];
        lblXunit_ = labels.lblXunit;
        for (std::size_t i = 0; i < 2; ++i) lblYunit_[i] = labels.lblYunit[i];
        lblWidthUnit_ = labels.lblWidthUnit;
    }

    GraphPlacement Placement() const override {
        GraphPlacement p;
        // With graMain gone the placement keeps its default values.
        if (graMain_) {
            p.left = graMain_->x() * kTwipsPerPixel;
            p.top = graMain_->y() * kTwipsPerPixel;
        }
        return p;
    }

    double CaptionWidth(std::string_view text) const override {
        const QFont font = fontSource_ ? fontSource_->font() : QFont();
        const QFontMetricsF fm(font);
        return fm.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) *
               kTwipsPerPixel;
    }

    double CaptionHeight() const override {
        const QFont font = fontSource_ ? fontSource_->font() : QFont();
        // Rounded up to whole pixels, so a label sized from it is never shorter than one line of
        // the font.
        return std::ceil(QFontMetricsF(font).height()) * kTwipsPerPixel;
    }

    void Apply(const TickLabelLayout& l) override {
        for (std::size_t i = 0; i < l.x.size(); ++i) Set(lblX_[i], l.x[i]);
        for (std::size_t i = 0; i < l.y.size(); ++i) Set(lblY_[i], l.y[i]);
        SetCaption(lblXunit_, l.xUnit, l.xUnitColor);
        for (std::size_t i = 0; i < 2; ++i) SetCaption(lblYunit_[i], l.yUnit[i], l.yUnitColor[i]);
        // The unit label changes only when the layout carries a text for it.
        if (l.widthUnit) SetWidthUnit(*l.widthUnit);
    }

    void SetWidthUnit(const std::string& text) override {
        if (lblWidthUnit_) lblWidthUnit_->setText(QString::fromStdString(text));
    }

private:
    static void SetColor(QLabel* label, std::uint32_t color) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, ToQColor(color));
        label->setPalette(pal);
    }

    static void Set(QLabel* label, const LabelUpdate& u) {
        if (!label) return;
        if (u.caption) {
            label->setText(QString::fromStdString(*u.caption));
            FitToText(label);
        }
        if (u.color) SetColor(label, *u.color);
        // A new caption also drops any frame shape the label had.
        if (u.caption) label->setFrameShape(QFrame::NoFrame);
        // Only the coordinates the update carries are moved; a missing one keeps the label's
        // current pixel position.
        if (u.left || u.top) {
            const int x = u.left ? TwipsToPixels(*u.left) : label->x();
            const int y = u.top ? TwipsToPixels(*u.top) : label->y();
            label->move(x, y);
        }
        // Visibility is set on every update, even one with no caption or position.
        label->setVisible(u.visible);
    }

    static void SetCaption(QLabel* label, const std::string& text, std::uint32_t color) {
        if (!label) return;
        label->setText(QString::fromStdString(text));
        FitToText(label);
        SetColor(label, color);
    }

    // A left-aligned label takes the size of its text; a right-aligned one
    // keeps its right edge (and its width, unless the text is wider).
    static void FitToText(QLabel* label) {
        const QSize hint = label->sizeHint();
        if (label->alignment() & Qt::AlignRight) {
            // The label grows to the left of the right edge the window gave
            // it. A caption wider than the room left of the graph (only
            // absurd values give one) starts at the container's edge instead
            // of losing its first characters there; the label remembers its
            // edge and width meanwhile and goes back to them with the next
            // caption that fits.
            const bool pushed = label->x() == 0 && label->property("tickRight").isValid();
            const int right = pushed ? label->property("tickRight").toInt() : label->x() + label->width();
            const int width = pushed ? label->property("tickWidth").toInt() : label->width();
            const int w = std::max(width, hint.width());
            if (right - w < 0 && !pushed) {
                label->setProperty("tickRight", right);
                label->setProperty("tickWidth", width);
            }
            label->setGeometry(std::max(0, right - w), label->y(), w, hint.height());
        } else {
            // A left-aligned label keeps its x and shrinks or grows to its size hint.
            label->adjustSize();
        }
    }

    QPointer<GraphCanvas> graMain_;
    QPointer<QWidget> fontSource_;
    std::array<QPointer<QLabel>, kXTickLabels> lblX_;
    std::array<QPointer<QLabel>, kYTickLabels> lblY_;
    QPointer<QLabel> lblXunit_;
    std::array<QPointer<QLabel>, 2> lblYunit_;
    QPointer<QLabel> lblWidthUnit_;
};

class Binding : public ScreenGraphBinding {
public:
    Binding(GraphScreen& screen, GraphCanvas* graMain, const TickLabelControls& labels, QWidget* fontSource)
        : screen_(screen), panel_(graMain, labels, fontSource) {
        // With no graMain the screen has no surface to draw on.
        screen_.surface = graMain ? &graMain->Surface() : nullptr;
        screen_.labels = &panel_;
        screen_.printer = &printer_;
    }
    ~Binding() override {
        // Only a pointer still aimed at this binding's member is cleared, so one set by another
        // binding since then stays.
        if (screen_.printer == &printer_) screen_.printer = nullptr;
        if (screen_.labels == &panel_) screen_.labels = nullptr;
        screen_.surface = nullptr;
    }

private:
    GraphScreen& screen_;
    LabelPanel panel_;
    // Owned here, so the printer that font matching measures lives exactly as long as the binding.
    SystemPrinterMeasurer printer_;
};

}  // namespace

TickLabelControls CreateTickLabels(QWidget* container) {
    TickLabelControls c;
    auto make = [container] {
        auto* l = new QLabel(container);
        l->setFrameShape(QFrame::NoFrame);
        l->setMargin(0);
        l->setIndent(0);
        l->hide();
        return l;
    };
    for (auto& l : c.lblX) l = make();
    for (auto& l : c.lblY) l = make();
    c.lblXunit = make();
    // Of all the labels only the X caption and the first Y caption start visible; the tick labels
    // wait for a layout to show them.
    c.lblXunit->show();
    for (auto& l : c.lblYunit) l = make();
    c.lblYunit[0]->show();
    return c;
}

std::unique_ptr<ScreenGraphBinding> BindScreenGraph(GraphScreen& screen, GraphCanvas* graMain,
                                                    const TickLabelControls& labels, QWidget* fontSource) {
    // The caller owns the binding; destroying it withdraws the surface, labels and printer from
    // `screen`.
    return std::make_unique<Binding>(screen, graMain, labels, fontSource);
}

}  // namespace qirel
