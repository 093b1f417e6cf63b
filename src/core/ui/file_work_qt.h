// The program's file-work thread (core/file_worker.h) and the message
// history's own on the event loop: the completions of their jobs run on the
// thread of this object (the event thread) as soon as the loop gets to
// them. The program makes one for its life and hands it over
// (core/file_work.h, the recording).
#pragma once

#include <QObject>

#include <functional>
#include <string_view>

#include "core/file_worker.h"

namespace qirel {

class FileWorkQt : public QObject {
public:
    explicit FileWorkQt(std::size_t capacity = FileWorker::kDefaultCapacity, QObject* parent = nullptr);
    // No completion is called any more; the records in use stop handing work
    // to it when it is theirs; then the thread ends as FileWorker's does
    // (after at most FileWorker::kEndWait).
    ~FileWorkQt() override;

    FileWorker& Worker() { return worker_; }
    FileWorker& HistoryWorker() { return history_; }

    // Makes them the threads of the records in use (core/file_work.h), with
    // the crosshead's watch and the status bar's notice; Release takes them
    // back from them while they are its own.
    void HandTo(std::function<bool()> crossheadMayMove, std::function<void(std::string_view)> notice);
    void Release();

private:
    FileWorker worker_;
    FileWorker history_;
};

}  // namespace qirel
