// The files the program keeps in its own folder beside its settings files,
// by name: the lock of the running copy, the notes that let the next start
// clean up after a program that was killed, and the recording file of a test.
#pragma once

namespace qirel {

// The lock of the one copy that runs on this folder (mainwindow/single_copy_lock.h).
inline constexpr char kLockFileName[] = "qirel.lock";
// Every temporary file a write makes under a name, noted before it is made
// (core/fileio.h, NoteTemporaryFilesIn).
inline constexpr char kTemporaryNotesFileName[] = "qirel.temporaries";
// Where the sample of the recording file is being saved (core/recording.h).
inline constexpr char kSaveNoteFileName[] = "qirel.saving";
// The recording file of a test: its journal while it runs, the sample at its end.
inline constexpr char kTempDataFileName[] = "ANALOG.$$$";

}  // namespace qirel
