// Answers the message boxes that code under test opens modally: records each
// box's title, text and icon and presses the chosen button.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <utility>
#include <vector>

namespace qirel::test {

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon;
};

class ModalAnswerer {
public:
    // `answer`: the button pressed on a box that has it (else its default).
    explicit ModalAnswerer(QMessageBox::StandardButton answer = QMessageBox::Yes) : answer_(answer) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(5);
    }
    void SetAnswer(QMessageBox::StandardButton answer) { answer_ = answer; }
    // A box whose text holds `text` gets `answer` instead.
    void AnswerTo(const QString& text, QMessageBox::StandardButton answer) { byText_.push_back({text, answer}); }
    const std::vector<SeenBox>& Seen() const { return seen_; }

private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->property("qirelAnswered").toBool()) return;
        box->setProperty("qirelAnswered", true);
        seen_.push_back({box->windowTitle(), box->text(), box->icon()});
        QMessageBox::StandardButton answer = answer_;
        for (const auto& [text, chosen] : byText_)
            if (box->text().contains(text)) answer = chosen;
        QAbstractButton* b = box->button(answer);
        if (!b) b = box->defaultButton();
        if (!b && !box->buttons().isEmpty()) b = box->buttons().first();
        if (b) b->click();
    }
    QMessageBox::StandardButton answer_;
    std::vector<std::pair<QString, QMessageBox::StandardButton>> byText_;
    QTimer timer_;
    std::vector<SeenBox> seen_;
};

}  // namespace qirel::test
