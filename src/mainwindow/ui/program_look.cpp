#include "mainwindow/ui/program_look.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

namespace qirel {

void ApplyProgramLook(QApplication& app) {
    if (QStyle* fusion = QStyleFactory::create("Fusion")) app.setStyle(fusion);
    QFont::insertSubstitutions("굴림", {"Gulim", "NanumGothic", "Noto Sans CJK KR", "UnDotum"});
    QFont font;
    font.setFamilies({"굴림", "NanumGothic"});
    font.setPointSize(9);
    app.setFont(font);
}

}  // namespace qirel
