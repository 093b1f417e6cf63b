// Apply of the graph setup dialog: the form goes into the graph setup of the
// edited test kind and into the display settings, and when the display units
// change every value held in display units is converted into the new ones.
//
// ApplyGraphSetup works on the records it is given and touches nothing else
// (no file, no window); ApplyGraphSetupToProgram runs it on the program's
// records, then saves the files and has the main window show the result.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "core/calibration_records.h"
#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/range_origins.h"
#include "core/settings_record.h"
#include "graph/graph_screen.h"
#include "graph/set_graph.h"

namespace qirel {

// The records that hold values in display units.
struct DisplayUnitRecords {
    SettingsRecord& settings;
    DataInfoRecord& info;        // the current test information (sample 0's while samples are loaded)
    DataInfoRecord& infoBackup;  // the current test information of before the loading
    MachineSetupRecord& machine;
    TestControlRecord& steps;
    std::array<LinearisationTable, 3>& tables;
    LoadedSampleSet& samples;
    // Where the axis ranges came from (core/range_origins.h); none: each is
    // converted from its stored value.
    AxisRangeOrigins* rangeOrigins = nullptr;
};
// Those of the program.
DisplayUnitRecords ProgramRecords();

struct GraphApplyResult {
    bool applied = false;  // false: the form named no test kind, or was refused; nothing changed
    // The field that the new units would take beyond the range of numbers
    // (the change is refused then); empty otherwise.
    std::string refused;
    // The range boxes as they show the stored ranges afterwards (in the
    // format of the decimals just stored).
    std::array<std::string, kSetGraphRangeBoxes> range;
    bool unitsChanged = false;
    // A value kept in "Calibrat.cfg" was converted (test speed, load rate,
    // step programme, A/D linearisation tables).
    bool calibrationConverted = false;
};

// Stores the form into the graph setup of form.kind, the rescale switches,
// the break point view and the display units, in this order:
// - the axis quantities, the second Y axis, grid-division counts and fixes,
//   inserted lines and their style, the decimals (a list or option group
//   showing no entry leaves its field as it was);
// - the ranges from the range boxes (a box still showing the dialog's text
//   keeps the stored value, unrounded; a pair whose width is beyond the range
//   of numbers keeps the stored pair), converted from the old to the new
//   units (load, displacement, strength, time; elongation never) and
//   ordered: a minimum above its maximum is swapped with it, equal ends
//   become a range of one unit in the new units; a stored value that nothing
//   has set since the last change of units is converted from the value and
//   units it was set in (r.rangeOrigins), so that a round trip of units
//   gives it back exactly;
// - the current test information and its backup (the backup only while
//   samples are loaded): speed, sizes, area, after-break values and step
//   programme copies, all kept in display units; the unit fields of the one
//   that is the next test's information take the new units;
// - the test speed and load rate, the record-start load and the targets, the
//   live limits and break thresholds of every test kind, the step programme
//   with its targets and speeds, the A/D linearisation tables;
// - every loaded sample: its test information and results (the lines of its
//   yield detection too) through its stored units into the new units, its
//   shown points rebuilt from its stored points (a sample without stored
//   points has its shown points converted directly).
// With unchanged units the values stay as they are.
GraphApplyResult ApplyGraphSetup(const GraphSetupForm& form, const DisplayUnitRecords& r);

// The first value of the records that the form's units would take beyond the
// range of numbers, tried on copies of the records, as "Record.Field" (the
// records "Settings", "Info", "Machine", "Steps", "Tables", and "Sample" for
// the loaded samples' information and results); empty when the units convert
// every value.
std::string UnitChangeLoses(const GraphSetupForm& form, const DisplayUnitRecords& r);
// What the operator is told when the units were not changed for `field` (as
// UnitChangeLoses names it): the value named as he sees it, by the box that
// shows it and where that box is.
std::string UnitChangeRefusedText(std::string_view field, int language);

// What Apply asks of the main window once the records are converted.
class GraphSetupHost {
public:
    virtual ~GraphSetupHost() = default;
    // The loaded samples' yield, maximum and break points taken again from
    // their rebuilt curves (as after reading them).
    virtual void TakeResultPointsFromCurves() = 0;
    // The test-condition panel shows the converted values and unit captions.
    virtual void SampleInfoView() = 0;
    // The caption of the second Y axis is shown or hidden.
    virtual void ShowSecondYAxisUnit(bool shown) = 0;
    virtual void RedrawAxes() = 0;
    virtual void BuildResultGrid() = 0;
    virtual void RecalcAllResults() = 0;
    // The loaded curves on the screen graph.
    virtual void DrawAllCurves() = 0;
    // The live value units and the elastic slope unit in the new units.
    virtual void ShowUnitCaptions() = 0;
};

// Apply on the program's records: ApplyGraphSetup, with the axis ranges kept
// while samples are loaded converted too; the result points from
// the rebuilt curves; the test-condition panel; "SetCh.cfg", and
// "Calibrat.cfg" when one of its values was converted, and "Datainfo.cfg"
// when the units changed while no sample is loaded (the current test
// information is then the next test's); the second Y axis caption; the
// graph, the result grid, the results and the curves redrawn; the unit
// captions. `keptRanges`: the screen graph's ranges kept at file open. New
// units that would take a value beyond the range of numbers are refused:
// nothing changes, and `refused` names the value.
GraphApplyResult ApplyGraphSetupToProgram(const GraphSetupForm& form, const std::filesystem::path& folder,
                                          GraphSetupHost& host, KeptAxisRanges& keptRanges);

}  // namespace qirel
