/*
 * Keeps one small text record per program folder in a folder of the user's own, written whole and
 * read back with checks before it is trusted. LastStopRecordFolder and LastStopRecordFile choose
 * the path. EncodeLastStopRecord and DecodeLastStopRecord turn the record into five newline-ended
 * lines of hex-coded fields and back. WriteLastStopRecord and ReadLastStopRecord move that text
 * through the file. Writer and reader both require the folder to pass OwnFolder, and the decoder
 * refuses a record whose folder field differs from the program folder it is given, so two folders
 * whose paths hash alike cannot swap records.
 */
#include "machine/last_stop_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qirel {

namespace fs = std::filesystem;

namespace {

// The decoder compares the first line with this text exactly; a file starting with any other line
// is not a record.
constexpr std::string_view kFirstLine = "Qirel last stop 1";
// More than any record holds: a larger file is none.
constexpr std::size_t kMaxRecordBytes = 8192;

// Writes two lowercase hex digits per byte, high nibble first, so the byte 0x41 becomes "41". Any
// bytes, newlines and spaces included, then fit on one line of the record.
std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0f];
    }
    return out;
}

// The inverse of Hex, taking only what Hex writes: an odd length or any digit outside 0-9 and
// lowercase a-f gives none. So "4" and "4A" fail, while "" decodes to an empty string.
std::optional<std::string> Unhex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = digit(text[i]);
        const int lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

// FNV-1a over the folder's path: the record's file name.
std::uint64_t PathHash(const fs::path& folder) {
    // These are the 64-bit FNV-1a offset basis and prime; each byte is XORed in before the
    // multiply, and the product wraps modulo 2^64.
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : folder.string()) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// A folder the user alone owns and can write: a real folder, not a link.
bool OwnFolder(const fs::path& folder) {
    struct stat st {};
    // lstat does not follow a symbolic link, so a link standing at the folder's name is seen as a
    // link and fails S_ISDIR.
    if (::lstat(folder.c_str(), &st) != 0) return false;
    // Both the group and the other write bits must be clear; read and search bits for others are
    // allowed.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string SystemReason(int error) { return std::strerror(error); }

}  // namespace

fs::path LastStopRecordFolder(const char* runtimeDir) {
    // A relative or empty XDG_RUNTIME_DIR is ignored, as is a null pointer for an unset variable.
    // This folder is not tested here; the writer and the reader test it with OwnFolder.
    if (runtimeDir && runtimeDir[0] == '/') return fs::path(runtimeDir) / "qirel";
    const std::string uid = std::to_string(::geteuid());
    const fs::path run = fs::path("/run/user") / uid;
    if (OwnFolder(run)) return run / "qirel";
    // The /tmp fallback is only a name here: WriteLastStopRecord makes it with mode 0700 and
    // refuses it unless it passes OwnFolder.
    return fs::path("/tmp") / ("qirel-" + uid);
}

fs::path LastStopRecordFile(const fs::path& recordFolder, const fs::path& programFolder) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::uint64_t h = PathHash(programFolder);
    std::string name(16, '0');
    // Fills the digits from the right, lowest nibble last, zero-padded to 16, so a hash of 0x1f
    // gives "last-stop-000000000000001f".
    for (int i = 15; i >= 0; --i, h >>= 4) name[static_cast<std::size_t>(i)] = kDigits[h & 0x0f];
    return recordFolder / ("last-stop-" + name);
}

fs::path LastStopRecordFile(const fs::path& programFolder) {
    return LastStopRecordFile(LastStopRecordFolder(std::getenv("XDG_RUNTIME_DIR")), programFolder);
}

std::string EncodeLastStopRecord(const LastStopRecord& record, const fs::path& programFolder) {
    std::string text(kFirstLine);
    text += "\nfolder " + Hex(programFolder.string());
    text += "\nport " + Hex(record.port);
    text += "\nline " + Hex(record.lineSettings);
    text += "\nstop " + Hex(record.stop);
    text += "\n";
    return text;
}

std::optional<LastStopRecord> DecodeLastStopRecord(std::string_view text, const fs::path& programFolder) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Every line, the last included, must end in a newline, so text whose final newline is
        // missing is refused. Empty text gives no lines and fails the count below.
        if (end == std::string_view::npos) return std::nullopt;  // cut short
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (lines.size() != 5 || lines[0] != kFirstLine) return std::nullopt;
    const auto field = [&lines](std::size_t i, std::string_view key) -> std::optional<std::string> {
        const std::string_view line = lines[i];
        // The key must be followed by exactly one space: "port" matches "port 41" but neither
        // "portx 41" nor a bare "port".
        if (line.size() < key.size() + 1 || line.substr(0, key.size()) != key || line[key.size()] != ' ')
            return std::nullopt;
        return Unhex(line.substr(key.size() + 1));
    };
    const auto folder = field(1, "folder");
    const auto port = field(2, "port");
    const auto line = field(3, "line");
    const auto stop = field(4, "stop");
    if (!folder || !port || !line || !stop || *folder != programFolder.string()) return std::nullopt;
    // The port and the stop must be non-empty, and the port may hold no NUL byte; the line
    // settings may be empty.
    if (port->empty() || stop->empty() || port->find('\0') != std::string::npos) return std::nullopt;
    return LastStopRecord{*port, *line, *stop};
}

bool WriteLastStopRecord(const fs::path& file, const LastStopRecord& record, const fs::path& programFolder,
                         std::string& reason) {
    const fs::path folder = file.parent_path();
    // An existing entry is accepted here and then judged by OwnFolder, which also refuses a link
    // or a plain file left at that name.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        reason = folder.string() + ": " + SystemReason(errno);
        return false;
    }
    if (!OwnFolder(folder)) {
        reason = folder.string() + ": not a folder of this user's alone";
        return false;
    }
    static std::atomic<unsigned> counter{0};
    // The process id and a per-process counter keep two writers, in this or another process, from
    // picking the same temporary name. The leading dot sets it apart from the last-stop- names.
    const fs::path temporary =
        folder / ("." + file.filename().string() + "." + std::to_string(::getpid()) + "." +
                  std::to_string(counter.fetch_add(1)) + ".tmp");
    // With O_EXCL and O_NOFOLLOW the open fails on any file or link already at the temporary name
    // instead of writing through it.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason = temporary.string() + ": " + SystemReason(errno);
        return false;
    }
    const std::string text = EncodeLastStopRecord(record, programFolder);
    std::size_t written = 0;
    int error = 0;
    // A short write continues from where it stopped, and EINTR retries; any other error ends the
    // loop and is reported.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            error = errno;
            break;
        }
    }
    // The data is pushed to storage before the rename publishes the file under the record's name.
    if (error == 0 && ::fdatasync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    // rename replaces any older record in one step, so a reader sees either the old record or the
    // new one.
    if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) error = errno;
    // On any failure the temporary file is removed, and the reason names the record file with the
    // first error seen.
    if (error != 0) {
        ::unlink(temporary.c_str());
        reason = file.string() + ": " + SystemReason(error);
        return false;
    }
    return true;
}

std::optional<LastStopRecord> ReadLastStopRecord(const fs::path& file, const fs::path& programFolder) {
    if (!OwnFolder(file.parent_path())) return std::nullopt;
    // O_NOFOLLOW refuses a link at the record's name, and O_NONBLOCK keeps the open from waiting
    // on a FIFO placed there.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::string text;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
              static_cast<std::size_t>(st.st_size) <= kMaxRecordBytes;
    // The buffer is one byte larger than the limit, so a file that grew after fstat shows up as
    // too long within a single read.
    char buf[kMaxRecordBytes + 1];
    while (ok) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        text.append(buf, static_cast<std::size_t>(n));
        if (text.size() > kMaxRecordBytes) ok = false;
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return DecodeLastStopRecord(text, programFolder);
}

}  // namespace qirel
