// The reports behind the main window's Print command (and the preview's
// composition): the report subsystem's printing and pages.
#pragma once

#include <filesystem>

#include "mainwindow/seams.h"
#include "report/ui/report_pages.h"

class QWidget;

namespace qirel {

class ReportOutputQt : public ReportOutput {
public:
    // `programFolder`: where the proposed PDF goes with no sample loaded;
    // `prompts`: the operator's, for the printer error and the report's
    // failures; `parts`: what the report's pages take of the program.
    ReportOutputQt(const std::filesystem::path& programFolder, Prompts& prompts, ReportParts parts = {})
        : printing_(programFolder, &prompts, parts) {}
    bool Built() const override { return true; }
    // 1: the printer (through the printer dialog, over the window); the
    // preview composes its pages itself.
    void MakeReport(std::int16_t surface) override;

    void SetParent(QWidget* parent) { parent_ = parent; }
    ReportPrinting& Printing() { return printing_; }

private:
    QWidget* parent_ = nullptr;
    ReportPrinting printing_;
};

}  // namespace qirel
