#include "mainwindow/ui/program_look.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QStyleFactory>
#include <QTranslator>

#include "core/language.h"

namespace qirel {

namespace {

QPointer<QTranslator> gQtKorean;  // installed while the language is Korean

}  // namespace

void ApplyProgramLook(QApplication& app) {
    if (QStyle* fusion = QStyleFactory::create("Fusion")) app.setStyle(fusion);
    // The records name the Korean window font "굴림"; where it is asked for by
    // name, the Hangul font of the system stands in.
    QFont::insertSubstitutions("굴림", {"Gulim", kHangulFontFamily, "Noto Sans CJK KR", "UnDotum"});
    QFont font;
    font.setFamilies({kLatinFontFamily, kHangulFontFamily});
    font.setPointSize(9);
    app.setFont(font);
}

bool ApplyQtLanguage(int language) {
    if (language != kLanguageKorean) {
        if (gQtKorean) {
            QCoreApplication::removeTranslator(gQtKorean);
            delete gQtKorean;
        }
        return true;
    }
    if (gQtKorean) return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), "qt", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    gQtKorean = translator;
    return true;
}

}  // namespace qirel
