// The 35 result items of the program (0..34), with each item's name, report
// code, unit text, number format and value.
#pragma once

#include <cstdint>
#include <string>

#include "core/settings_record.h"
#include "core/test_kinds.h"

namespace qirel {

struct DataInfoRecord;
struct ResultRecord;
struct LoadedSample;

// The built-in name of a result item (the default of the item-name table);
// "" for an item outside 0..34 or a language other than 0 and 1.
std::string GetDefaultItemName(int language, int kind, int item);

// The short report code of an item; "" for items 32 and above (and below 0).
std::string GetItemCode(int item);

// The test kind whose names and per-length units the result columns show:
// that of loaded sample 0 while samples are loaded, else the settings' kind
// (a code outside 0..6 counts as 0).
int ShownItemsKind();

// The display strength unit as the result columns name it: "kgf/mm²" (in
// English "kgf/mm^2"), "MPa", a force per length ("kgf/mm") in the tear and
// peel tests.
std::string StressUnitText();

// The column title of an item: its cell of the item-name table for the shown
// kind and the language (zero bytes as blanks, trimmed); items 32..34 add
// their elongation, e.g. "Elong 100.0 %". "" for an item outside 0..99.
std::string GetItemTitle(int item);

// The unit text of an item in the display units ("" above 34): e.g. "mm",
// "cm^2", "mm/min", "kgf", "%", "sec", "MPa" (a force per length in the tear
// and peel tests), the Y quantity's unit for items 26..28 and "Y*X" for 29.
std::string GetItemUnit(int item);

// The number format of an item by the current kind's decimals ("#0.0" above
// 34; "" for items 26..29 when the Y quantity is not 0..3).
std::string GetItemFormat(int item);

// A section area wherever it is shown (the result grid's Section column and
// its statistics, the printed result table, the test-condition panel, the
// report's geometry block): with the decimals of the Section column (those of
// the displacement) or the area decimals where those are more, and more
// decimals where a non-zero area needs them to show its first three
// significant digits (0.0019635 cm² as "0.00196", without zeros beyond the
// column's decimals: 0.0025 as "0.0025"). An area that would need more than
// ten decimals is written with its significant digits ("1E-12"), as is one
// too large for fixed decimals.
std::string FormatSectionArea(double area);
// Whether result item `item` is the section area (FormatSectionArea).
bool IsAreaItem(int item);

// The value of an item for a loaded sample: sizes and speed from its
// information, point values from its curve (GetSamplePoint at the record's
// yield, maximum or break index, display units), the maximum load and
// strength and the break elongation and every other value from its results.
// 0 for an item outside 0..34.
double GetItemValue(int slot, const DataInfoRecord& info, const ResultRecord& result, int item);
// The same for a sample with its own records.
double GetItemValue(const LoadedSample& sample, int item);

// The value of an item from a pair of records alone (averages, deviations):
// point values from the result record's points 0 (yield), 1 (maximum) and
// 2 (break). 0 for an item outside 0..34.
double GetRecordItemValue(const DataInfoRecord& info, const ResultRecord& result, int item);

}  // namespace qirel
