#include "mainwindow/ui/serial_machine_link.h"

#include "core/calibration_records.h"

namespace qirel {

std::string RangeCommand(char channel, int range) {
    if (range < 0 || range > 3) return {};
    return std::string{channel, static_cast<char>('A' + range)};
}

void SerialMachineLink::SetMaxLoad() {
    const std::string command = RangeCommand('L', tRangeOutput.LoadRange);
    if (!command.empty()) link_.SendOrder(command);
}

void SerialMachineLink::SetMaxDisp() {
    const std::string command = RangeCommand('S', tRangeOutput.DispRange);
    if (!command.empty()) link_.SendOrder(command);
}

}  // namespace qirel
