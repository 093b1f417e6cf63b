// Opening a sample file: the one routine by which File > Open, the files of a
// lot list and the sample a test has just saved join the loaded set, and by
// which qirel-inspect loads its files, so that the tool prints what the
// window shows.
#pragma once

#include <cstdint>
#include <string>

namespace qirel {

class LotResults;

// What the window does around an opening; each host gives every step.
class SampleOpenHost {
public:
    virtual ~SampleOpenHost() = default;
    // The file has been read into `slot`.
    virtual void SampleAdded(int slot) = 0;
    // The set's first sample, opened from a file, names the valid test kind
    // `kind` (maybe the current one): the program switches to it. The window
    // sets its kind list; without a window it is SwitchTestKind.
    virtual void SelectTestKind(int kind) = 0;
    // The set's first sample has been read (and has chosen the test kind when
    // it came from a file); its test information is not yet the current one.
    virtual void FirstSampleRead(bool fromTest) = 0;
    // The first sample's test information has become the current one.
    virtual void FirstSampleInfoCurrent() = 0;
    // The sample has been analysed, counted into the statistics and written
    // into the result grid: its curve may be drawn.
    virtual void SampleShown(int slot) = 0;
};

// Makes `kind` the current test kind without a window: a kind other than the
// current one lays the result grid of `lot` out for it, rebuilds the shown
// points of every loaded sample (the strengths of its yield and break follow
// the formula of the kind) and computes every result again.
void SwitchTestKind(LotResults& lot, int kind);

// The opening without a window (qirel-inspect): the kind switch is
// SwitchTestKind, every other step nothing.
class WindowlessOpening : public SampleOpenHost {
public:
    explicit WindowlessOpening(LotResults& lot) : lot_(lot) {}
    void SampleAdded(int) override {}
    void SelectTestKind(int kind) override { SwitchTestKind(lot_, kind); }
    void FirstSampleRead(bool) override {}
    void FirstSampleInfoCurrent() override {}
    void SampleShown(int) override {}

private:
    LotResults& lot_;
};

// Reads the file at `path`, of SampleFormat `format`, into a new slot of the
// loaded set. The set's first sample makes its test kind the current one
// (unless it is the sample of a test that has just run) and its test
// information the current test information (the one of before is kept in
// tDataInfoBackup()). Then the sample is shown in `lot`: ShowOpenedSample.
// Returns the slot, or -1, the set as it was, when the file cannot be read or
// the set has no room.
int OpenSampleFile(LotResults& lot, const std::string& path, std::int16_t format, bool fromTest, SampleOpenHost& host);

// A sample of the set (read or read again) is analysed with the current
// conditions, folded into the statistics of `lot`, and its row and label
// written into its result grid.
void ShowOpenedSample(LotResults& lot, int slot);

}  // namespace qirel
