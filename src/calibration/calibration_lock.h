// The lock of the two calibration dialogs (machine settings and A/D
// linearisation) and the change of the stored calibration password.
//
// Both dialogs open locked until a password has been accepted in either of
// them; from then on they stay unlocked until the program ends. An entry is
// trimmed; an empty entry matches nothing; matching ignores letter case. The
// passwords that open the dialogs:
//   the stored calibration password (tSettings().Password)  both dialogs
//   the installation's master password                    both dialogs
//   the installation's service password                   machine settings only,
//                                                         which then also shows
//                                                         its displacement delay
// The master password (or the stored one) is also the current password that
// the password change accepts.
//
// No entry is ever written anywhere: not to the message history, the console
// or a file. Only its one-way stored form reaches the settings file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qirel {

// Whether the two dialogs are unlocked: false at the start of the program,
// set by the first accepted password in either of them. The program keeps one
// for its life (mainwindow/ui/program_parts.h) and gives it to both dialogs.
struct CalibrationLockState {
    bool unlocked = false;
};

enum class CalibrationDialog { MachineSettings, Linearisation };

// How an entry is compared with each password. The program's checks are
// those of core/password.h; tests may put cheaper ones in.
struct PasswordChecks {
    std::function<bool(std::string_view)> stored;   // the stored calibration password
    std::function<bool(std::string_view)> master;
    std::function<bool(std::string_view)> service;
    // Whether the stored password is still kept in plain text (a field of an
    // older settings file that was not converted when it was read).
    std::function<bool()> storedIsPlain;
    // Puts the stored form of an accepted plain password into the field;
    // false when it could not be made.
    std::function<bool(std::string_view)> storeStored;
    // Whether the installation settings file (master and service passwords)
    // was read; unset counts as read.
    std::function<bool()> installationRead;
};
PasswordChecks ProgramPasswordChecks();

struct PasswordEntryOutcome {
    bool empty = false;     // the entry was empty after trimming: nothing happened
    bool accepted = false;  // the dialogs are unlocked now
    bool service = false;   // it was the service password (machine settings only)
    bool upgraded = false;  // a plain stored password was rewritten in its stored form
};

// Gives an entry of a calibration dialog's password box. Any match unlocks
// `lock`. A stored password that matched while still in plain
// text is replaced by its stored form and `saveSettings` writes the settings
// file at once.
PasswordEntryOutcome GiveCalibrationPassword(std::string_view entry, CalibrationDialog dialog,
                                             const PasswordChecks& checks,
                                             const std::function<bool()>& saveSettings, CalibrationLockState& lock);

enum class PasswordChange {
    NoEntry,         // the current entry was empty: the dialog only closes
    Changed,         // the new password is stored and the settings file written
    NotSaved,        // stored, but the settings file could not be written
    NewMismatch,     // the new password and its repetition differ: nothing changed
    CurrentRefused,  // the current entry matches neither password: nothing changed
    NotStored,       // no stored form could be made: nothing changed
};

// The change of the stored password (the OK of the password dialog). The
// current entry is accepted when it is the master password or the stored
// password; new password and repetition are trimmed and must be equal
// exactly, letter case included. An empty new password empties the field.
// A stored password still in plain text that was given as the current one is
// replaced by its stored form even when the new entries differ.
PasswordChange ChangeCalibrationPassword(std::string_view current, std::string_view fresh,
                                         std::string_view repeat, const PasswordChecks& checks,
                                         const std::function<bool(std::string_view)>& store,
                                         const std::function<bool()>& saveSettings);
// The program's form: the field of tSettings().
PasswordChange ChangeCalibrationPassword(std::string_view current, std::string_view fresh,
                                         std::string_view repeat, const std::function<bool()>& saveSettings);

// The text and title of a message box.
struct CalibrationMessage {
    std::string text;
    std::string title;
};

// By language (0 Korean, any other English).
CalibrationMessage WrongPasswordMessage(int language);
CalibrationMessage NewPasswordMismatchMessage(int language);
CalibrationMessage PasswordChangeFailedMessage(int language);

// What a locked calibration dialog says in itself when the installation
// settings file could not be read: that the master and service passwords are
// missing with it, and, when no calibration password is stored either, that
// nothing can unlock the dialog. Empty when the file was read. By language
// (0 Korean, any other English).
std::string MissingInstallationNote(int language, bool installationRead, bool calibrationPasswordSet);

}  // namespace qirel
