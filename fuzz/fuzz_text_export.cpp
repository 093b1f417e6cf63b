// The reader of comma-separated text exports (".csv") with the analysis and
// the statistics behind it: the input is opened twice as a text sample; every
// value of the result grid must be a finite number.
#include <cstdint>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qirel;
    const std::string a = fuzz::PutFile("a.csv", data, size);
    const std::string b = fuzz::PutFile("b.csv", data, size);
    fuzz::StartRecords();
    fuzz::OpenSample(a);
    fuzz::OpenSample(b);
    fuzz::CheckGridValues(false);
    RecalcAllResults();
    fuzz::CheckGridValues();
    LoadedSamples().Clear();
    return 0;
}
