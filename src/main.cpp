// Qirel: control and analysis program of a motor-driven materials testing machine.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Qirel");
    QApplication::setOrganizationName("Qirel");
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Qirel (Velbrix) (ver 2019/07/04)"));
    w.resize(1200, 900);
    w.show();
    return app.exec();
}
