// Runs the simulated indicator for one test: its pseudo-terminal path, its
// log (every command received, every whole reply sent, its events), a hold
// let go, and a clean stop at the end.
#pragma once

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/reading_dispatch.h"
#include "support/wait_for.h"

namespace qirel::test {

// One line of the simulator's log: its time stamp (the simulator's clock,
// seconds), its kind ("CMD", "REPLY", "EVENT", ...) and the rest.
struct SimLogLine {
    double time = 0;
    std::string kind;
    std::string text;
};

// The value of a reply field (sign, six digits, decimals digit) at `at` in a
// frame as the simulator logs it ("L0 +0012342": at 3).
inline std::optional<double> FrameValue(std::string_view frame, std::size_t at) {
    if (frame.size() < at + 8 || (frame[at] != '+' && frame[at] != '-')) return std::nullopt;
    double v = 0;
    for (std::size_t i = at + 1; i < at + 7; ++i) {
        if (frame[i] < '0' || frame[i] > '9') return std::nullopt;
        v = v * 10 + (frame[i] - '0');
    }
    if (frame[at + 7] < '0' || frame[at + 7] > '9') return std::nullopt;
    v /= std::pow(10.0, frame[at + 7] - '0');
    return frame[at] == '-' ? -v : v;
}

class SimProcess {
public:
    SimProcess(const std::filesystem::path& dir, const QStringList& extra) : dir_(dir) {
        const QString pathFile = QString::fromStdString((dir / "sim.pty").string());
        const QString log = QString::fromStdString((dir / "sim.log").string());
        // It ends with the test (or its program) at the latest.
        QStringList args{"--path-file", pathFile, "--log", log, "--log-replies"};
        args += extra;
        proc_.setProgram(QStringLiteral(QIREL_BUILD_DIR "/qirel-indicator-sim"));
        proc_.setArguments(args);
        proc_.start();
        WaitFor([&] { return QFile::exists(pathFile) || proc_.state() == QProcess::NotRunning; });
        QFile f(pathFile);
        if (f.open(QIODevice::ReadOnly)) path_ = QString::fromUtf8(f.readAll()).trimmed().toStdString();
    }
    // When the test failed, what the simulator saw and did (without the polls
    // and their replies, which are only counted).
    ~SimProcess() {
        Stop();
        if (!::testing::Test::HasFailure()) return;
        std::size_t polls = 0, replies = 0;
        std::string text;
        for (const SimLogLine& l : Log()) {
            if (l.kind == "CMD" && (l.text == "L0" || l.text == "S0")) {
                ++polls;
            } else if (l.kind == "REPLY") {
                ++replies;
            } else {
                char stamp[32];
                const auto end = std::to_chars(stamp, stamp + sizeof stamp, l.time, std::chars_format::fixed, 3).ptr;
                text += std::string(stamp, end) + " " + l.kind + " " + l.text + "\n";
            }
        }
        std::fprintf(stderr, "The simulator's log (%zu polls, %zu replies besides):\n%s", polls, replies, text.c_str());
    }

    // SIGTERM, then wait for the end.
    void Stop() {
        if (proc_.state() == QProcess::NotRunning) return;
        proc_.terminate();
        if (!proc_.waitForFinished(kPatienceMs)) {
            proc_.kill();
            proc_.waitForFinished(kPatienceMs);
        }
    }

    const std::string& Path() const { return path_; }

    // The log's whole lines in order. The simulator only appends to its log:
    // the lines read before are kept, and only what was added since is read
    // (a wait looks at the log often, and a test's log grows long). A last
    // line not yet ended is read once it is.
    const std::vector<SimLogLine>& Log() const {
        QFile f(QString::fromStdString((dir_ / "sim.log").string()));
        if (!f.open(QIODevice::ReadOnly)) return logLines_;
        if (f.size() < logRead_) {
            logLines_.clear();
            logRead_ = 0;
        }
        if (f.size() == logRead_ || !f.seek(logRead_)) return logLines_;
        const QByteArray added = f.readAll();
        const qsizetype whole = added.lastIndexOf('\n') + 1;
        for (const QByteArray& line : added.left(whole).split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() < 2) continue;
            logLines_.push_back({parts[0].toDouble(), parts[1].toStdString(),
                                 parts.size() >= 3 ? line.mid(parts[0].size() + parts[1].size() + 2).toStdString()
                                                   : std::string()});
        }
        logRead_ += whole;
        return logLines_;
    }

    // The number of commands the simulator has received, once it has read
    // everything written to it so far (by a program that has just ended, say):
    // a mark written now comes through the same terminal after all of that,
    // and is waited for in the log. Commands logged later came after it.
    std::size_t CommandsSoFar() {
        const std::string mark = "QIREL-TEST-MARK-" + std::to_string(++marks_);
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NOCTTY);
        EXPECT_GE(fd, 0) << path_;
        if (fd >= 0) {
            const std::string framed = "\x02" + mark + "\x03";
            EXPECT_EQ(::write(fd, framed.data(), framed.size()), static_cast<ssize_t>(framed.size()));
            ::close(fd);
        }
        std::size_t commands = 0;
        const auto logged = [&] {
            commands = 0;
            for (const SimLogLine& l : Log()) {
                if (l.text.find(mark) != std::string::npos) return true;
                commands += l.kind == "CMD";
            }
            return false;
        };
        EXPECT_TRUE(WaitFor(logged)) << mark;
        return commands;
    }

    // What the log's lines of one kind say after the kind.
    std::vector<std::string> Lines(const std::string& kind) const {
        std::vector<std::string> out;
        for (const SimLogLine& l : Log())
            if (l.kind == kind) out.push_back(l.text);
        return out;
    }

    // Whether an event line says exactly `what` ("held at 2.000").
    bool Saw(const std::string& what) const {
        const auto events = Lines("EVENT");
        return std::find(events.begin(), events.end(), what) != events.end();
    }

    // The loads of every whole load reply ("L0 …") or streamed frame sent.
    std::vector<double> RepliedLoads() const {
        std::vector<double> out;
        for (const std::string& r : Lines("REPLY"))
            if (r.rfind("L0 ", 0) == 0 || r.rfind("D0 ", 0) == 0)
                if (const auto v = FrameValue(r, 3)) out.push_back(*v);
        return out;
    }

    // Whether the crosshead halted at the hold stroke `mm` (--hold-at) and the
    // program has taken a load and a displacement reply sent after that (its
    // replies counted by `handed` from zero at the simulator's start; the
    // replies of a polled link, none lost).
    bool ProgramReadsHold(double mm, const FrameHandover& handed) const {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, mm, std::chars_format::fixed, 3).ptr;
        const std::string held = "held at " + std::string(text, end);
        std::int64_t loads = 0, strokes = 0;
        for (const SimLogLine& l : Log()) {
            if (l.kind == "EVENT" && l.text == held)
                return handed.CountL > loads && handed.CountS > strokes;
            if (l.kind == "REPLY") {
                loads += l.text.rfind("L0 ", 0) == 0;
                strokes += l.text.rfind("S0 ", 0) == 0;
            }
        }
        return false;
    }

    // A crosshead halted at a hold stroke goes on (SIGUSR1).
    void GoOn() {
        if (proc_.state() != QProcess::NotRunning) ::kill(static_cast<pid_t>(proc_.processId()), SIGUSR1);
    }

    QProcess& Process() { return proc_; }

private:
    std::filesystem::path dir_;
    mutable std::vector<SimLogLine> logLines_;
    mutable qint64 logRead_ = 0;
    int marks_ = 0;
    QProcess proc_;
    std::string path_;
};

}  // namespace qirel::test
