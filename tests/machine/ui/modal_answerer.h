// Answers the message boxes that code under test opens modally: records each
// box's title, text and icon and presses the chosen button.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTimer>

#include <functional>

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

// Takes the message box whose text starts with `text` over from the
// answerer the moment it shows, and runs `act` on it once the box's own
// loop runs.
class BoxTaker : public QObject {
public:
    BoxTaker(QString text, std::function<void(QMessageBox*)> act) : text_(std::move(text)), act_(std::move(act)) {
        qApp->installEventFilter(this);
    }
    ~BoxTaker() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (event->type() == QEvent::Show && box && box->text().startsWith(text_) &&
            !box->property("qirelAnswered").toBool()) {
            box->setProperty("qirelAnswered", true);
            QPointer<QMessageBox> shown(box);
            QTimer::singleShot(0, box, [this, shown] {
                if (shown) act_(shown);
            });
        }
        return false;
    }

private:
    QString text_;
    std::function<void(QMessageBox*)> act_;
};

}  // namespace qirel::test
