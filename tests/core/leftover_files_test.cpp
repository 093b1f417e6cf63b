// What killed writes and tests leave behind: the start-up sweep removes the
// temporary files the notes name, and nothing else, keeping the complete
// samples among them in the folders of samples; the samples found are the
// recording file cut to its journal and those complete copies, one per
// test; the save note of a test's save is followed only where it names what
// the program itself writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <unistd.h>

#include "core/data_file.h"
#include "core/fileio.h"
#include "core/leftover_files.h"
#include "core/recording.h"
#include "core/recording_journal.h"
#include "sample_test_support.h"
#include "support/folder_files.h"

using namespace qirel;
using namespace qirel::sampletest;

namespace {

namespace fs = std::filesystem;

// A temporary name of a write of this computer (or of `host`) whose process
// no longer runs (a process number above the system's limit never runs).
std::string KilledWriteName(const std::string& target, int k = 0, const std::string& host = TemporaryNameHost()) {
    return "." + target + "~" + host + "~4194305-00000000deadbee" + std::to_string(k) + ".tmp";
}

Bytes Sample(const std::string& date, int points) {
    DataInfoRecord info = InfoKgfMm();
    info.Value[0].assign(date);
    ResultRecord result;
    std::vector<CurvePoint> pts;
    for (int i = 0; i < points; ++i) pts.push_back({1.0 * i, 0.1 * i, 0, 0, 0.02 * i});
    CompleteSampleRecords(info, result, pts);
    return EncodeDataFile(info, result, pts);
}

void Write(const fs::path& p, const Bytes& b) { ASSERT_TRUE(WriteFileAtomic(p, b)); }

class LeftoverTest : public SampleTest {
protected:
    void SetUp() override {
        SampleTest::SetUp();
        program = fs::canonical(dir.path());
        data = program / "Data";
        fs::create_directories(data);
    }
    // The notes of the program folder name `files`.
    void Note(const std::vector<fs::path>& files) {
        std::string bytes;
        for (const fs::path& f : files) bytes += f.string() + '\0';
        ASSERT_TRUE(WriteFileAtomic(program / kTemporaryNotesFileName, std::string_view(bytes)));
    }
    LeftoverSweep Sweep() { return SweepLeftoverFiles(program, {program, data}); }
    fs::path program, data;
};

}  // namespace

// Of the noted files, those in the folders of samples keep complete samples
// (for the offer); the rest go, each told. A look-alike that no note names (a
// complete peel sample saved under a temporary file's name) stays whatever it
// holds, and so does another computer's temporary file in a shared folder.
TEST_F(LeftoverTest, TheSweepRemovesWhatTheNotesNameAndKeepsCompleteSamples) {
    const Bytes whole = Sample("2024-05-06 07:08:09", 5);
    Bytes cut = whole;
    cut.resize(cut.size() - 40);
    const fs::path out = program / "out";
    fs::create_directories(out);
    const fs::path kept = data / KilledWriteName("Noname_001.dat"), halfSample = data / KilledWriteName("Noname_002.dat"),
                   settings = program / KilledWriteName("SetCh.cfg"), recording = program / KilledWriteName("ANALOG.$$$"),
                   copy = out / KilledWriteName("E.dat"),
                   lookAlike = data / (".sample.dat~999998-0123456789abcdef.tmp"),
                   planted = data / KilledWriteName("peel.dat", 7),
                   otherHosts = data / KilledWriteName("Noname_003.dat", 0, "another-" + TemporaryNameHost());
    for (const fs::path& f : {kept, recording, copy, lookAlike, planted, otherHosts}) Write(f, whole);
    Write(halfSample, cut);
    Write(settings, Bytes(7000, 0));
    Note({kept, halfSample, settings, recording, copy, otherHosts});

    const LeftoverSweep swept = Sweep();
    EXPECT_EQ(swept.removed, (std::vector<fs::path>{halfSample, settings, copy}));
    EXPECT_TRUE(swept.refused.empty());
    for (const fs::path& f : {kept, recording, lookAlike, planted, otherHosts}) EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_EQ(LeftoverSweepHistory(swept),
              (std::vector<std::string>{"Leftover Removed: " + halfSample.string() + " (a write that was killed)",
                                        "Leftover Removed: " + settings.string() + " (a write that was killed)",
                                        "Leftover Removed: " + copy.string() + " (a write that was killed)"}));
    // What stays is noted still: the samples for the offer, the other computer's.
    std::vector<std::string> noted = NotedTemporaryFiles(program / kTemporaryNotesFileName);
    std::sort(noted.begin(), noted.end());
    std::vector<std::string> want{kept.string(), recording.string(), otherHosts.string()};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(noted, want);
}

// A note the sweep does not follow is told with why, and what it names stays:
// a path through "..", a folder that is a symbolic link (its target is not
// swept), a name that is no temporary name.
TEST_F(LeftoverTest, NotesThatReachOutsideAreRefusedAndTold) {
    const fs::path real = program / "real";
    fs::create_directories(real);
    fs::create_directory_symlink(real, program / "linked");
    const fs::path target = real / KilledWriteName("E.dat"), dots = program / "out" / ".." / "real" / KilledWriteName("E.dat"),
                   viaLink = program / "linked" / KilledWriteName("E.dat"), plain = real / "E.dat";
    Write(target, Bytes(10, 'x'));
    Write(plain, Bytes(10, 'x'));
    Note({dots, viaLink, plain});
    const LeftoverSweep swept = Sweep();
    EXPECT_TRUE(swept.removed.empty());
    EXPECT_EQ(FolderNames(real), (std::vector<std::string>{KilledWriteName("E.dat"), "E.dat"}));
    const std::string notes = (program / kTemporaryNotesFileName).string();
    EXPECT_EQ(LeftoverSweepHistory(swept),
              (std::vector<std::string>{
                  "Leftover Note Refused: " + notes + ": " + dots.string() +
                      " (Is no plain path (it holds \".\", \"..\" or an empty step))",
                  "Leftover Note Refused: " + notes + ": " + viaLink.string() +
                      " (Its folder is reached through a symbolic link (" + real.string() + "))",
                  "Leftover Note Refused: " + notes + ": " + plain.string() +
                      " (Is no temporary file's name of this program)"}));
    // Refused once: the notes no longer name them.
    EXPECT_TRUE(Sweep().refused.empty());
}

TEST_F(LeftoverTest, SamplesOfOneTestAreOneTheLongest) {
    const std::string date = "2024-05-06 07:08:09";
    // The journal of a test killed during its save (its header states 6
    // points, a seventh had been appended), and the complete copy of the
    // data file whose rename the kill prevented.
    Bytes journal = Sample(date, 6);
    const Bytes seven = Sample(date, 7);
    journal.insert(journal.end(), seven.end() - 40, seven.end());
    Write(program / "ANALOG.$$$", journal);
    const Bytes complete = Sample(date, 9);
    Write(data / KilledWriteName("Noname_003.dat"), complete);
    // Another test's copy, killed at its rename too.
    const Bytes other = Sample("2024-05-06 09:00:00", 3);
    Write(data / KilledWriteName("Noname_004.dat", 1), other);
    // A complete sample that no note names is none of the program's.
    Write(data / KilledWriteName("Noname_005.dat", 2), Sample("2024-05-06 10:00:00", 4));
    Note({data / KilledWriteName("Noname_003.dat"), data / KilledWriteName("Noname_004.dat", 1)});

    const std::vector<LeftSample> found = FindLeftSamples(program);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].bytes, complete);
    EXPECT_EQ(found[0].points, 9);
    EXPECT_EQ(found[0].testDate, date);
    EXPECT_EQ(found[0].files, (std::vector<fs::path>{program / "ANALOG.$$$", data / KilledWriteName("Noname_003.dat")}));
    EXPECT_EQ(found[1].bytes, other);
    EXPECT_EQ(found[1].files, std::vector<fs::path>{data / KilledWriteName("Noname_004.dat", 1)});

    // The journal alone gives the points its header states.
    fs::remove(data / KilledWriteName("Noname_003.dat"));
    fs::remove(data / KilledWriteName("Noname_004.dat", 1));
    const std::vector<LeftSample> journalOnly = FindLeftSamples(program);
    ASSERT_EQ(journalOnly.size(), 1u);
    EXPECT_EQ(journalOnly[0].bytes, Sample(date, 6));

    // A recording file without a point is no sample.
    Write(program / "ANALOG.$$$", Sample(date, 0));
    EXPECT_TRUE(FindLeftSamples(program).empty());
}

// A test whose save was under way: the save note beside the recording file
// names the data file being written. When that file holds the sample byte
// for byte, the sample is saved already (with what its save had still to
// do); otherwise it is offered as any. A note without a sample in the
// recording file goes with the sweep.
TEST_F(LeftoverTest, ARecordingWhoseDataFileStandsWholeIsSavedAlready) {
    const std::string date = "2024-05-06 07:08:09";
    const fs::path recording = program / "ANALOG.$$$";
    const fs::path note = RecordingSaveNoteFile(recording);
    const Bytes whole = Sample(date, 7);
    const std::string saved = (data / "Noname_001.dat").string(), lot = (data / "Noname.lot").string();
    Write(recording, whole);
    const RecordingSaveNote written{saved, lot, "240506070809", true, true, false};
    ASSERT_TRUE(WriteRecordingSaveNote(recording, written));
    EXPECT_EQ(ReadRecordingSaveNote(recording), written);

    struct Case {
        const char* name;
        Bytes dataFile;  // empty: none
        bool savedAlready;
    };
    const Case cases[] = {
        {"written", whole, true},
        {"not written", {}, false},
        {"an older file of that name", Sample(date, 6), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(saved);
        if (!c.dataFile.empty()) Write(saved, c.dataFile);
        const LeftoverSweep swept = Sweep();
        EXPECT_TRUE(swept.removed.empty());
        EXPECT_FALSE(swept.saveNoteRemoved);
        const std::vector<LeftSample> found = FindLeftSamples(program);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].bytes, whole);
        EXPECT_EQ(found[0].files, (std::vector<fs::path>{recording, note}));
        EXPECT_EQ(found[0].saved.has_value(), c.savedAlready);
        if (c.savedAlready) {
            EXPECT_EQ(*found[0].saved, written);
        }
    }

    fs::remove(recording);
    const LeftoverSweep swept = Sweep();
    EXPECT_EQ(swept.saveNoteRemoved, note);
    EXPECT_FALSE(fs::exists(note));
    EXPECT_TRUE(FindLeftSamples(program).empty());
}

// A save note names only what the program itself writes: a lot list other
// than the automatic lot list of its data file is refused (the sample is
// offered, nothing is appended anywhere, and the history says why), and so
// is a data file that is no plain path. A note larger than notes are, or a
// link, is not read: told, and left as it is. Notes are written in place of
// a link, never through it.
TEST_F(LeftoverTest, ASaveNoteNamingWhatTheProgramDoesNotWriteIsRefused) {
    const fs::path recording = program / "ANALOG.$$$";
    const fs::path note = RecordingSaveNoteFile(recording);
    const Bytes whole = Sample("2024-05-06 07:08:09", 7);
    const std::string saved = (data / "Sample_001.dat").string();
    Write(recording, whole);
    Write(saved, whole);
    const fs::path foreign = program / "foreign.txt";
    Write(foreign, Bytes(3, 'x'));
    struct Case {
        const char* name;
        RecordingSaveNote note;
        std::string refused;  // empty: read as written
    };
    const std::string cut = "Names a lot list that is not the one of its data file: ";
    const Case cases[] = {
        {"its automatic lot list", {saved, (data / "Sample.dat.lot").string()}, ""},
        {"its lot list without the base's .dat", {saved, (data / "Sample.lot").string()}, ""},
        {"any file as the lot list", {saved, foreign.string()}, cut + foreign.string()},
        {"a lot list of another folder", {saved, (program / "Sample.dat.lot").string()},
         cut + (program / "Sample.dat.lot").string()},
        {"another base's lot list", {saved, (data / "Other.lot").string()}, cut + (data / "Other.lot").string()},
        {"a relative data file", {"Data/Sample_001.dat", ""}, "Names no plain absolute data file: Data/Sample_001.dat"},
        {"a data file through ..", {(program / "x" / ".." / "Data" / "Sample_001.dat").string(), ""},
         "Names no plain absolute data file: " + (program / "x" / ".." / "Data" / "Sample_001.dat").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteRecordingSaveNote(recording, c.note));
        std::string why;
        const auto read = ReadRecordingSaveNote(recording, &why);
        EXPECT_EQ(why, c.refused);
        EXPECT_EQ(read.has_value(), c.refused.empty());
        std::vector<RefusedNote> refused;
        const std::vector<LeftSample> found = FindLeftSamples(program, &refused);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].saved.has_value(), c.refused.empty());
        // The refused note goes with its recording.
        EXPECT_EQ(found[0].files, (std::vector<fs::path>{recording, note}));
        const std::vector<RefusedNote> expected =
            c.refused.empty() ? std::vector<RefusedNote>{} : std::vector<RefusedNote>{{note.string(), "", c.refused}};
        EXPECT_EQ(refused, expected);
    }
    EXPECT_EQ(FileText(foreign), "xxx");

    // A note larger than notes are is not read, and stays.
    fs::remove(note);
    {
        std::ofstream big(note, std::ios::binary);
        big.seekp(100 << 20);
        big << '\0';
    }
    std::string why;
    EXPECT_FALSE(ReadRecordingSaveNote(recording, &why));
    EXPECT_EQ(why, "Is larger than a save note ever is (65536 bytes)");
    fs::remove(recording);
    const LeftoverSweep swept = Sweep();
    EXPECT_FALSE(swept.saveNoteRemoved);
    EXPECT_EQ(swept.refused, (std::vector<RefusedNote>{{note.string(), "", why}}));
    EXPECT_EQ(fs::file_size(note), (100u << 20) + 1);

    // A note that is a link is not read, and is replaced, not written through.
    fs::remove(note);
    fs::create_symlink(foreign, note);
    Write(recording, whole);
    EXPECT_FALSE(ReadRecordingSaveNote(recording, &why));
    EXPECT_EQ(why, "Is a symbolic link, not a file");
    ASSERT_TRUE(WriteRecordingSaveNote(recording, {saved, ""}));
    EXPECT_FALSE(fs::is_symlink(note));
    EXPECT_EQ(FileText(foreign), "xxx");
}
