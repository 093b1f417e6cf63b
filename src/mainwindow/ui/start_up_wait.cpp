#include "mainwindow/ui/start_up_wait.h"

#include <QByteArray>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QSerialPort>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "machine/last_stop_record.h"
#include "machine/ui/serial_link.h"
#include "machine/ui/start_up_stop.h"

namespace qirel {

namespace {

constexpr char kWaitingKorean[] = "프로그램 폴더의 응답을 기다리는 중입니다:";
constexpr char kWaitingEnglish[] = "Waiting for the program folder to answer:";
constexpr int kFollowMs = 50;
constexpr char kIndicatorKorean[] = "인디케이터:";
constexpr char kIndicatorEnglish[] = "Indicator:";
// A poll goes out once the last one was answered, or after this long.
constexpr qint64 kPollFallbackMs = 500;

// While the window waits: the indicator of the last-stop record, polled on
// its port (opened exclusively, as the serial link opens it) for its load
// and stroke, whose replies the window shows as the indicator sends them
// (the settings that convert them are not read yet). Nothing is sent but
// the polls; the port is closed again when the wait ends, before the
// program's own link opens it.
class WaitPoll final : public QObject {
public:
    // Opens the port of the record of `folder`; does nothing without one.
    explicit WaitPoll(const std::filesystem::path& folder) {
        const auto record = ReadLastStopRecord(LastStopRecordFile(folder), folder);
        if (!record) return;
        port_.setPortName(QString::fromStdString(record->port));
        if (!ApplyLineSettings(port_, record->lineSettings) || !port_.open(QIODevice::ReadWrite)) return;
        QObject::connect(&port_, &QSerialPort::readyRead, this, [this] { Read(); });
        QObject::connect(&tick_, &QTimer::timeout, this, [this] { Poll(); });
        tick_.start(kFollowMs);
        Poll();
    }
    ~WaitPoll() override {
        tick_.stop();
        if (port_.isOpen()) port_.close();
    }
    WaitPoll(const WaitPoll&) = delete;
    WaitPoll& operator=(const WaitPoll&) = delete;

    // The replies last received, load then stroke ("" before the first).
    std::string Text() const {
        std::string text;
        for (const std::string& reply : replies_) {
            if (reply.empty()) continue;
            if (!text.empty()) text += "   ";
            text += reply;
        }
        return text.empty() ? text : std::string(kIndicatorKorean) + " / " + kIndicatorEnglish + " " + text;
    }

private:
    void Poll() {
        if (!port_.isOpen() || (!answered_ && polled_.isValid() && polled_.elapsed() < kPollFallbackMs)) return;
        const char* poll = channel_ == 0 ? "L0" : "S0";
        channel_ = 1 - channel_;
        answered_ = false;
        polled_.restart();
        port_.write(poll, 2);
    }
    void Read() {
        const QByteArray data = port_.readAll();
        for (const char c : data) {
            if (c != '\x03') {
                // Only what can be shown: the framing and line ends are left out.
                if (static_cast<unsigned char>(c) >= 0x20 && frame_.size() < 64) frame_ += c;
                continue;
            }
            if (!frame_.empty() && (frame_.front() == 'L' || frame_.front() == 'S'))
                replies_[frame_.front() == 'L' ? 0 : 1] = frame_;
            frame_.clear();
            answered_ = true;
        }
        if (answered_) Poll();
    }

    QSerialPort port_;
    QTimer tick_;
    QElapsedTimer polled_;
    int channel_ = 0;
    bool answered_ = true;
    std::string frame_;
    std::array<std::string, 2> replies_;
};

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
        readings_ = new QLabel(this);
        readings_->setObjectName(kStartUpReadingsName);
        readings_->setAccessibleName("Indicator readings");
        readings_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(text_);
        layout->addWidget(readings_);
    }
    void ShowReadings(const std::string& text) {
        const QString shown = QString::fromStdString(text);
        if (readings_->text() != shown) {
            readings_->setText(shown);
            readings_->setAccessibleDescription(shown);
        }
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
    QLabel* readings_ = nullptr;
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
    // The indicator is polled from the moment the window shows.
    std::unique_ptr<WaitPoll> poll;
    QTimer follow;
    follow.setInterval(kFollowMs);
    const auto tick = [&] {
        if (probe.Done()) {
            loop.quit();
            return;
        }
        if (!poll) poll = std::make_unique<WaitPoll>(folder);
        window.Show(probe.Current());
        window.ShowReadings(poll->Text());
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
    // Hidden, not closed: the program's own window is still to come; its
    // link opens the port the wait polled.
    follow.stop();
    poll.reset();
    if (window.isVisible()) window.hide();
    return !window.Closed();
}

}  // namespace qirel
