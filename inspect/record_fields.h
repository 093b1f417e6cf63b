// The fields of each record under their names in the code, for the JSON
// views of json_fields.h. One function per record visits every field, for
// reading (R const) and for writing (R not const).
#pragma once

#include <concepts>
#include <type_traits>

#include "core/calibration_records.h"
#include "core/comm_settings.h"
#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/result_record.h"
#include "core/settings.h"

namespace qirel::inspect {

template <typename R, typename T>
concept RecordOf = std::same_as<std::remove_const_t<R>, T>;

// ---- Settings file ----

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
        g("ApprovalOn", s.Print.ApprovalOn);
        g("ApprovalCount", s.Print.ApprovalCount);
        g("ApprovalTitle", s.Print.ApprovalTitle);
    });
    v("Language", s.Language);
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

// ---- Serial settings ----

template <typename V, RecordOf<CommSettings> R>
void Fields(V& v, R& c) {
    v("PortOpen", c.PortOpen);
    v("Port", c.Port);
    v("Baud", c.Baud);
    v("Parity", c.Parity);
    v("DataBits", c.DataBits);
    v("StopBits", c.StopBits);
}

// ---- Calibration file and the step programme ----

template <typename V, RecordOf<MachineSetupRecord> R>
void Fields(V& v, R& m) {
    v("CommType", m.CommType);
    v("FilterOn", m.FilterOn);
    v("FilterLen", m.FilterLen);
    v("SmoothLen", m.SmoothLen);
    v("DispDelay", m.DispDelay);
    v("Unused1", m.Unused1);
    v("Unused2", m.Unused2);
    v("TestSpeed", m.TestSpeed);
    v("LoadRate", m.LoadRate);
    v("JogSpeed", m.JogSpeed);
    v("JogPreset", m.JogPreset);
    v("ClickStep", m.ClickStep);
    v("ClickRate", m.ClickRate);
    v("CrossheadDir", m.CrossheadDir);
    v("LoadSign", m.LoadSign);
    v("DispSign", m.DispSign);
    v("ExtSign", m.ExtSign);
    v("ReturnMaxSpeed", m.ReturnMaxSpeed);
    v("ReturnMinSpeed", m.ReturnMinSpeed);
    v("CylinderInterval", m.CylinderInterval);
}

template <typename V, RecordOf<SpeedOutputCal> R>
void Fields(V& v, R& c) {
    v("Unit", c.Unit);
    v("ZeroOutput", c.ZeroOutput);
    v("ZeroValue", c.ZeroValue);
    v("SpanOutput", c.SpanOutput);
    v("SpanValue", c.SpanValue);
    v("Coefficient", c.Coefficient);
    v("Offset", c.Offset);
    v("MaxValue", c.MaxValue);
    v("Spare", c.Spare);
}

template <typename V, RecordOf<RangeOutputRecord> R>
void Fields(V& v, R& r) {
    v("LoadRange", r.LoadRange);
    v("DispRange", r.DispRange);
    v("ExtRange", r.ExtRange);
    v("ExtSelect", r.ExtSelect);
    v("SpeedOut", r.SpeedOut);
    v("Unused1", r.Unused1);
    v("Unused2", r.Unused2);
    v("MaxLoad", r.MaxLoad);
    v("Reserved", r.Reserved);
}

template <typename V, RecordOf<LinearisationTable> R>
void Fields(V& v, R& t) {
    v("Enabled", t.Enabled);
    v("SegmentOn", t.SegmentOn);
    v("InputValue", t.InputValue);
    v("TrueValue", t.TrueValue);
    v("Slope", t.Slope);
    v("Intercept", t.Intercept);
}

template <typename V, RecordOf<TestControlRecord> R>
void Fields(V& v, R& t) {
    v("Passes", t.Passes);
    v("PassesDone", t.PassesDone);
    v("StepOn", t.StepOn);
    v("StepRepeat", t.StepRepeat);
    v("StepSpeed", t.StepSpeed);
    v("StepEndMethod", t.StepEndMethod);
    v("StepLoadTarget", t.StepLoadTarget);
    v("StepDispTarget", t.StepDispTarget);
    v("StepHoldTime", t.StepHoldTime);
    v("CurrentStep", t.CurrentStep);
    v("Direction", t.Direction);
    v("Unused", t.Unused);
    v("HoldStartTime", t.HoldStartTime);
    v("HoldIndex", t.HoldIndex);
    v("HoldLoad", t.HoldLoad);
    v("HoldDisp", t.HoldDisp);
    v("Reserved", t.Reserved);
}

// ---- Test information ----

template <typename V, RecordOf<SampleSegmentIndex> R>
void Fields(V& v, R& x) {
    v("SampleNo", x.SampleNo);
    v("Status", x.Status);
    v("Start", x.Start);
    v("End", x.End);
    v("DataStart", x.DataStart);
    v("PointCount", x.PointCount);
    v("ViewFlag", x.ViewFlag);
}

template <typename V, RecordOf<DataInfoRecord> R>
void Fields(V& v, R& d) {
    v("Signature", d.Signature);
    v("TestKind", d.TestKind);
    v("Title", d.Title);
    v("Value", d.Value);
    v("Remark", d.Remark);
    v("Speed", d.Speed);
    v("Shape", d.Shape);
    v("Width", d.Width);
    v("Thickness", d.Thickness);
    v("Diameter", d.Diameter);
    v("Wall", d.Wall);
    v("Area", d.Area);
    v("GaugeLength", d.GaugeLength);
    v("LoadUnit", d.LoadUnit);
    v("LengthUnit", d.LengthUnit);
    v("StressUnit", d.StressUnit);
    v("TimeUnit", d.TimeUnit);
    v("AreaUnit", d.AreaUnit);
    v("TempUnit", d.TempUnit);
    v("ControlMode", d.ControlMode);
    v("DiameterAfter", d.DiameterAfter);
    v("GaugeAfter", d.GaugeAfter);
    v("AreaAtStart", d.AreaAtStart);
    v("Cycle", d.Cycle);
    v("CycleEnd", d.CycleEnd);
    v("CutBegin", d.CutBegin);
    v("CutEnd", d.CutEnd);
    v("Reserved", d.Reserved);
    v("Index", d.Index);
}

// ---- Sample data file ----

template <typename V, RecordOf<CurvePoint> R>
void Fields(V& v, R& p) {
    v("Load", p.Load);
    v("Disp", p.Disp);
    v("Strength", p.Strength);
    v("Elong", p.Elong);
    v("Time", p.Time);
}

template <typename V, RecordOf<ResultRecord> R>
void Fields(V& v, R& r) {
    v("Load", r.Load);
    v("Disp", r.Disp);
    v("Strength", r.Strength);
    v("Elong", r.Elong);
    v("Time", r.Time);
    v("YieldMode", r.YieldMode);
    v("OffsetFraction", r.OffsetFraction);
    v("ElasticSlope", r.ElasticSlope);
    v("ElasticIntercept", r.ElasticIntercept);
    v("ReducedSlope", r.ReducedSlope);
    v("ReducedIntercept", r.ReducedIntercept);
    v("SpareValue", r.SpareValue);
    v("Modulus", r.Modulus);
    v("YoungModulus", r.YoungModulus);
    v("CheckOn", r.CheckOn);
    v("CheckIndex", r.CheckIndex);
    v("CheckAvgLoad", r.CheckAvgLoad);
    v("CheckAvgStrength", r.CheckAvgStrength);
    v("StrengthAtElong", r.StrengthAtElong);
    v("PeelAvgLoad", r.PeelAvgLoad);
    v("PeelAvgStrength", r.PeelAvgStrength);
    v("Speed", r.Speed);
    v("ReductionOfArea", r.ReductionOfArea);
    v("BendingStrength", r.BendingStrength);
    v("Reserved", r.Reserved);
    v("ZeroShift", r.ZeroShift);
    v("ZeroIndex", r.ZeroIndex);
    v("ElasticFrom", r.ElasticFrom);
    v("ElasticTo", r.ElasticTo);
    v("YieldIndex", r.YieldIndex);
    v("MaxIndex", r.MaxIndex);
    v("SpareIndex", r.SpareIndex);
    v("BreakIndex", r.BreakIndex);
    v("IntervalMaxIndex", r.IntervalMaxIndex);
    v("IntervalMinIndex", r.IntervalMinIndex);
    v("LastIndex", r.LastIndex);
    v("IntervalMax", r.IntervalMax);
    v("IntervalMin", r.IntervalMin);
    v("IntervalAvg", r.IntervalAvg);
    v("IntervalArea", r.IntervalArea);
    v("CurveArea", r.CurveArea);
}

template <typename V, RecordOf<PeelPeakSet> R>
void Fields(V& v, R& p) {
    v("Peaks", p.Peaks);
    v("Count", p.Count);
}

}  // namespace qirel::inspect
