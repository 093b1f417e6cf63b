// The data-file reader with the analysis and the statistics behind it: the
// input is opened twice as a sample data file (".dat"), analysed, and the
// statistics over both copies computed; every value of the result grid must
// be a finite number. Then what else reads a loaded sample's points: the
// conversion to text rows and both text layouts, and the re-yield (which
// writes the result record back into the copies).
#include <algorithm>
#include <cstdint>
#include <string>

#include "analysis/re_yield.h"
#include "fuzz_support.h"
#include "tools/text_conversion.h"
#include "tools/text_export.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qirel;
    LotResults lot;
    fuzz::OpenTwiceAndCheck(lot, data, size, ".dat");

    if (nSampleCount() > 0) {
        const LoadedSample& sample = LoadedSamples()[0];
        const std::vector<CurvePoint> rows = ConvertSamplePoints(sample, tSettings().TailCut, tSettings().TextExport, nullptr);
        const TextExportLayout layout = CurrentTextExportLayout(sample.Info.TestKind);
        // A few rows are enough to reach every cell's formatting (a whole
        // export takes a buffer of a megabyte: too slow for every input).
        std::string cells;
        for (std::size_t row = 0; row < std::min<std::size_t>(rows.size(), 64); ++row)
            for (int column : layout.columns) AppendTextCell(cells, layout, column, static_cast<std::int64_t>(row), rows[row]);
    }
    (void)ReYieldLoadedSamples(lot);
    fuzz::CheckGridValues(lot);
    LoadedSamples().Clear();
    return 0;
}
