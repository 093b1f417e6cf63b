// The calibration password and the passwords of the installation, kept only
// in a salted one-way form.
//
// Stored form: "#" + Base64(salt[12] + key[24]) = 49 characters, where the key
// is PBKDF2-HMAC-SHA-256 over the password trimmed and in lower case (UTF-8),
// with kPasswordIterations rounds. Matching is blind to letter case and to
// blanks around the text.
//
// The installation settings file (read-only, beside the executable) holds the
// initial calibration password and the master and service passwords in that
// form; the build writes it. Without it those passwords are empty and match
// nothing.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace qirel {

inline constexpr int kPasswordIterations = 600000;
inline constexpr std::size_t kPasswordSaltBytes = 12;
inline constexpr std::size_t kPasswordKeyBytes = 24;
inline constexpr std::size_t kStoredPasswordLength = 49;  // "#" + 48 Base64 characters
inline constexpr const char* kInstallationFileName = "Installation.cfg";

// Passwords of the installation, each in the stored form or empty.
struct InstallationSettings {
    std::string InitialPassword;  // the calibration password of a new settings file
    std::string MasterPassword;   // opens both calibration dialogs and the password change
    std::string ServicePassword;  // opens the machine settings dialog
};

// The passwords of this installation (empty until LoadInstallationSettings),
// of the records in use (core/records.h).
InstallationSettings& tInstallation();
// Whether the installation settings file was read, of the same records.
bool& InstallationReadFlag();

// Reads the installation settings file into tInstallation(). A missing or
// unreadable file, and any value that is not in the stored form, leave the
// password empty. False when the file could not be read.
bool LoadInstallationSettings(const std::filesystem::path& file);
// Whether the last LoadInstallationSettings read its file (false before any).
bool InstallationSettingsRead();

// The file's text ("Key=value" lines) and its reading.
std::string FormatInstallationSettings(const InstallationSettings& s);
InstallationSettings ParseInstallationSettings(std::string_view text);
// Calls `fn(key, value)` for every "key=value" line of an installation
// settings text (LF or CR LF line ends; lines without "=" are skipped).
void ForEachSettingLine(std::string_view text,
                        const std::function<void(std::string_view key, std::string_view value)>& fn);

// The text that is protected: blanks trimmed from both ends, letters in lower
// case (ASCII, Latin-1, Greek, Cyrillic and full-width Latin letters).
std::string NormalizePassword(std::string_view utf8);

// True when the text, trimmed, is "#" followed by exactly 48 Base64
// characters (which decode to 36 bytes).
bool IsStoredPasswordForm(std::string_view text);

// The stored form of a password, with a fresh random salt ("" when the
// random source or the key derivation fails).
std::string MakeStoredPassword(std::string_view plain);

// True when the typed text matches a stored form (key compared in constant
// time). An empty typed text, an empty or malformed stored form never match.
bool StoredPasswordMatches(std::string_view stored, std::string_view typed);

// Puts the stored form of `plain` into tSettings().Password (blank-padded);
// the caller then saves the settings. An empty password empties the field.
// False (the field unchanged) when no random salt could be drawn.
bool StoreCalibrationPassword(std::string_view plain);

// True when the typed text is the calibration password of tSettings(): by its
// stored form, or (a field not yet converted from an older file) by its plain
// text with zero bytes read as blanks, trimmed and compared in lower case.
bool CheckCalibrationPassword(std::string_view typed);

// True when the typed text is the installation's master / service password.
bool CheckMasterPassword(std::string_view typed);
bool CheckServicePassword(std::string_view typed);

// When tSettings().Password holds a plain password (an older file), replaces it
// by its stored form; an empty field stays empty. True when it changed.
bool ConvertPlainCalibrationPassword();

namespace detail {
// The same with a chosen round count and salt, for tests of the form.
std::string MakeStoredPassword(std::string_view plain, int iterations, const unsigned char* salt);
bool StoredPasswordMatches(std::string_view stored, std::string_view typed, int iterations);
}  // namespace detail

}  // namespace qirel
