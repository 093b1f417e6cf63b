/*
 * Keeps one working copy of the linearisation table for each of the two channels, filled from the
 * live tables by Load. The edit methods change only the copy of the channel shown and set its
 * adapt flag, and the queries read that copy. Adapt writes each edited copy whose segments that
 * are on all rise back into its live table and then reloads that copy. Point values are held at
 * full precision while boxes and slope labels hold two-decimal text, so every change to a point
 * also rewrites its box. The third live table is never read or written.
 */
#include "calibration/ad_editor.h"

#include "core/language.h"
#include "core/numfmt.h"

namespace qirel {

namespace {

std::size_t U(int i) { return static_cast<std::size_t>(i); }

std::string TwoDecimals(double v) { return FormatNumber(v, "#0.00"); }

}  // namespace

AdEditor::AdEditor(std::array<LinearisationTable, 3>& tables) : tables_(tables) {
    for (int c = 0; c < kAdChannels; ++c) Load(c);
    channel_ = 0;
}

void AdEditor::Load(int channel) {
    const LinearisationTable& t = tables_[U(channel)];
    Work& w = work_[U(channel)];
    // The tables mark true as -1 and false as 0, and Adapt writes the flags back in the same form.
    w.enable = t.Enabled == -1;
    for (int i = 0; i < kAdSegments; ++i) {
        w.on[U(i)] = t.SegmentOn[U(i)] == -1;
        w.slopes[U(i)] = TwoDecimals(t.Slope[U(i)]);
    }
    for (int k = 0; k < kAdPoints; ++k) {
        w.aPointValue[U(k)] = {t.InputValue[U(k)], t.TrueValue[U(k)]};
        ShowPoint(w, k);
    }
    w.adapt = false;
}

void AdEditor::ShowChannel(int channel) { channel_ = channel == 1 ? 1 : 0; }

void AdEditor::ShowPoint(Work& w, int k) {
    w.boxes[U(2 * k)] = TwoDecimals(w.aPointValue[U(k)][0]);
    w.boxes[U(2 * k + 1)] = TwoDecimals(w.aPointValue[U(k)][1]);
}

bool AdEditor::CorrectionOn() const { return Shown().enable; }

bool AdEditor::SegmentOn(int segment) const {
    return segment >= 0 && segment < kAdSegments && Shown().on[U(segment)];
}

std::string AdEditor::BoxText(int box) const {
    return box >= 0 && box < kAdBoxes ? Shown().boxes[U(box)] : std::string();
}

std::string AdEditor::SlopeText(int segment) const {
    return segment >= 0 && segment < kAdSegments ? Shown().slopes[U(segment)] : std::string();
}

double AdEditor::PointValue(int point, int column) const {
    if (point < 0 || point >= kAdPoints || column < 0 || column > 1) return 0.0;
    return Shown().aPointValue[U(point)][U(column)];
}

bool AdEditor::PointUsable(int point) const {
    // A point p above 1 ends segment p - 1, so, for example, point 5 is usable only while segment
    // 4 is on.
    if (point == 0 || point == 1) return true;
    return point > 1 && point < kAdPoints && Shown().on[U(point - 1)];
}

bool AdEditor::SwitchUsable(int segment) const { return segment >= 1 && segment < kAdSegments; }

bool AdEditor::SlopeUsable(int segment) const {
    if (segment == 0) return true;
    return segment > 0 && segment < kAdSegments && Shown().on[U(segment)];
}

std::string AdEditor::CommitBox(int box, const BoxEntry& entry) {
    if (box < 0 || box >= kAdBoxes) return entry.text;
    Work& w = Shown();
    // An unedited box returns its shown text without touching the value, so a captured reading
    // keeps its full precision.
    if (!entry.edited) return w.boxes[U(box)];
    const auto typed = KeptLeadingNumber(entry.text);
    if (!typed) return w.boxes[U(box)];
    // Box 7, for example, is the true value of point 3 (7 / 2 = 3, 7 % 2 = 1).
    const int k = box / 2;
    w.aPointValue[U(k)][U(box % 2)] = *typed;
    w.boxes[U(box)] = TwoDecimals(*typed);
    w.adapt = true;
    return w.boxes[U(box)];
}

void AdEditor::Capture(int point, double reading) {
    if (point < 0 || point >= kAdPoints) return;
    Work& w = Shown();
    // Only the input column and box 2 × point change; the true value stays as it was.
    w.aPointValue[U(point)][0] = reading;
    w.boxes[U(2 * point)] = TwoDecimals(reading);
    w.adapt = true;
}

bool AdEditor::EvenDistribution() {
    Work& w = Shown();
    const auto& first = w.aPointValue[0];
    const auto& last = w.aPointValue[U(kAdPoints - 1)];
    const double x0 = first[0], t0 = first[1], x10 = last[0], t10 = last[1];
    // Equal end inputs would give eleven equal inputs. Otherwise, with X(0) 0 and X(10) 10, point
    // 3 gets 3, while points 0 and 10 stay as they are.
    if (x0 == x10) return false;
    for (int k = 1; k <= 9; ++k) {
        w.aPointValue[U(k)][0] = x0 + k * (x10 - x0) / 10;
        w.aPointValue[U(k)][1] = t0 + k * (t10 - t0) / 10;
        ShowPoint(w, k);
    }
    w.adapt = true;
    return true;
}

void AdEditor::SwitchSegment(int segment, bool on) {
    if (!SwitchUsable(segment)) return;
    Shown().on[U(segment)] = on;
    Shown().adapt = true;
}

void AdEditor::SwitchCorrection(bool on) {
    Shown().enable = on;
    Shown().adapt = true;
}

int AdEditor::FirstNonRising(const Work& w) {
    for (int i = 0; i < kAdSegments; ++i)
        if (w.on[U(i)] && !(w.aPointValue[U(i + 1)][0] > w.aPointValue[U(i)][0])) return i;
    return -1;
}

int AdEditor::FirstNonRisingSegment() const { return FirstNonRising(Shown()); }

int AdEditor::FirstRefusedChannel() const {
    for (int c = 0; c < kAdChannels; ++c)
        if (work_[U(c)].adapt && FirstNonRising(work_[U(c)]) >= 0) return c;
    return -1;
}

int AdEditor::FirstNonRisingSegmentOf(int channel) const {
    return channel >= 0 && channel < kAdChannels ? FirstNonRising(work_[U(channel)]) : -1;
}

double AdEditor::InputValueOf(int channel, int point) const {
    if (channel < 0 || channel >= kAdChannels || point < 0 || point >= kAdPoints) return 0.0;
    return work_[U(channel)].aPointValue[U(point)][0];
}

AdEditor::AdaptOutcome AdEditor::Adapt(const std::function<bool()>& save) {
    AdaptOutcome out;
    // A refused channel is skipped below and keeps its adapt flag, so the next Adapt reports it
    // again.
    out.refused = FirstRefusedChannel();
    bool stored = false;
    for (int c = 0; c < kAdChannels; ++c) {
        const Work& w = work_[U(c)];
        if (!w.adapt || FirstNonRising(w) >= 0) continue;
        LinearisationTable& t = tables_[U(c)];
        for (int i = 0; i < kAdSegments; ++i) {
            // Every switch is written, but points, slope and intercept are written only for
            // segments that are on, so a segment that is off keeps its live slope and intercept.
            t.SegmentOn[U(i)] = w.on[U(i)] ? -1 : 0;
            if (!w.on[U(i)]) continue;
            const double x0 = w.aPointValue[U(i)][0];
            const double t0 = w.aPointValue[U(i)][1];
            const double x1 = w.aPointValue[U(i + 1)][0];
            const double t1 = w.aPointValue[U(i + 1)][1];
            t.InputValue[U(i)] = x0;
            t.TrueValue[U(i)] = t0;
            t.InputValue[U(i + 1)] = x1;
            t.TrueValue[U(i + 1)] = t1;
            // The rising check above keeps x1 - x0 positive. X going 0→2 and T going 0→100 give
            // slope 50 and intercept 100 - 2 × 50 = 0, the line through the segment's end.
            t.Slope[U(i)] = (t1 - t0) / (x1 - x0);
            t.Intercept[U(i)] = t1 - x1 * t.Slope[U(i)];
        }
        t.Enabled = w.enable ? -1 : 0;
        // Taking the copy anew clears adapt and puts the live values back into any edited point
        // that no segment that is on stored.
        Load(c);
        stored = true;
    }
    // The file is written once for all stored channels. With no save function the outcome is
    // Stored, and when nothing was stored it stays NotEnabled.
    if (stored) out.stored = (save ? save() : true) ? Adapted::Stored : Adapted::NotWritten;
    return out;
}

CalibrationMessage RefusedChannelMessage(const AdEditor& editor, int channel, int language) {
    static constexpr LanguageText kChannel[kAdChannels] = {{"하중", "LOAD"}, {"변위", "DISP"}};
    // Only the base text comes back when the channel is out of range or has no segment that fails
    // to rise. Otherwise a line is added naming the segment's end point before its start point,
    // with both inputs.
    CalibrationMessage m = EqualInputsMessage(language);
    const int segment = editor.FirstNonRisingSegmentOf(channel);
    if (segment < 0 || channel < 0 || channel >= kAdChannels) return m;
    const std::string start = std::to_string(segment), end = std::to_string(segment + 1);
    const std::string x0 = FormatSignificant(editor.InputValueOf(channel, segment));
    const std::string x1 = FormatSignificant(editor.InputValueOf(channel, segment + 1));
    const std::string name(kChannel[channel].In(language));
    if (language == kLanguageKorean)
        m.text += "\r\n\r\n" + name + ": 점 " + end + "의 입력값(" + x1 + ")이 점 " + start + "의 입력값(" + x0 +
                  ")보다 커야 합니다.";
    else
        m.text += "\r\n\r\n" + name + ": the input of point " + end + " (" + x1 + ") must lie above that of point " +
                  start + " (" + x0 + ").";
    return m;
}

CalibrationMessage EqualInputsMessage(int language) {
    static constexpr LanguageMessage kEqualInputs{
        {"입력값을 확인하십시오!\r\n\r\n선택된 입력값들이 서로 틀려야 합니다.\r\n\r\n"
         "연속된 입력값이 같으면 교정할 수 없습니다.     ",
         "Input Error"},
        {"입력확인창", "INPUT"}};
    return {std::string(kEqualInputs.text.In(language)), std::string(kEqualInputs.title.In(language))};
}

}  // namespace qirel
