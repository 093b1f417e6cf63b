// What killed writes and tests leave behind: the start-up sweep keeps the
// complete samples among the temporary files, and the samples found are the
// recording file cut to its journal and those complete copies, one per test.
#include <gtest/gtest.h>

#include <algorithm>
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

// A temporary name of a write whose process no longer runs (a process
// number above the system's limit never runs).
std::string KilledWriteName(const std::string& target, int k = 0) {
    return "." + target + "~4194305-00000000deadbee" + std::to_string(k) + ".tmp";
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
        data = dir.path() / "Data";
        fs::create_directories(data);
    }
    fs::path data;
};

}  // namespace

TEST_F(LeftoverTest, TheSweepKeepsCompleteSamplesOnly) {
    const Bytes whole = Sample("2024-05-06 07:08:09", 5);
    Bytes cut = whole;
    cut.resize(cut.size() - 40);
    Write(data / KilledWriteName("Noname_001.dat"), whole);
    Write(data / KilledWriteName("Noname_002.dat"), cut);
    Write(dir.path() / KilledWriteName("SetCh.cfg"), Bytes(7000, 0));
    Write(dir.path() / KilledWriteName("ANALOG.$$$"), whole);
    EXPECT_EQ(SweepLeftoverFiles(dir.path()), 2);
    EXPECT_EQ(FolderNames(data), std::vector<std::string>{KilledWriteName("Noname_001.dat")});
    EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{KilledWriteName("ANALOG.$$$"), "Data"}));
}

TEST_F(LeftoverTest, SamplesOfOneTestAreOneTheLongest) {
    const std::string date = "2024-05-06 07:08:09";
    // The journal of a test killed during its save (its header states 6
    // points, a seventh had been appended), and the complete copy of the
    // data file whose rename the kill prevented.
    Bytes journal = Sample(date, 6);
    const Bytes seven = Sample(date, 7);
    journal.insert(journal.end(), seven.end() - 40, seven.end());
    Write(dir.path() / "ANALOG.$$$", journal);
    const Bytes complete = Sample(date, 9);
    Write(data / KilledWriteName("Noname_003.dat"), complete);
    // Another test's copy, killed at its rename too.
    const Bytes other = Sample("2024-05-06 09:00:00", 3);
    Write(data / KilledWriteName("Noname_004.dat", 1), other);

    const std::vector<LeftSample> found = FindLeftSamples(dir.path());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].bytes, complete);
    EXPECT_EQ(found[0].points, 9);
    EXPECT_EQ(found[0].testDate, date);
    EXPECT_EQ(found[0].files, (std::vector<fs::path>{dir.path() / "ANALOG.$$$", data / KilledWriteName("Noname_003.dat")}));
    EXPECT_EQ(found[1].bytes, other);
    EXPECT_EQ(found[1].files, std::vector<fs::path>{data / KilledWriteName("Noname_004.dat", 1)});

    // The journal alone gives the points its header states.
    fs::remove(data / KilledWriteName("Noname_003.dat"));
    fs::remove(data / KilledWriteName("Noname_004.dat", 1));
    const std::vector<LeftSample> journalOnly = FindLeftSamples(dir.path());
    ASSERT_EQ(journalOnly.size(), 1u);
    EXPECT_EQ(journalOnly[0].bytes, Sample(date, 6));

    // A recording file without a point is no sample.
    Write(dir.path() / "ANALOG.$$$", Sample(date, 0));
    EXPECT_TRUE(FindLeftSamples(dir.path()).empty());
}

// The folders beyond the swept ones in which writes made temporary files (a
// Save As or a text export into a folder of the operator's choice) lose
// every temporary file of an ended write, a complete sample too; one of a
// writer still running stays, and so does its folder in the notes. A noted
// folder that the sweep covers anyway keeps its rule (complete samples stay
// to be offered), and a folder gone is no longer noted.
TEST_F(LeftoverTest, TheNotedFoldersLoseWhatKilledWritesLeftThere) {
    const fs::path out = dir.path() / "out", busy = dir.path() / "busy";
    fs::create_directories(out);
    fs::create_directories(busy);
    const Bytes whole = Sample("2024-05-06 07:08:09", 5);
    Write(out / "E.dat", whole);
    Write(out / KilledWriteName("E.dat"), whole);
    Write(out / KilledWriteName("E.lot"), Bytes(12, 'x'));
    const std::string running = ".E.txt~" + std::to_string(::getppid()) + "-0123456789abcdef.tmp";
    Write(busy / running, Bytes(3, 'x'));
    Write(data / KilledWriteName("Noname_001.dat"), whole);
    const fs::path notes = dir.path() / kTemporaryNotesFileName;
    ASSERT_TRUE(WriteTemporaryFolderNotes(notes, {out, busy, data, dir.path() / "gone"}));

    EXPECT_EQ(SweepLeftoverFiles(dir.path()), 2);
    EXPECT_EQ(FolderNames(out), std::vector<std::string>{"E.dat"});
    EXPECT_EQ(FolderNames(busy), std::vector<std::string>{running});
    EXPECT_EQ(FolderNames(data), std::vector<std::string>{KilledWriteName("Noname_001.dat")});
    EXPECT_EQ(NotedTemporaryFolders(notes), std::vector<fs::path>{busy});

    // Its writer done, the folder is no longer noted; no note left, no file.
    fs::remove(busy / running);
    EXPECT_EQ(SweepLeftoverFiles(dir.path()), 0);
    EXPECT_FALSE(fs::exists(notes));
}

// A test whose save was under way: the save note beside the recording file
// names the data file being written. When that file holds the sample byte
// for byte, the sample is saved already (with the lot list of its line);
// otherwise it is offered as any. A note without a sample in the recording
// file goes with the sweep.
TEST_F(LeftoverTest, ARecordingWhoseDataFileStandsWholeIsSavedAlready) {
    const std::string date = "2024-05-06 07:08:09";
    const fs::path recording = dir.path() / "ANALOG.$$$";
    const fs::path note = RecordingSaveNoteFile(recording);
    const Bytes whole = Sample(date, 7);
    const std::string saved = (data / "Noname_001.dat").string(), lot = (data / "Noname.lot").string();
    Write(recording, whole);
    ASSERT_TRUE(WriteRecordingSaveNote(recording, {saved, lot}));
    EXPECT_EQ(ReadRecordingSaveNote(recording), (RecordingSaveNote{saved, lot}));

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
        EXPECT_EQ(SweepLeftoverFiles(dir.path()), 0);
        const std::vector<LeftSample> found = FindLeftSamples(dir.path());
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].bytes, whole);
        EXPECT_EQ(found[0].files, (std::vector<fs::path>{recording, note}));
        EXPECT_EQ(found[0].savedAs, c.savedAlready ? saved : "");
        EXPECT_EQ(found[0].lotFile, c.savedAlready ? lot : "");
    }

    fs::remove(recording);
    EXPECT_EQ(SweepLeftoverFiles(dir.path()), 0);
    EXPECT_FALSE(fs::exists(note));
    EXPECT_TRUE(FindLeftSamples(dir.path()).empty());
}
