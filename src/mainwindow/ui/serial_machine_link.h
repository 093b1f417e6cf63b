// The machine link of the program: the serial link to the indicator behind
// the main window's machine-link seam, with the command queue, the live
// values and the parts of the window they serve (the crosshead jog and the
// tare buttons), and the test run once it is attached.
#pragma once

#include <filesystem>
#include <span>

#include "machine/ui/serial_link.h"
#include "mainwindow/seams.h"

namespace qirel {

class TestRun;

class SerialMachineLink : public MachineLink {
public:
    SerialMachineLink(std::filesystem::path folder, LiveReadings& live) : link_(std::move(folder), live) {}
    ~SerialMachineLink() override;

    bool Has(LinkPart part) const override {
        return part == LinkPart::Port || part == LinkPart::Jog || part == LinkPart::Tare ||
               (part == LinkPart::TestRun && run_ != nullptr);
    }
    void CommPortScan() override { link_.CommPortScan(); }
    // Opens the port; once it is open, the last-stop record names it
    // (machine/last_stop_record.h), as after OpenAndStopFirst.
    bool CommOpen() override;
    void CommClose() override {
        link_.EndWatching();
        link_.CommClose();
    }
    void SendOrder(std::string_view Buffer) override { link_.SendOrder(Buffer); }
    void SendOrders(std::span<const std::string> orders) override { link_.SendOrders(orders); }
    // Every frame handed over shows its values on these labels.
    void AttachLiveLabels(LiveLabels* labels) override;
    void FlushQueue() override { link_.DrainQueue(); }
    void StartPolling(int firstIntervalMs) override { link_.StartPolling(firstIntervalMs); }
    void AnyWorkTick(AnyWorkJob job) override;
    std::int16_t TestState() const override;
    bool MovingAtTestSpeed() const override;
    void StopCrosshead() override;
    bool OpenAndStopFirst() override;
    void HistoryBegun() override { link_.ReleaseHistory(); }
    void StopTestForExit() override;
    void KeepTestForExit() override;
    void PollAgain() override { link_.PollAgain(); }

    SerialLink& Link() { return link_; }
    // Keeps the last-stop record for the port now open; a record that
    // cannot be written is told in the history.
    void KeepRecord();
    // The test run that Start, Stop and the one-shot timer drive (none: no test runs).
    void AttachTestRun(TestRun* run) { run_ = run; }

private:
    SerialLink link_;
    TestRun* run_ = nullptr;
};

}  // namespace qirel
