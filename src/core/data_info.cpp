#include "core/data_info.h"

#include <ctime>
#include <type_traits>

#include "core/record_file.h"

namespace qirel {

DataInfoRecord tDataInfo;
DataInfoRecord tDataInfoBackup;
std::array<std::int16_t, kInfoFieldCount> aInfoChanged{};

namespace {

constexpr std::array<const char*, kInfoTitles> kDefaultTitles{
    "Test Date", "Title1", "Title2", "Title3", "Title4", "Title5",
    "Title6",    "Title7", "Title8", "Title9", "Remark"};

// The present local date and time as "yyyy-mm-dd hh:mm:ss".
std::string NowText() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    auto digits = [](int v, int width) {
        std::string s(static_cast<std::size_t>(width), '0');
        for (int i = width - 1; i >= 0 && v > 0; --i, v /= 10) s[static_cast<std::size_t>(i)] = static_cast<char>('0' + v % 10);
        return s;
    };
    return digits(tm.tm_year + 1900, 4) + "-" + digits(tm.tm_mon + 1, 2) + "-" + digits(tm.tm_mday, 2) + " " +
           digits(tm.tm_hour, 2) + ":" + digits(tm.tm_min, 2) + ":" + digits(tm.tm_sec, 2);
}

template <class Rec, class F>
void VisitFields(Rec& s, F&& f) requires std::is_same_v<std::remove_const_t<Rec>, SampleSegmentIndex> {
    f(s.SampleNo);
    f(s.Status);
    f(s.Start);
    f(s.End);
    f(s.DataStart);
    f(s.PointCount);
    f(s.ViewFlag);
}

template <class Rec, class F>
void VisitFields(Rec& d, F&& f) requires std::is_same_v<std::remove_const_t<Rec>, DataInfoRecord> {
    f(d.Signature);
    f(d.TestKind);
    f(d.Title);
    f(d.Value);
    f(d.Remark);
    f(d.Speed);
    f(d.Shape);
    f(d.Width);
    f(d.Thickness);
    f(d.Diameter);
    f(d.Wall);
    f(d.Area);
    f(d.GaugeLength);
    f(d.LoadUnit);
    f(d.LengthUnit);
    f(d.StressUnit);
    f(d.TimeUnit);
    f(d.AreaUnit);
    f(d.TempUnit);
    f(d.ControlMode);
    f(d.DiameterAfter);
    f(d.GaugeAfter);
    f(d.AreaAtStart);
    f(d.Cycle);
    f(d.CycleEnd);
    f(d.CutBegin);
    f(d.CutEnd);
    f(d.Reserved);
    f(d.Index);
}

template <class Rec>
void WriteFields(const Rec& rec, ByteWriter& w) {
    VisitFields(rec, [&w](const auto& v) { PutField(w, v); });
}

template <class Rec>
bool ReadFields(Rec& rec, ByteReader& r) {
    bool ok = true;
    VisitFields(rec, [&](auto& v) { ok = GetField(r, v) && ok; });
    return ok;
}

void SetUnits(DataInfoRecord& rec, const InfoUnits& u) {
    rec.LoadUnit = u.Load;
    rec.LengthUnit = u.Length;
    rec.StressUnit = u.Stress;
    rec.TimeUnit = u.Time;
    rec.AreaUnit = u.Area;
    rec.TempUnit = u.Temp;
}

}  // namespace

void SampleSegmentIndex::write(ByteWriter& w) const { WriteFields(*this, w); }
bool SampleSegmentIndex::read(ByteReader& r) { return ReadFields(*this, r); }

void DataInfoRecord::write(ByteWriter& w) const { WriteFields(*this, w); }
bool DataInfoRecord::read(ByteReader& r) { return ReadFields(*this, r); }

Bytes DataInfoRecord::toBytes() const {
    ByteWriter w(kFileSize);
    write(w);
    return w.take();
}

bool DataInfoRecord::fromBytes(std::span<const std::uint8_t> data) {
    ByteReader r(data.first(std::min(data.size(), kFileSize)));
    return read(r);
}

void SetInfoDefaults(DataInfoRecord& rec, const InfoUnits& units) {
    rec.Signature.assign(kDataInfoSignature);
    rec.TestKind = 0;
    for (int i = 0; i < kInfoTitles; ++i) rec.Title[static_cast<std::size_t>(i)].assign(kDefaultTitles[static_cast<std::size_t>(i)]);
    rec.Value[0].assign(NowText());
    for (int i = 1; i < kInfoValues; ++i) rec.Value[static_cast<std::size_t>(i)].assign("");
    rec.Remark.assign("");
    rec.Speed = 0;
    rec.Shape = 0;
    rec.Width = 0;
    rec.Thickness = 0;
    rec.Diameter = 0;
    rec.Wall = 0;
    rec.Area = 0;
    rec.GaugeLength = 0;
    rec.DiameterAfter = 0;
    rec.GaugeAfter = 0;
    SetUnits(rec, units);
}

void SetInfoDefaults(const InfoUnits& units) { SetInfoDefaults(tDataInfo, units); }

bool LoadDataInfo(const std::filesystem::path& folder, std::int16_t testKind, const InfoUnits& units) {
    std::optional<Bytes> data;
    if (!ReadRecordFile(folder / kDataInfoFileName, data)) return false;
    if (data) {
        tDataInfo.fromBytes(*data);
        bool anyTitle = false;
        for (int i = 0; i < kInfoTitles - 1 && !anyTitle; ++i)
            anyTitle = !tDataInfo.Title[static_cast<std::size_t>(i)].clean().empty();
        if (!anyTitle)
            for (int i = 0; i < kInfoTitles - 1; ++i)
                tDataInfo.Title[static_cast<std::size_t>(i)].assign(kDefaultTitles[static_cast<std::size_t>(i)]);
    }
    tDataInfo.TestKind = testKind;
    SetUnits(tDataInfo, units);
    return true;
}

bool SaveDataInfo(const std::filesystem::path& folder) {
    Bytes bytes = tDataInfo.toBytes();
    return ReplaceRecordFile(folder / kDataInfoFileName, bytes, DataInfoRecord::kFileSize);
}

std::int16_t IsInfoChanged() {
    for (std::int16_t f : aInfoChanged)
        if (f == -1) return -1;
    return 0;
}

}  // namespace qirel
