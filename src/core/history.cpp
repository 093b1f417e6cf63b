#include "core/history.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "core/codepage.h"
#include "core/file_work.h"
#include "core/file_worker.h"
#include "core/fileio.h"
#include "core/language.h"
#include "core/numfmt.h"
#include "core/settings_record.h"
#include "core/write_failure.h"

namespace qirel {


namespace {

// Keeps the last `maxChars` characters (UTF-8 sequences) of `s`.
void KeepLastChars(std::string& s, std::size_t maxChars) {
    if (s.size() <= maxChars) return;  // never more characters than bytes
    std::size_t count = 0;
    for (std::size_t i = s.size(); i-- > 0;) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) != 0x80 && ++count == maxChars) {
            s.erase(0, i);
            return;
        }
    }
}

// The append of one line to its file, as the file-work thread (or, without
// one, the caller) runs it. A failure is told once until an append succeeds
// again; a missing "Message" folder is no failure (the history then has no
// file, as before the start-up's folder check made it).
FileWorker::Job AppendJob(std::filesystem::path file, std::string bytes,
                          std::shared_ptr<FileWorkRoute::FailingFiles> failing,
                          std::shared_ptr<std::atomic<std::size_t>> done) {
    return [file = std::move(file), bytes = std::move(bytes), failing = std::move(failing),
            done = std::move(done)]() -> FileWorker::Completion {
        // Done with, whatever comes of it (a failure is told).
        struct Count {
            std::atomic<std::size_t>* done;
            ~Count() {
                if (done) ++*done;
            }
        } count{done.get()};
        if (AppendToFile(file, bytes)) {
            std::lock_guard<std::mutex> hold(failing->lock);
            failing->files.erase(file);
            return nullptr;
        }
        FailedWrite failed = FailedWriteOf(file.string());
        std::error_code ec;
        if (LastFileErrorCode() == ENOENT && !std::filesystem::is_directory(file.parent_path(), ec)) return nullptr;
        {
            std::lock_guard<std::mutex> hold(failing->lock);
            if (!failing->files.insert(file).second) return nullptr;
        }
        return [failed = std::move(failed), when = LocalNow()] {
            const HistoryStamp at(when);
            RecordWriteFailure(failed);
            ShowFileWorkNotice(HistoryFailingText(failed, tSettings().Language));
        };
    };
}

// Lines the full queue refused: once it has room again, a line of their
// number comes first.
void TellDroppedLines(const DateTime& when) {
    FileWorkRoute& r = FileWork();
    FileWorker* const worker = HistoryFileWorker();
    if (r.historyLinesDropped == 0 || !worker || !worker->HasRoom()) return;
    const std::size_t n = std::exchange(r.historyLinesDropped, 0);
    r.historyOverflowTold = false;
    static constexpr LanguageText kNotSaved{"저장 못 한 기록 줄: ", "History Lines Not Saved: "};
    static constexpr LanguageText kDiskBehind{" (디스크가 따라가지 못함)", " (the disk did not keep up)"};
    const int language = tSettings().Language;
    WriteHistoryAt(std::string(kNotSaved.In(language)) + std::to_string(n) + std::string(kDiskBehind.In(language)), when);
}

// The line (its bytes in the file) goes to the file-work thread, or is
// appended at once without one.
void AppendLine(const std::filesystem::path& file, std::string bytes) {
    FileWorkRoute& r = FileWork();
    FileWorker* const worker = HistoryFileWorker();
    FileWorker::Job job = AppendJob(file, std::move(bytes), r.historyFailing, worker ? r.historyLinesDone : nullptr);
    if (!worker) {
        if (FileWorker::Completion told = job()) told();
        return;
    }
    if (r.historyLinesDropped == 0 && worker->TryPost(std::move(job), file) != 0) {
        ++r.historyLinesPosted;
        return;
    }
    // The queue is full (or lines are already missing, which this one must
    // not overtake): the line stays in the buffer and the box only.
    ++r.historyLinesDropped;
    if (std::exchange(r.historyOverflowTold, true)) return;
    RecordWriteFailure(FailedWrite{file.string(), "the disk does not keep up: lines are not written"});
    ShowFileWorkNotice(HistoryBehindText(file, tSettings().Language));
}

}  // namespace

namespace {

constexpr LanguageText kUnwrittenLines{"줄이 지난 실행에서 기록되지 않았습니다",
                                       " lines of the last run were not written"};

// What the record holds: the number, a line feed, the program folder.
std::string UnwrittenRecordBytes(std::size_t lines, const std::filesystem::path& programFolder) {
    return std::to_string(lines) + "\n" + programFolder.string();
}

std::size_t UnwrittenRecordLines(const Bytes& bytes, const std::filesystem::path& programFolder) {
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t feed = text.find('\n');
    if (feed == std::string::npos || text.substr(feed + 1) != programFolder.string()) return 0;
    std::size_t lines = 0;
    const auto r = std::from_chars(text.data(), text.data() + feed, lines);
    return r.ec == std::errc{} && r.ptr == text.data() + feed ? lines : 0;
}

}  // namespace

std::filesystem::path UnwrittenHistoryLinesRecord(const std::filesystem::path& programFolder) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/') return {};
    // FNV-1a of the folder's path: one record per program folder.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : programFolder.string()) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    char hex[17] = {};
    const auto r = std::to_chars(hex, hex + 16, hash, 16);
    const std::string digits(hex, r.ptr);
    return std::filesystem::path(runtime) / ("qirel-unwritten-" + std::string(16 - digits.size(), '0') + digits);
}

void RecordUnwrittenHistoryLines(const std::filesystem::path& programFolder, std::size_t lines) {
    try {
        const std::filesystem::path record = UnwrittenHistoryLinesRecord(programFolder);
        if (record.empty() || lines == 0) return;
        std::size_t before = 0;
        if (const std::optional<Bytes> bytes = ReadOwnFile(record, 4096))
            before = UnwrittenRecordLines(*bytes, programFolder);
        const std::string text = UnwrittenRecordBytes(before + lines, programFolder);
        // The user's own, never through a link.
        const int fd = ::open(record.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
        if (fd < 0) return;
        const bool whole = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        if (!whole) ::unlink(record.c_str());
    } catch (...) {
    }
}

std::size_t TakeUnwrittenHistoryLines(const std::filesystem::path& programFolder) {
    try {
        const std::filesystem::path record = UnwrittenHistoryLinesRecord(programFolder);
        if (record.empty()) return 0;
        const std::optional<Bytes> bytes = ReadOwnFile(record, 4096);
        if (!bytes) return 0;
        const std::size_t lines = UnwrittenRecordLines(*bytes, programFolder);
        ::unlink(record.c_str());
        return lines;
    } catch (...) {
        return 0;
    }
}

std::string UnwrittenHistoryLinesText(std::size_t lines, int language) {
    return std::to_string(lines) + std::string(kUnwrittenLines.In(language));
}

void SetHistoryFolder(const std::filesystem::path& folder) { HistoryFolder() = folder; }

void SetHistorySink(HistorySink sink) { HistoryShown() = std::move(sink); }

std::filesystem::path HistoryFilePath(const std::filesystem::path& folder, const DateTime& when) {
    std::string name = "HistoryTester(";
    name += FormatNumber(when.Year, "#0");
    name += FormatNumber(when.Month, "#00");
    name += ").log";
    return folder / "Message" / name;
}

namespace {
// The time a HistoryStamp gives the lines written on its thread.
thread_local const DateTime* tStamp = nullptr;
}  // namespace

HistoryStamp::HistoryStamp(const DateTime& when) : previous_(tStamp), when_(when) { tStamp = &when_; }

HistoryStamp::~HistoryStamp() { tStamp = previous_; }

void CloseHistoryFile() { FileWork().historyClosed = true; }

void OpenHistoryFile() { FileWork().historyClosed = false; }

void WriteHistory(std::string_view text) {
    DateTime now;
    try {
        now = tStamp ? *tStamp : LocalNow();
    } catch (...) {
        return;
    }
    WriteHistoryAt(text, now);
}

void WriteHistoryAt(std::string_view text, const DateTime& when) {
    try {
        TellDroppedLines(when);
    } catch (...) {
    }
    std::string line;
    try {
        if (!text.empty()) {
            line = FormatDateByName("yyyy-mm-dd hh:mm:ss", when);
            line += "  ";
            line += text;
        }
        sHistory() += line;
        sHistory() += "\r\n";
        KeepLastChars(sHistory(), kHistoryChars);
    } catch (...) {
        return;
    }

    // The box: a failure here does not keep the line from its file, which is
    // where the history is read.
    try {
        const HistorySink& show = HistoryShown();
        if (show) show(sHistory());
    } catch (...) {
    }

    try {
        const std::filesystem::path& folder = HistoryFolder();
        if (folder.empty()) return;
        if (FileWork().historyClosed) {
            // After the run's last line: the file keeps that line last.
            if (!line.empty()) std::fprintf(stderr, "qirel: history line after the end: %s\n", line.c_str());
            return;
        }
        // Appends; a missing "Message" folder is not created here (start-up's
        // folder check makes it), so the write is simply passed over.
        AppendLine(HistoryFilePath(folder, when), ToCp949(line) + "\r\n");
    } catch (...) {
    }
}

}  // namespace qirel
