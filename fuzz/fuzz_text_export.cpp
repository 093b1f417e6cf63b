// The reader of comma-separated text exports (".csv") with the analysis and
// the statistics behind it: the input is opened twice as a text sample; every
// value of the result grid must be a finite number.
#include <cstdint>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qirel;
    LotResults lot;
    fuzz::OpenTwiceAndCheck(lot, data, size, ".csv");
    LoadedSamples().Clear();
    return 0;
}
