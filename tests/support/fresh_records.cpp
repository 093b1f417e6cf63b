// Every test starts from records of its own: a fresh set of the program's
// records (all fields as a new program has them before it reads its files) is
// put in use before the test's fixture is made, and dropped after it is gone.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/records.h"

namespace {

class FreshRecords : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        records_ = std::make_unique<qirel::Records>();
        inUse_.emplace(*records_);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        inUse_.reset();
        records_.reset();
    }

private:
    std::unique_ptr<qirel::Records> records_;
    std::optional<qirel::RecordsInUse> inUse_;
};

const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRecords);
    return true;
}();

}  // namespace
