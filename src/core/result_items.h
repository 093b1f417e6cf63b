// The two fixed vocabularies of the program: the seven test kinds and the 35
// result items, with each item's name, report code, unit text, number format
// and value, and the unit conversion of a result record's points.
#pragma once

#include <cstdint>
#include <string>

namespace qirel {

struct DataInfoRecord;
struct ResultRecord;

// Test kind codes.
enum TestKindCode : std::int16_t {
    kTension = 0,
    kCompression = 1,
    kBending4Point = 2,
    kBending3Point = 3,
    kTear = 4,
    kPeel = 5,
    kStepTest = 6,
};

// The name of a test kind in the current language (Korean for language 0,
// English for any other value); "" for a code outside 0..6.
std::string GetTestKindName(int kind);
// The same in a given language.
std::string GetTestKindName(int kind, int language);

// The built-in name of a result item (the default of the item-name table);
// "" for an item outside 0..34 or a language other than 0 and 1.
std::string GetDefaultItemName(int language, int kind, int item);

// The short report code of an item; "" for items 32 and above (and below 0).
std::string GetItemCode(int item);

// The test kind whose names and per-length units the result columns show:
// that of loaded sample 0 while samples are loaded, else the settings' kind
// (a code outside 0..6 counts as 0).
int ShownItemsKind();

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

// The value of an item for a loaded sample: sizes and speed from its
// information, point values from its curve (GetSamplePoint at the record's
// yield, maximum or break index, display units), the maximum load and
// strength and the break elongation and every other value from its results.
// 0 for an item outside 0..34.
double GetItemValue(int slot, const DataInfoRecord& info, const ResultRecord& result, int item);

// The value of an item from a pair of records alone (averages, deviations):
// point values from the result record's points 0 (yield), 1 (maximum) and
// 2 (break). 0 for an item outside 0..34.
double GetRecordItemValue(const DataInfoRecord& info, const ResultRecord& result, int item);

// Load, displacement and time of the result points 0..3 from the record's
// stored units into the display units; nothing else changes.
void ConvertResultToDisplay(const DataInfoRecord& info, ResultRecord& result);

// The result points 0..3 back into the record's stored units: load,
// displacement, strength (a force per length for tear and peel), time, and the
// elongation recomputed from the converted displacement and the record's gauge
// length as it stands (0 when that is 0).
void ConvertResultToStored(const DataInfoRecord& info, ResultRecord& result);

}  // namespace qirel
