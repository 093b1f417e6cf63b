#include "core/recording_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

#include "core/data_file.h"
#include "core/data_info.h"
#include "core/file_worker.h"
#include "core/fileio.h"
#include "core/history.h"
#include "core/write_failure.h"

namespace qirel {

namespace fs = std::filesystem;

void CompleteSampleRecords(DataInfoRecord& info, ResultRecord& result, std::span<const CurvePoint> points) {
    FillSegmentIndex(info, static_cast<std::int32_t>(points.size()));
    if (points.empty()) return;
    const CurvePoint& last = points.back();
    result.Load[kResultLast] = last.Load;
    result.Disp[kResultLast] = last.Disp;
    result.Time[kResultLast] = last.Time;
}

namespace {

// The 6,000 bytes of header and results for `points`.
Bytes HeadFor(DataInfoRecord info, ResultRecord result, std::span<const CurvePoint> points) {
    CompleteSampleRecords(info, result, points);
    return EncodeDataFile(info, result, {});
}

Bytes PointBytes(std::span<const CurvePoint> points) {
    Bytes out(points.size() * kCurvePointSize);
    std::uint8_t* p = out.data();
    for (const CurvePoint& pt : points) {
        EncodeCurvePoint(pt, p);
        p += kCurvePointSize;
    }
    return out;
}

}  // namespace

namespace {

// The reason of the last failure of the real disk's own calls on this thread
// (0: the file layer's LastFileError says it).
thread_local int tOwnError = 0;

class RealDisk final : public JournalDisk {
public:
    class Open final : public OpenFile {
    public:
        explicit Open(int fd) : fd_(fd) {}
        ~Open() override { ::close(fd_); }
        Open(const Open&) = delete;
        Open& operator=(const Open&) = delete;
        bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) override {
            const std::uint8_t* p = data.data();
            std::size_t n = data.size();
            auto at = static_cast<off_t>(offset);
            while (n > 0) {
                const ssize_t w = ::pwrite(fd_, p, n, at);
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) {
                    tOwnError = w < 0 ? errno : ENOSPC;
                    return false;
                }
                p += w;
                at += w;
                n -= static_cast<std::size_t>(w);
            }
            return true;
        }

    private:
        int fd_;
    };
    bool Replace(const fs::path& path, std::span<const std::uint8_t> bytes) override {
        tOwnError = 0;
        AtomicFileWriter file(path, NewFileAccess::Shared, AtLink::ReplaceLink);
        return file.Write(bytes) && file.Commit();
    }
    std::unique_ptr<OpenFile> OpenExisting(const fs::path& path) override {
        tOwnError = 0;
        // Never through a link, never cut, never waiting on a pipe put in
        // its place: only the regular file the rename just put there.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            tOwnError = errno;
            return nullptr;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            tOwnError = EINVAL;
            ::close(fd);
            return nullptr;
        }
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        return std::make_unique<Open>(fd);
    }
    FailedWrite Failure(const fs::path& path) override {
        return tOwnError != 0 ? FailedWriteOf(path.string(), tOwnError) : FailedWriteOf(path.string());
    }
};

}  // namespace

std::shared_ptr<JournalDisk> RealJournalDisk() {
    static const std::shared_ptr<JournalDisk> disk = std::make_shared<RealDisk>();
    return disk;
}

// The file as the writing thread (the file-work thread, or the caller
// without one) keeps it, and what it tells the caller.
struct RecordingJournal::File {
    File(fs::path p, std::shared_ptr<JournalDisk> d) : path(std::move(p)), disk(std::move(d)) {}

    const fs::path path;
    const std::shared_ptr<JournalDisk> disk;
    // The writer's own.
    std::unique_ptr<JournalDisk::OpenFile> out;
    std::size_t written = 0;
    bool failureKept = false;
    // Read by the caller.
    std::atomic<std::size_t> points{0};
    std::atomic<bool> failing{false};
    std::mutex lock;
    std::optional<FailedWrite> failure;  // the first of the recording, until taken
    DateTime failedAt;                   // when it happened
};

namespace {

// One update: `head` for all `total` points, and `fresh`, the points from
// `from` on. It adds to the file when the file holds exactly the points
// before `from`; else, when it has them all (`from` 0, or `before`, the
// points before `from`, given), the whole sample becomes the file through a
// new file and a rename. The file is never cut: an update that can do
// neither leaves it as it is, failing, and the next writes it whole.
template <class File>
void ApplyUpdate(File& f, const Bytes& head, std::size_t from, const std::optional<Bytes>& before, const Bytes& fresh,
                 std::size_t total) {
    bool ok;
    if (from != 0 && f.out && !f.failing.load() && from == f.written) {
        // The new points at the end first, then the header that counts them:
        // a kill between the two leaves the header of the update before.
        ok = f.out->WriteAt(kDataHeaderSize + from * kCurvePointSize, fresh) && f.out->WriteAt(0, head);
    } else if (from == 0 || before) {
        Bytes whole;
        whole.reserve(head.size() + (before ? before->size() : 0) + fresh.size());
        whole.insert(whole.end(), head.begin(), head.end());
        if (before) whole.insert(whole.end(), before->begin(), before->end());
        whole.insert(whole.end(), fresh.begin(), fresh.end());
        f.out.reset();
        ok = f.disk->Replace(f.path, whole);
        if (ok) {
            f.out = f.disk->OpenExisting(f.path);
            ok = f.out != nullptr;
        }
    } else {
        // The file does not hold what this update adds to (an update before
        // it failed): the next update writes it all.
        f.failing.store(true);
        f.points.store(0);
        return;
    }
    if (ok) {
        f.written = total;
        f.points.store(total);
        f.failing.store(false);
        return;
    }
    FailedWrite failed = f.disk->Failure(f.path);
    f.out.reset();
    f.written = 0;
    f.points.store(0);
    f.failing.store(true);
    if (!std::exchange(f.failureKept, true)) {
        const DateTime now = LocalNow();
        std::lock_guard<std::mutex> hold(f.lock);
        f.failure = std::move(failed);
        f.failedAt = now;
    }
}

}  // namespace

RecordingJournal::RecordingJournal() = default;
RecordingJournal::~RecordingJournal() = default;

void RecordingJournal::Begin(const fs::path& file) {
    Close();
    path_ = file;
    file_ = std::make_shared<File>(file, disk_);
    posted_ = 0;
    ticket_ = 0;
    postedAt_ = 0;
    last_.reset();
    failureReported_ = false;
    behind_ = false;
    behindTold_ = false;
}

bool RecordingJournal::Update(const DataInfoRecord& info, const ResultRecord& result,
                              std::span<const CurvePoint> points, double now, bool force) {
    if (!Active() || points.empty()) return true;
    if (!force && last_ && now - *last_ < kIntervalSeconds && now >= *last_) return true;
    const bool pending = worker_ && ticket_ != 0 && !worker_->Done(ticket_);
    if (pending && !force) {
        // The update before is still being written: this one waits for the
        // next, which takes every point since.
        if (now - postedAt_ >= kBehindSeconds) behind_ = true;
        return true;
    }
    const bool failing = file_->failing.load();
    if (!force && points.size() == posted_ && !failing) return true;
    last_ = now;
    const std::size_t from = failing || points.size() < posted_ ? 0 : posted_;
    // Forced behind an update still being written, it adds to what that one
    // leaves; should that one fail, it writes the whole sample instead.
    std::optional<Bytes> before;
    if (pending && from != 0) before = PointBytes(points.first(from));
    auto update = [f = file_, head = HeadFor(info, result, points), from, before = std::move(before),
                   fresh = PointBytes(points.subspan(from)), total = points.size()]() -> FileWorker::Completion {
        ApplyUpdate(*f, head, from, before, fresh, total);
        return nullptr;
    };
    if (!worker_) {
        update();
        posted_ = file_->failing.load() ? 0 : points.size();
        return !file_->failing.load();
    }
    const std::uint64_t ticket = worker_->Post(std::move(update), path_);
    if (ticket == 0) {
        behind_ = true;
        return true;
    }
    ticket_ = ticket;
    postedAt_ = now;
    posted_ = points.size();
    return true;
}

bool RecordingJournal::WriteSample(const fs::path& path, Bytes sample) {
    const std::shared_ptr<File> f = file_;
    Close();
    const auto written = std::make_shared<bool>(false);
    auto write = [f, path, sample = std::move(sample), written]() -> FileWorker::Completion {
        if (f) f->out.reset();
        std::error_code ec;
        // The journal is replaced whole; anything else of that name goes first.
        if (!fs::is_regular_file(fs::symlink_status(path, ec))) fs::remove(path, ec);
        AtomicFileWriter file(path);
        const bool ok = file.Write(std::span<const std::uint8_t>(sample)) && file.Commit();
        *written = ok;
        if (ok) return nullptr;
        return [failed = FailedWriteOf(path.string()), when = LocalNow()] {
            const HistoryStamp at(when);
            RecordWriteFailure(failed);
        };
    };
    if (!worker_) {
        FileWorker::Completion told = write();
        if (told) told();
        return *written;
    }
    if (const std::uint64_t t = worker_->Post(std::move(write))) ticket_ = t;
    return true;
}

void RecordingJournal::Close() {
    if (file_) {
        auto close = [f = file_]() -> FileWorker::Completion {
            f->out.reset();
            return nullptr;
        };
        if (worker_) {
            if (const std::uint64_t t = worker_->Post(close)) ticket_ = t;
        } else {
            close();
        }
    }
    path_.clear();
}

void RecordingJournal::Remove(const fs::path& file, std::function<void()> first) {
    auto remove = [file, first = std::move(first)]() -> FileWorker::Completion {
        std::error_code ec;
        if (first) first();
        fs::remove(file, ec);
        return nullptr;
    };
    if (worker_) {
        if (const std::uint64_t t = worker_->Post(std::move(remove), file)) ticket_ = t;
    } else {
        remove();
    }
}

bool RecordingJournal::WaitWritten(double seconds) {
    if (!worker_ || ticket_ == 0) return true;
    return worker_->WaitDone(ticket_, std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000)));
}

std::filesystem::path RecordingJournal::HeldBy() const {
    if (!worker_) return {};
    return worker_->RunningFile();
}

bool RecordingJournal::Failing() const { return file_ && file_->failing.load(); }

std::size_t RecordingJournal::PointsWritten() const { return file_ ? file_->points.load() : 0; }

std::optional<FailedWrite> RecordingJournal::TakeFailure(DateTime* when) {
    if (!file_) return std::nullopt;
    std::lock_guard<std::mutex> hold(file_->lock);
    if (when && file_->failure) *when = file_->failedAt;
    return std::exchange(file_->failure, std::nullopt);
}

bool RecordingJournal::TakeBehind() {
    if (!behind_ || behindTold_) return false;
    behindTold_ = true;
    return true;
}

std::optional<Bytes> RecoverableSampleBytes(std::span<const std::uint8_t> bytes, bool exact) {
    DataInfoRecord info;
    ResultRecord result;
    std::vector<CurvePoint> points;
    if (!DecodeDataFile(bytes, info, result, points)) return std::nullopt;
    const SampleSegmentIndex& x = info.Index;
    const std::int64_t stated = x.PointCount;
    if (x.SampleNo != 1 || x.Start != 0 || x.DataStart != static_cast<std::int32_t>(kDataHeaderSize) || stated < 0 ||
        static_cast<std::int64_t>(x.End) != static_cast<std::int64_t>(kDataHeaderSize) + 40 * stated)
        return std::nullopt;
    const auto length = static_cast<std::size_t>(x.End);
    if (exact && bytes.size() != length) return std::nullopt;
    if (static_cast<std::size_t>(stated) <= points.size()) {
        if (stated == 0) return std::nullopt;
        return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    }
    // The end of the last update did not reach the disk: the points present,
    // with the records completed for them.
    if (points.empty()) return std::nullopt;
    CompleteSampleRecords(info, result, points);
    return EncodeDataFile(info, result, points);
}

}  // namespace qirel
