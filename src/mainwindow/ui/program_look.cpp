#include "mainwindow/ui/program_look.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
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
