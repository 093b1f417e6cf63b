#include "core/settings.h"

#include <cmath>
#include <system_error>
#include <type_traits>

#include "core/fileio.h"
#include "core/language.h"
#include "core/password.h"
#include "core/result_items.h"
#include "core/units.h"

namespace qirel {

SettingsRecord tSettings;

// Filled again by SetSettingsDefaults; set here too so that nothing reads
// empty tables before start-up has run.
std::array<std::string, 11> aLoadUnitName{"gf", "kgf", "tf", "N", "kN", "lbf", "klbf"};
std::array<std::string, 11> aLengthUnitName{"mm", "cm", "m", "ft", "in", "um"};
std::array<std::string, 11> aTimeUnitName{"sec", "min", "hour"};
std::array<std::string, 11> aAreaUnitName{"mm^2", "cm^2", "m^2", "ft^2", "in^2"};
std::array<std::string, 11> aTempUnitName{"K", "'C", "'R", "'F"};
std::array<std::string, 6> aFormat{"#0", "#0.0", "#0.00", "#0.000", "#0.0000", "#0.00000"};

namespace {

namespace fs = std::filesystem;

// ---- One field list for writing and reading ----
//
// Field(io, x) visits x in file order. `Io` is FieldWriter (x const) or
// FieldReader (x changed where the data reach).

struct FieldWriter {
    ByteWriter& w;
    void num(std::int16_t v) { w.i16(v); }
    void num(std::int32_t v) { w.i32(v); }
    void num(float v) { w.f32(v); }
    void num(double v) { w.f64(v); }
    template <std::size_t N>
    void text(const FixedText<N>& t) { t.write(w); }
};

struct FieldReader {
    ByteReader& r;
    void num(std::int16_t& v) { r.i16(v); }
    void num(std::int32_t& v) { r.i32(v); }
    void num(float& v) { r.f32(v); }
    void num(double& v) { r.f64(v); }
    template <std::size_t N>
    void text(FixedText<N>& t) { t.read(r); }
};

template <class Io, class T>
    requires std::is_arithmetic_v<std::remove_const_t<T>>
void Field(Io& io, T& v) {
    io.num(v);
}

template <class Io, std::size_t N>
void Field(Io& io, FixedText<N>& t) {
    io.text(t);
}
template <class Io, std::size_t N>
void Field(Io& io, const FixedText<N>& t) {
    io.text(t);
}

template <class Io, class G>
    requires std::is_same_v<std::remove_const_t<G>, GraphSetup>
void Field(Io& io, G& g);
template <class Io, class L>
    requires std::is_same_v<std::remove_const_t<L>, LimitSetup>
void Field(Io& io, L& l);
template <class Io, class R>
    requires std::is_same_v<std::remove_const_t<R>, LotGeometryRow>
void Field(Io& io, R& row);
template <class Io, class S>
    requires std::is_same_v<std::remove_const_t<S>, SpecTable>
void Field(Io& io, S& t);

template <class Io, class T, std::size_t N>
void Field(Io& io, std::array<T, N>& a) {
    for (auto& x : a) Field(io, x);
}
template <class Io, class T, std::size_t N>
void Field(Io& io, const std::array<T, N>& a) {
    for (auto& x : a) Field(io, x);
}

template <class Io, class G>
    requires std::is_same_v<std::remove_const_t<G>, GraphSetup>
void Field(Io& io, G& g) {
    Field(io, g.XQuantity);
    Field(io, g.YQuantity);
    Field(io, g.YAxisShown);
    Field(io, g.XLinesFixed);
    Field(io, g.YLinesFixed);
    Field(io, g.XLines);
    Field(io, g.YLines);
    Field(io, g.InsertLinesX);
    Field(io, g.InsertLinesY);
    Field(io, g.InsertLineStyle);
    Field(io, g.Decimals);
    Field(io, g.AxisRange);
    Field(io, g.Reserved);
}

template <class Io, class L>
    requires std::is_same_v<std::remove_const_t<L>, LimitSetup>
void Field(Io& io, L& l) {
    Field(io, l.LoadMax);
    Field(io, l.LoadMin);
    Field(io, l.DispMax);
    Field(io, l.DispMin);
    Field(io, l.Enable);
}

template <class Io, class R>
    requires std::is_same_v<std::remove_const_t<R>, LotGeometryRow>
void Field(Io& io, R& row) {
    Field(io, row.Width);
    Field(io, row.Thickness);
    Field(io, row.Diameter);
    Field(io, row.Wall);
    Field(io, row.Area);
    Field(io, row.GaugeLength);
}

template <class Io, class S>
    requires std::is_same_v<std::remove_const_t<S>, SpecTable>
void Field(Io& io, S& t) {
    Field(io, t.Show);
    Field(io, t.Order);
    Field(io, t.SpecA);
    Field(io, t.SpecB);
    Field(io, t.Reserved);
}

// The record, then the ten spec tables, then the name cells.
template <class Io, class Rec>
void VisitSettingsFile(Io& io, Rec& s) {
    Field(io, s.View.AutoScale);
    Field(io, s.View.NoGrid);
    Field(io, s.View.ZoomMode);
    Field(io, s.View.CrossHair);
    Field(io, s.Graph);                         // 10
    Field(io, s.IndUnits.Load);                 // 5010
    Field(io, s.IndUnits.Length);
    Field(io, s.Unused5014);
    Field(io, s.Units.Load);                    // 5018
    Field(io, s.Units.Length);
    Field(io, s.Units.Stress);
    Field(io, s.Units.Time);
    Field(io, s.Units.Area);
    Field(io, s.Units.Temp);
    Field(io, s.TestCond.AutoReturn);           // 5030
    Field(io, s.TestCond.StartLoadOn);
    Field(io, s.TestCond.StartLoad);
    Field(io, s.TestCond.LoadTargetOn);
    Field(io, s.TestCond.LoadTarget);
    Field(io, s.TestCond.DispTargetOn);
    Field(io, s.TestCond.DispTarget);
    Field(io, s.TestCond.LoadHoldTime);
    Field(io, s.TestCond.DispHoldTime);
    Field(io, s.TestCond.KeepLoad);
    Field(io, s.ElongPoint);                    // 5080
    Field(io, s.LoadChannel);
    Field(io, s.DispSource);
    Field(io, s.TestKind);                      // 5108
    Field(io, s.Limit);                         // 5110
    Field(io, s.Break.LoadOn);                  // 5990
    Field(io, s.Break.LoadDrop);
    Field(io, s.Break.DropRatio);
    Field(io, s.Break.ArmLoad);
    Field(io, s.Break.DispOn);
    Field(io, s.Break.DispJump);
    Field(io, s.TailCut);                       // 6350
    Field(io, s.Yield.Method);
    Field(io, s.Yield.SlopeFactor);
    Field(io, s.Yield.OffsetBasis);
    Field(io, s.Yield.Offset);
    Field(io, s.Yield.MaxRatio);
    Field(io, s.Yield.UpperRatio);
    Field(io, s.Yield.LowerRatio);
    Field(io, s.Yield.ShowLines);
    Field(io, s.ShowPoints);                    // 6400
    Field(io, s.Colors.Curve);
    Field(io, s.Colors.YieldLine);
    Field(io, s.Colors.LineWidth);
    Field(io, s.Colors.PrintWidth);
    Field(io, s.Unused6650);                    // 6650
    Field(io, s.Unused6652);
    Field(io, s.Unused6660);
    Field(io, s.Unused6662);
    Field(io, s.DispOffset);                    // 6670
    Field(io, s.InfoInList);
    Field(io, s.TextExport.Sampling);           // 6698
    Field(io, s.TextExport.Interval);
    Field(io, s.TextExport.Step);
    Field(io, s.TextExport.Column);
    Field(io, s.TextExport.RangeOn);
    Field(io, s.TextExport.RangeChannel);
    Field(io, s.TextExport.Range);
    Field(io, s.TextExport.FileKind);
    Field(io, s.Print.PreviewZoom);             // 6816
    Field(io, s.Print.OwnTitleOn);
    Field(io, s.Print.OwnTitle);
    Field(io, s.Print.Unused6926);
    Field(io, s.Print.Unused6928);
    Field(io, s.Print.TitleSize);               // 7028
    Field(io, s.Print.SampleInfoApart);
    Field(io, s.Print.DivisionGraph);
    Field(io, s.Print.CurveLabels);
    Field(io, s.Print.MarkBlack);
    Field(io, s.Print.Landscape);
    Field(io, s.Print.HideResult);
    Field(io, s.Print.HideGraph);
    Field(io, s.Print.SaveGraphBmp);
    Field(io, s.Print.SignLetters);
    Field(io, s.Language);                      // 7050
    Field(io, s.Print.ApprovalOn);
    Field(io, s.Print.ApprovalCount);
    Field(io, s.Print.ApprovalTitle);           // 7056
    Field(io, s.ResultRows.Average);            // 7116
    Field(io, s.ResultRows.KsAverage);
    Field(io, s.ResultRows.MaxMin);
    Field(io, s.ResultRows.StdDev);
    Field(io, s.CompanyText);                   // 7124
    Field(io, s.Password);                      // 7174
    Field(io, s.Folders.Data);                  // 7224
    Field(io, s.Folders.Result);                // 9784
    Field(io, s.Folders.Sync);
    Field(io, s.Folders.ErpOn);
    Field(io, s.Folders.Erp);                   // 10044
    Field(io, s.Folders.Logo);                  // 10300
    Field(io, s.AutoName.On);                   // 10556
    Field(io, s.AutoName.Base);
    Field(io, s.AutoName.Folder);
    Field(io, s.AutoName.MaxIndex);             // 10864
    Field(io, s.CurvesPerGraph);
    Field(io, s.LotReverse);
    Field(io, s.Section.On);                    // 10870
    Field(io, s.Section.From);
    Field(io, s.Section.To);
    Field(io, s.Unused10888);
    Field(io, s.LotGeometry.Row);               // 10890
    Field(io, s.LotGeometry.Current);           // 11370
    Field(io, s.LotGeometry.Shape);
    Field(io, s.LotGeometry.Mode);
    Field(io, s.EditChannel);                   // 11376
    Field(io, s.Reserved);                      // 11416
    Field(io, s.Spec);                          // 11820
    Field(io, s.SpecNames.Cells);               // 76820
}

std::string Text(const fs::path& p) { return p.string(); }

void FillUnitTables() {
    aLoadUnitName = {"gf", "kgf", "tf", "N", "kN", "lbf", "klbf"};
    aLengthUnitName = {"mm", "cm", "m", "ft", "in", "um"};
    aTimeUnitName = {"sec", "min", "hour"};
    aAreaUnitName = {};
    aTempUnitName = {};
    aFormat = {"#0", "#0.0", "#0.00", "#0.000", "#0.0000", "#0.00000"};
}

// The temperature units as each language spells them.
constexpr std::array<LanguageText, 4> kTempSpellings{{
    {"K", "K"},
    {"°C", "'C"},
    {"°R", "'R"},
    {"°F", "'F"},
}};

// A language other than Korean and English leaves the spellings as they are.
void SetUnitSpellings(int language) {
    for (std::size_t i = 0; i < kAreaUnitNames.size(); ++i)
        if (const auto name = kAreaUnitNames[i].Exactly(language)) aAreaUnitName[i] = *name;
    for (std::size_t i = 0; i < kTempSpellings.size(); ++i)
        if (const auto name = kTempSpellings[i].Exactly(language)) aTempUnitName[i] = *name;
}

constexpr std::array<std::int16_t, 10> kDefaultDecimals{1, 2, 1, 1, 2, 0, 0, 0, 0, 1};

}  // namespace

void SetSettingsDefaults(const std::filesystem::path& folder) {
    static const SettingsRecord fresh{};  // copied, not built on the stack (it is large)
    tSettings = fresh;
    SettingsRecord& s = tSettings;

    const char* approval[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) s.Print.ApprovalTitle[static_cast<std::size_t>(i)].assign(approval[i]);
    s.CompanyText.assign("Serial VYX");
    if (IsStoredPasswordForm(tInstallation.InitialPassword)) s.Password.assign(tInstallation.InitialPassword);

    const std::string data = Text(folder / "Data");
    for (int k = 0; k < kTestKindCount; ++k) s.Folders.Data[static_cast<std::size_t>(k)].assign(data);
    s.Folders.Result.assign(data);
    s.Folders.Erp.assign(Text(folder / "ERP"));
    s.Folders.Logo.assign(Text(folder / "Company.bmp"));
    s.AutoName.Base.assign("Noname");
    s.AutoName.Folder.assign(data);

    const FixedText<30> blank30 = BlankText<30>();
    for (auto& t : s.Spec) {
        for (int i = 0; i < kResultItemPlaces; ++i) {
            auto u = static_cast<std::size_t>(i);
            t.Show[u] = 0;
            t.Order[u] = static_cast<std::int16_t>(i);
            t.SpecA[u] = blank30;
            t.SpecB[u] = blank30;
        }
        for (int i : {4, 5, 7, 9, 12, 14, 20}) t.Show[static_cast<std::size_t>(i)] = 1;
    }

    for (auto& c : s.SpecNames.Cells) c.clear();
    for (int language = 0; language < 2; ++language)
        for (int kind = 0; kind < kTestKindCount; ++kind)
            for (int item = 0; item < kResultItemCount; ++item)
                s.SpecNames.Cell(item, kind, language).assign(GetDefaultItemName(language, kind, item));

    FillUnitTables();
    SetUnitSpellings(kLanguageEnglish);
}

Bytes EncodeSettings(const SettingsRecord& s) {
    ByteWriter w(kSettingsFileBytes);
    FieldWriter io{w};
    VisitSettingsFile(io, s);
    return w.take();
}

bool DecodeSettings(std::span<const std::uint8_t> data, SettingsRecord& s) {
    if (data.size() > kSettingsFileBytes) data = data.first(kSettingsFileBytes);
    ByteReader r(data);
    FieldReader io{r};
    VisitSettingsFile(io, s);
    return !r.isShort();
}

SettingsLoad LoadSettings(const std::filesystem::path& folder) {
    const fs::path path = folder / kSettingsFileName;
    SettingsLoad result = SettingsLoad::NoFile;
    std::error_code ec;
    if (fs::exists(path, ec)) {
        if (auto data = ReadWholeFile(path))
            result = DecodeSettings(*data, tSettings) ? SettingsLoad::Loaded : SettingsLoad::Short;
        else
            result = SettingsLoad::ReadError;
    }

    double& zoom = tSettings.Print.PreviewZoom;
    if (!(zoom >= 1)) zoom = 1;  // also a value that is not a number
    else if (zoom > 2.5) zoom = 2.5;

    ConvertPlainCalibrationPassword();
    return result;
}

bool SaveSettings(const std::filesystem::path& folder) {
    const fs::path path = folder / kSettingsFileName;
    Bytes image = EncodeSettings(tSettings);
    // Keep what a longer file holds beyond the record and its tables.
    if (auto old = ReadWholeFile(path); old && old->size() > image.size())
        image.insert(image.end(), old->begin() + static_cast<std::ptrdiff_t>(image.size()), old->end());
    // It holds the calibration password's stored form: a new file is its
    // owner's alone, so that nobody else can try passwords against it.
    return WriteFileAtomic(path, image, NewFileAccess::OwnerOnly);
}

void SetLanguageUnitNames() { SetUnitSpellings(tSettings.Language); }

std::string CompanyPanelText() { return tSettings.CompanyText.clean(); }

int CurrentTestKind() { return IsValidTestKind(tSettings.TestKind) ? tSettings.TestKind : 0; }

GraphSetup& CurrentGraph() { return tSettings.Graph[static_cast<std::size_t>(CurrentTestKind())]; }

const std::string& UnitNameAt(const std::array<std::string, 11>& table, int code) {
    static const std::string empty;
    return code >= 0 && code < 11 ? table[static_cast<std::size_t>(code)] : empty;
}


const std::string& FormatForDecimals(int decimals, int fallback) {
    if (decimals < 0 || decimals > 5) decimals = fallback < 0 ? 0 : fallback > 5 ? 5 : fallback;
    return aFormat[static_cast<std::size_t>(decimals)];
}

int GraphDecimals(const GraphSetup& g, int d) {
    if (d < 0 || d > 9) return 0;
    int v = g.Decimals[static_cast<std::size_t>(d)];
    return v >= 0 && v <= 5 ? v : kDefaultDecimals[static_cast<std::size_t>(d)];
}

const std::string& GraphDecimalsFormat(const GraphSetup& g, int d) {
    return FormatForDecimals(GraphDecimals(g, d));
}

}  // namespace qirel
