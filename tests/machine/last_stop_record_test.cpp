// The last-stop record: where it lives, its text, and what a start accepts
// as a record of its own program folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "machine/last_stop_record.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;

// The stop holds two framed commands back to back, the stop order and a zero speed, so every round
// trip below carries control bytes through the text.
const LastStopRecord kRecord{"ttyUSB0", "9600,N,8,1", std::string("\x02ST\x03\x02SC00000\x03")};

TEST(LastStopRecord, LivesInTheRuntimeFolderOrAFolderOfTheUsersOwn) {
    // An absolute runtime folder is taken as given, with a qirel folder under it.
    EXPECT_EQ(LastStopRecordFolder("/run/user/1000"), fs::path("/run/user/1000/qirel"));
    // Unset, empty or not absolute: the user's folder under /run/user when
    // it is the user's own, else one in /tmp named for the user.
    const std::string uid = std::to_string(::geteuid());
    const fs::path run = fs::path("/run/user") / uid;
    struct stat st {};
    // Rebuilds the expected choice: lstat does not follow links, so the folder must be a real
    // directory owned by the effective user and writable by neither group nor others (mode & 022
    // is zero).
    const bool ownRun = ::lstat(run.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
                        (st.st_mode & 022) == 0;
    const fs::path fallback = ownRun ? run / "qirel" : fs::path("/tmp") / ("qirel-" + uid);
    // A null pointer, an empty text and a relative path all fall back the same way.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        SCOPED_TRACE(value ? value : "(unset)");
        EXPECT_EQ(LastStopRecordFolder(value), fallback);
    }
}

TEST(LastStopRecord, EachProgramFolderHasAFileOfItsOwn) {
    const fs::path records("/run/user/1000/qirel");
    // The file sits directly in the records folder and its name follows from the program folder:
    // the same folder gives the same file, any other folder a different one.
    const fs::path a = LastStopRecordFile(records, "/home/op/.local/share/Qirel/Qirel");
    EXPECT_EQ(a.parent_path(), records);
    EXPECT_EQ(a, LastStopRecordFile(records, "/home/op/.local/share/Qirel/Qirel"));
    EXPECT_NE(a, LastStopRecordFile(records, "/home/op/.local/share/Qirel/Qirel2"));
    EXPECT_NE(a, LastStopRecordFile(records, "/mnt/share/Qirel"));
}

TEST(LastStopRecord, ItsTextGivesBackWhatWasKept) {
    // A folder with a line break checks that the folder written into the text cannot break its
    // line structure.
    const fs::path folder("/home/op/line\nbreak folder");
    // Spaces, non-ASCII bytes, empty line settings and stop bytes holding a zero byte, 0xff and a
    // newline must all come back unchanged.
    const LastStopRecord records[] = {
        kRecord,
        {"/tmp/sim dir/indicator.pty", "115200,E,7,2", "ST"},
        {std::string("tty\xed\x95\x9c"), "", std::string("\x00\xff\n", 3)},
    };
    for (const LastStopRecord& r : records) {
        SCOPED_TRACE(r.port);
        const auto back = DecodeLastStopRecord(EncodeLastStopRecord(r, folder), folder);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->port, r.port);
        EXPECT_EQ(back->lineSettings, r.lineSettings);
        EXPECT_EQ(back->stop, r.stop);
    }
}

TEST(LastStopRecord, ATextThatIsNotAWholeRecordOfTheFolderIsNone) {
    const fs::path folder("/data/Qirel");
    const std::string good = EncodeLastStopRecord(kRecord, folder);
    ASSERT_TRUE(DecodeLastStopRecord(good, folder).has_value());
    // Changes the first match of from in the encoded text; each from used below must occur in
    // good.
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // Each case must decode to none: the folder must match, the first line must be "Qirel last
    // stop 1", the field names are case sensitive, the stop is written as pairs of hex digits, the
    // text must end in a line end with no line after it, and port and stop must be present, with
    // no zero byte in the port.
    const struct {
        const char* what;
        std::string text;
        fs::path folder;
    } cases[] = {
        {"another folder's", good, "/data/Qirel2"},
        {"empty", "", folder},
        {"cut short", good.substr(0, good.size() - 3), folder},
        {"without its last line end", good.substr(0, good.size() - 1), folder},
        {"another first line", replaced("Qirel last stop 1", "Qirel last stop 2"), folder},
        {"a field renamed", replaced("\nport ", "\nPort "), folder},
        {"an odd number of digits", replaced("\nstop 02", "\nstop 2"), folder},
        {"a digit that is none", replaced("\nstop 02", "\nstop 0g"), folder},
        {"a line more", good + "more\n", folder},
        {"no port", EncodeLastStopRecord({"", "9600,N,8,1", "ST"}, folder), folder},
        {"no stop", EncodeLastStopRecord({"ttyS0", "9600,N,8,1", ""}, folder), folder},
        {"a port with a zero byte", EncodeLastStopRecord({std::string("tty\0S0", 6), "", "ST"}, folder), folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(DecodeLastStopRecord(c.text, c.folder).has_value());
    }
}

// The records folder does not exist yet; the first write creates it.
class LastStopRecordOnDisk : public ::testing::Test {
protected:
    TempDir dir;
    fs::path records = dir.path() / "qirel";
    fs::path folder = dir.path() / "program";
    // Declared after dir, so dir.path() is ready when these paths are built.
    fs::path file = LastStopRecordFile(records, folder);
};

TEST_F(LastStopRecordOnDisk, IsWrittenForTheUserAloneAndReadBack) {
    std::string reason;
    ASSERT_TRUE(WriteLastStopRecord(file, kRecord, folder, reason)) << reason;
    struct stat st {};
    ASSERT_EQ(::stat(records.c_str(), &st), 0);
    // The folder is for the user alone (0700) and the file for the user's reading and writing
    // alone (0600).
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const auto back = ReadLastStopRecord(file, folder);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->port, kRecord.port);
    EXPECT_EQ(back->stop, kRecord.stop);
    // A change of port replaces it whole, and leaves no temporary file.
    ASSERT_TRUE(WriteLastStopRecord(file, {"ttyUSB1", "19200,N,8,1", kRecord.stop}, folder, reason)) << reason;
    EXPECT_EQ(ReadLastStopRecord(file, folder)->port, "ttyUSB1");
    // The records folder holds only the record, so the replacing write left nothing behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(records), fs::directory_iterator()), 1);
    // Another program folder's start finds none.
    EXPECT_FALSE(ReadLastStopRecord(file, dir.path() / "other").has_value());
}

TEST_F(LastStopRecordOnDisk, OneThatOthersCouldHaveWrittenIsNone) {
    std::string reason;
    ASSERT_TRUE(WriteLastStopRecord(file, kRecord, folder, reason)) << reason;
    // Missing.
    EXPECT_FALSE(ReadLastStopRecord(records / "last-stop-missing", folder).has_value());
    // A symbolic link to a record.
    const fs::path link = records / "link";
    // A link is refused even when it points at a valid record.
    fs::create_symlink(file, link);
    EXPECT_FALSE(ReadLastStopRecord(link, folder).has_value());
    // Far larger than any record.
    const fs::path large = records / "large";
    // A valid record followed by 10000 extra bytes is refused by its size.
    std::ofstream(large) << EncodeLastStopRecord(kRecord, folder) << std::string(10000, 'x');
    EXPECT_FALSE(ReadLastStopRecord(large, folder).has_value());
    // The folder writable by others: neither read nor written.
    ASSERT_EQ(::chmod(records.c_str(), 0777), 0);
    // The file itself is unchanged; only the folder's mode makes the read and the write refuse,
    // and the write's reason names the folder.
    EXPECT_FALSE(ReadLastStopRecord(file, folder).has_value());
    EXPECT_FALSE(WriteLastStopRecord(file, kRecord, folder, reason));
    EXPECT_NE(reason.find(records.string()), std::string::npos) << reason;
    ASSERT_EQ(::chmod(records.c_str(), 0700), 0);
    // With the mode back at 0700 the same file reads again.
    EXPECT_TRUE(ReadLastStopRecord(file, folder).has_value());
}

TEST_F(LastStopRecordOnDisk, AFolderThatIsALinkIsNotUsed) {
    const fs::path real = dir.path() / "real";
    fs::create_directory(real);
    ::chmod(real.c_str(), 0700);
    // The records path is a link to a private folder, and the write still refuses, leaving the
    // real folder empty.
    fs::create_directory_symlink(real, records);
    std::string reason;
    EXPECT_FALSE(WriteLastStopRecord(file, kRecord, folder, reason));
    EXPECT_TRUE(fs::is_empty(real));
}

}  // namespace
}  // namespace qirel
