#include "mainwindow/ui/serial_machine_link.h"

#include "machine/reading_dispatch.h"

namespace qirel {

SerialMachineLink::~SerialMachineLink() { SetLiveLabels(nullptr); }

void SerialMachineLink::AttachLiveLabels(LiveLabels* labels) { SetLiveLabels(labels); }

}  // namespace qirel
