/*
 * Checks how the serial-port settings file "SetCom.cfg" is read into and written from tComm(),
 * using the little-endian record the pinned bytes show: a 16-bit open flag, a 16-bit port, a
 * 32-bit baud rate, a 16-bit parity length followed by that many code page 949 bytes, then 16-bit
 * data bits and stop bits. Each test works in its own TempDir, and SetUp calls SetCommDefaults on
 * the fixture's CommBuffer first, so every case starts from the defaults and an empty queue.
 * Loading is expected to take only the fields the file reaches, and saving to rewrite the record
 * in front of any bytes that follow it.
 */
#include "core/comm_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/codepage.h"
#include "core/record_bytes.h"
#include "support/temp_dir.h"

using namespace qirel;
using namespace qirel::testing;

namespace {

// The defaults field by field: open flag 0, port 1, baud 0x4B00 = 19200, parity length 1 with 'N'
// (0x4E), 8 data bits, 1 stop bit, so 2+2+4+2+1+2+2 = 15 bytes.
const Bytes kDefaultFile{0x00, 0x00, 0x01, 0x00, 0x00, 0x4b, 0x00, 0x00,
                         0x01, 0x00, 0x4e, 0x08, 0x00, 0x01, 0x00};

class CommSettingsFile : public ::testing::Test {
protected:
    void SetUp() override { SetCommDefaults(ring); }
    std::filesystem::path file() const { return dir.path() / "SetCom.cfg"; }
    TempDir dir;
    CommBuffer ring;
};

}  // namespace

// The queue and its indices are dirtied first so the test can show that SetCommDefaults empties
// all 1000 entries and zeroes the counters while leaving RecvText alone.
TEST_F(CommSettingsFile, DefaultsWithoutFileAndEmptyQueue) {
    ring.Queue[7] = "LA";
    ring.QueueIn = 8;
    ring.QueueOut = 7;
    ring.QueueCount = 1;
    ring.RecvText = "partial";
    SetCommDefaults(ring);
    // With no file present, loading still succeeds on the defaults and does not create the file.
    ASSERT_TRUE(LoadCommSettings(dir.path()));

    EXPECT_EQ(tComm().PortOpen, 0);
    EXPECT_EQ(tComm().Port, 1);
    EXPECT_EQ(tComm().Baud, 19200);
    EXPECT_EQ(tComm().Parity, "N");
    EXPECT_EQ(tComm().DataBits, 8);
    EXPECT_EQ(tComm().StopBits, 1);
    EXPECT_EQ(ring.Queue.size(), 1000u);
    for (const auto& entry : ring.Queue) EXPECT_TRUE(entry.empty());
    EXPECT_EQ(ring.QueueIn, 0);
    EXPECT_EQ(ring.QueueOut, 0);
    EXPECT_EQ(ring.QueueCount, 0);
    EXPECT_EQ(ring.RecvText, "partial");  // the frame being assembled is not touched
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(CommSettingsFile, SavedDefaultsAreTheFifteenPinnedBytes) {
    ASSERT_TRUE(SaveCommSettings(dir.path()));
    EXPECT_EQ(ReadBytes(file()), kDefaultFile);
}

TEST_F(CommSettingsFile, NonDefaultFilesLoadAndSaveBackByteForByte) {
    // Open flag -1, COM3, 9600 baud, "E", 7 data bits, 2 stop bits.
    const Bytes even{0xff, 0xff, 0x03, 0x00, 0x80, 0x25, 0x00, 0x00, 0x01, 0x00, 'E', 0x07, 0x00, 0x02, 0x00};
    // A two-byte parity text (one Hangul syllable in code page 949) moves the
    // last two fields by one byte.
    const std::string hangul = ToCp949("홀");
    ASSERT_EQ(hangul.size(), 2u);
    const Bytes twoByte{0x00, 0x00, 0x10, 0x00, 0x00, 0xc2, 0x01, 0x00, 0x02, 0x00,
                        static_cast<std::uint8_t>(hangul[0]), static_cast<std::uint8_t>(hangul[1]),
                        0x08, 0x00, 0x01, 0x00};
    // Each original goes through load, delete, save; equal bytes show no field is lost or moved.
    // After the loop tComm() holds the second file: port 0x10 = 16, baud 0x0001C200 = 115200.
    for (const Bytes& original : {even, twoByte}) {
        SetCommDefaults(ring);
        WriteBytes(file(), original);
        ASSERT_TRUE(LoadCommSettings(dir.path()));
        std::filesystem::remove(file());
        ASSERT_TRUE(SaveCommSettings(dir.path()));
        EXPECT_EQ(ReadBytes(file()), original);
    }
    EXPECT_EQ(tComm().Parity, "홀");
    EXPECT_EQ(tComm().Baud, 115200);
    EXPECT_EQ(tComm().Port, 16);
}

// A file that ends early, or whose parity length is negative (0xFFFF = -1) or longer than the
// bytes left (16 against 5), takes the fields before the bad or missing one and keeps the defaults
// from there on, including the data and stop bits that follow.
TEST_F(CommSettingsFile, ShortOrDamagedFileKeepsTheFieldsItDoesNotReach) {
    struct Case {
        const char* what;
        Bytes file;
        CommSettings expected;
    };
    const CommSettings d = CommSettings::Defaults();
    // Builds an expected record as the defaults with one lambda's changes applied.
    auto with = [&](auto change) {
        CommSettings c = d;
        change(c);
        return c;
    };
    const Case cases[] = {
        {"empty file", {}, d},
        {"port only", {0x00, 0x00, 0x05, 0x00}, with([](CommSettings& c) { c.Port = 5; })},
        {"up to the parity",
         {0x00, 0x00, 0x05, 0x00, 0x80, 0x25, 0x00, 0x00, 0x01, 0x00, 'O'},
         with([](CommSettings& c) { c.Port = 5; c.Baud = 9600; c.Parity = "O"; })},
        {"negative parity length",
         {0x00, 0x00, 0x05, 0x00, 0x80, 0x25, 0x00, 0x00, 0xff, 0xff, 'O', 0x07, 0x00, 0x02, 0x00},
         with([](CommSettings& c) { c.Port = 5; c.Baud = 9600; })},
        {"parity length past the end",
         {0x00, 0x00, 0x05, 0x00, 0x80, 0x25, 0x00, 0x00, 0x10, 0x00, 'O', 0x07, 0x00, 0x02, 0x00},
         with([](CommSettings& c) { c.Port = 5; c.Baud = 9600; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetCommDefaults(ring);
        WriteBytes(file(), c.file);
        ASSERT_TRUE(LoadCommSettings(dir.path()));
        EXPECT_EQ(tComm(), c.expected);
    }
}

TEST_F(CommSettingsFile, LongerFileKeepsItsTailWhenSaved) {
    // The old record has a two-letter parity; the tail starts after it.
    Bytes old{0x00, 0x00, 0x02, 0x00, 0x00, 0x4b, 0x00, 0x00, 0x02, 0x00, 'N', 'N', 0x08, 0x00, 0x01, 0x00};
    const Bytes tail{'t', 'a', 'i', 'l', 0x00, 0x7f};
    old.insert(old.end(), tail.begin(), tail.end());
    WriteBytes(file(), old);
    ASSERT_TRUE(LoadCommSettings(dir.path()));
    EXPECT_EQ(tComm().Parity, "NN");

    // Shortening the parity to one byte moves the data and stop bits back by one, and the six tail
    // bytes follow them directly, so the saved file is one byte shorter than the old one.
    tComm().Parity = "N";
    ASSERT_TRUE(SaveCommSettings(dir.path()));
    Bytes expected{0x00, 0x00, 0x02, 0x00, 0x00, 0x4b, 0x00, 0x00, 0x01, 0x00, 'N', 0x08, 0x00, 0x01, 0x00};
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(ReadBytes(file()), expected);
}

TEST_F(CommSettingsFile, UnreadableFileIsAFailureThatChangesNothing) {
    // A directory at the file's path makes both load and save fail; Port keeps the 4 set before,
    // and the save leaves the directory in place.
    std::filesystem::create_directory(file());  // something that exists but cannot be read as a file
    tComm().Port = 4;
    EXPECT_FALSE(LoadCommSettings(dir.path()));
    EXPECT_EQ(tComm().Port, 4);
    EXPECT_FALSE(SaveCommSettings(dir.path()));
    EXPECT_TRUE(std::filesystem::is_directory(file()));
}
