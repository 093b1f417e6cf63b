// The curve tracer: one loaded sample chosen, its usable points stepped
// through with a scroll bar, the current point read out in the display units
// and marked on the screen graph by two cross lines; and the tools that act
// on that sample and point: the check points P1 to P5, the edit of a point's
// load or displacement, and the cut marks with the cut copy ("_c").
//
// Every change goes into the sample's data file first, in one positioned
// write of just the changed bytes; memory follows only when the file took it,
// and a failed write is reported with memory left as it was. A sample read
// from a text export keeps its changes in memory only: its file is never
// written as binary. The cut copy is a new file, written whole through a
// temporary file (WriteCutCopy).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/box_entry.h"
#include "core/prompts.h"
#include "core/result_record.h"
#include "graph/graph_screen.h"

namespace qirel {

class LotResults;

// The scroll bar `hsbCnt` over the usable points of a sample: one position per
// point up to 32767 points; beyond that the positions map proportionally onto
// the points, and the arrows and the trough still step single points and 20
// points.
class TraceScroll {
public:
    static constexpr std::int32_t kPositions = 32767;
    static constexpr std::int32_t kSmallChange = 1;
    static constexpr std::int32_t kLargeChange = 20;

    // A sample of `pointCount` usable points, at its first point.
    void Start(std::int32_t pointCount);
    // The bar's maximum (0 for a sample without usable points).
    std::int32_t BarMax() const { return scrollMax_ <= 0 ? 0 : scrollMax_ - 1; }
    // The bar was moved to `value`: true when the current point is to be
    // shown again (the bar then goes to Position()).
    bool Change(std::int32_t value);

    std::int32_t PointCount() const { return pointCount_; }
    std::int32_t CurPoint() const { return curPoint_; }
    std::int32_t Position() const { return scrollPos_; }

private:
    std::int32_t pointCount_ = 0;  // nPointCount
    std::int32_t curPoint_ = 0;    // nCurPoint
    std::int32_t scrollMax_ = 0;   // nScrollMax
    std::int32_t scrollPos_ = 0;   // nScrollPos
};

// What the tracer shows: the dialog's controls and the cross lines on the
// screen graph.
class TracerWindow {
public:
    virtual ~TracerWindow() = default;
    // The five read-out boxes (load, displacement, strength, elongation, time).
    virtual void ShowReadout(const std::array<std::string, 5>& texts) = 0;
    // lblCounter(1) and lblCounter(0).
    virtual void ShowCounters(const std::string& current, const std::string& total) = 0;
    // The scroll bar's maximum and value (setting them is no change by the
    // operator).
    virtual void SetScrollBar(std::int32_t max, std::int32_t value) = 0;
    // The cross lines through the point (x, y) of the screen graph's scale.
    virtual void ShowCrossLines(double x, double y) = 0;
    // The colours of the check-point buttons and the cut buttons: true for a
    // set mark (light green).
    virtual void ShowMarks(const std::array<bool, 5>& checkPoints, bool cutBegin, bool cutEnd) = 0;
    // The main window's test-condition panel, after the sample was replaced.
    virtual void SampleInfoView() = 0;
};

// The light green of a set check point or cut mark (0x00BBGGRR), and the back
// colour of a locked read-out box.
inline constexpr std::uint32_t kMarkSetColor = 0x00C0FFC0;
inline constexpr std::uint32_t kLockedBoxColor = 0x00FFFFC0;

class CurveTracer {
public:
    // `folder`: the program folder (the settings file); `prompts`: where
    // refusals and failed writes are reported; `screen`: the graph the
    // tracer redraws and points on; `lot`: the results recomputed after a
    // change of a sample.
    CurveTracer(TracerWindow& window, Prompts& prompts, GraphScreen& screen, LotResults& lot,
                std::filesystem::path folder);

    // The opening: the first loaded sample at its first usable point, its
    // marks coloured; the time channel ticked for the cut copy.
    void Open();
    // A choice in the sample list; the sample already shown changes nothing.
    void ChooseSample(int slot);
    // A change of the scroll bar to `value`.
    void ScrollChanged(std::int32_t value);
    // Shows point `index` of loaded sample `slot` in the read-out and moves
    // the cross lines to it.
    void ShowTracePoint(int slot, std::int32_t index);

    // The check-point buttons: k = 0..4 toggles check point k at the current
    // point, k = 5 clears all five. False when the data file could not be
    // written (reported; nothing changed).
    bool ToggleCheckPoint(int k);

    // Edit mode: Enter in a read-out box requests a commit; ticking or
    // unticking edit mode drops a request.
    void RequestCommit() { editPending_ = true; }
    void DropCommit() { editPending_ = false; }
    bool CommitPending() const { return editPending_; }
    // The commit of read-out box k (0 load, 1 displacement): acts only while
    // a commit is requested, the box is not locked and the operator edited
    // it. A measured point takes a number only: a text that is not one number
    // as a whole ("1,5", "abc"), a number beyond the range of numbers, and one
    // whose value in the file's unit (or whose point as shown) would be
    // beyond it are refused with a message; a number that reads as the text
    // shown writes nothing. Gives the text the box is to show then (the
    // value typed in the box's decimals, or the point's own value again when
    // nothing was written), none when it keeps its text.
    std::optional<std::string> CommitPointEdit(int k, bool locked, const BoxEntry& box);

    // The cut buttons: begin and end marks at the current point, cancel, and
    // accept with the channels to shift to zero (load, displacement, time).
    void SetCutBegin();
    void SetCutEnd();
    void CancelCut();
    // False when the cut was refused, the operator kept what already has the
    // copy's name (the sample's own file when its name ends in "_c", an older
    // copy, another file or a link) rather than have the copy replace it, or
    // the copy could not be written (reported; every file as it was); true
    // when the slot now holds the cut copy or there was nothing to cut.
    bool AcceptCut(const std::array<bool, 3>& channels);

    int SelSlot() const { return selSlot_; }
    const TraceScroll& Scroll() const { return scroll_; }
    const CurvePoint& CurPoint() const { return curPoint_; }
    // The unit labels lblUnit(0..4), fixed at the opening.
    std::array<std::string, 5> UnitLabels() const;

private:
    void StartOnSlot();
    void ShowMarks();
    void Redraw();
    void ReportNotWritten(const std::string& file);

    TracerWindow& window_;
    Prompts& prompts_;
    GraphScreen& screen_;
    LotResults& lot_;
    std::filesystem::path folder_;
    int selSlot_ = 0;          // nSelSlot
    TraceScroll scroll_;
    CurvePoint curPoint_{};    // tCurPoint
    bool editPending_ = false;  // bEditPending
};

}  // namespace qirel
