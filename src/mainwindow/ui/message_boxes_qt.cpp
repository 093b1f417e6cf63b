/*
 * Shows the seam's messages and yes/no questions as modal Qt message boxes over the parent window,
 * or with no parent once that window is gone.
 */
#include "mainwindow/ui/message_boxes_qt.h"

#include <QMessageBox>

namespace qirel {

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QMessageBox::Icon ToQt(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Warning: return QMessageBox::Warning;
        case MsgIcon::Question: return QMessageBox::Question;
        case MsgIcon::Information: return QMessageBox::Information;
        case MsgIcon::Critical: return QMessageBox::Critical;
    }
    // Reached only for a value outside the four listed; the box then shows no icon.
    return QMessageBox::NoIcon;
}

}  // namespace

void QtMessageBoxes::Show(std::string_view text, std::string_view title, MsgIcon icon) {
    QMessageBox box(ToQt(icon), Q(title), Q(text), QMessageBox::Ok, parent_);
    box.exec();
}

std::int16_t QtMessageBoxes::Ask(std::string_view text, std::string_view title) {
    QMessageBox box(QMessageBox::Question, Q(title), Q(text), QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(QMessageBox::Yes);
    // Yes answers -1; any other way of closing the box answers 0.
    return box.exec() == QMessageBox::Yes ? -1 : 0;
}

}  // namespace qirel
