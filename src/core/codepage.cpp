#include "core/codepage.h"

#include <cerrno>
#include <iconv.h>

namespace qirel {
namespace {

// One converter per direction, opened once per thread. glibc's "CP949" holds
// all 11,172 Hangul syllables (unlike "EUC-KR").
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `in`; on a sequence it cannot convert, `bad(len)` tells how many
    // input bytes to skip and "?" goes out in their place.
    template <typename SkipFn>
    std::string run(std::string_view in, SkipFn skipLen) {
        std::string out;
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            // No converter: keep ASCII, replace the rest.
            for (std::size_t i = 0; i < in.size();) {
                auto c = static_cast<unsigned char>(in[i]);
                if (c < 0x80) {
                    out.push_back(static_cast<char>(c));
                    ++i;
                } else {
                    out.push_back('?');
                    i += skipLen(in, i);
                }
            }
            return out;
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.resize(in.size() * 2 + 16);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        std::size_t done = 0;
        while (srcLeft > 0) {
            char* dst = out.data() + done;
            std::size_t dstLeft = out.size() - done;
            std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            done = out.size() - dstLeft;
            if (r != static_cast<std::size_t>(-1)) break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            // EILSEQ or EINVAL: replace one character and go on. glibc's
            // CP949 may report a bad last character after taking all of it:
            // nothing is left to skip then.
            if (srcLeft == 0) {
                if (done + 1 > out.size()) out.resize(out.size() * 2);
                out[done++] = '?';
                break;
            }
            std::size_t pos = in.size() - srcLeft;
            std::size_t n = skipLen(in, pos);
            if (n > srcLeft) n = srcLeft;
            src += n;
            srcLeft -= n;
            if (done + 1 > out.size()) out.resize(out.size() * 2);
            out[done++] = '?';
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(done);
        return out;
    }

private:
    iconv_t cd_;
};

std::size_t Cp949CharLength(std::string_view s, std::size_t pos) {
    auto c = static_cast<unsigned char>(s[pos]);
    if (c >= 0x81 && c <= 0xFE && pos + 1 < s.size()) return 2;
    return 1;
}

}  // namespace

std::size_t Utf8CharLength(std::string_view s, std::size_t pos) {
    if (pos >= s.size()) return 0;
    auto c = static_cast<unsigned char>(s[pos]);
    std::size_t n = 1;
    if (c >= 0xF0 && c <= 0xF4) n = 4;
    else if (c >= 0xE0) n = 3;
    else if (c >= 0xC2 && c <= 0xDF) n = 2;
    if (n == 1) return 1;
    if (pos + n > s.size()) return 1;
    for (std::size_t i = 1; i < n; ++i) {
        if ((static_cast<unsigned char>(s[pos + i]) & 0xC0) != 0x80) return 1;
    }
    return n;
}

bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
        if (c >= 0xC2 && c <= 0xDF) len = 2;
        else if (c == 0xE0) len = 3, lo = 0xA0;
        else if (c >= 0xE1 && c <= 0xEC) len = 3;
        else if (c == 0xED) len = 3, hi = 0x9F;
        else if (c >= 0xEE && c <= 0xEF) len = 3;
        else if (c == 0xF0) len = 4, lo = 0x90;
        else if (c >= 0xF1 && c <= 0xF3) len = 4;
        else if (c == 0xF4) len = 4, hi = 0x8F;
        else return false;
        if (i + len > n) return false;
        const auto second = static_cast<unsigned char>(s[i + 1]);
        if (second < lo || second > hi) return false;
        for (std::size_t k = 2; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

std::string ToCp949(std::string_view utf8) {
    bool ascii = true;
    for (char ch : utf8) {
        if (static_cast<unsigned char>(ch) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) return std::string(utf8);
    // One iconv descriptor per thread and direction, opened on first use: a
    // descriptor keeps a conversion state and may not be shared by threads,
    // and the callers (every file format) take no object to keep it in.
    thread_local Converter conv("CP949", "UTF-8");
    return conv.run(utf8, Utf8CharLength);
}

std::string FromCp949(std::string_view cp949) {
    bool ascii = true;
    for (char ch : cp949) {
        if (static_cast<unsigned char>(ch) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) return std::string(cp949);
    // As in ToCp949.
    thread_local Converter conv("UTF-8", "CP949");
    return conv.run(cp949, Cp949CharLength);
}

int Cp949Length(std::string_view utf8) { return static_cast<int>(ToCp949(utf8).size()); }

}  // namespace qirel
