// Opening a sample file: the one routine by which File > Open, the files of a
// lot list and the sample a test has just saved join the loaded set, and by
// which qirel-inspect loads its files, so that the tool prints what the
// window shows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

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

// ---- One test kind per set ----
//
// The loaded set holds samples of one test kind, the current one: a sample
// is analysed, shown and averaged only as its own kind. An opening (of one
// file or several, of lot lists, by the window or by qirel-inspect) first
// decides the kind its samples are to be of (KindOfOpening) and leaves out
// every file that names another kind. A sample whose file names no kind of
// its own joins a set of any kind.

// Whether a sample whose file names test kind `named` (-1 or any code
// outside 0..6: none) may join a set of kind `kind`.
bool JoinsSetOfKind(int named, int kind);

// The test kind of the samples an opening adds, from the kinds their files
// name (`named`, -1 for none): with samples loaded, the kind of the set
// (`setKind`: that of its samples, which the first one made the current
// one); with none, the current kind (`current`) when a file names it, else
// the kind most files name, the first of the kinds' order (0 to 6) among
// kinds named equally often; the current kind when no file names one. The
// order of the files never decides.
int KindOfOpening(std::optional<int> setKind, int current, std::span<const int> named);
// The kind of the loaded set: that of its first sample that names one, the
// current kind when none does; nothing for an empty set.
std::optional<int> LoadedSetKind();

// The kind each of `files` names (NamedTestKind with the format its name
// gives and the settings' language; -1 for one that cannot be read, whose
// opening then reports it), and the kind of the opening they make with the
// loaded set and the current test kind.
struct OpeningKinds {
    int kind = 0;
    std::vector<int> named;
};
OpeningKinds KindsOfOpening(std::span<const std::string> files);

// Reads the file at `path`, of SampleFormat `format`, into a new slot of the
// loaded set. The set's first sample, unless it is the sample of a test that
// has just run, makes `kind` (the kind of the opening, KindOfOpening) the
// current test kind, or its own kind when `kind` is none; its test
// information becomes the current test information (the one of before is
// kept in tDataInfoBackup()). A text sample whose file names no kind is of
// `kind`. Then the sample is shown in `lot`: ShowOpenedSample. Returns the
// slot, or -1, the set as it was, when the file cannot be read or the set has
// no room. The caller has left out a file of another kind than `kind`. While
// a SampleOpeningBatch is open for `lot`, the sample is only analysed; the
// batch shows it when the opening ends.
int OpenSampleFile(LotResults& lot, const std::string& path, std::int16_t format, bool fromTest, SampleOpenHost& host,
                   int kind = -1);

// A sample of the set (read or read again) is analysed with the current
// conditions, folded into the statistics of `lot`, and its row and label
// written into its result grid.
void ShowOpenedSample(LotResults& lot, int slot);

}  // namespace qirel
