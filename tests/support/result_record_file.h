// The result record in a sample data file, as the tests of the yield written
// back look at it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/data_file.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/result_record.h"

namespace qirel {

// The result record the data file at `path` holds.
inline ResultRecord ResultRecordOfFile(const std::filesystem::path& path) {
    DataInfoRecord info;
    ResultRecord r;
    std::vector<CurvePoint> points;
    const auto bytes = ReadWholeFile(path);
    EXPECT_TRUE(bytes && DecodeDataFile(*bytes, info, r, points)) << path;
    return r;
}

// Every byte of a data file outside its result record is as before, and its
// length too.
inline void ExpectOnlyTheResultRecordChanged(const Bytes& before, const Bytes& after) {
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        if (i < kResultRecordOffset || i >= kResultRecordOffset + kResultRecordSize) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
}

}  // namespace qirel
