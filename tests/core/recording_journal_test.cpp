// The journal of a running recording: what the recording file holds after
// each update, what a reader takes from a file that a kill cut short, and a
// journal that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <utility>

#include "core/data_file.h"
#include "core/file_worker.h"
#include "core/history.h"
#include "core/leftover_files.h"
#include "core/recording_journal.h"
#include "sample_test_support.h"
#include "support/blocked_disk.h"
#include "support/temp_dir.h"
#include "support/write_failures.h"

using namespace qirel;
using namespace qirel::sampletest;

namespace {

// The bytes the end of a test would write for these records and points.
Bytes SavedBytes(DataInfoRecord info, ResultRecord result, std::span<const CurvePoint> points) {
    CompleteSampleRecords(info, result, points);
    return EncodeDataFile(info, result, points);
}

Bytes FileBytes(const std::filesystem::path& p) { return ReadWholeFile(p).value_or(Bytes{}); }

std::vector<CurvePoint> Points(int n) {
    std::vector<CurvePoint> pts;
    for (int i = 0; i < n; ++i) pts.push_back({10.0 * i, 0.01 * i, 0, 0, 0.02 * i});
    return pts;
}

class JournalTest : public SampleTest {
protected:
    void SetUp() override {
        SampleTest::SetUp();
        info = InfoKgfMm();
        journal.Begin(path);
    }
    // The recording journalled into the test's folder (the fixture's journal
    // closed), with `n` readings: load 10 i, displacement 0.01 i, time
    // 0.02 i; with `maxima` the maximum check after each.
    void Record(int n, bool maxima) {
        journal.Close();
        tDataInfo() = info;
        rec.ADsaveOpen(dir.path());
        rec.bRecording = true;
        for (int i = 0; i < n; ++i) {
            rec.aCurValue = {10.0 * i, 0.01 * i, 0};
            rec.dCurTime = 0.02 * i;
            rec.ADsaveWrite(tSettings(), tDataInfo(), tResult());
            if (maxima) tResult().Load[kResultMax] = 10.0 * i;
        }
    }

    std::filesystem::path path = dir.path() / "ANALOG.$$$";
    DataInfoRecord info;
    ResultRecord result;
    std::vector<CurvePoint> all = Points(40);
    RecordingJournal journal;
};

}  // namespace

// After every update the file is, byte for byte, the sample the save would
// write for the points journalled so far; between updates it stays as it was.
TEST_F(JournalTest, EachUpdateLeavesTheSampleTheSaveWouldWrite) {
    struct Step {
        double now;
        int points;
        bool force;
        int journalled;  // points in the file afterwards
    };
    const Step steps[] = {
        {100.0, 1, false, 1},    // the first point at once
        {100.2, 5, false, 1},    // not yet due
        {100.5, 9, false, 9},    // half a second after the last update
        {100.7, 12, true, 12},   // asked for
        {100.8, 12, false, 12},  // nothing new
        {101.3, 30, false, 30},
        {99.0, 31, false, 31},   // a clock that went back does not hold the journal
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.now);
        // The results change as the test goes on (a new maximum).
        result.Load[kResultMax] = s.points;
        result.MaxIndex = s.points - 1;
        const std::span<const CurvePoint> recorded(all.data(), static_cast<std::size_t>(s.points));
        ASSERT_TRUE(journal.Update(info, result, recorded, s.now, s.force));
        EXPECT_EQ(journal.PointsWritten(), static_cast<std::size_t>(s.journalled));
        if (s.journalled == s.points) {
            EXPECT_EQ(FileBytes(path), SavedBytes(info, result, recorded));
        }
    }
    journal.Close();
    EXPECT_EQ(FileBytes(path).size(), 6000u + 31 * 40);  // closing leaves the file
}

// A file that a kill cut short: a reader takes exactly what the header
// states, or, when the end of the points never reached the disk, the points
// present with their records completed. A temporary copy counts only whole.
TEST(RecoverableSample, TakesWhatTheHeaderStates) {
    DataInfoRecord info = InfoKgfMm();
    ResultRecord result;
    result.Load[kResultMax] = 70;
    const std::vector<CurvePoint> pts = Points(12);
    const Bytes nine = SavedBytes(info, result, std::span(pts).first(9));
    const Bytes twelve = SavedBytes(info, result, pts);
    Bytes newPointsOldHead = nine;  // killed between the append and the header
    newPointsOldHead.insert(newPointsOldHead.end(), twelve.begin() + 6000 + 9 * 40, twelve.end());
    Bytes halfPoint = newPointsOldHead;
    halfPoint.resize(halfPoint.size() - 13);
    Bytes lostEnd = twelve;  // a header of 12 points with 10 and a half present
    lostEnd.resize(6000 + 10 * 40 + 20);
    Bytes notASample = twelve;
    notASample[4976] = 7;  // sample number
    Bytes noPoint = SavedBytes(info, result, {});

    struct Case {
        const char* name;
        const Bytes& bytes;
        bool exact;
        std::optional<Bytes> want;
    };
    const Case cases[] = {
        {"complete", twelve, false, twelve},
        {"complete copy", twelve, true, twelve},
        {"new points, old header", newPointsOldHead, false, nine},
        {"and half a point", halfPoint, false, nine},
        {"copy longer than stated", newPointsOldHead, true, std::nullopt},
        {"end lost", lostEnd, false, SavedBytes(info, result, std::span(pts).first(10))},
        {"incomplete copy", lostEnd, true, std::nullopt},
        {"not a sample", notASample, false, std::nullopt},
        {"no point", noPoint, false, std::nullopt},
        {"header cut", Bytes(twelve.begin(), twelve.begin() + 5000), false, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(RecoverableSampleBytes(c.bytes, c.exact), c.want) << c.name;
}

// A journal that cannot be written writes the whole file again at its next
// update, once it can.
TEST_F(JournalTest, AFailedUpdateIsFollowedByOneThatWritesItAll) {
    {
        ReadOnlyFolder readOnly(dir.path());
        EXPECT_FALSE(journal.Update(info, result, std::span(all).first(3), 0.0));  // cannot be made
        EXPECT_TRUE(journal.Failing());
    }
    ASSERT_TRUE(journal.Update(info, result, std::span(all).first(5), 1.0));
    EXPECT_EQ(FileBytes(path), SavedBytes(info, result, std::span(all).first(5)));
    {
        FileSizeLimit full(6000 + 5 * 40);
        EXPECT_FALSE(journal.Update(info, result, std::span(all).first(8), 2.0));  // the disk is full
    }
    ASSERT_TRUE(journal.Update(info, result, std::span(all).first(10), 3.0));
    EXPECT_FALSE(journal.Failing());
    EXPECT_EQ(FileBytes(path), SavedBytes(info, result, std::span(all).first(10)));
}

// Through the recording itself: the journal takes the points before each new
// reading with the records as the readings before left them; at the end of
// the program it takes them all. A journal that cannot be written leaves one
// history line per test and the recording goes on.
TEST_F(JournalTest, TheRecordingJournalsItsPoints) {
    Record(3, true);
    // The first update came with the second reading: one point, and the
    // maximum as the first reading left it.
    ResultRecord first;
    first.Load[kResultMax] = 0;
    EXPECT_EQ(FileBytes(path), SavedBytes(info, first, rec.RecordedPoints().first(1)));
    EXPECT_TRUE(rec.RecordingFilePending());

    rec.ADsaveKeepJournal(tDataInfo(), tResult());
    EXPECT_EQ(FileBytes(path), SavedBytes(info, tResult(), rec.RecordedPoints()));
    rec.ADsaveErase();  // a kept journal stays for the next start
    EXPECT_TRUE(std::filesystem::exists(path));

    std::vector<std::string> lines;
    SetHistorySink([&](const std::string& history) {
        // The line just written: after the line before it, up to its CR LF.
        const std::size_t end = history.rfind("\r\n");
        const std::size_t before = end == 0 ? std::string::npos : history.rfind("\r\n", end - 1);
        const std::size_t begin = before == std::string::npos ? 0 : before + 2;
        lines.push_back(history.substr(begin, end - begin));
    });
    rec.ADsaveOpen(dir.path() / "gone");
    rec.bRecording = true;
    for (int i = 0; i < 4; ++i) rec.ADsaveWrite(tSettings(), tDataInfo(), tResult());
    rec.ADsaveKeepJournal(tDataInfo(), tResult());
    SetHistorySink({});
    EXPECT_EQ(rec.nLiveCount, 4);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Cannot save the file: " + (dir.path() / "gone" / "ANALOG.$$$").string() +
                            " (No such file or directory)"),
              std::string::npos)
        << lines[0];
}

// With the file-work thread the caller only hands updates over. While the
// disk does not answer, an update due waits for the one before it (the
// next takes every point since), and one that waited a second is told
// once; the file is always the sample of an update, and once the disk
// answers the next update adds to it.
TEST_F(JournalTest, WithTheFileWorkThreadAnUpdateWaitsForTheOneBeforeIt) {
    FileWorker worker;
    journal.SetWorker(&worker);
    const auto upTo = [&](int n) { return std::span<const CurvePoint>(all.data(), static_cast<std::size_t>(n)); };
    {
        test::BlockedDisk disk(worker);
        EXPECT_TRUE(journal.Update(info, result, upTo(1), 100.0));
        EXPECT_TRUE(journal.Update(info, result, upTo(5), 100.5));
        EXPECT_FALSE(journal.TakeBehind());
        EXPECT_TRUE(journal.Update(info, result, upTo(9), 101.0));
        EXPECT_TRUE(journal.TakeBehind());
        EXPECT_FALSE(journal.TakeBehind());  // once per recording
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    ASSERT_TRUE(journal.WaitWritten(30));
    EXPECT_EQ(FileBytes(path), SavedBytes(info, result, upTo(1)));
    EXPECT_EQ(journal.PointsWritten(), 1u);
    // The next update appends all the points since.
    EXPECT_TRUE(journal.Update(info, result, upTo(12), 101.5));
    ASSERT_TRUE(journal.WaitWritten(30));
    EXPECT_EQ(FileBytes(path), SavedBytes(info, result, upTo(12)));
    // One forced while another waits goes after it, whole.
    {
        test::BlockedDisk disk(worker);
        journal.Update(info, result, upTo(20), 102.0);
        journal.Update(info, result, upTo(25), 102.1, true);
    }
    ASSERT_TRUE(journal.WaitWritten(30));
    EXPECT_EQ(FileBytes(path), SavedBytes(info, result, upTo(25)));
    EXPECT_EQ(journal.PointsWritten(), 25u);
    journal.Close();
    ASSERT_TRUE(journal.WaitWritten(30));
}

// A write the file-work thread cannot make is kept with its reason, taken
// once by the caller; the next update writes the whole file again.
TEST_F(JournalTest, AFailureOnTheFileWorkThreadIsTakenOnceAndTheNextUpdateWritesItAll) {
    FileWorker worker;
    journal.SetWorker(&worker);
    ASSERT_TRUE(journal.Update(info, result, std::span(all).first(5), 0.0));
    ASSERT_TRUE(journal.WaitWritten(30));
    const std::string before = FormatDateByName("yyyy-mm-dd hh:mm:ss", LocalNow());
    {
        FileSizeLimit full(6000 + 5 * 40);
        journal.Update(info, result, std::span(all).first(8), 1.0);
        ASSERT_TRUE(journal.WaitWritten(30));
    }
    const std::string after = FormatDateByName("yyyy-mm-dd hh:mm:ss", LocalNow());
    EXPECT_TRUE(journal.Failing());
    // With the time it happened, for the history line that tells it later.
    DateTime when;
    const std::optional<FailedWrite> failed = journal.TakeFailure(&when);
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(*failed, (FailedWrite{path.string(), "File too large"}));
    EXPECT_LE(before, FormatDateByName("yyyy-mm-dd hh:mm:ss", when));
    EXPECT_LE(FormatDateByName("yyyy-mm-dd hh:mm:ss", when), after);
    EXPECT_FALSE(journal.TakeFailure().has_value());
    journal.Update(info, result, std::span(all).first(10), 2.0);
    ASSERT_TRUE(journal.WaitWritten(30));
    EXPECT_FALSE(journal.Failing());
    EXPECT_EQ(FileBytes(path), SavedBytes(info, result, std::span(all).first(10)));
    journal.Close();
    ASSERT_TRUE(journal.WaitWritten(30));
}

// The end of a recording with the file-work thread: the whole sample takes
// the journal's place after its last update, and the erase after a save
// removes the file (its note first) after that; the caller waits for none
// of it.
TEST_F(JournalTest, TheRecordingFileIsReplacedAndRemovedInTheOrderHandedOver) {
    FileWorker worker;
    rec.SetFileWorker(&worker);
    Record(3, false);
    ASSERT_TRUE(rec.WaitRecordingFile(30));
    const Bytes journalled = FileBytes(path);
    ASSERT_EQ(journalled.size(), 6000u + 40);
    DataInfoRecord closedInfo = tDataInfo();
    ResultRecord closedResult = tResult();
    std::string dataFile;
    {
        test::BlockedDisk disk(worker);
        EXPECT_TRUE(rec.ADsaveClose(dir.path(), closedInfo, closedResult, dataFile));
        EXPECT_EQ(dataFile, path.string());
        EXPECT_EQ(FileBytes(path), journalled);
    }
    ASSERT_TRUE(rec.WaitRecordingFile(30));
    EXPECT_EQ(FileBytes(path), EncodeDataFile(closedInfo, closedResult, rec.RecordedPoints()));
    ASSERT_TRUE(WriteRecordingSaveNote(path, {"saved.dat", ""}));
    {
        test::BlockedDisk disk(worker);
        rec.ADsaveErase();
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    ASSERT_TRUE(rec.WaitRecordingFile(30));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(RecordingSaveNoteFile(path)));
    rec.SetFileWorker(nullptr);
}

namespace {

// A disk that writes each step only once the test lets it (a slow disk, or
// one that hangs), and keeps the file as a reader would find it after a
// kill at each step; a step may be made to fail.
class SlowDisk final : public JournalDisk {
public:
    class Open final : public OpenFile {
    public:
        explicit Open(SlowDisk& disk) : disk_(disk) {}
        bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) override {
            return disk_.Step([&](Bytes& file) {
                if (file.size() < offset + data.size()) file.resize(offset + data.size());
                std::copy(data.begin(), data.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
            });
        }

    private:
        SlowDisk& disk_;
    };

    bool Replace(const std::filesystem::path&, std::span<const std::uint8_t> bytes) override {
        return Step([&](Bytes& file) { file.assign(bytes.begin(), bytes.end()); });
    }
    std::unique_ptr<OpenFile> OpenExisting(const std::filesystem::path&) override {
        std::lock_guard<std::mutex> hold(m_);
        if (states_.empty()) return nullptr;
        return std::make_unique<Open>(*this);
    }

    // From now on a step waits until Let allows it.
    void Hold() {
        std::lock_guard<std::mutex> hold(m_);
        allowed_ = steps_;
    }
    // The disk answers again.
    void Let() {
        {
            std::lock_guard<std::mutex> hold(m_);
            allowed_ = std::numeric_limits<std::size_t>::max();
        }
        cv_.notify_all();
    }
    // Waits until a step waits on the disk.
    void AwaitWaiting() {
        std::unique_lock<std::mutex> hold(m_);
        cv_.wait(hold, [&] { return waiting_; });
    }
    // The step of this number (counted from 0) fails.
    void FailStep(std::size_t step) {
        std::lock_guard<std::mutex> hold(m_);
        failStep_ = step;
    }
    std::size_t Steps() {
        std::lock_guard<std::mutex> hold(m_);
        return steps_;
    }
    // The file after each step made (what a kill right after it leaves).
    std::vector<Bytes> States() {
        std::lock_guard<std::mutex> hold(m_);
        return states_;
    }
    Bytes Now() {
        std::lock_guard<std::mutex> hold(m_);
        return states_.empty() ? Bytes{} : states_.back();
    }

private:
    template <class Change>
    bool Step(Change change) {
        std::unique_lock<std::mutex> hold(m_);
        waiting_ = true;
        cv_.notify_all();
        cv_.wait(hold, [&] { return steps_ < allowed_; });
        waiting_ = false;
        const std::size_t step = steps_++;
        if (step == failStep_) return false;
        Bytes file = states_.empty() ? Bytes{} : states_.back();
        change(file);
        states_.push_back(std::move(file));
        return true;
    }

    std::mutex m_;
    std::condition_variable cv_;
    std::size_t steps_ = 0;
    std::size_t allowed_ = std::numeric_limits<std::size_t>::max();
    std::size_t failStep_ = std::numeric_limits<std::size_t>::max();
    bool waiting_ = false;
    std::vector<Bytes> states_;
};

// The points of the sample a reader takes from `bytes` (-1: none).
int RecoverablePoints(const Bytes& bytes) {
    const std::optional<Bytes> sample = RecoverableSampleBytes(bytes, false);
    if (!sample) return -1;
    return static_cast<int>((sample->size() - 6000) / 40);
}

}  // namespace

// The end of the program during a test on a slow disk: the exit's forced
// update comes while the update before it is still being written, and the
// end gives up waiting. At every step (a kill there, or the end giving up
// there) the file holds at least the sample of the last update written, as
// the save would have written it, whole; the file never loses a point.
// When the update it follows fails, the forced one writes the whole sample
// as a new file.
TEST_F(JournalTest, AForcedUpdateBehindASlowOneNeverCutsTheFile) {
    struct Case {
        const char* name;
        bool slowFails;  // the slow update's first write fails
    };
    const Case cases[] = {{"the slow update is written", false}, {"the slow update fails", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto disk = std::make_shared<SlowDisk>();
        FileWorker worker;
        RecordingJournal j;
        j.SetWorker(&worker);
        j.SetDisk(disk);
        j.Begin(path);
        const auto upTo = [&](int n) { return std::span<const CurvePoint>(all.data(), static_cast<std::size_t>(n)); };
        for (const auto& [n, now] : {std::pair{1, 100.0}, std::pair{5, 100.5}, std::pair{12, 101.0}}) {
            ASSERT_TRUE(j.Update(info, result, upTo(n), now));
            ASSERT_TRUE(j.WaitWritten(30));
        }
        EXPECT_EQ(disk->Now(), SavedBytes(info, result, upTo(12)));
        const std::size_t before = disk->Steps();

        disk->Hold();
        if (c.slowFails) disk->FailStep(before);
        j.Update(info, result, upTo(20), 101.5);     // due; waits on the disk
        disk->AwaitWaiting();
        j.Update(info, result, upTo(25), 101.6, true);  // the exit's
        // The end gives up: what the disk holds is the last update written.
        EXPECT_FALSE(j.WaitWritten(0.05));
        EXPECT_EQ(RecoverableSampleBytes(disk->Now(), false), SavedBytes(info, result, upTo(12)));
        disk->Let();
        ASSERT_TRUE(j.WaitWritten(30));
        EXPECT_EQ(disk->Now(), SavedBytes(info, result, upTo(25)));
        EXPECT_EQ(j.PointsWritten(), 25u);

        // A kill after any step: the next start reads a whole sample, never
        // fewer points than the step before left, each the sample of an update.
        int last = 0;
        const std::vector<Bytes> states = disk->States();
        for (std::size_t i = 0; i < states.size(); ++i) {
            SCOPED_TRACE("after step " + std::to_string(i));
            const int n = RecoverablePoints(states[i]);
            ASSERT_GE(n, last);
            ASSERT_TRUE(n == 1 || n == 5 || n == 12 || n == 20 || n == 25) << n;
            EXPECT_EQ(RecoverableSampleBytes(states[i], false), SavedBytes(info, result, upTo(n)));
            // As the next start finds it in the program folder.
            TempDir next;
            ASSERT_TRUE(WriteFileAtomic(next.path() / "ANALOG.$$$", std::span<const std::uint8_t>(states[i])));
            const std::vector<LeftSample> left = FindLeftSamples(next.path());
            ASSERT_EQ(left.size(), 1u);
            EXPECT_EQ(left[0].points, n);
            EXPECT_EQ(left[0].bytes, SavedBytes(info, result, upTo(n)));
            last = n;
        }
        j.Close();
        ASSERT_TRUE(j.WaitWritten(30));
    }
}

// The erase of a saved test hands the removal of its save note to the
// file-work thread; the next test's save writes its own note at once. A
// removal still waiting then leaves the new note alone (the recording file
// still goes, in order).
TEST_F(JournalTest, ARemovalStillWaitingLeavesTheNextSavesNoteAlone) {
    FileWorker worker;
    rec.SetFileWorker(&worker);
    Record(3, false);
    ASSERT_TRUE(rec.WaitRecordingFile(30));
    ASSERT_TRUE(WriteRecordingSaveNote(path, {"/data/first.dat", ""}));
    {
        test::BlockedDisk disk(worker);
        rec.ADsaveErase();
        ASSERT_TRUE(WriteRecordingSaveNote(path, {"/data/second.dat", ""}));
    }
    ASSERT_TRUE(rec.WaitRecordingFile(30));
    EXPECT_FALSE(std::filesystem::exists(path));
    const std::optional<RecordingSaveNote> note = ReadRecordingSaveNote(path);
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(note->dataFile, "/data/second.dat");
    // With nothing written since, the removal takes the note.
    Record(3, false);
    ASSERT_TRUE(rec.WaitRecordingFile(30));
    rec.ADsaveErase();
    ASSERT_TRUE(rec.WaitRecordingFile(30));
    EXPECT_FALSE(std::filesystem::exists(RecordingSaveNoteFile(path)));
    rec.SetFileWorker(nullptr);
}
