/*
 * Converts between the program's record values and JSON, and lays out the final JSON text. Hex and
 * ParseHex carry raw bytes as lowercase hex. NumberValue and ReadNumber carry values that are not
 * finite as the names NaN, Infinity and -Infinity. TextValue and TextBytes carry code page 949
 * fixed texts either as plain strings or as text/hex objects. JsonIn::finish runs after a record's
 * fields have been visited and rejects any key that none of them read, group keys included.
 * FormatJson re-indents Qt's compact output through the Layout scanner.
 */
#include "inspect/json_fields.h"

#include <QJsonDocument>

#include <cmath>

#include "core/codepage.h"

namespace qirel::inspect {

// Two lowercase digits per byte, high half first: byte 0x3c gives "3c", and an empty view gives an
// empty string.
std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

namespace {
int HexDigit(QChar c) {
    char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}
}  // namespace

// The length must be exactly two digits per byte, and upper and lower case both read. For "0A"
// with count 1, hi is 0 and lo is 10, which gives byte 10. On failure, out may already hold some
// decoded bytes.
bool ParseHex(const QString& hex, std::size_t count, std::string& out) {
    if (static_cast<std::size_t>(hex.size()) != 2 * count) return false;
    out.assign(count, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        int hi = HexDigit(hex[static_cast<qsizetype>(2 * i)]);
        int lo = HexDigit(hex[static_cast<qsizetype>(2 * i + 1)]);
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// JSON numbers cannot hold NaN or infinities, so those become strings that ReadNumber reads back.
QJsonValue NumberValue(double v) {
    if (std::isnan(v)) return QStringLiteral("NaN");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    return v;
}

bool ReadNumber(const QJsonValue& v, double& out) {
    if (v.isDouble()) {
        out = v.toDouble();
        return true;
    }
    if (!v.isString()) return false;
    const QString s = v.toString();
    if (s == QLatin1String("NaN")) out = std::nan("");
    else if (s == QLatin1String("Infinity")) out = HUGE_VAL;
    else if (s == QLatin1String("-Infinity")) out = -HUGE_VAL;
    else return false;
    return true;
}

QJsonValue TextValue(std::string_view raw, const std::string& decoded, const std::string& shown) {
    // A plain string is used only when the text holds no zero byte and re-encodes to the very same
    // bytes; otherwise both the shown text and the exact bytes are kept.
    const bool hasZero = raw.find('\0') != std::string_view::npos;
    if (!hasZero && ToCp949(decoded) == raw) return QString::fromStdString(decoded);
    QJsonObject o;
    o.insert(QLatin1String("text"), QString::fromStdString(shown));
    o.insert(QLatin1String("hex"), QString::fromStdString(Hex(raw)));
    return o;
}

std::string TextBytes(const QJsonValue& v, std::size_t size, const std::string& path) {
    QJsonValue text = v;
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        // Any key other than hex and text is refused; when both are present, hex wins and text is
        // ignored.
        for (auto it = o.begin(); it != o.end(); ++it)
            if (it.key() != QLatin1String("hex") && it.key() != QLatin1String("text"))
                throw JsonInputError(path + ": a text object holds only \"text\" and \"hex\", not \"" +
                                     it.key().toStdString() + "\"");
        if (o.contains(QLatin1String("hex"))) {
            std::string bytes;
            const QJsonValue h = o.value(QLatin1String("hex"));
            // The hex must give exactly the field's size in bytes, neither fewer nor more.
            if (!h.isString() || !ParseHex(h.toString(), size, bytes))
                throw JsonInputError(path + ".hex: expected " + std::to_string(size) + " bytes in hex");
            return bytes;
        }
        text = o.value(QLatin1String("text"));
    }
    if (!text.isString()) throw JsonInputError(path + ": expected a text");
    const std::string utf8 = text.toString().toStdString();
    std::string bytes = ToCp949(utf8);
    // The round trip catches characters that the code page cannot encode.
    if (FromCp949(bytes) != utf8)
        throw JsonInputError(path + ": the text holds characters that code page 949 does not have");
    // A shorter text is returned as it stands, with fewer bytes than size.
    if (bytes.size() > size)
        throw JsonInputError(path + ": the text takes " + std::to_string(bytes.size()) +
                             " bytes in code page 949; the field holds " + std::to_string(size));
    return bytes;
}

void JsonIn::finish() const {
    // Every key of the object must have been visited by some field; a key the record lacks is
    // named in the error.
    for (auto it = obj_.begin(); it != obj_.end(); ++it) {
        const std::string key = it.key().toStdString();
        if (!seen_.count(key)) throw JsonInputError(path_ + ": no field \"" + key + "\"");
    }
    // Groups are checked last, each with the names collected over all its visits, so a group split
    // across several visits is not rejected early. Only groups that were present as objects have
    // entries here.
    for (const auto& [name, seen] : groupSeen_) {
        JsonIn group(obj_.value(QString::fromStdString(name)).toObject(), path_ + "." + name);
        group.seen_ = seen;
        group.finish();
    }
}


// ---- Output layout ----

namespace {

// Lays out Qt's compact JSON text: containers that hold only plain values
// stay on one line (every array of numbers, and short objects such as a
// point), the others open one line per member.
class Layout {
public:
    explicit Layout(const QByteArray& compact) : s_(compact) { out_.reserve(s_.size() * 2); }

    QByteArray run() {
        // The end index that value returns is not needed; a newline ends the text.
        std::size_t i = value(0, 0);
        (void)i;
        out_.push_back('\n');
        return std::move(out_);
    }

private:
    // An object whose compact text, brackets included, spans at most this many characters stays on
    // one line if it holds no container; a flat array stays on one line at any length.
    static constexpr std::size_t kInlineObject = 200;

    std::size_t stringEnd(std::size_t i) const {  // i at the opening quote
        for (++i; i < size(); ++i) {
            // A backslash skips the next character, so an escaped quote does not end the string.
            if (s_[i] == '\\') ++i;
            else if (s_[i] == '"') return i + 1;
        }
        return size();
    }
    // The index after the container opening at i, and whether it holds no container.
    std::size_t containerEnd(std::size_t i, bool& flat) const {
        int depth = 0;
        flat = true;
        while (i < size()) {
            char c = s_[i];
            if (c == '"') {
                i = stringEnd(i);
                continue;
            }
            if (c == '{' || c == '[') {
                // A container opening inside the outer one makes it not flat: {"a":[1]} is not
                // flat, while [1,2] is.
                if (depth > 0) flat = false;
                ++depth;
            } else if (c == '}' || c == ']') {
                if (--depth == 0) return i + 1;
            }
            ++i;
        }
        return size();
    }
    // A number, true, false or null.
    std::size_t scalar(std::size_t i) {
        std::size_t e = i;
        while (e < size() && s_[e] != ',' && s_[e] != '}' && s_[e] != ']') ++e;
        out_.append(s_.constData() + i, static_cast<qsizetype>(e - i));
        return e;
    }
    // A value on one line: ", " between members, ": " after keys.
    std::size_t inlineValue(std::size_t i) {
        if (i >= size()) return i;
        const char c = s_[i];
        if (c == '"') {
            std::size_t e = stringEnd(i);
            out_.append(s_.constData() + i, static_cast<qsizetype>(e - i));
            return e;
        }
        if (c != '{' && c != '[') return scalar(i);
        const char close = c == '{' ? '}' : ']';
        out_.push_back(c);
        ++i;
        while (i < size() && s_[i] != close) {
            if (c == '{') {
                std::size_t k = stringEnd(i);
                out_.append(s_.constData() + i, static_cast<qsizetype>(k - i));
                out_.append(": ");
                i = k + 1;  // past ':'
            }
            i = inlineValue(i);
            if (i < size() && s_[i] == ',') {
                out_.append(", ");
                ++i;
            }
        }
        out_.push_back(close);
        return i + 1;
    }
    void newline(int indent) {
        out_.push_back('\n');
        out_.append(QByteArray(indent, ' '));
    }
    std::size_t value(std::size_t i, int indent) {
        if (i >= size()) return i;
        const char c = s_[i];
        if (c == '"') {
            std::size_t e = stringEnd(i);
            out_.append(s_.constData() + i, static_cast<qsizetype>(e - i));
            return e;
        }
        if (c != '{' && c != '[') return scalar(i);
        bool flat = false;
        const std::size_t end = containerEnd(i, flat);
        if (flat && (c == '[' || end - i <= kInlineObject)) return inlineValue(i);
        const char close = c == '{' ? '}' : ']';
        out_.push_back(c);
        ++i;
        if (i < size() && s_[i] == close) {
            out_.push_back(close);
            return i + 1;
        }
        while (i < size()) {
            newline(indent + 4);
            if (c == '{') {
                std::size_t k = stringEnd(i);
                out_.append(s_.constData() + i, static_cast<qsizetype>(k - i));
                out_.append(": ");
                i = k + 1;  // past ':'
            }
            i = value(i, indent + 4);
            if (i < size() && s_[i] == ',') {
                out_.push_back(',');
                ++i;
                continue;
            }
            break;
        }
        newline(indent);
        out_.push_back(close);
        return i + 1;
    }
    std::size_t size() const { return static_cast<std::size_t>(s_.size()); }

    // This is a reference, so the compact text must outlive the Layout, as it does in FormatJson.
    const QByteArray& s_;
    QByteArray out_;
};

}  // namespace

QByteArray FormatJson(const QJsonObject& obj) {
    const QByteArray compact = QJsonDocument(obj).toJson(QJsonDocument::Compact);
    return Layout(compact).run();
}

}  // namespace qirel::inspect
