// Acts on the modal widget of type W (a message box, a file dialog) that code
// under test opens, once it is shown.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace qirel {

template <typename W, typename F>
void WhenShown(F act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}

// The object name and the parent of the modal dialog that `open` shows; the
// dialog is closed at once.
struct ShownDialog {
    QString name;
    QWidget* parent = nullptr;
};
template <typename F>
ShownDialog DialogShownBy(F open) {
    ShownDialog shown;
    WhenShown<QDialog>([&shown](QDialog* d) {
        shown.name = d->objectName();
        shown.parent = d->parentWidget();
        d->reject();
    });
    open();
    return shown;
}

}  // namespace qirel
