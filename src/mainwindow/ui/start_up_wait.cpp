#include "mainwindow/ui/start_up_wait.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <string>

#include "machine/ui/start_up_stop.h"

namespace qirel {

namespace {

constexpr char kWaitingKorean[] = "프로그램 폴더의 응답을 기다리는 중입니다:";
constexpr char kWaitingEnglish[] = "Waiting for the program folder to answer:";
constexpr int kFollowMs = 50;

// The waiting window: its text, and its closing ends the wait.
class WaitWindow final : public QWidget {
public:
    explicit WaitWindow(QEventLoop& loop) : loop_(loop) {
        setObjectName(kStartUpWaitName);
        setWindowTitle("Qirel");
        setAccessibleName("Qirel start-up");
        text_ = new QLabel(this);
        text_->setObjectName(kStartUpWaitTextName);
        text_->setAccessibleName("Start-up waits for");
        text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(text_);
    }
    void Show(const std::filesystem::path& waitingFor) {
        const QString text = QString::fromStdString(StartUpWaitText(waitingFor));
        if (text_->text() != text) {
            text_->setText(text);
            text_->setAccessibleDescription(text);
        }
    }
    bool Closed() const { return closed_; }

protected:
    void closeEvent(QCloseEvent* event) override {
        closed_ = true;
        event->accept();
        loop_.quit();
    }

private:
    QEventLoop& loop_;
    QLabel* text_ = nullptr;
    bool closed_ = false;
};

}  // namespace

std::string StartUpWaitText(const std::filesystem::path& waitingFor) {
    return std::string(kWaitingKorean) + "\n" + waitingFor.string() + "\n" + kWaitingEnglish + "\n" +
           waitingFor.string();
}

bool StartUpBeforeTheLock(const std::filesystem::path& folder, const std::function<void()>& afterTheStop,
                          FolderProbe::Look look) {
    // A crosshead that a program killed outright left moving stops first.
    const StartUpStop stop = SendStartUpStop(folder);
    if (const std::string text = StartUpStopText(stop); !text.empty()) std::fprintf(stderr, "qirel: %s\n", text.c_str());

    if (afterTheStop) afterTheStop();

    FolderProbe probe(folder, std::move(look));
    if (probe.Done()) return true;
    QEventLoop loop;
    WaitWindow window(loop);
    QTimer follow;
    follow.setInterval(kFollowMs);
    const auto tick = [&] {
        if (probe.Done()) {
            loop.quit();
            return;
        }
        window.Show(probe.Current());
        if (!window.isVisible() && !window.Closed()) window.show();
    };
    QObject::connect(&follow, &QTimer::timeout, &loop, tick);
    QTimer::singleShot(kShowAfterMs, &loop, [&] {
        tick();
        follow.start();
    });
    // Done before the window was due: nothing shows.
    QTimer done;
    done.setInterval(5);
    QObject::connect(&done, &QTimer::timeout, &loop, [&] {
        if (probe.Done()) loop.quit();
    });
    done.start();
    loop.exec();
    // Hidden, not closed: the program's own window is still to come.
    follow.stop();
    if (window.isVisible()) window.hide();
    return !window.Closed();
}

}  // namespace qirel
