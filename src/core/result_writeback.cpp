#include "core/result_writeback.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/bytes.h"
#include "core/data_file.h"

namespace qirel {

ResultRecord StoredResultOf(const LoadedSample& sample, const InfoUnits& display) {
    DataInfoRecord info = sample.Info;
    ResultRecord result = sample.Result;
    ConvertInfoToStored(info, display);
    ConvertResultToStored(info, result, display);
    return result;
}

namespace {

// One positioned write of all of `bytes` at `offset`; an interrupted write is
// asked again, a short one is a failure.
bool WriteAt(int fd, const Bytes& bytes, off_t offset) {
    ssize_t n;
    do {
        n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(bytes.size());
}

}  // namespace

ResultWriteBack WriteBackResult(const LoadedSample& sample, const InfoUnits& display) {
    if (sample.Format == kFormatText) return ResultWriteBack::InMemoryOnly;
    if (sample.Format != kFormatBinary || sample.File.empty()) return ResultWriteBack::Failed;

    ByteWriter w(kResultRecordSize);
    WriteResultRecord(w, StoredResultOf(sample, display));
    if (w.size() != kResultRecordSize) return ResultWriteBack::Failed;

    const int fd = ::open(sample.File.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return ResultWriteBack::Failed;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              st.st_size >= static_cast<off_t>(kResultRecordOffset + kResultRecordSize);
    ok = ok && WriteAt(fd, w.bytes(), static_cast<off_t>(kResultRecordOffset));
    if (::close(fd) != 0) ok = false;
    return ok ? ResultWriteBack::Written : ResultWriteBack::Failed;
}

ResultWriteBack WriteBackResult(const LoadedSample& sample) { return WriteBackResult(sample, SettingsUnits()); }

}  // namespace qirel
