// The settings record: every persistent choice of the operator, with the
// result-item table (`Spec`) and the result-item name table (`SpecNames`),
// its defaults and checked access to the codes it holds. Its file,
// "SetCh.cfg", is read and written by core/settings.h.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/fixed_text.h"
#include "core/test_kinds.h"
#include "core/field_list.h"

namespace qirel {

// Result items 0..34 are used; the item tables have 100 places.
inline constexpr int kResultItemCount = 35;
inline constexpr int kResultItemPlaces = 100;
inline constexpr std::size_t kSpecNameCells = 2000;

// A text field of N blanks (an assigned, empty text).
template <std::size_t N>
FixedText<N> BlankText() {
    FixedText<N> t;
    t.bytes.fill(' ');
    return t;
}

// The grid divisions an axis can have: those the graph setup offers, for
// which the tick labels exist.
inline constexpr int kMinGridLines = 1;
inline constexpr int kMaxGridLines = 19;

// Graph setup of one test kind (500 bytes in the file). The curve display
// gives these fields their meaning.
struct GraphSetup {
    std::int32_t XQuantity = 1;                        // AxisQuantity of the X axis
    std::array<std::int32_t, 4> YQuantity{0, 1, 2, 3};  // AxisQuantity of Y axis n
    std::array<std::int16_t, 4> YAxisShown{-1, 0, 0, 0};  // -1 shown
    std::int32_t XLinesFixed = 0;
    std::int32_t YLinesFixed = 0;
    std::int32_t XLines = 10;  // grid divisions
    std::int32_t YLines = 10;
    std::int32_t InsertLinesX = 0;
    std::int32_t InsertLinesY = 0;
    std::int32_t InsertLineStyle = 2;
    // Decimal places of load, displacement, strength, elongation, time, area
    // ([0]..[5]); [6]..[9] are kept as read.
    std::array<std::int16_t, 10> Decimals{1, 2, 1, 1, 2, 0, 0, 0, 0, 1};
    // (minimum, maximum) pairs of load, displacement, strength, elongation,
    // (unused), time.
    std::array<double, 12> AxisRange{0, 100, 0, 100, 0, 100, 0, 100, 0, 100, 0, 60};
    FixedText<328> Reserved = BlankText<328>();
};

// Live limits of one test kind (88 bytes).
struct LimitSetup {
    std::array<double, 4> LoadMax{};  // one per load range
    std::array<double, 4> LoadMin{};
    double DispMax = 0;
    double DispMin = 0;
    // load maximum, load minimum, displacement maximum, displacement minimum; -1 on
    std::array<std::int16_t, 4> Enable{};
};

// Sizes of one sample of the lot geometry table (24 bytes, singles).
struct LotGeometryRow {
    float Width = 0;
    float Thickness = 0;
    float Diameter = 0;
    float Wall = 0;
    float Area = 0;
    float GaugeLength = 0;
};

// Which result items one test kind shows, in which order, with which spec
// texts (6,500 bytes). Items 35..99 exist and are not used.
struct SpecTable {
    std::array<std::int16_t, kResultItemPlaces> Show{};   // non-zero: item i shown
    std::array<std::int16_t, kResultItemPlaces> Order{};  // display position of item i
    std::array<FixedText<30>, kResultItemPlaces> SpecA{};
    std::array<FixedText<30>, kResultItemPlaces> SpecB{};
    FixedText<100> Reserved{};  // zero bytes
};

// Result-item names by item (0..99), test kind (0..9) and language (0..1).
// In the file the item runs fastest, then the kind, then the language.
struct SpecNameTable {
    std::array<FixedText<20>, kSpecNameCells> Cells{};

    static bool InRange(int item, int kind, int language) {
        return item >= 0 && item < kResultItemPlaces && kind >= 0 && kind < kTestKindPlaces &&
               language >= 0 && language < 2;
    }
    static std::size_t Index(int item, int kind, int language) {
        return static_cast<std::size_t>(item + 100 * kind + 1000 * language);
    }
    // The cell; the indexes must be in range (see InRange).
    FixedText<20>& Cell(int item, int kind, int language) { return Cells[Index(item, kind, language)]; }
    const FixedText<20>& Cell(int item, int kind, int language) const {
        return Cells[Index(item, kind, language)];
    }
    // The name for showing (zero bytes as blanks, trimmed); "" outside the table.
    std::string Name(int item, int kind, int language) const {
        return InRange(item, kind, language) ? Cell(item, kind, language).clean() : std::string();
    }
};

struct SettingsRecord {
    struct ViewGroup {
        std::array<std::int16_t, 2> AutoScale{0, 0};  // -1: rescale [0] during a test, [1] after open
        std::int16_t NoGrid = 0;                       // 1: no grid
        std::int16_t ZoomMode = 0;
        std::int16_t CrossHair = -1;  // -1: cross lines on the graph
    } View;

    std::array<GraphSetup, kTestKindPlaces> Graph{};

    struct IndUnitsGroup {
        std::int16_t Load = 3;    // ForceUnit in which the indicator reports
        std::int16_t Length = 0;  // LengthUnit in which the indicator reports
    } IndUnits;
    std::array<std::int16_t, 2> Unused5014{1, 0};  // not read

    struct UnitsGroup {
        std::int16_t Load = 0;    // display ForceUnit
        std::int16_t Length = 0;  // display LengthUnit
        std::int16_t Stress = 0;  // display StressUnit
        std::int16_t Time = 0;    // display TimeUnit
        std::int16_t Area = 1;    // display AreaUnit
        std::int16_t Temp = 1;    // TempUnit, copied into each test information
    } Units;

    struct TestCondGroup {
        std::int16_t AutoReturn = 0;
        std::int16_t StartLoadOn = 0;
        double StartLoad = 0;
        std::int16_t LoadTargetOn = 0;
        double LoadTarget = 0;
        std::int16_t DispTargetOn = 0;
        double DispTarget = 0;
        double LoadHoldTime = 0;  // s
        double DispHoldTime = 0;  // s
        std::int16_t KeepLoad = 0;
    } TestCond;

    std::array<double, 3> ElongPoint{100, 200, 300};  // % of result items 32..34
    std::int16_t LoadChannel = 0;
    std::int16_t DispSource = 0;  // 0 stroke, 1 extensometer
    std::int16_t TestKind = 0;    // current test kind: use CurrentTestKind() to index

    std::array<LimitSetup, kTestKindPlaces> Limit{};

    struct BreakGroup {
        std::array<std::int16_t, kTestKindPlaces> LoadOn{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        std::array<double, kTestKindPlaces> LoadDrop{100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
        std::array<double, kTestKindPlaces> DropRatio{0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2};
        std::array<double, kTestKindPlaces> ArmLoad{100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
        std::array<std::int16_t, kTestKindPlaces> DispOn{};
        std::array<double, kTestKindPlaces> DispJump{2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    } Break;

    std::int32_t TailCut = 1;  // points left out at the end of stored curves

    struct YieldGroup {
        std::int16_t Method = 0;  // 0 offset line, 1 reduced-slope line
        double SlopeFactor = 0.5;
        std::int16_t OffsetBasis = 1;  // 0 break displacement, 1 gauge length
        double Offset = 0.002;
        double MaxRatio = 0.9;
        double UpperRatio = 0.4;
        double LowerRatio = 0.1;
        std::int16_t ShowLines = 0;  // -1: draw the construction lines
    } Yield;

    std::int16_t ShowPoints = 0;  // -1: draw the yield, maximum and break marks

    struct ColorsGroup {
        // Curve colour of slot s (0..9), quantity q (0..3) at s + 10 × q;
        // red + 256 × green + 65536 × blue.
        std::array<std::int32_t, 40> Curve{};
        std::array<std::int32_t, 2> YieldLine{16711680, 16776960};
        std::array<std::int16_t, 20> LineWidth{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        std::array<std::int16_t, 20> PrintWidth{4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
    } Colors;

    // Not read; kept as found.
    std::int16_t Unused6650 = 0;
    double Unused6652 = 0;
    std::int16_t Unused6660 = 0;
    double Unused6662 = 0;

    double DispOffset = 0;  // subtracted from every displacement reading
    std::array<std::int16_t, 10> InfoInList{-1, -1, -1, 0, 0, 0, 0, 0, 0, 0};

    struct TextExportGroup {
        std::int16_t Sampling = 1;  // 0 by time interval, 1 by point step
        double Interval = 0.01;
        std::int16_t Step = 1;
        // number, time, displacement, load, elongation, strength
        std::array<std::int16_t, 10> Column{1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
        std::int16_t RangeOn = 0;
        std::int16_t RangeChannel = 2;  // 0 time, 1 displacement, 2 load, 3 elongation, 4 strength
        std::array<double, 10> Range{0, 100, 0, 100, 0, 100, 0, 100, 0, 100};
        std::int16_t FileKind = 0;  // 0 ".txt", 1 ".csv"
    } TextExport;

    struct PrintGroup {
        double PreviewZoom = 1;  // kept within 1..2.5 by LoadSettings
        std::int16_t OwnTitleOn = 0;
        FixedText<100> OwnTitle = BlankText<100>();
        std::int16_t Unused6926 = 0;   // not read
        FixedText<100> Unused6928{};   // not read; zero bytes
        std::array<std::int16_t, 2> TitleSize{20, 14};
        std::int16_t SampleInfoApart = 0;
        std::int16_t DivisionGraph = 0;
        std::int16_t CurveLabels = 0;
        std::int16_t MarkBlack = 0;
        std::int16_t Landscape = 0;
        std::int16_t HideResult = 0;
        std::int16_t HideGraph = 0;
        std::int16_t SaveGraphBmp = 0;
        std::int16_t SignLetters = 1;
        std::int16_t ApprovalOn = 0;
        std::int16_t ApprovalCount = 4;  // 1..5
        std::array<FixedText<10>, 6> ApprovalTitle{};  // "A".."D", then never assigned
    } Print;

    std::int16_t Language = 1;  // 0 Korean, 1 English

    struct ResultRowsGroup {
        std::int16_t Average = 1;
        std::int16_t KsAverage = 0;
        std::int16_t MaxMin = 0;
        std::int16_t StdDev = 1;
    } ResultRows;

    FixedText<50> CompanyText{};
    // The calibration password in its stored form; read and changed only
    // through CheckCalibrationPassword and StoreCalibrationPassword.
    FixedText<50> Password{};

    struct FoldersGroup {
        std::array<FixedText<256>, kTestKindPlaces> Data{};  // per test kind; 7..9 never assigned
        FixedText<256> Result{};
        std::int16_t Sync = 0;
        std::int16_t ErpOn = 0;
        FixedText<256> Erp{};
        FixedText<256> Logo{};
    } Folders;

    struct AutoNameGroup {
        std::int16_t On = -1;
        FixedText<50> Base{};
        FixedText<256> Folder{};
        std::int16_t MaxIndex = 998;  // the lot holds MaxIndex + 1 files
    } AutoName;

    std::int16_t CurvesPerGraph = 0;  // list index 0..9 of the choices 1..10
    std::int16_t LotReverse = 0;

    struct SectionGroup {
        std::int16_t On = 0;
        double From = 0;
        double To = 0;
    } Section;

    std::int16_t Unused10888 = 3;  // no code reads or writes it

    struct LotGeometryGroup {
        std::array<LotGeometryRow, 20> Row{};  // rows 0..9 used
        std::int16_t Current = 0;
        std::int16_t Shape = 0;  // SpecimenShape
        std::int16_t Mode = 1;   // 1: each test takes its geometry from the current row
    } LotGeometry;

    // [0], [1], [2]: channels re-zeroed by the data cutting (load,
    // displacement, time); [3]..[19] not used.
    std::array<std::int16_t, 20> EditChannel{};
    FixedText<404> Reserved{};  // zero bytes

    std::array<SpecTable, kTestKindPlaces> Spec{};
    SpecNameTable SpecNames{};
};

// Unit-name tables (UTF-8, 11 places, unlisted places empty). The area and
// temperature spellings follow the language. Index them through UnitNameAt.
struct UnitNameTables {
    std::array<std::string, 11> Load{"gf", "kgf", "tf", "N", "kN", "lbf", "klbf"};
    std::array<std::string, 11> Length{"mm", "cm", "m", "ft", "in", "um"};
    std::array<std::string, 11> Time{"sec", "min", "hour"};
    std::array<std::string, 11> Area{"mm^2", "cm^2", "m^2", "ft^2", "in^2"};
    std::array<std::string, 11> Temp{"K", "'C", "'R", "'F"};
};

// The settings and unit names of the records in use (core/records.h).
SettingsRecord& tSettings();
std::array<std::string, 11>& aLoadUnitName();
std::array<std::string, 11>& aLengthUnitName();
std::array<std::string, 11>& aTimeUnitName();
std::array<std::string, 11>& aAreaUnitName();
std::array<std::string, 11>& aTempUnitName();

// Puts the Korean (0) or English (1) spellings into aAreaUnitName() and
// aTempUnitName() by tSettings().Language; any other value leaves them.
void SetLanguageUnitNames();

// The name of a test kind in the current language; "" for a code outside 0..6.
std::string GetTestKindName(int kind);

// The company text for showing: zero bytes as blanks, trimmed.
std::string CompanyPanelText();

// ---- Checked access to codes read from the file ----

// The current test kind, 0 when the stored code is outside 0..6.
int CurrentTestKind();
// The graph setup of the current test kind.
GraphSetup& CurrentGraph();
// A name from one of the 11-place unit tables; "" outside 0..10.
// e.g. UnitNameAt(aLoadUnitName(), tSettings().Units.Load).
const std::string& UnitNameAt(const std::array<std::string, 11>& table, int code);
// The number format of `decimals` places ("#0" .. "#0.00000"); a count outside 0..5
// takes `fallback` (itself clamped into 0..5).
const std::string& FormatForDecimals(int decimals, int fallback = 0);
// The number format of a graph setup's decimals entry d (0 load,
// 1 displacement, 2 strength, 3 elongation, 4 time, 5 area); a stored count
// outside 0..5 takes the entry's default.
const std::string& GraphDecimalsFormat(const GraphSetup& g, int d);
// The decimal places of entry d, a stored count outside 0..5 taking the default.
int GraphDecimals(const GraphSetup& g, int d);

// ---- The field lists (core/field_list.h), in the order of "SetCh.cfg" ----

template <typename V, RecordOf<GraphSetup> R>
void Fields(V& v, R& g) {
    v("XQuantity", g.XQuantity);
    v("YQuantity", g.YQuantity);
    v("YAxisShown", g.YAxisShown);
    v("XLinesFixed", g.XLinesFixed);
    v("YLinesFixed", g.YLinesFixed);
    v("XLines", g.XLines);
    v("YLines", g.YLines);
    v("InsertLinesX", g.InsertLinesX);
    v("InsertLinesY", g.InsertLinesY);
    v("InsertLineStyle", g.InsertLineStyle);
    v("Decimals", g.Decimals);
    v("AxisRange", g.AxisRange);
    v("Reserved", g.Reserved);
}

template <typename V, RecordOf<LimitSetup> R>
void Fields(V& v, R& l) {
    v("LoadMax", l.LoadMax);
    v("LoadMin", l.LoadMin);
    v("DispMax", l.DispMax);
    v("DispMin", l.DispMin);
    v("Enable", l.Enable);
}

template <typename V, RecordOf<LotGeometryRow> R>
void Fields(V& v, R& row) {
    v("Width", row.Width);
    v("Thickness", row.Thickness);
    v("Diameter", row.Diameter);
    v("Wall", row.Wall);
    v("Area", row.Area);
    v("GaugeLength", row.GaugeLength);
}

template <typename V, RecordOf<SpecTable> R>
void Fields(V& v, R& t) {
    v("Show", t.Show);
    v("Order", t.Order);
    v("SpecA", t.SpecA);
    v("SpecB", t.SpecB);
    v("Reserved", t.Reserved);
}

template <typename V, RecordOf<SpecNameTable> R>
void Fields(V& v, R& t) {
    v("Cells", t.Cells);
}

template <typename V, RecordOf<SettingsRecord> R>
void Fields(V& v, R& s) {
    v.group("View", [&](auto& g) {
        g("AutoScale", s.View.AutoScale);
        g("NoGrid", s.View.NoGrid);
        g("ZoomMode", s.View.ZoomMode);
        g("CrossHair", s.View.CrossHair);
    });
    v("Graph", s.Graph);
    v.group("IndUnits", [&](auto& g) {
        g("Load", s.IndUnits.Load);
        g("Length", s.IndUnits.Length);
    });
    v("Unused5014", s.Unused5014);
    v.group("Units", [&](auto& g) {
        g("Load", s.Units.Load);
        g("Length", s.Units.Length);
        g("Stress", s.Units.Stress);
        g("Time", s.Units.Time);
        g("Area", s.Units.Area);
        g("Temp", s.Units.Temp);
    });
    v.group("TestCond", [&](auto& g) {
        g("AutoReturn", s.TestCond.AutoReturn);
        g("StartLoadOn", s.TestCond.StartLoadOn);
        g("StartLoad", s.TestCond.StartLoad);
        g("LoadTargetOn", s.TestCond.LoadTargetOn);
        g("LoadTarget", s.TestCond.LoadTarget);
        g("DispTargetOn", s.TestCond.DispTargetOn);
        g("DispTarget", s.TestCond.DispTarget);
        g("LoadHoldTime", s.TestCond.LoadHoldTime);
        g("DispHoldTime", s.TestCond.DispHoldTime);
        g("KeepLoad", s.TestCond.KeepLoad);
    });
    v("ElongPoint", s.ElongPoint);
    v("LoadChannel", s.LoadChannel);
    v("DispSource", s.DispSource);
    v("TestKind", s.TestKind);
    v("Limit", s.Limit);
    v.group("Break", [&](auto& g) {
        g("LoadOn", s.Break.LoadOn);
        g("LoadDrop", s.Break.LoadDrop);
        g("DropRatio", s.Break.DropRatio);
        g("ArmLoad", s.Break.ArmLoad);
        g("DispOn", s.Break.DispOn);
        g("DispJump", s.Break.DispJump);
    });
    v("TailCut", s.TailCut);
    v.group("Yield", [&](auto& g) {
        g("Method", s.Yield.Method);
        g("SlopeFactor", s.Yield.SlopeFactor);
        g("OffsetBasis", s.Yield.OffsetBasis);
        g("Offset", s.Yield.Offset);
        g("MaxRatio", s.Yield.MaxRatio);
        g("UpperRatio", s.Yield.UpperRatio);
        g("LowerRatio", s.Yield.LowerRatio);
        g("ShowLines", s.Yield.ShowLines);
    });
    v("ShowPoints", s.ShowPoints);
    v.group("Colors", [&](auto& g) {
        g("Curve", s.Colors.Curve);
        g("YieldLine", s.Colors.YieldLine);
        g("LineWidth", s.Colors.LineWidth);
        g("PrintWidth", s.Colors.PrintWidth);
    });
    v("Unused6650", s.Unused6650);
    v("Unused6652", s.Unused6652);
    v("Unused6660", s.Unused6660);
    v("Unused6662", s.Unused6662);
    v("DispOffset", s.DispOffset);
    v("InfoInList", s.InfoInList);
    v.group("TextExport", [&](auto& g) {
        g("Sampling", s.TextExport.Sampling);
        g("Interval", s.TextExport.Interval);
        g("Step", s.TextExport.Step);
        g("Column", s.TextExport.Column);
        g("RangeOn", s.TextExport.RangeOn);
        g("RangeChannel", s.TextExport.RangeChannel);
        g("Range", s.TextExport.Range);
        g("FileKind", s.TextExport.FileKind);
    });
    v.group("Print", [&](auto& g) {
        g("PreviewZoom", s.Print.PreviewZoom);
        g("OwnTitleOn", s.Print.OwnTitleOn);
        g("OwnTitle", s.Print.OwnTitle);
        g("Unused6926", s.Print.Unused6926);
        g("Unused6928", s.Print.Unused6928);
        g("TitleSize", s.Print.TitleSize);
        g("SampleInfoApart", s.Print.SampleInfoApart);
        g("DivisionGraph", s.Print.DivisionGraph);
        g("CurveLabels", s.Print.CurveLabels);
        g("MarkBlack", s.Print.MarkBlack);
        g("Landscape", s.Print.Landscape);
        g("HideResult", s.Print.HideResult);
        g("HideGraph", s.Print.HideGraph);
        g("SaveGraphBmp", s.Print.SaveGraphBmp);
        g("SignLetters", s.Print.SignLetters);
    });
    v("Language", s.Language);  // the file puts it among the print settings
    v.group("Print", [&](auto& g) {
        g("ApprovalOn", s.Print.ApprovalOn);
        g("ApprovalCount", s.Print.ApprovalCount);
        g("ApprovalTitle", s.Print.ApprovalTitle);
    });
    v.group("ResultRows", [&](auto& g) {
        g("Average", s.ResultRows.Average);
        g("KsAverage", s.ResultRows.KsAverage);
        g("MaxMin", s.ResultRows.MaxMin);
        g("StdDev", s.ResultRows.StdDev);
    });
    v("CompanyText", s.CompanyText);
    v("Password", s.Password);
    v.group("Folders", [&](auto& g) {
        g("Data", s.Folders.Data);
        g("Result", s.Folders.Result);
        g("Sync", s.Folders.Sync);
        g("ErpOn", s.Folders.ErpOn);
        g("Erp", s.Folders.Erp);
        g("Logo", s.Folders.Logo);
    });
    v.group("AutoName", [&](auto& g) {
        g("On", s.AutoName.On);
        g("Base", s.AutoName.Base);
        g("Folder", s.AutoName.Folder);
        g("MaxIndex", s.AutoName.MaxIndex);
    });
    v("CurvesPerGraph", s.CurvesPerGraph);
    v("LotReverse", s.LotReverse);
    v.group("Section", [&](auto& g) {
        g("On", s.Section.On);
        g("From", s.Section.From);
        g("To", s.Section.To);
    });
    v("Unused10888", s.Unused10888);
    v.group("LotGeometry", [&](auto& g) {
        g("Row", s.LotGeometry.Row);
        g("Current", s.LotGeometry.Current);
        g("Shape", s.LotGeometry.Shape);
        g("Mode", s.LotGeometry.Mode);
    });
    v("EditChannel", s.EditChannel);
    v("Reserved", s.Reserved);
    v("Spec", s.Spec);
    v("SpecNames", s.SpecNames);
}

}  // namespace qirel
