/*
 * Turns passwords into a salted PBKDF2-HMAC-SHA-256 stored form and checks typed text against it,
 * for the calibration password in tSettings() and the master and service passwords of
 * tInstallation(). Typed and stored text both pass through NormalizePassword, so letter case and
 * surrounding blanks do not matter. The form is '#' and the Base64 of salt then key, which
 * DecodeStoredForm splits again. Buffers holding a password or key are wiped with OPENSSL_cleanse
 * after use. The master and service checks can match only after LoadInstallationSettings has
 * filled tInstallation() with values already in stored form.
 */
#include "core/password.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstdint>

#include "core/fileio.h"
#include "core/fixed_text.h"
#include "core/settings_record.h"

namespace qirel {


namespace {

// 36 bytes encode to exactly 48 Base64 characters with no '=' padding, since 36 is a multiple of 3
// (36 / 3 × 4 = 48).
constexpr std::size_t kBase64Chars = 48;
constexpr std::size_t kFormBytes = kPasswordSaltBytes + kPasswordKeyBytes;  // 36

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// One code point of a UTF-8 text at `pos` (advancing it); a broken sequence
// gives the byte itself.
char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
    auto b0 = static_cast<unsigned char>(s[pos]);
    // The sequence length comes from the lead byte's high bits (0xxxxxxx 1, 110xxxxx 2, 1110xxxx
    // 3, 11110xxx 4); a continuation byte or other lead gives 0. Example: 0xC3 >> 5 = 6, so two
    // bytes.
    std::size_t n = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    // A bad lead byte or a sequence cut off by the text's end consumes one byte and returns it, so
    // the caller copies that byte unchanged.
    if (n == 0 || pos + n > s.size()) {
        ++pos;
        return b0;
    }
    char32_t cp = n == 1 ? b0 : n == 2 ? (b0 & 0x1F) : n == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (std::size_t i = 1; i < n; ++i) {
        auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return b0;
        }
        // Example "Ö" = C3 96: cp starts at 0xC3 & 0x1F = 0x03, then (0x03 << 6) | 0x16 = 0xD6.
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += n;
    return cp;
}

// NormalizePassword calls this only for letters LowerLetter changed, whose results reach at most
// 0xFF5A, so at most three bytes are written there.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Lower case of the cased letters that code page 949 can hold.
char32_t LowerLetter(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;          // Latin-1
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;       // Greek
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;                     // Cyrillic
    // Example: Ё U+0401 becomes ё U+0451.
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;                     // Cyrillic Ё and others
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;                   // full-width Latin
    return c;
}

bool DeriveKey(std::string_view normalized, const unsigned char* salt, int iterations, unsigned char* key) {
    // A round count below 1 fails here rather than reaching OpenSSL, so the stored form is "" or
    // the match false.
    if (iterations < 1) return false;
    return PKCS5_PBKDF2_HMAC(normalized.data(), static_cast<int>(normalized.size()), salt,
                             static_cast<int>(kPasswordSaltBytes), iterations, EVP_sha256(),
                             static_cast<int>(kPasswordKeyBytes), key) == 1;
}

// Salt and key of a stored form; false when the text is not in that form.
bool DecodeStoredForm(std::string_view text, std::array<unsigned char, kFormBytes>& out) {
    if (!IsStoredPasswordForm(text)) return false;
    // The form may have blanks around it, so it is trimmed again; decoding starts at index 1,
    // after the '#'.
    std::string t = TrimBlanks(text);
    std::array<unsigned char, kFormBytes + 4> buf{};
    int n = EVP_DecodeBlock(buf.data(), reinterpret_cast<const unsigned char*>(t.data() + 1),
                            static_cast<int>(kBase64Chars));
    // The check above admits only Base64 characters, so a valid form decodes to exactly 36 bytes;
    // a decoding error returns -1 and fails here.
    if (n != static_cast<int>(kFormBytes)) return false;
    std::copy_n(buf.begin(), kFormBytes, out.begin());
    OPENSSL_cleanse(buf.data(), buf.size());
    return true;
}

// The stored calibration password field as text: zero bytes as blanks, trimmed.
std::string PasswordFieldText() { return tSettings().Password.clean(); }

}  // namespace

std::string NormalizePassword(std::string_view utf8) {
    // Each code point is lowered on its own; bytes of unchanged code points, broken sequences
    // included, are copied as they came, so any input gives a stable text.
    std::string t = TrimBlanks(utf8);
    std::string out;
    out.reserve(t.size());
    for (std::size_t pos = 0; pos < t.size();) {
        std::size_t start = pos;
        char32_t cp = NextCodePoint(t, pos);
        char32_t low = LowerLetter(cp);
        if (low == cp)
            out.append(t, start, pos - start);  // unchanged bytes, also of broken sequences
        else
            AppendUtf8(out, low);
    }
    return out;
}

bool IsStoredPasswordForm(std::string_view text) {
    std::string t = TrimBlanks(text);
    if (t.size() != 1 + kBase64Chars || t[0] != '#') return false;
    for (std::size_t i = 1; i < t.size(); ++i)
        if (!IsBase64Char(t[i])) return false;
    return true;
}

namespace detail {

std::string MakeStoredPassword(std::string_view plain, int iterations, const unsigned char* salt) {
    std::string normalized = NormalizePassword(plain);
    std::array<unsigned char, kFormBytes> form{};
    // Salt first, then key: the same layout DecodeStoredForm reads back, the salt in the first 12
    // bytes.
    std::copy_n(salt, kPasswordSaltBytes, form.begin());
    bool ok = DeriveKey(normalized, salt, iterations, form.data() + kPasswordSaltBytes);
    // The normalized password is wiped before the result is checked, so a failed derivation also
    // leaves nothing behind.
    OPENSSL_cleanse(normalized.data(), normalized.size());
    if (!ok) return {};
    std::array<unsigned char, kBase64Chars + 1> b64{};
    // EVP_EncodeBlock writes 48 characters and a terminating zero, hence 49 bytes; only the 48
    // characters go into the result.
    EVP_EncodeBlock(b64.data(), form.data(), static_cast<int>(form.size()));
    OPENSSL_cleanse(form.data(), form.size());
    return "#" + std::string(reinterpret_cast<const char*>(b64.data()), kBase64Chars);
}

bool StoredPasswordMatches(std::string_view stored, std::string_view typed, int iterations) {
    std::string normalized = NormalizePassword(typed);
    // An empty typed text is refused before any decoding, so it matches nothing.
    if (normalized.empty()) return false;
    std::array<unsigned char, kFormBytes> form{};
    if (!DecodeStoredForm(stored, form)) return false;
    std::array<unsigned char, kPasswordKeyBytes> key{};
    // The key is derived with the salt from the stored form; && skips the comparison when
    // derivation fails, and CRYPTO_memcmp takes the same time wherever the bytes differ.
    bool ok = DeriveKey(normalized, form.data(), iterations, key.data()) &&
              CRYPTO_memcmp(key.data(), form.data() + kPasswordSaltBytes, kPasswordKeyBytes) == 0;
    OPENSSL_cleanse(normalized.data(), normalized.size());
    OPENSSL_cleanse(key.data(), key.size());
    return ok;
}

}  // namespace detail

std::string MakeStoredPassword(std::string_view plain) {
    std::array<unsigned char, kPasswordSaltBytes> salt{};
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) return {};
    return detail::MakeStoredPassword(plain, kPasswordIterations, salt.data());
}

bool StoredPasswordMatches(std::string_view stored, std::string_view typed) {
    return detail::StoredPasswordMatches(stored, typed, kPasswordIterations);
}

bool StoreCalibrationPassword(std::string_view plain) {
    // A password that is empty after trimming clears the field; CheckCalibrationPassword then
    // refuses every text, as the field is empty.
    if (NormalizePassword(plain).empty()) {
        tSettings().Password.assign("");
        return true;
    }
    std::string form = MakeStoredPassword(plain);
    if (form.empty()) return false;  // keep the old password rather than lose it
    tSettings().Password.assign(form);
    return true;
}

bool CheckCalibrationPassword(std::string_view typed) {
    std::string normalized = NormalizePassword(typed);
    if (normalized.empty()) return false;
    std::string field = PasswordFieldText();
    if (field.empty()) return false;
    // The typed text goes in as typed; StoredPasswordMatches normalizes it again.
    if (IsStoredPasswordForm(field)) return StoredPasswordMatches(field, typed);
    // A field of an older file, still in plain text.
    std::string old = NormalizePassword(field);
    // CRYPTO_memcmp needs two texts of the same length, so the lengths are compared first.
    return old.size() == normalized.size() && CRYPTO_memcmp(old.data(), normalized.data(), old.size()) == 0;
}

bool CheckMasterPassword(std::string_view typed) {
    // Before LoadInstallationSettings, or with a file that held no valid value, the password is
    // empty and decodes to nothing, so the check is false.
    return StoredPasswordMatches(tInstallation().MasterPassword, typed);
}

bool CheckServicePassword(std::string_view typed) {
    return StoredPasswordMatches(tInstallation().ServicePassword, typed);
}

bool ConvertPlainCalibrationPassword() {
    std::string field = PasswordFieldText();
    // An empty or already stored field is left alone; otherwise the result is
    // StoreCalibrationPassword's, false only when no salt could be drawn.
    if (field.empty() || IsStoredPasswordForm(field)) return false;
    return StoreCalibrationPassword(field);
}

// ---- Installation settings file ----

namespace {
constexpr std::string_view kKeyInitial = "InitialPassword";
constexpr std::string_view kKeyMaster = "MasterPassword";
constexpr std::string_view kKeyService = "ServicePassword";
}  // namespace

std::string FormatInstallationSettings(const InstallationSettings& s) {
    std::string out;
    // A stored form holds no '=' or line break, so ParseInstallationSettings reads each value back
    // whole.
    auto line = [&](std::string_view key, const std::string& value) {
        out.append(key);
        out.push_back('=');
        out.append(value);
        out.push_back('\n');
    };
    line(kKeyInitial, s.InitialPassword);
    line(kKeyMaster, s.MasterPassword);
    line(kKeyService, s.ServicePassword);
    return out;
}

void ForEachSettingLine(std::string_view text,
                        const std::function<void(std::string_view key, std::string_view value)>& fn) {
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without '\n' is still read, and the text then empties to end the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        // The split is at the first '=', so a value keeps any later '='.
        fn(line.substr(0, eq), line.substr(eq + 1));
    }
}

InstallationSettings ParseInstallationSettings(std::string_view text) {
    InstallationSettings s;
    ForEachSettingLine(text, [&s](std::string_view rawKey, std::string_view rawValue) {
        std::string key = TrimBlanks(rawKey);
        std::string value = TrimBlanks(rawValue);
        // Unknown keys are ignored, and a repeated key keeps its last value in stored form.
        if (!IsStoredPasswordForm(value)) return;  // never a password in plain text
        if (key == kKeyInitial) s.InitialPassword = value;
        else if (key == kKeyMaster) s.MasterPassword = value;
        else if (key == kKeyService) s.ServicePassword = value;
    });
    return s;
}

bool InstallationSettingsRead() { return InstallationReadFlag(); }

bool LoadInstallationSettings(const std::filesystem::path& file) {
    // Reset first, so a failed read leaves empty passwords rather than those of an earlier load.
    tInstallation() = {};
    auto data = ReadWholeFile(file);
    // The flag reports only whether the file was read, even when no value in it was valid.
    InstallationReadFlag() = data.has_value();
    if (!data) return false;
    tInstallation() = ParseInstallationSettings(
        std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    return true;
}

}  // namespace qirel
