/*
 * Tests cover the calibration, master and service passwords. They check the stored form, which is
 * "#" followed by Base64 of the salt and a PBKDF2 key. They check the normalization that makes
 * matching blind to case and outer blanks, and the conversion of old plain fields when settings
 * load. They also check the installation file that supplies the initial, master and service
 * passwords. The fixture resets the installation settings and the settings defaults in a temporary
 * folder. Tests that load an installation file clear it again at their end, so later tests start
 * without one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/codepage.h"
#include "core/fileio.h"
#include "core/password.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "support/temp_dir.h"

using namespace qirel;

namespace {

// A fixed salt makes the stored form reproducible. 12 salt bytes plus a 24-byte key make 36 bytes,
// which Base64 writes as 48 characters with no padding, so the form is 49 characters with its "#".
const unsigned char kSalt[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

class CalibrationPassword : public ::testing::Test {
protected:
    // The installation settings are cleared before the defaults are set, because the defaults take
    // the password field from the installation's initial password.
    void SetUp() override {
        tInstallation() = {};
        SetSettingsDefaults(dir.path());
    }
    TempDir dir;
};

// The 50-byte password field of the saved settings file, at offset 7174. A file shorter than 7224
// bytes, or one that cannot be read, gives an empty string, so the comparison fails instead of
// reading past the end.
std::string FieldAt7174(const std::filesystem::path& file) {
    auto b = ReadWholeFile(file);
    return b && b->size() >= 7224 ? std::string(b->begin() + 7174, b->begin() + 7224) : std::string();
}

}  // namespace

TEST(PasswordForm, KnownAnswerOfTheStoredForm) {
    // PBKDF2-HMAC-SHA-256 of "abc1" (the typed text trimmed and in lower
    // case), salt 01..0c, 1000 rounds, 24-byte key; "#" + Base64(salt + key).
    EXPECT_EQ(detail::MakeStoredPassword("  AbC1 ", 1000, kSalt), "#AQIDBAUGBwgJCgsMrFUgWsAPjnnQjsExYc8ES5OF8CIMO+OE");
}

// Only blanks around the text are trimmed: a doubled inner blank, a missing one or a missing
// character does not match. A stored form followed by a blank, as the 50-byte field holds it,
// still matches.
TEST(PasswordForm, MatchingIsBlindToCaseAndBlanks) {
    const std::string stored = detail::MakeStoredPassword("Qa Z9", 50, kSalt);
    ASSERT_EQ(stored.size(), kStoredPasswordLength);
    const struct {
        const char* typed;
        bool matches;
    } cases[] = {
        {"qa z9", true}, {"QA Z9", true}, {"   qA z9  ", true}, {"qa  z9", false},
        {"qaz9", false}, {"qa z", false}, {"", false},       {"   ", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detail::StoredPasswordMatches(stored, c.typed, 50), c.matches) << "'" << c.typed << "'";
        EXPECT_EQ(detail::StoredPasswordMatches(stored + " ", c.typed, 50), c.matches) << "padded field";
    }
    EXPECT_FALSE(detail::StoredPasswordMatches(stored, "qa z9", 51));  // the round count is part of the form
    EXPECT_FALSE(detail::StoredPasswordMatches("", "qa z9", 50));
}

// The form needs exactly 48 Base64 characters after "#", with blanks allowed around it. "="
// padding would mean fewer than 36 decoded bytes, and "-" is outside the alphabet.
TEST(PasswordForm, StoredFormIsToldApartFromPlainText) {
    const std::string b48(48, 'A');
    const struct {
        std::string text;
        bool stored;
    } cases[] = {
        {"#" + b48, true},
        {"  #" + b48 + "   ", true},
        {"#" + std::string(44, 'z') + "+/09", true},
        {"#" + std::string(47, 'A'), false},
        {"#" + b48 + "A", false},
        {"#" + std::string(46, 'A') + "==", false},  // padding: fewer than 36 bytes
        {"#" + std::string(47, 'A') + "-", false},
        {"$" + b48, false},
        {"1234", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsStoredPasswordForm(c.text), c.stored) << c.text;
}

// Lower case applies beyond ASCII: Latin, Greek, Cyrillic and full-width letters. "ß" is kept as
// is, Hangul has no case, and a leading tab is not trimmed, since only blanks are.
TEST(PasswordForm, NormalizedText) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"  AbC1 ", "abc1"}, {"ÄÖÜ ß", "äöü ß"}, {"ΣΩ", "σω"}, {"ЖЁ", "жё"},
        {"ＡＢｃ", "ａｂｃ"}, {"비밀Pw", "비밀pw"}, {"\tX", "\tx"},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalizePassword(c.in), c.out) << c.in;
}

// Storing fills the 50-byte field with the 49-character form and one blank, and the typed text
// appears nowhere in it. Storing the same password again yields different text because each store
// draws a new salt.
TEST_F(CalibrationPassword, StoredPasswordOpensInAnyCaseAndNewSaltEachTime) {
    ASSERT_TRUE(StoreCalibrationPassword("  Kalib7 "));
    const std::string first = tSettings().Password.text();
    EXPECT_EQ(first.size(), 50u);
    EXPECT_EQ(first.back(), ' ');
    EXPECT_TRUE(IsStoredPasswordForm(first));
    EXPECT_EQ(first.find("alib"), std::string::npos);

    EXPECT_TRUE(CheckCalibrationPassword("KALIB7"));
    EXPECT_TRUE(CheckCalibrationPassword(" kalib7  "));
    EXPECT_FALSE(CheckCalibrationPassword("kalib"));
    EXPECT_FALSE(CheckCalibrationPassword(""));

    ASSERT_TRUE(StoreCalibrationPassword("Kalib7"));
    EXPECT_NE(tSettings().Password.text(), first);  // a fresh salt
}

// A blank password stores an all-blank field that matches no input, not even empty input.
TEST_F(CalibrationPassword, EmptyPasswordMatchesNothing) {
    ASSERT_TRUE(StoreCalibrationPassword("   "));
    EXPECT_EQ(tSettings().Password.text(), std::string(50, ' '));
    EXPECT_FALSE(CheckCalibrationPassword(""));
    EXPECT_FALSE(CheckCalibrationPassword(" "));
    // Without an installation password the field of a new settings file is empty.
    SetSettingsDefaults(dir.path());
    EXPECT_TRUE(tSettings().Password.isUnassigned());
    EXPECT_FALSE(CheckCalibrationPassword("anything"));
}

// An old plain field is compared after normalizing both sides, and saving alone writes it back
// byte for byte. Only LoadSettings replaces it with the stored form, after which the file no
// longer holds the plain text.
TEST_F(CalibrationPassword, OldPlainPasswordIsAcceptedAndConvertedAtLoad) {
    // A plain field, padded with blanks and zero bytes, as older files hold it.
    std::string field = "  AbC1 ";
    field.resize(50, '\0');
    tSettings().Password.assignRaw(field);
    for (const char* typed : {"abc1", "ABC1 ", "  aBc1"}) EXPECT_TRUE(CheckCalibrationPassword(typed)) << typed;
    EXPECT_FALSE(CheckCalibrationPassword("abc"));
    ASSERT_TRUE(SaveSettings(dir.path()));
    EXPECT_EQ(FieldAt7174(dir.path() / "SetCh.cfg"), field);  // saving alone changes nothing

    SetSettingsDefaults(dir.path());
    ASSERT_EQ(LoadSettings(dir.path()), SettingsLoad::Loaded);
    EXPECT_TRUE(IsStoredPasswordForm(tSettings().Password.text()));
    EXPECT_TRUE(CheckCalibrationPassword("ABC1"));
    EXPECT_TRUE(CheckCalibrationPassword(" abc1 "));
    EXPECT_FALSE(CheckCalibrationPassword("abc2"));
    ASSERT_TRUE(SaveSettings(dir.path()));
    const std::string saved = FieldAt7174(dir.path() / "SetCh.cfg");
    EXPECT_TRUE(IsStoredPasswordForm(saved));
    EXPECT_EQ(saved.find("AbC1"), std::string::npos);
}

// An empty old field is not turned into the form of an empty password; it stays unassigned through
// a save and a load.
TEST_F(CalibrationPassword, EmptyOldFieldStaysEmpty) {
    tSettings().Password.clear();
    ASSERT_TRUE(SaveSettings(dir.path()));
    LoadSettings(dir.path());
    EXPECT_TRUE(tSettings().Password.isUnassigned());
}

// Formatting writes the three keys in a fixed order. Parsing accepts CR LF line ends and a blank
// before the value, ignores unknown keys and lines without "=", and drops any value that is not a
// stored form.
TEST(InstallationSettings, OnlyStoredFormsAreTaken) {
    const std::string a = detail::MakeStoredPassword("a", 1, kSalt);
    const std::string b = detail::MakeStoredPassword("b", 1, kSalt);
    InstallationSettings s{a, b, ""};
    EXPECT_EQ(FormatInstallationSettings(s), "InitialPassword=" + a + "\nMasterPassword=" + b + "\nServicePassword=\n");

    const std::string text = "InitialPassword=" + a + "\r\n" + "MasterPassword = letmein\r\n" + "Unknown=" + b +
                             "\r\n" + "no line\r\n" + "ServicePassword= " + b;
    InstallationSettings got = ParseInstallationSettings(text);
    EXPECT_EQ(got.InitialPassword, a);
    EXPECT_EQ(got.MasterPassword, "");  // a plain value is never taken
    EXPECT_EQ(got.ServicePassword, b);
}

// A missing installation file loads nothing and leaves the initial password empty. The defaults
// must be set again after a load for the new initial password to reach the settings field.
TEST_F(CalibrationPassword, InstallationFileGivesTheInitialPassword) {
    TempDir install;
    EXPECT_FALSE(LoadInstallationSettings(install.path() / kInstallationFileName));
    EXPECT_EQ(tInstallation().InitialPassword, "");

    const std::string form = MakeStoredPassword("Start1");
    const std::string master = MakeStoredPassword("Master2");
    ASSERT_TRUE(WriteFileAtomic(install.path() / kInstallationFileName,
                                FormatInstallationSettings({form, master, ""})));
    ASSERT_TRUE(LoadInstallationSettings(install.path() / kInstallationFileName));
    SetSettingsDefaults(dir.path());
    EXPECT_EQ(tSettings().Password.clean(), form);
    EXPECT_TRUE(CheckCalibrationPassword("start1"));
    EXPECT_TRUE(CheckMasterPassword("MASTER2"));
    EXPECT_FALSE(CheckMasterPassword("start1"));
    // The service password is empty, so even an empty input fails.
    EXPECT_FALSE(CheckServicePassword("master2"));  // not set: matches nothing
    EXPECT_FALSE(CheckServicePassword(""));
    tInstallation() = {};
}

// QIREL_BUILD_DIR comes from the build and locates both the installation file it wrote and the
// generator program.
TEST(InstallationSettings, BuildStepWritesOnlyStoredFormsReadOnly) {
    // The build's own file, beside the program.
    const std::filesystem::path built = std::filesystem::path(QIREL_BUILD_DIR) / kInstallationFileName;
    ASSERT_TRUE(std::filesystem::exists(built));
    auto text = ReadWholeFile(built);
    ASSERT_TRUE(text);
    for (const auto& line : {"InitialPassword=", "MasterPassword=", "ServicePassword="})
        EXPECT_NE(std::string(text->begin(), text->end()).find(line), std::string::npos) << line;

    // The generator with passwords of this test.
    TempDir dir;
    const auto input = dir.path() / "plain.txt";
    const auto output = dir.path() / kInstallationFileName;
    ASSERT_TRUE(WriteFileAtomic(input, std::string_view("InitialPassword=Alpha 1\nMasterPassword=\n"
                                                        "ServicePassword= Gamma\n")));
    // The generator is run with quoted paths through the shell and must exit with 0.
    const std::string command = "\"" + (std::filesystem::path(QIREL_BUILD_DIR) / "qirel_installation_settings").string() +
                                "\" \"" + input.string() + "\" \"" + output.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);

    auto written = ReadWholeFile(output);
    ASSERT_TRUE(written);
    const std::string content(written->begin(), written->end());
    EXPECT_EQ(content.find("Alpha"), std::string::npos);
    EXPECT_EQ(content.find("Gamma"), std::string::npos);
    const auto perms = std::filesystem::status(output).permissions();
    // The written file must have no owner write permission, so it is left read-only.
    EXPECT_EQ(perms & std::filesystem::perms::owner_write, std::filesystem::perms::none);

    ASSERT_TRUE(LoadInstallationSettings(output));
    EXPECT_TRUE(IsStoredPasswordForm(tInstallation().InitialPassword));
    // An empty plain value stays empty rather than becoming the form of an empty password.
    EXPECT_EQ(tInstallation().MasterPassword, "");
    EXPECT_TRUE(StoredPasswordMatches(tInstallation().InitialPassword, "ALPHA 1"));
    EXPECT_TRUE(CheckServicePassword("gamma"));
    EXPECT_FALSE(CheckMasterPassword("alpha 1"));
    tInstallation() = {};
}
