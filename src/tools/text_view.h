// The logic of the ASCII conversion dialog `dlgTextview`: which loaded sample
// is chosen, its conversion into rows (Apply), and the text export of those
// rows (Save). The dialog's controls stay in the window, which this logic
// drives through TextViewWindow; the operator is asked through the prompts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/prompts.h"
#include "core/result_record.h"
#include "tools/text_export.h"

namespace qirel {

// What the logic asks of the dialog's window.
class TextViewWindow {
public:
    virtual ~TextViewWindow() = default;
    // SaveTextOptions: the controls into tSettings().TextExport, then the
    // settings file.
    virtual void SaveTextOptions() = 0;
    // BuildTextGridHeader: title and unit rows, columns, for the ticked
    // columns (a grid without a ticked column keeps its previous layout).
    virtual void BuildTextGridHeader() = 0;
    // ShowTextPage after a conversion: the rows from the first one on.
    virtual void ShowTextPage() = 0;
    // The progress bar `prbDataRead`: shown or hidden, and its value.
    virtual void ShowProgress(bool shown) = 0;
    virtual void SetProgress(int percent) = 0;
    // The hourglass pointer on or off (the calls nest).
    virtual void SetBusy(bool busy) = 0;
};

class TextView {
public:
    TextView(Prompts& prompts, TextViewWindow& window);

    // ---- The dialog's state ----

    // `nSelSlot`: the sample chosen in the list (0 on opening).
    int SelectedSlot() const { return selSlot_; }
    // `nConvSlot`: the sample of the last conversion (-1 before the first).
    int ConvertedSlot() const { return convSlot_; }
    // `bConverted`: a conversion was made since the dialog opened.
    bool Converted() const { return converted_; }
    // `nRowCount`: the usable point count of the chosen sample, set when it
    // is chosen; after a conversion, the number of rows kept.
    std::int32_t RowCount() const { return rowCount_; }
    // `aTextRows`: the rows of the last conversion (display units).
    const std::vector<CurvePoint>& Rows() const { return rows_; }

    // The layout of the grid's title and unit rows: the settings' columns,
    // the strength unit of the chosen sample's test kind (the current test
    // kind with no sample loaded).
    TextExportLayout GridLayout() const;

    // ---- Events ----

    // Click of `cboFilename`: another sample chosen; its usable point count
    // becomes the row count. Nothing is converted.
    void SelectSample(int slot);
    // Click of `cmdOk`: stores the options and converts the chosen sample;
    // with no sample loaded, the grid's header is laid out and the operator
    // is told to open a file.
    void Apply();
    // Click of `cmdSave`: stores the options, asks for the file (the
    // sample's name with ".txt" or ".csv") and exports.
    void Save();

    // ---- Procedures ----

    // The rows of the sample in `slot`, with the options now stored.
    void ConvertSample(int slot);
    // Writes the export of the rows to `path`, converting first when no
    // conversion was made or another sample is chosen since. An existing
    // file is replaced only on Yes to the overwrite question, and only once
    // the whole new file is written; a file that cannot be written is
    // reported and leaves nothing behind. True when the file was written.
    bool WriteTextExport(const std::string& path, int slot);

    // The name the save dialog proposes: the sample's path less its last four
    // characters (its extension), trimmed, with ".txt" for file kind 0 and
    // ".csv" otherwise.
    static std::string DefaultExportName(std::string_view samplePath, int fileKind);

private:
    void ShowNoSampleMessage();

    Prompts& prompts_;
    TextViewWindow& window_;
    int selSlot_ = 0;
    int convSlot_ = -1;
    bool converted_ = false;
    std::int32_t rowCount_ = 0;
    std::vector<CurvePoint> rows_;
};

}  // namespace qirel
