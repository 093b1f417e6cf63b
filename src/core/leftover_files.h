// What writes and tests that were killed before they finished (a power cut,
// the program ended by force) left behind: their temporary files, which the
// notes name, removed at start-up, and the samples among them, offered to
// the operator.
//
// Nothing here reads the program's records or writes the history: the
// sweep and the search of samples may run on any thread, and they return
// what they did for the caller to tell.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/fileio.h"
#include "core/language.h"
#include "core/program_files.h"
#include "core/recording.h"

namespace qirel {

// The program folder, its "Data", "ERP" and "Message" folders and every
// data, result and ERP folder the settings name (tSettings(), read before):
// the folders where a complete sample that a killed write left stays to be
// offered.
std::vector<std::filesystem::path> LeftoverFolders(const std::filesystem::path& programFolder);

// What the sweep did.
struct LeftoverSweep {
    std::vector<std::filesystem::path> removed;  // temporary files of killed writes
    std::vector<FailedWrite> notRemoved;         // the system refused their removal, and why
    std::vector<RefusedNote> refused;            // notes not followed, and why
    // The save note, removed: its recording file holds no sample.
    std::optional<std::filesystem::path> saveNoteRemoved;
};

// Sweeps what killed writes left: of the temporary files the notes of the
// program folder name (NoteTemporaryFilesIn, "qirel.temporaries"), those of
// this computer's writes whose process ended and that are still regular files
// of that name (see SweepNotedTemporaryFiles) are removed, except complete
// samples in `sampleFolders` (LeftoverFolders): a data file whose save was
// killed at its last step stays for FindLeftSamples. Nothing the notes do
// not name is touched. A save note ("qirel.saving") left without a sample in
// the recording file goes (one refused by ReadRecordingSaveNote stays, told).
// Never throws.
LeftoverSweep SweepLeftoverFiles(const std::filesystem::path& programFolder,
                                 const std::vector<std::filesystem::path>& sampleFolders);

// The texts of the history lines about leftover files.
inline constexpr LanguageText kLeftoverRemoved{"남은 파일 지움: ", "Leftover Removed: "};
inline constexpr LanguageText kLeftoverKilledWrite{" (중단된 쓰기)", " (a write that was killed)"};
inline constexpr LanguageText kLeftoverNothingToSave{" (저장할 시료 없음)", " (no sample left to save)"};
inline constexpr LanguageText kLeftoverNotRemoved{"남은 파일 못 지움: ", "Leftover Not Removed: "};
inline constexpr LanguageText kLeftoverNoteRefused{"남은 기록 거부: ", "Leftover Note Refused: "};

// The history lines of a sweep, one for each file removed or not, and for
// each note refused, in `language`.
std::vector<std::string> LeftoverSweepHistory(const LeftoverSweep& sweep, int language = kLanguageEnglish);

// A sample that a killed program left behind.
struct LeftSample {
    Bytes bytes;                                // the sample data file to save
    std::vector<std::filesystem::path> files;   // the files that hold it (and its save note)
    std::string testDate;                       // "yyyy-mm-dd hh:mm:ss" of its header
    std::int32_t points = 0;
    // A recording whose save had written its data file, which holds the
    // sample whole, byte for byte: the save, whose later steps are still to
    // be done. Such a sample is saved already.
    std::optional<RecordingSaveNote> saved;
};

// The samples left behind: the recording file "ANALOG.$$$" of the program
// folder (a test that did not end, cut to the points its journal states, or
// one whose save was under way, with its save note) and the complete
// temporary copies of samples that the notes name. Files of the same test
// (the same test date) are one sample, the one with the most points. A save
// note that is refused joins `refused` (the sample is then offered as any).
// Never throws.
std::vector<LeftSample> FindLeftSamples(const std::filesystem::path& programFolder,
                                        std::vector<RefusedNote>* refused = nullptr);

// Whether the recording file of the program folder holds a sample (with at
// least one point) that FindLeftSamples would offer.
bool RecordingFileHoldsASample(const std::filesystem::path& programFolder);

}  // namespace qirel
