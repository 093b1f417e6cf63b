/*
 * Prints the report over the parent window; other surfaces do nothing.
 */
#include "mainwindow/ui/report_output.h"

namespace qirel {

void ReportOutputQt::MakeReport(std::int16_t surface) {
    if (surface == kPrinterSurface) printing_.Print(parent_);
}

}  // namespace qirel
