// JSON views of the program's records, field by field under the names the
// code gives them, in both directions.
//
// A record describes its fields once, in a `Fields(v, record)` function
// (record_fields.h); JsonOut turns that into a JSON object and JsonIn reads
// one back into the record. Values:
//   - whole numbers as JSON integers, doubles and singles as JSON numbers
//     (shortest form that reads back to the same value; a negative zero shows
//     as 0, JSON as Qt writes it has no other); a value that is not a finite
//     number as the string "NaN", "Infinity" or "-Infinity";
//   - a fixed text as its text decoded from code page 949 (blanks kept) when
//     that text gives back exactly the stored bytes; otherwise (zero bytes,
//     bytes that are not code page 949) as {"text": shown text, "hex": bytes};
//   - raw byte arrays as a hex string, other arrays as JSON arrays;
//   - nested records and groups of fields as JSON objects.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/fixed_text.h"

namespace qirel::inspect {

// A JSON description that cannot be taken: where and why.
class JsonInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string Hex(std::string_view bytes);
// The bytes of a hex string of exactly `count` bytes; false when it is not one.
bool ParseHex(const QString& hex, std::size_t count, std::string& out);

QJsonValue NumberValue(double v);
// A number or one of the three names of the values that are not finite.
bool ReadNumber(const QJsonValue& v, double& out);

// A fixed text as above. `raw` is the stored bytes.
QJsonValue TextValue(std::string_view raw, const std::string& decoded, const std::string& shown);
// Code page 949 bytes for a fixed text of `size` bytes, from a JSON string
// (blank-padded to the size) or a {"hex"} / {"text"} object. Throws
// JsonInputError for a text that is longer than the field or holds characters
// code page 949 lacks.
std::string TextBytes(const QJsonValue& v, std::size_t size, const std::string& path);

template <typename T>
struct IsFixedText : std::false_type {};
template <std::size_t N>
struct IsFixedText<FixedText<N>> : std::true_type {};

template <typename T>
struct IsStdArray : std::false_type {};
template <typename T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

// The document as indented text: containers of plain values on one line.
QByteArray FormatJson(const QJsonObject& obj);

class JsonOut;
class JsonIn;

template <typename T>
QJsonValue ToJson(const T& x);
template <typename T>
void FromJson(const QJsonValue& v, T& x, const std::string& path);

// Writes the fields a record visits into a JSON object.
class JsonOut {
public:
    template <typename T>
    void operator()(const char* name, const T& x) {
        obj_.insert(QLatin1String(name), ToJson(x));
    }
    // A group of fields that the record keeps as a nested part; a group
    // visited again adds its fields to the same object.
    template <typename F>
    void group(const char* name, F&& visit) {
        JsonOut sub;
        sub.obj_ = obj_.value(QLatin1String(name)).toObject();
        visit(sub);
        obj_.insert(QLatin1String(name), sub.take());
    }
    QJsonObject take() { return std::move(obj_); }

private:
    QJsonObject obj_;
};

// Reads the fields a record visits from a JSON object: a field the object
// does not hold keeps its value; a key the record does not have, or a value
// of the wrong kind, throws JsonInputError naming the place.
class JsonIn {
public:
    JsonIn(QJsonObject obj, std::string path) : obj_(std::move(obj)), path_(std::move(path)) {}

    template <typename T>
    void operator()(const char* name, T& x) {
        seen_.insert(name);
        auto it = obj_.constFind(QLatin1String(name));
        if (it != obj_.constEnd()) FromJson(*it, x, path_ + "." + name);
    }
    // A group visited again reads the rest of its fields from the same
    // object; its keys are checked once the whole record has been read.
    template <typename F>
    void group(const char* name, F&& visit) {
        seen_.insert(name);
        auto it = obj_.constFind(QLatin1String(name));
        if (it == obj_.constEnd()) return;
        const std::string path = path_ + "." + name;
        if (!it->isObject()) throw JsonInputError(path + ": expected an object");
        JsonIn sub(it->toObject(), path);
        std::set<std::string>& seen = groupSeen_[name];
        sub.seen_ = std::move(seen);
        visit(sub);
        seen = std::move(sub.seen_);
    }
    // Throws when the object, or a group in it, holds a key no field was
    // visited under.
    void finish() const;

private:
    QJsonObject obj_;
    std::string path_;
    std::set<std::string> seen_;
    std::map<std::string, std::set<std::string>> groupSeen_;  // by group name
};

template <typename T>
QJsonValue ToJson(const T& x) {
    if constexpr (std::is_same_v<T, bool>) {
        return QJsonValue(x);
    } else if constexpr (std::is_integral_v<T>) {
        return QJsonValue(static_cast<qint64>(x));
    } else if constexpr (std::is_floating_point_v<T>) {
        return NumberValue(static_cast<double>(x));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return QJsonValue(QString::fromStdString(x));
    } else if constexpr (IsFixedText<T>::value) {
        return TextValue(x.raw(), x.text(), x.clean());
    } else if constexpr (IsStdArray<T>::value) {
        using E = typename T::value_type;
        if constexpr (std::is_same_v<E, std::uint8_t>) {
            return QJsonValue(QString::fromStdString(
                Hex(std::string_view(reinterpret_cast<const char*>(x.data()), x.size()))));
        } else {
            QJsonArray a;
            for (const auto& e : x) a.append(ToJson(e));
            return a;
        }
    } else {
        JsonOut out;
        Fields(out, x);
        return out.take();
    }
}

template <typename I>
void ReadInteger(const QJsonValue& v, I& x, const std::string& path) {
    const double lo = static_cast<double>(std::numeric_limits<I>::min());
    const double hi = static_cast<double>(std::numeric_limits<I>::max());
    const double d = v.isDouble() ? v.toDouble() : 0.5;
    if (!(d >= lo && d <= hi) || d != std::trunc(d))
        throw JsonInputError(path + ": expected a whole number from " +
                             std::to_string(static_cast<long long>(std::numeric_limits<I>::min())) + " to " +
                             std::to_string(static_cast<long long>(std::numeric_limits<I>::max())));
    x = static_cast<I>(d);
}

template <typename T>
void FromJson(const QJsonValue& v, T& x, const std::string& path) {
    if constexpr (std::is_integral_v<T>) {
        ReadInteger(v, x, path);
    } else if constexpr (std::is_floating_point_v<T>) {
        double d = 0;
        if (!ReadNumber(v, d)) throw JsonInputError(path + ": expected a number");
        x = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.isString()) throw JsonInputError(path + ": expected a text");
        x = v.toString().toStdString();
    } else if constexpr (IsFixedText<T>::value) {
        x.assignRaw(TextBytes(v, T::size(), path));
    } else if constexpr (IsStdArray<T>::value) {
        using E = typename T::value_type;
        if constexpr (std::is_same_v<E, std::uint8_t>) {
            std::string bytes;
            if (!v.isString() || !ParseHex(v.toString(), x.size(), bytes))
                throw JsonInputError(path + ": expected " + std::to_string(x.size()) + " bytes in hex");
            for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<std::uint8_t>(bytes[i]);
        } else {
            const QJsonArray a = v.toArray();
            if (!v.isArray() || static_cast<std::size_t>(a.size()) != x.size())
                throw JsonInputError(path + ": expected an array of " + std::to_string(x.size()) + " values");
            for (std::size_t i = 0; i < x.size(); ++i)
                FromJson(a[static_cast<qsizetype>(i)], x[i], path + "[" + std::to_string(i) + "]");
        }
    } else {
        if (!v.isObject()) throw JsonInputError(path + ": expected an object");
        JsonIn in(v.toObject(), path);
        Fields(in, x);
        in.finish();
    }
}

}  // namespace qirel::inspect
