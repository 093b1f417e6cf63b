#include "core/ui/file_work_qt.h"

#include <QMetaObject>

#include "core/file_work.h"

namespace qirel {

FileWorkQt::FileWorkQt(std::size_t capacity, QObject* parent) : QObject(parent), worker_(capacity) {
    // Called on the file-work thread: a queued call to this object's thread.
    worker_.SetCompletionWake([this] {
        QMetaObject::invokeMethod(this, [this] { worker_.RunCompletions(); }, Qt::QueuedConnection);
    });
}

FileWorkQt::~FileWorkQt() {
    worker_.SetCompletionWake(nullptr);
    Release();
}

void FileWorkQt::HandTo(std::function<bool()> crossheadMayMove, std::function<void(std::string_view)> notice) {
    SetFileWorker(&worker_);
    SetFileWorkWatch(std::move(crossheadMayMove));
    SetFileWorkNotice(std::move(notice));
}

void FileWorkQt::Release() {
    if (FileWork().worker != &worker_) return;
    SetFileWorker(nullptr);
    SetFileWorkWatch(nullptr);
    SetFileWorkNotice(nullptr);
}

}  // namespace qirel
