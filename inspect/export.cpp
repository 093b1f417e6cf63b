// export: a sample loaded as opening it in the program would, converted with
// the ASCII conversion's options of the program folder and written as its
// Save writes it.
#include <QJsonArray>

#include <system_error>

#include "analysis/lot_results.h"
#include "core/loaded_samples.h"
#include "core/save_path.h"
#include "core/settings_record.h"
#include "inspect/commands.h"
#include "tools/text_conversion.h"
#include "tools/text_export.h"

namespace qirel::inspect {

namespace fs = std::filesystem;

int RunExport(const fs::path& file, const fs::path& out, int fileKind, const std::optional<fs::path>& home) {
    // Errors are kept in ec rather than thrown; a status that could not be read counts as not
    // existing, so it reports as no such file.
    std::error_code ec;
    const auto st = fs::status(file, ec);
    if (!fs::exists(st)) throw CommandError(kExitBadFile, file.string() + ": no such file");
    if (!fs::is_regular_file(st)) throw CommandError(kExitBadFile, file.string() + ": not a regular file");
    // The absolute, normalised path is both what is loaded and what the JSON prints as "file".
    const std::string path = fs::absolute(file, ec).lexically_normal().string();

    LotResults lot;
    // Settings come from the --home folder, or are defaults without one, before the load, so the
    // conversion below uses that folder's options.
    StartRecords(lot, home);
    SetDataFolderFromPath(path);
    std::vector<std::string> problems;
    LoadAndAnalyze(lot, path, problems);
    // Only the first problem is reported.
    if (!problems.empty()) throw CommandError(kExitBadFile, problems.front());

    const LoadedSample& sample = LoadedSamples()[0];
    const std::vector<CurvePoint> rows =
        ConvertSamplePoints(sample, tSettings().TailCut, tSettings().TextExport, nullptr);
    const TextExportLayout layout = CurrentTextExportLayout(sample.Info.TestKind);
    if (!WriteTextExportFile(out.string(), layout, fileKind, rows, nullptr))
        throw CommandError(kExitBadFile, out.string() + ": cannot be written (nothing was left there)");

    QJsonObject o;
    o.insert("file", QString::fromStdString(path));
    o.insert("out", QString::fromStdString(out.string()));
    // fileKind is 0 for --txt and 1 for --csv, as main passes it; the printed kind follows
    // IsFixedWidthKind.
    o.insert("kind", IsFixedWidthKind(fileKind) ? "txt" : "csv");
    o.insert("TestKind", sample.Info.TestKind);
    QJsonArray columns;
    // titles and units are read at the same index as columns.
    for (std::size_t j = 0; j < layout.columns.size(); ++j) {
        QJsonObject c;
        c.insert("title", QString::fromStdString(layout.titles[j]));
        c.insert("unit", QString::fromStdString(layout.units[j]));
        columns.append(c);
    }
    o.insert("columns", columns);
    o.insert("rows", static_cast<qint64>(rows.size()));
    // On error file_size gives the all-ones value, which prints as -1.
    o.insert("bytes", static_cast<qint64>(fs::file_size(out, ec)));
    PrintJson(o);
    return kExitOk;
}

}  // namespace qirel::inspect
