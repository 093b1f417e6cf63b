// How a record names its fields.
//
// Every record that reaches a file has one field list: a function template
// `Fields(v, record)` beside the record that visits each field in the order
// of the file, under the name the code gives it,
//
//     v("Name", record.Name);
//
// and a group of fields that the record keeps as a nested part as
//
//     v.group("Group", [&](auto& g) { g("Field", record.Group.Field); ... });
//
// (a group may be visited again further on, where the file puts a field of
// another part between two of its fields). The same list drives the binary
// layout (core/field_io.h) and the JSON views of qirel-inspect. `R` is the
// record or the record const, so that one list serves reading and writing.
#pragma once

#include <concepts>
#include <type_traits>

namespace qirel {

template <typename R, typename T>
concept RecordOf = std::same_as<std::remove_const_t<R>, T>;

}  // namespace qirel
