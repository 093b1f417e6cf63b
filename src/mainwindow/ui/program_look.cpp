#include "mainwindow/ui/program_look.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTranslator>

#include "core/language.h"

namespace qirel {

namespace {

// The Korean translator is a child of the application, which owns it while
// the language is Korean; it is found again by this name.
constexpr const char* kQtKoreanName = "qirel-qt-korean";

QTranslator* QtKorean() {
    QCoreApplication* app = QCoreApplication::instance();
    return app ? app->findChild<QTranslator*>(kQtKoreanName, Qt::FindDirectChildrenOnly) : nullptr;
}

class ProgramStyle : public QProxyStyle {
public:
    explicit ProgramStyle(QStyle* base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_FrameFocusRect) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // As Fusion: only once the keyboard has moved the focus in the window.
        if (!(option->state & State_KeyboardFocusChange)) return;
        const int w = 2;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(option->palette.color(QPalette::Active, QPalette::Highlight), w, Qt::SolidLine,
                             Qt::SquareCap, Qt::MiterJoin));
        painter->drawRect(QRectF(option->rect).adjusted(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0));
        painter->restore();
    }

    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override {
        const bool checkBox = element == SE_CheckBoxFocusRect;
        if (checkBox || element == SE_RadioButtonFocusRect) {
            const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
            if (button && button->text.isEmpty() && button->icon.isNull()) {
                // Around the box, as far as the control reaches.
                const QRect box =
                    QProxyStyle::subElementRect(checkBox ? SE_CheckBoxIndicator : SE_RadioButtonIndicator, option,
                                                widget);
                return box.adjusted(-3, -3, 3, 3).intersected(option->rect);
            }
        }
        return QProxyStyle::subElementRect(element, option, widget);
    }
};

}  // namespace

QStyle* MakeProgramStyle() {
    QStyle* fusion = QStyleFactory::create("Fusion");
    return fusion ? new ProgramStyle(fusion) : nullptr;
}

void ApplyProgramLook(QApplication& app) {
    if (QStyle* style = MakeProgramStyle()) app.setStyle(style);
    // The records name the Korean window font "굴림"; where it is asked for by
    // name, the Hangul font of the system stands in.
    QFont::insertSubstitutions("굴림", {"Gulim", kHangulFontFamily, "Noto Sans CJK KR", "UnDotum"});
    QFont font;
    font.setFamilies({kLatinFontFamily, kHangulFontFamily});
    font.setPointSize(9);
    app.setFont(font);
}

bool ApplyQtLanguage(int language) {
    QTranslator* installed = QtKorean();
    if (language != kLanguageKorean) {
        if (installed) {
            QCoreApplication::removeTranslator(installed);
            delete installed;
        }
        return true;
    }
    if (installed) return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    translator->setObjectName(kQtKoreanName);
    if (!translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), "qt", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

}  // namespace qirel
