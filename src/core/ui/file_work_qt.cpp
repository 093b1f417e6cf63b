/*
 * Owns two file-work threads and sends each one's completions back to this object's thread as
 * queued calls. HandTo installs both workers, with the watch and the notice, as the records' file
 * work. Release and the destructor take back only what still points here.
 */
#include "core/ui/file_work_qt.h"

#include <QMetaObject>

#include "core/file_work.h"

namespace qirel {

FileWorkQt::FileWorkQt(std::size_t capacity, QObject* parent)
    : QObject(parent), worker_(capacity), history_(capacity) {
    // Called on the working thread: a queued call to this object's thread.
    for (FileWorker* worker : {&worker_, &history_})
        worker->SetCompletionWake([this, worker] {
            // The queued call runs on this object's thread, not on the working thread that wakes
            // it.
            QMetaObject::invokeMethod(this, [worker] { worker->RunCompletions(); }, Qt::QueuedConnection);
        });
}

FileWorkQt::~FileWorkQt() {
    // The wakes are cleared before Release, so no completion is queued once destruction has begun.
    worker_.SetCompletionWake(nullptr);
    history_.SetCompletionWake(nullptr);
    Release();
}

void FileWorkQt::HandTo(std::function<bool()> crossheadMayMove, std::function<void(std::string_view)> notice) {
    SetFileWorker(&worker_);
    SetHistoryFileWorker(&history_);
    SetFileWorkWatch(std::move(crossheadMayMove));
    SetFileWorkNotice(std::move(notice));
}

void FileWorkQt::Release() {
    if (FileWork().historyWorker == &history_) SetHistoryFileWorker(nullptr);
    // The worker, the watch and the notice are handed over together, so they are taken back only
    // while the installed worker is this object's own.
    if (FileWork().worker != &worker_) return;
    SetFileWorker(nullptr);
    SetFileWorkWatch(nullptr);
    SetFileWorkNotice(nullptr);
}

}  // namespace qirel
