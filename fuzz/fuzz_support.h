// Shared by the fuzz targets: a scratch folder of this process, the input
// written into a file there, the loaded set run through the analysis, and
// the check that every value a result grid shows is a finite number.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/lot_results.h"
#include "analysis/recalc.h"
#include "analysis/sample_analysis.h"
#include "analysis/sample_reading.h"
#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/result_items.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"

namespace qirel::fuzz {

namespace fs = std::filesystem;

// A fault the fuzzer must report: message, then abort (a crash to libFuzzer).
[[noreturn]] inline void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

// A folder of this process, on a memory file system where there is one,
// removed at exit.
inline const fs::path& Scratch() {
    static const fs::path folder = [] {
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                            ? fs::path("/dev/shm")
                            : fs::temp_directory_path(ec);
        std::string tmpl = (base / "qirel-fuzz-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) Fault("no scratch folder");
        static const fs::path made(tmpl);
        std::atexit([] {
            std::error_code e;
            fs::remove_all(made, e);
        });
        return made;
    }();
    return folder;
}

// Writes the bytes into the scratch file `name` (replaced) and returns its path.
inline std::string PutFile(std::string_view name, const std::uint8_t* data, std::size_t size) {
    const fs::path p = Scratch() / name;
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) Fault("cannot write " + p.string());
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) Fault("cannot write " + p.string());
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    ::close(fd);
    return p.string();
}

// Whether a text is well-formed UTF-8.
inline bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// The records as a start of the program leaves them without settings files
// (made once, then put back for every input: the same every time, and fast).
inline void StartRecords() {
    struct Start {
        SettingsRecord settings;
        DataInfoRecord info;
    };
    static const Start start = [] {
        SetSettingsDefaults(Scratch());
        SetLanguageUnitNames();
        SetInfoDefaults();
        return Start{tSettings(), tDataInfo()};
    }();
    tSettings() = start.settings;
    tDataInfo() = start.info;
    tResult() = ResultRecord{};
    LoadedSamples().Clear();
}

// Every value of the result grid of the loaded set: one row per sample, the
// average and the deviation rows of `lot`; each a finite number, and with
// `format` also formatted as its cell shows it.
inline void CheckGridValues(const LotResults& lot, bool format = true) {
    auto check = [format](double v, int item, const char* row) {
        if (!std::isfinite(v)) Fault(std::string(row) + " item " + std::to_string(item) + " is not finite");
        if (!format) return;
        const std::string pattern = GetItemFormat(item);
        if (!pattern.empty()) (void)FormatNumber(v, pattern);
    };
    for (int slot = 0; slot < nSampleCount(); ++slot) {
        for (int item = 0; item < kStatisticItems; ++item)
            check(GetItemValue(slot, aSampleInfo(slot), aSampleResult(slot), item), item, "sample");
    }
    if (nSampleCount() == 0) return;
    for (int item = 0; item < kStatisticItems; ++item) {
        const LotStatistics& s = lot.statistics;
        check(GetRecordItemValue(s.tDataInfoAvg, s.tResultAvg, item), item, "average");
        check(GetRecordItemValue(s.tDataInfoStd, s.tResultStd, item), item, "deviation");
    }
}

// Opens a file into the loaded set as the open command does: a file that
// cannot be read leaves the set; the first sample's test kind becomes the
// current one; the sample is analysed and the statistics of `lot` follow.
inline void OpenSample(LotResults& lot, const std::string& path) {
    LoadedSampleSet& set = LoadedSamples();
    const std::int16_t formatBefore = set.LastFormat();
    // The kind an opening reads ahead of the sample, to decide the set's.
    const std::optional<int> named = NamedTestKind(path, set.FormatOfPath(path), tSettings().Language);
    const int slot = set.Add(path);
    if (slot < 0) return;
    if (!LoadCurveFile(path, slot)) {
        set.Remove(slot);
        set.SetLastFormat(formatBefore);
        return;
    }
    {
        const int own = aSampleInfo(slot).TestKind;
        if (!named) Fault("a sample was read whose test kind could not be read ahead");
        if (*named >= 0 && *named != own) Fault("the test kind read ahead is not the sample's");
        if (set[slot].Format == kFormatBinary && *named < 0 && IsValidTestKind(own))
            Fault("a data file's test kind was not read ahead");
    }
    if (slot == 0) {
        const int kind = aSampleInfo(0).TestKind;
        if (IsValidTestKind(kind) && kind != tSettings().TestKind) {
            tSettings().TestKind = static_cast<std::int16_t>(kind);
            for (int s = 0; s < nSampleCount(); ++s) RebuildDisplayCurve(s);
            RecalcAllResults(lot);
        }
        tDataInfoBackup() = tDataInfo();
        tDataInfo() = aSampleInfo(0);
    }
    LoadedSample& sample = set[slot];
    AnalyzeSample(sample, CurrentAnalysisConditions());
    ComputeLotStatistics(lot.statistics, slot, sample.Info, sample.Result);
}

// The input opened twice as a sample file with this extension (".dat",
// ".csv"), analysed, the statistics of `lot` over both copies computed, the
// result grid checked; then the whole set recalculated, as a change of the
// analysis conditions does, and checked again with every cell formatted.
inline void OpenTwiceAndCheck(LotResults& lot, const std::uint8_t* data, std::size_t size,
                              std::string_view extension) {
    const std::string a = PutFile("a" + std::string(extension), data, size);
    const std::string b = PutFile("b" + std::string(extension), data, size);
    StartRecords();
    OpenSample(lot, a);
    OpenSample(lot, b);
    CheckGridValues(lot, false);
    RecalcAllResults(lot);
    CheckGridValues(lot);
}

}  // namespace qirel::fuzz
