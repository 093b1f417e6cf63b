/*
 * Decides the lock of the calibration dialogs and the change of the stored calibration password
 * through a set of PasswordChecks callbacks, so the same rules run on the program's checks
 * (ProgramPasswordChecks) or on any others a caller passes in. GiveCalibrationPassword trims an
 * entry and tests it. It tries the service password only in the machine settings dialog, and it
 * sets the shared CalibrationLockState on any match. Both it and ChangeCalibrationPassword rewrite
 * a stored password that is still in plain text into its stored form when that password matched,
 * and then call the save callback. The remaining functions pick the Korean or English text of the
 * message boxes, and of the note shown when the installation file was not read.
 */
#include "calibration/calibration_lock.h"

#include "core/fixed_text.h"
#include "core/language.h"
#include "core/password.h"
#include "core/settings_record.h"

namespace qirel {

PasswordChecks ProgramPasswordChecks() {
    PasswordChecks c;
    c.stored = [](std::string_view e) { return CheckCalibrationPassword(e); };
    c.master = [](std::string_view e) { return CheckMasterPassword(e); };
    c.service = [](std::string_view e) { return CheckServicePassword(e); };
    // Plain means a field that is not empty and is not in the stored form. An empty field is never
    // plain, so nothing is upgraded when no password is set.
    c.storedIsPlain = [] {
        const std::string field = tSettings().Password.clean();
        return !field.empty() && !IsStoredPasswordForm(field);
    };
    c.storeStored = [](std::string_view e) { return StoreCalibrationPassword(e); };
    c.installationRead = [] { return InstallationSettingsRead(); };
    return c;
}

PasswordEntryOutcome GiveCalibrationPassword(std::string_view entry, CalibrationDialog dialog,
                                             const PasswordChecks& checks,
                                             const std::function<bool()>& saveSettings, CalibrationLockState& lock) {
    PasswordEntryOutcome out;
    const std::string typed = TrimBlanks(entry);
    if (typed.empty()) {
        out.empty = true;
        return out;
    }
    // The service password is looked at in the machine settings dialog even
    // when another password matches as well: it alone shows the delay box.
    out.service = dialog == CalibrationDialog::MachineSettings && checks.service(typed);
    const bool stored = checks.stored(typed);
    // The master password is checked only when neither of the others matched, because || stops at
    // the first true operand.
    out.accepted = stored || out.service || checks.master(typed);
    if (!out.accepted) return out;
    // This function only sets the lock and never clears it, so one accepted entry opens both
    // dialogs.
    lock.unlocked = true;
    // The upgrade needs all of these: the entry matched the stored password itself (not the master
    // or service one), storedIsPlain is set and reports plain text, and storeStored succeeds.
    // `upgraded` reports the rewrite of the field, not whether saveSettings succeeded.
    if (stored && checks.storedIsPlain && checks.storedIsPlain() && checks.storeStored(typed)) {
        out.upgraded = true;
        if (saveSettings) saveSettings();
    }
    return out;
}

PasswordChange ChangeCalibrationPassword(std::string_view current, std::string_view fresh,
                                         std::string_view repeat, const PasswordChecks& checks,
                                         const std::function<bool(std::string_view)>& store,
                                         const std::function<bool()>& saveSettings) {
    const std::string typed = TrimBlanks(current);
    if (typed.empty()) return PasswordChange::NoEntry;
    const bool master = checks.master(typed);
    // When the master password matches, the stored check is skipped. `stored` stays false, so a
    // master entry never triggers the plain-text upgrade.
    const bool stored = !master && checks.stored(typed);
    if (!master && !stored) return PasswordChange::CurrentRefused;
    const std::string a = TrimBlanks(fresh);
    const std::string b = TrimBlanks(repeat);
    // The new entries are compared exactly after trimming, so "Abc" and "abc" differ. Two empty
    // entries are equal, and they store an empty password.
    if (a != b) {
        // The current password was used all the same: one still in plain
        // text is kept in its stored form from now on.
        if (stored && checks.storedIsPlain && checks.storedIsPlain() && checks.storeStored(typed)) saveSettings();
        return PasswordChange::NewMismatch;
    }
    // store runs before the save. NotStored means the file was not written. NotSaved means the
    // field changed in memory but the file write failed.
    if (!store(a)) return PasswordChange::NotStored;
    return saveSettings() ? PasswordChange::Changed : PasswordChange::NotSaved;
}

PasswordChange ChangeCalibrationPassword(std::string_view current, std::string_view fresh,
                                         std::string_view repeat, const std::function<bool()>& saveSettings) {
    return ChangeCalibrationPassword(current, fresh, repeat, ProgramPasswordChecks(),
                                     [](std::string_view p) { return StoreCalibrationPassword(p); }, saveSettings);
}

namespace {

constexpr LanguageMessage kWrongPassword{
    {"\r\n비밀번호가 틀립니다.\r\n\r\n확인하고 다시 입력하십시오.     ",
     "\r\nThe password you typed is incorrect.\r\n\r\nPlease retype your current password.     "},
    {"암호", "User Accounts"}};
constexpr LanguageMessage kNewPasswordMismatch{{"새암호가 동일하지 않습니다.", "The new passwords do not match in both boxes."},
                                               {"암호변경", "User Accounts"}};
constexpr LanguageMessage kPasswordChangeFailed{{"암호변경이 실패 했습니다.", "The passwords you typed do not match"},
                                                {"암호변경", "User Accounts"}};
// Without the installation file: with a calibration password set, and without.
constexpr LanguageText kOnlyCalibrationPassword{
    "프로그램과 같은 폴더의 Installation.cfg 파일이 없거나 읽을 수 없어\n"
    "마스터 암호와 서비스 암호가 없습니다. 교정 암호로만 열 수 있습니다.",
    "Installation.cfg beside the program is missing or unreadable:\n"
    "there is no master or service password; only the calibration password opens this dialog."};
constexpr LanguageText kNoPassword{"프로그램과 같은 폴더의 Installation.cfg 파일이 없거나 읽을 수 없어\n"
                                   "설정된 암호가 없으므로 잠금을 해제할 수 없습니다.",
                                   "Installation.cfg beside the program is missing or unreadable:\n"
                                   "no password is set, so this dialog cannot be unlocked."};

// Copies both texts into owned strings, chosen by language as the header describes (0 Korean, any
// other English).
CalibrationMessage MessageIn(const LanguageMessage& m, int language) {
    return {std::string(m.text.In(language)), std::string(m.title.In(language))};
}

}  // namespace

CalibrationMessage WrongPasswordMessage(int language) { return MessageIn(kWrongPassword, language); }

CalibrationMessage NewPasswordMismatchMessage(int language) { return MessageIn(kNewPasswordMismatch, language); }

CalibrationMessage PasswordChangeFailedMessage(int language) { return MessageIn(kPasswordChangeFailed, language); }

std::string MissingInstallationNote(int language, bool installationRead, bool calibrationPasswordSet) {
    if (installationRead) return {};
    // With the file unread, the note depends on whether a calibration password is set:
    // kOnlyCalibrationPassword if one is set, kNoPassword if none is.
    return std::string((calibrationPasswordSet ? kOnlyCalibrationPassword : kNoPassword).In(language));
}

}  // namespace qirel
