// The serial port dialog: the indicator's port and line settings. OK asks
// for confirmation, closes the port, takes the new settings, opens the port
// again (when it opens, PortOpened queues what every opening sends) and
// writes "SetCom.cfg" (also when the port then fails to open). The question
// goes through the dialog's prompts.
#pragma once

#include <QDialog>

#include <functional>

#include "core/prompts.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace qirel {

class SerialLink;

class dlgComm : public QDialog {
    Q_OBJECT

public:
    dlgComm(SerialLink& link, Prompts& prompts, QWidget* parent = nullptr);

    // Called when OK has opened the port (none: nothing more is sent).
    std::function<void()> PortOpened;

    QComboBox* cboPort = nullptr;
    QComboBox* cboBaudRate = nullptr;
    QComboBox* cboParity = nullptr;
    QComboBox* cboDataBit = nullptr;
    QComboBox* cboStopBit = nullptr;
    QLabel* lblTitle[5] = {};
    QGroupBox* Frame1 = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void Form_Load();
    void FormLanguage();
    void cmdOk_Click();

    SerialLink& link_;
    Prompts& prompts_;
};

}  // namespace qirel
