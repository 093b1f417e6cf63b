#include "tools/curve_tracer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/recalc.h"
#include "analysis/sample_copies.h"
#include "analysis/sample_reading.h"
#include "core/box_entry.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/language.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/result_writeback.h"
#include "core/settings_record.h"
#include "core/test_kinds.h"
#include "core/units.h"
#include "core/write_failure.h"
#include "graph/graph_setup.h"
#include "graph/grid.h"
#include "graph/output_surface.h"
#include "graph/stored_curves.h"

namespace qirel {

// ---- The scroll bar ----

void TraceScroll::Start(std::int32_t pointCount) {
    pointCount_ = std::max<std::int32_t>(pointCount, 0);
    curPoint_ = 0;
    scrollMax_ = std::min(pointCount_, kPositions);
    scrollPos_ = 0;
}

bool TraceScroll::Change(std::int32_t value) {
    if (pointCount_ <= 0) return false;
    const std::int32_t d = value - scrollPos_;
    if (d == 0) return false;
    if (d == kSmallChange || d == -kSmallChange || d == kLargeChange || d == -kLargeChange) {
        curPoint_ += d;
    } else {
        // The thumb was dragged (or moved by another step): the position maps
        // proportionally onto the points.
        curPoint_ = RoundHalfEven32(static_cast<double>(pointCount_) / scrollMax_ * value);
    }
    curPoint_ = std::clamp<std::int32_t>(curPoint_, 0, pointCount_ - 1);
    scrollPos_ = RoundHalfEven32(static_cast<double>(scrollMax_) / pointCount_ * curPoint_);
    // With more points than positions the thumb never rests on the last
    // position, so that the right arrow can still reach the last points.
    if (scrollPos_ >= scrollMax_ - 1 && scrollMax_ < pointCount_) scrollPos_ -= 2;
    return true;
}

// ---- The tracer ----

namespace {

std::string Counter(std::int64_t n) { return FormatNumber(static_cast<double>(n), "#0"); }

std::int32_t ZeroIndexOf(int slot) {
    const LoadedSample* s = LoadedSamples().Find(slot);
    return s ? s->Result.ZeroIndex : 0;
}

// Whether every value of a point is a finite number.
bool AllFinite(const CurvePoint& p) {
    for (int q = kQuantityLoad; q <= kQuantityTime; ++q)
        if (!std::isfinite(p.value(q))) return false;
    return true;
}

// The largest magnitude a value shown in fixed decimals keeps digit for
// digit: 15 significant digits before the point.
constexpr double kLargestShownValue = 1e15;

bool FitsShownDigits(double v) { return std::isfinite(v) && std::fabs(v) < kLargestShownValue; }

// A typed number the tracer's box and the result grid cannot show; the text
// typed goes before it.
std::string BeyondShownText(std::string_view typed, int language) {
    static constexpr LanguageText kBeyondShown{
        "은(는) 시료의 단위로 보일 수 있는 자릿수(15자리)를 넘습니다. 값은 그대로입니다.",
        " is larger than the sample's unit can show (15 digits). The value stays as it was."};
    return "\"" + std::string(typed) + "\"" + std::string(kBeyondShown.In(language));
}

// A text sample holds its points in the display units only; a cut copy of it
// needs them in the units of its test information, as a data file keeps them.
bool GiveStoredPoints(int slot, LoadedSample& s) {
    SampleCurve& c = s.Curve;
    if (s.Format != kFormatText || c.StoredInShown || c.Stored.size() >= static_cast<std::size_t>(c.Count))
        return false;
    std::vector<CurvePoint> stored;
    stored.reserve(static_cast<std::size_t>(c.Count));
    for (std::int32_t i = 0; i < c.Count; ++i) {
        const CurvePoint& shown = c.Shown[static_cast<std::size_t>(i)];
        CurvePoint q{shown.Load, shown.Disp, 0, 0, shown.Time};
        ConvertPointToStored(slot, q);
        stored.push_back(q);
    }
    c.SetStoredPoints(stored);
    return true;
}

}  // namespace

CurveTracer::CurveTracer(TracerWindow& window, Prompts& prompts, GraphScreen& screen, LotResults& lot,
                         std::filesystem::path folder)
    : window_(window), prompts_(prompts), screen_(screen), lot_(lot), folder_(std::move(folder)) {}

void CurveTracer::Open() {
    selSlot_ = 0;
    editPending_ = false;
    // The time channel always starts ticked for the cut copy.
    tSettings().EditChannel[2] = 1;
    StartOnSlot();
}

void CurveTracer::StartOnSlot() {
    scroll_.Start(GetUsablePointCount(selSlot_));
    window_.ShowCounters(Counter(scroll_.CurPoint() + 1), Counter(scroll_.PointCount()));
    window_.SetScrollBar(scroll_.BarMax(), scroll_.Position());
    ShowTracePoint(selSlot_, scroll_.CurPoint() + ZeroIndexOf(selSlot_));
    ShowMarks();
}

void CurveTracer::ChooseSample(int slot) {
    if (slot == selSlot_ || !LoadedSamples().Has(slot)) return;
    selSlot_ = slot;
    StartOnSlot();
}

void CurveTracer::ScrollChanged(std::int32_t value) {
    if (!scroll_.Change(value)) return;
    ShowTracePoint(selSlot_, scroll_.CurPoint() + ZeroIndexOf(selSlot_));
    window_.ShowCounters(Counter(scroll_.CurPoint() + 1), Counter(scroll_.PointCount()));
    window_.SetScrollBar(scroll_.BarMax(), scroll_.Position());
}

void CurveTracer::ShowTracePoint(int slot, std::int32_t index) {
    curPoint_ = GetSamplePoint(slot, index);
    const GraphSetup& g = CurrentGraph();
    std::array<std::string, 5> texts;
    for (int q = 0; q < 5; ++q) texts[static_cast<std::size_t>(q)] = FormatNumber(curPoint_.value(q), GraphDecimalsFormat(g, q));
    window_.ShowReadout(texts);
    double x = 0, y = 0;
    GetPointXY(0, x, y, curPoint_);
    window_.ShowCrossLines(WorldToPixelX(screen_.Target(), x), WorldToPixelY(screen_.Target(), 0, y));
}

void CurveTracer::ShowMarks() {
    std::array<bool, 5> checks{};
    bool begin = false, end = false;
    if (const LoadedSample* s = LoadedSamples().Find(selSlot_)) {
        for (std::size_t k = 0; k < checks.size(); ++k) checks[k] = s->Result.CheckOn[k] == -1;
        begin = s->Info.CutBegin != 0;
        // The end mark is set when it is not on the last point: the usable
        // points and the tail cut after them.
        end = static_cast<std::int64_t>(s->Info.CutEnd) !=
              static_cast<std::int64_t>(GetUsablePointCount(selSlot_)) - 1 + tSettings().TailCut;
    }
    window_.ShowMarks(checks, begin, end);
}

std::array<std::string, 5> CurveTracer::UnitLabels() const {
    const LoadedSample* first = LoadedSamples().Find(0);
    const bool perLength = first && IsPerLengthKind(first->Info.TestKind);
    return {UnitNameAt(aLoadUnitName(), tSettings().Units.Load), UnitNameAt(aLengthUnitName(), tSettings().Units.Length),
            GetStressUnitName(tSettings().Units.Stress, 0, perLength ? -1 : 0, tSettings().Language), "％",
            UnitNameAt(aTimeUnitName(), tSettings().Units.Time)};
}

void CurveTracer::Redraw() {
    RedrawGrid(screen_);
    DrawAllCurves(screen_);
}

void CurveTracer::ReportNotWritten(const std::string& file) {
    ReportWriteFailure(prompts_, Utf8Path(file));
}

// ---- Check points ----

bool CurveTracer::ToggleCheckPoint(int k) {
    LoadedSample* s = LoadedSamples().Find(selSlot_);
    if (!s || k < 0 || k > 5) return false;
    ResultRecord changed = s->Result;
    if (k == 5) {
        changed.CheckOn.fill(0);
        changed.CheckIndex.fill(0);
    } else {
        const auto i = static_cast<std::size_t>(k);
        const bool on = changed.CheckOn[i] != 0;
        changed.CheckOn[i] = on ? 0 : -1;
        changed.CheckIndex[i] = on ? 0 : scroll_.CurPoint();
    }
    if (WriteBackCheckPoints(*s, changed) == ResultWriteBack::Failed) {
        ReportNotWritten(s->File);
        return false;
    }
    s->Result.CheckOn = changed.CheckOn;
    s->Result.CheckIndex = changed.CheckIndex;
    ShowMarks();
    RecalcAllResults(lot_);
    Redraw();
    return true;
}

// ---- Point edit ----

std::optional<std::string> CurveTracer::CommitPointEdit(int k, bool locked, const BoxEntry& box) {
    if (locked || !editPending_) return std::nullopt;
    editPending_ = false;
    if (k < 0 || k > 1) return std::nullopt;  // only load and displacement are edited
    // A box the operator did not edit keeps the point as it is.
    if (!box.edited) return std::nullopt;
    const std::string& format = GraphDecimalsFormat(CurrentGraph(), k);
    const std::string oldText = FormatNumber(curPoint_.value(k), format);
    const int language = tSettings().Language;
    // A refusal is told; the point, its file and the box stay as they were.
    const auto refuse = [&](const std::string& text) {
        prompts_.Show(text, NumberTooLargeTitle(language), PromptIcon::Warning);
        return oldText;
    };
    // A measured point takes a number only, the whole text one number: a
    // typo ("1,5", "12 34", "abc") is refused, never read as the number it
    // starts with, as is a number beyond the range of numbers.
    const LeadingNumber typed = ScanWholeNumber(box.text);
    if (!typed.digits) return refuse(NoNumberText(box.text, language));
    if (typed.outOfRange) return refuse(NumberTooLargeText(box.text, language));
    const double v = typed.value;
    const std::string shown = FormatNumber(v, format);

    LoadedSample* s = LoadedSamples().Find(selSlot_);
    const std::int64_t p = static_cast<std::int64_t>(scroll_.CurPoint()) + ZeroIndexOf(selSlot_);
    if (!s || p < 0 || p >= s->Curve.Count) return oldText;  // no such point
    SampleCurve& c = s->Curve;
    const auto i = static_cast<std::size_t>(p);
    const bool apart = s->Format == kFormatText && !c.StoredInShown;  // a text sample's points, shown only
    if (apart && i >= c.Shown.size()) return oldText;

    // The point as its file holds it, and only the quantity typed changed:
    // the number typed (not as rounded for the box) in the file's unit. The
    // other values keep their bytes, in the file and in memory.
    CurvePoint q;
    if (apart) {
        const CurvePoint& was = c.Shown[i];
        q = CurvePoint{was.Load, was.Disp, 0, 0, was.Time};
        ConvertPointToStored(selSlot_, q);
    } else {
        q = c.StoredPoint(static_cast<std::int32_t>(p));
    }
    CurvePoint typedPoint{};
    typedPoint.setValue(k, v);
    ConvertPointToStored(selSlot_, typedPoint);
    // The number the point holds, typed again: nothing to write. Any other
    // number is written, even one that rounds to the text shown (typing
    // 123.46 over 123.456789 shown as 123.5 sets 123.46).
    if (typedPoint.value(k) == q.value(k)) return oldText;
    q.setValue(k, typedPoint.value(k));
    // The value the file would take, and the point as then shown, must be
    // numbers: a file holding anything else could not be read again.
    const CurvePoint edited = ConvertPointToDisplay(selSlot_, q);
    if (!std::isfinite(q.value(k)) || !AllFinite(edited)) return refuse(BeyondInUnitsText(box.text, language));
    // The box and the result grid show the value in fixed decimals: a number
    // beyond their 15 digits is refused too.
    if (!FitsShownDigits(edited.value(k))) return refuse(BeyondShownText(box.text, language));
    if (WriteBackPointValue(*s, static_cast<std::int32_t>(p), k, q.value(k)) == ResultWriteBack::Failed) {
        ReportNotWritten(s->File);
        return oldText;
    }

    curPoint_ = edited;
    // A text sample keeps its points in memory only: its stored points, where
    // it holds them apart, stay.
    if (apart) {
        CurvePoint shownPoint = curPoint_;
        // The quantity not typed keeps its shown value exactly.
        shownPoint.setValue(1 - k, c.Shown[i].value(1 - k));
        shownPoint.Time = c.Shown[i].Time;
        c.Shown[i] = shownPoint;
    } else {
        c.SetPoint(static_cast<std::int32_t>(p), q, curPoint_);
    }

    // The maximum, the break and every result follow the edited curve, as an
    // opening of the file now gives them.
    RederiveSample(selSlot_);
    RecalcAllResults(lot_);
    Redraw();
    // The read-out shows the edited point whole: its strength and elongation
    // follow the new load and displacement.
    ShowTracePoint(selSlot_, static_cast<std::int32_t>(p));
    return shown;
}

// ---- Cutting ----

void CurveTracer::SetCutBegin() {
    if (!LoadedSamples().Has(selSlot_)) return;
    aSampleInfo(selSlot_).CutBegin = scroll_.CurPoint();
    ShowMarks();
}

void CurveTracer::SetCutEnd() {
    if (!LoadedSamples().Has(selSlot_)) return;
    aSampleInfo(selSlot_).CutEnd = scroll_.CurPoint();
    ShowMarks();
}

void CurveTracer::CancelCut() {
    if (!LoadedSamples().Has(selSlot_)) return;
    aSampleInfo(selSlot_).CutBegin = 0;
    aSampleInfo(selSlot_).CutEnd = scroll_.PointCount() - 1;
    ShowMarks();
}

bool CurveTracer::AcceptCut(const std::array<bool, 3>& channels) {
    for (std::size_t i = 0; i < channels.size(); ++i) tSettings().EditChannel[i] = channels[i] ? 1 : 0;
    SaveSettingsReported(folder_, &prompts_);
    LoadedSample* s = LoadedSamples().Find(selSlot_);
    if (!s) return false;
    const DataInfoRecord& info = s->Info;
    if (info.CutBegin == 0 && info.CutEnd == scroll_.PointCount() - 1) return true;  // nothing to cut
    if (info.CutBegin < 0 || info.CutEnd < info.CutBegin || info.CutEnd >= s->Curve.Count) {
        static constexpr LanguageMessage kMarksOutside{
            {"종료 위치가 시작 위치보다 앞에 있거나 데이터 범위를 벗어났습니다.",
             "The end mark lies before the begin mark or outside the curve."},
            {"데이터 편집", "Data Cutting"}};
        prompts_.Show(kMarksOutside.text.In(tSettings().Language), kMarksOutside.title.In(tSettings().Language),
                      PromptIcon::Warning);
        return false;
    }
    // A copy that would replace what already has its name (the sample's own
    // file, an older copy, another file or a link) is made only when the
    // operator says so; No writes nothing and keeps the marks.
    const std::string copyName = CutCopyName(s->File, s->Format);
    if (CopyNameTaken(copyName) && !AskToReplaceByCopy(prompts_, CopyKind::Cut, s->File, copyName)) return false;
    if (IsInfoChanged()) DataCompSave(prompts_);

    s = LoadedSamples().Find(selSlot_);
    if (!s) return false;
    const bool gaveStored = GiveStoredPoints(selSlot_, *s);
    const std::string copy = CutCopyName(s->File, s->Format);
    if (!WriteCutCopy(selSlot_, aSampleFile(selSlot_))) {
        if (gaveStored) s->Curve.Stored.clear();
        ReportNotWritten(copy);
        return false;
    }
    LoadCurveFile(aSampleFile(selSlot_), selSlot_);
    if (tSettings().View.AutoScale[1] == -1) AutoScaleLoaded();
    RedrawAxes(screen_);
    window_.SampleInfoView();
    RecalcAllResults(lot_);
    DrawAllCurves(screen_);
    StartOnSlot();
    return true;
}

}  // namespace qirel
