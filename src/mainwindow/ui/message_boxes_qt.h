// Message boxes on the screen, owned by a parent window.
#pragma once

#include <QPointer>
#include <QWidget>

#include "mainwindow/seams.h"

namespace qirel {

class QtMessageBoxes : public MessageBoxes {
public:
    explicit QtMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    void Show(std::string_view text, std::string_view title, MsgIcon icon) override;
    std::int16_t Ask(std::string_view text, std::string_view title) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace qirel
