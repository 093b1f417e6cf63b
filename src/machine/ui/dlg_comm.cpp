/*
 * Sets up the indicator's serial port through five fixed lists whose items carry their numeric
 * values as item data. The constructor builds and fills the lists, then Form_Load selects the
 * entries matching tComm() and FormLanguage puts in the captions of the active language. On OK the
 * change is confirmed through the prompts, the port is closed, tComm() takes the chosen values,
 * the port is opened again, and the settings are saved whether or not it opened.
 */
#include "machine/ui/dlg_comm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "core/language.h"
#include "core/ui/captions_qt.h"
#include "machine/comm_link.h"
#include "machine/ui/dialog_layout.h"
#include "machine/ui/serial_link.h"

namespace qirel {

namespace {

// Item i of the baud list is kBaudRates[i], so Form_Load finds a stored rate by its position here:
// 19200 selects index 4.
constexpr int kBaudRates[] = {2400, 4800, 9600, 14400, 19200, 28800, 38400, 57600, 115200, 128000, 256000};

QComboBox* MakeList(QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setEditable(false);
    c->setMinimumWidth(170);
    return c;
}

}  // namespace

dlgComm::dlgComm(SerialLink& link, Prompts& prompts, QWidget* parent)
    : QDialog(parent), link_(link), prompts_(prompts) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("통신 설정"));

    Frame1 = new QGroupBox(this);
    auto* grid = new QGridLayout(Frame1);
    static const char* const kDesignCaptions[5] = {"포트:", "속도:", "패리티비트:", "데이터비트:", "스톱비트:"};
    cboPort = MakeList(Frame1);
    cboBaudRate = MakeList(Frame1);
    cboParity = MakeList(Frame1);
    cboDataBit = MakeList(Frame1);
    cboStopBit = MakeList(Frame1);
    QComboBox* lists[5] = {cboPort, cboBaudRate, cboParity, cboDataBit, cboStopBit};
    for (int i = 0; i < 5; ++i) {
        lblTitle[i] = new QLabel(QString::fromUtf8(kDesignCaptions[i]), Frame1);
        lblTitle[i]->setBuddy(lists[i]);
        grid->addWidget(lblTitle[i], i, 0);
        grid->addWidget(lists[i], i, 1);
    }

    for (int rate : kBaudRates) cboBaudRate->addItem(QString::number(rate) + QStringLiteral(" bps"), rate);
    // Form_Load's "E"/"O" mapping and cmdOk_Click's index mapping both assume the order EVEN,
    // NONE, ODD, so reordering these items would swap the parity that is written back.
    cboParity->addItem(QStringLiteral("EVEN"), 0);
    cboParity->addItem(QStringLiteral("NONE"), 1);
    cboParity->addItem(QStringLiteral("ODD"), 2);
    cboDataBit->addItem(QStringLiteral("7"), 7);
    cboDataBit->addItem(QStringLiteral("8"), 8);
    cboStopBit->addItem(QStringLiteral("1"), 1);
    cboStopBit->addItem(QStringLiteral("2"), 2);

    cmdOk = new QPushButton(QStringLiteral("확인"), this);
    cmdCancel = new QPushButton(QStringLiteral("취소"), this);
    // Cancel is both the default and the cancel button: Enter and Esc cancel
    // (Enter on a focused button presses that button).
    cmdCancel->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &dlgComm::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    LayOutWithButtons(this, Frame1, {cmdOk, cmdCancel});

    Form_Load();
}

void dlgComm::Form_Load() {
    const PortDevices devices = link_.PortDeviceTable();
    cboPort->clear();
    // There is one entry per port. Its caption is the port number, then "_x" when the link reports
    // the port unavailable, then the device name in brackets. The item data is the port number, so
    // index 2 reads "COM3" and stores 3.
    for (int i = 0; i < kPortCount; ++i) {
        QString name = QStringLiteral("COM") + QString::number(i + 1);
        if (!link_.Live().link.aPortAvailable[static_cast<std::size_t>(i)]) name += QStringLiteral("_x");
        name += QStringLiteral(" (") + QString::fromStdString(devices[static_cast<std::size_t>(i)]) + QStringLiteral(")");
        cboPort->insertItem(i, name, i + 1);
    }
    // A stored port outside 1..kPortCount falls back to the first entry.
    cboPort->setCurrentIndex(tComm().Port >= 1 && tComm().Port <= kPortCount ? tComm().Port - 1 : 0);

    int baudIndex = 1;  // "4800 bps" for 4800 and for any rate not listed
    for (int i = 0; i < static_cast<int>(std::size(kBaudRates)); ++i)
        if (kBaudRates[i] == tComm().Baud) baudIndex = i;
    cboBaudRate->setCurrentIndex(baudIndex);

    cboParity->setCurrentIndex(tComm().Parity == "E" ? 0 : tComm().Parity == "O" ? 2 : 1);
    // Any data bit count other than 7 shows as 8, and any stop bit count other than 2 shows as 1.
    cboDataBit->setCurrentIndex(tComm().DataBits == 7 ? 0 : 1);
    cboStopBit->setCurrentIndex(tComm().StopBits == 2 ? 1 : 0);

    FormLanguage();
}

void dlgComm::FormLanguage() {
    const std::int16_t language = link_.Language ? link_.Language() : kLanguageEnglish;
    // Other language codes leave the captions as they are.
    if (language != kLanguageKorean && language != kLanguageEnglish) return;
    SetCaptions({{this, {"통신설정", "Port Setup"}},
                 {lblTitle[0], {"포토:", "Port:"}},
                 {lblTitle[1], {"속도:", "Baudrate:"}},
                 {lblTitle[2], {"패리티 비트:", "Parity Bit:"}},
                 {lblTitle[3], {"데이터 비트:", "Data Bit:"}},
                 {lblTitle[4], {"스톱 비트:", "Stop Bit:"}},
                 {cmdOk, {"확인", "Ok"}},
                 {cmdCancel, {"취소", "Cancel"}}},
                language);
}

void dlgComm::cmdOk_Click() {
    static constexpr LanguageMessage kChange{{"통신 설정을 변경하시겠습니까?", "Serial Port Change ?"},
                                             {"통신 설정 변경", "Serial Port Change"}};
    const std::int16_t language = link_.Language ? link_.Language() : kLanguageEnglish;
    // Under another language code nothing is asked and nothing changes.
    const auto question = kChange.text.Exactly(language);
    // When the question is declined, the dialog stays open with the lists as chosen, and neither
    // the port nor tComm() is touched.
    if (!question || !prompts_.Ask(*question, kChange.title.In(language))) return;

    // The port is closed while tComm() still holds the settings it was opened with. CommOpen below
    // then opens it with the new ones.
    link_.CommClose();
    tComm().Port = static_cast<std::int16_t>(cboPort->currentData().toInt());
    tComm().Baud = cboBaudRate->currentData().toInt();
    const int parity = cboParity->currentIndex();
    // Parity is stored as one letter taken from the list position: 0 gives "E", 1 gives "N" and 2
    // gives "O".
    tComm().Parity.assign(1, parity == 0 ? 'E' : parity == 1 ? 'N' : 'O');
    tComm().DataBits = static_cast<std::int16_t>(cboDataBit->currentData().toInt());
    tComm().StopBits = static_cast<std::int16_t>(cboStopBit->currentData().toInt());
    // If the port fails to open, PortOpened and ResumePolling are skipped, but the new settings
    // are still saved and the dialog closes as accepted.
    if (link_.CommOpen()) {
        if (PortOpened) PortOpened();
        link_.ResumePolling();
    }
    SaveCommSettings(link_.Folder());
    accept();
}

}  // namespace qirel
