// The rules of the two result-item dialogs: the result view and spec setup
// (which items the grid shows for the current test kind, in which order,
// with which two spec texts) and the result item names (by item, test kind
// and language). What the dialogs show, what their boxes keep, where their
// arrow keys lead, and what their Adapt stores.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/arrow_key.h"

namespace qirel {

class LotResults;

inline constexpr int kSetupItems = 35;       // result items 0..34
inline constexpr int kSetupKinds = 7;        // test kinds 0..6
inline constexpr int kSetupBoxChars = 30;    // characters a text box takes while typing
inline constexpr int kSpecTextBytes = 29;    // code page 949 bytes a spec text keeps
inline constexpr int kItemNameBytes = 20;    // ... and an item name

// The gap of 90 twips before the first item of each group of rows (items
// 6, 7, 12, 17, 22, 26, 30 and 32); rows are 270 twips apart.
bool StartsItemGroup(int item);

// ---- Result view and spec setup ----

// One item row of the dialog.
struct SpecRowChoice {
    bool shown = false;  // the check box
    int order = -1;      // list index of the order list ("1".."35"); -1 none chosen
    std::string specA;   // the two spec boxes
    std::string specB;
    friend bool operator==(const SpecRowChoice&, const SpecRowChoice&) = default;
};
using SpecChoice = std::array<SpecRowChoice, kSetupItems>;

// The rows of test kind `kind` as the dialog shows them: ticked when the item
// is shown (Show not 0), the list entry of its order value (none for a value
// outside 0..34), the spec texts with zero bytes as blanks, trimmed.
SpecChoice ReadSpecChoice(int kind);

// Stores the rows into the table of `kind` (items 0..34; the other places
// and the other kinds stay): Show 1 or 0, Order the list index (an order
// list with no entry chosen keeps the stored value), the spec texts trimmed,
// left-aligned and padded with blanks.
void StoreSpecChoice(int kind, const SpecChoice& choice);

// What a spec box keeps when it is left: its text trimmed, then whole
// characters dropped from the end until it takes at most 29 bytes.
std::string CommitSpecText(std::string_view text);

// The arrow keys of the spec boxes (box 2i is the first spec text of item i,
// 2i + 1 the second).
// Up and Down move to the same spec column of the previous or next item,
// from item 0 to item 34 and back; Left and Right to the other box of the row.
int NextSpecBox(int box, ArrowKey key);

// Adapt of the dialog: stores the rows for `kind`, writes the settings file
// of `folder`, lays the result grid of `lot` out again and writes every
// loaded sample's row into it (nothing is computed again). False when the
// settings file could not be written (the settings in memory are stored all
// the same).
bool AdaptSpecChoice(const std::filesystem::path& folder, int kind, const SpecChoice& choice, LotResults& lot);

// The captions of the dialog in a language (0 Korean, else English).
struct SpecCaptions {
    std::string title;                // with the name of `kind`
    std::array<std::string, 6> heads;  // over the check boxes, names, order lists, two spec columns, units
    std::string warning;
    std::string ok, cancel, adapt;
};
SpecCaptions SpecSetupCaptions(int language, int kind);

// ---- Result item names ----

// What a name box keeps when it is left: trimmed, at most 20 bytes.
std::string CommitItemName(std::string_view text);

// The box Up (step -1) or Down (+1) moves to: items 0..34, wrapping.
int NextNameBox(int box, int step);

// The fixed description of an item beside its name box (e.g. "Width:").
std::string ItemDescription(int item, int language);

// The dialog's working copy of the names: items 0..34 of kinds 0..6 in both
// languages, taken from the settings (zero bytes as blanks, trimmed).
class ItemNameEditor {
public:
    ItemNameEditor();
    const std::string& Name(int item, int kind, int language) const;
    // The name as a box keeps it (CommitItemName).
    void SetName(int item, int kind, int language, std::string_view text);
    // Writes every name that differs from the settings' into the name table
    // (left-aligned, padded with blanks to 20 bytes); the others keep their
    // bytes.
    void Store() const;

private:
    static std::size_t At(int item, int kind, int language);
    std::array<std::string, kSetupItems * kSetupKinds * 2> names_;
};

// Adapt of the names dialog: stores the working copy, writes the settings
// file of `folder`, lays the result grid of `lot` out again with the new
// titles and writes every loaded sample's row. False when the file could not
// be written.
bool AdaptItemNames(const std::filesystem::path& folder, const ItemNameEditor& names, LotResults& lot);

struct ItemNameCaptions {
    std::string title;
    std::string ok, cancel, adapt;
};
ItemNameCaptions ItemNameDialogCaptions(int language);

}  // namespace qirel
