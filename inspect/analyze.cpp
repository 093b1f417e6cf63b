// analyze: files loaded into the loaded set as opening them in the program
// would, then the program's analysis and statistics, printed as JSON.
#include <QJsonArray>

#include <algorithm>
#include <limits>
#include <system_error>
#include <unordered_set>

#include "analysis/lot_results.h"
#include "analysis/result_grid.h"
#include "analysis/open_sample.h"
#include "analysis/opening_batch.h"
#include "analysis/opening_kind.h"
#include "analysis/sample_reading.h"
#include "analysis/untold_kind.h"
#include "analysis/statistic_text.h"
#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/lot_list.h"
#include "core/numfmt.h"
#include "core/result_items.h"
#include "core/save_path.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "core/start_codes.h"
#include "core/support_func.h"
#include "core/test_kinds.h"
#include "core/language.h"
#include "inspect/commands.h"
#include "inspect/json_fields.h"
#include "inspect/record_fields.h"

namespace qirel::inspect {

namespace fs = std::filesystem;

void StartRecords(LotResults& lot, const std::optional<fs::path>& home) {
    std::error_code ec;
    fs::path folder = home ? *home : fs::current_path(ec);
    folder = fs::absolute(folder, ec).lexically_normal();
    if (home && !fs::is_directory(folder, ec))
        throw CommandError(kExitBadFile, home->string() + ": not a folder");

    SetSettingsDefaults(folder);
    if (home) {
        switch (LoadSettings(folder)) {
            case SettingsLoad::ReadError:
                throw CommandError(kExitBadFile, (folder / kSettingsFileName).string() + ": cannot be read");
            case SettingsLoad::Short:
                throw CommandError(kExitBadFile, (folder / kSettingsFileName).string() +
                                                     ": too short for a settings file (" +
                                                     CountText(kSettingsFileBytes) + " bytes): damaged");
            case SettingsLoad::NoFile:
            case SettingsLoad::Loaded: break;
        }
        ClampSettingsCodes(tSettings());
    }
    SetLanguageUnitNames();
    const auto& u = tSettings().Units;
    const InfoUnits units{u.Load, u.Length, u.Stress, u.Time, u.Area, u.Temp};
    SetInfoDefaults(units);
    if (home && !LoadDataInfo(folder, tSettings().TestKind, units))
        throw CommandError(kExitBadFile, (folder / kDataInfoFileName).string() + ": cannot be read");
    tResult() = ResultRecord{};
    LoadedSamples().Clear();
    // The result grid as the window lays it out at its start.
    BuildResultGrid(lot);
}

namespace {

QString ValueText(double value, int item) {
    // As the result grid shows it.
    if (IsAreaItem(item)) return QString::fromStdString(FormatSectionArea(value));
    const std::string format = GetItemFormat(item);
    return format.empty() ? QString() : QString::fromStdString(FormatNumber(value, format));
}

QJsonObject SampleJson(int slot) {
    const auto s = static_cast<std::size_t>(slot);
    const DataInfoRecord& info = aSampleInfo(s);
    const ResultRecord& result = aSampleResult(s);
    QJsonObject o;
    o.insert("slot", slot);
    o.insert("file", QString::fromStdString(aSampleFile(s)));
    o.insert("format", LoadedSamples()[s].Format == kFormatText ? "csv" : "dat");
    o.insert("TestKind", info.TestKind);
    o.insert("pointCount", aSampleCurve(s).Count);
    o.insert("usablePointCount", GetUsablePointCount(slot));
    o.insert("result", ToJson(result));
    if (CurrentTestKind() == 5 || info.TestKind == 5) o.insert("peelPeaks", ToJson(LoadedSamples()[s].Peaks));
    QJsonArray items;
    for (int item = 0; item < kStatisticItems; ++item) {
        const double value = GetItemValue(slot, info, result, item);
        QJsonObject i;
        i.insert("item", item);
        i.insert("title", QString::fromStdString(GetItemTitle(item)));
        i.insert("unit", QString::fromStdString(GetItemUnit(item)));
        i.insert("value", NumberValue(value));
        i.insert("text", ValueText(value, item));
        items.append(i);
    }
    o.insert("items", items);
    return o;
}

QJsonObject StatisticsJson(const LotStatistics& stats) {
    QJsonObject o;
    o.insert("average", tSettings().ResultRows.KsAverage != 0 && nSampleCount() > 1 ? "KS Average" : "Average");
    QJsonArray items;
    for (int item = 0; item < kStatisticItems; ++item) {
        const double avg = GetRecordItemValue(stats.tDataInfoAvg, stats.tResultAvg, item);
        const double dev = GetRecordItemValue(stats.tDataInfoStd, stats.tResultStd, item);
        QJsonObject i;
        i.insert("item", item);
        i.insert("title", QString::fromStdString(GetItemTitle(item)));
        i.insert("unit", QString::fromStdString(GetItemUnit(item)));
        i.insert("average", NumberValue(avg));
        i.insert("deviation", NumberValue(dev));
        // As the statistic rows of the result grid show them.
        const bool shown = IsAreaItem(item) || !GetItemFormat(item).empty();
        i.insert("averageText", shown ? QString::fromStdString(StatisticText(stats, item, avg)) : QString());
        i.insert("deviationText", shown ? QString::fromStdString(StatisticText(stats, item, dev)) : QString());
        items.append(i);
    }
    o.insert("items", items);
    return o;
}

}  // namespace

namespace {

void TellGivenTwice(const std::string& path, std::vector<std::string>& problems) {
    problems.push_back(path + ": given twice; the program loads a file once");
}

// LoadAndAnalyze of a file not in the set yet; true when it joined the set.
bool LoadNewAndAnalyze(LotResults& lot, const std::string& path, std::vector<std::string>& problems, int kind);

}  // namespace

void LoadAndAnalyze(LotResults& lot, const std::string& path, std::vector<std::string>& problems, int kind) {
    // A file already in the set is not added again.
    LoadedSampleSet& set = LoadedSamples();
    if (std::any_of(set.begin(), set.end(), [&](const LoadedSample& s) { return s.File == path; })) {
        TellGivenTwice(path, problems);
        return;
    }
    LoadNewAndAnalyze(lot, path, problems, kind);
}

namespace {

bool LoadNewAndAnalyze(LotResults& lot, const std::string& path, std::vector<std::string>& problems, int kind) {
    LoadedSampleSet& set = LoadedSamples();
    if (set.Count() >= std::numeric_limits<std::int16_t>::max())
        throw CommandError(kExitBadFile, path + ": no place left in the loaded set");
    // Read and shown as the window's Open reads and shows it; the window's
    // kind list, ranges and drawing have no part here.
    WindowlessOpening noWindow(lot);
    if (OpenSampleFile(lot, path, set.FormatOfPath(path), false, noWindow, kind) < 0) {
        // A file that cannot be read is not kept in the set.
        problems.push_back(path + ": cannot be read as a sample (a data file needs its 6,000 bytes of test "
                                  "information and results; a text sample a .csv name, a column line naming load, "
                                  "displacement, strength, elongation or time, and point lines): damaged or "
                                  "of another kind");
        return false;
    }
    return true;
}

}  // namespace

namespace {

// What one path given gives: the file itself, or the lines of a lot list,
// each with its data file beside the list, or none: such a line is looked up
// in the data folder at its turn, as the window's Open looks it up (the first
// sample may have changed the kind and with it the data folder).
struct GivenLine {
    std::string line;  // the lot line (empty for a file given itself)
    std::string file;  // its data file beside the list, or the file given
    std::size_t number = 0;
};

std::vector<GivenLine> LotListLines(const std::string& lot, std::vector<std::string>& problems) {
    std::vector<GivenLine> given;
    const auto lines = ReadLotList(lot);
    if (!lines) {
        problems.push_back(lot + ": cannot be read");
        return given;
    }
    const std::string lotFolder = FolderPart(lot);
    for (std::size_t i = 0; i < lines->size(); ++i) {
        const std::string& line = (*lines)[i];
        if (LotLineFileName(line).empty()) continue;
        given.push_back({line, ResolveLotLine(line, lotFolder, {}), i + 1});
    }
    return given;
}

}  // namespace

void LoadFiles(LotResults& lot, const std::vector<fs::path>& files, const std::optional<fs::path>& home,
               std::vector<std::string>& problems) {
    // Every file must be there before anything is loaded.
    std::vector<std::string> paths;
    std::error_code ec;
    for (const fs::path& f : files) {
        const auto st = fs::status(f, ec);
        if (!fs::exists(st)) throw CommandError(kExitBadFile, f.string() + ": no such file");
        if (!fs::is_regular_file(st)) throw CommandError(kExitBadFile, f.string() + ": not a regular file");
        paths.push_back(fs::absolute(f, ec).lexically_normal().string());
    }

    StartRecords(lot, home);

    // The samples each path gives; the folder of an opened file becomes the
    // data folder (in memory).
    std::vector<std::vector<GivenLine>> given;
    std::vector<std::string> found;
    std::vector<std::string> dataFolderLines;
    for (const std::string& path : paths) {
        SetDataFolderFromPath(path);
        given.push_back(LowerTail(path, 4) == ".lot" ? LotListLines(path, problems)
                                                      : std::vector<GivenLine>{{std::string(), path, 0}});
        for (const GivenLine& g : given.back()) {
            if (!g.file.empty()) found.push_back(g.file);
            else dataFolderLines.push_back(g.line);
        }
    }
    // One test kind for the set, whatever the order of the files; those of
    // another kind are left out, as the window's Open leaves them out. Each
    // sample counts once, lines found in a data folder too.
    OpeningKinds kinds = KindsOfOpening(found);
    kinds.kind = KindOfOpeningOnce(found, kinds.named, dataFolderLines);
    // The statistics and the grid once, for the whole set, as the window's Open.
    SampleOpeningBatch batch(lot);
    // The files in the set (StartRecords emptied it), looked up at once.
    std::unordered_set<std::string> loaded;
    const auto loadAndAnalyze = [&](const std::string& file, int kind) {
        if (loaded.contains(file)) return TellGivenTwice(file, problems);
        if (LoadNewAndAnalyze(lot, file, problems, kind)) loaded.insert(file);
    };
    std::size_t f = 0;
    for (std::size_t p = 0; p < paths.size(); ++p) {
        SetDataFolderFromPath(paths[p]);
        for (const GivenLine& g : given[p]) {
            std::string file = g.file;
            int named = -1;
            if (!file.empty()) {
                named = kinds.named[f++];
            } else {
                file = ResolveLotLine(g.line, FolderPart(paths[p]), DataFolderOfOpening(kinds.kind));
                if (file.empty() && IsLotPathLine(g.line)) {
                    problems.push_back(paths[p] + ": line " + std::to_string(g.number) + " names " +
                                       LotLineNamedPath(g.line, FolderPart(paths[p])) +
                                       ", which is not there (no other file of its name is taken); skipped as the "
                                       "program skips it");
                    continue;
                }
                if (file.empty()) {
                    problems.push_back(paths[p] + ": line " + std::to_string(g.number) + " names \"" + g.line +
                                       "\", which is neither in the list's folder nor in the data folder " +
                                       DataFolderOfOpening(kinds.kind) + "; skipped as the program skips it");
                    continue;
                }
                named = KindsOfOpening(std::span(&file, 1)).named[0];
            }
            if (JoinsSetOfKind(named, kinds.kind) && TextKindUntold(file, LoadedSamples().FormatOfPath(file))) {
                problems.push_back(file + ": a text sample whose first line names no test kind in either "
                                          "language: its kind cannot be told; left out (the program asks the "
                                          "operator whether to open it as a sample of kind " +
                                   std::to_string(kinds.kind) + " (" + GetTestKindName(kinds.kind, kLanguageEnglish) +
                                   "))");
                continue;
            }
            if (JoinsSetOfKind(named, kinds.kind)) {
                loadAndAnalyze(file, kinds.kind);
                continue;
            }
            problems.push_back(file + ": a sample of test kind " + std::to_string(named) + " (" +
                               GetTestKindName(named, kLanguageEnglish) + "); the set is of kind " +
                               std::to_string(kinds.kind) + " (" + GetTestKindName(kinds.kind, kLanguageEnglish) +
                               "): left out as the program leaves it out");
        }
    }
}

int RunAnalyze(const std::vector<fs::path>& files, const std::optional<fs::path>& home) {
    std::vector<std::string> problems;
    LotResults lot;
    LoadFiles(lot, files, home, problems);

    QJsonObject out;
    out.insert("home", home ? QJsonValue(QString::fromStdString(home->string())) : QJsonValue());
    out.insert("TestKind", tSettings().TestKind);
    QJsonObject units;
    units.insert("Load", tSettings().Units.Load);
    units.insert("Length", tSettings().Units.Length);
    units.insert("Stress", tSettings().Units.Stress);
    units.insert("Time", tSettings().Units.Time);
    units.insert("Area", tSettings().Units.Area);
    out.insert("Units", units);
    QJsonArray samples;
    for (int slot = 0; slot < nSampleCount(); ++slot) samples.append(SampleJson(slot));
    out.insert("samples", samples);
    if (nSampleCount() > 0) out.insert("statistics", StatisticsJson(lot.statistics));
    PrintJson(out);
    for (const auto& p : problems) PrintMessage(p);
    return problems.empty() ? kExitOk : kExitBadFile;
}

}  // namespace qirel::inspect
