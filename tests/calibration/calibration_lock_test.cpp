// The calibration lock: which entries open which dialog, the stored password
// in plain text (blank- and NUL-padded, from an older settings file) and in
// its stored form, the upgrade of a plain password on its first use, and the
// password change.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calibration/calibration_lock.h"
#include "calibration/fast_passwords.h"
#include "core/fileio.h"
#include "core/password.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

// The 50-byte password field of a settings file.
std::string PasswordFieldOf(const std::filesystem::path& file) {
    // Returns the 50 bytes from offset 7174 to 7224, or "-" when the file can't be read or is
    // shorter than 7224 bytes, so a missing or short file never matches a real field.
    const auto b = ReadWholeFile(file);
    return b && b->size() >= 7224 ? std::string(b->begin() + 7174, b->begin() + 7224) : std::string("-");
}

// The tests change the global settings and installation records, so SetUp saves both and TearDown
// puts them back; otherwise one test's password would carry into the next.
class CalibrationLock : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy is taken before SetSettingsDefaults overwrites the globals with defaults tied
        // to this test's temporary folder.
        saved_ = tSettings();
        savedInstallation_ = tInstallation();
        tInstallation() = {};
        SetSettingsDefaults(dir.path());
        // Each test starts locked, whatever a previous test left behind.
        lock.unlocked = false;
    }
    void TearDown() override {
        tSettings() = saved_;
        tInstallation() = savedInstallation_;
        lock.unlocked = false;
    }
    TempDir dir;
    // The lock the two dialogs share.
    CalibrationLockState lock;

private:
    SettingsRecord saved_;
    InstallationSettings savedInstallation_;
};

// With FastPasswords, "Stored9", "Master1" and "Service2" are the valid entries. Case and
// surrounding blanks are ignored, but a blank inside an entry is not. The service password is
// accepted only for the machine settings, and only it sets service. An entry of blanks alone
// counts as empty.
TEST_F(CalibrationLock, WhichEntryOpensWhichDialog) {
    FastPasswords pw;
    using D = CalibrationDialog;
    const struct {
        const char* entry;
        D dialog;
        bool empty, accepted, service;
    } cases[] = {
        {"master1", D::MachineSettings, false, true, false},
        {"  MASTER1 ", D::Linearisation, false, true, false},
        {"Service2", D::MachineSettings, false, true, true},
        {"service2", D::Linearisation, false, false, false},  // the service password opens the machine settings only
        {"stored9", D::MachineSettings, false, true, false},
        {"STORED9", D::Linearisation, false, true, false},
        {"stored 9", D::Linearisation, false, false, false},
        {"wrong", D::MachineSettings, false, false, false},
        {"", D::MachineSettings, true, false, false},
        {"    ", D::Linearisation, true, false, false},
    };
    // The lock is reset for each case: once accepted it stays open, so a later refusal would
    // otherwise still show unlocked.
    for (const auto& c : cases) {
        lock.unlocked = false;
        int saves = 0;
        const PasswordEntryOutcome o =
            GiveCalibrationPassword(c.entry, c.dialog, pw.Checks(), [&] { return ++saves, true; }, lock);
        EXPECT_EQ(o.empty, c.empty) << c.entry;
        EXPECT_EQ(o.accepted, c.accepted) << c.entry;
        EXPECT_EQ(o.service, c.service) << c.entry;
        EXPECT_EQ(lock.unlocked, c.accepted) << c.entry;
        // FastPasswords reports the stored field as never plain, so no case upgrades anything and
        // the save callback must never run.
        EXPECT_EQ(saves, 0) << c.entry;
    }
}

TEST_F(CalibrationLock, OnceUnlockedStaysUnlocked) {
    FastPasswords pw;
    // An empty save callback is enough here, because a master entry against a field that is not
    // plain needs no save.
    ASSERT_TRUE(GiveCalibrationPassword("master1", CalibrationDialog::Linearisation, pw.Checks(), {}, lock).accepted);
    // The wrong entry is refused, yet the lock opened by the first call stays open.
    EXPECT_FALSE(GiveCalibrationPassword("nope", CalibrationDialog::MachineSettings, pw.Checks(), {}, lock).accepted);
    EXPECT_TRUE(lock.unlocked);
}

// The field of an older settings file, in plain text, padded with blanks or
// with zero bytes: accepted blind to case and surrounding blanks; the first
// accepted entry replaces it by its stored form and writes the settings file.
TEST_F(CalibrationLock, PlainPasswordIsAcceptedAndUpgradedOnFirstUse) {
    // The whole scenario runs once for each padding, so both forms of an older field are upgraded
    // the same way.
    for (const bool nulPadded : {false, true}) {
        SCOPED_TRACE(nulPadded ? "NUL-padded" : "blank-padded");
        SetSettingsDefaults(dir.path());
        // The field is filled with the padding, then its first three bytes become "AbC".
        tSettings().Password.bytes.fill(nulPadded ? 0 : ' ');
        std::memcpy(tSettings().Password.bytes.data(), "AbC", 3);
        // The settings file is removed, so its existence afterwards shows that a save happened.
        std::filesystem::remove(dir.path() / kSettingsFileName);

        const auto save = [&] { return SaveSettings(dir.path()); };
        // An inner blank, an extra letter and a missing letter are each refused. A refusal never
        // saves, so the file must still be absent below.
        for (const char* refused : {"ab c", "abcd", "a"})
            EXPECT_FALSE(GiveCalibrationPassword(refused, CalibrationDialog::Linearisation, ProgramPasswordChecks(), save, lock)
                             .accepted)
                << refused;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / kSettingsFileName));

        const PasswordEntryOutcome o =
            GiveCalibrationPassword("  aBc ", CalibrationDialog::Linearisation, ProgramPasswordChecks(), save, lock);
        EXPECT_TRUE(o.accepted);
        EXPECT_TRUE(o.upgraded);
        const std::string field = tSettings().Password.clean();
        EXPECT_TRUE(IsStoredPasswordForm(field)) << field;
        // The file holds the stored form at the field's place, never the plain text.
        EXPECT_EQ(TrimBlanks(PasswordFieldOf(dir.path() / kSettingsFileName)), field);
        const auto bytes = ReadWholeFile(dir.path() / kSettingsFileName);
        ASSERT_TRUE(bytes.has_value());
        // The plain text must appear nowhere in the saved file, not just outside the password
        // field.
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()).find("AbC"), std::string::npos);
        // Still the same password, now by its stored form: no second upgrade.
        const PasswordEntryOutcome again =
            GiveCalibrationPassword("ABC", CalibrationDialog::MachineSettings, ProgramPasswordChecks(), save, lock);
        EXPECT_TRUE(again.accepted);
        EXPECT_FALSE(again.upgraded);
    }
}

TEST_F(CalibrationLock, PlainPasswordGivenAsTheCurrentOneIsUpgradedToo) {
    tSettings().Password.assign("AbC");
    const auto save = [&] { return SaveSettings(dir.path()); };
    // The change itself fails because the repeat differs. Checking the current password has
    // already upgraded the plain field and saved it, as the next two lines show.
    EXPECT_EQ(ChangeCalibrationPassword(" abc", "new1", "New1", save), PasswordChange::NewMismatch);
    EXPECT_TRUE(IsStoredPasswordForm(tSettings().Password.clean()));
    EXPECT_EQ(TrimBlanks(PasswordFieldOf(dir.path() / kSettingsFileName)), tSettings().Password.clean());
    // The upgraded field still accepts the old password in another case.
    EXPECT_TRUE(CheckCalibrationPassword("ABC"));
}

TEST_F(CalibrationLock, StoredFormIsAcceptedBlindToCaseAndBlanks) {
    ASSERT_TRUE(StoreCalibrationPassword("AbC"));
    const struct {
        const char* entry;
        bool accepted;
    } cases[] = {{"abc", true}, {" ABC  ", true}, {"ab c", false}, {"", false}};
    for (const auto& c : cases) {
        lock.unlocked = false;
        const PasswordEntryOutcome o =
            GiveCalibrationPassword(c.entry, CalibrationDialog::Linearisation, ProgramPasswordChecks(), {}, lock);
        EXPECT_EQ(o.accepted, c.accepted) << c.entry;
        // A field already in stored form is never upgraded, whether the entry is accepted or
        // refused.
        EXPECT_FALSE(o.upgraded);
    }
}

// The store callback records what ChangeCalibrationPassword hands over; "-" means it was never
// called.
TEST_F(CalibrationLock, ChangeOfThePassword) {
    const struct {
        const char* name;
        const char *current, *fresh, *repeat;
        PasswordChange result;
        const char* stored;  // what was stored, "-" when nothing
    } cases[] = {
        {"empty current closes silently", "  ", "new", "new", PasswordChange::NoEntry, "-"},
        {"master as current", "MASTER1", "NewPw", "NewPw", PasswordChange::Changed, "NewPw"},
        {"stored as current", " stored9 ", " NewPw ", "NewPw", PasswordChange::Changed, "NewPw"},
        {"service is no current password", "service2", "NewPw", "NewPw", PasswordChange::CurrentRefused, "-"},
        {"wrong current", "nope", "NewPw", "NewPw", PasswordChange::CurrentRefused, "-"},
        {"repeat differs", "master1", "NewPw", "newpw", PasswordChange::NewMismatch, "-"},
        {"both empty empties it", "master1", "", "", PasswordChange::Changed, ""},
    };
    for (const auto& c : cases) {
        // A fresh FastPasswords for each case keeps one case's stored password from reaching the
        // next.
        FastPasswords pw;
        std::string stored = "-";
        int saves = 0;
        const PasswordChange r = ChangeCalibrationPassword(
            c.current, c.fresh, c.repeat, pw.Checks(),
            [&](std::string_view p) {
                stored = std::string(p);
                return true;
            },
            [&] { return ++saves, true; });
        EXPECT_EQ(r, c.result) << c.name;
        EXPECT_EQ(stored, c.stored) << c.name;
        // The save runs exactly once on Changed and never on any refusal. For example, "repeat
        // differs" gives NewMismatch, so nothing is stored and nothing is saved.
        EXPECT_EQ(saves, r == PasswordChange::Changed ? 1 : 0) << c.name;
    }
}

TEST_F(CalibrationLock, ChangedPasswordReplacesTheOldOneInTheFile) {
    ASSERT_TRUE(StoreCalibrationPassword("Old1"));
    const auto save = [&] { return SaveSettings(dir.path()); };
    ASSERT_EQ(ChangeCalibrationPassword("old1", "Neu2", "Neu2", save), PasswordChange::Changed);
    const auto bytes = ReadWholeFile(dir.path() / kSettingsFileName);
    ASSERT_TRUE(bytes.has_value());
    // The new password is written only in its stored form; its plain text appears nowhere in the
    // file.
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()).find("Neu2"), std::string::npos);
    EXPECT_TRUE(CheckCalibrationPassword("neu2"));
    // After the change, only the new password opens the lock; the old one is refused.
    EXPECT_FALSE(CheckCalibrationPassword("old1"));
    // A failing write is told apart from success.
    ASSERT_EQ(ChangeCalibrationPassword("neu2", "x", "x", [] { return false; }), PasswordChange::NotSaved);
}

}  // namespace
}  // namespace qirel
