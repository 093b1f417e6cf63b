// What writes and tests that were killed before they finished (a power cut,
// the program ended by force) left behind: their temporary files, removed at
// start-up, and the samples among them, offered to the operator.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/bytes.h"

namespace qirel {

// The program folder, its "Data", "ERP" and "Message" folders and every
// data, result and ERP folder the settings name (tSettings(), read before).
std::vector<std::filesystem::path> LeftoverFolders(const std::filesystem::path& programFolder);

// The file of the program folder in which the program notes every other
// folder its writes make temporary files in (see NoteTemporaryFoldersIn).
inline constexpr const char* kTemporaryNotesFileName = "qirel.temporaries";

// Sweeps those folders: each loses the temporary files that writes of this
// program left behind when their process ended before them (see
// IsTemporaryFileOfEndedWrite), except complete samples: a data file whose
// save was killed at its last step stays for FindLeftSamples. Then every
// other folder the notes name (a Save As, a lot list or a text export into a
// folder of the operator's choice) loses every such file, samples too (a
// copy whose source stays, or a test whose recording file holds it); the
// notes keep only the folders where a writer still running has one. A save
// note left without a sample in the recording file goes. Returns how many
// were removed; never throws.
int SweepLeftoverFiles(const std::filesystem::path& programFolder);

// A sample that a killed program left behind.
struct LeftSample {
    Bytes bytes;                                // the sample data file to save
    std::vector<std::filesystem::path> files;   // the files that hold it (and its save note)
    std::string testDate;                       // "yyyy-mm-dd hh:mm:ss" of its header
    std::int32_t points = 0;
    // A recording whose save had written its data file: the file that holds
    // the sample whole, byte for byte, and the lot list that takes its line
    // (empty: none). Such a sample is saved already.
    std::string savedAs;
    std::string lotFile;
};

// The samples left behind: the recording file "ANALOG.$$$" of the program
// folder (a test that did not end, cut to the points its journal states, or
// one whose save was under way, with its save note) and the complete
// temporary copies of samples in the leftover folders. Files of the same test
// (the same test date) are one sample, the one with the most points. Never
// throws.
std::vector<LeftSample> FindLeftSamples(const std::filesystem::path& programFolder);

// Whether the recording file of the program folder holds a sample (with at
// least one point) that FindLeftSamples would offer.
bool RecordingFileHoldsASample(const std::filesystem::path& programFolder);

}  // namespace qirel
