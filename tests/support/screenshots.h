// Pictures of windows for looking at: written only when QIREL_SCREENSHOT_DIR
// names a folder (run under Xvfb for the real window system, e.g.
// xvfb-run -a -s "-screen 0 1600x1200x24" with QT_QPA_PLATFORM=xcb).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

namespace qirel {

// The folder of the pictures, or "" when none are wanted.
inline QString ScreenshotDir() { return qEnvironmentVariable("QIREL_SCREENSHOT_DIR"); }

inline void Save(QWidget* w, const QString& dir, const QString& name) {
    QApplication::processEvents();
    ASSERT_TRUE(w->grab().save(dir + "/" + name + ".png")) << name.toStdString();
}

// Saves the modal dialog that `open` shows, then closes it.
template <typename F>
void SaveModal(const QString& dir, const QString& name, F open) {
    bool saved = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || saved) return;
        saved = true;
        QTimer::singleShot(300, modal, [modal, dir, name] {
            Save(modal, dir, name);
            if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
        });
    });
    poll.start(50);
    open();
    EXPECT_TRUE(saved) << name.toStdString();
}

}  // namespace qirel
