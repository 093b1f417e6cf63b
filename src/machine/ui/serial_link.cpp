#include "machine/ui/serial_link.h"

#include <QByteArray>
#include <QMessageBox>

#include <span>
#include <string>
#include <system_error>

#include "machine/comm_link.h"
#include "machine/frame_assembler.h"
#include "machine/reading_dispatch.h"

namespace qirel {

namespace {

// The poll timer's view of the port control.
class QtCommandPort final : public CommandPort {
public:
    explicit QtCommandPort(QSerialPort& port) : port_(port) {}
    bool IsOpen() const override { return port_.isOpen(); }
    void Write(std::string_view bytes) override {
        if (bytes.empty()) return;
        port_.write(bytes.data(), static_cast<qint64>(bytes.size()));
        port_.flush();
    }

private:
    QSerialPort& port_;
};

bool DeviceExists(const std::string& device) {
    std::error_code ec;
    return !device.empty() && std::filesystem::exists(device, ec);
}

}  // namespace

bool ApplyLineSettings(QSerialPort& port, std::string_view settingsText) {
    const auto s = ParseLineSettings(settingsText);
    if (!s) return false;
    bool ok = port.setBaudRate(s->Baud);
    ok = port.setParity(s->Parity == 'E'   ? QSerialPort::EvenParity
                        : s->Parity == 'O' ? QSerialPort::OddParity
                                           : QSerialPort::NoParity) && ok;
    ok = port.setDataBits(static_cast<QSerialPort::DataBits>(s->DataBits)) && ok;
    ok = port.setStopBits(s->StopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) && ok;
    ok = port.setFlowControl(QSerialPort::NoFlowControl) && ok;
    return ok;
}

SerialLink::SerialLink(std::filesystem::path folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {
    tmrGetValue_.setTimerType(Qt::PreciseTimer);
    connect(&tmrGetValue_, &QTimer::timeout, this, &SerialLink::tmrGetValue_Timer);
    connect(&comIND_, &QSerialPort::readyRead, this, &SerialLink::comIND_OnComm);
    connect(&comIND_, &QSerialPort::errorOccurred, this, &SerialLink::comIND_Error);
}

SerialLink::~SerialLink() {
    tmrGetValue_.stop();
    if (comIND_.isOpen()) comIND_.close();
    if (comPortChk_.isOpen()) comPortChk_.close();
}

void SerialLink::CommPortScan() {
    const PortDevices devices = PortDeviceTable();
    for (int n = 1; n <= kPortCount; ++n) {
        std::int16_t& available = aPortAvailable[static_cast<std::size_t>(n - 1)];
        const std::string& device = devices[static_cast<std::size_t>(n - 1)];
        if (!DeviceExists(device)) {
            available = 0;
            continue;
        }
        available = -1;
        comPortChk_.setPortName(QString::fromStdString(device));
        if (!ApplyLineSettings(comPortChk_, "9600,N,8,1")) available = 0;
        if (!comPortChk_.open(QIODevice::ReadWrite)) {
            available = 0;
        } else if (!comPortChk_.setRequestToSend(false) &&
                   comPortChk_.error() != QSerialPort::UnsupportedOperationError) {
            // A device without modem-control lines (a pseudo-terminal) cannot
            // switch RTS; it still opened, so it counts as available.
            available = 0;
        }
        if (comPortChk_.isOpen()) comPortChk_.close();
        comPortChk_.clearError();
    }
}

std::int16_t SerialLink::CommOpen() {
    bool ok = false;
    if (comIND_.isOpen()) comIND_.close();
    comIND_.clearError();
    if (tComm.Port >= 1 && tComm.Port <= kPortCount) {
        const std::string device = PortDeviceTable()[static_cast<std::size_t>(tComm.Port - 1)];
        comIND_.setPortName(QString::fromStdString(device));
        ok = !device.empty() && ApplyLineSettings(comIND_, LineSettingsText(tComm)) &&
             comIND_.open(QIODevice::ReadWrite);
    }
    if (ok) {
        tComm.PortOpen = -1;
        bReplyReceived = -1;
        return -1;
    }
    if (comIND_.isOpen()) comIND_.close();
    tComm.PortOpen = 0;
    const std::int16_t language = Language ? Language() : 1;
    const QString port = QString::number(tComm.Port);
    if (language == 0) {
        QMessageBox::critical(messageParent_, QStringLiteral("통신오류"),
                              QStringLiteral("Com") + port + QStringLiteral(" 통신포트를 열수 없습니다. "));
    } else if (language == 1) {
        QMessageBox::critical(messageParent_, QStringLiteral("Port Error"),
                              QStringLiteral("Com") + port + QStringLiteral(" Serial Port Error     "));
    }
    return 0;
}

void SerialLink::CommClose() {
    if (tComm.PortOpen != -1) return;
    tComm.PortOpen = 0;
    if (comIND_.isOpen()) comIND_.close();
    comIND_.clearError();
}

void SerialLink::SendOrder(std::string_view Buffer) { qirel::SendOrder(Buffer); }

void SerialLink::StartPolling(int firstIntervalMs) {
    tmrGetValue_.start(firstIntervalMs);
}

void SerialLink::DrainQueue() {
    QtCommandPort port(comIND_);
    DrainCommandQueue(port);
    if (comIND_.isOpen()) {
        // Give the line time to take the bytes before the port is closed.
        for (int i = 0; i < 20 && comIND_.bytesToWrite() > 0; ++i) comIND_.waitForBytesWritten(50);
    }
}

void SerialLink::tmrGetValue_Timer() {
    if (tmrGetValue_.interval() != 1) tmrGetValue_.setInterval(1);
    try {
        QtCommandPort port(comIND_);
        PollTick(port);
    } catch (...) {
        // A failing tick ends quietly; the next tick goes on.
    }
}

void SerialLink::comIND_OnComm() {
    try {
        const QByteArray data = comIND_.readAll();
        const std::int16_t commType = gLinkServices.CommType ? gLinkServices.CommType() : kCommSlave;
        AssembleFrames(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                                     static_cast<std::size_t>(data.size())),
                       commType, &Change232Buff_Main);
    } catch (...) {
        // A failure outside the frame handler ends this batch quietly.
    }
}

void SerialLink::comIND_Error(QSerialPort::SerialPortError error) {
    // The device went away (unplugged adapter, simulator ended): stop watching
    // it, so that nothing is written to it and its notifier does not spin.
    if (error == QSerialPort::ResourceError && comIND_.isOpen()) comIND_.close();
}

}  // namespace qirel
