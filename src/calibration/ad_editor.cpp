#include "calibration/ad_editor.h"

#include "core/language.h"
#include "core/numfmt.h"

namespace qirel {

namespace {

std::size_t U(int i) { return static_cast<std::size_t>(i); }

std::string TwoDecimals(double v) { return FormatNumber(v, "#0.00"); }

}  // namespace

AdEditor::AdEditor(std::array<LinearisationTable, 3>& tables) : tables_(tables) { LoadChannel(0); }

void AdEditor::LoadChannel(int channel) {
    channel_ = channel == 1 ? 1 : 0;
    const LinearisationTable& t = tables_[U(channel_)];
    enable_ = t.Enabled == -1;
    for (int i = 0; i < kAdSegments; ++i) {
        on_[U(i)] = t.SegmentOn[U(i)] == -1;
        slopes_[U(i)] = TwoDecimals(t.Slope[U(i)]);
    }
    for (int k = 0; k < kAdPoints; ++k) {
        aPointValue_[U(k)] = {t.InputValue[U(k)], t.TrueValue[U(k)]};
        ShowPoint(k);
    }
    adapt_ = false;
}

void AdEditor::ShowPoint(int k) {
    boxes_[U(2 * k)] = TwoDecimals(aPointValue_[U(k)][0]);
    boxes_[U(2 * k + 1)] = TwoDecimals(aPointValue_[U(k)][1]);
}

bool AdEditor::SegmentOn(int segment) const {
    return segment >= 0 && segment < kAdSegments && on_[U(segment)];
}

const std::string& AdEditor::BoxText(int box) const {
    static const std::string none;
    return box >= 0 && box < kAdBoxes ? boxes_[U(box)] : none;
}

const std::string& AdEditor::SlopeText(int segment) const {
    static const std::string none;
    return segment >= 0 && segment < kAdSegments ? slopes_[U(segment)] : none;
}

double AdEditor::PointValue(int point, int column) const {
    if (point < 0 || point >= kAdPoints || column < 0 || column > 1) return 0.0;
    return aPointValue_[U(point)][U(column)];
}

bool AdEditor::PointUsable(int point) const {
    if (point == 0 || point == 1) return true;
    return point > 1 && point < kAdPoints && on_[U(point - 1)];
}

bool AdEditor::SwitchUsable(int segment) const { return segment >= 1 && segment < kAdSegments; }

bool AdEditor::SlopeUsable(int segment) const {
    if (segment == 0) return true;
    return segment > 0 && segment < kAdSegments && on_[U(segment)];
}

std::string AdEditor::CommitBox(int box, const BoxEntry& entry) {
    if (box < 0 || box >= kAdBoxes) return entry.text;
    if (!entry.edited) return boxes_[U(box)];
    const auto typed = KeptLeadingNumber(entry.text);
    if (!typed) return boxes_[U(box)];
    const int k = box / 2;
    aPointValue_[U(k)][U(box % 2)] = *typed;
    boxes_[U(box)] = TwoDecimals(aPointValue_[U(k)][U(box % 2)]);
    adapt_ = true;
    return boxes_[U(box)];
}

void AdEditor::Capture(int point, double reading) {
    if (point < 0 || point >= kAdPoints) return;
    aPointValue_[U(point)][0] = reading;
    boxes_[U(2 * point)] = TwoDecimals(reading);
    adapt_ = true;
}

bool AdEditor::EvenDistribution() {
    const double x0 = ParseLeadingNumber(boxes_[0]);
    const double x10 = ParseLeadingNumber(boxes_[20]);
    if (x0 == x10) return false;
    const double t0 = ParseLeadingNumber(boxes_[1]);
    const double t10 = ParseLeadingNumber(boxes_[21]);
    for (int k = 1; k <= 9; ++k) {
        aPointValue_[U(k)][0] = x0 + k * (x10 - x0) / 10;
        aPointValue_[U(k)][1] = t0 + k * (t10 - t0) / 10;
        ShowPoint(k);
    }
    adapt_ = true;
    return true;
}

void AdEditor::SwitchSegment(int segment, bool on) {
    if (!SwitchUsable(segment)) return;
    on_[U(segment)] = on;
    adapt_ = true;
}

void AdEditor::SwitchCorrection(bool on) {
    enable_ = on;
    adapt_ = true;
}

int AdEditor::FirstNonRisingSegment() const {
    for (int i = 0; i < kAdSegments; ++i)
        if (on_[U(i)] && !(aPointValue_[U(i + 1)][0] > aPointValue_[U(i)][0])) return i;
    return -1;
}

AdEditor::Adapted AdEditor::Adapt(const std::function<bool()>& save) {
    if (!adapt_) return Adapted::NotEnabled;
    if (FirstNonRisingSegment() >= 0) return Adapted::Refused;
    LinearisationTable& t = tables_[U(channel_)];
    for (int i = 0; i < kAdSegments; ++i) {
        t.SegmentOn[U(i)] = on_[U(i)] ? -1 : 0;
        if (!on_[U(i)]) continue;
        const double x0 = aPointValue_[U(i)][0];
        const double t0 = aPointValue_[U(i)][1];
        const double x1 = aPointValue_[U(i + 1)][0];
        const double t1 = aPointValue_[U(i + 1)][1];
        t.InputValue[U(i)] = x0;
        t.TrueValue[U(i)] = t0;
        t.InputValue[U(i + 1)] = x1;
        t.TrueValue[U(i + 1)] = t1;
        t.Slope[U(i)] = (t1 - t0) / (x1 - x0);
        t.Intercept[U(i)] = t1 - x1 * t.Slope[U(i)];
    }
    t.Enabled = enable_ ? -1 : 0;
    LoadChannel(channel_);
    const bool written = save ? save() : true;
    adapt_ = false;
    return written ? Adapted::Stored : Adapted::NotWritten;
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
