// Acts on the modal widget of type W (a message box, a file dialog) that code
// under test opens, once it is shown.
#pragma once

#include <QApplication>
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

}  // namespace qirel
