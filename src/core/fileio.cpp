#include "core/fileio.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace qirel {

std::optional<Bytes> ReadWholeFile(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    Bytes out;
    if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return out;
}

namespace {

bool WriteAll(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace

bool WriteInPlace(const fs::path& path, std::uint64_t offset, std::span<const std::uint8_t> data,
                  std::uint64_t minLength) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) >= minLength;
    if (ok) {
        ssize_t n;
        do {
            n = ::pwrite(fd, data.data(), data.size(), static_cast<off_t>(offset));
        } while (n < 0 && errno == EINTR);
        ok = n == static_cast<ssize_t>(data.size());
    }
    if (::close(fd) != 0) ok = false;
    return ok;
}

AtomicFileWriter::AtomicFileWriter(const fs::path& path) : path_(path) {
    thread_local std::mt19937_64 rng{std::random_device{}()};
    tmp_ = path;
    tmp_ += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(rng() % 1000000);
    fd_ = ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::Discard() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(tmp_.c_str());
}

bool AtomicFileWriter::Write(std::span<const std::uint8_t> data) {
    if (fd_ < 0) return false;
    if (!WriteAll(fd_, data.data(), data.size())) {
        Discard();
        return false;
    }
    return true;
}

bool AtomicFileWriter::Write(std::string_view data) {
    return Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

bool AtomicFileWriter::Commit(FileFlush flush) {
    if (fd_ < 0) return false;
    bool ok = flush == FileFlush::None || ::fsync(fd_) == 0;
    ok = (::close(fd_) == 0) && ok;
    fd_ = -1;
    if (ok) ok = std::rename(tmp_.c_str(), path_.c_str()) == 0;
    if (!ok) ::unlink(tmp_.c_str());
    return ok;
}

bool WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> data) {
    AtomicFileWriter file(path);
    return file.Write(data) && file.Commit();
}

bool WriteFileAtomic(const fs::path& path, std::string_view data) {
    return WriteFileAtomic(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

bool AppendToFile(const fs::path& path, std::string_view data) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    ok = (::close(fd) == 0) && ok;
    return ok;
}

}  // namespace qirel
