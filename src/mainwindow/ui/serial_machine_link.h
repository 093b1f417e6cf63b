// The machine link of the program: the serial link to the indicator behind
// the main window's machine-link seam. The test run, the jog buttons and the
// tare buttons are not part of it yet.
#pragma once

#include <filesystem>

#include "machine/ui/serial_link.h"
#include "mainwindow/seams.h"

namespace qirel {

class SerialMachineLink : public MachineLink {
public:
    explicit SerialMachineLink(std::filesystem::path folder) : link_(std::move(folder)) {}

    bool Has(LinkPart part) const override { return part == LinkPart::Port; }
    void CommPortScan() override { link_.CommPortScan(); }
    bool CommOpen() override { return link_.CommOpen(); }
    void CommClose() override { link_.CommClose(); }
    // "LA".."LD" by tRangeOutput.LoadRange, bare.
    void SetMaxLoad() override;
    // "SA".."SD" by tRangeOutput.DispRange, bare.
    void SetMaxDisp() override;
    void FlushQueue() override { link_.DrainQueue(); }
    void StartPolling(int firstIntervalMs) override { link_.StartPolling(firstIntervalMs); }
    void AnyWorkTick() override {}
    std::int16_t TestState() const override { return 0; }

    SerialLink& Link() { return link_; }

private:
    SerialLink link_;
};

// The range command of a range index 0..3 ("LA".."LD" with letter 'L', "SA"..
// "SD" with 'S'); "" for any other index.
std::string RangeCommand(char channel, int range);

}  // namespace qirel
