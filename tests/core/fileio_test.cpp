// Replacing files: all or nothing, nothing left behind, permissions and
// symbolic links kept, the system's reason for a failure, and the sweep of
// temporary files that killed writes left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/fileio.h"
#include "support/folder_files.h"
#include "support/killed_at_rename.h"
#include "support/temp_dir.h"
#include "support/write_failures.h"

using namespace qirel;
namespace fs = std::filesystem;

namespace {

mode_t ModeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Runs every test once with unnamed temporary files (the normal case on
// Linux) and once with named ones (file systems without them).
class FileIo : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { AllowUnnamedTemporaryFiles(GetParam()); }
    void TearDown() override { AllowUnnamedTemporaryFiles(true); }
    TempDir dir;
};

// A process that has ended, for temporary names of a writer that is gone.
pid_t DeadProcessId() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// A temporary name of this computer's writes (or of `host`'s).
std::string TemporaryNameOf(std::string_view target, pid_t pid, const std::string& host = TemporaryNameHost()) {
    return "." + std::string(target) + "~" + host + "~" + std::to_string(pid) + "-0123456789abcdef.tmp";
}
// The same with a process start stamp after the id.
std::string StampedNameOf(std::string_view target, pid_t pid, const std::string& stamp) {
    return "." + std::string(target) + "~" + TemporaryNameHost() + "~" + std::to_string(pid) + "." + stamp +
           "-0123456789abcdef.tmp";
}

// Notes whose file goes with the test, noting what this process writes meanwhile.
struct NotingIn {
    explicit NotingIn(const fs::path& notes, NoteFailureTold told = {}) { NoteTemporaryFilesIn(notes, std::move(told)); }
    ~NotingIn() { NoteTemporaryFilesIn({}); }
    NotingIn(const NotingIn&) = delete;
    NotingIn& operator=(const NotingIn&) = delete;
};

// Notes that name `entries`, each followed by its zero byte.
void WriteNotes(const fs::path& notes, const std::vector<std::string>& entries) {
    std::string bytes;
    for (const std::string& e : entries) bytes += e + '\0';
    ASSERT_TRUE(WriteFileAtomic(notes, std::string_view(bytes)));
}

}  // namespace

TEST_P(FileIo, ReplaceLeavesOnlyTheNewContents) {
    auto p = dir.path() / "a.bin";
    ASSERT_TRUE(WriteFileAtomic(p, std::string_view("first")));
    ASSERT_TRUE(WriteFileAtomic(p, std::string_view("second!")));
    EXPECT_EQ(FileText(p), "second!");
    EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"a.bin"});
    // Empty contents, and a name too long to be repeated in a temporary name.
    const std::string longName(240, 'n');
    ASSERT_TRUE(WriteFileAtomic(dir.path() / longName, std::string_view("")));
    ASSERT_TRUE(WriteFileAtomic(dir.path() / longName, std::string_view("x")));
    EXPECT_EQ(FileText(dir.path() / longName), "x");
    EXPECT_EQ(FolderNames(dir.path()).size(), 2u);
}

TEST_P(FileIo, ReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
    auto p = dir.path() / "private.cfg";
    ASSERT_TRUE(WriteFileAtomic(p, std::string_view("one")));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(ModeOf(p), 0666 & ~mask);
    for (mode_t mode : {0600, 0640, 0444, 0755}) {
        ASSERT_EQ(::chmod(p.c_str(), mode), 0);
        ASSERT_TRUE(WriteFileAtomic(p, std::string_view("two")));
        EXPECT_EQ(ModeOf(p), mode) << std::oct << mode;
        EXPECT_EQ(FileText(p), "two");
    }
}

TEST_P(FileIo, WritingThroughASymbolicLinkReplacesItsTarget) {
    const fs::path real = dir.path() / "store" / "SetCh.cfg";
    fs::create_directory(dir.path() / "store");
    ASSERT_TRUE(WriteFileAtomic(real, std::string_view("old")));
    ::chmod(real.c_str(), 0600);
    // A relative link, and a link to that link in another folder.
    fs::create_symlink("store/SetCh.cfg", dir.path() / "SetCh.cfg");
    fs::create_directory(dir.path() / "other");
    fs::create_symlink(dir.path() / "SetCh.cfg", dir.path() / "other" / "chained.cfg");

    ASSERT_TRUE(WriteFileAtomic(dir.path() / "SetCh.cfg", std::string_view("new")));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "SetCh.cfg"));
    EXPECT_EQ(FileText(real), "new");
    EXPECT_EQ(ModeOf(real), 0600u);

    ASSERT_TRUE(WriteFileAtomic(dir.path() / "other" / "chained.cfg", std::string_view("newer")));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "other" / "chained.cfg"));
    EXPECT_EQ(FileText(real), "newer");
    EXPECT_EQ(FolderNames(dir.path() / "store"), std::vector<std::string>{"SetCh.cfg"});
    EXPECT_EQ(FolderNames(dir.path() / "other"), std::vector<std::string>{"chained.cfg"});

    // A link to a file that does not exist: nothing is made where it points,
    // by a whole write or a piecewise one.
    fs::create_symlink("store/later.cfg", dir.path() / "later.cfg");
    EXPECT_FALSE(WriteFileAtomic(dir.path() / "later.cfg", std::string_view("made")));
    EXPECT_EQ(LastFileErrorCode(), EEXIST);
    EXPECT_EQ(LastFileError(dir.path() / "later.cfg"), "File exists");
    {
        AtomicFileWriter w(dir.path() / "later.cfg");
        EXPECT_FALSE(w.Write(std::string_view("made")));
        EXPECT_FALSE(w.Commit());
    }
    EXPECT_TRUE(fs::is_symlink(dir.path() / "later.cfg"));
    EXPECT_FALSE(fs::exists(dir.path() / "store" / "later.cfg"));
    EXPECT_EQ(FolderNames(dir.path() / "store"), std::vector<std::string>{"SetCh.cfg"});

    // A loop of links is a failure with its reason.
    fs::create_symlink("loop-b", dir.path() / "loop-a");
    fs::create_symlink("loop-a", dir.path() / "loop-b");
    EXPECT_FALSE(WriteFileAtomic(dir.path() / "loop-a", std::string_view("x")));
    EXPECT_EQ(LastFileErrorCode(), ELOOP);
}

// A writer told to replace a link replaces the link itself by the new file:
// the file it pointed to keeps its bytes, a link to no file makes nothing
// where it pointed, and a plain file is replaced as ever.
TEST_P(FileIo, AWriterToldSoReplacesTheLinkItself) {
    const fs::path other = dir.path() / "other.dat";
    ASSERT_TRUE(WriteFileAtomic(other, std::string_view("another sample")));
    ::chmod(other.c_str(), 0600);
    const auto write = [](const fs::path& path, std::string_view data) {
        AtomicFileWriter w(path, NewFileAccess::Shared, AtLink::ReplaceLink);
        return w.Write(data) && w.Commit();
    };
    fs::create_symlink("other.dat", dir.path() / "copy.dat");
    ASSERT_TRUE(write(dir.path() / "copy.dat", "the copy"));
    EXPECT_FALSE(fs::is_symlink(dir.path() / "copy.dat"));
    EXPECT_EQ(FileText(dir.path() / "copy.dat"), "the copy");
    EXPECT_EQ(FileText(other), "another sample");
    EXPECT_EQ(ModeOf(other), 0600u);

    fs::create_symlink("nowhere.dat", dir.path() / "dangling.dat");
    ASSERT_TRUE(write(dir.path() / "dangling.dat", "made here"));
    EXPECT_FALSE(fs::is_symlink(dir.path() / "dangling.dat"));
    EXPECT_FALSE(fs::exists(dir.path() / "nowhere.dat"));

    ASSERT_TRUE(write(dir.path() / "copy.dat", "again"));
    EXPECT_EQ(FileText(dir.path() / "copy.dat"), "again");
    EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"copy.dat", "dangling.dat", "other.dat"}));
}

TEST_P(FileIo, ANewFileIsItsOwnersAloneWhenAskedAndAReplacedOneKeepsItsMode) {
    // Even with no umask at all.
    const mode_t mask = ::umask(0);
    const fs::path shared = dir.path() / "shared.cfg", own = dir.path() / "own.cfg";
    const bool madeShared = WriteFileAtomic(shared, std::string_view("a"));
    const bool madeOwn = WriteFileAtomic(own, std::string_view("a"), NewFileAccess::OwnerOnly);
    ::umask(mask);
    ASSERT_TRUE(madeShared && madeOwn);
    EXPECT_EQ(ModeOf(shared), 0666u);
    EXPECT_EQ(ModeOf(own), 0600u);
    ASSERT_EQ(::chmod(own.c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomic(own, std::string_view("b"), NewFileAccess::OwnerOnly));
    EXPECT_EQ(ModeOf(own), 0640u);
    EXPECT_EQ(FileText(own), "b");
}

TEST_P(FileIo, FailureKeepsTheOldFileLeavesNothingAndSaysWhy) {
    // A missing folder.
    EXPECT_FALSE(WriteFileAtomic(dir.path() / "missing" / "a.bin", std::string_view("x")));
    EXPECT_EQ(LastFileErrorCode(), ENOENT);
    EXPECT_EQ(LastFileError(), "No such file or directory");
    // The reason belongs to that file (or its folder) only.
    EXPECT_EQ(LastFileError(dir.path() / "missing" / "a.bin"), "No such file or directory");
    EXPECT_EQ(LastFileError(dir.path() / "missing"), "No such file or directory");
    EXPECT_EQ(LastFileError(dir.path() / "other.bin"), "");

    // A folder in the target's place.
    fs::create_directory(dir.path() / "taken");
    EXPECT_FALSE(WriteFileAtomic(dir.path() / "taken", std::string_view("x")));
    EXPECT_EQ(LastFileErrorCode(), EISDIR);
    EXPECT_FALSE(ReadWholeFile(dir.path() / "taken"));

    // The disk fills up in the middle of the write: a limit on the file size
    // makes the write fail as a full disk would.
    const fs::path p = dir.path() / "data.dat";
    ASSERT_TRUE(WriteFileAtomic(p, std::string_view("the old contents")));
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &old);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string big(100000, 'b');
    const bool written = WriteFileAtomic(p, std::string_view(big));
    const int code = LastFileErrorCode();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &old, nullptr);
    EXPECT_FALSE(written);
    EXPECT_EQ(code, EFBIG);
    EXPECT_EQ(FileText(p), "the old contents");
    EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"data.dat", "taken"}));
}

TEST_P(FileIo, NewFileNeverReplacesAName) {
    const fs::path p = dir.path() / "190704120000.csv";
    ASSERT_TRUE(CreateNewFile(p, "one\r\n"));
    EXPECT_FALSE(CreateNewFile(p, "two\r\n"));
    EXPECT_EQ(LastFileErrorCode(), EEXIST);
    EXPECT_EQ(FileText(p), "one\r\n");
    // Not even through a link to a file that does not exist.
    fs::create_symlink("nowhere.csv", dir.path() / "link.csv");
    EXPECT_FALSE(CreateNewFile(dir.path() / "link.csv", "three\r\n"));
    EXPECT_EQ(LastFileErrorCode(), EEXIST);
    EXPECT_FALSE(fs::exists(dir.path() / "nowhere.csv"));
    EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"190704120000.csv", "link.csv"}));
    EXPECT_FALSE(CreateNewFile(dir.path() / "missing" / "x.csv", "x"));
    EXPECT_EQ(LastFileErrorCode(), ENOENT);
}

// A writer killed at any moment leaves the old or the new contents whole;
// what a killed write leaves behind, noted before it was made, goes with the
// sweep of the notes.
TEST_P(FileIo, KilledWritesLeaveWholeFilesAndTheSweepRemovesTheRest) {
    const fs::path p = dir.path() / "SetCh.cfg";
    const fs::path notes = dir.path() / "notes";
    const std::string a(116820, 'a'), b(116820, 'b');
    ASSERT_TRUE(WriteFileAtomic(p, std::string_view(a)));
    std::mt19937 rng(15);
    int sawB = 0, leftBehind = 0;
    for (int round = 0; round < 40; ++round) {
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Writes b, a, b, ... and tells the parent after each whole write.
            ::close(done[0]);
            NoteTemporaryFilesIn(notes);
            for (int i = 0;; ++i) {
                WriteFileAtomic(p, std::string_view(i % 2 ? a : b));
                [[maybe_unused]] auto n = ::write(done[1], "w", 1);
            }
        }
        ::close(done[1]);
        // Some whole writes first, then the kill at a moment within the next.
        char c;
        for (unsigned k = 1 + rng() % 3; k > 0; --k) ASSERT_EQ(::read(done[0], &c, 1), 1);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 1500));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(done[0]);
        const std::string now = FileText(p);
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
        sawB += now == b;
        std::vector<std::string> left = FolderNames(dir.path());
        std::erase_if(left, [](const std::string& n) { return n == "notes" || n == "notes.new"; });
        leftBehind += left.size() > 1;
        const NotesSweep swept = SweepNotedTemporaryFiles(notes);
        EXPECT_EQ(swept.refused, std::vector<RefusedNote>{}) << "round " << round;
        ASSERT_EQ(FolderNames(dir.path()), std::vector<std::string>{"SetCh.cfg"}) << "round " << round;
    }
    EXPECT_GT(sawB, 0);
    std::printf("killed writes: %d of 40 left the new contents, %d left a temporary file\n", sawB, leftBehind);
}

// A write killed at its rename (the moment an unnamed temporary file has a
// name too) leaves its temporary file, noted before by its whole path, in
// any folder, the notes' own too; the notes name no write that finished.
TEST_P(FileIo, AWriteKilledAtItsRenameLeavesItsTemporaryNoted) {
    const fs::path program = dir.path() / "program", out = dir.path() / "out";
    fs::create_directories(program);
    fs::create_directories(out);
    const fs::path notes = program / "notes";
    ASSERT_TRUE(WriteFileAtomic(out / "E.dat", std::string_view("old")));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        NoteTemporaryFilesIn(notes);
        const bool written = WriteFileAtomic(program / "SetCh.cfg", std::string_view("x")) &&
                             WriteFileAtomic(out / "F.dat", std::string_view("f"));
        if (!written || !test::KillAtTheNextRename()) ::_exit(2);
        WriteFileAtomic(out / "E.dat", std::string_view("new"));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(FileText(out / "E.dat"), "old");
    const std::vector<std::string> left = FolderNames(out);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_TRUE(IsTemporaryFileOfEndedWrite(left[0])) << left[0];
    EXPECT_EQ(FileText(out / left[0]), "new");
    // Every named temporary file was noted; the one left is among them.
    const std::vector<std::string> noted = NotedTemporaryFiles(notes);
    EXPECT_NE(std::find(noted.begin(), noted.end(), (out / left[0]).string()), noted.end());
    for (const std::string& n : noted) EXPECT_TRUE(IsTemporaryFileName(fs::path(n).filename().string())) << n;

    const NotesSweep swept = SweepNotedTemporaryFiles(notes);
    EXPECT_EQ(swept.removed, std::vector<fs::path>{out / left[0]});
    EXPECT_EQ(FolderNames(out), (std::vector<std::string>{"E.dat", "F.dat"}));
    EXPECT_FALSE(fs::exists(notes));
}

// While a process notes, what it writes is noted and dropped once written:
// the notes stay small whatever it writes, and its end leaves none. A note
// that cannot be written (the notes' place taken by a folder) is told once,
// before the write goes on, and the write is done.
TEST_P(FileIo, NotesKeepOnlyWritesUnderWayAndANoteNotWrittenIsTold) {
    const fs::path notes = dir.path() / "program" / "notes", a = dir.path() / "a";
    for (const fs::path& f : {notes.parent_path(), a}) fs::create_directories(f);
    {
        NotingIn noting(notes);
        for (int i = 0; i < 100; ++i) ASSERT_TRUE(WriteFileAtomic(a / "x", std::to_string(i)));
        EXPECT_LE(fs::file_size(notes), 70u * (a / ".x~").string().size() + 70u * 60u);
    }
    EXPECT_FALSE(fs::exists(notes));
    EXPECT_FALSE(fs::exists(fs::path(notes.string() + ".new")));

    fs::create_directory(notes);
    std::vector<FailedWrite> told;
    {
        NotingIn noting(notes, [&](const FailedWrite& f) { told.push_back(f); });
        ASSERT_TRUE(WriteFileAtomic(a / "y", std::string_view("y")));
        ASSERT_TRUE(WriteFileAtomic(a / "y", std::string_view("z")));
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].file, NotedFormOf(notes).string());
    EXPECT_EQ(told[0].reason, "Is a directory");
    EXPECT_EQ(FileText(a / "y"), "z");
}

INSTANTIATE_TEST_SUITE_P(UnnamedAndNamed, FileIo, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Unnamed" : "Named"; });

// Temporary names tell their computer and process; the sweep of the notes
// removes a noted file only when it is still a regular file of this
// program's naming, of this computer, whose writer is gone, reached without a
// link; anything else is left where it is: a note of a writer still running,
// or of another computer, stays noted; one that names a file that is gone is
// dropped; the rest is refused with its reason. A file no note names is
// never touched.
TEST(FileIoSweep, RemovesOnlyNotedTemporaryFilesOfThisComputersEndedWrites) {
    TempDir dir;
    const fs::path base = fs::canonical(dir.path());
    const fs::path d = base / "d", notes = base / "notes";
    fs::create_directories(d);
    fs::create_directory_symlink(d, base / "link");
    const pid_t dead = DeadProcessId();
    const std::string mine = TemporaryNameHost();
    struct Case {
        std::string entry;      // the note
        std::string file;       // made in d under this name (empty: none)
        const char* expected;   // "removed", "stays", "dropped", or the reason refused
        bool kept;              // the file is still there afterwards
    };
    const std::string gone = TemporaryNameOf("SetCh.cfg", dead);
    const std::vector<Case> cases = {
        {(d / gone).string(), gone, "removed", false},
        {(d / TemporaryNameOf("a~b.dat", dead)).string(), TemporaryNameOf("a~b.dat", dead), "removed", false},
        {(d / TemporaryNameOf("live.dat", ::getppid())).string(), TemporaryNameOf("live.dat", ::getppid()), "stays", true},
        {(d / TemporaryNameOf("other.dat", dead, "other-" + mine)).string(), TemporaryNameOf("other.dat", dead, "other-" + mine), "stays", true},
        {(d / TemporaryNameOf("missing.dat", dead)).string(), "", "dropped", false},
        // A number repeated: an earlier process of this process's number
        // (without a stamp, or with another start), or a running process
        // that started after the write: ended writes. The running process
        // that made it: still writing.
        {(d / TemporaryNameOf("mine-old.dat", ::getpid())).string(), TemporaryNameOf("mine-old.dat", ::getpid()),
         "removed", false},
        {(d / StampedNameOf("mine-other.dat", ::getpid(), "1b00000000")).string(),
         StampedNameOf("mine-other.dat", ::getpid(), "1b00000000"), "removed", false},
        {(d / StampedNameOf("reused.dat", ::getppid(), "1b00000000")).string(),
         StampedNameOf("reused.dat", ::getppid(), "1b00000000"), "removed", false},
        {(d / StampedNameOf("parent.dat", ::getppid(), ProcessStartStamp(::getppid()))).string(),
         StampedNameOf("parent.dat", ::getppid(), ProcessStartStamp(::getppid())), "stays", true},
        {(d / "sample.dat").string(), "sample.dat", "Is no temporary file's name of this program", true},
        {(d / ("sample.dat~" + std::to_string(dead) + "-0123456789abcdef.tmp")).string(),
         "sample.dat~" + std::to_string(dead) + "-0123456789abcdef.tmp", "Is no temporary file's name of this program", true},
        {(d / ("." + std::string("old.dat~") + std::to_string(dead) + "-0123456789abcdef.tmp")).string(),
         ".old.dat~" + std::to_string(dead) + "-0123456789abcdef.tmp", "Is no temporary file's name of this program", true},
        {(base / "x" / ".." / "d" / TemporaryNameOf("dots.dat", dead)).string(), TemporaryNameOf("dots.dat", dead),
         "Is no plain path (it holds \".\", \"..\" or an empty step)", true},
        {(base / "link" / TemporaryNameOf("linked.dat", dead)).string(), TemporaryNameOf("linked.dat", dead),
         "", true},
        {"relative/" + TemporaryNameOf("r.dat", dead), "", "Is no absolute path", false},
        {d.string(), "", "Is no temporary file's name of this program", false},
    };
    for (const Case& c : cases)
        if (!c.file.empty()) {
            ASSERT_TRUE(WriteFileAtomic(d / c.file, std::string_view("x")));
        }
    // A link and a folder under a temporary name, noted: refused, left.
    const std::string linkName = TemporaryNameOf("link.cfg", dead), folderName = TemporaryNameOf("folder", dead);
    fs::create_symlink(d / gone, d / linkName);
    fs::create_directory(d / folderName);
    std::vector<std::string> entries;
    for (const Case& c : cases) entries.push_back(c.entry);
    entries.push_back((d / linkName).string());
    entries.push_back((d / folderName).string());
    WriteNotes(notes, entries);

    const NotesSweep swept = SweepNotedTemporaryFiles(notes);
    std::vector<std::string> stays;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string what = c.expected;
        const bool removed = std::find(swept.removed.begin(), swept.removed.end(), fs::path(c.entry)) != swept.removed.end();
        const auto refused = std::find_if(swept.refused.begin(), swept.refused.end(),
                                          [&](const RefusedNote& r) { return r.entry == c.entry; });
        EXPECT_EQ(removed, what == "removed");
        if (what == "stays") stays.push_back(c.entry);
        if (what.empty()) {
            ASSERT_NE(refused, swept.refused.end());
            EXPECT_EQ(refused->reason, "Its folder is reached through a symbolic link (" + d.string() + ")");
        } else if (what != "removed" && what != "stays" && what != "dropped") {
            ASSERT_NE(refused, swept.refused.end());
            EXPECT_EQ(refused->reason, what);
            EXPECT_EQ(refused->notes, notes.string());
        } else {
            EXPECT_EQ(refused, swept.refused.end());
        }
        if (!c.file.empty()) {
            EXPECT_EQ(fs::exists(d / c.file), c.kept);
        }
    }
    const auto reasonOf = [&](const fs::path& p) {
        for (const RefusedNote& r : swept.refused)
            if (r.entry == p.string()) return r.reason;
        return std::string("<not refused>");
    };
    EXPECT_EQ(reasonOf(d / linkName), "Is a symbolic link, not a file");
    EXPECT_EQ(reasonOf(d / folderName), "Is not a regular file");
    EXPECT_TRUE(fs::is_symlink(d / linkName));
    EXPECT_TRUE(fs::is_directory(d / folderName));
    EXPECT_EQ(NotedTemporaryFiles(notes), stays);
    EXPECT_TRUE(IsTemporaryFileName(gone));
    EXPECT_FALSE(IsTemporaryFileName("SetCh.cfg"));
    EXPECT_FALSE(IsTemporaryFileOfEndedWrite(TemporaryNameOf("other.dat", dead, "other-" + mine)));
}

// A temporary name names its writer beyond its process number: the start
// stamp of this process is in every name it makes, its own names are never
// an ended write's, and a name of this number with another start is.
TEST(FileIoSweep, ANameCarriesTheStartOfTheProcessThatMadeIt) {
    const std::string stamp = ProcessStartStamp(::getpid());
    ASSERT_FALSE(stamp.empty());
    EXPECT_EQ(stamp.find_first_not_of("0123456789abcdef"), std::string::npos) << stamp;
    EXPECT_EQ(ProcessStartStamp(::getpid()), stamp);
    EXPECT_EQ(ProcessStartStamp(DeadProcessId()), "");
    const std::string own = TemporaryPathFor("/d", "SetCh.cfg").filename().string();
    EXPECT_NE(own.find("~" + std::to_string(::getpid()) + "." + stamp + "-"), std::string::npos) << own;
    const std::optional<TemporaryNameMaker> maker = TemporaryNameMakerOf(own);
    ASSERT_TRUE(maker.has_value());
    EXPECT_EQ(maker->pid, ::getpid());
    EXPECT_EQ(maker->start, stamp);
    struct Case {
        std::string name;
        bool ended;
    };
    const Case cases[] = {
        {own, false},
        {TemporaryNameOf("a.dat", ::getpid()), true},
        {StampedNameOf("a.dat", ::getpid(), "7b0badb00f"), true},
        {StampedNameOf("a.dat", ::getppid(), ProcessStartStamp(::getppid())), false},
        {StampedNameOf("a.dat", ::getppid(), "7b0badb00f"), true},
        {TemporaryNameOf("a.dat", ::getppid()), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsTemporaryFileOfEndedWrite(c.name), c.ended) << c.name;
    // A stamp of anything but digits and small letters is no name of ours.
    EXPECT_FALSE(TemporaryNameMakerOf(StampedNameOf("a.dat", 5, "7B")).has_value());
    EXPECT_FALSE(TemporaryNameMakerOf(StampedNameOf("a.dat", 5, "")).has_value());
}

// Notes the program cannot have written are not read: larger than notes
// ever grow (a 100 MB file is not read into memory), or a link. Told, and
// left as they are; nothing they name is removed.
TEST(FileIoSweep, NotesLargerThanTheProgramWritesOrALinkAreToldAndLeftAlone) {
    TempDir dir;
    const fs::path notes = dir.path() / "notes";
    const std::string victim = TemporaryNameOf("victim.dat", DeadProcessId());
    ASSERT_TRUE(WriteFileAtomic(dir.path() / victim, std::string_view("x")));
    {
        std::ofstream big(notes, std::ios::binary);
        big << (dir.path() / victim).string() << '\0';
        big.seekp(100 << 20);
        big << '\0';
    }
    NotesSweep swept = SweepNotedTemporaryFiles(notes);
    ASSERT_EQ(swept.refused.size(), 1u);
    EXPECT_EQ(swept.refused[0].entry, "");
    EXPECT_EQ(swept.refused[0].reason, "Is larger than the program's notes ever grow (1048576 bytes): nothing it "
                                       "names is removed");
    EXPECT_TRUE(fs::exists(dir.path() / victim));
    EXPECT_EQ(fs::file_size(notes), (100u << 20) + 1);

    fs::remove(notes);
    WriteNotes(dir.path() / "elsewhere", {(dir.path() / victim).string()});
    fs::create_symlink(dir.path() / "elsewhere", notes);
    swept = SweepNotedTemporaryFiles(notes);
    ASSERT_EQ(swept.refused.size(), 1u);
    EXPECT_EQ(swept.refused[0].reason, "Is a symbolic link, not a file");
    EXPECT_TRUE(fs::exists(dir.path() / victim));
    EXPECT_TRUE(fs::is_symlink(notes));

    // Noting replaces such notes (the link itself, never what it points to).
    {
        NotingIn noting(notes);
        ASSERT_TRUE(WriteFileAtomic(dir.path() / "a", std::string_view("a")));
    }
    EXPECT_FALSE(fs::is_symlink(notes));
    EXPECT_EQ(NotedTemporaryFiles(dir.path() / "elsewhere"), std::vector<std::string>{(dir.path() / victim).string()});
}

// A process runs until it is gone: this one, the first process of the
// system (another user's unless the tests run as root), not one that ended
// and was reaped, and no number of 0 or less (which kill() would take for a
// process group).
TEST(ProcessRuns, OnlyAProcessThatIsGoneDoesNotRun) {
    EXPECT_TRUE(ProcessRuns(::getpid()));
    EXPECT_TRUE(ProcessRuns(1));
    EXPECT_FALSE(ProcessRuns(DeadProcessId()));
    EXPECT_FALSE(ProcessRuns(0));
    EXPECT_FALSE(ProcessRuns(-1));
}

TEST(FileIo, PiecewiseWriterPutsTheFileInPlaceOnlyOnCommit) {
    TempDir dir;
    auto p = dir.path() / "a.txt";
    ASSERT_TRUE(WriteFileAtomic(p, std::string_view("old")));
    auto content = [&] {
        auto got = ReadWholeFile(p);
        return got ? std::string(got->begin(), got->end()) : std::string("<none>");
    };
    auto files = [&] {
        int n = 0;
        for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++n;
        return n;
    };
    {
        AtomicFileWriter w(p);
        ASSERT_TRUE(w.ok());
        ASSERT_TRUE(w.Write(std::string_view("new ")));
        ASSERT_TRUE(w.Write(std::string_view("content")));
        EXPECT_EQ(content(), "old");  // not yet
        EXPECT_EQ(files(), 1);        // the temporary file has no name
    }  // given up: the temporary file goes, the old file stays
    EXPECT_EQ(content(), "old");
    EXPECT_EQ(files(), 1);
    {
        AtomicFileWriter w(p);
        ASSERT_TRUE(w.Write(std::string_view("new ")));
        ASSERT_TRUE(w.Write(std::string_view("content")));
        EXPECT_TRUE(w.Commit());
        EXPECT_FALSE(w.Write(std::string_view("more")));  // done
    }
    EXPECT_EQ(content(), "new content");
    EXPECT_EQ(files(), 1);

    AtomicFileWriter nowhere(dir.path() / "missing" / "b.txt");
    EXPECT_FALSE(nowhere.ok());
    EXPECT_FALSE(nowhere.Write(std::string_view("x")));
    EXPECT_FALSE(nowhere.Commit());
}

// Why a folder takes no file, in the system's words, without leaving anything
// behind in a folder that does.
TEST(FileIo, FolderCreateErrorSaysWhyAFolderTakesNoFile) {
    TempDir dir;
    EXPECT_EQ(FolderCreateError(dir.path()), "");
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_EQ(FolderCreateError(dir.path() / "missing"), "No such file or directory");
    {
        std::ofstream(dir.path() / "file") << "x";
    }
    EXPECT_EQ(FolderCreateError(dir.path() / "file"), "Not a directory");
    ReadOnlyFolder locked(dir.path() / "locked");
    EXPECT_EQ(FolderCreateError(locked.path()), "Permission denied");
}
