// Which numbers of a record are finite, field by field in the order of its
// field list (core/field_list.h): what a conversion of every value of a
// record is checked with, before it is made for real.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/field_list.h"
#include "core/fixed_text.h"

namespace qirel {

// Each single and double of the records visited, by its field's name and
// the name the record was visited under.
class FiniteFields {
public:
    struct Number {
        std::string_view record;
        std::string_view name;
        bool finite = true;
    };

    template <typename T>
    void operator()(const char* name, const T& x) {
        if (depth_ == 0) record_ = name;
        visit(name, x);
    }
    template <typename F>
    void group(const char*, F&& fields) { fields(*this); }

    const std::vector<Number>& numbers() const { return numbers_; }

private:
    void visit(const char* name, double v) { numbers_.push_back({record_, name, std::isfinite(v)}); }
    void visit(const char* name, float v) { numbers_.push_back({record_, name, std::isfinite(v)}); }
    void visit(const char*, std::int16_t) {}
    void visit(const char*, std::int32_t) {}
    template <std::size_t N>
    void visit(const char*, const FixedText<N>&) {}
    template <std::size_t N>
    void visit(const char*, const std::array<std::uint8_t, N>&) {}
    template <typename T, std::size_t N>
    void visit(const char* name, const std::array<T, N>& a) {
        for (const auto& e : a) visit(name, e);
    }
    template <typename R>
    void visit(const char*, const R& record) {
        ++depth_;
        Fields(*this, record);
        --depth_;
    }

    std::vector<Number> numbers_;
    std::string_view record_;
    int depth_ = 0;
};

// The first number that `before` holds finite and `after` does not (both
// visits of the same records); none (empty names) when there is none.
inline FiniteFields::Number FirstLostNumber(const FiniteFields& before, const FiniteFields& after) {
    const auto& a = before.numbers();
    const auto& b = after.numbers();
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i].finite && !b[i].finite) return b[i];
    return {};
}

}  // namespace qirel
