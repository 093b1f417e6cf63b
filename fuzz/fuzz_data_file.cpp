// The data-file reader with the analysis and the statistics behind it: the
// input is opened twice as a sample data file (".dat"), analysed, and the
// statistics over both copies computed; every value of the result grid must
// be a finite number.
#include <cstdint>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qirel;
    const std::string a = fuzz::PutFile("a.dat", data, size);
    const std::string b = fuzz::PutFile("b.dat", data, size);
    fuzz::StartRecords();
    fuzz::OpenSample(a);
    fuzz::OpenSample(b);
    fuzz::CheckGridValues(false);
    // The whole set once more, as a change of the analysis conditions does.
    RecalcAllResults();
    fuzz::CheckGridValues();
    LoadedSamples().Clear();
    return 0;
}
